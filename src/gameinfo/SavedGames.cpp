// The saved-game place of the active profile, the in-game menu over a running level and the
// named commands of the menus' scripts.
#include "gameinfo/SavedGames.h"

#include "gameinfo/GameInfo.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "gui/Screen.h"
#include "gui/Widget.h"
#include "kernel/ControllerManager.h"
#include "kernel/Faerie.h"
#include "kernel/MessageManager.h"
#include "render/SoundSystem.h"

namespace {
enum SavedPlace { kNoSave = 0, kInLevel = 1, kInBooks = 2, kInBonusLevel = 3, kInISpyLevel = 4 };

Widget* FindWidget(const char* layerName, const char* widgetName) {
  return Core::GetGUIManager().FindWidget(layerName, widgetName);
}

// The three screens that stop while the in-game menu is open.
void SendToPausableScreens(const char* messageName) {
  SendToWidget("Hint", "Hint", messageName);
  SendToWidget("BonusLevel", "BonusLevel", messageName);
  SendToWidget("ISpyLevel", "ISpyLevel", messageName);
}

bool LayerDrawn(const char* layerName) {
  Layer* layer = Core::GetGUIManager().getLayer(layerName);
  return layer && layer->WasDrawnSinceUpdate();
}

class GuiPlayScreens : public GameInfoServices::PlayScreens {
 public:
  void SaveState() override { GetGameInfo().SaveState(); }
};
}  // namespace

bool SendToWidget(const char* layerName, const char* widgetName, const char* messageName) {
  Widget* widget = FindWidget(layerName, widgetName);
  if (!widget) return false;
  widget->AcceptMessage(Message(messageName));
  return true;
}

GameInfoServices::PlayScreens& ScreenPlayScreens() {
  static GuiPlayScreens screens;
  return screens;
}

bool GameInfo::NoSavedStates() { return getSavedInfo() == kNoSave; }
bool GameInfo::isSavedStateInLevel() { return getSavedInfo() == kInLevel; }
bool GameInfo::PlayerInGame() { return getSavedInfo() == kInLevel; }
bool GameInfo::PlayerInBooks() { return getSavedInfo() == kInBooks; }
bool GameInfo::PlayerInBonusLevel() { return getSavedInfo() == kInBonusLevel; }

void GameInfo::ContinueSavedGame() {
  const char* start = nullptr;
  bool hideFaerie = true;
  switch (getSavedInfo()) {
    case kInLevel: start = "StartInLevelSavedGame"; break;
    case kInBooks: start = "StartInBooksSavedGame"; hideFaerie = false; break;
    case kInBonusLevel: start = "StartInBonusLevel"; break;
    case kInISpyLevel: start = "StartInISpyLevel"; break;
    default: return;
  }
  if (hideFaerie) GetFaerie().Hide(false, true);
  Core::GetMessageManager().putMessage(Message(start));
}

void GameInfo::SaveState() {
  const int place = getSavedInfo();
  if (place == kInLevel && LayerDrawn("GameLayer"))
    SendToWidget("GameLayer", "GameField", "SaveState");
  else if (place == kInBonusLevel && LayerDrawn("BonusLevel"))
    SendToWidget("BonusLevel", "BonusLevel", "SaveState");
}

std::string GameInfo::getCurrentScreen() {
  static const char* const screens[][2] = {
      {"GameLayer", "Game"},     {"BooksLayer", "Books"}, {"BonusLevel", "BonusLevel"},
      {"MainMenu", "MainMenu"}, {"ISpyLevel", "ISpy"},
  };
  const Core::ScreenImpl& screen = Core::GetScreen();
  for (const auto& row : screens) {
    if (screen.isLayerActive(row[0])) return row[1];
  }
  return std::string();
}

void GameInfo::PushMenuInGame() {
  Core::GetControllerManager().PauseControllers("FaerieController");
  SendToPausableScreens("Pause");
  menuInGameOnScreen_ = true;
}

void GameInfo::PopMenuInGame() {
  Core::GetControllerManager().ResumeControllers("FaerieController");
  SendToPausableScreens("Continue");
  menuInGameOnScreen_ = false;
}

void GameInfo::MenuInGameExit() {
  StopEnergyMoveTrack();
  SendToWidget("GameLayer", "GameField", "LeaveLevel");
  Faerie& faerie = GetFaerie();
  faerie.ClearJobs();
  faerie.Hide(true, true);
  SendToWidget("Hint", "Hint", "Reset");
  SendToWidget("BonusLevel", "BonusLevel", "ResetByMenuInGameExit");
  SendToWidget("ISpyLevel", "ISpyLevel", "Reset");
  PopMenuInGame();
}

void GameInfo::DoCommand(const std::string& command) {
  if (command == "SetMultSound") {
    Sound::GetSoundSystem().SetMusicVolume(getSoundVolume() * 3 / 4);
  } else if (command == "ResetMultSound") {
    Sound::GetSoundSystem().SetMusicVolume(getMusicVolume());
  } else if (command == "SaveMultLog") {
    if (!activePlayer_ || activePlayer_->variables.Has(PlayerVar::kViewedMultScenes)) return;
    Widget* mult = FindWidget("Mult", "Mult");
    if (!mult) return;
    const Message answer = mult->QueryState(Message("GetCurrentScene"));
    activePlayer_->variables.setInt(PlayerVar::kViewedMultScenes, answer.getIntegerParam());
  } else if (command == "ClearShowedHints") {
    ClearShowedHints();
  } else if (command == "ResetProgressAfterWin") {
    const int score = getScore();
    ResetAllProgress();
    setScore(score);
  }
}

void GameInfo::ResetAllProgress() {
  if (!activePlayer_) return;
  DataElemMap& v = activePlayer_->variables;
  v.setInt(PlayerVar::kLevel, 0);
  v.setInt(PlayerVar::kCompleteISpyLevels, 0);
  activePlayer_->foundItems.clear();
  activePlayer_->foundRegions.clear();
  v.setInt(PlayerVar::kISpyHelp, 1);
  activePlayer_->showedHints.clear();
  v.setInt(PlayerVar::kBonusLevelHelp, 1);
  v.setInt(PlayerVar::kSavedInfo, 0);
}
