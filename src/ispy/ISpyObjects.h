#pragma once
#include <memory>
#include <string>

#include "kernel/Handle.h"
#include "kernel/Point.h"
#include "kernel/Spline.h"
#include "render/Effects.h"

struct ISpyPictureData;
class ISpySplitItem;
class ISpyActionList;
class TiXmlElement;

// Everything a hidden-object scene draws: pictures, regions and effects. While active
// (between Show and Hide) a scene action treats the object as busy.
class ISpyObject {
 public:
  virtual ~ISpyObject() = default;
  virtual void Draw() = 0;
  // The id by which actions and the level find the object.
  virtual std::string getId() const = 0;
  virtual void MouseMove(const Point& /*p*/) {}
  virtual bool MouseDown(const Point& /*p*/) { return false; }
  virtual void Show() { active = true; }
  virtual void Hide(bool /*keepVisible*/) { active = false; }
  // alpha 0..1.
  virtual void SetAlpha(float /*alpha*/) {}

  bool active = false;
};

// One picture of the scene; the visible and enabled ones are the items the player finds.
class ISpyPicture : public ISpyObject {
 public:
  // Visibility, enabling and id come from the record's attributes.
  explicit ISpyPicture(ISpyPictureData* record);

  void Draw() override;
  std::string getId() const override { return objectId; }
  void Show() override;
  void Hide(bool keepVisible) override;
  // The record's alpha := alpha x 255, rounded halves away from zero.
  void SetAlpha(float alpha) override;
  virtual void SetVisible(bool visible) { isVisible = visible; }
  virtual void Update(float /*dt*/) {}

  // For flights and effects that keep a picture they do not own: none once it is gone.
  Handle<ISpyPicture> GetHandle() { return handle_.Of(this); }

  ISpyPictureData* picture;  // the scene's record
  bool isVisible = false;
  bool isEnabled = false;
  std::string objectId;
  bool found = false;
  bool flying = false;  // on its way to the item panel

 private:
  HandleSlot<ISpyPicture> handle_;
};

// A picture whose alpha flickers by itself along a fixed curve, one cycle in 5 s, whether
// it is visible or not. Show and hide actions only switch it on and off.
class ISpyFlickPicture : public ISpyPicture {
 public:
  explicit ISpyFlickPicture(ISpyPictureData* record);

  void SetAlpha(float /*alpha*/) override {}
  // Showing it starts the cycle again.
  void SetVisible(bool visible) override;
  void Update(float dt) override;

  float phase = 0.0f;
  SplinePath<float> alphaCurve;
};

// The item probe: a visible, enabled picture is hit when an opaque pixel of it lies within
// 5 pixels (a square) of the point.
bool ProbeHit(const ISpyPicture& item, const Point& point);

// An area of the scene that opens with a click (or with a split item picked): its mask is
// the hit area, its outline glows while it is hovered or highlighted, its actions play
// when it opens.
class ISpyRegion : public ISpyObject {
 public:
  ISpyRegion();
  ~ISpyRegion() override;

  // Draws the outline, pulsing, while hovered or highlighted; nothing without an outline.
  void Draw() override;
  // The outline's objectId; empty without an outline.
  std::string getId() const override;
  void Update(float dt);

  // Both store the record and take the regionId from it.
  void SetMask(ISpyPictureData* record);
  void SetOutline(ISpyPictureData* record);
  // Whether the mask is set at the screen point; a region without a mask is never hit.
  bool MaskHit(const Point& p) const;
  // The outline's alpha factor at pulse time t: between pulseLow and pulseHigh.
  float Pulse(float t) const;

  ISpyPictureData* mask = nullptr;
  ISpyPictureData* outline = nullptr;
  std::unique_ptr<ISpyActionList> actions;  // none when the actions file names no such region
  bool enabled = true;
  bool hovered = false;
  std::string regionId;
  float pulseTime = 0.0f;
  const float pulsePeriod = 0.25f;
  const float pulseLow = 0.1f;
  const float pulseHigh = 0.7f;
  ISpySplitItem* requiredItem = nullptr;  // none: opens on a plain click
  std::string textId, nameId;
  int hintX = 0, hintY = 0;
  bool highlighted = false;  // pulses without hover (the tutorial)
};

// A particle effect that an "effect" action starts; it keeps running after the action
// hides it. Its own effect list goes with it, so destroying the object removes its
// effects at once without touching any other.
class ISpyEffectObject : public ISpyObject {
 public:
  // x, y, "effectId" and "needDead" of the action element.
  explicit ISpyEffectObject(const TiXmlElement& element);

  void Draw() override;
  std::string getId() const override { return id; }
  // Starts a new effect at (x, y).
  void Show() override;
  void Hide(bool /*keepVisible*/) override { active = false; }

  int x = 0, y = 0;
  bool started = false;
  bool needDead = false;  // not started when the region is completed at load
  EffectList effects;
  std::string effectId;
  std::string id;  // always empty
};
