/*
 * Loads, holds and saves the game's persistent store: settings, player profiles, high scores, and
 * the level and music maps. LoadGameInfo reads the level map, then the store file through
 * ReadStoreDocument and ReadDocument, then the music map. SaveGameInfo rebuilds the whole document
 * from memory, so anything not read into memory is lost on the next save. activePlayer_ points
 * into players_, at anonymousPlayer_, or is null, and every per-player accessor checks it first.
 * The GUI, sound, resources and play screens are reached through injected services, each falling
 * back to a default when none is set.
 */
#include "gameinfo/GameInfo.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <climits>
#include <cstdint>
#include <set>

#include "gameinfo/LogReport.h"
#include "gameinfo/StoreEncoding.h"
#include "gameinfo/StoredValues.h"
#include "kernel/ErrorReport.h"
#include "kernel/HtmlLog.h"
#include "kernel/SaveFile.h"
#include "kernel/StartupSettings.h"
#include "kernel/Xml.h"
#include "platform/Cp1251.h"
#include "platform/Files.h"

namespace {

const char* const kGameInfoFile = "GameInfo.xml";
const char* const kLevelMapFile = "LevelMap.xml";
const char* const kMusicMapFile = "MusicMap.xml";

// The player's name as texts show it: a "#" would open a text-variable span in every text
// that shows the name (a stored file may still hold one).
std::string ShownPlayerName(std::string name) {
  name.erase(std::remove(name.begin(), name.end(), '#'), name.end());
  return name;
}

// The container is written even for an empty set. Items come out in set order, sorted and without
// duplicates.
void WriteNameList(TiXmlElement& parent, const char* container, const char* item,
                   const std::set<std::string>& names) {
  TiXmlElement list(container);
  for (const std::string& name : names) {
    TiXmlElement elem(item);
    elem.SetAttribute("name", name);
    list.InsertEndChild(elem);
  }
  parent.InsertEndChild(list);
}

// A missing container leaves names unchanged. Items without a name are skipped, and repeats merge
// in the set.
void ReadNameList(const TiXmlElement& parent, const char* container, const char* item,
                  std::set<std::string>& names) {
  const TiXmlElement* list = parent.FirstChildElement(container);
  if (!list) return;
  for (const TiXmlElement* elem = list->FirstChildElement(item); elem;
       elem = elem->NextSiblingElement(item)) {
    if (const char* name = elem->Attribute("name")) names.insert(name);
  }
}

}  // namespace

GameInfo::GameInfo() = default;
GameInfo::~GameInfo() = default;

// Each service accessor uses the injected service when one is set, else the shared default.
GameInfoServices::Gui& GameInfo::Gui() {
  return services_.gui ? *services_.gui : GameInfoServices::DefaultGui();
}
GameInfoServices::Sound& GameInfo::Sound() {
  return services_.sound ? *services_.sound : GameInfoServices::DefaultSound();
}
GameInfoServices::Resources& GameInfo::Resources() {
  return services_.resources ? *services_.resources : GameInfoServices::DefaultResources();
}
GameInfoServices::PlayScreens& GameInfo::PlayScreens() {
  return services_.playScreens ? *services_.playScreens : GameInfoServices::DefaultPlayScreens();
}

// Mirrors the field initialisers. loaded_ goes back to false, so SaveGameInfo refuses to write
// until the next load.
void GameInfo::Reset() {
  activePlayerName_.clear();
  activePlayer_ = nullptr;
  anonymousPlayer_ = Player{};
  settings_.Clear();
  players_.clear();
  levelMap_.Clear();
  hintMessages_.Clear();
  addBonusK_ = {};
  loadScreenCallsExpected_ = 100;
  loadScreenCallsCounted_ = 0;
  loadScreenCountComplete_ = false;
  highScores_ = HighScoreTable{};
  debugScreenMode_ = 0;
  chipCost_ = 0;
  explodeCost_ = {};
  minIncBonusSeqLength_ = 0;
  longChainForText_ = {};
  musicTracks_ = {};
  menuInGameOnScreen_ = false;
  currentGameTrack_.clear();
  hintState_ = HintWidgetState{};
  // dataFolderOverride_, services_ and launcher_ are deliberately not touched.
  loaded_ = false;
}

// ---------------------------------------------------------------- loading and saving

