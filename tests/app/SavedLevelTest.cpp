// A match-3 level left in the middle and continued after the program was started again,
// through the real program's window with real input events: the first chains, the in-game
// menu's "Leave" (which writes the saved game), "Exit"; the next start's title screen offers
// the saved game, "Continue" brings the level back with its cells and points.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "kernel/ByteReader.h"
#include "platform/Files.h"
// Last: Xlib's macros would clash with gtest's names.
#include "support/GameSession.h"

namespace {

using real_program::Game;
using real_program::PrivateDisplay;
using real_program::ReadText;
using real_program::Shell;

using std::chrono::milliseconds;
using std::chrono::seconds;

// A row of three cells under three layers of earth between the energy source (column 0) and
// a receiver of 3 x 3 cells (columns 4 to 6): a chain or two over them scores without
// opening the way, so the level is still running when it is left.
std::string TestLevel(const std::string& name) {
  std::string musor;
  for (int column = 0; column < 8; ++column) musor += "      <Column max=\"0\" />\n";
  return "  <Level name=\"" + name + "\">\n"
         "    <Chips>\n      <Chip n=\"0\" />\n    </Chips>\n"
         "    <Style>GroundGnome</Style>\n"
         "    <Line>........</Line>\n"
         "    <Line>0333000.</Line>\n"
         "    <Line>e333000.</Line>\n"
         "    <Line>0333000.</Line>\n"
         "    <RecArrowSquares />\n    <BonusInfo />\n"
         "    <Musor>\n" + musor + "    </Musor>\n"
         "    <CheckPoints />\n"
         "    <EnergyReceivers>\n"
         "      <Texture name=\"#Receivers_1\" />\n"
         "      <EnergyReceiver cameraSens=\"0\">\n"
         "        <Rect x=\"4\" y=\"0\" width=\"3\" height=\"3\" />\n"
         "        <Timer initTime=\"300\" />\n"
         "        <UV u=\"0\" v=\"0\" />\n"
         "        <Map>\n          <Line>FFF</Line>\n          <Line>FFF</Line>\n"
         "          <Line>FFF</Line>\n        </Map>\n"
         "      </EnergyReceiver>\n"
         "    </EnergyReceivers>\n"
         "    <Ryushki />\n"
         "  </Level>\n";
}

std::string TestLevels() {
  return "<?xml version=\"1.0\" encoding=\"windows-1251\" ?>\n<Levels>\n" + TestLevel("il1") +
         TestLevel("il2") + TestLevel("il3") + "</Levels>\n";
}

// A returning player at level 1 with the fairy's hints off.
const char* const kPlayer = R"(<?xml version="1.0" encoding="windows-1251" ?>
<root>
  <GameInfo />
  <Players>
    <Player name="Tester" ignoreShowedHints="false" highScoresId="10">
      <DataElem name="HintsEnabled" type="bool" value="0" />
      <DataElem name="Level" type="int" value="1" />
      <DataElem name="Score" type="int" value="0" />
    </Player>
  </Players>
  <ActivePlayer name="Tester" />
</root>
)";

int PlayerValue(const std::string& gameInfo, const std::string& name) {
  std::smatch match;
  const std::regex line("<DataElem name=\"" + name + "\" type=\"int\" value=\"(-?\\d+)\"");
  return std::regex_search(gameInfo, match, line) ? std::stoi(match[1].str()) : -1;
}

// What the saved game holds of the level: its number, its points, each cell's earth and chip.
struct SavedLevel {
  int marker = 0, level = -1, points = -1;
  std::vector<int> walls, kinds;
};

