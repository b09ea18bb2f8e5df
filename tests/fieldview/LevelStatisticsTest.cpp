// The distance grids, the level statistics with their table file, and the play log.
#include "field/FieldTestSupport.h"
#include "fieldview/StatisticsSwitch.h"
#include "platform/Cp1251.h"

#include <cmath>

namespace {

using field_test::FieldTest;
using field_test::ReceiverXml;

// Splits on '\n' only: a trailing newline adds no empty line, text after the last newline is
// dropped, and empty text gives no lines.
std::vector<std::string> FileLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

TEST_F(FieldTest, DistancesFromTheFirstReceiver) {
  // 15 x 25 cells around a 3 x 3 receiver at (10, 20) that stands on no cells of its own.
  std::vector<std::string> lines(25, std::string(15, '0'));
  // Level strings run from the top row down, so row r sits in string 24 - r; the three '.' cells
  // in rows 20 to 22 at columns 10 to 12 are the missing cells under the receiver.
  for (int row = 20; row <= 22; ++row) lines[24 - row].replace(10, 3, "...");
  GameField& field = FieldWithLevel(lines, ReceiverXml(10, 20, 3, 3));
  // Indexing is [column][row]. The receiver's centre gets 8 although its cell is missing, its edge
  // cells 9 and its corners 10.
  EXPECT_FLOAT_EQ(8.0f, field.cellValues[11][21]);
  EXPECT_FLOAT_EQ(9.0f, field.cellValues[10][21]);
  EXPECT_FLOAT_EQ(10.0f, field.cellValues[10][20]);
  // Offered 11.4142 diagonally by the corner (12, 20), then lowered by the edge (12, 21).
  EXPECT_FLOAT_EQ(10.0f, field.cellValues[13][21]);
  // The cell left of the middle edge (10, 21) is that edge's 9 plus one straight step.
  EXPECT_FLOAT_EQ(10.0f, field.cellValues[9][21]);
  // Row 25 lies past the level's 25 rows (0 to 24) and reads -1 as unset.
  EXPECT_EQ(-1.0f, field.cellValues[14][25]);  // outside the field
  EXPECT_FLOAT_EQ(field.cellValues[13][21], field.distanceMap[13][21]);

  // Where the receiver's cells exist its centre lowers the corners in the first wave,
  // after the corners have handed on their seeds.
  std::vector<std::string> open(25, std::string(15, '0'));
  GameField& covered = FieldWithLevel(open, ReceiverXml(10, 20, 3, 3));
  // 8 + 1.4142 = 9.4142 is below the corner's own 10, so the diagonal from the centre wins.
  EXPECT_FLOAT_EQ(8.0f + std::sqrt(2.0f), covered.cellValues[10][20]);
  // One straight step past the lowered corner, and also the edge's 9 plus a diagonal step; both
  // give 10.4142.
  EXPECT_FLOAT_EQ(9.0f + std::sqrt(2.0f), covered.cellValues[9][20]);
}

TEST_F(FieldTest, NoDiagonalStepBetweenTwoMissingCells) {
  // Cells (0, 0) and (1, 1) only; the receiver sits on (0, 0).
  GameField& field = FieldWithLevel({".0", "0."}, ReceiverXml(0, 0, 1, 1));
  // The diagonal from (0, 0) to (1, 1) is refused because both cells beside it, (1, 0) and (0, 1),
  // are missing, so (1, 1) stays unreached at -1.
  EXPECT_FLOAT_EQ(10.0f, field.cellValues[0][0]);
  EXPECT_EQ(-1.0f, field.cellValues[1][1]);
  EXPECT_EQ(-1.0f, field.cellValues[1][0]);

  // The extra squares of the level count for the second grid only.
  GameField& squared = FieldWithLevel({".0", "0."}, ReceiverXml(0, 0, 1, 1),
                                      "<RecArrowSquares><Square x=\"1\" y=\"0\"/></RecArrowSquares>");
  EXPECT_EQ(-1.0f, squared.cellValues[1][1]);
  // In distanceMap the listed square (1, 0) counts as present, giving it 10 + 1 straight. Then the
  // diagonal to (1, 1) has a cell beside it and costs 10 + 1.4142.
  EXPECT_FLOAT_EQ(11.0f, squared.distanceMap[1][0]);
  EXPECT_FLOAT_EQ(10.0f + std::sqrt(2.0f), squared.distanceMap[1][1]);
}

TEST_F(FieldTest, AnOpenLevelOfTheLargestSizeFillsCompletely) {
  std::vector<std::string> lines(200, std::string(200, '0'));
  GameField& field = FieldWithLevel(lines, ReceiverXml(100, 100, 3, 3));
  for (int c = 0; c < 200; ++c)
    for (int r = 0; r < 200; ++r) ASSERT_GE(field.cellValues[c][r], 8.0f) << c << "," << r;
  // BuildDistanceMap returns 40000, one for each of the 200 x 200 cells.
  EXPECT_EQ(40000, field.BuildDistanceMap());
}

// The statistics switch turned on, a player, and the log folders that start-up makes.
class StatisticsTest : public FieldTest {
 protected:
  // The player must exist before the switch goes on, since both files are named after "Tester" and
  // the table goes into the CommonLog folder made here.
  void SetUp() override {
    FieldTest::SetUp();
    GetGameInfo().AddNewPlayer("Tester");
    Files::CreateFolderPath(folder + "/Log/CommonLog");
    SetLevelStatisticsForTests(true);
  }
  void TearDown() override {
    // The switch goes off before the base teardown, so the next test starts with nothing written;
    // the last test relies on this.
    SetLevelStatisticsForTests(false);
    FieldTest::TearDown();
  }
  std::string TablePath() { return folder + "/Log/CommonLog/Tester.csv"; }
  std::string LogPath() { return folder + "/Log/log_Tester.xml"; }
};

TEST_F(StatisticsTest, RowsFormatAndParseBack) {
  // The header is compared by its byte length. W() turns the Russian column names into the same
  // form the header uses.
  EXPECT_EQ(229u, GameField::StatisticsHeader().size());
  EXPECT_EQ(0u, GameField::StatisticsHeader().find(W("номер уровня; имя уровня; ")));

  DataElemMap row;
  // Twenty-one fields: number, name, completed, level time, player time, percent, three counters,
  // a blank column, ten chain buckets from 3 to 12, and the restart count.
  EXPECT_TRUE(GameField::ParseStatisticsRow(row, "7;il8;+;120;60;50;2;33;99; ;1;2;3;4;5;6;7;8;9;10;4;"));
  EXPECT_EQ("il8", row.getString("LevelName"));
  EXPECT_EQ(50, row.getInt("PercentTime"));
  EXPECT_EQ(1, row.getInt("NumberOfChain3"));
  EXPECT_EQ(10, row.getInt("NumberOfChain12"));
  EXPECT_EQ(4, row.getInt("NumRestart"));
  // Formatting the parsed map returns exactly the same text, trailing ';' included.
  EXPECT_EQ("7;il8;+;120;60;50;2;33;99; ;1;2;3;4;5;6;7;8;9;10;4;", GameField::FormatStatisticsRow(row));

  // Empty fields keep their columns; a non-numeric field reads 0; a short row says so.
  DataElemMap sparse;
  // The "x" in the level-time column parses as 0 and still counts as a field.
  EXPECT_TRUE(GameField::ParseStatisticsRow(sparse, "3;;-;x;;;;;;;;;;;;;;;;;9;"));
  EXPECT_EQ("", sparse.getString("LevelName"));
  EXPECT_EQ("-", sparse.getString("Completed"));
  EXPECT_EQ(0, sparse.getInt("LevelTime"));
  EXPECT_EQ(9, sparse.getInt("NumRestart"));
  DataElemMap shortRow;
  // Four fields are too few, so parsing fails.
  EXPECT_FALSE(GameField::ParseStatisticsRow(shortRow, "3;il4;+;10;"));
}

TEST_F(StatisticsTest, TwoLossesThenAWin) {
  GameField& field = MakeField();
  field.levelNumber = 6;  // row 5
  field.ResetStatistics();
  field.statistics.setString("LevelName", "il6");
  field.statistics.setString("Completed", "-");
  field.levelLost = true;
  field.levelStatistics.WriteLevelStatistics();
  field.levelStatistics.WriteLevelStatistics();
  field.levelLost = false;
  field.statistics.setString("Completed", "+");
  field.statistics.setInt("LevelTime", 120);
  field.statistics.setInt("PlayerTime", 30);
  field.statistics.setInt("PercentTime", 25);
  field.levelStatistics.CountRemovedChain(15);
  field.levelStatistics.CountRemovedChain(3);
  // The two writes while lost and the winning write all land on row 5. Only the win's values
  // remain there.
  field.levelStatistics.WriteLevelStatistics();

  const std::vector<std::string> lines = FileLines(Read(TablePath()));
  // One header line plus rows 0 to 63.
  ASSERT_EQ(65u, lines.size());
  EXPECT_EQ(GameField::StatisticsHeader(), lines[0]);
  // The counter 18 is 15 + 3 from the two chains; the 15-chain counts in the 12-or-more bucket.
  EXPECT_EQ("5;il6;+;120;30;25;2;0;18; ;1;0;0;0;0;0;0;0;0;1;0;", lines[6]);
  // Rows never written still get the default form: their number, an empty name and '-'.
  EXPECT_EQ("0;;-;0;0;0;0;0;0; ;0;0;0;0;0;0;0;0;0;0;0;", lines[1]);
  EXPECT_EQ("63;;-;0;0;0;0;0;0; ;0;0;0;0;0;0;0;0;0;0;0;", lines[64]);
}

TEST_F(StatisticsTest, RowsOfTheFileAreKeptAndBadOnesPassedOver) {
  std::string file = GameField::StatisticsHeader() + "\n";
  file += "12;il13;+;1;2;3;4;5;6; ;0;0;0;0;0;0;0;0;0;0;7;\n";
  file += "70;il71;+;1;2;3;4;5;6; ;0;0;0;0;0;0;0;0;0;0;7;\n";  // no such row
  file += "13;il14;+;1;2;\n";                                    // too few fields
  file += "short\n";
  ASSERT_TRUE(Files::WriteFileAtomically(TablePath(), file));
  GameField& field = MakeField();
  // No row 79 exists, so nothing in the table changes.
  field.levelNumber = 80;  // beyond the table: no row changes, the file is still rewritten
  field.ResetStatistics();
  field.levelStatistics.WriteLevelStatistics();
  const std::vector<std::string> lines = FileLines(Read(TablePath()));
  ASSERT_EQ(65u, lines.size());
  // A good row from the old file comes back unchanged on its own line.
  EXPECT_EQ("12;il13;+;1;2;3;4;5;6; ;0;0;0;0;0;0;0;0;0;0;7;", lines[13]);
  // Row 13's old text had too few fields and is replaced by the default. The row numbered 70 has
  // no place among rows 0 to 63, and "short" is ignored.
  EXPECT_EQ("13;;-;0;0;0;0;0;0; ;0;0;0;0;0;0;0;0;0;0;0;", lines[14]);
}

TEST_F(StatisticsTest, AChainOfFifteenCountsAsTwelveOrMore) {
  GameField& field = MakeField();
  field.ResetStatistics();
  field.levelStatistics.CountRemovedChain(15);
  // Chains longer than 12 still count in the last bucket.
  EXPECT_EQ(1, field.statistics.getInt("NumberOfChain12"));
  // TotalSquares adds the chain's full length, not 12.
  EXPECT_EQ(15, field.statistics.getInt("TotalSquares"));
  EXPECT_EQ(0, field.statistics.getInt("NumberOfChain3"));
}

TEST(PlayLogTest, FourHexDigits) {
  // Upper-case and zero-padded: 26 is 0x1A.
  EXPECT_EQ("001A", PlayLog::FormatHex4(26));
  EXPECT_EQ("012C", PlayLog::FormatHex4(300));
  EXPECT_EQ("0000", PlayLog::FormatHex4(0));
  // Values are clamped into 0 to 0xFFFF before formatting, so 70000 gives FFFF and -5 gives 0000.
  EXPECT_EQ("FFFF", PlayLog::FormatHex4(70000));
  EXPECT_EQ("0000", PlayLog::FormatHex4(-5));
}

TEST_F(StatisticsTest, APlayLogKeepsOneElementPerLevelLastWritten) {
  GameField& field = FieldWithLevel({"...", "000"});
  // The columnCount of 3 gives one four-digit group per column on each Line.
  field.columnCount = 3;  // three columns, two rows
  field.CellAt(0, 0)->removalCount = 0.9f;
  field.CellAt(1, 0)->removalCount = 26.7f;
  field.CellAt(2, 0)->removalCount = 300.2f;
  BonusLogEntry swap;
  swap.bonus = 2;
  swap.column = 1;
  swap.row = 0;
  swap.column2 = 2;
  swap.used = 1;
  BonusLogEntry spade;
  spade.bonus = 0;
  field.bonusLog = {swap, spade};
  field.playLog.WriteLevelLog("a");
  field.bonusLog.clear();
  field.playLog.WriteLevelLog("b");
  // Writing "a" again takes out its old element and adds the new one at the end, so "b" comes
  // first.
  field.playLog.WriteLevelLog("a");

  TiXmlDocument document;
  ASSERT_TRUE(LoadXmlFile(document, LogPath()));
  ASSERT_STREQ("root", document.RootElement()->Value());
  std::vector<std::string> names;
  for (const TiXmlElement* level = document.RootElement()->FirstChildElement("Level"); level;
       level = level->NextSiblingElement("Level"))
    names.push_back(level->Attribute("name"));
  EXPECT_EQ((std::vector<std::string>{"b", "a"}), names);
  const TiXmlElement* last = document.RootElement()->LastChild("Level")->ToElement();
  // Row 0 (the bottom string "000") comes first. Each removalCount is cut to an integer: 0.9 gives
  // 0000, 26.7 gives 001A and 300.2 gives 012C.
  EXPECT_STREQ("0000001A012C", last->FirstChildElement("Line")->GetText());
  // Row 1 holds missing cells, which write 0000.
  EXPECT_STREQ("000000000000", last->FirstChildElement("Line")->NextSiblingElement("Line")->GetText());
  const TiXmlElement* bonuses = last->FirstChildElement("BonusLog");
  ASSERT_NE(nullptr, bonuses);
  // The last write had an empty bonus log and still writes an empty BonusLog element.
  EXPECT_EQ(nullptr, bonuses->FirstChildElement("OneBonus"));  // the second write had none
}

TEST_F(StatisticsTest, BonusEntriesOfThePlayLog) {
  GameField& field = FieldWithLevel({"0"});
  BonusLogEntry swap;
  swap.bonus = 2;
  swap.column = 1;
  swap.column2 = 2;
  swap.row2 = 3;
  swap.used = 1;
  BonusLogEntry full;
  full.bonus = 1;
  full.flag = 1;
  field.bonusLog = {swap, full};
  field.playLog.WriteLevelLog("a");
  const std::string text = Read(LogPath());
  // Only the entry with bonus 2 carries x2 and y2. Unset fields such as row come out as 0.
  EXPECT_NE(std::string::npos, text.find("<OneBonus bonus=\"2\" x=\"1\" y=\"0\" used=\"1\" x2=\"2\" y2=\"3\" />"));
  // The flag of the bonus-1 entry appears in no attribute.
  EXPECT_NE(std::string::npos, text.find("<OneBonus bonus=\"1\" x=\"0\" y=\"0\" used=\"0\" />"));
}

TEST_F(StatisticsTest, AnUnreadablePlayLogIsSetAside) {
  ASSERT_TRUE(Files::WriteFileAtomically(LogPath(), "<root><Level name=\"a\">"));
  GameField& field = FieldWithLevel({"0"});
  field.playLog.WriteLevelLog("a");
  // A log that does not parse is kept word for word beside it under ".broken".
  EXPECT_EQ("<root><Level name=\"a\">", Read(LogPath() + ".broken"));
  TiXmlDocument document;
  // A fresh, well-formed log then replaces it.
  EXPECT_TRUE(LoadXmlFile(document, LogPath()));
}

TEST_F(FieldTest, WithTheSwitchOffNothingIsWritten) {
  GetGameInfo().AddNewPlayer("Tester");
  Files::CreateFolderPath(folder + "/Log/CommonLog");
  // FieldTest leaves the statistics switch off.
  GameField& field = FieldWithLevel({"0"});
  field.ResetStatistics();
  field.levelStatistics.CountRemovedChain(5);
  field.levelStatistics.WriteLevelStatistics();
  field.playLog.WriteLevelLog("a");
  // With the switch off, CountRemovedChain changes no counter.
  EXPECT_EQ(0, field.statistics.getInt("NumberOfChain5"));
  EXPECT_EQ(0, field.statistics.getInt("TotalSquares"));
  EXPECT_FALSE(Files::FileExists(folder + "/Log/CommonLog/Tester.csv"));
  EXPECT_FALSE(Files::FileExists(folder + "/Log/log_Tester.xml"));
}

}  // namespace