std::string GameInfo::GetDataFolder() const {
  std::string folder = dataFolderOverride_.empty() ? StartupDataFolder() : dataFolderOverride_;
  return Files::RemoveTrailingSlash(folder);
}

std::string GameInfo::SavedGamePath(const std::string& playerName) const {
  return GetDataFolder() + "/" + Files::SanitiseFileName(playerName) + "_state.bin";
}

// The level map loads first and independently of the store file.
bool GameInfo::LoadGameInfo() {
  levelMap_.Load(kLevelMapFile);
  // Set before the store file is read, so even a fresh store built from defaults may be saved; a
  // broken file was already moved aside by then.
  loaded_ = true;

  const std::string path = GetDataFolder() + "/" + kGameInfoFile;
  TiXmlDocument document;
  std::string stored;
  bool whole = true;  // every player and text of the file comes back on the next save
  if (!ReadStoreDocument(path, document, stored, whole)) {
    // A file that does not exist simply starts a fresh store. Only an existing file that failed to
    // read is moved aside.
    if (Files::FileExists(path)) KeepBrokenFileAside(path);
    // A fresh store: default settings and table, an anonymous player, no music map.
    players_.clear();
    activePlayerName_.clear();
    musicTracks_ = {};
    SetDefaultSettings();
    highScores_.SetDefault();
    UseAnonymousPlayer();
    // Tuning values come from the default settings just set.
    ParseTuningValues();
    Log().Print(W("Выбран игрок: ") + activePlayerName_);
    // On failure the music map is not read, and musicTracks_ stays empty.
    return false;
  }

  // ReadDocument runs even when the text conversion already cleared whole. Each side can mark the
  // read as partial.
  whole = ReadDocument(*document.RootElement()) && whole;
  // The next save would drop what was not read or write over what was changed on reading:
  // the file as it was stays beside it.
  if (!whole) KeepCopyAside(path, stored);
  ParseTuningValues();
  Log().Print(W("Выбран игрок: ") + activePlayerName_);

  // Tracks fill the slots in file order. Extra tracks beyond musicTracks_.size() are ignored, a
  // Track without a name leaves an empty slot, and slots after the last track stay empty from the
  // reset at 324.
  TiXmlDocument musicMap;
  LoadXmlFile(musicMap, kMusicMapFile);
  musicTracks_ = {};
  if (const TiXmlElement* root = musicMap.RootElement()) {
    if (const TiXmlElement* map = root->FirstChildElement("MusicTrackMap")) {
      size_t i = 0;
      for (const TiXmlElement* track = map->FirstChildElement("Track");
           track && i < musicTracks_.size(); track = track->NextSiblingElement("Track"), ++i) {
        const char* name = track->Attribute("name");
        musicTracks_[i] = name ? name : "";
      }
    }
  }
  return true;
}

// stored keeps the raw file text, including any byte-order mark, for KeepCopyAside. Only the copy
// in text loses the mark before parsing.
bool GameInfo::ReadStoreDocument(const std::string& path, TiXmlDocument& document,
                                 std::string& stored, bool& whole) {
  if (!ReadXmlText(path, stored)) return false;
  std::string text = stored;
  const bool utf8 = StoreEncoding::TakeUtf8Mark(text);
  if (!ParseXmlText(document, path, text) || !document.RootElement()) return false;
  // Another document, or one whose player list is misspelt: its players are nowhere to be
  // read, and saving over it would lose them.
  if (!document.RootElement()->FirstChildElement("Players")) {
    ReportError("XML", path + W(": Ошибка при разборе XML-файла") + " (no <Players> element)");
    return false;
  }
  // A failed conversion still returns true: the document is used, but whole is cleared so a copy
  // of the file is kept.
  if (utf8) whole = StoreEncoding::ConvertTexts(document, path) && whole;
  return true;
}

