/*
 * Builds a horizontal slider from a layer element, turns presses and drags into a knob position
 * between 0 and range, and posts that position as a percentage. The constructor reads the textures
 * and the travel. The travel comes from the track width unless limitOffsets set it, and it is
 * floored at 0. MouseDown either starts a drag on the knob, keeping pressPoint and dragStartPos
 * for MouseMove to offset by the pointer's x delta, or jumps the knob to a clicked track point.
 * MouseUp ends a drag with an "up" message. Each position change here goes through SetPosClamped,
 * which keeps pos within 0..range.
 */
#include "gui/Slider.h"

#include <tinyxml.h>

#include <algorithm>

#include "gui/WidgetReading.h"
#include "kernel/CustomCursor.h"
#include "kernel/MessageManager.h"
#include "kernel/XmlNumbers.h"
#include "render/RenderDevice.h"
#include "render/Texture.h"

namespace {
using NumberLimits::kCoordinate;

void SetCursorPressed() {
  if (CustomCursor* cursor = GetGuiCursor()) cursor->SetPressed();
}
}  // namespace

Slider::Slider(const std::string& widgetName, const TiXmlElement& element) : Widget(widgetName) {
  for (const TiXmlElement* child = element.FirstChildElement(); child;
       child = child->NextSiblingElement()) {
    const std::string tag = child->ValueStr();
    if (tag == "position") {
      const Point p = ReadPoint(child);
      SetPositionFromTop(p.x, p.y);
    } else if (tag == "manipulatorOffset") {
      if (const TiXmlElement* at = child->FirstChildElement()) {
        knobOffsetX = BoundedIntAttribute(at, "x", -kCoordinate, kCoordinate, knobOffsetX);
        knobOffsetY = BoundedIntAttribute(at, "y", -kCoordinate, kCoordinate, knobOffsetY);
      }
    } else if (tag == "state") {
      if (const char* track = child->Attribute("inactive")) {
        trackHolder_ = GetGuiTexture(track, true);
        trackTexture = trackHolder_.texture;
        // The track width becomes the travel only while both limit offsets are still 0. For
        // example, a 200-pixel track with no limits gives range 200, but a limitOffsets child read
        // earlier with a max keeps its own max - min.
        if (trackTexture && minOffset == 0 && maxOffset == 0) range = trackTexture->imageWidth;
        // fillWidth is copied from range at this moment, so a limitOffsets child read later
        // changes range but not fillWidth.
        fillWidth = range;
      }
      if (const char* fill = child->Attribute("active")) {
        fillHolder_ = GetGuiTexture(fill, true);
        fillTexture = fillHolder_.texture;
      }
      if (const char* knob = child->Attribute("manipulator")) {
        knobHolder_ = GetGuiTexture(knob, true);
        knobTexture = knobHolder_.texture;
        // knobRect's width and height are used by both hit tests, so the track is clickable only
        // within the knob's height.
        if (knobTexture) knobRect = IntRect(0, 0, knobTexture->imageWidth, knobTexture->imageHeight);
      }
    } else if (tag == "limitOffsets") {
      // Offsets on the screen, so that the travel max - min cannot overflow.
      minOffset = BoundedIntAttribute(child, "min", -kCoordinate, kCoordinate, minOffset);
      // Without "max", range keeps its earlier value. With min 10 and max 110, range becomes 100.
      if (child->Attribute("max")) {
        maxOffset = BoundedIntAttribute(child, "max", -kCoordinate, kCoordinate, maxOffset);
        range = maxOffset - minOffset;
      }
    }
  }
  // A travel that runs backwards has no length.
  if (range < 0) range = 0;
  freeze = true;
}

int Slider::Percentage() const {
  // The percentage is truncated: pos 57 of range 200 gives 28.5, posted as 28.
  if (range <= 0) return 0;
  return int(float(pos) / float(range) * 100.0f);
}

// The travel starts minOffset pixels right of the knob offset; the vertical position uses only the
// knob offset.
Point Slider::TravelStart() const { return Point(x + knobOffsetX + minOffset, y + knobOffsetY); }

bool Slider::OnKnob(const Point& p) const {
  const Point b = TravelStart();
  // The int64_t widening keeps left + knobRect.width from overflowing int near the coordinate
  // limits.
  const int64_t left = int64_t(b.x) + pos;
  return left <= p.x && p.x <= left + knobRect.width && b.y <= p.y &&
         p.y <= int64_t(b.y) + knobRect.height;
}

