/*
 * Implements the fairy's data side: the start state, a visibility that switches at once because no
 * figure is drawn, and a job queue. NextJob moves the front step of the queue into the current
 * step and marks it delivered. RecordingFaerie wraps each operation: it appends a text form of the
 * call to calls, then runs the base, so a test can check both the call order and the resulting
 * state. GetFaerie returns the fairy set by SetFaerie, or else a function-local default.
 */
#include "kernel/Faerie.h"

#include <cmath>

#include "kernel/Interpolation.h"
#include "kernel/Xml.h"

Faerie::Faerie() = default;

// Init and ClearJobs both draw a fresh delay with RandomFloat(5, 10).
void Faerie::DrawIdleDelay() { idleDelay_ = RandomFloat(5.0f, 10.0f); }

void Faerie::Init() {
  visibility_ = kHidden;
  position_ = Position{400.0f, 300.0f};
  speed_ = 0.4f;
  progress_ = 0.0f;
  effectAlpha_ = 0.0f;
  wand_ = true;
  wandEffectOff_ = false;
  // A target below -900 counts as unset, so the next AddMoveJob without a start begins from her
  // position.
  lastMoveTarget_ = Position{kNoCoordinate, kNoCoordinate};
  jobs_.clear();
  current_ = HintRequest();
  DrawIdleDelay();
}

void Faerie::Show(bool /*immediately*/, bool /*noEffect*/) {
  // Without a figure to fade in, appearing ends at once.
  if (visibility_ != kShown) visibility_ = kShown;
}

void Faerie::Hide(bool atOnce, bool /*silent*/) {
  // A second Hide while hidden or disappearing changes nothing, not even the queue.
  if (visibility_ == kHidden || visibility_ == kDisappearing) return;
  // A gradual hide drops the queue and marks the current step's hint and end message done, so
  // nothing waits on them. atOnce leaves both untouched.
  if (!atOnce) {
    jobs_.clear();
    current_.hintDone = true;
    current_.hintHold = false;
    current_.endMessageDone = true;
  }
  // Without a figure to fade out, disappearing ends at once.
  visibility_ = kHidden;
}

void Faerie::ClearJobs() {
  jobs_.clear();
  // GoIdle is virtual; RecordingFaerie skips recording this inner call.
  GoIdle();
  current_.hintHold = false;
  current_.hintDone = true;
  current_.endMessageDone = true;
  lastMoveTarget_ = Position{kNoCoordinate, kNoCoordinate};
  DrawIdleDelay();
}

void Faerie::AddMoveJob(float x, float y, float time, float startX, float startY) {
  // Only a given start x counts; then the start y is taken as given too.
  Position start{startX, startY};
  // Example: right after Init, AddMoveJob(100, 200, 1) starts at (400, 300). A following
  // AddMoveJob(50, 50, 1) starts at (100, 200), the previous target.
  if (startX < -900.0f) {
    start = lastMoveTarget_;
    if (lastMoveTarget_.x < -900.0f)
      start = Position{std::trunc(position_.x), std::trunc(position_.y)};
  }
  HintRequest step;
  step.type = HintRequest::kMove;
  step.AddPoint(start.x, start.y);
  step.AddPoint(x, y);
  step.time = time;
  jobs_.push_back(step);
  // Every move's target, whatever its start, becomes the start of the next move that is given
  // none.
  lastMoveTarget_ = Position{x, y};
}

void Faerie::AddPlayJob(const std::string& animation, int loops) {
  HintRequest step;
  step.type = HintRequest::kPlay;
  step.animation = animation;
  step.loops = loops;
  jobs_.push_back(step);
}

// lastMoveTarget_ is not touched here, so the next AddMoveJob still chains from the target of the
// last AddMoveJob.
void Faerie::AddJob(const HintRequest& step) { jobs_.push_back(step); }

void Faerie::NextJob() {
  if (jobs_.empty()) {
    // On an empty queue the current step becomes a default HintRequest.
    current_ = HintRequest();
    return;
  }
  // Nothing plays here: the step counts as delivered.
  current_ = jobs_.front();
  jobs_.pop_front();
  // With both flags set, CurrentStepDone reports true at once.
  current_.endMessageDone = true;
  current_.hintDone = true;
}

namespace {
// Booleans are recorded as 1 and 0: Hide(true, false) records "Hide(1,0)".
std::string Flag(bool b) { return b ? "1" : "0"; }
}  // namespace

