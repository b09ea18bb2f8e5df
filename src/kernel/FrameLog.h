#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A log of slow frames, for finding hitches. Off unless asked for: GLIMMERWOOD_FRAME_LOG=<ms>
// in the environment writes every frame longer than that many milliseconds to the program's
// log, and a benchmark may turn it on with a sink of its own. A frame's time is the wall time
// from the end of the frame before to its own end (the events between frames included); its
// line gives the processor time the process spent meanwhile (little of it: the frame waited
// for the processor), where the time went (events, then the frame's phases) and the
// long pieces of work noted during it: resource uploads and releases, picture files read,
// script functions, a cross-fade's midpoint.
//
// While it is off every call returns at once, so the notes may stay in the code.
class FrameLog {
 public:
  using Clock = std::chrono::steady_clock;
  using Sink = std::function<void(const std::string& line)>;

  static FrameLog& Get();

  // Turns the log on: frames over thresholdMs go to sink.
  void Enable(double thresholdMs, Sink sink);
  void Disable();
  // GLIMMERWOOD_FRAME_LOG=<ms>: on, writing to the program's log (called once at start).
  void EnableFromEnvironment();
  bool IsOn() const { return on_; }

  // The frame loop's marks: the start of a frame, the end of one of its phases, its end.
  void FrameBegin();
  void PhaseEnd(const char* phase);
  void FrameEnd();

  // Notes a piece of work of the current frame that took the given time; pieces shorter than
  // a millisecond are left out.
  void Note(const std::string& what, double milliseconds);

  // Times a piece of work and notes it (only while the log is on).
  class Scope {
   public:
    // what is asked for only when the log is on.
    template <class Describe>
    explicit Scope(Describe describe) {
      if (FrameLog::Get().IsOn()) {
        what_ = describe();
        start_ = Clock::now();
        timing_ = true;
      }
    }
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    std::string what_;
    Clock::time_point start_;
    bool timing_ = false;
  };

  // The frame count since the log was turned on.
  int64_t Frames() const { return frames_; }

 private:
  struct Entry {
    std::string what;
    double milliseconds;
  };

  bool on_ = false;
  double thresholdMs_ = 50.0;
  Sink sink_;
  int64_t frames_ = 0;
  bool havePreviousEnd_ = false;
  Clock::time_point previousEnd_, frameStart_, phaseStart_;
  double previousCpu_ = 0.0;
  std::vector<Entry> phases_;
  std::vector<Entry> notes_;
};
