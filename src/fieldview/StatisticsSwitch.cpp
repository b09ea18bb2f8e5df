/*
 * Keeps the test override and answers the switch from it and the constant.
 */
#include "fieldview/StatisticsSwitch.h"

namespace {
bool testOverride = false;
}

bool LevelStatisticsOn() { return levelStatisticsEnabled || testOverride; }

void SetLevelStatisticsForTests(bool on) { testOverride = on; }