void RecordingFaerie::Init() {
  calls.push_back("Init()");
  Faerie::Init();
}
// The load calls are only recorded, and the base versions do nothing.
void RecordingFaerie::LoadSkeletons() { calls.push_back("LoadSkeletons()"); }
void RecordingFaerie::LoadAnimations(const std::string& file) {
  calls.push_back("LoadAnimations(" + file + ")");
}
void RecordingFaerie::LoadJobPresets(const std::string& file) {
  calls.push_back("LoadJobPresets(" + file + ")");
}
void RecordingFaerie::Show(bool immediately, bool noEffect) {
  calls.push_back("Show(" + Flag(immediately) + "," + Flag(noEffect) + ")");
  Faerie::Show(immediately, noEffect);
}
void RecordingFaerie::Hide(bool atOnce, bool silent) {
  calls.push_back("Hide(" + Flag(atOnce) + "," + Flag(silent) + ")");
  Faerie::Hide(atOnce, silent);
}
void RecordingFaerie::ClearJobs() {
  calls.push_back("ClearJobs()");
  // Only what callers ask for is recorded, not the idle return inside.
  insideClearJobs_ = true;
  Faerie::ClearJobs();
  insideClearJobs_ = false;
}
void RecordingFaerie::AddMoveJob(float x, float y, float time, float startX, float startY) {
  calls.push_back("AddMoveJob(" + FloatToString(x) + "," + FloatToString(y) + "," +
                  FloatToString(time) + "," + FloatToString(startX) + "," +
                  FloatToString(startY) + ")");
  Faerie::AddMoveJob(x, y, time, startX, startY);
}
void RecordingFaerie::AddPlayJob(const std::string& animation, int loops) {
  calls.push_back("AddPlayJob(" + animation + "," + IntToString(loops) + ")");
  Faerie::AddPlayJob(animation, loops);
}
void RecordingFaerie::AddJob(const HintRequest& step) {
  // A step is recorded only by its numeric type and its animation name.
  calls.push_back("AddJob(" + IntToString(step.type) + "," + step.animation + ")");
  Faerie::AddJob(step);
}
// Presets are only recorded. No step is queued, so LastJob stays as it was.
void RecordingFaerie::AddJobPreset(const std::string& name) {
  calls.push_back("AddJobPreset(" + name + ")");
}
void RecordingFaerie::GoIdle() {
  if (!insideClearJobs_) calls.push_back("GoIdle()");
  Faerie::GoIdle();
}
void RecordingFaerie::SetMode(int mode) {
  calls.push_back("SetMode(" + IntToString(mode) + ")");
  Faerie::SetMode(mode);
}
// Only recorded; the base draws nothing.
void RecordingFaerie::Draw() { calls.push_back("Draw()"); }
Faerie::Position RecordingFaerie::GetWandPositionInPose(const std::string& animation,
                                                        float time) {
  calls.push_back("GetWandPositionInPose(" + animation + "," + FloatToString(time) + ")");
  return Faerie::GetWandPositionInPose(animation, time);
}
Faerie::Position RecordingFaerie::GetHeadPositionInPose(const std::string& animation,
                                                        float time) {
  calls.push_back("GetHeadPositionInPose(" + animation + "," + FloatToString(time) + ")");
  return Faerie::GetHeadPositionInPose(animation, time);
}
void RecordingFaerie::EnableWingSound(bool on) {
  calls.push_back("EnableWingSound(" + Flag(on) + ")");
  Faerie::EnableWingSound(on);
}
void RecordingFaerie::NextJob() {
  calls.push_back("NextJob()");
  Faerie::NextJob();
}
void RecordingFaerie::SetHandPosition(float x, float y) {
  calls.push_back("SetHandPosition(" + FloatToString(x) + "," + FloatToString(y) + ")");
  Faerie::SetHandPosition(x, y);
}

namespace {
Faerie*& Installed() {
  static Faerie* installed = nullptr;
  return installed;
}
}  // namespace

Faerie& GetFaerie() {
  // An installed fairy is used through the pointer alone; it is neither copied nor owned, so it
  // has to outlive its use.
  static Faerie quiet;
  return Installed() ? *Installed() : quiet;
}

// Passing nullptr makes GetFaerie fall back to the default fairy.
void SetFaerie(Faerie* faerie) { Installed() = faerie; }
