// The levels the game ships: every level of the game folder's "level.xml" (the generated
// levels with the hand-made ones merged over them) loads cleanly, can be won, keeps the
// feature plan, and the level plan agrees with "LevelMap.xml".
#include <filesystem>
#include <queue>
#include <set>

#include "field/FieldTestSupport.h"
#include "platform/Cp1251.h"

namespace {

using field_test::FieldTest;

const std::string kShippedLevels = GLIMMER_GAME_DIR "/level.xml";

// Level number of a match-3 index (every fifth level is a differences level).
int LevelNumberOf(int index) { return index + index / 4; }

std::vector<const TiXmlElement*> Children(const TiXmlElement* parent, const char* name) {
  std::vector<const TiXmlElement*> out;
  for (const TiXmlElement* e = parent ? parent->FirstChildElement(name) : nullptr; e; e = e->NextSiblingElement(name))
    out.push_back(e);
  return out;
}

const TiXmlElement* FindLevel(const TiXmlDocument& document, const std::string& name) {
  for (const TiXmlElement* e : Children(document.RootElement(), "Level"))
    if (e->Attribute("name") && name == e->Attribute("name")) return e;
  return nullptr;
}

std::string Printed(const TiXmlElement& e) {
  TiXmlPrinter printer;
  e.Accept(&printer);
  return printer.Str();
}

// The first level number at which each thing may appear (the order the tips teach them).
struct FeatureUse {
  const char* what;
  int firstLevel;
  bool (*uses)(const Chip&);
};
const FeatureUse kFeaturePlan[] = {
    {"ice", 1, [](const Chip& c) { return c.ice > 0; }},
    {"deep earth", 2, [](const Chip& c) { return !c.stone && c.wall >= 2; }},
    {"rubbish", 3, [](const Chip& c) { return c.rubbishCell; }},
    {"a stone", 6, [](const Chip& c) { return c.stone; }},
    {"a cell bonus", 7, [](const Chip& c) { return c.bonusKind >= 0; }},
};

// Whether the energy can reach the receiver once every earth layer is cleared: stones are
// never cleared by chains, so the way must go round them.
bool ReceiverReachableAroundStones(const GameField& field) {
  const EnergyReceiver& receiver = field.receivers.front();
  std::set<std::pair<int, int>> seen{{field.energySourceColumn, field.energySourceRow}};
  std::queue<std::pair<int, int>> open;
  open.push({field.energySourceColumn, field.energySourceRow});
  while (!open.empty()) {
    const auto [c, r] = open.front();
    open.pop();
    if (c >= receiver.column && c < receiver.column + receiver.width && r >= receiver.row &&
        r < receiver.row + receiver.height)
      return true;
    for (const auto& d : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
      const int nc = c + d.first, nr = r + d.second;
      const Chip* chip = field.CellAt(nc, nr);
      if (chip == field.noCell || chip->stone || !seen.insert({nc, nr}).second) continue;
      open.push({nc, nr});
    }
  }
  return false;
}

class ShippedLevelsCheck : public FieldTest {
 protected:
  void SetUp() override {
    FieldTest::SetUp();
    ASSERT_TRUE(LoadXmlFile(document, kShippedLevels));
    std::string levelMap;
    ASSERT_TRUE(Files::ReadWholeFile(GLIMMER_SOURCE_DATA_DIR "/LevelMap.xml", levelMap));
    Write("LevelMap.xml", levelMap);
    GetGameInfo().LoadGameInfo();
    PlayAtLevel(0);
  }
  TiXmlDocument document;
};

TEST_F(ShippedLevelsCheck, HoldsTheSixtyFourLevelsSortedByName) {
  std::vector<std::string> names;
  for (const TiXmlElement* e : Children(document.RootElement(), "Level"))
    names.push_back(e->Attribute("name") ? e->Attribute("name") : "");
  std::set<std::string> expected;
  for (int m = 0; m < 64; ++m) expected.insert("il" + std::to_string(m + 1));
  // The editor's SaveLevel keeps the file in byte-wise name order and relies on it.
  EXPECT_EQ(std::vector<std::string>(expected.begin(), expected.end()), names);
  for (int m = 0; m < 64; ++m) EXPECT_EQ("il" + std::to_string(m + 1), GetGameInfo().getLevelName(m)) << m;
}

TEST_F(ShippedLevelsCheck, AHandMadeLevelReplacesTheGeneratedOne) {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(GLIMMER_SOURCE_DATA_DIR "/levels"))
    files.push_back(entry.path().filename().string());
  int handMade = 0;
  for (const std::string& file : files) {
    if (file == "plan.xml" || file.size() < 4 || file.substr(file.size() - 4) != ".xml") continue;
    TiXmlDocument source;
    ASSERT_TRUE(LoadXmlFile(source, GLIMMER_SOURCE_DATA_DIR "/levels/" + file)) << file;
    for (const TiXmlElement* level : Children(source.RootElement(), "Level")) {
      SCOPED_TRACE(file);
      const TiXmlElement* shipped = FindLevel(document, level->Attribute("name"));
      ASSERT_NE(nullptr, shipped);
      EXPECT_EQ(Printed(*level), Printed(*shipped));
      ++handMade;
    }
  }
  EXPECT_GT(handMade, 0);
}

