// The match-3 field's content in the game folder: its data files as the field reads them, and
// every resource, font and text it names loading through the program's own loaders.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "GameFolderResources.h"
#include "gameinfo/HintMessages.h"
#include "gui/GUIManager.h"
#include "render/FormattedText.h"

namespace {

using namespace render_test;

const std::string kGameDir = GLIMMER_GAME_DIR;

// The root element of a data file of the game folder.
class DataFile {
 public:
  explicit DataFile(const std::string& name) {
    loaded = document.LoadFile((kGameDir + "/" + name).c_str());
  }
  const TiXmlElement* Root() const { return document.RootElement(); }
  bool loaded = false;

 private:
  TiXmlDocument document;
};

int IntAttribute(const TiXmlElement* element, const char* name) {
  int value = -1;
  element->QueryIntAttribute(name, &value);
  return value;
}

TEST(FieldDataFiles, StylesNameTheirElementsTexturesInChapterOrder) {
  DataFile styles("FieldStyles.xml");
  ASSERT_TRUE(styles.loaded);
  const char* const names[] = {"WaterDragon", "WaterKnight", "WaterUndine", "WaterTurtle",
                               "AirDragon", "AirPegas", "AirKnight", "AirSylph",
                               "GroundGnome", "GroundGryphon", "GroundDragon", "GroundKnight",
                               "FireDragon", "FireKnight", "FirePhoenix", "FireElf"};
  const char* const elements[] = {"Water", "Air", "Ground", "Fire"};
  const TiXmlElement* style = styles.Root()->FirstChildElement("Style");
  for (int i = 0; i < 16; ++i, style = style->NextSiblingElement("Style")) {
    ASSERT_NE(nullptr, style) << i;
    EXPECT_STREQ(names[i], style->Attribute("name"));
    const std::string element = elements[i / 4];
    std::set<std::string> slots;
    const TiXmlElement* textures = style->FirstChildElement("Textures");
    ASSERT_NE(nullptr, textures) << names[i];
    for (const TiXmlElement* t = textures->FirstChildElement("Texture"); t;
         t = t->NextSiblingElement("Texture")) {
      const std::string id = t->Attribute("id"), name = t->Attribute("name");
      slots.insert(id);
      // Names are resource ids: the field adds the "#" when it looks them up.
      EXPECT_NE('#', name[0]) << names[i] << " " << id;
      if (id == "strata")
        EXPECT_EQ("Strata_1", name);
      else
        EXPECT_EQ(0u, name.find(element)) << names[i] << " " << id << " " << name;
      for (const char* channel : {"r", "g", "b"}) {
        const int value = IntAttribute(t, channel);
        EXPECT_TRUE(value >= 0 && value <= 255) << names[i] << " " << id << " " << channel;
      }
    }
    EXPECT_EQ((std::set<std::string>{"bg_top", "bg_middle", "bg_bottom", "bg_empty", "strata",
                                      "transh"}),
              slots)
        << names[i];
  }
}

TEST(FieldDataFiles, EveryChipKindHasItsColour) {
  DataFile colours("ChipColors.xml");
  ASSERT_TRUE(colours.loaded);
  std::set<int> kinds;
  for (const TiXmlElement* chip = colours.Root()->FirstChildElement("Chip"); chip;
       chip = chip->NextSiblingElement("Chip"))
    kinds.insert(IntAttribute(chip, "n"));
  for (int k = 0; k < 20; ++k) EXPECT_EQ(1u, kinds.count(k)) << k;
}

TEST(FieldDataFiles, ScopeSituationsAreDistinctEightCharacterPatterns) {
  DataFile scope("scope.xml");
  ASSERT_TRUE(scope.loaded);
  std::set<int> codes;
  int situations = 0;
  for (const TiXmlElement* s = scope.Root()->FirstChildElement("Situation"); s;
       s = s->NextSiblingElement("Situation"), ++situations) {
    const std::string code = s->Attribute("code");
    ASSERT_EQ(8u, code.size()) << code;
    int value = 0;
    for (char c : code) {
      ASSERT_NE(std::string::npos, std::string("10x").find(c)) << code;
      value = value * 2 + (c == '1');
    }
    // A code read twice is logged by the field as a repeated case.
    EXPECT_TRUE(codes.insert(value).second) << code;
    int elements = 0;
    for (const TiXmlElement* e = s->FirstChildElement("Element"); e;
         e = e->NextSiblingElement("Element"), ++elements) {
      const int id = IntAttribute(e, "id");
      // Five decals a row, five rows of 46 pixels on the 256-pixel sheets.
      EXPECT_TRUE(id >= 0 && id < 25) << code << " " << id;
    }
    EXPECT_GT(elements, 0) << code;
  }
  EXPECT_GE(situations, 4);
}

TEST(FieldDataFiles, SettingsGiveTheEnergyOfEveryBook) {
  DataFile settings("FieldSettings.xml");
  ASSERT_TRUE(settings.loaded);
  const TiXmlElement* root = settings.Root();
  double value = 0;
  ASSERT_EQ(TIXML_SUCCESS, root->FirstChildElement("EnergyTimeScale")->QueryDoubleAttribute("value", &value));
  EXPECT_DOUBLE_EQ(1.0, value);
  ASSERT_EQ(TIXML_SUCCESS, root->FirstChildElement("EnergyMinLevel")->QueryDoubleAttribute("value", &value));
  EXPECT_DOUBLE_EQ(10.0, value);
  std::set<int> books;
  const TiXmlElement* sets = root->FirstChildElement("EnergyColorSets");
  ASSERT_NE(nullptr, sets);
  for (const TiXmlElement* set = sets->FirstChildElement("EnergyColorSet"); set;
       set = set->NextSiblingElement("EnergyColorSet")) {
    EXPECT_TRUE(books.insert(IntAttribute(set, "element")).second);
    for (const char* colour : {"Min", "Max", "Fin"})
      EXPECT_NE(nullptr, set->FirstChildElement(colour)) << colour;
  }
  EXPECT_EQ((std::set<int>{0, 1, 2, 3}), books);
}

// The field's resource list and texts, loaded in the game folder as "start.lua" loads them,
// on the recording device with the recording sound device.
class FieldCensus : public GameFolderResources {
 protected:
  void SetUp() override {
    GameFolderResources::SetUp();
    resources.SetProgressCallback([this] { ++progress; });
    resources.Load("Resources\\Common.xml");
    Boxes().clear();
    progress = 0;
    resources.Load("FieldResource.xml");
    Core::GetGUIManager().LoadText("FieldTexts.xml");
  }

