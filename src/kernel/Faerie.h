#pragma once
#include <deque>
#include <string>
#include <vector>

#include "kernel/HintRequest.h"

// The fairy guide as the engine sees her: her job queue of HintRequest steps, her
// visibility, position and wand, and the operations the engine's screens, fades and
// scripts call. This base keeps the data side (queue, position, states) and shows nothing;
// the animated fairy overrides the operations and draws her.
class Faerie {
 public:
  enum Visibility { kShown = 0, kAppearing = 1, kHidden = 2, kDisappearing = 3 };
  struct Position {
    float x = 0.0f, y = 0.0f;
  };
  // A start coordinate below this means "none given".
  static constexpr float kNoCoordinate = -1000.0f;

  Faerie();
  virtual ~Faerie() = default;

  // Start state: hidden at (400, 300), speed 0.4, no last move target, no jobs, a new idle
  // delay of 5 to 10 seconds.
  virtual void Init();
  virtual void LoadSkeletons() {}
  virtual void LoadAnimations(const std::string& /*file*/) {}
  virtual void LoadJobPresets(const std::string& /*file*/) {}
  // Nothing when already hidden or disappearing. atOnce hides at once and does nothing
  // else; otherwise she starts disappearing and her job queue is emptied.
  virtual void Hide(bool atOnce, bool silent);
  // Empties the queue, drops the current step's pending hint and end message, forgets the
  // last move target and draws a new idle delay.
  virtual void ClearJobs();
  // Appends a move step from the start (given; else the last move target; else her
  // position) to the target.
  virtual void AddMoveJob(float x, float y, float time, float startX = kNoCoordinate,
                          float startY = kNoCoordinate);
  // Appends a play step; loops -1 plays without end.
  virtual void AddPlayJob(const std::string& animation, int loops);
  virtual void EnableWingSound(bool on) { wingSound_ = on; }
  // Ends the current step and starts the next one of the queue (idle when it is empty).
  virtual void NextJob();
  virtual Position GetHandPosition() const { return position_; }
  virtual void SetHandPosition(float x, float y) { position_ = Position{x, y}; }
  // Relative to her position.
  virtual Position GetHeadPosition() const { return Position{}; }

  // The step the last Add...Job queued, for SetEndMessage, SetHint and the like. Without
  // queued steps, a scratch step that nobody plays.
  HintRequest& LastJob();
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
  float IdleDelay() const { return idleDelay_; }
  bool WingSound() const { return wingSound_; }

 protected:
  void DrawIdleDelay();

  std::deque<HintRequest> jobs_;
  HintRequest current_;
  HintRequest scratch_;
  bool wand_ = true;
  int visibility_ = kHidden;
  Position position_{400.0f, 300.0f};
  Position lastMoveTarget_{kNoCoordinate, kNoCoordinate};
  float speed_ = 0.4f;
  float idleDelay_ = 5.0f;
  bool wingSound_ = false;
};

// Test double: records every operation as text ("Hide(1,0)", "AddPlayJob(UpMove,-1)")
// and keeps the data side of the base.
class RecordingFaerie : public Faerie {
 public:
  void Init() override;
  void LoadSkeletons() override;
  void LoadAnimations(const std::string& file) override;
  void LoadJobPresets(const std::string& file) override;
  void Hide(bool atOnce, bool silent) override;
  void ClearJobs() override;
  void AddMoveJob(float x, float y, float time, float startX = kNoCoordinate,
                  float startY = kNoCoordinate) override;
  void AddPlayJob(const std::string& animation, int loops) override;
  void EnableWingSound(bool on) override;
  void NextJob() override;
  void SetHandPosition(float x, float y) override;

  std::vector<std::string> calls;
};

// The one fairy. Until the animated fairy is installed this is a Faerie that shows nothing.
Faerie& GetFaerie();
// Installs a fairy (not owned); nullptr restores the default one.
void SetFaerie(Faerie* faerie);
