#pragma once

// The developer statistics (the per-player table, the play log and the counting that feeds
// them) run only under this switch. It is off in the game; nothing in the game turns it on.
constexpr bool levelStatisticsEnabled = false;

// The switch as the code consults it: the constant, or a test that turned it on.
bool LevelStatisticsOn();
// Tests only.
void SetLevelStatisticsForTests(bool on);
