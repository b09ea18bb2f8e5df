// Full screen and back on the real program's window, with no window manager (the window
// keeps its size and the picture must stay whole) and with a small one (the window covers
// the screen and the picture is scaled): in both the picture fills the box the window
// really has and clicks land on the buttons they are aimed at.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/Letterbox.h"
// Last: Xlib's macros would clash with gtest's names.
#include "support/GameSession.h"

namespace {

using real_program::Capture;
using real_program::Game;
using real_program::PrivateDisplay;
using real_program::Shell;
using std::chrono::milliseconds;
using std::chrono::seconds;

// A window manager of the test's own display while the object lives.
class WindowManager {
 public:
  WindowManager() {
    pid_ = fork();
    if (pid_ == 0) {
      execlp("evilwm", "evilwm", static_cast<char*>(nullptr));
      _exit(127);
    }
    std::this_thread::sleep_for(milliseconds(500));  // it takes the display over
  }
  ~WindowManager() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  bool Running() const { return pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0; }

 private:
  pid_t pid_ = -1;
};

struct WindowSize {
  int width = 0, height = 0;
};

WindowSize SizeOf(const std::string& window) {
  WindowSize size;
  const std::string text = Capture("xdotool getwindowgeometry " + window + " 2>/dev/null");
  const size_t at = text.find("Geometry: ");
  if (at != std::string::npos)
    std::sscanf(text.c_str() + at, "Geometry: %dx%d", &size.width, &size.height);
  return size;
}

// Where points of the 800 x 600 view land in the window as it now is.
class ViewMapping {
 public:
  explicit ViewMapping(const std::string& window)
      : size_(SizeOf(window)), box_(Platform::LetterboxRect(size_.width, size_.height)) {}
  void ToWindow(int x, int y, int& wx, int& wy) const {
    wx = box_.x + static_cast<int>((x + 0.5f) * box_.scale);
    wy = box_.y + static_cast<int>((y + 0.5f) * box_.scale);
  }
  const WindowSize& Size() const { return size_; }

