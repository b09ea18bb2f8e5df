#pragma once
#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "gameinfo/DataElemMap.h"
#include "gameinfo/GameInfoServices.h"
#include "gameinfo/HighScores.h"
#include "gameinfo/HintMessages.h"
#include "gameinfo/LevelSequence.h"
#include "gameinfo/Player.h"

class ProcessLauncher;
class TiXmlDocument;
class TiXmlElement;

// Flags the hint widget publishes for the fairy and the play screens; the store only
// initialises them.
struct HintWidgetState {
  bool hintOnScreen = false;
  bool hintOpening = false;
  std::string shownHintId;
  bool hintOrientation = false;
};

// The one store of what the game keeps between screens and between runs: the player
// profiles and which one is active, the global settings and tuning values, the level and
// music maps, the high-score table and the hint messages. It lives in "GameInfo.xml" in
// the data folder. Scripts see it as "gameInfo".
//
// There may be no active profile (the active one was deleted, or "ActivePlayer" names no
// profile): every accessor of the active profile then answers 0, false or the empty text
// and every change of it is ignored.
class GameInfo {
 public:
  GameInfo();
  ~GameInfo();
  GameInfo(const GameInfo&) = delete;
  GameInfo& operator=(const GameInfo&) = delete;

  // ---- loading and saving ----
  // "LevelMap.xml" (current folder), then "GameInfo.xml" (data folder), then, when that
  // loaded, "MusicMap.xml" (current folder). A file that does not load (also one without a
  // "Players" element) leaves a valid store with default settings and an anonymous profile;
  // an unreadable file is first moved aside to "GameInfo.xml.broken" so that the next save
  // does not destroy it, and a file read only in part (a player skipped, a name with
  // characters outside code page 1251) or with a wrong value changed is copied there. A file
  // that begins with the UTF-8 byte-order mark is read as UTF-8. The stored values are held
  // to the game's ranges (StoredValues). False when "GameInfo.xml" did not load.
  bool LoadGameInfo();
  // Enters the active result into the high scores, asks the running play screen to save,
  // then writes "GameInfo.xml" through a temporary file; a failed write is reported and
  // keeps the old file. True when the file was written. A store that was never loaded
  // writes nothing: it would replace the players' file with an empty one.
  bool SaveGameInfo();
  // The data folder without a trailing separator: the shared folder chosen at start-up when
  // it was wanted and is known, else the current folder (or the folder given to
  // SetDataFolder, which wins over both).
  std::string GetDataFolder() const;
  void SetDataFolder(const std::string& folder) { dataFolderOverride_ = folder; }
  // Path of a player's saved game: data folder + "/" + sanitised name + "_state.bin".
  std::string SavedGamePath(const std::string& playerName) const;

  void SetServices(const GameInfoServices::Set& services) { services_ = services; }
  const GameInfoServices::Set& Services() const { return services_; }
  void SetProcessLauncher(ProcessLauncher* launcher) { launcher_ = launcher; }
  // Back to the state of construction (tests; the services and data folder stay).
  void Reset();

  // ---- settings ----
  void setMusicVolume(int volume);
  int getMusicVolume();
  void setSoundVolume(int volume);
  int getSoundVolume();
  void setFullScreen(bool fullScreen);
  bool isFullScreen();
  void setCustomCursor(bool customCursor);
  bool isCustomCursor();
  void ToggleDebugScreen() { debugScreenMode_ = (debugScreenMode_ + 1) % 3; }
  int getDebugScreenMode() const { return debugScreenMode_; }
  DataElemMap& Settings() { return settings_; }

  // Tuning values, parsed once at load.
  int getChipCost() const { return chipCost_; }
  int getExplodeCost(int index) const;
  int getMinIncBonusSeqLength() const { return minIncBonusSeqLength_; }
  int getLongChainForText(int index) const;  // 0 or 1; 0 for other indices
  int getDebugFieldStyle();

