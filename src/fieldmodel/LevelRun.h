#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "fieldmodel/FieldRecords.h"
#include "fieldmodel/FieldTypes.h"
#include "gameinfo/DataElemMap.h"

// The run of one level: which level, whether it runs, is paused, won or lost, the score and
// the times, the steps of its end, the bonus panel's slots, the bonus log, the statistics
// and the timed events.
struct LevelRun {
  int BonusSlotCount() const { return static_cast<int>(bonusSlots.size()); }
  // The book whose energy pictures and symbols the field shows (level number div 20).
  int FieldBook() const { return std::clamp(levelNumber / 20, 0, 3); }
  // The statistics of a fresh level: no tries, no restarts, no chains, no cells removed.
  void ResetStatistics();
  // The statistics key that counts the removed chains of that length (3..12).
  static std::string ChainKey(int length);
  // The developer's table of all levels: its header line, and one row of 21 fields read
  // (false when the text holds fewer) and written.
  static std::string StatisticsHeader();
  static bool ParseStatisticsRow(DataElemMap& row, const std::string& text);
  static std::string FormatStatisticsRow(DataElemMap& row);
  // Every timed event armed again with its full period.
  void ResetTimedEvents();

  // Level names that "StartDemoLevel" cycles through (FieldMessages.cpp).
  std::vector<std::string> levelNames;
  int32_t levelNameIndex = 0;
  // The level last asked for, its number; a demonstration level was dealt once.
  std::string levelName;
  int32_t levelNumber = 0;
  bool demoLevelStarted = false;
  // A level was started (or a demonstration level dealt): until then the frame moves
  // nothing, so a field that only shows a level (editors, developer views) stays as set.
  bool levelRunning = false;
  // The first move was made.
  bool playStarted = false;
  // Blocking and pause.
  int32_t blockCount = 0;
  bool paused = false;
  // The level's end: won, lost, completed; the chips shrink away.
  bool levelWon = false;
  bool levelLost = false;
  bool levelCompleted = false;
  bool chipsShrinking = false;
  // The step player of the level end, and the track it plays.
  std::vector<LevelEndStep> levelEndSteps;
  int32_t levelEndStepIndex = -1;
  bool levelEndActive = false;
  std::string levelEndTrack;
  // Score: the player's, the counter shown, this level's points, its longest chain.
  int32_t score = 0;
  int32_t shownScore = 0;
  int32_t levelPoints = 0;
  int32_t longestChain = 0;
  // The field clock (FieldUpdate.cpp).
  float fieldTime = 0;
  // The level's time and idle time, the time-out warning and music, the time bonus.
  float levelTime = 0;
  float idleTime = 0;
  bool timeOutWarned = false;
  bool timeOutMusic = false;
  bool timeBonusRunning = false;
  float timeBonusTick = 0;
  // The bonus panel's slots (field/BonusPanel.h), the bonus slot of each chip kind,
  // the selection, hover and glow, the tool tip's clock and the slot charged last.
  std::vector<BonusSlot> bonusSlots;
  std::array<int32_t, 64> kindBonusSlot{};
  int32_t selectedBonus = -1;
  int32_t hoveredBonus = -1;
  int32_t glowingBonus = -1;
  float tooltipTimer = 0;
  float selectionGlow = 0;
  int32_t lastChargedSlot = 0;
  // First cell picked for the two-cell panel bonus; negative while none (FieldInput.cpp).
  int32_t bonusTargetColumn = -1;
  int32_t bonusTargetRow = -1;
  // Presses of the spade on a cell it cannot dig while the fairy shows.
  int32_t wrongSpadeClicks = 0;
  // Flags that controllers hold while they run: a line bonus burns, a tool tip shows.
  bool lineBonusRunning = false;
  bool toolInfoShown = false;
  // The bonus log, the level statistics (field/LevelStatistics.cpp) and the wise-tip
  // triggers (TimedEvents.cpp).
  std::vector<BonusLogEntry> bonusLog;
  DataElemMap statistics;
  std::vector<TimedEvent> timedEvents;
};