bool Slider::OnTrack(const Point& p) const {
  const Point b = TravelStart();
  return b.x <= p.x && p.x <= int64_t(b.x) + range && b.y <= p.y &&
         p.y <= int64_t(b.y) + knobRect.height;
}

// With range 0 this always yields 0.
void Slider::SetPosClamped(int value) { pos = std::max(0, std::min(range, value)); }

void Slider::PostValue() const { Core::GetMessageManager().putMessage(Message(name, Percentage())); }

// A second press during a drag is swallowed. The knob is tested before the track, so a press on
// the knob starts a drag instead of a jump.
bool Slider::MouseDown(const Point& p) {
  if (pressed) return true;
  if (OnKnob(p)) {
    pressed = true;
    pressPoint = p;
    dragStartPos = pos;
    SetCursorPressed();
    return true;
  }
  if (OnTrack(p)) {
    // With a travel start at x 300, a click at x 350 sets pos to 50, clamped to range.
    SetPosClamped(p.x - TravelStart().x);
    PostValue();
    SetCursorPressed();
    return true;
  }
  return false;
}

void Slider::MouseMove(const Point& p) {
  if (pressed) {
    SetCursorPressed();
    // With dragStartPos 40, a press at x 300 and the pointer now at x 330, the new pos is 70
    // before clamping. The 64-bit difference cannot overflow.
    SetPosClamped(int(int64_t(dragStartPos) + (int64_t(p.x) - pressPoint.x)));
    PostValue();
  } else if (OnKnob(p)) {
    if (CustomCursor* cursor = GetGuiCursor()) cursor->SetActive();
  }
  // This override never calls the base MouseMove, so it follows the parent itself as
  // HoverAndFollow would.
  if (parent) {
    x = parent->x + parentOffset.x;
    y = parent->y + parentOffset.y;
    hitRect = IntRect(x, y, width, height);
  }
}

void Slider::MouseUp(const Point&) {
  // A track click never sets pressed, so releasing after it posts nothing.
  if (!pressed) return;
  pressed = false;
  Core::GetMessageManager().putMessage(Message(name, "up", Percentage()));
}

void Slider::Draw() {
  RenderDevice& device = GetRenderDevice();
  device.SetColor(color);
  if (trackTexture) {
    trackTexture->Bind();
    trackTexture->DrawAt(Point(x, y));
  }
  if (fillTexture && fillWidth > 0) {
    fillTexture->Bind();
    // The fill shows the fraction (minOffset + pos) / fillWidth: with minOffset 10, pos 40 and
    // fillWidth 100, the left half is drawn.
    DrawLeftPart(*fillTexture, Point(x, y), float(minOffset + pos) / float(fillWidth));
  }
  if (knobTexture) {
    knobTexture->Bind();
    const Point b = TravelStart();
    knobTexture->DrawAt(Point(b.x + pos, b.y));
  }
  device.SetWhite();
}

void Slider::AcceptMessage(const Message& message) {
  if (!message.is("SetPos")) return;
  // A data text that is not a number leaves the knob where it is.
  int percent = 0;
  // A data text that is not a number leaves the knob where it is.
  if (!TryStringToInt(message.getData(), percent)) return;
  // Held to the travel before it becomes an int: a huge percentage must not overflow.
  const double wanted = double(percent) * 0.01 * double(range);
  SetPosClamped(int(std::max(0.0, std::min(double(range), wanted))));
}

Message Slider::QueryState(const Message& message) {
  if (!message.is("GetPos")) return Message();
  // This rounds, unlike Percentage: pos 57 of range 200 answers 29, while the posted value was 28.
  const int percent = range > 0 ? int(float(pos) / float(range) * 100.0f + 0.5f) : 0;
  return Message(name, IntToString(percent));
}

void DrawLeftPart(const Texture2D& texture, const Point& p, float f) {
  // A zero padded width would divide by zero below.
  if (texture.paddedWidth <= 0) return;
  // k rescales the image fraction to the padded texture: f 0.5, image width 100 and padded width
  // 128 give k of about 0.39 and a rectangle 50 pixels wide.
  const float k = f * float(texture.imageWidth) / float(texture.paddedWidth);
  GetRenderDevice().DrawColouredRect(p.x, p.y, int(float(texture.paddedWidth) * k),
                                     texture.paddedHeight, k, 1.0f);
}