// highScores_.Load is given the whole root.
bool GameInfo::ReadDocument(const TiXmlElement& root) {
  highScores_.Load(root);

  // Cleared, and the expected count reset to 100, so a file without "GameInfo" or without the
  // attribute yields no settings and 100 steps.
  settings_.Clear();
  loadScreenCallsExpected_ = 100;
  if (const TiXmlElement* gameInfo = root.FirstChildElement("GameInfo")) {
    settings_.ReadDataElems(*gameInfo);
    ReadIntAttribute(gameInfo, "loadScreenCalls", loadScreenCallsExpected_);
  }
  // The second argument tells whether the file held any setting at all. A true result counts as a
  // changed value and makes the read partial.
  const bool settingsChanged = StoredValues::BoundSettings(settings_, settings_.Size() > 0);

  // ReadPlayers is evaluated first, so players are read even when settings changed.
  const bool whole = ReadPlayers(root) && !settingsChanged;
  // With no profiles, any "ActivePlayer" element is ignored.
  if (players_.empty()) {
    UseAnonymousPlayer();
    return whole;
  }
  const TiXmlElement* active = root.FirstChildElement("ActivePlayer");
  const char* activeName = active ? active->Attribute("name") : nullptr;
  // A missing element or attribute gives the empty name. RefreshActivePlayer then finds no such
  // profile and leaves activePlayer_ null.
  activePlayerName_ = activeName ? activeName : "";
  RefreshActivePlayer();
  return whole;
}

bool GameInfo::ReadPlayers(const TiXmlElement& root) {
  players_.clear();
  bool whole = true;
  const TiXmlElement* list = root.FirstChildElement("Players");
  // Unreachable through LoadGameInfo, since ReadStoreDocument rejects a document without
  // "Players".
  if (!list) return true;
  for (const TiXmlElement* elem = list->FirstChildElement("Player"); elem;
       elem = elem->NextSiblingElement("Player")) {
    const char* name = elem->Attribute("name");
    if (!name) {
      LogError(std::string(kGameInfoFile) + ": a <Player> without a name is skipped");
      whole = false;
      continue;
    }
    if (players_.count(name)) {
      LogError(std::string(kGameInfoFile) + ": a second player \"" + name +
               "\" is skipped; the first of the name stays");
      whole = false;
      continue;
    }

    Player player;
    player.variables.ReadDataElems(*elem);
    // A true result means a variable was changed, so the read becomes partial.
    if (StoredValues::BoundPlayerVariables(name, player.variables)) whole = false;
    // Set on every loaded profile, so isWelcomeBack is true for any player read from the file.
    player.variables.setBool(PlayerVar::kWelcomeBack, true);
    // A profile without an id takes the next free one. Settings were read before players, so the
    // counter starts from the file's value.
    if (elem->Attribute("highScoresId"))
      player.highScoresId = StringToInt(elem->Attribute("highScoresId"));
    else
      player.highScoresId = TakeFreeHighScoresId();
    const char* ignore = elem->Attribute("ignoreShowedHints");
    // Only the exact text "true" counts. When it does, the four first-use bonus flags are set and
    // the stored hint list is not read, so the next save writes that list empty.
    player.ignoreShowedHints = ignore && std::string(ignore) == "true";
    if (player.ignoreShowedHints) {
      for (int i = 0; i < 4; ++i) player.variables.setBool(PlayerVar::FirstUsingBonus(i), true);
    } else {
      ReadNameList(*elem, "ShowedHints", "Hint", player.showedHints);
    }
    ReadNameList(*elem, "FoundItems", "Item", player.foundItems);
    ReadNameList(*elem, "FoundRegions", "Region", player.foundRegions);
    players_.emplace(name, std::move(player));
  }
  return whole;
}

// The anonymous record never enters players_, so BuildDocumentText never writes it.
void GameInfo::UseAnonymousPlayer() {
  anonymousPlayer_ = Player{};
  anonymousPlayer_.StartFresh();
  anonymousPlayer_.variables.setInt(PlayerVar::kSavedInfo, 0);
  activePlayer_ = &anonymousPlayer_;
}

void GameInfo::SetDefaultSettings() { StoredValues::SetDefaultSettings(settings_); }

// An absent or non-numeric AddBonusK0..3 reads as 1.0, the other values as 0. For example,
// "Explode1Cost" through "Explode3Cost" fill indices 0 to 2. Reading inserts empty entries for
// absent names, and those are saved too.
void GameInfo::ParseTuningValues() {
  for (int k = 0; k < 4; ++k)
    addBonusK_[k] = settings_.getFloatOr("AddBonusK" + IntToString(k), 1.0f);
  chipCost_ = settings_.getInt("ChipCost");
  for (int i = 0; i < 3; ++i)
    explodeCost_[i] = settings_.getInt("Explode" + IntToString(i + 1) + "Cost");
  minIncBonusSeqLength_ = settings_.getInt("MinIncBonusSeqLength");
  longChainForText_[0] = settings_.getInt("LongChainForText1");
  longChainForText_[1] = settings_.getInt("LongChainForText2");
}

