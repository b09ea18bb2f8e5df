/*
 * Runs a tip box through closed, opening, open and closing states and draws it as a nine-piece
 * frame around its text. Open and Close only change the state and fade. Update advances fade and
 * derives the colour and the spline-driven scale from it, so Update must run before Draw for the
 * box to show. SetText sizes the inner area from a text the box does not own.
 */
#include "gui/PopupFrame.h"

#include <algorithm>

#include "gui/DialogFrame.h"
#include "gui/Fades.h"
#include "kernel/Vec3.h"
#include "render/FormattedText.h"
#include "render/RenderDevice.h"
#include "render/Texture.h"

namespace {
const Color kPopupClear(255, 255, 255, 0);
const Color kPopupOpaque(255, 255, 255, 255);
constexpr float kPx = 1.0f / 256.0f;
}  // namespace

PopupFrame::PopupFrame() : scaleCurve(MakeFrameScaleCurve()) {
  textureHolder_ = GetGuiTexture("#RamkaDialog", true);
  texture = textureHolder_.texture;
}

void PopupFrame::SetPosition(const Point& p) {
  x = p.x;
  y = p.y;
  // Example: width 200 at x 600 reaches 800, so x becomes 546.
  if (x + width > 746) x = 746 - width;
  if (y + height > 554) y = 554 - height;
}

int PopupFrame::SetText(FormattedText* newText) {
  text = newText;
  width = text ? text->width : 0;
  height = text ? text->height : 0;
  return height;
}

int PopupFrame::Open() {
  const int previous = state;
  if (state == kClosed) {
    fade = 0.0f;
    state = kOpening;
  }
  return previous;
}

int PopupFrame::Close() {
  const int previous = state;
  if (state == kOpening || state == kOpen) {
    state = kClosing;
    // Mirroring fade keeps the look continuous. Closing at fade 0.4 restarts at 0.6, whose
    // opaque-to-clear colour and curve point equal those of opening at 0.4.
    fade = 1.0f - fade;
  }
  return previous;
}

void PopupFrame::Reset() {
  fade = 0.0f;
  scale = 0.0f;
  state = kClosed;
  text = nullptr;
}

void PopupFrame::Update(float dt) {
  if (state == kClosed) return;
  fade += dt * fadeSpeed;
  // With fadeSpeed 1 a full open or close takes one second. c is clamped so an overshooting step
  // stops at the end colour.
  const float c = std::min(fade, 1.0f);
  if (state == kClosing) {
    color = LerpColor(kPopupOpaque, kPopupClear, c);
    scale = scaleCurve.getGlobalFrame(1.0f - c);
  } else {
    color = LerpColor(kPopupClear, kPopupOpaque, c);
    scale = scaleCurve.getGlobalFrame(c);
  }
  if (fade < 1.0f) return;
  if (state == kOpening || state == kOpen) {
    state = kOpen;
    fade = 1.0f;
  } else {
    state = kClosed;
    fade = 0.0f;
  }
}

// Columns of 36, W - 9 and 27 pixels and rows of 22, H and 24 make a frame W + 54 wide and H + 46
// high. Only the middle column and row stretch their texels.
void DrawDialogFrame(Texture2D* texture, int left, int bottom, int W, int H) {
  RenderDevice& device = GetRenderDevice();
  if (texture) texture->Bind();
  auto piece = [&](int px, int py, int w, int h, int u0, int u1, int v0, int v1) {
    device.DrawRectRegion(IntRect(px, py, w, h), u0 * kPx, u1 * kPx, v0 * kPx, v1 * kPx);
  };
  piece(left, bottom, 36, 22, 25, 61, 5, 27);
  piece(left + W + 27, bottom, 27, 22, 128, 155, 5, 27);
  piece(left, bottom + 22 + H, 36, 24, 25, 61, 46, 70);
  piece(left + W + 27, bottom + 22 + H, 27, 24, 128, 155, 46, 70);
  piece(left + 36, bottom, W - 9, 22, 61, 128, 5, 27);
  piece(left + 36, bottom + 22 + H, W - 9, 24, 61, 128, 46, 70);
  piece(left, bottom + 22, 36, H, 25, 61, 27, 46);
  piece(left + W + 27, bottom + 22, 27, H, 128, 155, 27, 46);
  piece(left + 36, bottom + 22, W - 9, H, 61, 128, 27, 46);
}

void PopupFrame::DrawFrame(int left, int bottom) { DrawDialogFrame(texture, left, bottom, width, height); }

void PopupFrame::Draw(float heightFactor) {
  if (state == kClosed) return;
  RenderDevice& device = GetRenderDevice();
  device.SetMatrixMode(RenderDevice::kWorld);
  const int savedHeight = height;
  // The frame reads the scaled height through the member, which is restored at the end. For
  // example, height 100 and factor 0.5 give h 50 and put the text at y 50 + 25 + 17 = 92.
  const int h = static_cast<int>(static_cast<float>(height) * heightFactor);
  height = h;
  device.PushMatrix();
  device.Translate(Vec3(float(x), float(y), 0.0f));
  // Scaling after the translation grows the box from its lower-left corner at (x, y).
  device.ScaleXYZ(scale, scale, 1.0f);
  device.SetColor(color);
  DrawFrame(0, 0);
  if (text) {
    text->SetColor(color);
    device.DrawFormattedText(Point(width / 2 + 31, savedHeight / 2 + h / 2 + 17), *text);
  }
  device.PopMatrix();
  height = savedHeight;
  device.SetWhite();
}
