// The test screen in the real program and a real (virtual) X window: the layer file loads,
// a name typed into its edit box and Enter reach the layer's Lua function, the panel can be
// dragged, and Escape closes the program.
#include <gtest/gtest.h>

// After gtest: Xlib's macros would clash with its names.
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/Files.h"
#include "platform/TempFolderTestSupport.h"
#include "support/RealProgramSupport.h"

namespace {

using real_program::Capture;
using real_program::Shell;
using real_program::EndsOnExit;
using real_program::FocusWindow;
using real_program::PrivateDisplay;
using real_program::WaitForExit;

using Clock = std::chrono::steady_clock;


// A game folder that is the built one but starts the test screen: the built folder
// mirrored, and the test screen's start script in place of the game's.
temp_test::TempFolder MakeTestGameFolder() {
  temp_test::TempFolder made("testscreen");
  const std::string& folder = made.Path();
  const std::string game = GLIMMER_GAME_DIR;
  real_program::MirrorGameFolder(game, folder);
  std::string start;
  Files::ReadWholeFile(game + "/TestScreens/start.lua", start);
  Files::WriteFileAtomically(folder + "/start.lua", start);
  return made;
}

pid_t StartGame(const std::string& folder, const std::string& output) {
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(folder.c_str()) != 0) _exit(127);
    int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out >= 0) {
      dup2(out, 1);
      dup2(out, 2);
    }
    real_program::ExecGame(folder + "/xdg");
  }
  return pid;
}


// Waits until the file holds the text; false after the limit.
bool WaitForText(const std::string& path, const std::string& text, std::chrono::seconds limit) {
  for (auto deadline = Clock::now() + limit; Clock::now() < deadline;) {
    std::string content;
    if (Files::ReadWholeFile(path, content) && content.find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

// The colour of one pixel of the window, in window coordinates (y down); libX11 is loaded
// at run time, as the program's own window system loads it.
unsigned long Pixel(unsigned long window, int x, int y) {
  static void* library = dlopen("libX11.so.6", RTLD_NOW);
  if (!library) return 0;
  auto open = reinterpret_cast<decltype(&XOpenDisplay)>(dlsym(library, "XOpenDisplay"));
  auto close = reinterpret_cast<decltype(&XCloseDisplay)>(dlsym(library, "XCloseDisplay"));
  auto get = reinterpret_cast<decltype(&XGetImage)>(dlsym(library, "XGetImage"));
  if (!open || !close || !get) return 0;
  Display* display = open(nullptr);
  if (!display) return 0;
  XImage* image = get(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
  unsigned long pixel = image ? image->f.get_pixel(image, 0, 0) & 0xFFFFFF : 0;
  if (image) image->f.destroy_image(image);
  close(display);
  return pixel;
}

TEST(TestScreenWindow, TypingEnterAndDraggingReachTheScreen) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  if (!Shell("command -v xdotool >/dev/null")) GTEST_SKIP() << "no xdotool";
  ASSERT_TRUE(Files::FileExists(GLIMMER_BINARY_DIR "/glimmerwood"));
  ASSERT_TRUE(Files::FileExists(GLIMMER_GAME_DIR "/TestScreens/TestScreen.xml"));

  PrivateDisplay display;
  const temp_test::TempFolder gameFolder = MakeTestGameFolder();
  const temp_test::TempFolder runFolder("testscreen_run");
  const std::string folder = gameFolder.Path(), run = runFolder.Path();
  ASSERT_TRUE(Files::WriteFileAtomically(
      run + "/settings.ini", "path=" + folder + "\nversion=1\nsplashes=0\njpeg=0\nshared=1\n"));
  const std::string output = run + "/stdout.txt";
  pid_t game = StartGame(run, output);
  EndsOnExit endGame(game);

  std::string window;
  for (auto deadline = Clock::now() + std::chrono::seconds(30);
       window.empty() && Clock::now() < deadline;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    window = Capture("xdotool search --all --pid " + std::to_string(game) +
                     " --name Vellowick 2>/dev/null | head -n 1");
    // The process id is a property the window may not carry yet; on a display of its own
    // the title alone finds it.
    if (window.empty())
      window = Capture("xdotool search --name '^Vellowick$' 2>/dev/null | head -n 1");
    while (!window.empty() && (window.back() == '\n' || window.back() == '\r')) window.pop_back();
  }
  std::string written;
  Files::ReadWholeFile(output, written);
  ASSERT_FALSE(window.empty()) << "no window appeared; the program wrote:\n" << written
                               << "\nthe display " << std::getenv("DISPLAY") << " holds:\n"
                               << Capture("timeout 5 xwininfo -root -tree 2>&1 | head -n 20");
  ASSERT_TRUE(WaitForText(output, "TestScreen: shown", std::chrono::seconds(30))) << written;
  ASSERT_TRUE(FocusWindow(window, std::chrono::seconds(20))) << "the window never took the focus";
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const unsigned long id = std::strtoul(window.c_str(), nullptr, 10);

  // The panel spans x 200..600 and, from the top, y 220..480.
  const unsigned long rightEdgeBefore = Pixel(id, 570, 300);
  const unsigned long leftOfPanelBefore = Pixel(id, 100, 300);

  // Typed name and Enter.
  Shell("xdotool type --delay 60 Bob");
  Shell("xdotool key Return");
  EXPECT_TRUE(WaitForText(output, "TestScreen: Enter with Bob", std::chrono::seconds(10)));

  // Drag the panel 150 pixels to the left: where its right part was the background shows,
  // and it covers what lay left of it.
  Shell("xdotool mousemove --window " + window + " 250 400 sleep 0.2 mousedown 1 sleep 0.2 "
      "mousemove --window " + window + " 175 400 sleep 0.2 mousemove --window " + window +
      " 100 400 sleep 0.2 mouseup 1 sleep 0.2 mousemove --window " + window + " 20 20");
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  EXPECT_NE(rightEdgeBefore, Pixel(id, 570, 300)) << "the panel did not move away";
  EXPECT_NE(leftOfPanelBefore, Pixel(id, 100, 300)) << "the panel did not arrive";

  Shell("xdotool key Escape");
  EXPECT_EQ(WaitForExit(game, std::chrono::seconds(30)), 0);
  std::string log;
  Files::ReadWholeFile(folder + "/xdg/Quillmoor Studios/Glimmerwood/Log/log.htm", log);
  EXPECT_EQ(std::string::npos, log.find("LUA:")) << "a script failed";
}

}  // namespace
