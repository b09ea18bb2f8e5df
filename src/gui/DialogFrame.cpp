/*
 * Draws and animates a speech-bubble frame. Open, Close and Update form a small state machine
 * whose fade counter sets the frame's colour (clear to opaque white) and its scale, which is
 * sampled from the curve that MakeFrameScaleCurve builds. Draw reads that colour and scale, places
 * the frame either centred or with its tail, and passes the layout to DrawFrame. DrawFrame tiles
 * pieces of one texture atlas around a box sized by SetText, SetMinWidth and SetExtraHeight.
 * Update must run every frame for a transition to reach its end state.
 */
#include "gui/DialogFrame.h"

#include <algorithm>

#include "gui/ControlSounds.h"
#include "gui/Fades.h"
#include "kernel/Vec3.h"
#include "render/FormattedText.h"
#include "render/RenderDevice.h"
#include "render/Texture.h"

// Three keys, 0 then 1 twice, with tangents computed once here; Update samples the curve with a
// parameter from 0 to 1 while opening and from 1 to 0 while closing.
SplinePath<float> MakeFrameScaleCurve() {
  SplinePath<float> curve;
  curve.addKey(0.0f, 0.0f);
  curve.addKey(1.0f, 0.0f);
  curve.addKey(1.0f, 0.0f);
  curve.CalculateGradient(false);
  return curve;
}

namespace {
// Both colours are white and differ only in alpha, so the lerp in Update fades the frame in or out
// without tinting it.
const Color kClear(255, 255, 255, 0);
const Color kOpaque(255, 255, 255, 255);

// A piece of the frame atlas: u and v ranges as fractions (a backwards u range mirrors).
void Piece(RenderDevice& device, int px, int py, int w, int h, float u0, float u1, float v0,
           float v1) {
  device.DrawRectRegion(IntRect(px, py, w, h), u0, u1, v0, v1);
}
}  // namespace

// texture is read from the holder member and may be null, so every use checks it.
DialogFrame::DialogFrame() : scaleCurve(MakeFrameScaleCurve()) {
  textureHolder_ = GetGuiTexture("#RamkaDialog", true);
  texture = textureHolder_.texture;
  if (texture) texture->clampAddress = 1;  // the pieces run to the atlas edges
}

// This only ever raises width, and SetText applies minWidth again, so the minimum survives new
// text.
void DialogFrame::SetMinWidth(int n) {
  minWidth = n;
  width = std::max(width, n);
}

// Null text gives width 0 (then minWidth) and height 32. Text of 100 x 20 with minWidth 150 gives
// 150 x 32. extraHeight is cleared, so SetExtraHeight must be called after SetText.
void DialogFrame::SetText(FormattedText* newText) {
  text = newText;
  width = text ? text->width : 0;
  height = std::max(text ? text->height : 0, 32);
  extraHeight = 0;
  width = std::max(width, minWidth);
}

// A call while opening, open or closing is ignored, so a close in progress cannot be reversed
// here.
void DialogFrame::Open() {
  if (state != kClosed) return;
  PlayControlSound("DialogWindow");
  fade = 0.0f;
  state = kOpening;
}

// Ignored unless the frame is fully open, so a frame that is still opening keeps opening.
void DialogFrame::Close() {
  if (state != kOpen) return;
  fade = 0.0f;
  state = kClosing;
}

// Snaps to closed with no fade and drops the text; Draw then draws nothing until the next Open.
void DialogFrame::Reset() {
  fade = 0.0f;
  scale = 0.0f;
  state = kClosed;
  text = nullptr;
}

// fade advances by dt x fadeSpeed: with fadeSpeed 1 and dt 0.25, the transition ends on the fourth
// call. c is clamped so an overshooting last step does not sample past the curve's end.
void DialogFrame::Update(float dt) {
  if (state != kOpening && state != kClosing) return;
  fade += dt * fadeSpeed;
  const float c = std::min(fade, 1.0f);
  if (state == kOpening) {
    color = LerpColor(kClear, kOpaque, c);
    scale = scaleCurve.getGlobalFrame(c);
  } else {
    color = LerpColor(kOpaque, kClear, c);
    // Closing runs the curve backwards, from its end to its start.
    scale = scaleCurve.getGlobalFrame(1.0f - c);
  }
  // Once fade reaches 1, the exact end values are set, so rounding in the lerp or the curve leaves
  // no partial alpha or scale.
  if (fade < 1.0f) return;
  fade = 0.0f;
  if (state == kOpening) {
    state = kOpen;
    color = kOpaque;
    scale = 1.0f;
  } else {
    state = kClosed;
    color = kClear;
    scale = 0.0f;
  }
}

