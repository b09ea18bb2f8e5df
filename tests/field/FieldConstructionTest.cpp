// Construction of the field: starting values, "scope.xml", "FieldSettings.xml", the energy
// pictures, and a construction with nothing there and with the game's content.
#include "field/FieldTestSupport.h"
#include "render/RecordingRenderBackend.h"
#include "render/RenderDevice.h"
#include "fieldview/Fish.h"
#include "gui/GUIManager.h"
#include "platform/Cp1251.h"
#include "render/Effects.h"

namespace {

using field_test::FieldTest;

// After each hit the search restarts one character later, so overlapping matches are counted too.
int Occurrences(const std::string& text, const std::string& part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST_F(FieldTest, ConstructsWithEverythingMissing) {
  GameField& field = MakeField();
  EXPECT_EQ(&field, currentField);
  EXPECT_FALSE(Boxes().empty());  // the missing level file and resources are reported
  EXPECT_EQ(-1, field.selectedBonus);
  EXPECT_EQ(-1, field.styleIndex);
  EXPECT_EQ(-1, field.drawMode);
  EXPECT_TRUE(field.tipFlag);
  EXPECT_EQ(1.0f, field.fieldAlpha);
  EXPECT_EQ(1.0f, field.mapFadeSpeed);
  EXPECT_EQ(5.0f, field.loseLifeFrame.fadeSpeed);
  EXPECT_EQ(1.0f, field.energyTimeScale);
  EXPECT_EQ(10.0f, field.energyMinLevel);
  // Without a scope.xml each mask checked here stays 255; the scope test below shows a fully
  // wildcard code giving 0.
  EXPECT_EQ(255, field.scopeMasks[17]);
  EXPECT_EQ(Color(255, 255, 255, 255), field.energyColourSets[3][2]);
  EXPECT_EQ(Color(255, 255, 255, 255), field.colourTable[100]);
  EXPECT_EQ(-1, field.generationTable.values[3][2]);
  EXPECT_EQ(0u, field.levelFile.editorSelectedRyushka);
  // The corners of the cell grid, indices 0 and 201, both start as the shared noCell.
  EXPECT_EQ(field.noCell, field.cells[0][0]);
  EXPECT_EQ(field.noCell, field.cells[201][201]);
  ASSERT_TRUE(field.blockedParticle);
  // Grid (1, 1), the first slot inside the border, starts held by blockedParticle, while its
  // neighbour (2, 1) holds nothing.
  EXPECT_TRUE(field.particleGrid.IsBlocked(1, 1));
  EXPECT_EQ(field.blockedParticle.get(), field.ParticleAt(1, 1));
  EXPECT_EQ(nullptr, field.ParticleAt(2, 1));
  EXPECT_EQ(-1, field.ParticleAt(1, 1)->cell->row);  // on a chip of its own at (-1, -1)

  ASSERT_EQ(9u, field.fishes.size());
  const char* names[] = {"clown", "lion", "treug"};
  // The kinds repeat in groups of three, so index 4 is 4 % 3 = 1, "lion".
  for (size_t i = 0; i < 9; ++i) EXPECT_EQ(names[i % 3], field.fishes[i]->kindName);
  ASSERT_EQ(1u, field.mapButtons.Elements().size());
  EXPECT_EQ("Map", field.mapButtons.Elements()[0]->name);
  EXPECT_EQ(29, field.mapButtons.Elements()[0]->x);
  EXPECT_EQ(26, field.mapButtons.Elements()[0]->y);
  ASSERT_EQ(1u, field.closeMapButtons.Elements().size());
  EXPECT_EQ("CloseMap", field.closeMapButtons.Elements()[0]->name);
  EXPECT_EQ(621, field.closeMapButtons.Elements()[0]->x);
  EXPECT_EQ(4u, field.bonusChargedTexts.size());
}

TEST_F(FieldTest, TheLastFieldDestroyedClearsTheCurrentField) {
  auto first = std::make_unique<GameField>("First");
  auto second = std::make_unique<GameField>("Second");
  EXPECT_EQ(second.get(), currentField);
  // currentField follows the newest field, so destroying the older one leaves it alone and only
  // the last destruction clears it.
  first.reset();
  EXPECT_EQ(second.get(), currentField);
  second.reset();
  EXPECT_EQ(nullptr, currentField);
}

TEST_F(FieldTest, ScopeSituations) {
  Write("scope.xml",
        "<Scope>"
        "<Situation code=\"1x0xxxx1\" canRotate=\"true\"><Element id=\"3\"/><Element id=\"4\"/></Situation>"
        "<Situation code=\"1x0xxxx1\"><Element id=\"7\"/></Situation>"
        "<Situation code=\"xxxxxxxx\" canRotate=\"1\"><Element id=\"9\"/></Situation>"
        "<Situation code=\"0000001x\" canRotate=\"True\"><Element id=\"2\"/></Situation>"
        "<Situation code=\"1010101\"><Element id=\"5\"/></Situation>"
        "<Situation code=\"10101012\"><Element id=\"6\"/></Situation>"
        "</Scope>");
  GameField& field = MakeField();
  // Codes read left to right from the high bit: "1x0xxxx1" sets bits 7 and 0, giving 128 + 1 =
  // 129. Its mask marks every position that is not 'x', bits 7, 5 and 0, so 128 + 32 + 1 = 161.
  EXPECT_EQ(161, field.scopeMasks[129]);
  EXPECT_TRUE(field.scopeCanRotate[129]);
  // The repeated code appends its element to the first case's list. Its missing canRotate leaves
  // the flag set by the first.
  EXPECT_EQ((std::vector<int32_t>{3, 4, 7}), field.scopeCases[129]);
  EXPECT_EQ(0, field.scopeMasks[0]);
  EXPECT_FALSE(field.scopeCanRotate[0]);  // "1" is not "true"
  EXPECT_EQ((std::vector<int32_t>{9}), field.scopeCases[0]);
  // "0000001x" has bit 1 set, giving index 2, and fixes every position but the last, giving mask
  // 255 - 1 = 254.
  EXPECT_EQ(254, field.scopeMasks[2]);
  EXPECT_FALSE(field.scopeCanRotate[2]);  // nor is "True"
  // The seven-character code and the one with a '2' are skipped.
  EXPECT_TRUE(field.scopeCases[85].empty());
  // Read as binary, "1010101" would give 85, and "10101012" with its last digit as 0 would give
  // 170; both stay empty.
  EXPECT_TRUE(field.scopeCases[170].empty());

  const std::string log = LogText();
  EXPECT_EQ(1, Occurrences(log, W("Повторяющиеся случаи в scope.xml, code = 129, mask=161")));
  // The general phrase also occurs exactly once, so the duplicate produces one log line.
  EXPECT_EQ(1, Occurrences(log, W("Повторяющиеся случаи")));
  EXPECT_EQ(2, Occurrences(log, W("Неверный код ситуации в scope.xml")));
}

TEST_F(FieldTest, FieldSettings) {
  GameField& field = MakeField();
  const Color white(255, 255, 255, 255);
  auto reset = [&] {
    field.energyTimeScale = 1.0f;
    field.energyMinLevel = 10.0f;
    for (auto& set : field.energyColourSets) set.fill(white);
  };

  // Absent: reported by the loader, every value at its default.
  Boxes().clear();
  ResetShownErrorReports();
  reset();
  field.ReadFieldSettings("FieldSettings.xml");
  // The missing file produces a single box.
  EXPECT_EQ(1u, Boxes().size());
  EXPECT_EQ(1.0f, field.energyTimeScale);
  EXPECT_EQ(white, field.energyColourSets[0][0]);

  // Without EnergyColorSets every colour stays white.
  Write("NoSets.xml", "<Settings><EnergyTimeScale value=\"2.5\"/><EnergyMinLevel value=\"4\"/></Settings>");
  reset();
  field.ReadFieldSettings("NoSets.xml");
  EXPECT_EQ(2.5f, field.energyTimeScale);
  EXPECT_EQ(4.0f, field.energyMinLevel);
  for (const auto& set : field.energyColourSets)
    for (const Color& c : set) EXPECT_EQ(white, c);

  // A set without "Fin" stores a white Fin; element 4 is skipped with a log line; a repeated
  // element overwrites the earlier set.
  Write("Sets.xml",
        "<Settings><EnergyColorSets>"
        "<EnergyColorSet element=\"1\"><Min r=\"10\" g=\"20\" b=\"30\" a=\"40\"/><Max r=\"0\"/></EnergyColorSet>"
        "<EnergyColorSet element=\"4\"><Min r=\"1\"/></EnergyColorSet>"
        "<EnergyColorSet element=\"2\"><Min r=\"5\"/></EnergyColorSet>"
        "<EnergyColorSet element=\"2\"><Min r=\"6\"/></EnergyColorSet>"
        "</EnergyColorSets></Settings>");
  reset();
  field.ReadFieldSettings("Sets.xml");
  // Sets.xml has no EnergyTimeScale, so the reset value stays.
  EXPECT_EQ(1.0f, field.energyTimeScale);
  EXPECT_EQ(Color(10, 20, 30, 40), field.energyColourSets[1][0]);
  // Channels left out default to 255, so <Max r="0"/> gives (0, 255, 255, 255).
  EXPECT_EQ(Color(0, 255, 255, 255), field.energyColourSets[1][1]);
  EXPECT_EQ(white, field.energyColourSets[1][2]);
  // The second set for element 2 replaces the first, so red is 6, not 5.
  EXPECT_EQ(Color(6, 255, 255, 255), field.energyColourSets[2][0]);
  EXPECT_EQ(white, field.energyColourSets[3][0]);
  // energyColourSets is read up to index 3, and element 4 is rejected with exactly one log line.
  EXPECT_EQ(1, Occurrences(LogText(), W("EnergyColorSet с неверным element = 4")));
}

TEST(EnergyPictureTest, NamesOfTheFirstAndLastPictures) {
  // The first argument picks the folder (0 Ground, 1 Fire, 3 Water), and the number is zero-padded
  // to three digits.
  EXPECT_EQ(".\\textures\\energy\\Ground\\caustics_001.jpg", FieldLook::EnergyPictureName(0, 1));
  EXPECT_EQ(".\\textures\\energy\\Fire\\caustics_010.jpg", FieldLook::EnergyPictureName(1, 10));
  EXPECT_EQ(".\\textures\\energy\\Water\\caustics_032.jpg", FieldLook::EnergyPictureName(3, 32));
}

// The game folder as the program runs in it: the field's resource lists, texts and effects
// loaded the way the start script loads them, then a field built without a single report.
TEST_F(FieldTest, ConstructsWithTheGameContentWithoutAReport) {
  const std::string game = GLIMMER_GAME_DIR;
  ASSERT_TRUE(Files::SetCurrentFolder(game));
  GetResourceManager().Load("Resources\\Common.xml");
  GetResourceManager().Load("FieldResource.xml");
  // Without the "Chips" picture the test releases what it loaded and skips instead of failing.
  if (!GetResourceManager().Textures2D().count("Chips")) {
    GetResourceManager().ReleaseAll();
    GTEST_SKIP() << "the field's pictures are not in the game folder yet";
  }
  // The field lays its letter texts out in their fonts, whose glyphs need a device.
  RenderDevice& device = GetRenderDevice();
  device.SetBackend(std::make_unique<RecordingRenderBackend>());
  ASSERT_TRUE(device.CreateDevice(nullptr, true));
  Core::GetGUIManager().LoadText("Texts.xml");
  if (Files::FileExists(game + "/FieldTexts.xml")) Core::GetGUIManager().LoadText("FieldTexts.xml");
  if (Files::FileExists(game + "/FieldParticles.xml")) GetParticleLibrary().LoadParticles("FieldParticles.xml");
  if (Files::FileExists(game + "/FieldEffects.xml")) GetParticleLibrary().LoadEffects("FieldEffects.xml");
  Boxes().clear();
  ResetShownErrorReports();
  {
    GameField& field = MakeField();
    // Each box shown while constructing, and again after loading level "il1", becomes a separate
    // failure with its caption and text.
    for (const auto& box : Boxes()) ADD_FAILURE() << box.caption << ": " << box.text;
    field.levelFile.LoadLevel("il1");
    EXPECT_FALSE(field.chips.empty());
    for (const auto& box : Boxes()) ADD_FAILURE() << box.caption << ": " << box.text;
    // The field is destroyed here, before the resources, render backend, texts and particle
    // library it used are released below.
    fields.clear();
  }
  GetResourceManager().ReleaseAll();
  device.SetBackend(nullptr);
  Core::GetGUIManager().Clear();
  GetParticleLibrary().Clear();
}

}  // namespace
