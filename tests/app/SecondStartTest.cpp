// Starting the game while it runs: the second process ends at once and the running game's
// window comes to the front, over a window of another program that covered it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

// Last: Xlib's macros would clash with gtest's names.
#include "support/GameSession.h"

namespace {

using real_program::Capture;
using real_program::Game;
using real_program::PrivateDisplay;
using real_program::Shell;
using std::chrono::milliseconds;
using std::chrono::seconds;

// The pixel of the screen at a point (what is on top there), as 0xRRGGBB.
unsigned long ScreenPixel(Display* display, int x, int y) {
  const auto pixels = real_program::GrabWindow(DefaultRootWindow(display), x, y, 1, 1);
  return pixels.empty() ? 0 : pixels[0];
}

TEST(SecondStart, RaisesTheRunningGamesWindow) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  if (!Shell("command -v xdotool >/dev/null")) GTEST_SKIP() << "no xdotool";
  PrivateDisplay privateDisplay;
  Game game;
  game.Start();
  const std::string window = game.WaitForWindow(seconds(60));
  ASSERT_FALSE(window.empty()) << "no window appeared";
  ASSERT_TRUE(game.WaitForOutput("Start screens loaded", seconds(90))) << game.Output();

  // Another program's window, white, over the whole screen.
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  const int screen = DefaultScreen(display);
  const ::Window cover = XCreateSimpleWindow(
      display, DefaultRootWindow(display), 0, 0, DisplayWidth(display, screen),
      DisplayHeight(display, screen), 0, BlackPixel(display, screen), WhitePixel(display, screen));
  XMapRaised(display, cover);
  XSync(display, False);
  std::this_thread::sleep_for(milliseconds(500));
  const int centreX = DisplayWidth(display, screen) / 2, centreY = DisplayHeight(display, screen) / 2;
  ASSERT_EQ(0xFFFFFFu, ScreenPixel(display, centreX, centreY));

  const pid_t second = game.Launch("second.txt");
  EXPECT_EQ(real_program::WaitForExit(second, seconds(30)), 0);
  unsigned long pixel = 0xFFFFFF;
  for (auto deadline = std::chrono::steady_clock::now() + seconds(10);
       pixel == 0xFFFFFF && std::chrono::steady_clock::now() < deadline;) {
    std::this_thread::sleep_for(milliseconds(200));
    pixel = ScreenPixel(display, centreX, centreY);
  }
  EXPECT_NE(0xFFFFFFu, pixel) << "the game's window stayed covered\n" << game.Output();
  std::string focus = Capture("xdotool getwindowfocus 2>/dev/null");
  focus = focus.substr(0, focus.find('\n'));
  EXPECT_EQ(window, focus) << "the raised window has no keyboard";
  EXPECT_TRUE(game.Running());

  XDestroyWindow(display, cover);
  XCloseDisplay(display);
}

}  // namespace