// Lays out a W x H centre framed by 64-pixel corners and edges, plus a 128 x 96 tail piece at the
// bottom of one side; H includes extraHeight. With the tail on the right, the box starts at left
// and the tail at left + W + 64. Mirrored, the tail sits at left, the box starts 64 further right,
// and the u ranges run backwards. The whole spans W + 192.
void DialogFrame::DrawFrame(int left, int bottom, bool tailOnLeft) {
  RenderDevice& device = GetRenderDevice();
  if (texture) texture->Bind();
  const int W = width;
  const int H = height + extraHeight;
  if (!tailOnLeft) {
    Piece(device, left + W + 64, bottom, 128, 96, 0.5f, 1.0f, 0.25f, 0.625f);
    Piece(device, left, bottom, 64, 64, 0.0f, 0.25f, 0.25f, 0.5f);
    Piece(device, left + W + 64, bottom + H + 64, 64, 64, 0.5f, 0.75f, 0.75f, 1.0f);
    Piece(device, left, bottom + H + 64, 64, 64, 0.0f, 0.25f, 0.75f, 1.0f);
    Piece(device, left + 64, bottom, W, 64, 0.25f, 0.5f, 0.25f, 0.5f);
    Piece(device, left + 64, bottom + H + 64, W, 64, 0.25f, 0.5f, 0.75f, 1.0f);
    Piece(device, left, bottom + 64, 64, H, 0.0f, 0.25f, 0.5f, 0.75f);
    // The tail covers the bottom 96 rows of its side, so that side's edge starts at bottom + 96
    // and is 32 shorter. At H 100 it runs 68 rows up to the top corner at bottom + 164; at H 32 or
    // less the tail covers the whole side.
    if (H > 32) Piece(device, left + W + 64, bottom + 96, 64, H - 32, 0.5f, 0.75f, 0.625f, 0.75f);
    Piece(device, left + 64, bottom + 64, W, H, 0.25f, 0.5f, 0.5f, 0.75f);
  } else {
    Piece(device, left, bottom, 128, 96, 1.0f, 0.5f, 0.25f, 0.625f);
    Piece(device, left + W + 128, bottom, 64, 64, 0.25f, 0.0f, 0.25f, 0.5f);
    Piece(device, left + 64, bottom + H + 64, 64, 64, 0.75f, 0.5f, 0.75f, 1.0f);
    Piece(device, left + W + 128, bottom + H + 64, 64, 64, 0.25f, 0.0f, 0.75f, 1.0f);
    Piece(device, left + 128, bottom, W, 64, 0.5f, 0.25f, 0.25f, 0.5f);
    Piece(device, left + 128, bottom + H + 64, W, 64, 0.5f, 0.25f, 0.75f, 1.0f);
    Piece(device, left + W + 128, bottom + 64, 64, H, 0.25f, 0.0f, 0.5f, 0.75f);
    if (H > 32) Piece(device, left + 64, bottom + 96, 64, H - 32, 0.75f, 0.5f, 0.625f, 0.75f);
    Piece(device, left + 128, bottom + 64, W, H, 0.5f, 0.25f, 0.5f, 0.75f);
  }
}

void DialogFrame::Draw(bool flat, float heightFactor) {
  if (state == kClosed) return;
  RenderDevice& device = GetRenderDevice();
  device.SetMatrixMode(RenderDevice::kWorld);
  if (flat) {
    device.PushMatrix();
    device.Translate(Vec3(float(x), float(y), 0.0f));
    device.ScaleXYZ(scale, scale, 1.0f);
    device.SetColor(color);
    // Centred on (x, y): with width 200, left is -164, the box spans -164 to 164, and the tail
    // piece juts 64 past it on the right.
    DrawFrame(-width / 2 - 64, -(height + extraHeight) / 2 - 64, false);
    if (text) {
      text->SetColor(color);
      // The text is drawn inside the scaled matrix, so it grows and fades with the frame.
      device.DrawFormattedText(Point(0, extraHeight + height / 2), *text);
    }
    device.PopMatrix();
    device.SetWhite();
    return;
  }
  // DrawFrame reads the member height, so it is swapped for the scaled value and restored
  // afterwards. Height 80 with heightFactor 0.5 draws a 40-row centre.
  const int savedHeight = height;
  const int h = static_cast<int>(static_cast<float>(height) * heightFactor);
  height = h;
  device.PushMatrix();
  // Lifting the origin by half the drawn height keeps the frame's bottom at y + verticalOffset -
  // 74 at scale 1 (this includes the 30-pixel shift below), whatever the height.
  device.Translate(Vec3(float(x), float(y + verticalOffset + (h + extraHeight) / 2 - 40), 0.0f));
  device.ScaleXYZ(scale, scale, 1.0f);
  device.SetColor(color);
  Point textAt;
  if (orientation) {
    device.Translate(Vec3(15.0f, 30.0f, 0.0f));
    // Tail on the left: the tail piece starts tailOffset left of the shifted origin, and the box
    // begins 128 to its right.
    DrawFrame(-tailOffset, -(h + extraHeight) / 2 - 64, true);
    textAt = Point(width / 2 + tailOffset + 70, extraHeight + h / 2);
  } else {
    device.Translate(Vec3(-15.0f, 30.0f, 0.0f));
    // The frame is W + 192 wide, so this left puts its right end, the tail's tip, at tailOffset.
    // The text x is the middle of the box, which runs from left + 64 to left + 64 + W.
    DrawFrame(tailOffset - width - 192, -(h + extraHeight) / 2 - 64, false);
    textAt = Point(width / 2 + tailOffset - width - 128, extraHeight + h / 2);
  }
  if (text) {
    text->SetColor(color);
    device.DrawFormattedText(textAt, *text);
  }
  device.PopMatrix();
  height = savedHeight;
  // Resets the colour so later drawing is not tinted with the frame's alpha.
  device.SetWhite();
}