// One pass over every level with the checks that each must pass.
TEST_F(ShippedLevelsCheck, EveryLevelLoadsCleanlyCanBeWonAndKeepsTheFeaturePlan) {
  GameField& field = MakeField();
  ASSERT_TRUE(LoadXmlFile(field.levelFile.levelDocument, kShippedLevels));
  for (int m = 0; m < 64; ++m) {
    const std::string name = "il" + std::to_string(m + 1);
    const int L = LevelNumberOf(m);
    SCOPED_TRACE(name + " (level " + std::to_string(L) + ")");
    GetGameInfo().setLevel(L);
    const TiXmlElement* xml = FindLevel(document, name);
    ASSERT_NE(nullptr, xml);
    // The reader logs every problem of a level under the level's name (the pictures the
    // test leaves out are reported by the resource manager, not here).
    field.levelFile.LoadLevel(name);
    EXPECT_EQ(std::string::npos, LogText().find(W("Уровень ") + name + ":"));

    // The file's form: Lines of one length, at most 200 x 200, a value for every bonus letter.
    const std::vector<const TiXmlElement*> lines = Children(xml, "Line");
    ASSERT_FALSE(lines.empty());
    EXPECT_LE(lines.size(), 200u);
    const std::string first = lines[0]->GetText() ? lines[0]->GetText() : "";
    EXPECT_LE(first.size(), 200u);
    int bonusLetters = 0, sources = 0;
    for (const TiXmlElement* line : lines) {
      const std::string text = line->GetText() ? line->GetText() : "";
      EXPECT_EQ(first.size(), text.size());
      for (char c : text) {
        bonusLetters += std::string("BHCVURLD").find(c) != std::string::npos;
        sources += c == 'e';
      }
    }
    EXPECT_EQ(1, sources);
    EXPECT_LE(bonusLetters, static_cast<int>(Children(xml->FirstChildElement("BonusInfo"), "Bonus").size()));

    // One receiver, 3 x 3, inside the level with a Map and a positive timer, on the picture of
    // its element.
    const TiXmlElement* receivers = xml->FirstChildElement("EnergyReceivers");
    ASSERT_EQ(1u, Children(receivers, "EnergyReceiver").size());
    const TiXmlElement* receiverXml = receivers->FirstChildElement("EnergyReceiver");
    EXPECT_EQ(3u, Children(receiverXml->FirstChildElement("Map"), "Line").size());
    EXPECT_EQ("#Receivers_1", field.receiversTextureName);
    ASSERT_EQ(1u, field.receivers.size());
    const EnergyReceiver& receiver = field.receivers[0];
    EXPECT_EQ(3, receiver.width);
    EXPECT_EQ(3, receiver.height);
    EXPECT_GT(receiver.initTime, 0.0f);
    for (int c = 0; c < 3; ++c)
      for (int r = 0; r < 3; ++r) EXPECT_TRUE(field.HasCell(receiver.column + c, receiver.row + r)) << c << "," << r;
    // Water, Air, Ground and Fire receivers on "#Receivers_1", by the style's element.
    static const int kElementUV[4][2] = {{3, 3}, {0, 3}, {0, 0}, {3, 0}};
    ASSERT_GE(field.styleIndex, 0);
    EXPECT_EQ(kElementUV[field.styleIndex / 4][0], receiver.uvColumn);
    EXPECT_EQ(kElementUV[field.styleIndex / 4][1], receiver.uvRow);

    // Chip kinds: 2 to 4 of 0..19, each charging its own slot and told apart by shape and hue.
    EXPECT_GE(field.chipSetCount, 2);
    EXPECT_LE(field.chipSetCount, 4);
    std::set<int> rows, shapes, hues;
    for (int i = 0; i < field.chipSetCount; ++i) {
      const int k = field.chipSet[i];
      EXPECT_TRUE(k >= 0 && k < 20) << k;
      EXPECT_TRUE(rows.insert(k / 5).second) << "atlas row of kind " << k;
      EXPECT_TRUE(shapes.insert(k % 5).second) << "shape of kind " << k;
      EXPECT_TRUE(hues.insert((k % 5 + k / 5) % 6).second) << "hue of kind " << k;
    }

    // Winnable: the receiver distance reaches the source, and a way round the stones exists.
    EXPECT_GE(field.CellValue(field.energySourceColumn, field.energySourceRow), 0.0f);
    EXPECT_TRUE(ReceiverReachableAroundStones(field));

    // Nothing comes before the level that introduces it.
    for (const FeatureUse& feature : kFeaturePlan) {
      if (L >= feature.firstLevel) continue;
      for (const Chip& chip : field.chips)
        EXPECT_FALSE(feature.uses(chip)) << feature.what << " at " << chip.column << "," << chip.row;
    }
    if (L < 3) {
      for (int c = 0; c < field.columnCount; ++c) EXPECT_EQ(0, field.columnRubbishMax[c]) << "rubbish in column " << c;
    }
  }
}