  // The load screen's steps: those the last complete loading took (the bar's length), and
  // those of this start. The file keeps the last count until a loading completes: a quit
  // while loading would leave a short count, and the next start a bar full from its start.
  int getLoadScreenCalls() const { return loadScreenCallsExpected_; }
  void IncLoadScreenCalls() { ++loadScreenCallsCounted_; }
  int getLoadScreenCallsCounted() const { return loadScreenCallsCounted_; }
  void CompleteLoadScreenCount() { loadScreenCountComplete_ = true; }
  bool isLoadScreenCountComplete() const { return loadScreenCountComplete_; }

  // ---- players ----
  // False for a taken name or one with "#" (texts would read it as a text variable).
  bool AddNewPlayer(const std::string& name);
  void DeletePlayer(const std::string& name);
  void setActivePlayer(const std::string& name);
  bool NoPlayers() const { return players_.empty(); }
  int getNumberOfPlayers() const { return static_cast<int>(players_.size()); }
  // Name of the profile at index in name order; empty outside 0 .. count - 1.
  std::string getPlayerName(int index) const;
  bool isPlayerExist(const std::string& name) const { return players_.count(name) != 0; }
  std::string getName() const { return activePlayerName_; }
  void setHintsEnabled(bool enabled);
  bool isHintsEnabled();

  // The active profile, or null when none is bound.
  Player* ActivePlayer() { return activePlayer_; }
  const std::map<std::string, Player>& Players() const { return players_; }

  int getLevel();
  int getScore();
  void setScore(int score);
  bool isFirstUsingBonus(int index);
  void ResetFirstUsingBonus(int index);
  bool isWelcomeBack();
  int getSavedInfo();
  void setSavedInfo(int savedInfo);

  // ---- level sequencing ----
  void setLevel(int level);
  void IncLevel();
  bool NeedStartISpyLevel();
  int getCompletedISpyLevels();
  void CompleteISpyLevel();
  int getCurrentBook();
  LevelSequence::LevelKind getNextLevelKind();
  std::string getLevelName(int match3Index) const { return levelMap_.At(match3Index).name; }
  std::vector<std::string> getLevelNames() const { return levelMap_.Names(); }
  // Per-level factor of panel bonus k times the global AddBonusK + k; 0 outside the tables.
  float getAddBonusK(int k, int level) const;
  float getMaybeMoveHintTime(int level) const;
  const LevelMap& getLevelMap() const { return levelMap_; }

  // Music of the active level (five levels per track); nothing at the epilogue or while
  // the music map names no track for it.
  void FadeInGameTrack();
  const std::string& getCurrentGameTrack() const { return currentGameTrack_; }
  // Track i of "MusicMap.xml"; empty outside 0..15.
  std::string getMusicTrack(int index) const;
  void PlayEnergyMoveTrack();
  void StopEnergyMoveTrack();
  void SetEnergyMoveVolume(int volume);
  void UploadBooksAndBonus();
  void ReleaseBooksAndBonus();
  // The groups UploadBooksAndBonus uploads, prepared to come a few pictures a frame.
  void PrepareBooksAndBonus();

  // ---- high scores ----
  void AddResultToHighScores();
  HighScoreLine getHighScoreLine(int index) const { return highScores_.Line(index); }
  int TakeFreeHighScoresId();

  // ---- hints ----
  void LoadHintMessages(const std::string& fileName) { hintMessages_.Load(fileName); }
  bool hasHintMessage(const std::string& id) const { return hintMessages_.Has(id); }
  HintMessage getHintMessage(const std::string& id) const { return hintMessages_.Get(id); }
  void AddShowedHint(const std::string& id);
  bool isHintShowed(const std::string& id);
  void ClearShowedHints();
  HintWidgetState& HintState() { return hintState_; }

  // The in-game menu flag (the in-game menu operations set it).
  bool MenuInGameOnScreen() const { return menuInGameOnScreen_; }
  void setMenuInGameOnScreen(bool onScreen) { menuInGameOnScreen_ = onScreen; }

