// Construction and destruction of the field: every member's starting value, the level
// document, the pictures, texts and tuning values, the owned child objects and the two
// small data files. No level is loaded here.
#include "field/GameField.h"

#include "fieldview/Fish.h"
#include "fieldview/LetterTexts.h"
#include "fieldview/LevelStatsPanel.h"
#include "fieldview/LoseLifeText.h"
#include "fieldview/Ryushka.h"
#include "gameinfo/GameInfo.h"
#include "gui/GUIManager.h"
#include "field/FieldController.h"
#include "kernel/ControllerManager.h"
#include "kernel/Xml.h"

GameField* currentField = nullptr;

namespace {

TextureRef Resource(const std::string& name, bool linearFilter = false) {
  return GetResourceManager().GetResource(name, linearFilter);
}

// A picture file that only a level draws: on the device from its first drawing, since the
// field is built with the screens, long before a level is played.
TextureRef PictureFile(const std::string& fileName, bool linearFilter = false) {
  return GetResourceManager().GetResourceOnFirstUse(fileName, linearFilter);
}

std::string Numbered(const std::string& prefix, int n, const std::string& suffix = "") {
  return prefix + IntToString(n) + suffix;
}

}  // namespace

GameField::GameField(const std::string& name, const TiXmlElement& /*element*/) : Widget(name) {
  Construct();
}

GameField::GameField(const std::string& name) : Widget(name) { Construct(); }