void GameInfo::KeepBrokenFileAside(const std::string& path) {
  // Never let the next save overwrite a file we could not read: it may be the only copy
  // of the players' progress.
  std::string aside;
  // MoveAside fills aside with the name it chose, which is used in both messages.
  if (Files::MoveAside(path, aside))
    LogError(W("Файл ") + path + W(" не прочитан и сохранён как ") + aside);
  else
    LogError(W("Файл ") + path + W(" не прочитан и не может быть сохранён как ") + aside);
}

void GameInfo::KeepCopyAside(const std::string& path, const std::string& contents) {
  // The names the unreadable file would be moved to: never over an earlier copy, and never a
  // second copy of the same bytes (a store whose corrected form cannot be saved is read the
  // same way at every start).
  std::string aside = path + ".broken";
  // Tries path.broken, then path.broken1, path.broken2 and so on. The first existing name whose
  // bytes equal contents ends the search without writing.
  for (int n = 1; Files::FileExists(aside) && n < 100; ++n) {
    std::string kept;
    if (Files::ReadWholeFile(aside, kept) && kept == contents) {
      LogError(path + " was not read as it stands; the file as it was is already kept as " +
               aside);
      return;
    }
    aside = path + ".broken" + std::to_string(n);
  }
  if (SaveFile(aside, contents))
    LogError(path + " was not read as it stands; the file as it was is kept as " + aside);
  else
    LogError(path + " was not read as it stands, and the file as it was cannot be kept as " +
             aside);
}

// The order matters: the active result enters highScores_ and the play screen saves before the
// document text is built from memory.
bool GameInfo::SaveGameInfo() {
  if (!loaded_) return false;
  AddResultToHighScores();
  PlayScreens().SaveState();
  const std::string path = GetDataFolder() + "/" + kGameInfoFile;
  const Files::WriteResult saved = SaveFile(path, BuildDocumentText());
  if (!saved) {
    ReportFailedSave(W("Не удалось сохранить файл ") + path + saved.ThroughLinkText());
    return false;
  }
  return true;
}

std::string GameInfo::BuildDocumentText() const {
  TiXmlDocument document;
  // The declaration names windows-1251 encoding.
  document.InsertEndChild(TiXmlDeclaration("1.0", "windows-1251", ""));
  TiXmlElement root("root");

  TiXmlElement gameInfo("GameInfo");
  // The counted steps are written only once CompleteLoadScreenCount ran. Otherwise the value read
  // at load is kept, for example 100 when the file had none.
  gameInfo.SetAttribute("loadScreenCalls", loadScreenCountComplete_ ? loadScreenCallsCounted_
                                                                    : loadScreenCallsExpected_);
  settings_.WriteDataElems(gameInfo);
  root.InsertEndChild(gameInfo);

  TiXmlElement players("Players");
  // Profiles come out in name order. anonymousPlayer_ is not in players_ and so is never written.
  for (const auto& [name, player] : players_) {
    TiXmlElement elem("Player");
    elem.SetAttribute("name", name);
    elem.SetAttribute("ignoreShowedHints", player.ignoreShowedHints ? "true" : "false");
    elem.SetAttribute("highScoresId", player.highScoresId);
    player.variables.WriteDataElems(elem);
    WriteNameList(elem, "ShowedHints", "Hint", player.showedHints);
    WriteNameList(elem, "FoundItems", "Item", player.foundItems);
    WriteNameList(elem, "FoundRegions", "Region", player.foundRegions);
    players.InsertEndChild(elem);
  }
  root.InsertEndChild(players);

  TiXmlElement active("ActivePlayer");
  // Written as held, even when it names no bound profile.
  active.SetAttribute("name", activePlayerName_);
  root.InsertEndChild(active);

  highScores_.Save(root);
  document.InsertEndChild(root);

  TiXmlPrinter printer;
  printer.SetIndent("  ");
  document.Accept(&printer);
  return printer.Str();
}

// ---------------------------------------------------------------- settings

