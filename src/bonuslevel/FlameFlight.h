#pragma once
#include <string>
#include <vector>

#include "kernel/Controller.h"
#include "kernel/Handle.h"
#include "kernel/Point.h"
#include "kernel/Spline.h"

class FlameFlightController;
class ParticleEffect;

// What a flame pair needs of the level that launched it. Flames keep only its handle: a
// flame still flying when the level goes away does nothing more.
class FlameOwner {
 public:
  virtual ~FlameOwner() = default;
  // A running copy of the named effect drawn with the owner, at (x, y); null when unknown.
  virtual ParticleEffect* StartOwnerEffect(const std::string& name, float x, float y) = 0;
  // The pair launched on the card of that serial number has reached its mark.
  virtual void FlamePairArrived(int cardSerial) = 0;

  Handle<FlameOwner> GetFlameHandle() { return handle_.Of(this); }

  // The owner's flames in flight, in the order they were made (a flame adds itself when
  // made and removes itself when it goes).
  const std::vector<FlameFlightController*>& Flames() const { return flames_; }
  void AddFlame(FlameFlightController* flame) { flames_.push_back(flame); }
  void RemoveFlame(FlameFlightController* flame);

 private:
  HandleSlot<FlameOwner> handle_;
  std::vector<FlameFlightController*> flames_;
};

// Two flames that fly from a found difference on both copies to its mark between them: for
// 1.05 s nothing shows, then the flames hover at their starts for 0.2 s and fly, faster and
// faster, reaching the mark about 1.56 s later. The arrival is reported once, when the flight
// has ended.
class FlameFlightController : public IController {
 public:
  static constexpr const char* kName = "BonusLevelFlame";
  // The phase runs from its start, through the flames' hovering from kFlamesAppear and the
  // flight from 0, to the arrival at 1.
  static constexpr float kStartPhase = -1.25f;
  static constexpr float kFlamesAppear = -0.2f;
  static constexpr float kArrivalPhase = 1.0f;
  // The speed of the phase at the flight's start; it grows as the flames fly.
  static constexpr float kStartSpeed = 0.25f;

  // The paths run from each start through a random point of the screen's middle to the
  // target.
  FlameFlightController(Handle<FlameOwner> owner, int cardSerial, Point start1, Point start2,
                        Point target);
  // A flight resumed at a phase and speed (a loaded game): new random middle points, and the
  // flames made at the starts at once when their time has come.
  FlameFlightController(Handle<FlameOwner> owner, int cardSerial, Point start1, Point start2,
                        Point target, float phase, float speed);
  ~FlameFlightController() override;

  void Update(float dt) override;
  bool IsFinished() override;

  float Phase() const { return time_; }
  float Speed() const { return speed_; }
  int CardSerial() const { return cardSerial_; }
  Point Start1() const { return start1_; }
  Point Start2() const { return start2_; }
  Point Target() const { return target_; }

 private:
  void Place(ParticleEffect* flame, const SplinePath<float>& x, const SplinePath<float>& y,
             float at) const;

  void MakeFlames(FlameOwner& owner);

  Handle<FlameOwner> owner_;
  int cardSerial_;
  Point start1_, start2_, target_;
  float speed_ = kStartSpeed;
  SplinePath<float> x1_, y1_, x2_, y2_;
  Handle<ParticleEffect> flame1_, flame2_;
  bool flamesMade_ = false;
  bool arrived_ = false;
};
