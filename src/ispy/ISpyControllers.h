#pragma once
#include "kernel/Controller.h"
#include "kernel/Handle.h"
#include "kernel/Point.h"
#include "kernel/Spline.h"

class Widget;
class ParticleEffect;
class ISpyPicture;

// The flight of a found piece from its place in the scene to its slot in the item panel:
// along curves through a random middle point, turning and growing a little, with a
// "DiffFlame" on a random opaque pixel of it; at timer 1 it arrives (hidden, "ISpyItemArrive"),
// by 1.5 its alpha has fallen to 0. The picture and the flame (which lives in the level
// widget's effects) are held by handle: a level cleared or destroyed mid-flight ends the
// flight without touching them.
class ISpyFoundController : public IController {
 public:
  static constexpr const char* kName = "ISpyFoundController";

  // The widget owns the flame; target is the lower-left corner at which the picture
  // arrives; speed in timer units per second (2 s to arrive at 0.5).
  ISpyFoundController(Widget* widget, ISpyPicture* object, const Point& target, float speed);
  ~ISpyFoundController() override;

  void Update(float dt) override;
  bool IsFinished() override;

  bool Arrived() const { return arrived_; }
  const SplinePath<float>& XCurve() const { return x_; }
  const SplinePath<float>& YCurve() const { return y_; }
  ParticleEffect* Flame() const;

 private:
  void ApplyEndValues(ISpyPicture& object);
  void FinishFlame();

  Handle<ISpyPicture> object_;
  int targetX_, targetY_;
  float speed_;
  SplinePath<float> x_, y_, angle_, xZoom_, yZoom_, alpha_;
  Handle<ParticleEffect> flame_;
  bool arrived_ = false;
};

// A "DiffFlame" running a spiral of almost two turns out from a point of the panel, when
// the last piece of a split item is found.
class ISpyLightsController : public IController {
 public:
  static constexpr const char* kName = "ISpyLightsController";

  ISpyLightsController(Widget* widget, const Point& centre, float speed);
  ~ISpyLightsController() override;

  void Update(float dt) override;
  bool IsFinished() override;

  const SplinePath<float>& XCurve() const { return x_; }
  const SplinePath<float>& YCurve() const { return y_; }
  ParticleEffect* Flame() const;

 private:
  void FinishFlame();

  int centreX_, centreY_;
  float speed_;
  SplinePath<float> x_, y_;
  Handle<ParticleEffect> flame_;
};
