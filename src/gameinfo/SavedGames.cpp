// The saved-game place of the active profile, the in-game menu over a running level and the
// named commands of the menus' scripts. The screens are reached by their layer and widget
// names through the store's screen service.
#include "gameinfo/GameInfo.h"
#include "kernel/ControllerManager.h"
#include "kernel/Faerie.h"
#include "kernel/MessageManager.h"
#include "render/SoundSystem.h"

namespace {
// These are the values that getSavedInfo reads from the player's SavedInfo variable; StoredValues
// bounds that variable to 0..4 on load.
enum SavedPlace { kNoSave = 0, kInLevel = 1, kInBooks = 2, kInBonusLevel = 3, kInISpyLevel = 4 };
}  // namespace

void GameInfo::SendToScreen(const char* layer, const char* widget, const char* message) {
  PlayScreens().SendToWidget(layer, widget, Message(message));
}

// The three screens that stop while the in-game menu is open.
void GameInfo::SendToPausableScreens(const char* message) {
  SendToScreen("Hint", "Hint", message);
  SendToScreen("BonusLevel", "BonusLevel", message);
  SendToScreen("ISpyLevel", "ISpyLevel", message);
}

bool GameInfo::NoSavedStates() { return getSavedInfo() == kNoSave; }
bool GameInfo::isSavedStateInLevel() { return getSavedInfo() == kInLevel; }
// Like isSavedStateInLevel, this tests the saved place and not which layer is drawn.
bool GameInfo::PlayerInGame() { return getSavedInfo() == kInLevel; }
bool GameInfo::PlayerInBooks() { return getSavedInfo() == kInBooks; }
bool GameInfo::PlayerInBonusLevel() { return getSavedInfo() == kInBonusLevel; }

void GameInfo::ContinueSavedGame() {
  const char* start = nullptr;
  bool hideFaerie = true;
  // Each saved place maps to a start message for the message manager. kNoSave or any other value
  // returns without posting anything and without hiding the fairy, and the books place keeps the
  // fairy shown.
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
  // A save is sent only when the saved place matches a layer being drawn. A saved bonus level
  // whose BonusLevel layer is not drawn, or a books, hidden-object or empty place, sends nothing.
  if (place == kInLevel && PlayScreens().LayerDrawn("GameLayer"))
    SendToScreen("GameLayer", "GameField", "SaveState");
  else if (place == kInBonusLevel && PlayScreens().LayerDrawn("BonusLevel"))
    SendToScreen("BonusLevel", "BonusLevel", "SaveState");
}

std::string GameInfo::getCurrentScreen() {
  static const char* const screens[][2] = {
      {"GameLayer", "Game"},     {"BooksLayer", "Books"}, {"BonusLevel", "BonusLevel"},
      {"MainMenu", "MainMenu"}, {"ISpyLevel", "ISpy"},
  };
  // The first active layer in table order wins, so with GameLayer and MainMenu both active this
  // returns "Game"; with none active it returns "".
  for (const auto& row : screens) {
    if (PlayScreens().LayerActive(row[0])) return row[1];
  }
  return std::string();
}

void GameInfo::PushMenuInGame() {
  Core::GetControllerManager().PauseControllers("FaerieController");
  SendToPausableScreens("Pause");
  // This is a flag, not a count: two pushes followed by one pop leave it false.
  menuInGameOnScreen_ = true;
}

void GameInfo::PopMenuInGame() {
  Core::GetControllerManager().ResumeControllers("FaerieController");
  SendToPausableScreens("Continue");
  menuInGameOnScreen_ = false;
}

// The level is left and the fairy cleared and hidden before the screens are reset. PopMenuInGame
// then resumes the fairy controller and sends "Continue" to the already reset screens.
void GameInfo::MenuInGameExit() {
  StopEnergyMoveTrack();
  SendToScreen("GameLayer", "GameField", "LeaveLevel");
  Faerie& faerie = GetFaerie();
  faerie.ClearJobs();
  faerie.Hide(true, true);
  SendToScreen("Hint", "Hint", "Reset");
  SendToScreen("BonusLevel", "BonusLevel", "ResetByMenuInGameExit");
  SendToScreen("ISpyLevel", "ISpyLevel", "Reset");
  PopMenuInGame();
}

void GameInfo::DoCommand(const std::string& command) {
  if (command == "SetMultSound") {
    // Music plays at three quarters of the sound volume, so a sound volume of 80 gives music at
    // 60.
    Sound::GetSoundSystem().SetMusicVolume(getSoundVolume() * 3 / 4);
  } else if (command == "ResetMultSound") {
    Sound::GetSoundSystem().SetMusicVolume(getMusicVolume());
  } else if (command == "SaveMultLog") {
    // Only the first answer is recorded: once the variable exists, later calls keep it. Nothing is
    // recorded when there is no active player.
    if (!activePlayer_ || activePlayer_->variables.Has(PlayerVar::kViewedMultScenes)) return;
    const std::optional<Message> answer =
        PlayScreens().QueryWidget("Mult", "Mult", Message("GetCurrentScene"));
    if (!answer) return;  // no cut-scene player; an empty answer stores its 0
    activePlayer_->variables.setInt(PlayerVar::kViewedMultScenes, answer->getIntegerParam());
  } else if (command == "ClearShowedHints") {
    ClearShowedHints();
  } else if (command == "ResetProgressAfterWin") {
    // The score is read before the reset and written back after it, so only progress is lost.
    const int score = getScore();
    ResetAllProgress();
    setScore(score);
  }
}

// Score, WelcomeBack, HintsEnabled and the first-use bonus flags are kept. Both help variables go
// back to 1, and SavedInfo goes back to kNoSave.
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