void GameField::Construct() {
  knockSoundTimer = 1.0f;
  // 1. Starting values (most are the members' initialisers).
  noCellRecord.wall = 0;
  noCellRecord.noColour = true;
  FillGrid<Chip*>(cells, noCell);
  generationTable.Reset();
  for (auto& slot : scopeMasks) slot = 255;

  // 2. The level document is read when first needed (levelFile.LevelDocument()): its DOM
  // is large and nothing needs it before a level is played or edited.

  // 3.
  scoreText = GetText("Score");
  mapImagesTexture = Resource("#MapImages");
  // 4. The particle pool is made when a level is dealt (ResetParticles) or first used.
  // 5.
  for (int n = 1; n <= 4; ++n) bonusSmallTextures[n - 1] = Resource(Numbered("#IBonus", n, "Small"));
  // 6.
  DataElemMap& settings = GetGameInfo().Settings();
  longChain1 = settings.getInt("LongChain1");
  longChain2 = settings.getInt("LongChain2");
  longChain3 = settings.getInt("LongChain3");
  // 7.
  if (FormattedText* text = FindFormattedText("LoseLifeText")) loseLifeFrame.SetText(text);
  loseLifeFrame.SetSpeed(5.0f);
  // 8.
  for (int n = 1; n <= 4; ++n) {
    bonusChargedTexts.push_back(FindFormattedText(Numbered("Bonus", n, "Charged")));
    bonusCompletedTexts.push_back(FindFormattedText(Numbered("Bonus", n, "Completed")));
  }
  // 9. (The effect records are the particles' drawing's own; nothing to build here.)
  // 10.
  recTreeGlowTexture = Resource("#RecTreeGlow");
  for (int n = 1; n <= 5; ++n) recTreeTextures[n - 1] = Resource(Numbered("#RecTree", n));
  // 11.
  statisticsTitle = FindFormattedText("Statistics");
  statsPanel = std::make_unique<LevelStatsPanel>(statisticsTitle, 400, 465, this);
  loseLifeText = std::make_unique<LoseLifeText>();
  levelCompleteText = std::make_unique<LevelCompleteText>();
  levelTitleText = std::make_unique<LevelTitleText>();
  // 12.
  receiverSymbols = Resource("#ReceiversSymbols");
  recWaterFallTexture = Resource("#RecWaterFall");
  tailTexture = Resource("#Hvost1", true);
  tailFrameCount = 16;
  tailFrameSize = 55;
  tailPoint = {400.0f, 300.0f};
  tailLastPoint = {400.0f, 300.0f};
  coinTexture = PictureFile(".\\textures\\particles\\coin.jpg");
  // 13.
  panelDownTexture = Resource("#PanelDown");
  panelUpTexture = Resource("#PanelUp");
  panelLeftTexture = Resource("#PanelLeft");
  panelRightTexture = Resource("#PanelRight");
  mapSymbolsTexture = Resource("#MapSymbols");
  demoMouseTexture = Resource("#Mouse");
  demoCursorTexture = PictureFile(".\\textures\\cur_normal.png", true);
  probirkaTexture = Resource("#Probirka");
  probRamkaTexture = Resource("#ProbRamka");
  probFillTexture = Resource("#ProbFill");
  probUpTexture = Resource("#ProbUp");
  bubbleTexture = Resource("#Bubble");
  // 14.
  mapButtonTip = FindFormattedText("MapButtonTip");
  mapButtons.Add(TextureButtonElement::FromPrefix("Map", this, 29, 26, "GameMap"));
  closeMapButtons.Add(TextureButtonElement::FromPrefix("CloseMap", this, 621, 449, "MapClose"));
  // 15.
  look.LoadChipTextures();
  look.LoadFieldStyles();
  for (auto& slot : styleTextures) slot.reset();
  columnRubbishMax.fill(0);
  // 16.
  mapTexture = Resource("#Map");
  mapEarthTexture = Resource("#MapEarth");
  mapScopeTexture = Resource("#MapScope");
  lightBallTexture = Resource("#LightBall");
  breakingsTexture = Resource("#Breakings");
  ringTexture = PictureFile(".\\textures\\particles\\ring.jpg");
  iceTexture = Resource("#Ice");
  icePiecesTexture = Resource("#IcePieces");
  stonePiecesTexture = Resource("#StonePieces");
  musorPiecesTexture = Resource("#MusorPieces");
  recArrowTexture = Resource("#RecArrow");
  probFillBlurTexture = Resource("#ProbFillBlur");
  rayTexture = PictureFile(".\\textures\\particles\\ray.png");
  // 17.
  for (int round = 0; round < 3; ++round)
    for (const char* kind : {"clown", "lion", "treug"}) fishes.push_back(std::make_unique<Fish>(kind));
  // 18.
  currentField = this;
  look.LoadChipColors();
  selectedBonus = -1;
  // 19.
  energyPartTexture = Resource("#EnergyPart", true);
  arrowsTexture = Resource("#Arrows", true);
  bonusTexture = Resource("#Bonus", true);
  squareExternsTexture = Resource("#SquareExterns", true);
  // 20. - 22.
  ReadScopeFile("scope.xml");
  ReadFieldSettings("FieldSettings.xml");
  look.LoadEnergyTextures();
  // 23.
  look.BuildEnergyColourRamp();
  // 24. (`noCell` exists from the start, so no slot ever holds null.)
  CreateBlockedParticle();
  // 25.
  look.BuildEdgePieces();
  // 26.
  levelFile.editorSelectedRyushka = ryushki.size();
}

// The field controllers unlink themselves from `controllers` when they are deleted, so the
// controller manager must delete them while the field still lives: the program's shutdown
// deletes every controller before the layers, and whoever destroys the GUI manager at exit
// finishes the field's controllers first. A field destroyed earlier (tests, an editor)
// takes back and deletes the controllers still linked to it, so none outlives it.
GameField::~GameField() {
  DiscardControllers();
  if (currentField == this) currentField = nullptr;
  mapButtons.Clear();
  closeMapButtons.Clear();
}

void GameField::Draw() { DrawFrame(); }

void GameField::DrawFrame() const {
  frameDrawn = true;
  view.DrawFrame();
}

void GameField::DiscardControllers() {
  std::vector<FieldController*> linked;
  linked.swap(controllers);
  for (FieldController* controller : linked) {
    controller->Detach();
    if (Core::GetControllerManager().Release(controller)) delete controller;
  }
}
