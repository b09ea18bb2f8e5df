/*
 * Implements the scene objects: pictures that draw their record while visible, pictures whose
 * alpha follows a spline, clickable regions, and particle-effect objects. Show and Hide switch the
 * shared active flag, and pictures route visibility through the virtual SetVisible, so a subclass
 * can react to being shown. Every alpha given as 0..1 is turned into a byte by RoundHalfAway and
 * then clamped to 0..255. A region's regionId comes from whichever of its mask or outline was set
 * last. An effect object draws nothing until Show has created its effect.
 */
#include "ispy/ISpyObjects.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>

#include "ispy/ISpyActions.h"
#include "ispy/ISpyPictureData.h"
#include "kernel/Xml.h"
#include "kernel/XmlNumbers.h"
#include "render/ParticleEffect.h"

// ---- ISpyPicture ----

ISpyPicture::ISpyPicture(ISpyPictureData* record)
    : picture(record),
      isVisible(record->AttributeOr("isVisible") == "true"),
      isEnabled(record->AttributeOr("isEnabled") == "true"),
      objectId(record->AttributeOr("objectId")) {}

void ISpyPicture::Draw() {
  if (isVisible) DrawPictureData(*picture);
}

void ISpyPicture::Show() {
  active = true;
  // SetVisible is virtual, so a flickering picture restarts its cycle here.
  SetVisible(true);
}

void ISpyPicture::Hide(bool keepVisible) {
  active = false;
  // With keepVisible true the picture stays drawn but is no longer active.
  SetVisible(keepVisible);
}

void ISpyPicture::SetAlpha(float alpha) {
  // Example: 0.5 gives 127.5, which rounds to 128; 1.2 gives 306, which clamps to 255.
  picture->alpha = std::clamp(RoundHalfAway(alpha * 255.0f), 0, 255);
}

bool ProbeHit(const ISpyPicture& item, const Point& point) {
  // Tests an 11 x 11 block of points, at most 121 mask tests, and stops at the first hit.
  if (!item.isVisible || !item.isEnabled) return false;
  for (int i = -5; i <= 5; ++i)
    for (int j = -5; j <= 5; ++j)
      if (PictureHitTest(*item.picture, Point(point.x + i, point.y + j))) return true;
  return false;
}

// ---- ISpyFlickPicture ----

ISpyFlickPicture::ISpyFlickPicture(ISpyPictureData* record) : ISpyPicture(record) {
  // Update samples this curve with the fractional part of phase, so always at a value in [0, 1).
  for (float key : {0.2f, 0.1f, 0.8f, 0.6f, 0.3f, 0.9f, 0.5f, 0.75f, 0.2f}) alphaCurve.addKey(key);
  alphaCurve.CalculateGradient(false);
}

void ISpyFlickPicture::SetVisible(bool visible) {
  isVisible = visible;
  // Hiding leaves phase where it is; only showing resets it.
  if (visible) phase = 0.0f;
}

void ISpyFlickPicture::Update(float dt) {
  // Example: after 6.5 s phase is 1.3, and the curve is read at 0.3.
  phase += dt * 0.2f;
  const float value = alphaCurve.getGlobalFrame(phase - std::floor(phase));
  // The curve value replaces any alpha set elsewhere on every update.
  picture->alpha = std::clamp(RoundHalfAway(value * 255.0f), 0, 255);
}

// ---- ISpyRegion ----

ISpyRegion::ISpyRegion() = default;
ISpyRegion::~ISpyRegion() = default;

void ISpyRegion::Draw() {
  // Draws nothing without an outline, or while it is neither hovered nor highlighted.
  if (!outline || !(hovered || highlighted)) return;
  outline->alpha = std::clamp(RoundHalfAway(Pulse(pulseTime) * 255.0f), 0, 255);
  DrawPictureData(*outline);
}

std::string ISpyRegion::getId() const { return outline ? outline->AttributeOr("objectId") : ""; }

void ISpyRegion::Update(float dt) {
  if (actions) actions->Update(dt);
  // pulseTime advances only while the outline glows; the scene resets it when hover starts.
  if (hovered || highlighted) pulseTime += dt;
}

void ISpyRegion::SetMask(ISpyPictureData* record) {
  mask = record;
  // The mask or outline set last decides regionId.
  regionId = record->AttributeOr("regionId");
}

void ISpyRegion::SetOutline(ISpyPictureData* record) {
  outline = record;
  regionId = record->AttributeOr("regionId");
}

bool ISpyRegion::MaskHit(const Point& p) const { return mask && PictureHitTest(*mask, p); }

float ISpyRegion::Pulse(float t) const {
  const float pi = 3.14159265f;
  // With period 0.25 the sine is sin(4 pi t), one cycle every 0.5: t = 0 gives 0.4, t = 0.125
  // gives 0.7, t = 0.375 gives 0.1.
  return pulseLow + (std::sin(pi / pulsePeriod * t) + 1.0f) * (pulseHigh - pulseLow) * 0.5f;
}

// ---- ISpyEffectObject ----

ISpyEffectObject::ISpyEffectObject(const TiXmlElement& element) {
  x = BoundedIntAttribute(&element, "x", -NumberLimits::kCoordinate, NumberLimits::kCoordinate, 0);
  y = BoundedIntAttribute(&element, "y", -NumberLimits::kCoordinate, NumberLimits::kCoordinate, 0);
  ReadStringAttribute(&element, "effectId", effectId);
  std::string dead;
  // needDead is true only when the attribute is present and exactly "true".
  needDead = ReadStringAttribute(&element, "needDead", dead) && dead == "true";
}

void ISpyEffectObject::Draw() {
  if (started) effects.DrawAll();
}

void ISpyEffectObject::Show() {
  active = true;
  // The position is set before Reset, and started lets Draw run the effect list from now on; Hide
  // leaves started set.
  ParticleEffect* effect = effects.CreateEffect(effectId);
  effect->x = float(x);
  effect->y = float(y);
  effect->Reset();
  started = true;
}
