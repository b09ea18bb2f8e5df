// The level run's own operations: the statistics of a fresh level and the timed events
// armed again.
#include "fieldmodel/LevelRun.h"

#include "kernel/Xml.h"

std::string LevelRun::ChainKey(int length) { return "NumberOfChain" + IntToString(length); }

void LevelRun::ResetStatistics() {
  statistics.Clear();
  statistics.setInt("NumTrys", 0);
  statistics.setInt("NumRestart", 0);
  for (int length = 3; length <= 12; ++length) statistics.setInt(ChainKey(length), 0);
  statistics.setInt("TotalSquares", 0);
}

void LevelRun::ResetTimedEvents() {
  for (TimedEvent& event : timedEvents) {
    event.countdown = event.period;
    event.active = true;
  }
}