  // ---- saved games, in-game menu and commands (SavedGames.cpp) ----
  // Which screen holds the interrupted game ("SavedInfo"): 0 none, 1 match-3 level,
  // 2 books menu, 3 differences level, 4 hidden-object level.
  bool NoSavedStates();
  bool isSavedStateInLevel();
  bool PlayerInGame();
  bool PlayerInBooks();
  bool PlayerInBonusLevel();
  // Hides the fairy when a level is resumed and puts the start message of its screen.
  void ContinueSavedGame();
  // Asks the play screen to write its saved game, only while it is shown.
  void SaveState();
  // "Game", "Books", "BonusLevel", "MainMenu", "ISpy" or empty.
  std::string getCurrentScreen();
  void PushMenuInGame();
  void PopMenuInGame();
  void MenuInGameExit();
  // "SetMultSound", "ResetMultSound", "SaveMultLog", "ClearShowedHints",
  // "ResetProgressAfterWin"; anything else does nothing.
  void DoCommand(const std::string& command);
  void ResetAllProgress();

  // ---- log report ----
  // When the setting "NeedZipLog" is "true" or "1": packs the logs, "GameInfo.xml" and the
  // active player's saved game into <documents>/Glimmerwood/log.zip with 7z, then opens the
  // "ZipReportTo" address when it is an http(s) address. Does not wait for 7z.
  void SendLogReport();
  std::string GetMyDocumentsFolder() const;

 private:
  // The book menu's groups for the active player's level: "BonusLevelRes" at a differences
  // level, "BooksLayerRes", then each opened book's.
  std::vector<std::string> BooksAndBonusGroups();
  // The file's text and its document, held to the store's shape; false (reported) when it
  // cannot be read as a store. whole becomes false when a text could not be kept as it was.
  bool ReadStoreDocument(const std::string& path, TiXmlDocument& document, std::string& stored,
                         bool& whole);
  // False when something of the document was skipped, or a value changed (reported).
  bool ReadDocument(const TiXmlElement& root);
  bool ReadPlayers(const TiXmlElement& root);
  void ParseTuningValues();
  void UseAnonymousPlayer();
  void SetDefaultSettings();
  std::string BuildDocumentText() const;
  void RefreshActivePlayer();
  void KeepBrokenFileAside(const std::string& path);
  // A copy of a file the store read only in part or with values changed, beside it, so that
  // the next save does not lose what the player had.
  void KeepCopyAside(const std::string& path, const std::string& contents);

  GameInfoServices::Gui& Gui();
  GameInfoServices::Sound& Sound();
  GameInfoServices::Resources& Resources();
  GameInfoServices::PlayScreens& PlayScreens();
  // A message without data to a screen's widget; nothing when it is not loaded.
  void SendToScreen(const char* layer, const char* widget, const char* message);
  void SendToPausableScreens(const char* message);

  std::string activePlayerName_;
  Player* activePlayer_ = nullptr;
  Player anonymousPlayer_;  // active while there is no profile at all; never saved
  DataElemMap settings_;
  std::map<std::string, Player> players_;
  LevelMap levelMap_;
  HintMessageTable hintMessages_;
  std::array<float, 4> addBonusK_{};
  int loadScreenCallsExpected_ = 100;
  int loadScreenCallsCounted_ = 0;
  bool loadScreenCountComplete_ = false;
  HighScoreTable highScores_;
  int debugScreenMode_ = 0;
  int chipCost_ = 0;
  std::array<int, 3> explodeCost_{};
  int minIncBonusSeqLength_ = 0;
  std::array<int, 2> longChainForText_{};
  std::array<std::string, LevelSequence::kMusicTracks> musicTracks_;
  bool menuInGameOnScreen_ = false;
  std::string currentGameTrack_;
  HintWidgetState hintState_;

  bool loaded_ = false;  // LoadGameInfo ran: the store may be saved
  std::string dataFolderOverride_;
  GameInfoServices::Set services_;
  ProcessLauncher* launcher_ = nullptr;
};

// The global store ("gameInfo" in scripts).
GameInfo& GetGameInfo();