void GameInfo::setMusicVolume(int volume) { settings_.setInt("MusicVolume", volume); }
int GameInfo::getMusicVolume() { return settings_.getInt("MusicVolume"); }
void GameInfo::setSoundVolume(int volume) { settings_.setInt("SoundVolume", volume); }
int GameInfo::getSoundVolume() { return settings_.getInt("SoundVolume"); }
void GameInfo::setFullScreen(bool fullScreen) { settings_.setBool("FullScreen", fullScreen); }
bool GameInfo::isFullScreen() { return settings_.getBool("FullScreen"); }
void GameInfo::setCustomCursor(bool customCursor) {
  settings_.setBool("CustomCursor", customCursor);
}
bool GameInfo::isCustomCursor() { return settings_.getBool("CustomCursor"); }
int GameInfo::getDebugFieldStyle() { return settings_.getInt("DebugFieldStyle"); }

int GameInfo::getExplodeCost(int index) const {
  // Indices 0 to 2 map to Explode1Cost to Explode3Cost. Anything else gives 0.
  return index >= 0 && index < 3 ? explodeCost_[index] : 0;
}

int GameInfo::getLongChainForText(int index) const {
  return index == 0 || index == 1 ? longChainForText_[index] : 0;
}

// ---------------------------------------------------------------- players

void GameInfo::RefreshActivePlayer() {
  // With no profiles, activePlayer_ is left as it is, which may still be the anonymous record.
  if (players_.empty()) return;
  // Texts show the name with any "#" removed. Formatted texts are laid out again so they pick up
  // the new value.
  Gui().SetTextVariable("PlayerName", ShownPlayerName(activePlayerName_));
  Gui().RelayoutFormattedTexts();
  auto it = players_.find(activePlayerName_);
  // An unknown name leaves no bound profile.
  activePlayer_ = it == players_.end() ? nullptr : &it->second;
}

bool GameInfo::AddNewPlayer(const std::string& name) {
  if (players_.count(name) || name.find('#') != std::string::npos) return false;
  // Inserted before RefreshActivePlayer so the new name is found and bound. players_[name] then
  // reaches the same record.
  players_.emplace(name, Player{});
  activePlayerName_ = name;
  RefreshActivePlayer();
  Player& player = players_[name];
  player.StartFresh();
  player.highScoresId = TakeFreeHighScoresId();
  player.variables.setInt(PlayerVar::kSavedInfo, 0);
  return true;
}

void GameInfo::DeletePlayer(const std::string& name) {
  auto it = players_.find(name);
  if (it == players_.end()) return;
  // The player's saved game file is removed with the profile.
  const std::string savedGame = SavedGamePath(name);
  if (Files::FileExists(savedGame)) std::remove(savedGame.c_str());
  // The active name stays (the profile screen chooses another one next); the reference
  // must not outlive the record.
  if (activePlayer_ == &it->second) activePlayer_ = nullptr;
  players_.erase(it);
}

void GameInfo::setActivePlayer(const std::string& name) {
  // The name is kept even when no profile has it, and activePlayer_ then becomes null.
  activePlayerName_ = name;
  Log().Print(W("Выбран игрок: ") + name);
  RefreshActivePlayer();
}

std::string GameInfo::getPlayerName(int index) const {
  if (index < 0 || index >= getNumberOfPlayers()) return "";
  // std::next walks the map one step at a time, so this takes index steps in name order.
  return std::next(players_.begin(), index)->first;
}

void GameInfo::setHintsEnabled(bool enabled) {
  if (activePlayer_) activePlayer_->variables.setBool(PlayerVar::kHintsEnabled, enabled);
}

bool GameInfo::isHintsEnabled() {
  return activePlayer_ && activePlayer_->variables.getBool(PlayerVar::kHintsEnabled);
}

int GameInfo::getLevel() {
  return activePlayer_ ? activePlayer_->variables.getInt(PlayerVar::kLevel) : 0;
}

int GameInfo::getScore() {
  return activePlayer_ ? activePlayer_->variables.getInt(PlayerVar::kScore) : 0;
}

void GameInfo::setScore(int score) {
  if (activePlayer_) activePlayer_->variables.setInt(PlayerVar::kScore, score);
}

bool GameInfo::isFirstUsingBonus(int index) {
  return activePlayer_ && activePlayer_->variables.getBool(PlayerVar::FirstUsingBonus(index));
}

void GameInfo::ResetFirstUsingBonus(int index) {
  if (activePlayer_) activePlayer_->variables.setBool(PlayerVar::FirstUsingBonus(index), false);
}

