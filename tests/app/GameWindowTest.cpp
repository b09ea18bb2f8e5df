// The real program in a real (virtual) X window: started in a temporary game folder, left
// to run its frames, closed like a user closes it, and its log read afterwards.
#include <gtest/gtest.h>

// After gtest: Xlib's macros would clash with its names.
#include <X11/Xlib.h>
#include <dlfcn.h>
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
using real_program::EndsOnExit;
using real_program::PrivateDisplay;
using real_program::WaitForExit;

using Clock = std::chrono::steady_clock;

// libX11, loaded at run time (the program's own window system loads it the same way).
struct X11 {
  void* library = dlopen("libX11.so.6", RTLD_NOW);
  decltype(&XOpenDisplay) openDisplay = Load<decltype(&XOpenDisplay)>("XOpenDisplay");
  decltype(&XCloseDisplay) closeDisplay = Load<decltype(&XCloseDisplay)>("XCloseDisplay");
  decltype(&XInternAtom) internAtom = Load<decltype(&XInternAtom)>("XInternAtom");
  decltype(&XSendEvent) sendEvent = Load<decltype(&XSendEvent)>("XSendEvent");
  decltype(&XFlush) flush = Load<decltype(&XFlush)>("XFlush");
  decltype(&XGetImage) getImage = Load<decltype(&XGetImage)>("XGetImage");

  template <class F>
  F Load(const char* name) {
    return library ? reinterpret_cast<F>(dlsym(library, name)) : nullptr;
  }
  bool Ready() const {
    return openDisplay && closeDisplay && internAtom && sendEvent && flush && getImage;
  }
};

// The program's window, found by its process and title; 0 while there is none.
unsigned long FindWindow(pid_t pid) {
  std::string ids = Capture("xdotool search --all --pid " + std::to_string(pid) +
                            " --name Vellowick 2>/dev/null");
  return ids.empty() ? 0 : std::strtoul(ids.c_str(), nullptr, 10);
}

pid_t StartGame(const std::string& folder) {
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(folder.c_str()) != 0) _exit(127);
    real_program::ExecGame(folder + "/xdg");
  }
  return pid;
}


size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(GameWindow, StartsDrawsClosesAndLogs) {
  PrivateDisplay privateDisplay;  // its own server: no other test's window in the way
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  X11 x11;
  ASSERT_TRUE(x11.Ready());
  ASSERT_TRUE(Files::FileExists(GLIMMER_BINARY_DIR "/glimmerwood"));

  const temp_test::TempFolder tempFolder("game");
  const std::string folder = tempFolder.Path();
  // Line 1 moves into the built game folder; line 5 puts player data and the log into the
  // per-user data folder, here below the temporary folder.
  ASSERT_TRUE(Files::WriteFileAtomically(
      folder + "/settings.ini",
      "path=" GLIMMER_GAME_DIR "\nversion=1\nsplashes=0\njpeg=0\nshared=1\n"));
  const std::string dataFolder = folder + "/xdg/Quillmoor Studios/Glimmerwood";

  pid_t game = StartGame(folder);
  EndsOnExit endsGame(game);
  unsigned long window = 0;
  for (auto deadline = Clock::now() + std::chrono::seconds(30); !window && Clock::now() < deadline;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    window = FindWindow(game);
  }
  ASSERT_NE(window, 0u) << "no window appeared";
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // frames run meanwhile

  // A second start ends at once, without a window of its own.
  pid_t second = StartGame(folder);
  EndsOnExit endsSecond(second);
  EXPECT_EQ(WaitForExit(second, std::chrono::seconds(20)), 0);

  Display* display = x11.openDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  // Frames are drawn: the centre of the view leaves the unpainted black (the game folder's
  // load screen fades in from black there; a busy machine may take a while).
  unsigned long pixel = 0;
  for (auto deadline = Clock::now() + std::chrono::seconds(15); !pixel && Clock::now() < deadline;) {
    XImage* image = x11.getImage(display, window, 400, 300, 1, 1, AllPlanes, ZPixmap);
    ASSERT_NE(image, nullptr);
    pixel = image->f.get_pixel(image, 0, 0) & 0xFFFFFF;
    image->f.destroy_image(image);
    if (!pixel) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_NE(pixel, 0u);

  // Closed as a window manager closes a window.
  XEvent close{};
  close.xclient.type = ClientMessage;
  close.xclient.window = window;
  close.xclient.message_type = x11.internAtom(display, "WM_PROTOCOLS", False);
  close.xclient.format = 32;
  close.xclient.data.l[0] = static_cast<long>(x11.internAtom(display, "WM_DELETE_WINDOW", False));
  close.xclient.data.l[1] = CurrentTime;
  x11.sendEvent(display, window, False, NoEventMask, &close);
  x11.flush(display);
  x11.closeDisplay(display);
  EXPECT_EQ(WaitForExit(game, std::chrono::seconds(30)), 0);

  std::string log;
  ASSERT_TRUE(Files::ReadWholeFile(dataFolder + "/Log/log.htm", log));
  EXPECT_TRUE(Files::FolderExists(dataFolder + "/Log/CommonLog"));
  EXPECT_TRUE(Files::FileExists(dataFolder + "/GameInfo.xml"));
  EXPECT_EQ(log.find("<Title>Log File</Title>"), 0u);
  EXPECT_EQ(Count(log, "<Title>Log File</Title>"), 2u);  // one for each start
  EXPECT_EQ(Count(log, ">Application start!<"), 1u);
  for (const char* line : {">System information<", ">OS: ", ">Memory: "})
    EXPECT_NE(log.find(line), std::string::npos) << line;
  // A clean end: the shut-down line is the last one, and nothing failed on the way.
  const size_t shutdown = log.find(">Application shutdown!<");
  EXPECT_LT(log.find(">Application start!<"), shutdown);
  ASSERT_NE(shutdown, std::string::npos);
  EXPECT_EQ(log.find("<BR>", shutdown), log.rfind("<BR>")) << log.substr(shutdown);
  const size_t error = log.find("Color = Red");
  EXPECT_EQ(error, std::string::npos) << log.substr(error == std::string::npos ? 0 : error, 400);
  // The start-up's own reports: none (the screens' scripts are other subsystems' business).
  for (const char* error : {"Can't load KeyMap.xml!", "OpenGL Version:", "Can't create"})
    EXPECT_EQ(log.find(error), std::string::npos) << error;
  const std::string tail = "</Font> </P> </Body> </Html>";
  ASSERT_GE(log.size(), tail.size());
  EXPECT_EQ(log.substr(log.size() - tail.size()), tail);
}

}  // namespace
