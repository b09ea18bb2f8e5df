#pragma once
// The real program run by a test as a player runs it: a copy of the built game folder, the
// program started in it on the test's display, its scripts' output waited on, its window
// found and clicked. Include after gtest (and after anything Xlib's macros would clash with).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/Files.h"
#include "platform/TempFolderTestSupport.h"
#include "support/RealProgramSupport.h"

namespace real_program {

// A point of the window, counted from its top-left corner.
struct WindowPoint {
  int x = 0, y = 0;
};

// The points every road uses.
namespace at {
constexpr WindowPoint kTitleStart{162, 156};        // the title screen's "Start a game"
constexpr WindowPoint kTitleExit{162, 416};         // the title screen's "Exit"
constexpr WindowPoint kOfferContinue{400, 329};     // its continue question's "Continue"
constexpr WindowPoint kBooksPlay{400, 280};         // the book menu's "1_LevelStart"
constexpr WindowPoint kBooksContinue{698, 517};     // "z_Continue" in the open book's pocket
constexpr WindowPoint kBooksBack{400, 322};         // the book menu's "1_BackToMenu"
constexpr WindowPoint kBooksBeside{400, 40};        // nothing of the book menu's
constexpr WindowPoint kBooksCorner{40, 580};        // nor this, nor any bubble of the fairy's
constexpr WindowPoint kMenuContinue{400, 240};      // the in-game menu's "Continue"
constexpr WindowPoint kMenuLeave{400, 380};         // the in-game menu's "Leave"
constexpr WindowPoint kPanelMenu{603, 578};         // the level panel's menu button
}  // namespace at

// How long one step of a scenario may take before the program counts as hung: a busy machine
// slows the game's clock several times over, and each step waits for what the program says.
constexpr std::chrono::seconds kPatience{60};

inline std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A click at a point of the window's client area, counted from its top-left corner.
inline void Click(const std::string& window, int x, int y) {
  Shell("timeout 5 xdotool mousemove --window " + window + " " + std::to_string(x) + " " +
        std::to_string(y) + " sleep 0.15 mousedown 1 sleep 0.1 mouseup 1 2>/dev/null");
}

// A press at the first point of the window's client area, a move through the others and the
// release at the last, slowly enough for every move to arrive as its own event.
inline void Drag(const std::string& window, const std::vector<std::pair<int, int>>& points) {
  if (points.empty()) return;
  std::string command = "timeout 10 xdotool";
  for (size_t i = 0; i < points.size(); ++i) {
    command += " mousemove --window " + window + " " + std::to_string(points[i].first) + " " +
               std::to_string(points[i].second) + " sleep 0.2";
    if (i == 0) command += " mousedown 1 sleep 0.2";
  }
  Shell(command + " mouseup 1 2>/dev/null");
}

// Distinct colours in the window (a few thousand samples), or -1 when it cannot be read;
// the picture is written as a PPM file for a look after a failure.
inline int ScreenshotColours(const std::string& window, const std::string& saveAs) {
  const std::vector<unsigned long> pixels = GrabWindow(window, 0, 0, 800, 600);
  if (pixels.empty()) return -1;
  std::set<unsigned long> seen;
  std::ofstream out(saveAs, std::ios::binary);
  out << "P6\n800 600\n255\n";
  for (int y = 0; y < 600; ++y) {
    for (int x = 0; x < 800; ++x) {
      const unsigned long pixel = pixels[size_t(y) * 800 + x];
      const char rgb[3] = {char(pixel >> 16), char(pixel >> 8), char(pixel)};
      out.write(rgb, 3);
      if (x % 10 == 0 && y % 10 == 0) seen.insert(pixel);
    }
  }
  return int(seen.size());
}

// A step for the waits below that runs f at once and then at most once per interval: a
// click repeated while its effect has not shown (on a loaded machine a fade may still hold
// the input when the first one comes).
template <class F>
auto Every(std::chrono::milliseconds interval, F f) {
  auto last = std::chrono::steady_clock::time_point();
  return [=]() mutable {
    const auto now = std::chrono::steady_clock::now();
    if (last != std::chrono::steady_clock::time_point() && now - last < interval) return;
    last = now;
    f();
  };
}

// The running game: a copy of the game folder (and the branding pictures beside it) in a
// temporary folder, its standard output kept in a file the steps wait on.
class Game {
 public:
  using Clock = std::chrono::steady_clock;
  using seconds = std::chrono::seconds;