  int progress = 0;
};

TEST_F(FieldCensus, FontsAndTextsLoadWithoutReports) {
  ExpectNoReports();
  for (const char* font : {"Windsor14", "Windsor18", "Windsor30", "Windsor30Scores",
                           "AntiquaBold14", "arial", "Windsor72"}) {
    ASSERT_TRUE(device.fontMap.Contains(font)) << font;
    EXPECT_GT(device.fontMap.FindOrInsert(font).height, 0) << font;
  }
  for (const char* id : {"Score", "TimeUp", "NoMovesReshuffle", "LevelCompleteText"})
    EXPECT_FALSE(GetText(id).empty()) << id;
  const char* const formatted[] = {
      "LoseLifeText",     "Bonus1Charged",   "Bonus2Charged",   "Bonus3Charged",
      "Bonus4Charged",    "Bonus1Completed", "Bonus2Completed", "Bonus3Completed",
      "Bonus4Completed",  "Statistics",      "MapButtonTip",    "Bonus1InfoText1",
      "Bonus1InfoText2",  "Bonus1InfoText3", "Bonus3InfoText1", "Bonus3InfoText2",
      "Bonus1InfoText1Bonus1InfoText2"};
  for (const char* id : formatted) {
    FormattedText* text = FindFormattedText(id);
    ASSERT_NE(nullptr, text) << id;
    EXPECT_GT(text->width, 0) << id;
    for (size_t row = 0; row < text->rows.size(); ++row)
      EXPECT_TRUE(device.fontMap.Contains(text->GetRowFont(int(row)))) << id << " " << row;
  }
  EXPECT_EQ(2u, FindFormattedText("LoseLifeText")->rows.size());
  // The title, then the six labels the values line up with, 35 pixels apart.
  const FormattedText& statistics = *FindFormattedText("Statistics");
  ASSERT_EQ(7u, statistics.rows.size());
  for (size_t row = 1; row < 7; ++row) EXPECT_EQ(35, statistics.rows[row].height) << row;
}

// Every bubble the field asks the fairy for is there (a missing one would leave a waiting
// step without its box, or the first level without its tour) and fits a box of at most four
// lines.
TEST_F(FieldCensus, FieldHintsAreThereAndShort) {
  HintMessageTable hints;
  hints.Load("FieldHints.xml");
  ExpectNoReports();
  std::vector<std::string> ids = {"THIS_IS_ENERGY", "THIS_IS_ENERGY_RECEIVER",
                                  "DRIVE_ENERGY_AND_FINISH_LEVEL", "YOU_LOSE_LIFE",
                                  "BONUS_TIP0a", "BONUS_TIP21"};
  for (int tip = 1; tip <= 24; ++tip) ids.push_back("WISE_TIP" + std::to_string(tip));
  // Closed by the player: the fairy's steps wait for that.
  for (const std::string& id : ids) EXPECT_TRUE(hints.Get(id).onlyOkButton) << id;
  // The tutorial, bonus and single levels' tips.
  for (const char* id : {"FIRST_LEVEL_START", "THIS_IS_TIMER", "ARROW_ON_RECEIVER", "THIS_IS_ICE",
                         "THIS_IS_MUSOR", "THIS_IS_WALL", "THIS_IS_BONUS1", "THIS_IS_BONUS3",
                         "THIS_IS_MAP_BUTTON", "THIS_IS_EARTHLEVEL", "THIS_IS_COLLECTING_BONUS_CHIP",
                         "BONUS_TIP0", "BONUS_TIP1", "BONUS_TIP2", "LEVEL1_WISETIP", "LEVEL7_WISETIP",
                         "LEVEL11_WISETIP", "LEVEL16_WISETIP", "DontShowHintConfirm"})
    ids.push_back(id);
  for (int i = 1; i <= 4; ++i) {
    ids.push_back("THIS_IS_COLLECTING_BONUS" + std::to_string(i));
    ids.push_back("THIS_IS_COLLECTING_BONUS" + std::to_string(i) + "Empty");
    ids.push_back("LEVEL4_WISETIP" + std::to_string(i));
    ids.push_back("LEVEL9_WISETIP" + std::to_string(i));
  }
  // The first level's tour stays up while the player drags the chain it shows.
  EXPECT_TRUE(hints.Get("FIRST_LEVEL_START").onlyShow);
  EXPECT_TRUE(hints.Get("DontShowHintConfirm").yesNo);
  for (const std::string& id : ids) {
    ASSERT_TRUE(hints.Has(id)) << id;
    const HintMessage hint = hints.Get(id);
    ASSERT_TRUE(hint.text) << id;
    hint.text->Layout(true);
    EXPECT_GE(hint.text->rows.size(), 1u) << id;
    EXPECT_LE(hint.text->rows.size(), 4u) << id;
    EXPECT_TRUE(device.fontMap.Contains(hint.text->GetRowFont(0))) << id;
  }
}

// The tips, the tips question, the wise tips of particular levels and the bonus tips are
// due from the level of the feature plan.
TEST_F(FieldCensus, TipsAreDueFromTheirPlannedLevels) {
  HintMessageTable hints;
  hints.Load("FieldHints.xml");
  ExpectNoReports();
  const std::map<std::string, int> planned = {
      {"FIRST_LEVEL_START", 0}, {"THIS_IS_ICE", 1}, {"ARROW_ON_RECEIVER", 1}, {"THIS_IS_MAP_BUTTON", 2},
      {"THIS_IS_EARTHLEVEL", 2}, {"DontShowHintConfirm", 3}, {"THIS_IS_MUSOR", 3},
      {"THIS_IS_COLLECTING_BONUS1", 5}, {"THIS_IS_COLLECTING_BONUS1Empty", 5}, {"THIS_IS_COLLECTING_BONUS_CHIP", 5},
      {"BONUS_TIP0", 5}, {"LEVEL4_WISETIP1", 5}, {"LEVEL4_WISETIP2", 5}, {"LEVEL4_WISETIP3", 5},
      {"LEVEL4_WISETIP4", 5}, {"THIS_IS_WALL", 6}, {"THIS_IS_BONUS1", 7}, {"THIS_IS_BONUS3", 7},
      {"LEVEL7_WISETIP", 7}, {"THIS_IS_TIMER", 8}, {"THIS_IS_COLLECTING_BONUS2", 10},
      {"THIS_IS_COLLECTING_BONUS2Empty", 10}, {"BONUS_TIP1", 10}, {"LEVEL9_WISETIP1", 10},
      {"LEVEL9_WISETIP2", 10}, {"LEVEL9_WISETIP3", 10}, {"LEVEL9_WISETIP4", 10}, {"LEVEL11_WISETIP", 12},
      {"THIS_IS_COLLECTING_BONUS3", 15}, {"THIS_IS_COLLECTING_BONUS3Empty", 15}, {"BONUS_TIP2", 15},
      {"LEVEL16_WISETIP", 16}, {"THIS_IS_COLLECTING_BONUS4", 20}, {"THIS_IS_COLLECTING_BONUS4Empty", 20},
  };
  for (const auto& [id, level] : planned) {
    ASSERT_TRUE(hints.Has(id)) << id;
    const HintMessage hint = hints.Get(id);
    EXPECT_EQ(level, hint.fromLevel) << id;
    ASSERT_TRUE(hint.text) << id;
    hint.text->Layout(true);
    EXPECT_LE(hint.text->rows.size(), 4u) << id;
  }
  EXPECT_TRUE(hints.Get("THIS_IS_ICE").needDrawPalka);
  EXPECT_FALSE(hints.Get("BONUS_TIP0").needDrawPalka);
}

TEST_F(FieldCensus, EveryPictureLoadsWithoutReports) {
  // The field's pictures wait for the level's layer, the style pictures and the fish for
  // their styles: nothing but the fonts is uploaded at load, and every font is one step of
  // the load bar.
  EXPECT_EQ(6, progress);
  for (const auto& item : resources.Textures2D())
    EXPECT_FALSE(item.second.group == "GameLayer" && item.second.loaded) << item.first;
  // Load them as the layer and the styles do.
  resources.UploadResourceGroup("GameLayer");
  resources.UploadResourceGroup("FieldStyles");
  resources.UploadResourceGroup("Fish");
  int pictures = 0;
  for (const auto& item : resources.Textures2D()) {
    const std::string& group = item.second.group;
    if (group != "GameLayer" && group != "FieldStyles" && group != "Fish") continue;
    ++pictures;
    EXPECT_TRUE(item.second.loaded) << item.first;
    EXPECT_GT(item.second.resource->imageWidth, 0) << item.first;
  }
  EXPECT_GE(pictures, 170);

  // The names the field looks up, with the "#" of the lookup.
  std::vector<std::string> names = {
      "#Chips", "#ChipsBlik", "#SquareExterns", "#Ice", "#Breakings", "#IcePieces",
      "#StonePieces", "#MusorPieces", "#Strata_1", "#EnergyPart", "#Arrows", "#Wonder1",
      "#Superb", "#Receivers_1", "#ReceiversSymbols", "#RecTreeGlow", "#RecWaterFall",
      "#RecArrow", "#PanelDown", "#PanelUp", "#PanelLeft", "#PanelRight", "#GameMapNormal",
      "#GameMapActive", "#GameMapPressed", "#MapCloseNormal", "#MapCloseActive",
      "#MapClosePressed", "#Probirka", "#ProbRamka", "#ProbFill", "#ProbUp", "#ProbFillBlur",
      "#Bubble", "#Map", "#MapEarth", "#MapScope", "#MapSymbols", "#MapImages", "#Mouse",
      "#StatDivizor", "#Hvost1", "#LightBall", "#Bonus", "#RamkaDialog", "#FramePiece"};
  for (int n = 1; n <= 5; ++n) names.push_back("#RecTree" + std::to_string(n));
  for (int n = 1; n <= 4; ++n)
    for (const char* look : {"Empty", "Filled", "Active", "Small"})
      names.push_back("#IBonus" + std::to_string(n) + look);
  for (int n = 1; n <= 16; ++n) {
    names.push_back("#Fon" + std::to_string(n));
    names.push_back("#LevelScope" + std::to_string(n));
  }
  for (const char* suffix : {"on", "ht", "me", "ix", "lf", "ne", "le", "as", "ph"})
    names.push_back(std::string("#Pieces") + suffix);
  for (const char* fish : {"clown", "lion", "treug"})
    for (int n = 0; n < 16; ++n) names.push_back("#" + std::string(fish) + std::to_string(n));
  // Each style names its six textures without the "#".
  TiXmlDocument styles;
  ASSERT_TRUE(styles.LoadFile("FieldStyles.xml"));
  for (const TiXmlElement* style = styles.RootElement()->FirstChildElement("Style"); style;
       style = style->NextSiblingElement("Style"))
    for (const TiXmlElement* t = style->FirstChildElement("Textures")->FirstChildElement("Texture"); t;
         t = t->NextSiblingElement("Texture"))
      names.push_back("#" + std::string(t->Attribute("name")));
  // Pictures the code loads by file name, spelt as it spells them.
  for (const char* file : {".\\textures\\particles\\coin.jpg", ".\\textures\\particles\\ring.jpg",
                           ".\\textures\\particles\\ray.png", ".\\textures\\particles\\adot.png",
                           ".\\textures\\cur_normal.png"})
    names.push_back(file);
  char frame[96];
  for (int set = 1; set <= 4; ++set)
    for (int n : {1, 32}) {
      std::snprintf(frame, sizeof frame, ".\\textures\\fields\\styles\\%d\\caustics\\caustic_%03d.jpg", set, n);
      names.push_back(frame);
    }
  for (const char* element : {"Ground", "Fire", "Air", "Water"})
    for (int n : {1, 32}) {
      std::snprintf(frame, sizeof frame, ".\\textures\\energy\\%s\\caustics_%03d.jpg", element, n);
      names.push_back(frame);
    }
  resources.Load("EffectsResource.xml");
  for (const std::string& name : names) {
    const TextureRef texture = resources.GetResource(name, true);
    ASSERT_TRUE(texture) << name;
    EXPECT_GT(texture->imageWidth, 0) << name;
  }
  ExpectNoReports();
}

}  // namespace
