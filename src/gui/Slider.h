#pragma once
#include <string>

#include "gui/GuiTextures.h"
#include "render/Texture.h"
#include "gui/Widget.h"

class TiXmlElement;

// A horizontal slider: a track, a fill that grows with the value and a knob. The value is
// the knob's pixel position along its travel (0..range), told to scripts as a percentage.
// Dragging the knob or clicking the track posts Message(name, percentage); letting go of the
// knob posts Message(name, "up", percentage). Scripts use "SetPos" and the query "GetPos".
class Slider : public Widget {
 public:
  Slider(const std::string& name, const TiXmlElement& element);

  bool MouseDown(const Point& p) override;
  void MouseUp(const Point& p) override;
  void MouseMove(const Point& p) override;
  void Draw() override;
  void AcceptMessage(const Message& message) override;
  Message QueryState(const Message& message) override;

  // trunc(pos / range * 100); 0 without a range.
  int Percentage() const;
  // Start of the knob's travel on the screen.
  Point TravelStart() const;
  bool OnKnob(const Point& p) const;
  bool OnTrack(const Point& p) const;

  int pos = 0;
  int dragStartPos = 0;
  int range = 0;
  int fillWidth = 0;
  int minOffset = 0, maxOffset = 0;
  int knobOffsetX = 0, knobOffsetY = 0;
  Texture2D* fillTexture = nullptr;
  Texture2D* trackTexture = nullptr;
  Texture2D* knobTexture = nullptr;
  IntRect knobRect;

 private:
  void SetPosClamped(int value);
  void PostValue() const;

  GuiTexture fillHolder_, trackHolder_, knobHolder_;
};

// The left fraction f of the picture at its own scale, lower-left corner at p, with whatever
// texture is bound.
void DrawLeftPart(const Texture2D& texture, const Point& p, float f);