  Game() {
    root_ = rootFolder_.Path();
    folder_ = root_ + "/game";
    Shell("cp -r '" GLIMMER_GAME_DIR "' '" + folder_ + "'");
    Shell("cp -r '" GLIMMER_GAME_DIR "/../screenbranding' '" + root_ + "/' 2>/dev/null");
    // No branding pictures keep the run short (the splash has tests of its own); player
    // data stays in the game folder; 20 frames a second (the lowest limit) spare the
    // processor for the scenarios running beside this one: drawing in software is nearly
    // all a scenario's processor time, and what it waits for runs on the game's clock.
    Files::WriteFileAtomically(folder_ + "/settings.ini",
                               "path=.\nversion=1\nsplashes=0\njpegpairs=0\nshareddata=0\nfps=20\n");
  }
  // The program ends before its folder goes.
  ~Game() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  void Start() { pid_ = Launch("stdout.txt"); }

  // Starts one more process of the program in the same folder, its output into the named
  // file of the folder; the caller waits for it.
  pid_t Launch(const std::string& outputName) const {
    const std::string out = folder_ + "/" + outputName;
    std::remove(out.c_str());  // a new run starts with empty output
    const pid_t pid = fork();
    if (pid == 0) {
      if (chdir(folder_.c_str()) != 0) _exit(127);
      if (!freopen(out.c_str(), "w", stdout)) _exit(127);
      ExecGame(root_ + "/xdg");
    }
    return pid;
  }

  bool Running() const { return pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0; }
  pid_t Pid() const { return pid_; }

  // The exit status, or -1 when the program did not end in time (it is killed then).
  int WaitForExit(seconds limit) {
    const int status = real_program::WaitForExit(pid_, limit);
    pid_ = 0;
    return status;
  }

  std::string Output() const { return ReadText(folder_ + "/stdout.txt"); }

  // How often a text occurs in the scripts' output so far.
  int Occurrences(const std::string& text) const {
    const std::string output = Output();
    int count = 0;
    for (size_t at = output.find(text); at != std::string::npos; at = output.find(text, at + 1))
      ++count;
    return count;
  }

  // The HTML log so far.
  std::string LogText() const { return ReadText(folder_ + "/Log/log.htm"); }
  // How often a text occurs in the HTML log so far.
  int LogOccurrences(const std::string& text) const {
    const std::string log = LogText();
    int count = 0;
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++count;
    return count;
  }

  // Waits until done answers true, doing step between looks; false when the limit passes
  // or the program ends first.
  template <class Done, class Step>
  bool WaitUntil(Done done, seconds limit, Step step) {
    for (auto deadline = Clock::now() + limit; Clock::now() < deadline;) {
      if (done()) return true;
      if (!Running()) return false;
      step();
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return done();
  }

  // Waits until a text occurs in the scripts' output the given number of times, doing step
  // (if any) between looks.
  template <class Step>
  bool WaitForOutput(const std::string& text, int times, seconds limit, Step step) {
    return WaitUntil([&] { return Occurrences(text) >= times; }, limit, step);
  }
  template <class Step>
  bool WaitForOutput(const std::string& text, seconds limit, Step step) {
    return WaitForOutput(text, 1, limit, step);
  }
  bool WaitForOutput(const std::string& text, seconds limit) {
    return WaitForOutput(text, 1, limit, [] {});
  }

  // Waits until a text shows in the HTML log, doing step between looks.
  template <class Step>
  bool WaitForLog(const std::string& text, seconds limit, Step step) {
    return WaitUntil([&] { return LogText().find(text) != std::string::npos; }, limit, step);
  }

  // Clicks a point, and again every few seconds, until the text's next occurrence shows: for
  // clicks that do no harm when repeated.
  bool ClickUntil(const std::string& window, int x, int y, const std::string& text,
                  seconds limit = seconds(20)) {
    const int times = Occurrences(text) + 1;
    return WaitForOutput(text, times, limit,
                         Every(std::chrono::milliseconds(3000), [&] { Click(window, x, y); }));
  }

  // "Start a game" on the title screen, then the fly-in into the book menu. The button is
  // pressed until the fly-in begins and never after: a press repeated while the last frames
  // of a slow fly-in are drawn would land on the book menu (on the first book) once it is
  // the screen.
  bool TitleToBooks(const std::string& window, seconds limit = seconds(60)) {
    return ClickUntil(window, at::kTitleStart.x, at::kTitleStart.y,
                      "MainMenu: flies into the book menu", limit) &&
           WaitForOutput("Books: entered from the title screen", limit);
  }

  // "Continue" in the title screen's question about the saved game, then the saved place's
  // line. Pressed until the title screen takes it and never after, for the same reason: the
  // book menu's back button stands where the question's button was.
  bool ContinueSavedGame(const std::string& window, const std::string& line,
                         seconds limit = seconds(60)) {
    return ClickUntil(window, at::kOfferContinue.x, at::kOfferContinue.y,
                      "MainMenu: continues the saved game") &&
           WaitForOutput(line, limit);
  }

  // The same in the book menu: each time a press in a corner first, since a fairy's bubble
  // over the menu (a new player's reminder of the first hidden-object level) closes with a
  // press beside it (the reminder's first bubble covers the top of the screen).
  bool ClickInBooksUntil(const std::string& window, WindowPoint point, const std::string& text,
                         seconds limit = seconds(40)) {
    const int times = Occurrences(text) + 1;
    return WaitForOutput(text, times, limit, Every(std::chrono::milliseconds(2500), [&] {
                           Click(window, at::kBooksCorner.x, at::kBooksCorner.y);
                           Click(window, point.x, point.y);
                         }));
  }

  // Clicks the point (a quit button), again every second while the program runs (a click
  // during a fade is lost), and answers its exit status; -1 when it did not end in time (it
  // is killed then).
  int QuitBy(const std::string& window, int x, int y, seconds limit = seconds(30)) {
    auto click = Every(std::chrono::milliseconds(1000), [&] { Click(window, x, y); });
    for (auto deadline = Clock::now() + limit; Clock::now() < deadline;) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = 0;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
      }
      click();
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return WaitForExit(seconds(0));
  }

