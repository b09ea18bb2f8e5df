#pragma once
// One run of the real program for a window scenario, on the test's own X server: the game
// folder seeded with a player (and the test's levels), the road from the title screen
// through the book menu into the player's level, the in-game menu's "Leave", the title
// screen's "Exit", screenshots, and the game folder's pictures found on the screen.
// Include after gtest (and after anything Xlib's macros would clash with).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "kernel/ByteReader.h"
#include "platform/Files.h"
#include "support/GameSession.h"
#include "support/PngFileSupport.h"

// A scenario skips itself without a display or xdotool; a program that was not built fails it.
#define GLIMMER_REQUIRE_WINDOW()                                                              \
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";                                 \
  if (!real_program::Shell("command -v xdotool >/dev/null")) GTEST_SKIP() << "no xdotool";    \
  ASSERT_TRUE(Files::FileExists(GLIMMER_BINARY_DIR "/glimmerwood")) << "the program is not built"

namespace real_program {

// A returning player as GameInfo.xml holds one. The won hidden-object levels default to
// those of the player's book, so that the book menu's start button goes to the match-3 level.
struct PlayerSpec {
  std::string name = "Tester";
  int level = 0;
  int score = 0;
  bool hints = false;
  int completedHiddenObjectLevels = -1;
  std::vector<std::string> shownHints;
  std::string moreVariables;  // further DataElem lines
};

inline std::string PlayerElement(const PlayerSpec& p) {
  const int completed = p.completedHiddenObjectLevels >= 0 ? p.completedHiddenObjectLevels
                                                           : std::min(p.level / 20 + 1, 4);
  std::string xml = "    <Player name=\"" + p.name + "\" ignoreShowedHints=\"false\" highScoresId=\"10\">\n"
                    "      <DataElem name=\"HintsEnabled\" type=\"bool\" value=\"" +
                    std::string(p.hints ? "1" : "0") + "\" />\n"
                    "      <DataElem name=\"Level\" type=\"int\" value=\"" + std::to_string(p.level) + "\" />\n"
                    "      <DataElem name=\"Score\" type=\"int\" value=\"" + std::to_string(p.score) + "\" />\n"
                    "      <DataElem name=\"CompleteISpyLevels\" type=\"int\" value=\"" +
                    std::to_string(completed) + "\" />\n" + p.moreVariables;
  if (!p.shownHints.empty()) {
    xml += "      <ShowedHints>";
    for (const std::string& hint : p.shownHints) xml += "<Hint name=\"" + hint + "\" />";
    xml += "</ShowedHints>\n";
  }
  return xml + "    </Player>\n";
}

// The game's own GameInfo.xml (its tuning and high scores) with the players, the first of
// them active.
inline std::string WithPlayers(std::string gameInfo, const std::vector<PlayerSpec>& players) {
  std::string list = "<Players>\n";
  for (const PlayerSpec& p : players) list += PlayerElement(p);
  list += "  </Players>";
  const auto replace = [&](const std::string& what, const std::string& with) {
    const size_t at = gameInfo.find(what);
    if (at != std::string::npos) gameInfo.replace(at, what.size(), with);
    return at != std::string::npos;
  };
  const bool placed = replace("<Players />", list) &&
                      replace("<ActivePlayer name=\"\" />", "<ActivePlayer name=\"" + players.front().name + "\" />");
  EXPECT_TRUE(placed) << "the game's GameInfo.xml has no empty player list";
  return gameInfo;
}

// A tuning value of GameInfo.xml's "GameInfo" element set to another value.
inline std::string WithTuning(std::string gameInfo, const std::string& name, const std::string& value) {
  const std::regex line("(<DataElem name=\"" + name + "\" type=\"[a-z]+\" value=\")[^\"]*\"");
  std::smatch match;
  EXPECT_TRUE(std::regex_search(gameInfo, match, line)) << "no tuning value " << name;
  if (match.empty()) return gameInfo;
  // Spliced, not a replacement format: "$1" before a value's digits would name another group.
  return gameInfo.replace(match.position(0), match.length(0), match.str(1) + value + "\"");
}

// Every hint, tip and story a player can be shown (the field's, the screens' and the book
// menu's), but the ones named: a player who has seen them all meets only those.
inline std::vector<std::string> AllHintsBut(const std::vector<std::string>& left) {
  std::vector<std::string> ids;
  for (const char* file : {"FieldHints.xml", "HintMessages.xml"}) {
    const std::string text = ReadText(std::string(GLIMMER_SOURCE_DATA_DIR "/") + file);
    const std::regex message("<Message id=\"([^\"]+)\"");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), message); it != std::sregex_iterator(); ++it)
      ids.push_back((*it)[1].str());
  }
  for (int story = 0; story < 16; ++story) ids.push_back("BooksFaerieSit" + std::to_string(story));
  for (int realm = 0; realm < 4; ++realm) ids.push_back("BooksISpyHint" + std::to_string(realm));
  ids.erase(std::remove_if(ids.begin(), ids.end(),
                           [&](const std::string& id) { return std::find(left.begin(), left.end(), id) != left.end(); }),
            ids.end());
  return ids;
}

