/*
 * Draws an additive layer at a fraction of the view's resolution and scales it up over the scene.
 * The scene pixels of the view's top-left corner are copied away and blacked out, the layer is
 * drawn into that corner and copied, then the scene pixels are put back and the layer stretched
 * over the whole view. Render states the layer's drawing leaves behind are restored at the end.
 */
#include "render/ReducedAdditiveLayer.h"

#include <algorithm>

#include "render/RenderDevice.h"

namespace {

// The whole 800 x 600 view with the lower-left width x height texels of a texture.
void DrawCopied(RenderDevice& device, Texture2D& texture, int width, int height) {
  device.BindTexture(texture);
  // The texture coordinates pick only the copied texels: a width of 200 in a texture padded to 256
  // gives 0.78125.
  device.DrawRectRegion(IntRect(0, 0, 800, 600), 0.0f, float(width) / float(texture.paddedWidth),
                        0.0f, float(height) / float(texture.paddedHeight));
}

}  // namespace

void ReducedAdditiveLayer::Draw(int divisor, const std::function<void()>& draw) {
  RenderDevice& device = GetRenderDevice();
  const Viewport view = device.GetViewport();
  Viewport corner = view;
  // View 800 x 600 with divisor 4 gives a 200 x 150 corner; the max calls keep a zero divisor or
  // tiny view from giving 0.
  corner.width = std::max(1, view.width / std::max(1, divisor));
  corner.height = std::max(1, view.height / std::max(1, divisor));
  int width = 0, height = 0;
  if (divisor > 1) device.SetViewport(corner);
  // With no reduction or a failed copy, the layer is drawn at full size over the scene.
  if (divisor <= 1 || !device.CopyViewportToTexture(under_, width, height)) {
    device.SetViewport(view);
    draw();
    return;
  }
  // The scene comes back 1:1 into the corner, so it needs no filtering; the stretched light is
  // filtered.
  under_.linearFilter = 0;
  under_.clampAddress = 1;
  light_.linearFilter = 1;
  light_.clampAddress = 1;

  // The corner on black, in the view's own 2D set-up (the caller's may be zoomed).
  const uint32_t blending = device.GetRenderState(RenderState::AlphaBlendEnable);
  device.Begin2D();
  device.SetAlphaBlend(false);
  device.EnableTexture(false);
  device.SetColor(Color(0, 0, 0, 255));
  device.DrawRect(0, 0, 800, 600);
  device.EnableTexture(true);
  device.SetWhite();
  device.SetAlphaBlend(blending != 0);
  device.End2D();

  draw();

  const uint32_t blendAfter = device.GetRenderState(RenderState::AlphaBlendEnable);
  const uint32_t source = device.GetRenderState(RenderState::SrcBlend);
  const uint32_t destination = device.GetRenderState(RenderState::DestBlend);
  int lightWidth = 0, lightHeight = 0;
  // Taken before the corner is restored, while it still holds only the layer.
  const bool copied = device.CopyViewportToTexture(light_, lightWidth, lightHeight);
  device.Begin2D();
  device.SetWhite();
  device.SetAlphaBlend(false);
  // Still in the corner viewport, so the saved scene fills exactly the corner again.
  DrawCopied(device, under_, width, height);
  device.SetViewport(view);
  if (copied) {
    device.SetAlphaBlend(true);
    device.SetBlendMode(2);
    DrawCopied(device, light_, lightWidth, lightHeight);
  }
  device.End2D();
  // Brings back the blending the layer left, which the 2D passes above changed.
  device.SetRenderState(RenderState::AlphaBlendEnable, blendAfter);
  device.SetRenderState(RenderState::SrcBlend, source);
  device.SetRenderState(RenderState::DestBlend, destination);
  device.SetWhite();
}
