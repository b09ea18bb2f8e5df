/*
 * Loads one wing set's three pictures, its joint and two looped splines of random keys, then draws
 * a wing picture turned about that joint, mirrored for side 1. Load has to run before either draw
 * call, because both read the textures and the splines it fills. DrawFlapping and DrawStill each
 * sample both splines at the phase and pass a stretch and an angle to DrawPicture. DrawPicture
 * does the placing, mirroring and rotation. DrawFlapping also draws the blur picture in blend mode
 * 2 and then goes back to mode 0.
 */
#include "faerie/Wings.h"

#include "kernel/Interpolation.h"
#include "platform/Random.h"
#include "render/RenderDevice.h"
#include "render/Texture.h"

namespace {

// Keys alternate closed (even index) and open (odd index), so 14 keys give seven closed/open pairs
// per loop of the splines.
constexpr int kKeys = 14;

// The loader switches filtering on; the blur is drawn as it is.
BoneTexture LoadPicture(const std::string& path, bool smooth) {
  BoneTexture texture = BoneTexture::Load(path);
  if (Texture2D* t = texture.get()) t->linearFilter = smooth ? 1 : 0;
  return texture;
}

}  // namespace

void WingSet::Load(int set) {
  // Set 1 uses the unsuffixed file names; any other value selects the "2" pictures and the second
  // joint.
  const std::string suffix = set == 1 ? "" : "2";
  wingTexture = LoadPicture("textures\\Faerie\\wing" + suffix + ".png", true);
  blurTexture = LoadPicture("textures\\Faerie\\wingblur" + suffix + ".png", false);
  stillTexture = LoadPicture("textures\\Faerie\\wing" + suffix + "_nomove.png", true);
  anchorX = set == 1 ? 37.0f : 25.0f;
  anchorY = set == 1 ? -57.0f : -19.0f;
  size = 1.0f;
  angleKeys.Clear();
  stretchKeys.Clear();
  for (int i = 0; i < kKeys; ++i) {
    // Open keys spread the wing wide at full stretch; closed keys fold it to a smaller angle and
    // squeeze it horizontally.
    const bool open = i % 2 == 1;
    float angle, stretch;
    if (set == 1) {
      angle = open ? RandomFloat(45.0f, 50.0f) : RandomFloat(10.0f, 20.0f);
      stretch = open ? 1.0f : RandomFloat(0.5f, 0.6f);
    } else {
      angle = open ? RandomFloat(80.0f, 90.0f) : RandomFloat(60.0f, 70.0f);
      // Random::Next() is scaled by 0.001 / 32767, so a Next of 32767 takes exactly 0.001 off the
      // closed stretch of 0.5.
      stretch = open ? 1.0f : 0.5f - static_cast<float>(Random::Next()) * 0.001f / 32767.0f;
    }
    angleKeys.addKey(angle);
    stretchKeys.addKey(stretch);
  }
  // The gradients must be built after all keys are added, because DrawFlapping reads
  // getGlobalGradient to offset the blur.
  angleKeys.CalculateGradient(true);
  stretchKeys.CalculateGradient(true);
}

void WingSet::DrawPicture(Texture2D* texture, int side, float stretch, float angle) const {
  if (!texture) return;
  RenderDevice& device = GetRenderDevice();
  texture->Bind();
  const float iw = static_cast<float>(texture->imageWidth);
  const float ih = static_cast<float>(texture->imageHeight);
  float w = stretch * static_cast<float>(texture->paddedWidth) * size;
  const float h = static_cast<float>(texture->paddedHeight) * size;
  // This centres the joint on the origin: with an image width of 100, stretch 1, size 1 and
  // anchorX 37, left is -(74 + 100) / 2 = -87, so the picture's centre sits at -37 and the joint
  // at 0.
  float left = -(stretch * (2.0f * anchorX + iw) * size) / 2.0f;
  const float bottom = -((2.0f * anchorY + ih) * size) / 2.0f;
  // Negating left, width and angle together flips the picture about the joint, so the second wing
  // opens the other way.
  if (side == 1) {
    left = -left;
    w = -w;
    angle = -angle;
  }
  device.PushMatrix();
  // The shift is (size - 1) * anchor, so it is zero at the size of 1 that Load sets.
  device.Translate(Vec3{size * anchorX - anchorX, size * anchorY - anchorY, 0.0f});
  device.Rotate(Vec3{0.0f, 0.0f, 1.0f}, angle);
  device.DrawRectInset(left, bottom, w, h, 0.0f);
  device.PopMatrix();
}

void WingSet::DrawFlapping(int side, float phase) const {
  RenderDevice& device = GetRenderDevice();
  const float stretch = stretchKeys.getGlobalFrame(phase);
  const float angle = angleKeys.getGlobalFrame(phase);
  DrawPicture(wingTexture.get(), side, stretch, angle);
  // The blur lags behind the stroke.
  device.SetBlendMode(2);
  DrawPicture(blurTexture.get(), side, stretch,
              angle - 0.36f * angleKeys.getGlobalGradient(phase));
  device.SetBlendMode(0);
}

void WingSet::DrawStill(int side, float phase) const {
  GetRenderDevice().SetBlendMode(0);
  // The still picture's stretch is pulled halfway towards 1: a closed key of 0.5 gives 0.75.
  const float stretch = (stretchKeys.getGlobalFrame(phase) + 1.0f) / 2.0f;
  // The angle is damped to 10 + 0.3 * key, so an open key of 45 gives 23.5 degrees.
  DrawPicture(stillTexture.get(), side, stretch, 10.0f + 0.3f * angleKeys.getGlobalFrame(phase));
}
