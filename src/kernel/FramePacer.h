#pragma once
#include <cstdint>

// Holds a loop to at most a given number of frames a second. Where presenting a frame
// returns at once (no vertical sync: software rendering, virtual displays, some drivers) the
// loop would otherwise draw frames nobody sees and keep processors busy; after each frame the
// pacer sleeps out what is left of that frame's share of the second. Where presenting waits
// for the display, nothing is left to sleep.
class FramePacer {
 public:
  static constexpr int kDefaultLimit = 60;

  // 0 or less: no limit.
  void SetLimit(int framesPerSecond) {
    limit_ = framesPerSecond;
    started_ = false;
  }
  int Limit() const { return limit_; }
  // Called when a frame has been presented: waits until the next frame may begin. A frame
  // that ran late starts the count afresh instead of making the next ones hurry.
  void FrameDone();

 private:
  int limit_ = kDefaultLimit;
  bool started_ = false;
  int64_t next_ = 0;  // counter value at which the next frame may begin
};
