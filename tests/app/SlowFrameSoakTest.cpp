// The click-to-start screen on a machine too slow for its frames: the program is made to
// take about 150 ms per frame, its memory must stay flat while the screen's effects run,
// and a close request must still end it within two seconds.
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
#include <fstream>
#include <string>
#include <thread>

#include "platform/Files.h"
#include "platform/TempFolderTestSupport.h"
#include "support/RealProgramSupport.h"

namespace {

using SoakClock = std::chrono::steady_clock;
using real_program::WaitForExit;

// Resident memory of a process in KB (0 when it is gone).
long ResidentKb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  return 0;
}

bool LogSays(const std::string& path, const std::string& text) {
  std::string log;
  return Files::ReadWholeFile(path, log) && log.find(text) != std::string::npos;
}

TEST(SlowFrames, ClickToStartKeepsItsMemoryAndAnswersACloseRequest) {
  real_program::PrivateDisplay display;
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  void* x11 = dlopen("libX11.so.6", RTLD_NOW);
  ASSERT_NE(x11, nullptr);
  auto openDisplay = reinterpret_cast<decltype(&XOpenDisplay)>(dlsym(x11, "XOpenDisplay"));
  auto closeDisplay = reinterpret_cast<decltype(&XCloseDisplay)>(dlsym(x11, "XCloseDisplay"));
  auto internAtom = reinterpret_cast<decltype(&XInternAtom)>(dlsym(x11, "XInternAtom"));
  auto sendEvent = reinterpret_cast<decltype(&XSendEvent)>(dlsym(x11, "XSendEvent"));
  auto flush = reinterpret_cast<decltype(&XFlush)>(dlsym(x11, "XFlush"));
  ASSERT_TRUE(openDisplay && closeDisplay && internAtom && sendEvent && flush);

  const temp_test::TempFolder tempFolder("soak");
  const std::string folder = tempFolder.Path();
  ASSERT_TRUE(Files::WriteFileAtomically(
      folder + "/settings.ini",
      "path=" GLIMMER_GAME_DIR "\nversion=1\nsplashes=0\njpeg=0\nshared=1\n"));
  const std::string log = folder + "/xdg/Quillmoor Studios/Glimmerwood/Log/log.htm";

  pid_t game = fork();
  if (game == 0) {
    if (chdir(folder.c_str()) != 0) _exit(127);
    setenv("XDG_DATA_HOME", (folder + "/xdg").c_str(), 1);
    setenv("GLIMMERWOOD_UNATTENDED", "1", 1);
    setenv("GLIMMERWOOD_FRAME_DELAY_MS", "150", 1);
    setenv("ALSOFT_DRIVERS", "null", 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    // The sanitizer build holds freed memory back in a quarantine that fills for minutes:
    // resident memory would grow without a leak. Other builds ignore the setting.
    const char* sanitizer = getenv("ASAN_OPTIONS");
    const std::string options = sanitizer && *sanitizer ? std::string(sanitizer) + ":" : std::string();
    setenv("ASAN_OPTIONS", (options + "quarantine_size_mb=0").c_str(), 1);
    execl(GLIMMER_BINARY_DIR "/glimmerwood", "glimmerwood", static_cast<char*>(nullptr));
    _exit(127);
  }
  ASSERT_GT(game, 0);
  real_program::EndsOnExit guard(game);

  // Loading runs at its own pace; the soak starts once the click-to-start screen shows.
  bool shown = false;
  for (auto deadline = SoakClock::now() + std::chrono::seconds(90); !shown && SoakClock::now() < deadline;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    shown = LogSays(log, "Click-to-start shown");
  }
  ASSERT_TRUE(shown) << "the click-to-start screen never showed";

  // The screen's effects settle in the first seconds; from then on nothing may grow. At
  // 150 ms a frame, 20 seconds are some 130 frames: a leak of even a few hundred KB a
  // frame would show as tens of MB.
  std::this_thread::sleep_for(std::chrono::seconds(5));
  const long before = ResidentKb(game);
  long highest = before;
  for (int i = 0; i < 20; ++i) {
    std::this_thread::sleep_for(std::chrono::seconds(1));
    highest = std::max(highest, ResidentKb(game));
  }
  ASSERT_GT(before, 0);
  EXPECT_LT(highest - before, 8 * 1024) << "resident memory grew from " << before << " KB";

  // Closed as a window manager closes a window, while frames are still slow.
  const unsigned long window = real_program::FindGameWindow(game);
  ASSERT_NE(window, 0u);
  Display* x = openDisplay(nullptr);
  ASSERT_NE(x, nullptr);
  XEvent close{};
  close.xclient.type = ClientMessage;
  close.xclient.window = window;
  close.xclient.message_type = internAtom(x, "WM_PROTOCOLS", False);
  close.xclient.format = 32;
  close.xclient.data.l[0] = static_cast<long>(internAtom(x, "WM_DELETE_WINDOW", False));
  close.xclient.data.l[1] = CurrentTime;
  const auto asked = SoakClock::now();
  sendEvent(x, window, False, NoEventMask, &close);
  flush(x);
  closeDisplay(x);
  EXPECT_EQ(WaitForExit(game, std::chrono::seconds(10)), 0);
  const double seconds = std::chrono::duration<double>(SoakClock::now() - asked).count();
  EXPECT_LT(seconds, 2.0) << "the close request took " << seconds << " s";
  std::system(("rm -rf '" + folder + "'").c_str());
}

}  // namespace