// The plan's move-hint times and bonus factors are the level map's.
TEST_F(ShippedLevelsCheck, ThePlanAndTheLevelMapAgree) {
  TiXmlDocument plan, levelMap;
  ASSERT_TRUE(LoadXmlFile(plan, GLIMMER_SOURCE_DATA_DIR "/levels/plan.xml"));
  ASSERT_TRUE(LoadXmlFile(levelMap, GLIMMER_SOURCE_DATA_DIR "/LevelMap.xml"));
  const std::vector<const TiXmlElement*> rows = Children(plan.RootElement(), "Level");
  ASSERT_EQ(64u, rows.size());
  for (const TiXmlElement* row : rows) {
    int index = -1;
    ASSERT_EQ(TIXML_SUCCESS, row->QueryIntAttribute("index", &index));
    SCOPED_TRACE(index);
    const TiXmlElement* mapped = nullptr;
    for (const TiXmlElement* e : Children(levelMap.RootElement(), "Level")) {
      int number = -1;
      if (e->QueryIntAttribute("number", &number) == TIXML_SUCCESS && number == index) mapped = e;
    }
    ASSERT_NE(nullptr, mapped);
    EXPECT_STREQ(row->Attribute("name"), mapped->Attribute("levelName"));
    const std::pair<const char*, const char*> pairs[] = {
        {"hint", "maybeMoveHintTime"}, {"k0", "addBonusK0"}, {"k1", "addBonusK1"}, {"k2", "addBonusK2"}, {"k3", "addBonusK3"}};
    for (const auto& [planName, mapName] : pairs) {
      double planned = -1, shipped = -2;
      row->QueryDoubleAttribute(planName, &planned);
      mapped->QueryDoubleAttribute(mapName, &shipped);
      EXPECT_DOUBLE_EQ(planned, shipped) << planName;
    }
  }
  // Early levels show a possible move after 10 s; later ones wait longer, never less.
  float previous = 0;
  for (int m = 0; m < 64; ++m) {
    const float hint = GetGameInfo().getMaybeMoveHintTime(LevelNumberOf(m));
    EXPECT_GE(hint, previous) << m;
    previous = hint;
  }
  EXPECT_FLOAT_EQ(10.0f, GetGameInfo().getMaybeMoveHintTime(0));
}

}  // namespace