// A match-3 level of one chip kind, so that any three chips in a row make a chain: its lines
// from the top ('.' no cell, '0' a plain cell, '1' to '3' layers of earth, 'e' the energy
// source) and one receiver of 3 x 3 cells, its lower-left cell given (rows from the bottom).
struct TestLevel {
  std::string name;
  std::vector<std::string> lines;
  int receiverColumn = 4, receiverRow = 0;
  int seconds = 300;
};

inline std::string LevelXml(const TestLevel& level) {
  std::string xml = "  <Level name=\"" + level.name + "\">\n"
                    "    <Chips>\n      <Chip n=\"0\" />\n    </Chips>\n"
                    "    <Style>GroundGnome</Style>\n";
  for (const std::string& line : level.lines) xml += "    <Line>" + line + "</Line>\n";
  xml += "    <RecArrowSquares />\n    <BonusInfo />\n    <Musor>\n";
  for (size_t column = 0; column < level.lines.front().size(); ++column) xml += "      <Column max=\"0\" />\n";
  return xml + "    </Musor>\n"
         "    <CheckPoints />\n"
         "    <EnergyReceivers>\n"
         "      <Texture name=\"#Receivers_1\" />\n"
         "      <EnergyReceiver cameraSens=\"0\">\n"
         "        <Rect x=\"" + std::to_string(level.receiverColumn) + "\" y=\"" + std::to_string(level.receiverRow) +
         "\" width=\"3\" height=\"3\" />\n"
         "        <Timer initTime=\"" + std::to_string(level.seconds) + "\" />\n"
         "        <UV u=\"0\" v=\"0\" />\n"
         "        <Map>\n          <Line>FFF</Line>\n          <Line>FFF</Line>\n"
         "          <Line>FFF</Line>\n        </Map>\n"
         "      </EnergyReceiver>\n"
         "    </EnergyReceivers>\n"
         "    <Ryushki />\n"
         "  </Level>\n";
}

// The game folder's "level.xml" holding only these levels.
inline std::string LevelsXml(const std::vector<TestLevel>& levels) {
  std::string xml = "<?xml version=\"1.0\" encoding=\"windows-1251\" ?>\n<Levels>\n";
  for (const TestLevel& level : levels) xml += LevelXml(level);
  return xml + "</Levels>\n";
}

// Three rows of earth, three layers a cell, between the source (column 0 of the middle row)
// and a receiver from column 4, under an empty top line; the bottom line may be another.
inline TestLevel EarthBeforeReceiver(const std::string& name, const std::string& bottomLine = "0333000.") {
  return {name, {"........", "0333000.", "e333000.", bottomLine}, 4, 0, 300};
}