 private:
  WindowSize size_;
  Platform::ViewRect box_;
};

void ClickView(const std::string& window, int x, int y) {
  int wx = 0, wy = 0;
  ViewMapping(window).ToWindow(x, y, wx, wy);
  real_program::Click(window, wx, wy);
}

// Clicks a point of the view, again every few seconds, until the text's next occurrence.
bool ClickViewUntil(Game& game, const std::string& window, int x, int y, const std::string& text) {
  int wx = 0, wy = 0;
  ViewMapping(window).ToWindow(x, y, wx, wy);
  return game.ClickUntil(window, wx, wy, text);
}

// The view's rectangle of the "Music" label of the options dialog, sampled through the box
// the window now has (nearest pixel).
std::vector<unsigned long> MusicLabel(const std::string& window) {
  const ViewMapping mapping(window);
  const WindowSize& size = mapping.Size();
  const std::vector<unsigned long> whole =
      real_program::GrabWindow(window, 0, 0, size.width, size.height);
  std::vector<unsigned long> label;
  if (whole.empty()) return label;
  for (int y = 205; y < 235; ++y)
    for (int x = 200; x < 330; ++x) {
      int wx = 0, wy = 0;
      mapping.ToWindow(x, y, wx, wy);
      label.push_back(whole[size_t(wy) * size.width + wx]);
    }
  return label;
}

// The label once the dialog's fade-in is over: two looks a moment apart agree.
std::vector<unsigned long> SteadyMusicLabel(const std::string& window) {
  std::vector<unsigned long> label = MusicLabel(window);
  for (int look = 0; look < 20; ++look) {
    std::this_thread::sleep_for(milliseconds(250));
    std::vector<unsigned long> next = MusicLabel(window);
    const bool steady = next == label;
    label = std::move(next);
    if (steady) break;
  }
  return label;
}

// Brightness summed over a sample, for pictures that went through scaling.
long Brightness(const std::vector<unsigned long>& pixels) {
  long sum = 0;
  for (unsigned long p : pixels) sum += long(p >> 16 & 0xFF) + long(p >> 8 & 0xFF) + long(p & 0xFF);
  return sum;
}

void FullScreenAndBack(bool withWindowManager) {
  Game game;
  game.Start();
  const std::string window = game.WaitForWindow(seconds(60));
  ASSERT_FALSE(window.empty()) << "no window appeared";
  ASSERT_TRUE(game.ReachProfiles(window)) << game.Output();
  const WindowSize windowed = SizeOf(window);
  EXPECT_EQ(800, windowed.width);
  EXPECT_EQ(600, windowed.height);

  ASSERT_TRUE(ClickViewUntil(game, window, 570, 310, "Options: opened")) << game.Output();
  const std::vector<unsigned long> label = SteadyMusicLabel(window);
  ClickView(window, 224, 343);  // Full screen
  ASSERT_TRUE(game.WaitForOutput("Options: full screen on", seconds(10))) << game.Output();
  std::this_thread::sleep_for(milliseconds(1500));

  const WindowSize full = SizeOf(window);
  if (withWindowManager) {
    int screenWidth = 0, screenHeight = 0;
    std::sscanf(Capture("xdotool getdisplaygeometry").c_str(), "%d %d", &screenWidth,
                &screenHeight);
    EXPECT_EQ(screenWidth, full.width);
    EXPECT_EQ(screenHeight, full.height);
    const long before = Brightness(label), after = Brightness(MusicLabel(window));
    EXPECT_NEAR(double(after), double(before), 0.15 * double(before)) << "the picture moved";
  } else {
    // Nobody resized the window: the picture stays where it was, pixel for pixel.
    EXPECT_EQ(800, full.width);
    EXPECT_EQ(600, full.height);
    const std::vector<unsigned long> now = MusicLabel(window);
    ASSERT_EQ(label.size(), now.size());
    size_t changed = 0;
    for (size_t k = 0; k < now.size(); ++k) changed += now[k] != label[k];
    EXPECT_LT(changed, now.size() / 20) << "the picture is magnified or cropped";
  }

  ASSERT_TRUE(ClickViewUntil(game, window, 400, 424, "Options: closed")) << game.Output();
  ASSERT_TRUE(ClickViewUntil(game, window, 570, 310, "Options: opened")) << game.Output();
  SteadyMusicLabel(window);  // the dialog has faded in
  ClickView(window, 224, 343);  // and back to the window
  ASSERT_TRUE(game.WaitForOutput("Options: full screen off", seconds(10))) << game.Output();
  std::this_thread::sleep_for(milliseconds(1500));
  const WindowSize back = SizeOf(window);
  EXPECT_EQ(800, back.width);
  EXPECT_EQ(600, back.height);
  ASSERT_TRUE(ClickViewUntil(game, window, 400, 424, "Options: closed")) << game.Output();
  int wx = 0, wy = 0;
  ViewMapping(window).ToWindow(135, 566, wx, wy);  // Quit
  EXPECT_EQ(game.QuitBy(window, wx, wy), 0) << game.Output();
}

bool CanRun() {
  return std::getenv("DISPLAY") && Shell("command -v xdotool >/dev/null");
}

TEST(FullScreen, WithoutAWindowManagerThePictureStaysWholeAndClicksLand) {
  if (!CanRun()) GTEST_SKIP() << "no display or no xdotool";
  PrivateDisplay display;
  FullScreenAndBack(false);
}

TEST(FullScreen, WithAWindowManagerThePictureFillsTheScreenAndClicksLand) {
  if (!CanRun()) GTEST_SKIP() << "no display or no xdotool";
  if (!Shell("command -v evilwm >/dev/null")) GTEST_SKIP() << "no window manager (evilwm)";
  PrivateDisplay display;
  WindowManager manager;
  ASSERT_TRUE(manager.Running());
  FullScreenAndBack(true);
}

}  // namespace
