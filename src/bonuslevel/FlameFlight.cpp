/*
 * Flies a pair of flames from two start points to a target along three-key splines through random
 * middle points. The constructor registers the controller with its owner through a handle and
 * builds the paths. Update advances the phase, makes the flames once the phase reaches
 * kFlamesAppear, and moves them while the phase is within 0..1. IsFinished, at phase 1, finishes
 * both flames, reports the arrival once and starts the finish effect. Every call to the owner goes
 * through the handle, so a vanished owner is simply skipped.
 */
#include "bonuslevel/FlameFlight.h"

#include <algorithm>

#include "kernel/Interpolation.h"
#include "render/ParticleEffect.h"

namespace {

void ThreeKeys(SplinePath<float>& spline, float from, float middle, float to) {
  for (float value : {from, middle, to}) spline.addKey(value, value);
  spline.CalculateGradient(false);
}

Handle<ParticleEffect> StartFlame(FlameOwner& owner, const SplinePath<float>& x,
                                  const SplinePath<float>& y) {
  ParticleEffect* flame =
      owner.StartOwnerEffect("BonusDiffFlame", x.getGlobalFrame(0.0f), y.getGlobalFrame(0.0f));
  // An effect that did not start gives an empty handle, and Place then does nothing with it.
  return flame ? flame->GetHandle() : Handle<ParticleEffect>();
}

}  // namespace

void FlameOwner::RemoveFlame(FlameFlightController* flame) {
  // Removes every occurrence of the flame; nothing happens when it is not listed.
  flames_.erase(std::remove(flames_.begin(), flames_.end(), flame), flames_.end());
}

FlameFlightController::FlameFlightController(Handle<FlameOwner> owner, int cardSerial, Point start1,
                                             Point start2, Point target)
    : IController(kName),
      owner_(owner),
      cardSerial_(cardSerial),
      start1_(start1),
      start2_(start2),
      target_(target) {
  // Registration happens only while the owner lives; the destructor undoes it the same way.
  if (FlameOwner* o = owner_.Get()) o->AddFlame(this);
  time_ = kStartPhase;
  // Each middle key is a random point of the screen's middle, x 100..700 and y 100..500.
  ThreeKeys(x1_, float(start1.x), RandomFloat(100.0f, 700.0f), float(target.x));
  ThreeKeys(y1_, float(start1.y), RandomFloat(100.0f, 500.0f), float(target.y));
  ThreeKeys(x2_, float(start2.x), RandomFloat(100.0f, 700.0f), float(target.x));
  ThreeKeys(y2_, float(start2.y), RandomFloat(100.0f, 500.0f), float(target.y));
}

FlameFlightController::FlameFlightController(Handle<FlameOwner> owner, int cardSerial, Point start1,
                                             Point start2, Point target, float phase, float speed)
    : FlameFlightController(owner, cardSerial, start1, start2, target) {
  time_ = phase;
  speed_ = speed;
  FlameOwner* o = owner_.Get();
  // A resumed phase of 0 or more never passes through Update's pre-flight branch, so the flames
  // must be made here.
  if (time_ >= kFlamesAppear && o) MakeFlames(*o);
}

FlameFlightController::~FlameFlightController() {
  if (FlameOwner* owner = owner_.Get()) owner->RemoveFlame(this);
}

void FlameFlightController::MakeFlames(FlameOwner& owner) {
  // Marked first, so the flames are not tried again even when neither effect started.
  flamesMade_ = true;
  flame1_ = StartFlame(owner, x1_, y1_);
  flame2_ = StartFlame(owner, x2_, y2_);
}

void FlameFlightController::Place(ParticleEffect* flame, const SplinePath<float>& x,
                                  const SplinePath<float>& y, float at) const {
  if (!flame) return;
  flame->x = x.getGlobalFrame(at);
  flame->y = y.getGlobalFrame(at);
}

void FlameFlightController::Update(float dt) {
  // Before 0 the phase runs in real seconds: from -1.25 it reaches -0.2 after 1.05 s and 0 after
  // 1.25 s. From 0 on, the phase gains 0.25 s + 0.25 s² in s seconds, which reaches 1 after about
  // 1.56 s.
  if (time_ >= 0.0f) {
    time_ += dt * speed_;
    speed_ += dt * 0.5f;
  } else {
    time_ += dt;
    FlameOwner* owner = owner_.Get();
    // Checked after the step, so a step that jumps past -0.2 still makes the flames.
    if (time_ >= kFlamesAppear && !flamesMade_ && owner) MakeFlames(*owner);
  }
  // While hovering (phase -0.2..0) the flames stay at the points where they were started.
  if (time_ >= 0.0f && time_ <= 1.0f) {
    Place(flame1_.Get(), x1_, y1_, time_);
    Place(flame2_.Get(), x2_, y2_, time_);
  }
}

bool FlameFlightController::IsFinished() {
  if (time_ < 1.0f) return false;
  // arrived_ makes the arrival work run once, however often IsFinished is asked.
  if (arrived_) return true;
  arrived_ = true;
  // The flames die out by themselves; the arrival counts even when an effect was missing.
  for (Handle<ParticleEffect>* flame : {&flame1_, &flame2_}) {
    // The handles are emptied so the finished effects are not touched again.
    if (ParticleEffect* f = flame->Get()) f->Finish();
    *flame = Handle<ParticleEffect>();
  }
  if (FlameOwner* owner = owner_.Get()) {
    owner->FlamePairArrived(cardSerial_);
    // The owner may have gone during its arrival step (a completed level hands over).
    if ((owner = owner_.Get()))
      owner->StartOwnerEffect("BonusDiffFlameFinish", float(target_.x), float(target_.y));
  }
  return true;
}