bool GameInfo::isWelcomeBack() {
  return activePlayer_ && activePlayer_->variables.getBool(PlayerVar::kWelcomeBack);
}

int GameInfo::getSavedInfo() {
  return activePlayer_ ? activePlayer_->variables.getInt(PlayerVar::kSavedInfo) : 0;
}

void GameInfo::setSavedInfo(int savedInfo) {
  if (activePlayer_) activePlayer_->variables.setInt(PlayerVar::kSavedInfo, savedInfo);
}

// ---------------------------------------------------------------- level sequencing

void GameInfo::setLevel(int level) {
  if (activePlayer_) activePlayer_->variables.setInt(PlayerVar::kLevel, level);
}

// Without an active profile getLevel gives 0 and setLevel ignores the write, so nothing changes.
void GameInfo::IncLevel() { setLevel(getLevel() + 1); }

bool GameInfo::NeedStartISpyLevel() {
  if (!activePlayer_) return false;
  return LevelSequence::IsHiddenObjectDue(getLevel(), getCompletedISpyLevels());
}

int GameInfo::getCompletedISpyLevels() {
  return activePlayer_ ? activePlayer_->variables.getInt(PlayerVar::kCompleteISpyLevels) : 0;
}

void GameInfo::CompleteISpyLevel() {
  if (!activePlayer_) return;
  activePlayer_->variables.setInt(PlayerVar::kCompleteISpyLevels, getCompletedISpyLevels() + 1);
  // SavedInfo 2 is the books-menu value listed in the header.
  setSavedInfo(2);  // the books menu holds the game
}

int GameInfo::getCurrentBook() { return LevelSequence::Book(getLevel()); }

LevelSequence::LevelKind GameInfo::getNextLevelKind() {
  return LevelSequence::NextLevelKind(getLevel(), getCompletedISpyLevels());
}

// A negative TableRow means the level is outside the tables. For example, a per-level factor of
// 1.5 and AddBonusK 2.0 give 3.0.
float GameInfo::getAddBonusK(int k, int level) const {
  const int row = LevelSequence::TableRow(level);
  if (row < 0 || k < 0 || k > 3) return 0.0f;
  return levelMap_.At(row).addBonusK[k] * addBonusK_[k];
}

float GameInfo::getMaybeMoveHintTime(int level) const {
  const int row = LevelSequence::TableRow(level);
  // Levels outside the tables use 10.
  return row < 0 ? 10.0f : levelMap_.At(row).maybeMoveHintTime;
}

std::string GameInfo::getMusicTrack(int index) const {
  if (index < 0 || index >= static_cast<int>(musicTracks_.size())) return "";
  return musicTracks_[index];
}

void GameInfo::FadeInGameTrack() {
  const std::string track = getMusicTrack(LevelSequence::MusicTrackIndex(getLevel()));
  // With no track named, currentGameTrack_ keeps the previous track.
  if (track.empty()) return;
  currentGameTrack_ = track;
  Sound().FadeInTrack(track, 2.0f, true);
}

// The track starts muted at volume 0, and SetEnergyMoveVolume raises it later.
void GameInfo::PlayEnergyMoveTrack() {
  const std::string track =
      "EnergyMove" + IntToString(LevelSequence::EnergyMoveTrackNumber(getLevel()));
  Sound().PlayTrackMuted(track, true);
  Sound().SetTrackVolume(track, 0);
}

void GameInfo::StopEnergyMoveTrack() {
  Sound().StopTrack("EnergyMove" +
                    IntToString(LevelSequence::EnergyMoveTrackNumber(getLevel())));
}

void GameInfo::SetEnergyMoveVolume(int volume) {
  // book is the 0-based index of the track. book 1 is "EnergyMove2".
  const int book = LevelSequence::EnergyMoveTrackNumber(getLevel()) - 1;
  // The second book's track plays at 60 % of the asked volume.
  if (book == 1) volume = static_cast<int>(static_cast<float>(volume) * 0.6f);
  Sound().SetTrackVolume("EnergyMove" + IntToString(book + 1), volume);
}

