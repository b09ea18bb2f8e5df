// "level.xml": reading a level, writing it back, the editor's sorted order, malformed
// levels, chip colours and styles, and the timed events.
#include "field/FieldTestSupport.h"
#include "gameinfo/GameInfo.h"
#include "kernel/Faerie.h"
#include "platform/Cp1251.h"

#include <functional>

namespace {

using field_test::FieldTest;
using field_test::LevelXml;
using field_test::ReceiverXml;

// Counts overlapping matches, because each search resumes one byte past the last hit: "aa" occurs
// twice in "aaa".
int Occurrences(const std::string& text, const std::string& part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// The texts of the saved Level's Lines, top first.
std::vector<std::string> SavedLines(const std::string& levelName) {
  // Reads level.xml afresh, so it sees what SaveLevel wrote rather than the field's own copy.
  TiXmlDocument document;
  EXPECT_TRUE(LoadXmlFile(document, "level.xml"));
  std::vector<std::string> lines;
  for (const TiXmlElement* level = document.RootElement()->FirstChildElement("Level"); level;
       level = level->NextSiblingElement("Level")) {
    // Every Level of that name adds its Lines, so a name saved twice gives both levels' lines in
    // file order.
    if (levelName != level->Attribute("name")) continue;
    for (const TiXmlElement* line = level->FirstChildElement("Line"); line;
         line = line->NextSiblingElement("Line"))
      lines.push_back(line->GetText() ? line->GetText() : "");
  }
  return lines;
}

// Names come back in file order with duplicates kept, so the unsorted cases can see a name twice.
std::vector<std::string> SavedLevelNames() {
  TiXmlDocument document;
  EXPECT_TRUE(LoadXmlFile(document, "level.xml"));
  std::vector<std::string> names;
  for (const TiXmlElement* level = document.RootElement()->FirstChildElement("Level"); level;
       level = level->NextSiblingElement("Level"))
    names.push_back(level->Attribute("name"));
  return names;
}

// The first Line is the top row: in {"0e0", "S.#"} the "e" lands at column 1, row 1 and the "S" at
// column 0, row 0. The counts are one more than the two lines and the three characters.
// cellPresent is indexed by column + 1 and row + 1, so [3][2] is cell (2, 1) and [2][1] is the "."
// at (1, 0).
TEST_F(FieldTest, ReadsTheLinesTopRowFirst) {
  GameField& field = FieldWithLevel({"0e0", "S.#"});
  EXPECT_EQ(3, field.rowCount);
  EXPECT_EQ(4, field.columnCount);
  EXPECT_EQ(1, field.energySourceColumn);
  EXPECT_EQ(1, field.energySourceRow);
  const Chip* stone = field.CellAt(0, 0);
  ASSERT_NE(field.noCell, stone);
  EXPECT_TRUE(stone->stone);
  EXPECT_EQ(1, stone->wall);
  EXPECT_EQ(-1, stone->kind);
  const Chip* rubbish = field.CellAt(2, 0);
  EXPECT_EQ(3, rubbish->wall);
  EXPECT_EQ(1, rubbish->ice);
  EXPECT_TRUE(rubbish->rubbishCell);
  EXPECT_EQ(1, field.columnRubbishCount[2]);
  EXPECT_EQ(field.noCell, field.CellAt(1, 0));
  EXPECT_EQ(44.0f, field.CellAt(2, 1)->position.y);
  EXPECT_EQ(1, field.cellPresent[3][2]);
  EXPECT_EQ(0, field.cellPresent[2][1]);

  // One Line: only row 0.
  GameField& flat = FieldWithLevel({"00"});
  EXPECT_EQ(0, flat.CellAt(1, 0)->row);
  EXPECT_EQ(2, flat.rowCount);
}

// Saving pads the level with a row of "." on top and a "." column on the right. The reloaded field
// must then match the original read afresh.
TEST_F(FieldTest, SavesWithABlankTopLineAndLastColumn) {
  GameField& field = FieldWithLevel({"0e0", "S.#"});
  GameField& reloaded = SaveAndReload(field, "test");
  EXPECT_EQ((std::vector<std::string>{"....", "0e0.", "S.#."}), SavedLines("test"));
  EXPECT_EQ(200, field.columnCount);  // the canvas size comes back after saving
  // Saving widened the field to the 200-column canvas, so it is loaded again before the
  // comparison.
  field.levelFile.LoadLevel("test");
  field_test::ExpectSameLevel(field, reloaded);
}

TEST_F(FieldTest, EveryPartOfALevelSurvivesALoadAndSave) {
  const std::string extra =
      "<BonusInfo><Bonus r=\"5\"/><Bonus r=\"6\"/><Bonus r=\"7\"/><Bonus r=\"8\"/><Bonus r=\"9\"/></BonusInfo>"
      "<RecArrowSquares><Square x=\"1\" y=\"0\"/></RecArrowSquares>"
      "<Musor><Column max=\"1\"/><Column max=\"2\"/><Column max=\"0\"/><Column max=\"3\"/></Musor>"
      "<CheckPoints><Point x=\"2\" y=\"3\" r=\"4\"/><Point x=\"1\" y=\"1\" r=\"2\"/></CheckPoints>";
  // A 2 by 1 receiver at (1, 0) with the map "F1" and a timer of 42.5 s.
  const std::string receiver =
      ReceiverXml(1, 0, 2, 1, "<Map><Line>F1</Line></Map>", "42.5");
  // Eight Lines give rows 7 at the top down to 0 at the bottom, so "BHCV" is row 2 and "URLD" is
  // row 1.
  GameField& field = FieldWithLevel({"0123", "4567", "+mM-", "*nN#", "SeSS", "BHCV", "URLD", "0.00"},
                                    receiver, extra);
  // The bonus letters take the values in order; the last three keep 3.
  EXPECT_EQ(5, field.CellAt(0, 2)->bonusValue);
  EXPECT_EQ(0, field.CellAt(0, 2)->bonusKind);
  EXPECT_TRUE(field.CellAt(0, 2)->noColour);
  EXPECT_EQ(9, field.CellAt(0, 1)->bonusValue);  // "U"
  EXPECT_EQ(3, field.CellAt(3, 1)->bonusValue);  // "D"
  ASSERT_EQ(1u, field.receivers.size());
  // Map digits are hex, so "F" reads 15, and the second digit lands five places on, at map[5].
  EXPECT_EQ(15, field.receivers[0].map[0]);
  EXPECT_EQ(1, field.receivers[0].map[5]);
  EXPECT_EQ(42.5f, field.receivers[0].initTime);
  EXPECT_EQ(2, field.receivers[0].cameraSens);
  EXPECT_EQ(1, field.cellPresent[2][1]);  // the extra square at (1, 0)
  EXPECT_EQ(3, field.columnRubbishMax[3]);
  for (int c = 0; c < 4; ++c) EXPECT_EQ(2, field.columnRubbishCount[c]) << c;

  GameField& reloaded = SaveAndReload(field, "test");
  // Every Line comes back as it was read, plus the blank top row and the "." column.
  EXPECT_EQ((std::vector<std::string>{".....", "0123.", "4567.", "+mM-.", "*nN#.", "SeSS.", "BHCV.",
                                      "URLD.", "0.00."}),
            SavedLines("test"));
  field.levelFile.LoadLevel("test");
  field_test::ExpectSameLevel(field, reloaded);
  EXPECT_EQ(42.5f, reloaded.receivers[0].initTime);
}

TEST_F(FieldTest, BonusSlotsOfTheChipKinds) {
  struct Case {
    std::vector<int> kinds;
    std::vector<int> slots;  // kindBonusSlot of each kind
  };
  // Kinds under 20 take the free slots in the order they are dealt, so kinds 2, 7 and 3 get slots
  // 0, 1 and 2.
  const Case cases[] = {
      {{2, 7, 3}, {0, 1, 2}},
      // The fifth kind finds every slot taken and keeps kind mod 4.
      {{0, 5, 10, 15, 1}, {0, 1, 2, 3, 1}},
      // Kinds of 20 and more ask for (k div 5) mod 4.
      {{20, 25, 31}, {0, 1, 2}},
  };
  for (const Case& c : cases) {
    std::string chips;
    for (int kind : c.kinds) chips += "<Chip n=\"" + std::to_string(kind) + "\"/>";
    GameField& field = MakeField();
    // The level has Chips, a Line and EnergyReceivers with a Texture, the parts whose absence the
    // malformed cases show is refused.
    SetLevels(field, "<Level name=\"k\"><Chips>" + chips +
                         "</Chips><Line>0</Line><EnergyReceivers><Texture name=\"#R\"/></EnergyReceivers></Level>");
    field.levelFile.LoadLevel("k");
    ASSERT_EQ(static_cast<int>(c.kinds.size()), field.chipSetCount);
    for (size_t i = 0; i < c.kinds.size(); ++i)
      EXPECT_EQ(c.slots[i], field.kindBonusSlot[c.kinds[i]]) << "kind " << c.kinds[i];
    EXPECT_EQ(18 % 4, field.kindBonusSlot[18]);  // kinds not dealt keep kind mod 4
    EXPECT_EQ(63 % 4, field.kindBonusSlot[63]);
  }
}

TEST_F(FieldTest, SavingKeepsTheFileSortedByName) {
  struct Case {
    std::vector<std::string> before;
    std::string saved;
    std::vector<std::string> after;
  };
  const std::string late = W("я");  // byte 0xFF sorts after every letter
  // The saved name goes in before the first name that sorts after it byte by byte, or replaces an
  // equal name. So "a" goes before "ab".
  const Case cases[] = {
      {{"b", "d"}, "a", {"a", "b", "d"}},
      {{"b", "d"}, "c", {"b", "c", "d"}},
      {{"b", "d"}, "e", {"b", "d", "e"}},
      {{"b", "d"}, "d", {"b", "d"}},  // replaced in place
      {{"ab", "b"}, "a", {"a", "ab", "b"}},
      {{"a", late}, "z", {"a", "z", late}},
      // Unsorted: the walk stops at the first name after the saved one.
      {{"d", "b"}, "c", {"c", "d", "b"}},
      {{"d", "b"}, "b", {"b", "d", "b"}},
  };
  for (const Case& c : cases) {
    std::string levels;
    for (const std::string& name : c.before) levels += LevelXml(name, {"0"});
    // Written before the field is made, so SaveLevel finds these names in the file.
    Write("level.xml", "<Levels>" + levels + "</Levels>");
    GameField& field = FieldWithLevel({"00"});
    ASSERT_TRUE(field.levelFile.SaveLevel(c.saved));
    EXPECT_EQ(c.after, SavedLevelNames()) << c.saved;
  }
}

TEST_F(FieldTest, SavingOverAnUnreadableFileKeepsIt) {
  // The unclosed Level makes the file unreadable XML.
  Write("level.xml", "<Levels><Level name=\"a\">");
  GameField& field = FieldWithLevel({"00"});
  // SaveLevel reports failure instead of writing a fresh file, and Read confirms the file is
  // unchanged byte for byte.
  EXPECT_FALSE(field.levelFile.SaveLevel("b"));
  EXPECT_EQ("<Levels><Level name=\"a\">", Read(folder + "/level.xml"));
}

// The field reads its copy of "level.xml" when first needed; a change the field itself
// makes (the editor's save) does not reach that copy, whether or not a level was loaded.
TEST_F(FieldTest, TheFieldsCopyOfTheLevelFileIsTheFileBeforeItsFirstChange) {
  Write("level.xml", "<Levels>" + LevelXml("a", {"000", "000"}) + "</Levels>");
  // Without a load first, the copy is read from a file holding only "a" before "b" is written, so
  // it holds 1 level. The second pass reads it at the load, when the file holds "a" and "b". The
  // "c" saved after that stays out of it, giving 2.
  for (bool loadFirst : {false, true}) {
    GameField& field = MakeField();
    if (loadFirst) field.levelFile.LoadLevel("a");
    ASSERT_TRUE(field.levelFile.SaveLevel(loadFirst ? "c" : "b"));
    field.levelFile.LoadLevel("a");
    EXPECT_EQ(4, field.columnCount) << loadFirst;  // "a" was loaded
    int levels = 0;
    for (const TiXmlElement* e = field.levelFile.levelDocument.RootElement()->FirstChildElement("Level"); e;
         e = e->NextSiblingElement("Level"))
      ++levels;
    EXPECT_EQ(1 + int(loadFirst), levels) << loadFirst;
  }
  EXPECT_EQ((std::vector<std::string>{"a", "b", "c"}), SavedLevelNames());
}

// ChapterStyle takes a chapter, the level / 5. Level 37 is chapter 7 with style 14, and levels 79
// and 80 fall in chapters 15 and 16, both style 3.
TEST_F(FieldTest, ChapterStyles) {
  EXPECT_EQ(8, FieldLook::ChapterStyle(0));
  EXPECT_EQ(14, FieldLook::ChapterStyle(37 / 5));
  EXPECT_EQ(3, FieldLook::ChapterStyle(79 / 5));
  EXPECT_EQ(3, FieldLook::ChapterStyle(80 / 5));
  // A field built while level 37 is played takes chapter 7's style.
  PlayAtLevel(37);
  GameField& field = FieldWithLevel({"0"});
  EXPECT_EQ(14, field.styleIndex);
}

TEST_F(FieldTest, EditorCanvasTakesTheStyleOfTheLevelsPlace) {
  Write("LevelMap.xml",
        "<LevelMap><Level number=\"0\" levelName=\"first\"/><Level number=\"9\" levelName=\"tenth\"/></LevelMap>");
  GetGameInfo().LoadGameInfo();
  GameField& field = MakeField();
  SetLevels(field, LevelXml("tenth", {"00"}) + LevelXml("other", {"0"}));
  field.levelFile.LoadLevelForEdit("tenth");
  // The editor opens on the full 200 by 200 canvas, whatever the level's own size.
  EXPECT_EQ(200, field.columnCount);
  EXPECT_EQ(200, field.rowCount);
  // Map number 9 yields chapter 2's style, which fits 9 + 9 / 4 = 11 as a level number and 11 / 5
  // = 2.
  EXPECT_EQ(FieldLook::ChapterStyle(2), field.styleIndex);
  // editorSelectedReceiver starts at receivers.size(), one past the last receiver.
  EXPECT_EQ(field.receivers.size(), field.levelFile.editorSelectedReceiver);
  field.levelFile.LoadLevelForEdit("other");  // not among the 64 names
  EXPECT_EQ(FieldLook::ChapterStyle(15), field.styleIndex);
}

TEST_F(FieldTest, MalformedLevelsAreLoggedAndNotRead) {
  const std::string receivers = "<EnergyReceivers><Texture name=\"#R\"/>";
  const std::string good = ReceiverXml(0, 0, 1, 1);
  struct Case {
    const char* what;
    std::string level;
  };
  // Each case leaves out the part named by what, and the log line names the damaged level.
  const Case cases[] = {
      {"Chips", "<Line>00</Line>" + receivers + "</EnergyReceivers>"},
      {"Line", "<Chips/>" + receivers + "</EnergyReceivers>"},
      {"EnergyReceivers", "<Chips/><Line>00</Line>"},
      {"Texture", "<Chips/><Line>00</Line><EnergyReceivers/>"},
      {"Rect", "<Chips/><Line>00</Line>" + receivers +
                   "<EnergyReceiver><UV u=\"0\" v=\"0\"/><Timer initTime=\"5\"/></EnergyReceiver></EnergyReceivers>"},
      {"UV", "<Chips/><Line>00</Line>" + receivers +
                 "<EnergyReceiver><Rect x=\"0\" y=\"0\" width=\"1\" height=\"1\"/><Timer initTime=\"5\"/></EnergyReceiver></EnergyReceivers>"},
      {"Timer", "<Chips/><Line>00</Line>" + receivers +
                    "<EnergyReceiver><Rect x=\"0\" y=\"0\" width=\"1\" height=\"1\"/><UV u=\"0\" v=\"0\"/></EnergyReceiver></EnergyReceivers>"},
  };
  for (const Case& c : cases) {
    // A good three-chip level is loaded first, so the test can see that the bad one leaves it
    // untouched.
    GameField& field = FieldWithLevel({"000"});
    ASSERT_EQ(3u, field.chips.size());
    SetLevels(field, "<Level name=\"bad\">" + c.level + "</Level>");
    field.levelFile.LoadLevel("bad");
    EXPECT_EQ(3u, field.chips.size()) << c.what;  // the level data stays as it was
    // The level name still changes to the bad level, even though its data is not read.
    EXPECT_EQ("bad", field.levelName);
    EXPECT_NE(std::string::npos, LogText().find(W("Уровень bad: повреждён, нет "))) << c.what;
  }
}

TEST_F(FieldTest, OversizedPartsAreCutAndLogged) {
  // Each part is one past a limit: a 250-character line, 203 Lines, 205 Musor columns and a 6 by 7
  // receiver.
  const std::string wide(250, '0');
  std::vector<std::string> lines(203, "0");
  lines[0] = wide;
  std::string musor = "<Musor>";
  for (int i = 0; i < 205; ++i) musor += "<Column max=\"1\"/>";
  musor += "</Musor>";
  GameField& field = FieldWithLevel(lines, ReceiverXml(1, 1, 6, 7), musor);
  EXPECT_EQ(201, field.columnCount);  // 200 columns and 200 rows read
  EXPECT_EQ(201, field.rowCount);
  ASSERT_EQ(1u, field.receivers.size());
  // The receiver is cut to 5 by 5, the largest size the reader takes.
  EXPECT_EQ(5, field.receivers[0].width);
  EXPECT_EQ(5, field.receivers[0].height);
  EXPECT_EQ(15, field.receivers[0].map[4 * 5 + 4]);  // no Map: open in its rectangle
  const std::string log = LogText();
  // Each cut is logged once, however far past the limit the part goes.
  EXPECT_EQ(1, Occurrences(log, W("строка длиннее 200")));
  EXPECT_EQ(1, Occurrences(log, W("больше 200 строк")));
  EXPECT_EQ(1, Occurrences(log, W("больше 200 столбцов в Musor")));
  EXPECT_EQ(1, Occurrences(log, W("размер приёмника вне 0..5")));

  // A character outside the table makes no cell; a non-hex map digit reads 0.
  GameField& odd = FieldWithLevel({"0?0"}, ReceiverXml(0, 0, 2, 1, "<Map><Line>Fz</Line></Map>"));
  // The "?" makes no chip, so two of the three characters become cells.
  EXPECT_EQ(2u, odd.chips.size());
  EXPECT_EQ(odd.noCell, odd.CellAt(1, 0));
  EXPECT_EQ(15, odd.receivers[0].map[0]);
  EXPECT_EQ(0, odd.receivers[0].map[5]);
  EXPECT_EQ(1, Occurrences(LogText(), W("неизвестный символ '?'")));
}

TEST_F(FieldTest, NumbersBeyondTheFieldAreReadAsTheirFallback) {
  // Each number is a cell, a length in cells or a count on the field (the receiver's picture
  // cell is multiplied by the cell size): beyond the field it reads as 0.
  for (const char* value : {"2147483647", "-2147483648", "1e30", "nan", "inf", "201", "-1"}) {
    const std::string v = value;
    const std::string extra =
        "<BonusInfo><Bonus r=\"" + v + "\"/></BonusInfo><Musor><Column max=\"" + v +
        "\"/></Musor><CheckPoints><Point x=\"" + v + "\" y=\"" + v + "\" r=\"" + v +
        "\"/></CheckPoints>";
    const std::string receiver =
        "<EnergyReceiver cameraSens=\"" + v + "\"><Rect x=\"0\" y=\"0\" width=\"1\" height=\"1\"/>"
        "<UV u=\"" + v + "\" v=\"" + v + "\"/><Timer initTime=\"" + v + "\"/></EnergyReceiver>";
    // "B" is a bonus letter, so the Bonus value has a cell to land on.
    GameField& field = FieldWithLevel({"B0"}, receiver, extra);
    ASSERT_EQ(1u, field.receivers.size()) << value;
    const EnergyReceiver& r = field.receivers[0];
    EXPECT_EQ(0, r.uvColumn) << value;
    EXPECT_EQ(0, r.uvRow) << value;
    EXPECT_EQ(0, r.cameraSens) << value;
    EXPECT_EQ(v == "201" ? 201.0f : 0.0f, r.initTime) << value;  // seconds, not cells
    EXPECT_EQ(0, field.CellAt(0, 0)->bonusValue) << value;
    EXPECT_EQ(0, field.columnRubbishMax[0]) << value;
    ASSERT_EQ(1u, field.checkPoints.size()) << value;
    EXPECT_EQ(0, field.checkPoints[0].x) << value;
    EXPECT_EQ(0, field.checkPoints[0].r) << value;
  }
  // The largest the field can use still reads.
  GameField& field = FieldWithLevel(
      {"B0"},
      "<EnergyReceiver cameraSens=\"200\"><Rect x=\"0\" y=\"0\" width=\"1\" height=\"1\"/>"
      "<UV u=\"200\" v=\"7\"/><Timer initTime=\"36000\"/></EnergyReceiver>",
      "<BonusInfo><Bonus r=\"200\"/></BonusInfo>");
  EXPECT_EQ(200, field.receivers[0].uvColumn);
  EXPECT_EQ(7, field.receivers[0].uvRow);
  EXPECT_EQ(200, field.receivers[0].cameraSens);
  EXPECT_EQ(36000.0f, field.receivers[0].initTime);
  EXPECT_EQ(200, field.CellAt(0, 0)->bonusValue);
}

TEST_F(FieldTest, ChipKindsBeyondTheTableAreDropped) {
  std::string chips;
  // The 34 kinds cycle through 0..19, after a -3 and before a 40. The -3 is dropped and logged.
  // The first 32 valid kinds are kept, so chipSet[31] is the 32nd, kind 31 % 20 = 11. The three
  // left over are reported by one cap message.
  for (int i = 0; i < 34; ++i) chips += "<Chip n=\"" + std::to_string(i % 20) + "\"/>";
  chips += "<Chip n=\"40\"/>";
  GameField& field = MakeField();
  SetLevels(field, "<Level name=\"k\"><Chips><Chip n=\"-3\"/>" + chips +
                       "</Chips><Line>0</Line><EnergyReceivers><Texture name=\"#R\"/></EnergyReceivers></Level>");
  field.levelFile.LoadLevel("k");
  EXPECT_EQ(32, field.chipSetCount);
  EXPECT_EQ(11, field.chipSet[31]);
  const std::string log = LogText();
  EXPECT_EQ(1, Occurrences(log, W("вид фишки вне 0..31: -3")));
  EXPECT_EQ(1, Occurrences(log, W("больше 32 видов фишек")));
}

TEST_F(FieldTest, ChipColoursAndStyles) {
  // Kind 64 is out of range and logged; kinds with no entry stay white.
  Write("ChipColors.xml",
        "<Colors><Chip n=\"0\" r=\"10\" g=\"20\" b=\"30\"/><Chip n=\"1\" r=\"1\" g=\"2\" b=\"3\"/>"
        "<Chip n=\"64\" r=\"0\" g=\"0\" b=\"0\"/></Colors>");
  std::string styles = "<Styles>";
  styles +=
      "<Style name=\"WaterDragon\"><Textures>"
      "<Texture id=\"bg_top\" name=\"#A\" r=\"1\" g=\"1\" b=\"1\"/>"
      "<Texture id=\"bg_top\" name=\"#B\" r=\"2\" g=\"3\" b=\"4\"/>"
      "<Texture id=\"BG_Middle\" name=\"#C\" r=\"9\" g=\"9\" b=\"9\"/>"
      "<Texture id=\"strata\" name=\"Strata_1\" r=\"5\" g=\"6\" b=\"7\"/>"
      "</Textures></Style>";
  // A style without Textures is still kept by name, and the missing part is logged.
  styles += "<Style name=\"Bare\"/>";
  // Twelve styles in all: fewer than the 16 the reader wants, which it logs with the count read.
  for (int i = 2; i < 12; ++i) styles += "<Style name=\"S" + std::to_string(i) + "\"><Textures/></Style>";
  styles += "</Styles>";
  Write("FieldStyles.xml", styles);
  GameField& field = MakeField();
  EXPECT_EQ(Color(10, 20, 30, 255), field.chipColours[0]);
  EXPECT_EQ(Color(1, 2, 3, 255), field.chipColours[1]);
  EXPECT_EQ(Color(255, 255, 255, 255), field.chipColours[2]);
  EXPECT_EQ(Color(255, 255, 255, 255), field.chipColours[63]);

  const FieldStyle& water = field.styles[0];
  EXPECT_EQ("WaterDragon", water.name);
  // Of the two bg_top entries the later one is kept, both name and colour.
  EXPECT_EQ("#B", water.bgTop);
  EXPECT_EQ(Color(2, 3, 4, 255), water.bgTopColour);
  EXPECT_EQ("", water.bgMiddle);  // ids are case-sensitive
  EXPECT_EQ(Color(255, 255, 255, 255), water.bgMiddleColour);
  EXPECT_EQ("Strata_1", water.strata);
  EXPECT_EQ(Color(5, 6, 7, 255), water.strataColour);
  EXPECT_EQ("Bare", field.styles[1].name);
  EXPECT_EQ("S11", field.styles[11].name);
  // Style slots past those read keep an empty name.
  EXPECT_EQ("", field.styles[12].name);

  const std::string log = LogText();
  EXPECT_EQ(1, Occurrences(log, W("ChipColors.xml: Chip с неверным n = 64")));
  EXPECT_EQ(1, Occurrences(log, W("нет Textures")));
  EXPECT_EQ(1, Occurrences(log, W("стилей меньше 16, прочитано 12")));
}

TEST_F(FieldTest, TimedEventsCountOnlyQuietPlay) {
  PlayAtLevel(3);
  GameField& field = MakeField();
  field.playStarted = true;
  // The energy front sits on the event's cell, and mode 0 counts only there.
  field.energyFrontColumn = 23;
  field.energyFrontRow = 30;
  TimedEvent cellEvent;
  cellEvent.level = 3;
  cellEvent.mode = 0;
  cellEvent.column = 23;
  cellEvent.row = 30;
  cellEvent.period = cellEvent.countdown = 2.7f;
  cellEvent.active = true;
  field.timedEvents = {cellEvent};

  // Each gate alone stops the count.
  struct Gate {
    const char* name;
    std::function<void(GameField&, bool)> set;
  };
  const Gate gates[] = {
      {"won", [](GameField& f, bool on) { f.levelWon = on; }},
      {"no move yet", [](GameField& f, bool on) { f.playStarted = !on; }},
      {"bonus in hand", [](GameField& f, bool on) { f.selectedBonus = on ? 1 : -1; }},
      {"fairy", [](GameField&, bool on) { GetFaerie().SetVisibilityState(on ? Faerie::kShown : Faerie::kHidden); }},
      {"hint box", [](GameField&, bool on) { GetGameInfo().HintState().hintOnScreen = on; }},
      {"paused", [](GameField& f, bool on) { f.paused = on; }},
      {"energy alive", [](GameField& f, bool on) { f.particleCount = on ? 1 : 0; }},
      {"camera moving", [](GameField& f, bool on) { f.cameraMoving = on; }},
  };
  // Each gate is turned on for a 1 s update and then off again, and the countdown must still read
  // 2.7.
  for (const Gate& gate : gates) {
    gate.set(field, true);
    field.UpdateTimedEvents(1.0f);
    gate.set(field, false);
    EXPECT_FLOAT_EQ(2.7f, field.timedEvents[0].countdown) << gate.name;
  }
  // Another level's event does not count.
  field.timedEvents[0].level = 4;
  field.UpdateTimedEvents(1.0f);
  EXPECT_FLOAT_EQ(2.7f, field.timedEvents[0].countdown);
  field.timedEvents[0].level = 3;

  // Mode 0: 2.65 s on the cell leave it armed, 0.1 s more spend the countdown; a tip that
  // cannot apply (no earth beside its cell) spends the event.
  field.UpdateTimedEvents(2.0f);
  field.UpdateTimedEvents(0.65f);
  // 2.7 − 2.65 leaves 0.05 s on the countdown.
  EXPECT_GT(field.timedEvents[0].countdown, 0.0f);
  field.energyFrontColumn = 22;
  field.UpdateTimedEvents(5.0f);  // the front elsewhere: no count
  EXPECT_GT(field.timedEvents[0].countdown, 0.0f);
  field.energyFrontColumn = 23;
  field.UpdateTimedEvents(0.1f);
  // The last 0.1 s takes the countdown below zero, and the event ends inactive.
  EXPECT_LE(field.timedEvents[0].countdown, 0.0f);
  EXPECT_FALSE(field.timedEvents[0].active);

  // Mode 1 counts only while the front's distance lies in [low, high).
  TimedEvent rangeEvent = cellEvent;
  rangeEvent.mode = 1;
  rangeEvent.low = 10.0f;
  rangeEvent.high = 12.0f;
  field.timedEvents = {rangeEvent};
  const float values[] = {9.99f, 10.0f, 11.5f, 12.0f};
  // 9.99 lies below low and does not count. 10.0 and 11.5 each take 0.5 s off. 12.0 equals high
  // and does not count, leaving 1.7.
  const float expected[] = {2.7f, 2.2f, 1.7f, 1.7f};
  for (int i = 0; i < 4; ++i) {
    // cellValues is indexed by column and row directly, without the one-cell offset of
    // cellPresent.
    field.cellValues[23][30] = values[i];
    field.UpdateTimedEvents(0.5f);
    EXPECT_FLOAT_EQ(expected[i], field.timedEvents[0].countdown) << values[i];
  }
}

}  // namespace
