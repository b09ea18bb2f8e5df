// The SDL window system in a real (virtual) display.
#include <gtest/gtest.h>

#include <signal.h>

#include <cstdlib>
#include <vector>

#include "platform/SdlWindowSystem.h"

namespace {

class SdlWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    system_ = std::make_unique<Platform::SdlWindowSystem>();
    ASSERT_TRUE(system_->Ready());
  }
  // Drains the window system's events until the drawable has the wanted size (the X
  // server answers a mode change asynchronously) or two seconds have passed.
  void WaitForSize(Platform::Window& window, int width, int height) {
    for (int i = 0; i < 200; ++i) {
      Platform::Event e;
      while (system_->Events().Poll(e)) {
      }
      int w = 0, h = 0;
      window.DrawableSize(w, h);
      if (w == width && h == height) return;
      SDL_Delay(10);
    }
  }
  void Drain() {
    Platform::Event e;
    while (system_->Events().Poll(e)) {
    }
  }
  std::unique_ptr<Platform::SdlWindowSystem> system_;
};

TEST_F(SdlWindowTest, MakesAnOpenGl21WindowThatSwitchesModes) {
  std::string version;
  ASSERT_TRUE(system_->CheckOpenGl(version));
  EXPECT_FALSE(version.empty());

  std::unique_ptr<Platform::Window> window = system_->CreateMainWindow("Vellowick", false);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->MakeCurrent());
  int width = 0, height = 0;
  window->DrawableSize(width, height);
  EXPECT_EQ(width, 800);
  EXPECT_EQ(height, 600);
  EXPECT_FALSE(window->IsFullScreen());

  int desktopWidth = 0, desktopHeight = 0;
  system_->DesktopSize(desktopWidth, desktopHeight);
  window->SetFullScreen(true);
  WaitForSize(*window, desktopWidth, desktopHeight);
  EXPECT_TRUE(window->IsFullScreen());
  // The size the window really has: the desktop's when a window manager carried the
  // request out, else still its own.
  window->DrawableSize(width, height);
  const bool desktop = width == desktopWidth && height == desktopHeight;
  const bool unchanged = width == 800 && height == 600;
  EXPECT_TRUE(desktop || unchanged) << width << " x " << height;

  window->SetFullScreen(false);
  WaitForSize(*window, 800, 600);
  window->DrawableSize(width, height);
  EXPECT_EQ(width, 800);
  EXPECT_EQ(height, 600);

  window->SetSystemCursor(Platform::SystemCursor::Hand);
  window->ShowSystemCursor(false);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
  window->ShowSystemCursor(true);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
  window->Hide();
  EXPECT_TRUE(window->IsHidden());
  window->SwapBuffers();  // a hidden window swaps nothing, and nothing breaks
}

TEST_F(SdlWindowTest, EventsArriveTranslatedForTheMainWindow) {
  std::unique_ptr<Platform::Window> window = system_->CreateMainWindow("Vellowick", false);
  ASSERT_NE(window, nullptr);
  Drain();
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 123;
  motion.motion.y = 45;
  ASSERT_EQ(SDL_PushEvent(&motion), 1);
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.scancode = SDL_SCANCODE_RETURN;
  ASSERT_EQ(SDL_PushEvent(&key), 1);

  // Window events of the display (exposure, focus) may come in between: keep the input.
  std::vector<Platform::Event> seen;
  Platform::Event e;
  while (system_->Events().Poll(e)) {
    if (e.type == Platform::Event::Type::MouseMove || e.type == Platform::Event::Type::KeyDown ||
        e.type == Platform::Event::Type::Char)
      seen.push_back(e);
  }
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].type, Platform::Event::Type::MouseMove);
  EXPECT_EQ(seen[0].x, 123);
  EXPECT_EQ(seen[0].y, 45);
  EXPECT_EQ(seen[1].type, Platform::Event::Type::KeyDown);
  EXPECT_EQ(seen[1].key, 13);
  EXPECT_EQ(seen[2].type, Platform::Event::Type::Char);
  EXPECT_EQ(seen[2].character, 13);

  ASSERT_EQ(SDL_PushEvent(&key), 1);
  do {
    ASSERT_TRUE(system_->Events().Wait(e));  // something is there: no waiting
  } while (e.type != Platform::Event::Type::KeyDown);
}

// A closed terminal's hang-up asks the program to end as the interrupt and terminate
// signals do: each one comes out of the event source as Quit, polled or waited for.
TEST(SdlWindowSignals, AHangUpIsAQuitRequestAsInterruptAndTerminateAre) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  // At their default, as in a program started from a terminal.
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) signal(sig, SIG_DFL);
  Platform::SdlWindowSystem system;
  ASSERT_TRUE(system.Ready());
  std::unique_ptr<Platform::Window> window = system.CreateMainWindow("Vellowick", false);
  ASSERT_NE(window, nullptr);
  for (const bool waiting : {false, true}) {
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
      raise(sig);  // the handler has run when raise returns
      bool quit = false;
      Platform::Event e;
      // Window events of the display (exposure, focus) may come first; a poll that finds
      // nothing may only have ended SDL's last round of events, and the next one fetches.
      for (int round = 0; round < 2 && !quit; ++round) {
        while (!quit && (waiting ? system.Events().Wait(e) : system.Events().Poll(e)))
          quit = e.type == Platform::Event::Type::Quit;
      }
      EXPECT_TRUE(quit) << "signal " << sig << (waiting ? ", waited for" : ", polled");
    }
  }
}

TEST(SdlWindowSignals, AHangUpIgnoredAtTheStartStaysIgnored) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  signal(SIGHUP, SIG_IGN);  // nohup
  {
    Platform::SdlWindowSystem system;
    struct sigaction action;
    ASSERT_EQ(sigaction(SIGHUP, nullptr, &action), 0);
    EXPECT_EQ(action.sa_handler, SIG_IGN);
  }
  signal(SIGHUP, SIG_DFL);
}

}  // namespace
