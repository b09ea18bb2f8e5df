#pragma once
#include <string>

#include "kernel/Controller.h"
#include "kernel/Handle.h"
#include "kernel/Point.h"
#include "kernel/Spline.h"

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

 private:
  HandleSlot<FlameOwner> handle_;
};

// Two flames that fly from a found difference on both copies to its mark between them: for
// 1.05 s nothing shows, then the flames hover at their starts for 0.2 s and fly, faster and
// faster, reaching the mark about 1.56 s later. The arrival is reported once, when the flight
// has ended.
class FlameFlightController : public IController {
 public:
  static constexpr const char* kName = "BonusLevelFlame";

  // The paths run from each start through a random point of the screen's middle to the
  // target.
  FlameFlightController(Handle<FlameOwner> owner, int cardSerial, Point start1, Point start2,
                        Point target);

  void Update(float dt) override;
  bool IsFinished() override;

  float Phase() const { return time_; }
  int CardSerial() const { return cardSerial_; }

 private:
  void Place(ParticleEffect* flame, const SplinePath<float>& x, const SplinePath<float>& y,
             float at) const;

  Handle<FlameOwner> owner_;
  int cardSerial_;
  Point target_;
  float speed_ = 0.25f;
  SplinePath<float> x1_, y1_, x2_, y2_;
  Handle<ParticleEffect> flame1_, flame2_;
  bool flamesMade_ = false;
  bool arrived_ = false;
};
