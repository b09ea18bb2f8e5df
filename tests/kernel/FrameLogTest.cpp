// The slow-frame log the benchmarks turn on: what a written frame says, and that it costs
// nothing while it is off.
#include "kernel/FrameLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class FrameLogTest : public ::testing::Test {
 protected:
  // FrameLog is one shared instance, so each test disables it afterwards to keep its sink, which
  // captures this fixture, from receiving any later test's lines.
  void TearDown() override { FrameLog::Get().Disable(); }
  void On(double thresholdMs) {
    // The threshold is in milliseconds; each frame slow enough to be written goes to the sink as a
    // single line.
    FrameLog::Get().Enable(thresholdMs, [this](const std::string& line) { lines.push_back(line); });
  }
  // Every frame has one phase, "update", closed after its notes, which is why the written line
  // names that phase.
  static void Frame(const std::vector<std::pair<std::string, double>>& notes) {
    FrameLog& log = FrameLog::Get();
    log.FrameBegin();
    for (const auto& note : notes) log.Note(note.first, note.second);
    log.PhaseEnd("update");
    log.FrameEnd();
  }
  std::vector<std::string> lines;
};

TEST_F(FrameLogTest, ASlowFrameIsWrittenWithItsLongestWorkFirstAndOnlyItsOwn) {
  // No frame can take less than a negative time, so every frame passes the threshold and is
  // written.
  On(-1.0);  // every frame is slow
  Frame({{"upload group A", 30.0}, {"tiny", 0.5}, {"script B", 80.0}});
  Frame({});
  ASSERT_EQ(2u, lines.size());
  EXPECT_EQ(0u, lines[0].find("frame 1: ")) << lines[0];
  EXPECT_NE(std::string::npos, lines[0].find("(events ")) << lines[0];
  EXPECT_NE(std::string::npos, lines[0].find(", update ")) << lines[0];
  EXPECT_NE(std::string::npos, lines[0].find("): script B 80.0 ms; upload group A 30.0 ms")) << lines[0];
  // The 0.5 ms note is left out of the line, while the larger notes are listed longest first.
  EXPECT_EQ(std::string::npos, lines[0].find("tiny")) << lines[0];
  EXPECT_EQ(0u, lines[1].find("frame 2: ")) << lines[1];
  // Notes belong to the frame they were made in; frame 2 lists nothing from frame 1.
  EXPECT_EQ(std::string::npos, lines[1].find("script B")) << lines[1];

  // Frames under the threshold are not written.
  On(1e9);
  Frame({{"script B", 80.0}});
  EXPECT_EQ(2u, lines.size());
}

TEST_F(FrameLogTest, WhileOffNothingIsDescribedNotedOrWritten) {
  bool described = false;
  {
    // While logging is off, the Scope's describing function is never called, so building the text
    // costs nothing.
    FrameLog::Scope scope([&] {
      described = true;
      return std::string("work");
    });
  }
  EXPECT_FALSE(described);
  // A note made while logging is off is dropped, not saved up for the next frame that logs.
  FrameLog::Get().Note("work", 100.0);
  On(-1.0);
  Frame({});
  ASSERT_EQ(1u, lines.size());
  EXPECT_EQ(std::string::npos, lines[0].find("work")) << lines[0];
  FrameLog::Get().Disable();
  Frame({{"work", 100.0}});
  EXPECT_EQ(1u, lines.size());
}

}  // namespace
