// The saved games. The first byte chooses: 0 the match-3 field's saved game, loaded into
// the field, played a few frames and saved again; 1 the differences level's block, loaded
// into the level, played and saved again; 2 "GameInfo.xml" with the players' hidden-object
// progress, restored into the realm's scene of each player. The game folder holds no saved
// games: run with GLIMMER_FUZZ_MAKE_SEEDS=<folder>, the target writes seeds of each kind.
#include <memory>

#include "FuzzGameFiles.h"
#include "bonuslevel/BonusLevel.h"
#include "field/GameField.h"
#include "gameinfo/GameInfo.h"
#include "gameinfo/Player.h"
#include "ispy/ISpyRealms.h"
#include "ispy/ISpyScene.h"
#include "kernel/Message.h"
#include "kernel/Xml.h"
#include "platform/Random.h"
#include "render/Effects.h"
#include "render/ResourceManager.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
const char* const kPlayer = "Fuzz";

// The global store on the game's own files in the private folder, one player at that
// level.
void FreshStore(int level) {
  GameInfo& info = GetGameInfo();
  info.Reset();
  fuzz::CopyGameFile("GameInfo.xml");
  fuzz::CopyGameFile("LevelMap.xml");
  info.SetDataFolder(fuzz::Folder());
  info.LoadGameInfo();
  if (!info.AddNewPlayer(kPlayer)) info.setActivePlayer(kPlayer);
  info.setLevel(level);
}

// What the shared readers need, loaded once per process with the game folder current.
void LoadSharedFiles() {
  fuzz::Folder();
  fuzz::InGameFolder inGame;
  ResourceManager& resources = GetResourceManager();
  for (const char* list : {"Resources\\Common.xml", "FieldResource.xml", "BonusLevelResource.xml",
                           "ISpyResource.xml"})
    resources.Load(list);
  resources.UploadResourceGroup("Common");
  GetParticleLibrary().LoadParticles("FieldParticles.xml");
  GetParticleLibrary().LoadEffects("FieldEffects.xml");
  FreshStore(1);
}

// A field over the game's levels read once.
std::unique_ptr<GameField> NewField() {
  static const TiXmlDocument levels = [] {
    TiXmlDocument document;
    LoadXmlFile(document, std::string(GLIMMER_GAME_DIR) + "/level.xml");
    return document;
  }();
  auto field = std::make_unique<GameField>("GameField");
  field->levelFile.levelDocument = levels;
  field->levelFile.levelDocumentRead = true;
  return field;
}

BonusLevel& Bonus() {
  static BonusLevel* level = [] {
    fuzz::InGameFolder inGame;
    return new BonusLevel("BonusLevel", GetResourceManager());
  }();
  return *level;
}

void RunField(GameField& field, int frames) {
  for (int frame = 0; frame < frames; ++frame) {
    field.Update(kFrame);
    if (frame == 2) {
      field.MouseDown(Point(400, 300));
      field.MouseUp(Point(400, 300));
    }
  }
  field.Draw();
}

// One field loads every input's game, as the game's one field loads the saved games: making
// a field (its energy pictures, its particle grid) costs more than loading a game.
GameField& Field() {
  static GameField* const field = NewField().release();
  return *field;
}

void LoadFieldGame(const std::string& path) {
  FreshStore(1);
  GameField* field = &Field();
  if (field->savedGame.LoadState(path)) {
    RunField(*field, 5);
    field->savedGame.SaveState(fuzz::Folder() + "/field.again");
  }
}

void LoadBonusBlock(const std::string& path) {
  BonusLevel& level = Bonus();
  if (level.LoadStateFrom(path)) {
    for (int frame = 0; frame < 5; ++frame) level.Update(kFrame);
    level.MouseDown(Point(500, 200));
    level.Draw();
    level.SaveStateTo(fuzz::Folder() + "/bonus.again");
  }
}

