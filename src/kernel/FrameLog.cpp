/*
 * Times each frame from the end of the previous one and writes a line through the sink for frames
 * longer than the threshold. FrameBegin marks the start, PhaseEnd closes consecutive named phases,
 * and Note and Scope collect timed work. FrameEnd then measures, reports and resets. Every call
 * returns at once while the log is disabled.
 */
#include "kernel/FrameLog.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "kernel/HtmlLog.h"

namespace {

double Milliseconds(FrameLog::Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// The processor time of the whole process (the software renderer's threads included): a
// long frame with little of it was waiting for the processor, not working.
double ProcessCpuMilliseconds() {
  timespec t{};
  // The POSIX process clock gives seconds and nanoseconds; 2 s and 500000 ns become 2000.5 ms.
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) * 1e-6;
}

// The longest pieces of work a line names.
constexpr size_t kNotesPerLine = 10;

}  // namespace

FrameLog& FrameLog::Get() {
  static FrameLog log;
  return log;
}

void FrameLog::Enable(double thresholdMs, Sink sink) {
  on_ = true;
  thresholdMs_ = thresholdMs;
  sink_ = std::move(sink);
  // Frame numbering and the previous-end reference restart, so the first frame after enabling is
  // measured from its own FrameBegin.
  frames_ = 0;
  havePreviousEnd_ = false;
  phases_.clear();
  notes_.clear();
}

void FrameLog::Disable() {
  on_ = false;
  sink_ = nullptr;
  phases_.clear();
  notes_.clear();
}

void FrameLog::EnableFromEnvironment() {
  const char* value = std::getenv("GLIMMERWOOD_FRAME_LOG");
  // An unset or empty variable leaves the log off. A value that does not parse as a positive
  // number, such as "yes", gives the 50 ms default.
  if (!value || !*value) return;
  const double threshold = std::strtod(value, nullptr);
  Enable(threshold > 0 ? threshold : 50.0, [](const std::string& line) { Log().Write(line, "Red"); });
  // The threshold is printed truncated: 12.7 shows as 12.
  Log().Print("Frame log: frames over " + std::to_string(int(thresholdMs_)) + " ms are written");
}

void FrameLog::FrameBegin() {
  if (!on_) return;
  frameStart_ = phaseStart_ = Clock::now();
  phases_.clear();
  if (!havePreviousEnd_) {
    // The first frame counts from its own start: what came before it is loading.
    previousEnd_ = frameStart_;
    previousCpu_ = ProcessCpuMilliseconds();
    havePreviousEnd_ = true;
  }
}

void FrameLog::PhaseEnd(const char* phase) {
  if (!on_) return;
  const Clock::time_point now = Clock::now();
  phases_.push_back({phase, Milliseconds(now - phaseStart_)});
  phaseStart_ = now;
}

void FrameLog::Note(const std::string& what, double milliseconds) {
  // Work under one millisecond is not kept.
  if (!on_ || milliseconds < 1.0) return;
  notes_.push_back({what, milliseconds});
}

void FrameLog::FrameEnd() {
  if (!on_) return;
  const Clock::time_point now = Clock::now();
  ++frames_;
  // Without an earlier end (FrameEnd with no FrameBegin since Enable), total is 0 and the frame is
  // never reported.
  const double total = havePreviousEnd_ ? Milliseconds(now - previousEnd_) : 0.0;
  const double cpu = ProcessCpuMilliseconds();
  if (total > thresholdMs_ && sink_) {
    char head[128];
    std::snprintf(head, sizeof head, "frame %lld: %.1f ms, processor %.1f ms (events %.1f",
                  (long long)frames_, total, cpu - previousCpu_, Milliseconds(frameStart_ - previousEnd_));
    std::string line = head;
    for (const Entry& phase : phases_) {
      std::snprintf(head, sizeof head, ", %s %.1f", phase.what.c_str(), phase.milliseconds);
      line += head;
    }
    line += ")";
    // A stable sort keeps equally long notes in the order they were made. Only the first ten are
    // named, so 13 notes end in "; 3 more".
    std::stable_sort(notes_.begin(), notes_.end(),
                     [](const Entry& a, const Entry& b) { return a.milliseconds > b.milliseconds; });
    for (size_t i = 0; i < notes_.size() && i < kNotesPerLine; ++i) {
      std::snprintf(head, sizeof head, " %.1f ms", notes_[i].milliseconds);
      line += (i == 0 ? ": " : "; ") + notes_[i].what + head;
    }
    if (notes_.size() > kNotesPerLine)
      line += "; " + std::to_string(notes_.size() - kNotesPerLine) + " more";
    sink_(line);
  }
  // Notes are cleared after every frame, reported or not; phases are cleared at the next
  // FrameBegin.
  notes_.clear();
  previousEnd_ = now;
  previousCpu_ = cpu;
  havePreviousEnd_ = true;
}

FrameLog::Scope::~Scope() {
  // The note goes through Note, which drops it when the scope took under 1 ms.
  if (timing_) FrameLog::Get().Note(what_, Milliseconds(Clock::now() - start_));
}
