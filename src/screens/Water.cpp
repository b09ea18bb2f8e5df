/*
 * Draws moving water as three drifting layers of one tiled texture, driven by a controller that
 * the controller manager owns. Each widget reaches its mover only through a handle, which yields
 * nothing once the mover is gone.
 */
#include "screens/Water.h"

#include <tinyxml.h>

#include "kernel/ControllerManager.h"
#include "kernel/Xml.h"
#include "render/RenderDevice.h"
#include "render/Texture.h"

void WaterMover::Update(float dt) {
  time_ += dt;
  // One phase cycle takes 50 s at 0.02 per second.
  phase_ += 0.02f * dt;
  if (phase_ > 1.0f) phase_ -= 1.0f;
}

Water::Water(const std::string& name, const TiXmlElement& element)
    : Widget(name, IntRect(40, 0, 600, 600)),
      picture_(std::make_unique<Texture2D>(kPicture, false, 1)) {
  picture_->linearFilter = 1;
  if (picture_->imageWidth > 0) picture_->Upload(true);
  auto mover = std::make_unique<WaterMover>();
  // The handle is taken before release hands ownership to the manager.
  mover_ = mover->GetHandle();
  Core::GetControllerManager().addController(mover.release());
  freeze = true;
  isStatic = true;
  for (const TiXmlElement* child = element.FirstChildElement(); child;
       child = child->NextSiblingElement()) {
    const std::string tag = child->Value();
    if (tag == "color") {
      color = ReadColorAttributes(child);
    } else if (tag == "rectangle") {
      int x0 = 0, y0 = 0, w = 0, h = 0;
      ReadIntAttribute(child, "x", x0);
      ReadIntAttribute(child, "y", y0);
      ReadIntAttribute(child, "width", w);
      ReadIntAttribute(child, "height", h);
      // Replaces the default rectangle (40, 0, 600, 600); any missing attribute gives 0.
      SetRect(IntRect(x0, y0, w, h));
    }
  }
}

Water::~Water() {
  // The manager deletes the mover at its next pass; at exit it deleted it already.
  if (WaterMover* mover = mover_.Get()) mover->End();
}

float Water::Phase() const {
  const WaterMover* mover = mover_.Get();
  return mover ? mover->Phase() : 0.0f;
}

void Water::Draw() {
  RenderDevice& device = GetRenderDevice();
  const float p = Phase();
  device.SetBlendMode(2);
  device.SetColor(color);
  device.BindTexture(*picture_);
  device.SetMatrixMode(RenderDevice::kTexture);
  // LoadIdentity after each layer keeps the offsets from adding up. At p 0.1 the layers shift by
  // (0.1, 0.1), (0.4, -0.1) and (-0.1, -0.3).
  const float offsets[3][2] = {{p, p}, {p + 0.3f, -p}, {-p, p - 0.4f}};
  for (const auto& offset : offsets) {
    device.Translate(Vec3(offset[0], offset[1], 0.0f));
    device.Scale(3.6f);
    device.DrawRect(hitRect);
    device.LoadIdentity();
  }
  device.SetMatrixMode(RenderDevice::kWorld);
  device.SetBlendMode(0);
  device.SetWhite();
}
