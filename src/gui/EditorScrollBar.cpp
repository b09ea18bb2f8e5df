/*
 * Hit-tests, drags and draws a one-pixel scroll track with a thumb centred on position. MouseDown
 * starts a drag, Drag keeps position within 0..length, EndDrag stops the drag, and GetRatio turns
 * position into a fraction.
 */
#include "gui/EditorScrollBar.h"

#include <cstdint>

#include "render/RenderDevice.h"

bool ScrollBar::MouseDown(const Point& p) {
  // Bounds are summed in 64 bits so that x + length + half a thumb cannot overflow int.
  const int64_t hw = thumbWidth / 2, hh = thumbHeight / 2;
  const int64_t px = p.x, py = p.y;
  bool hit;
  if (vertical)
    hit = x - hw <= px && px < x + hw && y - hh <= py && py < int64_t(y) + length + hh;
  else
    hit = x - hw <= px && px < int64_t(x) + length + hw && y - hh <= py && py < y + hh;
  if (hit) dragging = true;
  // Drag runs even on a miss, but it moves the thumb only if a drag is already running.
  Drag(p);
  return dragging;
}

void ScrollBar::Drag(const Point& p) {
  if (!dragging) return;
  const int64_t c = vertical ? p.y : p.x;
  const int64_t start = vertical ? y : x;
  // Clamp: with start 0 and length 50, 70 gives 50 and -5 gives 0.
  if (c < start)
    position = 0;
  else if (c < start + length)
    position = int(c - start);
  else
    position = length;
}

float ScrollBar::GetRatio() const {
  return length != 0 ? float(position) / float(length) : 0.0f;
}

void ScrollBar::Draw() const {
  RenderDevice& device = GetRenderDevice();
  device.EnableTexture(false);
  if (vertical) {
    device.DrawRect(x, y, 1, length);
    device.DrawRect(x - thumbWidth / 2, y + position - thumbHeight / 2, thumbWidth, thumbHeight);
  } else {
    device.DrawRect(x, y, length, 1);
    device.DrawRect(x + position - thumbWidth / 2, y - thumbHeight / 2, thumbWidth, thumbHeight);
  }
  device.EnableTexture(true);
}

ScrollBar& VerticalScrollBar() {
  // Function-local statics: each is built on the first call and shared by every later caller.
  static ScrollBar bar(0, 0, 50, true, 14, 6);
  return bar;
}

ScrollBar& HorizontalScrollBar() {
  static ScrollBar bar(0, 0, 50, false, 6, 14);
  return bar;
}
