// The per-player table of completed bonus levels: new tables, replaced rows, rows found on
// the wrong line, lines that are no rows, the exact bytes, and a file that cannot be written.
#include <gtest/gtest.h>

#include <string>

#include "bonuslevel/BonusLog.h"
#include "platform/Cp1251.h"
#include "platform/Files.h"
#include "render/RenderTestSupport.h"

namespace {

// The table text with the given row lines (0..15) in place of the defaults.
std::string Table(std::initializer_list<std::pair<int, const char*>> rows) {
  std::string text = BonusLog::Header() + "\r\n";
  for (int i = 0; i < 16; ++i) {
    std::string line = std::to_string(i) + ";0;0;";
    for (const auto& row : rows)
      if (row.first == i) line = row.second;
    text += line + "\r\n";
  }
  return text;
}

TEST(BonusLog, MergesTheCompletedLevelIntoTheRowsOfTheFile) {
  const std::string header = BonusLog::Header() + "\r\n";
  const struct {
    const char* what;
    std::string old;
    int row, time, hints;
    std::string expected;
  } cases[] = {
      {"a new table", "", 0, 83, 2, Table({{0, "0;83;2;"}})},
      {"a row replaced, the others copied", Table({{0, "0;83;2;"}, {3, "3;40;0;"}}), 3, 61, 1,
       Table({{0, "0;83;2;"}, {3, "3;61;1;"}})},
      {"a row of level 7 on line 3 goes to line 9", header + "0;0;0;\r\n7;70;7;\r\n", 1, 5, 0,
       Table({{1, "1;5;0;"}, {7, "7;70;7;"}})},
      {"the last duplicate wins", header + "4;1;1;\r\n4;2;2;\r\n", 0, 9, 9,
       Table({{0, "0;9;9;"}, {4, "4;2;2;"}})},
      {"header, junk and levels out of range skipped",
       header + "x\r\n\r\nabc;def;\r\n99;1;1;\r\n-1;1;1;\r\n5;five;1;\r\n2;20;\r\n6;60;6;", 15, 1,
       0, Table({{6, "6;60;6;"}, {15, "15;1;0;"}})},
      {"lines ended without CR and long lines read whole",
       header + "8;12;3;" + std::string(400, ' ') + "\n", 0, 1, 1,
       Table({{0, "0;1;1;"}, {8, "8;12;3;"}})},
  };
  for (const auto& c : cases) EXPECT_EQ(c.expected, BonusLog::Merge(c.old, c.row, c.time, c.hints)) << c.what;
}

TEST(BonusLog, HeaderIsCodePage1251EndedByABlank) {
  const std::string header = BonusLog::Header();
  EXPECT_EQ(Cp1251::FromUtf8("номер уровня; время на уровень; количество хинтов; "), header);
  EXPECT_EQ('\xED', header[0]);  // "н" in code page 1251
  EXPECT_EQ(' ', header.back());
  DataElemMap row;
  EXPECT_FALSE(BonusLog::ParseRow(header, row));
  ASSERT_TRUE(BonusLog::ParseRow("12;;30;4;", row));
  EXPECT_EQ("12;30;4;", BonusLog::RowText(row));
}

TEST(BonusLog, WritesThroughATemporaryFileAndKeepsTheOldTableWhenItCannot) {
  const temp_test::TempFolder tempFolder("bonuslog");
  const std::string folder = tempFolder.Path();
  const std::string path = BonusLog::PathFor(folder, "Ann/../x");
  EXPECT_EQ(folder + "/Log/BonusLevelLog_" + Files::SanitiseFileName("Ann/../x") + ".csv", path);
  ASSERT_TRUE(Files::CreateFolderPath(folder + "/Log"));
  ASSERT_TRUE(BonusLog::Write(path, 2, 50, 1));
  std::string text;
  ASSERT_TRUE(Files::ReadWholeFile(path, text));
  EXPECT_EQ(Table({{2, "2;50;1;"}}), text);

  // A table that cannot be replaced (a folder stands in its place, which no rename goes
  // over, whoever runs the test): reported, nothing written.
  const std::string blocked = BonusLog::PathFor(folder, "Bob");
  ASSERT_TRUE(Files::CreateFolderPath(blocked));
  EXPECT_FALSE(BonusLog::Write(blocked, 3, 10, 0));
  EXPECT_TRUE(Files::FolderExists(blocked));
}

}  // namespace