SavedLevel ReadSavedLevel(const std::string& bytes) {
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

// The middle row's three earth cells as the window shows them: the level's chips are all
// of one red kind, so the red pixels of the field's view give the block of columns 0 to 3
// and rows 0 to 2 wherever the view came to rest. Empty while no chip shows.
std::vector<std::pair<int, int>> ChainOnScreen(const std::string& window) {
  const std::vector<unsigned long> pixels = real_program::GrabWindow(window, 0, 0, 800, 600);
  int left = 800, right = -1, top = 600, bottom = -1;
  for (int y = 44; y < 540 && !pixels.empty(); ++y)
    for (int x = 0; x < 760; ++x) {
      const unsigned long p = pixels[size_t(y) * 800 + x];
      const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
      if (r < 150 || g > 90 || b > 90) continue;
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
    }
  if (right < 0) return {};
  const float cell = float(right - left + 1) / 4.0f;
  const int middle = (top + bottom) / 2;
  std::vector<std::pair<int, int>> chain;
  for (int column = 1; column <= 3; ++column) chain.emplace_back(left + int(cell * (column + 0.5f)), middle);
  return chain;
}

// The panel's menu button; the title screen's "Start a game", its continue question's
// "Continue" and "Exit"; the book menu's level start.
constexpr int kStartX = 162, kStartY = 156;
constexpr int kContinueX = 400, kContinueY = 329;
constexpr int kExitX = 162, kExitY = 416;
constexpr int kLevelStartX = 400, kLevelStartY = 280;
constexpr int kLeaveX = 400, kLeaveY = 380;

class SavedLevelRun {
 public:
  SavedLevelRun() {
    Files::WriteFileAtomically(game.Folder() + "/level.xml", TestLevels());
    Files::WriteFileAtomically(game.Folder() + "/GameInfo.xml", kPlayer);
  }
  void StartToTitle() {
    game.Start();
    window = game.WaitForWindow(seconds(60));
    ASSERT_FALSE(window.empty()) << "no window appeared";
    ASSERT_TRUE(game.ReachTitle(window)) << game.Output();
  }
  void EscapeToMenu() {
    const int times = game.Occurrences("Game: menu opened") + 1;
    ASSERT_TRUE(game.WaitForOutput("Game: menu opened", times, seconds(30),
                                   real_program::Every(milliseconds(3000), [&] {
                                     real_program::FocusWindow(window, seconds(5));
                                     Shell("timeout 5 xdotool key Escape");
                                   })))
        << game.Output();
  }
  // "Leave" writes the saved game and goes back to the title screen; "Exit" ends the program.
  void LeaveAndExit() {
    ASSERT_NO_FATAL_FAILURE(EscapeToMenu());
    const int shown = game.Occurrences("MainMenu ready") + 1;
    ASSERT_TRUE(game.ClickUntil(window, kLeaveX, kLeaveY, "Game: left the level")) << game.Output();
    ASSERT_TRUE(game.WaitForOutput("MainMenu ready", shown, seconds(30), [] {})) << game.Output();
    ASSERT_EQ(game.QuitBy(window, kExitX, kExitY), 0) << game.Output();
  }
  SavedLevel Saved() const { return ReadSavedLevel(ReadText(game.Folder() + "/Tester_state.bin")); }
  int Colours(const std::string& name) {
    return real_program::ScreenshotColours(window, game.Folder() + "/../" + name + ".ppm");
  }

  Game game;
  std::string window;
};

TEST(SavedLevel, ALevelLeftInTheMiddleContinuesAfterTheNextStart) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  if (!Shell("command -v xdotool >/dev/null")) GTEST_SKIP() << "no xdotool";
  ASSERT_TRUE(Files::FileExists(GLIMMER_BINARY_DIR "/glimmerwood"));
  PrivateDisplay display;
  SavedLevelRun run;
  Game& game = run.game;

  // The first start: through the book menu into level 1, two chains over the earth.
  ASSERT_NO_FATAL_FAILURE(run.StartToTitle());
  ASSERT_TRUE(game.ClickUntil(run.window, kStartX, kStartY, "Books: entered from the title screen"))
      << game.Output();
  ASSERT_TRUE(game.ClickUntil(run.window, kLevelStartX, kLevelStartY, "Game: level 1 starts")) << game.Output();
  ASSERT_TRUE(game.WaitForOutput("Game ready", seconds(30))) << game.Output();
  std::this_thread::sleep_for(milliseconds(7000));  // the opening view comes to rest
  for (int chain = 0; chain < 2; ++chain) {
    const std::vector<std::pair<int, int>> cells = ChainOnScreen(run.window);
    ASSERT_EQ(3u, cells.size()) << "no chips in sight";
    real_program::Drag(run.window, cells);
    std::this_thread::sleep_for(milliseconds(2000));
  }
  ASSERT_NO_FATAL_FAILURE(run.LeaveAndExit());
  const SavedLevel first = run.Saved();
  ASSERT_EQ(2314, first.marker) << "no saved game was written";
  EXPECT_EQ(1, first.level);
  EXPECT_GT(first.points, 0) << "the chains scored nothing";
  EXPECT_EQ(21u, first.kinds.size());
  const std::string gameInfo = ReadText(game.Folder() + "/GameInfo.xml");
  EXPECT_EQ(1, PlayerValue(gameInfo, "SavedInfo")) << gameInfo;
  const int score = PlayerValue(gameInfo, "Score");
  EXPECT_GT(score, 0) << gameInfo;

  // The second start: "Start a game" offers the saved game, "Continue" goes back in.
  ASSERT_NO_FATAL_FAILURE(run.StartToTitle());
  ASSERT_TRUE(game.ClickUntil(run.window, kStartX, kStartY, "MainMenu: offers the saved game")) << game.Output();
  ASSERT_TRUE(game.ClickUntil(run.window, kContinueX, kContinueY, "Game: the saved level 1 continues"))
      << game.Output();
  const std::string goesOn = "Saved game: level 1 goes on with " + std::to_string(first.kinds.size()) + " cells";
  ASSERT_TRUE(game.WaitForLog(goesOn, seconds(30), [] {})) << game.LogText();
  const std::string log = game.LogText();
  EXPECT_NE(log.find(std::to_string(first.points) + " points in the level", log.find(goesOn)), std::string::npos);
  ASSERT_TRUE(game.WaitForOutput("Game ready", seconds(30))) << game.Output();
  std::this_thread::sleep_for(milliseconds(1000));
  EXPECT_GT(run.Colours("continued"), 50) << "the continued level looks blank";

  // Left again at once: the same level, cells and points, and the score the player had.
  ASSERT_NO_FATAL_FAILURE(run.LeaveAndExit());
  const SavedLevel second = run.Saved();
  EXPECT_EQ(1, second.level);
  EXPECT_EQ(first.points, second.points);
  EXPECT_EQ(first.walls, second.walls);
  EXPECT_EQ(first.kinds, second.kinds);
  const std::string gameInfoAfter = ReadText(game.Folder() + "/GameInfo.xml");
  EXPECT_EQ(score, PlayerValue(gameInfoAfter, "Score")) << gameInfoAfter;
  EXPECT_EQ(1, PlayerValue(gameInfoAfter, "Level")) << gameInfoAfter;
  const std::string finalLog = game.LogText();
  const size_t error = finalLog.find("Color = Red");
  EXPECT_EQ(error, std::string::npos) << finalLog.substr(error == std::string::npos ? 0 : error, 400);
}

}  // namespace