// A value of the player's variables in GameInfo.xml ("" when it is not there).
inline std::string PlayerValue(const std::string& gameInfo, const std::string& name) {
  std::smatch match;
  const std::regex line("<DataElem name=\"" + name + "\" type=\"[a-z]+\" value=\"([^\"]*)\"");
  return std::regex_search(gameInfo, match, line) ? match[1].str() : std::string();
}
inline int PlayerInt(const std::string& gameInfo, const std::string& name) {
  const std::string value = PlayerValue(gameInfo, name);
  return value.empty() ? -1 : std::atoi(value.c_str());
}

// Where a picture's opaque pixels show on the screen in their own colours (drawn 1:1 at
// full opacity): the picture's centre, or nothing. A sample of its opaque pixels at least
// inset pixels inside its edges (the part nothing else covers) is compared, each channel
// within a small tolerance.
inline std::optional<WindowPoint> FindPictureIn(const std::vector<unsigned long>& screen,
                                                const png_file::Pixels& picture, int inset = 0) {
  struct Sample {
    int x, y;
    int r, g, b;
  };
  std::vector<Sample> samples;
  for (int y = inset; y < picture.height - inset; y += 2)
    for (int x = inset; x < picture.width - inset; x += 2) {
      const uint8_t* p = picture.At(x, y);
      if (p[3] == 255) samples.push_back({x, y, p[0], p[1], p[2]});
    }
  if (samples.size() < 8 || screen.size() != 800u * 600u) return std::nullopt;
  const auto close = [](const Sample& s, unsigned long pixel) {
    return std::abs(int(pixel >> 16 & 0xFF) - s.r) <= 6 && std::abs(int(pixel >> 8 & 0xFF) - s.g) <= 6 &&
           std::abs(int(pixel & 0xFF) - s.b) <= 6;
  };
  const size_t allowedMisses = samples.size() / 20;
  for (int top = 0; top + picture.height <= 600; ++top)
    for (int left = 0; left + picture.width <= 800; ++left) {
      size_t misses = 0;
      for (const Sample& s : samples) {
        if (!close(s, screen[size_t(top + s.y) * 800 + size_t(left + s.x)]) && ++misses > allowedMisses) break;
      }
      if (misses <= allowedMisses) return WindowPoint{left + picture.width / 2, top + picture.height / 2};
    }
  return std::nullopt;
}

// What a saved match-3 game holds of its level: its number, its points, each cell's earth
// and chip kind (in the saved order).
struct SavedLevel {
  int marker = 0, level = -1, points = -1;
  std::vector<int> walls, kinds;
};

inline SavedLevel ReadSavedLevel(const std::string& bytes) {
  SavedLevel saved;
  if (bytes.size() < 110) return saved;
  saved.marker = ByteReader::Int32At(bytes, 0);
  saved.points = ByteReader::Int32At(bytes, 9);
  saved.level = ByteReader::Int32At(bytes, 15);
  const size_t slots = static_cast<size_t>(ByteReader::Int32At(bytes, 98));
  const size_t countAt = 102 + 9 * slots;
  const int chips = ByteReader::Int32At(bytes, countAt);
  for (int i = 0; i < chips; ++i) {
    const size_t record = countAt + 4 + 176 * static_cast<size_t>(i) + 4;
    if (record + 172 > bytes.size()) break;
    saved.walls.push_back(ByteReader::Int32At(bytes, record + 8));
    saved.kinds.push_back(ByteReader::Int32At(bytes, record + 112));
  }
  return saved;
}

// The block of red chips (the test levels' one kind) in the field's view, wherever the view
// came to rest: its left, top, right and bottom pixels; right is -1 while none shows.
struct ScreenBox {
  int left = 800, top = 600, right = -1, bottom = -1;
};

