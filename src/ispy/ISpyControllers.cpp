/*
 * Runs two timed effects of the hidden-object level under the controller manager, which calls
 * Update and IsFinished. ISpyFoundController flies a found picture along spline curves read at its
 * own timer and keeps a particle flame on it; ISpyLightsController only moves a flame along a
 * spiral. Both hold the picture and the flame by handle and test them on each use, and each ends
 * its flame in IsFinished and again in its destructor.
 */
#include "ispy/ISpyControllers.h"

#include <algorithm>
#include <cmath>

#include "gui/Widget.h"
#include "ispy/ISpyObjects.h"
#include "ispy/ISpyPictureData.h"
#include "platform/Random.h"
#include "render/ParticleEffect.h"
#include "render/SoundSystem.h"
#include "render/Texture.h"

namespace {

constexpr float kPi = 3.1415925f;
constexpr const char* kFlame = "DiffFlame";

// Keys go in the given order and the gradient is computed once, after the last one.
void Keys(SplinePath<float>& curve, std::initializer_list<float> keys) {
  for (float key : keys) curve.addKey(key);
  curve.CalculateGradient(false);
}

float R() { return float(Random::Next()); }

// A running flame of the widget, placed and started, held by handle: the widget's effects
// die with it, and the handle then answers none.
Handle<ParticleEffect> StartFlame(Widget* widget, float x, float y) {
  if (!widget) return Handle<ParticleEffect>();
  ParticleEffect* flame = widget->AddEffect(kFlame);
  flame->x = x;
  flame->y = y;
  flame->Reset();
  return flame->GetHandle();
}

}  // namespace

// ---- ISpyFoundController ----

ISpyFoundController::ISpyFoundController(Widget* widget, ISpyPicture* object, const Point& target,
                                         float speed)
    : IController(kName),
      object_(object ? object->GetHandle() : Handle<ISpyPicture>()),
      targetX_(target.x),
      targetY_(target.y),
      speed_(speed) {
  // With a null picture the curves get no keys; Update returns at once and the first IsFinished
  // ends the controller.
  if (!object) return;
  object->flying = true;
  const ISpyPictureData& p = *object->picture;
  // The random middle points, drawn in this order.
  Keys(x_, {float(p.left), 100.0f + R() * 0.018311076f, float(targetX_)});
  Keys(y_, {float(p.bottom), 150.0f + R() * 0.012207373f, float(targetY_)});
  Keys(angle_, {p.angle, R() * 0.0054933009f, 0.0f});
  Keys(xZoom_, {p.xZoom, 1.0f + R() * 0.000015228737f, 1.0f});
  Keys(yZoom_, {p.yZoom, 1.0f + R() * 0.000015228737f, 1.0f});
  // Alpha has only two keys: after arrival it fades straight from its current value to 0.
  Keys(alpha_, {float(p.alpha), 0.0f});
  flame_ = StartFlame(widget, x_.getGlobalFrame(0.0f), y_.getGlobalFrame(0.0f));
}

ISpyFoundController::~ISpyFoundController() { FinishFlame(); }

ParticleEffect* ISpyFoundController::Flame() const { return flame_.Get(); }

void ISpyFoundController::FinishFlame() {
  if (ParticleEffect* flame = Flame()) flame->Finish();
  flame_ = Handle<ParticleEffect>();
}