void RestoreHiddenObjectProgress(const std::string& path) {
  GameInfo& info = GetGameInfo();
  info.Reset();
  fuzz::CopyGameFile("LevelMap.xml");
  info.SetDataFolder(fuzz::Folder());
  (void)path;  // written as the store's "GameInfo.xml"
  info.LoadGameInfo();
  Files::SetCurrentFolder(fuzz::SmallSceneFolder());
  ISpyScene scene("ISpyLevel");
  for (int i = 0; i < info.getNumberOfPlayers() && i < 2; ++i) {
    info.setActivePlayer(info.getPlayerName(i));
    const int completed = info.getCompletedISpyLevels();
    const ISpyRealm* realm = FindISpyRealm(completed >= 0 && completed < kISpyRealmCount ? completed : 0);
    const std::string level = std::string(GLIMMER_GAME_DIR) + "/" + realm->levelName;
    if (scene.LoadLevel(level + ".xml", level + "_actions.xml", info.ActivePlayer())) {
      scene.UpdateScene(kFrame);
      scene.MouseMove(Point(400, 300));
      scene.MouseDown(Point(400, 300));
      scene.Draw();
    }
  }
  scene.ClearScene();
  info.SaveGameInfo();
  FreshStore(1);
}

// Seeds: the field's game at a few levels, the block of a few cards, the progress of a
// player halfway through the earth scene.
void MakeSeeds(const std::string& folder) {
  fuzz::InGameFolder inGame;
  const std::string saved = fuzz::Folder() + "/seed.sav";
  std::string bytes;
  for (int level : {1, 7, 13}) {
    FreshStore(level);
    auto field = NewField();
    field->levelStart.StartLevel();
    RunField(*field, 30);
    if (field->savedGame.SaveState(saved) && Files::ReadWholeFile(saved, bytes))
      fuzz::WriteSeed(folder, "field-" + std::to_string(level), 0, bytes);
  }
  FreshStore(4);
  BonusLevel& bonus = Bonus();
  for (int card = 0; card < 3; ++card) {
    bonus.AcceptMessage(Message("StartLevel", card));
    for (int frame = 0; frame < 60; ++frame) bonus.Update(kFrame);
    bonus.MouseDown(Point(520, 250));
    if (bonus.SaveStateTo(saved) && Files::ReadWholeFile(saved, bytes))
      fuzz::WriteSeed(folder, "bonus-" + std::to_string(card), 1, bytes);
  }
  FreshStore(3);
  {
    Files::SetCurrentFolder(fuzz::SmallSceneFolder());
    ISpyScene scene("ISpyLevel");
    const std::string level = std::string(GLIMMER_GAME_DIR) + "/" + FindISpyRealm(0)->levelName;
    scene.LoadLevel(level + ".xml", level + "_actions.xml", nullptr);
    Player& player = *GetGameInfo().ActivePlayer();
    int n = 0;
    for (const auto& object : scene.objects)
      if (n++ % 3 == 0) player.foundItems.insert(object.first);
    for (const auto& region : scene.regions)
      if (n++ % 2 == 0) player.foundRegions.insert(region.first);
    scene.ClearScene();
  }
  GetGameInfo().SaveGameInfo();
  if (Files::ReadWholeFile(fuzz::Folder() + "/GameInfo.xml", bytes)) fuzz::WriteSeed(folder, "progress", 2, bytes);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  LoadSharedFiles();
  fuzz::MakeSeedsWhenAsked(MakeSeeds);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  fuzz::InGameFolder inGame;
  Random::Seed(1);
  switch (data[0] % 3) {
    case 0:
      LoadFieldGame(fuzz::WriteInput(data + 1, size - 1, "field.sav"));
      break;
    case 1:
      LoadBonusBlock(fuzz::WriteInput(data + 1, size - 1, "bonus.sav"));
      break;
    default:
      RestoreHiddenObjectProgress(fuzz::WriteInput(data + 1, size - 1, "GameInfo.xml"));
      break;
  }
  fuzz::ForgetReports();
  return 0;
}