inline ScreenBox RedChips(const std::string& window) {
  const std::vector<unsigned long> pixels = GrabWindow(window, 0, 0, 800, 600);
  ScreenBox box;
  for (int y = 44; y < 540 && !pixels.empty(); ++y)
    for (int x = 0; x < 760; ++x) {
      const unsigned long p = pixels[size_t(y) * 800 + x];
      const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
      if (r < 150 || g > 90 || b > 90) continue;
      box.left = std::min(box.left, x), box.right = std::max(box.right, x);
      box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y);
    }
  return box;
}

class GameRun {
 public:
  using seconds = std::chrono::seconds;
  using milliseconds = std::chrono::milliseconds;

  // Writes a file of the game folder: levels, GameInfo.xml, KeyMap.xml.
  void Write(const std::string& name, const std::string& text) {
    Files::WriteFileAtomically(game.Folder() + "/" + name, text);
  }
  // GameInfo.xml: the game's own with these players (the first active) and tuning changes.
  void Seed(const std::vector<PlayerSpec>& players,
            const std::vector<std::pair<std::string, std::string>>& tuning = {}) {
    std::string gameInfo = WithPlayers(shippedGameInfo_, players);
    for (const auto& [name, value] : tuning) gameInfo = WithTuning(gameInfo, name, value);
    Write("GameInfo.xml", gameInfo);
  }
  // "level.xml" with only this level, and the player who plays it as level `number`, for
  // the caller to complete and seed.
  PlayerSpec PlayerOnLevel(const TestLevel& level, int number) {
    Write("level.xml", LevelsXml({level}));
    PlayerSpec player;
    player.level = number;
    return player;
  }
  std::string GameInfoText() const { return ReadText(game.Folder() + "/GameInfo.xml"); }
  SavedLevel Saved(const std::string& player = "Tester") const {
    return ReadSavedLevel(ReadText(game.Folder() + "/" + player + "_state.bin"));
  }

  // Starts the program, waits for its window and for the title screen (a returning player
  // goes there from click-to-start).
  void StartToTitle() {
    game.Start();
    window = game.WaitForWindow(seconds(60));
    ASSERT_FALSE(window.empty()) << "no window appeared";
    ASSERT_TRUE(game.ReachTitle(window)) << game.Output();
  }
  // "Start a game" flies into the book menu, which takes input once the flight has ended.
  void TitleToBooks() {
    ASSERT_TRUE(game.TitleToBooks(window)) << game.Output();
  }
  // Whether the book menu has a book out (opened and not yet back).
  bool BookOpen() const {
    const std::string log = game.LogText();
    const auto count = [&](const std::regex& line) {
      return std::distance(std::sregex_iterator(log.begin(), log.end(), line), std::sregex_iterator());
    };
    return count(std::regex("Books: book [0-9] opens")) > count(std::regex("Books: book [0-9] is back"));
  }
  // The book menu's start button until the level starts and is ready. A book the menu opened
  // (on a new chapter) closes with its continue button; a fairy's bubble over the menu (a
  // new player's tips) closes with a press beside it; the button takes presses once she has
  // done.
  void BooksToLevel(const std::string& startLine, const std::string& readyLine = "Game ready") {
    const int ready = game.Occurrences(readyLine) + 1;
    ASSERT_TRUE(game.WaitForOutput(startLine, game.Occurrences(startLine) + 1, seconds(60),
                                   Every(milliseconds(2500), [&] {
                                     Click(at::kBooksBeside);
                                     Click(BookOpen() ? at::kBooksContinue : at::kBooksPlay);
                                   })))
        << game.Output();
    ASSERT_TRUE(game.WaitForOutput(readyLine, ready, seconds(30), [] {})) << game.Output();
  }
  void EnterLevel(const std::string& startLine) {
    ASSERT_NO_FATAL_FAILURE(StartToTitle());
    ASSERT_NO_FATAL_FAILURE(TitleToBooks());
    ASSERT_NO_FATAL_FAILURE(BooksToLevel(startLine));
  }

