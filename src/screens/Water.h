#pragma once
#include <memory>
#include <string>

#include "gui/Widget.h"
#include "kernel/Controller.h"
#include "kernel/Handle.h"

class TiXmlElement;
class Texture2D;

// Drives every water surface's drift: one cycle in 50 s, never finishing by itself. The
// controller manager owns it; its water asks it to end when the water goes first.
class WaterMover : public IController {
 public:
  WaterMover() : IController("WaterMover") {}
  void Update(float dt) override;
  bool IsFinished() override { return ended_; }
  void End() { ended_ = true; }
  float Phase() const { return phase_; }
  Handle<WaterMover> GetHandle() { return handle_.Of(this); }

 private:
  float phase_ = 0.0f;
  bool ended_ = false;
  HandleSlot<WaterMover> handle_;
};

// A rectangle of moving water: its own picture drawn three times additively, each layer's
// texture coordinates drifting in its own direction. Frozen and ignores the mouse.
class Water : public Widget {
 public:
  static constexpr const char* kPicture = "textures\\Map\\water.jpg";

  Water(const std::string& name, const TiXmlElement& element);
  ~Water() override;

  void MouseDoubleClick(const Point& /*p*/) override {}
  void Update(float /*dt*/) override {}
  void AcceptMessage(const Message& /*message*/) override {}
  void Draw() override;

  float Phase() const;
  WaterMover* Mover() const { return mover_.Get(); }

 private:
  std::unique_ptr<Texture2D> picture_;
  Handle<WaterMover> mover_;
};