  // The window's id as xdotool writes it, or "" while there is none.
  std::string FindWindow() const {
    const unsigned long window = FindGameWindow(pid_);
    return window ? std::to_string(window) : std::string();
  }

  // The window once it appeared, or "". Without a window manager the window has the focus
  // while the pointer is over it; an inactive window draws nothing, so the pointer is kept
  // there meanwhile.
  std::string WaitForWindow(seconds limit) const {
    std::string window;
    for (auto deadline = Clock::now() + limit; window.empty() && Clock::now() < deadline;) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      Shell("xdotool mousemove 512 384 2>/dev/null");
      window = FindWindow();
    }
    return window;
  }

  // The load screen until its click-to-start picture shows (clicks before it do nothing).
  bool WaitForClickToStart(const std::string& window) {
    const auto keepFocus = [&] {
      Shell("timeout 5 xdotool windowfocus " + window + " 2>/dev/null");
    };
    return WaitForOutput("Start screens loaded", seconds(90), keepFocus) &&
           WaitForLog("Click-to-start shown", seconds(30), keepFocus);
  }

  // Load screen and click-to-start, up to the profile screen, uncovered by its cross-fade
  // and taking input.
  // The profile screen; a returning player lands on the title screen first and goes on
  // through its profile button.
  bool ReachProfiles(const std::string& window) {
    if (!WaitForClickToStart(window)) return false;
    auto clickToStart = Every(std::chrono::milliseconds(3000), [&] { Click(window, 400, 300); });
    for (auto deadline = Clock::now() + seconds(30);
         Occurrences("Profiles shown") == 0 && Occurrences("MainMenu ready") == 0;) {
      if (Clock::now() >= deadline || !Running()) return false;
      clickToStart();
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    if (Occurrences("Profiles shown") == 0 && !ClickUntil(window, 668, 568, "Profiles shown"))
      return false;
    return WaitForOutput("Profiles ready", seconds(30));
  }
  // A returning player goes from click-to-start straight to the title screen.
  bool ReachTitle(const std::string& window) {
    return ReachFirstScreen(window, "MainMenu shown", "MainMenu ready");
  }
  // Click-to-start, then the first screen's lines: shown (the fade's midpoint) and ready.
  bool ReachFirstScreen(const std::string& window, const std::string& shown,
                        const std::string& ready) {
    if (!WaitForClickToStart(window)) return false;
    if (!WaitForOutput(shown, seconds(30), [&] { Click(window, 400, 300); })) return false;
    return WaitForOutput(ready, seconds(30));
  }

  const std::string& Folder() const { return folder_; }

 private:
  temp_test::TempFolder rootFolder_{"journey"};
  std::string root_, folder_;
  pid_t pid_ = 0;
};

}  // namespace real_program