  // Escape opens the in-game menu (over the differences level, its line is "BonusLevel: ...").
  void OpenInGameMenu(const std::string& openedLine = "Game: menu opened") {
    const int times = game.Occurrences(openedLine) + 1;
    ASSERT_TRUE(game.WaitForOutput(openedLine, times, seconds(30), Every(milliseconds(3000), [&] {
      FocusWindow(window, seconds(5));
      Shell("timeout 5 xdotool key Escape");
    }))) << game.Output();
  }
  // Its "Leave" (which saves the level) goes back to the title screen.
  void LeaveToTitle(const std::string& leftLine = "Game: left the level") {
    const int shown = game.Occurrences("MainMenu ready") + 1;
    ASSERT_TRUE(game.ClickUntil(window, at::kMenuLeave.x, at::kMenuLeave.y, leftLine))
        << game.Output();
    ASSERT_TRUE(game.WaitForOutput("MainMenu ready", shown, seconds(30), [] {})) << game.Output();
  }
  // "Exit" on the title screen ends the program cleanly.
  void ExitFromTitle() { ASSERT_EQ(game.QuitBy(window, at::kTitleExit.x, at::kTitleExit.y), 0) << game.Output(); }
  void LeaveAndExit() {
    ASSERT_NO_FATAL_FAILURE(OpenInGameMenu());
    ASSERT_NO_FATAL_FAILURE(LeaveToTitle());
    ASSERT_NO_FATAL_FAILURE(ExitFromTitle());
  }
  // The HTML log holds no error.
  void ExpectCleanLog() const {
    const std::string log = game.LogText();
    const size_t error = log.find("Color = Red");
    EXPECT_EQ(error, std::string::npos) << log.substr(error == std::string::npos ? 0 : error, 400);
  }

  void Click(WindowPoint p) const { real_program::Click(window, p.x, p.y); }
  void Key(const std::string& key) const {
    Shell("timeout 5 xdotool key --window " + window + " " + key + " >/dev/null 2>&1");
  }
  // Clicks the point every few seconds until the HTML log has the text.
  bool ClickUntilLogged(WindowPoint p, const std::string& text, seconds limit = seconds(20)) {
    return game.WaitForLog(text, limit, Every(milliseconds(2500), [&] { Click(p); }));
  }
  // Distinct colours of the window, its picture kept beside the game folder as name.ppm.
  int Colours(const std::string& name) const {
    return ScreenshotColours(window, game.Folder() + "/../" + name + ".ppm");
  }
  // The red chips once the opening view has come to rest (the same box twice, a moment
  // apart); right is -1 when none showed in time.
  ScreenBox WaitForRestingChips(seconds limit) {
    ScreenBox box;
    game.WaitUntil(
        [&] {
          const ScreenBox before = RedChips(window);
          std::this_thread::sleep_for(milliseconds(400));
          box = RedChips(window);
          return box.right > 0 && before.left == box.left && before.top == box.top &&
                 before.right == box.right && before.bottom == box.bottom;
        },
        limit, [] {});
    return box;
  }
  // Where a picture of the game folder shows on the screen now (its centre).
  std::optional<WindowPoint> FindPicture(const std::string& path, int inset = 0) const {
    return FindPictureIn(GrabWindow(window, 0, 0, 800, 600), png_file::ReadPng(game.Folder() + "/" + path), inset);
  }
  // Waits until the picture shows, and answers where (nothing when it did not in time).
  std::optional<WindowPoint> WaitForPicture(const std::string& path, seconds limit, int inset = 0) {
    std::optional<WindowPoint> found;
    game.WaitUntil([&] { return (found = FindPicture(path, inset)).has_value(); }, limit, [] {});
    return found;
  }

 private:
  PrivateDisplay display_;  // first made, last gone: the program runs on it

 public:
  Game game;
  std::string window;

 private:
  const std::string shippedGameInfo_ = ReadText(game.Folder() + "/GameInfo.xml");
};

}  // namespace real_program
