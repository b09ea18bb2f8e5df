// The click-to-start screen on a machine too slow for its frames: the program is made to
// take about 150 ms per frame, its memory must stay flat while the screen's effects run,
// and a close request must still end it within a few of those frames (counted in the
// program's frame log, so that a busy machine's slower frames and shut-down do not count).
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

// The number of the last frame the frame log wrote ("frame N: ..."), 0 before any.
long LastLoggedFrame(const std::string& path) {
  std::string log;
  if (!Files::ReadWholeFile(path, log)) return 0;
  for (size_t at = log.rfind("frame "); at != std::string::npos && at > 0; at = log.rfind("frame ", at - 1)) {
    char* end = nullptr;
    const long frame = std::strtol(log.c_str() + at + 6, &end, 10);
    if (end != log.c_str() + at + 6 && *end == ':') return frame;
  }
  return 0;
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
    // Every frame is longer than this: the log numbers them all.
    setenv("GLIMMERWOOD_FRAME_LOG", "100", 1);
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

  // The screen's effects settle in the first frames; from then on nothing may grow. A leak
  // of even a few hundred KB a frame would show as tens of MB over 130 frames. Counted in
  // frames, not seconds: a busy machine draws fewer of them in the same time.
  const auto WaitForFrame = [&](long frame) {
    for (auto deadline = SoakClock::now() + std::chrono::seconds(120);
         LastLoggedFrame(log) < frame && SoakClock::now() < deadline;) {
      std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    return LastLoggedFrame(log) >= frame;
  };
  const long settled = LastLoggedFrame(log) + 35;
  ASSERT_TRUE(WaitForFrame(settled)) << "the program stopped drawing frames";
  const long before = ResidentKb(game);
  long highest = before;
  for (long frame = settled + 10; frame <= settled + 130; frame += 10) {
    ASSERT_TRUE(WaitForFrame(frame)) << "the program stopped drawing frames";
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
  const long framesBefore = LastLoggedFrame(log);
  ASSERT_GT(framesBefore, 0) << "the frame log wrote no frame";
  sendEvent(x, window, False, NoEventMask, &close);
  flush(x);
  closeDisplay(x);
  EXPECT_EQ(WaitForExit(game, std::chrono::seconds(60)), 0);
  // Answered at once, the request ends the loop in the next frame or two; thirteen frames
  // are two seconds at this pace.
  const long framesAfter = LastLoggedFrame(log) - framesBefore;
  EXPECT_LE(framesAfter, 13) << "the close request took " << framesAfter << " frames";
  std::system(("rm -rf '" + folder + "'").c_str());
}

}  // namespace