std::vector<std::string> GameInfo::BooksAndBonusGroups() {
  const int level = getLevel();
  std::vector<std::string> groups;
  if (LevelSequence::IsDifferencesLevel(level)) groups.push_back("BonusLevelRes");
  groups.push_back("BooksLayerRes");
  // Capped at kBooks. For example, Book(level) 1 gives "Book1" and "Book2".
  const int books = std::min(LevelSequence::Book(level) + 1, LevelSequence::kBooks);
  for (int i = 1; i <= books; ++i) groups.push_back("Book" + IntToString(i));
  return groups;
}

void GameInfo::UploadBooksAndBonus() {
  for (const std::string& group : BooksAndBonusGroups()) Resources().UploadResourceGroup(group);
}

void GameInfo::PrepareBooksAndBonus() {
  for (const std::string& group : BooksAndBonusGroups()) Resources().PrepareResourceGroup(group);
}

// Every book group is released whatever the level, so groups uploaded at any earlier level are
// freed too.
void GameInfo::ReleaseBooksAndBonus() {
  Resources().ReleaseResourceGroup("BonusLevelRes");
  Resources().ReleaseResourceGroup("BooksLayerRes");
  for (int i = 1; i <= LevelSequence::kBooks; ++i)
    Resources().ReleaseResourceGroup("Book" + IntToString(i));
}

// ---------------------------------------------------------------- high scores

void GameInfo::AddResultToHighScores() {
  // The anonymous record of a store without players is not a profile: it owns no line.
  if (!activePlayer_ || activePlayer_ == &anonymousPlayer_) return;
  highScores_.AddResult(activePlayer_->highScoresId, activePlayerName_, getLevel(), getScore());
}

int GameInfo::TakeFreeHighScoresId() {
  // An absent setting reads as 0, so the first id is 0. For example, a stored 7 returns 7 and
  // stores 8; at INT_MAX, with ids 0, 1 and 3 held, the result is 2 and 3 is stored.
  int id = settings_.getInt("FirstFreeHighScoresID");
  // A counter at the end of the int range (or below 0) starts again at the lowest id no
  // player holds; the sum is taken in 64 bits.
  if (id < 0 || int64_t(id) + 1 > INT_MAX) {
    std::set<int> taken;
    for (const auto& entry : players_) taken.insert(entry.second.highScoresId);
    id = 0;
    while (taken.count(id)) ++id;
  }
  settings_.setInt("FirstFreeHighScoresID", int(int64_t(id) + 1));
  return id;
}

// ---------------------------------------------------------------- hints

void GameInfo::AddShowedHint(const std::string& id) {
  if (activePlayer_) activePlayer_->showedHints.insert(id);
}

bool GameInfo::isHintShowed(const std::string& id) {
  return activePlayer_ && activePlayer_->showedHints.count(id) != 0;
}

void GameInfo::ClearShowedHints() {
  if (activePlayer_) activePlayer_->showedHints.clear();
}

// ---------------------------------------------------------------- log report

std::string GameInfo::GetMyDocumentsFolder() const { return LogReport::DocumentsFolder(); }

void GameInfo::SendLogReport() {
  // Only "true" or "1" enables the report, through IsTrueText.
  if (!settings_.getBool("NeedZipLog")) return;
  const std::string documents = GetMyDocumentsFolder();
  // Without a documents folder nothing is packed.
  if (documents.empty()) return;
  const std::string folder = documents + "/Glimmerwood";
  Files::CreateFolderPath(folder);
  const std::string archive = folder + "/log.zip";
  // Any archive from an earlier report is removed first.
  std::remove(archive.c_str());

  std::string savedGame;
  // The anonymous record has no saved game. A path whose file does not exist is cleared so the
  // command gets no saved game.
  if (activePlayer_ && activePlayer_ != &anonymousPlayer_) {
    savedGame = SavedGamePath(activePlayerName_);
    if (!Files::FileExists(savedGame)) savedGame.clear();
  }
  ProcessLauncher& launcher = launcher_ ? *launcher_ : DefaultProcessLauncher();
  // When the archiver does not start, the address is not opened either.
  if (!launcher.Start(LogReport::ArchiveCommand(archive, GetDataFolder(), savedGame))) return;
  const std::string address = settings_.getString("ZipReportTo");
  // Only a web address is handed to xdg-open.
  if (LogReport::IsWebAddress(address)) launcher.Start({"xdg-open", address});
}

GameInfo& GetGameInfo() {
  // A function-local static, built on the first call and shared by all callers afterwards.
  static GameInfo gameInfo;
  return gameInfo;
}