void ISpyFoundController::Update(float dt) {
  // The timer runs at dt times speed; the fade after arrival takes half the flight's time, e.g. 1
  // s at speed 0.5.
  time_ += dt * speed_;
  ISpyPicture* object = object_.Get();
  if (!object) return;
  ISpyPictureData& p = *object->picture;
  if (time_ > 1.0f) {
    // Arrived: only the fade out of the panel's copy remains.
    p.alpha = std::clamp(int(alpha_.getGlobalFrame(std::min(time_ - 1.0f, 0.5f) * 2.0f)), 0, 255);
    return;
  }
  const float u = time_;
  const int width = p.texture ? p.texture->imageWidth : 0;
  const int height = p.texture ? p.texture->imageHeight : 0;
  p.left = int(x_.getGlobalFrame(u));
  p.bottom = int(y_.getGlobalFrame(u));
  p.x = p.left + width / 2;
  p.y = p.bottom + height / 2;
  p.angle = angle_.getGlobalFrame(u);
  p.xZoom = xZoom_.getGlobalFrame(u);
  p.yZoom = yZoom_.getGlobalFrame(u);

  ParticleEffect* flame = Flame();
  if (!flame) return;
  // A mask pixel packs x in its low 16 bits and y in its high 16; without mask pixels the opaque
  // centre is used.
  int px = p.opaqueCentreX, py = p.opaqueCentreY;
  if (p.texture && !p.Mask()->opaquePixels.empty()) {
    const std::vector<uint32_t>& pixels = p.Mask()->opaquePixels;
    const uint32_t pixel = pixels[size_t(Random::Next()) % pixels.size()];
    px = int(pixel & 0xFFFF);
    py = int(pixel >> 16);
  }
  // The offset from the centre is zoomed, then rotated by the angle in degrees: at 90 degrees c is
  // 0 and s is 1, giving (x - dy, y + dx).
  const float dx = float(px + p.left - p.x) * p.xZoom, dy = float(py + p.bottom - p.y) * p.yZoom;
  const float a = p.angle * kPi / 180.0f;
  const float c = std::cos(a), s = std::sin(a);
  flame->x = float(p.x + RoundHalfAway(c * dx - s * dy));
  flame->y = float(p.y + RoundHalfAway(c * dy + s * dx));
}

// Alpha and the centre x, y are not set here.
void ISpyFoundController::ApplyEndValues(ISpyPicture& object) {
  ISpyPictureData& p = *object.picture;
  p.left = int(x_.getGlobalFrame(1.0f));
  p.bottom = int(y_.getGlobalFrame(1.0f));
  p.angle = angle_.getGlobalFrame(1.0f);
  p.xZoom = xZoom_.getGlobalFrame(1.0f);
  p.yZoom = yZoom_.getGlobalFrame(1.0f);
}

bool ISpyFoundController::IsFinished() {
  ISpyPicture* object = object_.Get();
  if (!object) {
    // The scene is gone: nothing left to fly.
    FinishFlame();
    return true;
  }
  // arrived_ limits the arrival to one call; FinishFlame on an already emptied handle does
  // nothing.
  if (time_ >= 1.0f && !arrived_) {
    ApplyEndValues(*object);
    FinishFlame();
    object->SetVisible(false);
    arrived_ = true;
    Sound::GetSoundSystem().PlaySample("ISpyItemArrive");
  }
  if (time_ >= 1.5f) {
    ApplyEndValues(*object);
    FinishFlame();
    object->flying = false;
    object->picture->alpha = 0;
    return true;
  }
  return false;
}

// ---- ISpyLightsController ----

ISpyLightsController::ISpyLightsController(Widget* widget, const Point& centre, float speed)
    : IController(kName),
      centreX_(centre.x),
      centreY_(centre.y),
      speed_(speed) {
  // The spiral's direction follows the parity of a second draw.
  float a = R() * (kPi - 0.001f) / 32767.0f;
  const float step = Random::Next() % 2 == 0 ? kPi / 4.0f : -kPi / 4.0f;
  x_.addKey(float(centreX_));
  y_.addKey(float(centreY_));
  // After the centre come 16 keys, radius 20 to 35, one pixel wider each; their 15 steps of 45
  // degrees cover 675 degrees.
  for (int radius = 20; radius <= 35; ++radius) {
    x_.addKey(float(centreX_) + std::cos(a) * float(radius));
    y_.addKey(float(centreY_) + std::sin(a) * float(radius));
    a += step;
  }
  x_.CalculateGradient(false);
  y_.CalculateGradient(false);
  flame_ = StartFlame(widget, x_.getGlobalFrame(0.0f), y_.getGlobalFrame(0.0f));
}

ISpyLightsController::~ISpyLightsController() { FinishFlame(); }

ParticleEffect* ISpyLightsController::Flame() const { return flame_.Get(); }

void ISpyLightsController::FinishFlame() {
  if (ParticleEffect* flame = Flame()) flame->Finish();
  flame_ = Handle<ParticleEffect>();
}

void ISpyLightsController::Update(float dt) {
  time_ += dt * speed_;
  // The clamp keeps the flame at the last key until IsFinished ends it.
  const float u = std::min(time_, 1.0f);
  if (ParticleEffect* flame = Flame()) {
    flame->x = x_.getGlobalFrame(u);
    flame->y = y_.getGlobalFrame(u);
  }
}

bool ISpyLightsController::IsFinished() {
  if (time_ < 1.0f) return false;
  FinishFlame();
  return true;
}
