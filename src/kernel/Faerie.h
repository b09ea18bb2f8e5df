#pragma once
#include <deque>
#include <string>
#include <vector>

#include "kernel/HintRequest.h"

// The fairy guide as the engine sees her: her job queue of HintRequest steps, her
// visibility, position and wand, and the operations the engine's screens, fades and
// scripts call. This base keeps the data side (queue, position, states) and shows nothing;
// the animated fairy overrides the operations and draws her.
class Skeleton;

class Faerie {
 public:
  enum Visibility { kShown = 0, kAppearing = 1, kHidden = 2, kDisappearing = 3 };
  enum Mode { kMove = 0, kPlay = 1, kFrozen = 2, kIdle = 3 };
  struct Position {
    float x = 0.0f, y = 0.0f;
  };
  // A start coordinate below -900 means "none given".
  static constexpr float kNoCoordinate = -1000.0f;

  Faerie();
  virtual ~Faerie() = default;

  // Start state: hidden at (400, 300), speed 0.4, no last move target, no jobs, a new idle
  // delay of 5 to 10 seconds.
  virtual void Init();
  virtual void LoadSkeletons() {}
  virtual void LoadAnimations(const std::string& /*file*/) {}
  virtual void LoadJobPresets(const std::string& /*file*/) {}
  // Nothing while shown. immediately shows her at once; otherwise she fades in, with the
  // appearing effect and sample unless noEffect.
  virtual void Show(bool immediately, bool noEffect);
  // Nothing when already hidden or disappearing. atOnce hides at once and does nothing
  // else; otherwise she starts disappearing and her job queue is emptied.
  virtual void Hide(bool atOnce, bool silent);
  bool IsShown() const { return visibility_ == kShown; }
  // How much of her shows, 0..1, while she fades in and out (the base: 1 when shown).
  virtual float FadeAlpha() const { return visibility_ == kShown ? 1.0f : 0.0f; }
  // Empties the queue, drops the current step's pending hint and end message, forgets the
  // last move target, returns her to idle and draws a new idle delay.
  virtual void ClearJobs();
  // Appends a move step from the start (given by startX; else the last move target; else
  // her position, truncated) to the target.
  virtual void AddMoveJob(float x, float y, float time, float startX = kNoCoordinate,
                          float startY = kNoCoordinate);
  // Appends a play step; loops -1 plays without end.
  virtual void AddPlayJob(const std::string& animation, int loops);
  // Appends a step the caller built.
  virtual void AddJob(const HintRequest& step);
  // Appends the steps of a named job preset.
  virtual void AddJobPreset(const std::string& /*name*/) {}
  virtual void EnableWingSound(bool on) { wingSound_ = on; }
  // Ends the current step and starts the next one of the queue (idle when it is empty).
  virtual void NextJob();
  virtual void GoIdle() { mode_ = kIdle; }
  virtual void SetMode(int mode) { mode_ = mode; }
  // Draws her; screens call it from their own Draw.
  virtual void Draw() {}

  virtual Position GetHandPosition() const { return position_; }
  virtual void SetHandPosition(float x, float y) { position_ = Position{x, y}; }
  // Relative to her position (without the skeleton's offset).
  virtual Position GetHeadPosition() const { return Position{}; }
  virtual Position GetWandPosition() const { return Position{}; }
  // The same points in the pose of an animation at a time fraction, without moving her.
  virtual Position GetWandPositionInPose(const std::string& /*animation*/, float /*time*/) {
    return Position{};
  }
  virtual Position GetHeadPositionInPose(const std::string& /*animation*/, float /*time*/) {
    return Position{};
  }
  // Her drawn skeleton (screens change the "Wand" bone's look); none without a figure.
  virtual Skeleton* GetSkeleton() { return nullptr; }

  // The last queued step, for SetEndMessage, SetHint and the like; none on an empty queue
  // (an unknown preset leaves it empty, and callers then skip their decoration).
  HintRequest* LastJob() { return jobs_.empty() ? nullptr : &jobs_.back(); }
  std::deque<HintRequest>& Jobs() { return jobs_; }
  const HintRequest& CurrentStep() const { return current_; }
  // Both flags of the current step: a press outside the hint bubble may pass through.
  bool CurrentStepDone() const { return current_.endMessageDone && current_.hintDone; }

  bool Wand() const { return wand_; }
  void SetWand(bool on) { wand_ = on; }
  int VisibilityState() const { return visibility_; }
  void SetVisibilityState(int state) { visibility_ = state; }
  Position GetPosition() const { return position_; }
  void SetPosition(float x, float y) { position_ = Position{x, y}; }
  Position LastMoveTarget() const { return lastMoveTarget_; }
  float Speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed; }
  float IdleDelay() const { return idleDelay_; }
  bool WingSound() const { return wingSound_; }
  float Progress() const { return progress_; }
  float EffectAlpha() const { return effectAlpha_; }
  const std::string& PlayName() const { return playName_; }
  bool WandEffectOff() const { return wandEffectOff_; }
  void SetWandEffectOff(bool off) { wandEffectOff_ = off; }
  int GetMode() const { return mode_; }
  int LoopsLeft() const { return loopsLeft_; }
  void SetLoopsLeft(int loops) { loopsLeft_ = loops; }

 protected:
  void DrawIdleDelay();

  std::deque<HintRequest> jobs_;
  HintRequest current_;
  bool wand_ = true;
  int visibility_ = kHidden;
  Position position_{400.0f, 300.0f};
  Position lastMoveTarget_{kNoCoordinate, kNoCoordinate};
  float speed_ = 0.4f;
  float idleDelay_ = 5.0f;
  bool wingSound_ = false;
  float progress_ = 0.0f;
  float effectAlpha_ = 0.0f;
  std::string playName_;
  bool wandEffectOff_ = false;
  int mode_ = kIdle;
  int loopsLeft_ = 0;
};

// Test double: records every operation as text ("Hide(1,0)", "AddPlayJob(UpMove,-1)")
// and keeps the data side of the base, whose fields a test may set directly.
class RecordingFaerie : public Faerie {
 public:
  void Init() override;
  void LoadSkeletons() override;
  void LoadAnimations(const std::string& file) override;
  void LoadJobPresets(const std::string& file) override;
  void Show(bool immediately, bool noEffect) override;
  void Hide(bool atOnce, bool silent) override;
  void ClearJobs() override;
  void AddMoveJob(float x, float y, float time, float startX = kNoCoordinate,
                  float startY = kNoCoordinate) override;
  void AddPlayJob(const std::string& animation, int loops) override;
  void AddJob(const HintRequest& step) override;
  void AddJobPreset(const std::string& name) override;
  void EnableWingSound(bool on) override;
  void NextJob() override;
  void GoIdle() override;
  void SetMode(int mode) override;
  void Draw() override;
  void SetHandPosition(float x, float y) override;
  Position GetWandPositionInPose(const std::string& animation, float time) override;
  Position GetHeadPositionInPose(const std::string& animation, float time) override;

  using Faerie::current_;
  using Faerie::effectAlpha_;
  using Faerie::loopsLeft_;
  using Faerie::mode_;
  using Faerie::playName_;
  using Faerie::progress_;

  std::vector<std::string> calls;

 private:
  bool insideClearJobs_ = false;
};

// The one fairy. Until the animated fairy is installed this is a Faerie that shows nothing.
Faerie& GetFaerie();
// Installs a fairy (not owned); nullptr restores the default one.
void SetFaerie(Faerie* faerie);
