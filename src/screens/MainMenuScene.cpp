// The title screen's moving light: the rays round the emblem and their colour table, the
// drifting specks and the candle glows.
#include <algorithm>
#include <cmath>

#include "kernel/ErrorReport.h"
#include "platform/Random.h"
#include "render/ImageFiles.h"
#include "render/RenderDevice.h"
#include "render/Texture.h"
#include "screens/MainMenu.h"

namespace {

constexpr float kHalfPi = MainMenu::kHalfPi;
constexpr float kPi = MainMenu::kPi;
// Degrees to radians, used to turn each ray's angle A into its position.
constexpr float kDegree = 0.01745328f;

float SceneRandomIn(float a, float b) { return a + float(Random::Next()) * (b - a) / 32767.0f; }

// Keeps a table colour plus its shift inside a byte: 250 + 16 gives 255.
int SceneByte(int value) { return std::clamp(value, 0, 255); }

// Ten points round a centre as the keys of both loops, the first added again, closed.
void LoopAround(MenuMote& mote, float cx, float cy, float spread) {
  mote.xPath.Clear();
  mote.yPath.Clear();
  // Ten random keys, each within spread of the centre on both axes.
  for (int k = 0; k < 10; ++k) {
    mote.xPath.addKey(cx + SceneRandomIn(-spread, spread));
    mote.yPath.addKey(cy + SceneRandomIn(-spread, spread));
  }
  // The first key repeats at the end, so a phase wrapping from 1 to 0 does not jump.
  mote.xPath.addKey(mote.xPath.Keys().front().value);
  mote.yPath.addKey(mote.yPath.Keys().front().value);
  mote.xPath.CalculateGradient(true);
  mote.yPath.CalculateGradient(true);
  // The mote starts on the loop's first key.
  mote.x = mote.xPath.Keys().front().value;
  mote.y = mote.yPath.Keys().front().value;
}

}  // namespace

// ---------------------------------------------------------------- colour table

void MainMenu::LoadCentreColours() {
  // The table is zeroed first. If the picture fails, the rays take only their colour shifts.
  centreColours.assign(size_t(kTableSide) * kTableSide * 3, 0);
  // Only the table is kept: the picture goes as soon as its pixels are read.
  Texture2D picture(".\\textures\\menu\\menucentermask.jpg", false, 1);
  if (picture.imageWidth <= 0) return;  // reported by the image loader
  // Reads the loader's pixels from ImageScratch. Rows are paddedWidth pixels apart, not
  // imageWidth.
  FillCentreColours(ImageScratch().Data(), picture.imageWidth, picture.imageHeight,
                    picture.paddedWidth);
}

void MainMenu::FillCentreColours(const uint8_t* bgra, int width, int height, int rowPixels) {
  // Cleared again so a direct call never mixes old entries with new ones.
  centreColours.assign(size_t(kTableSide) * kTableSide * 3, 0);
  if (width != kTableSide || height != kTableSide)
    LogError("MainMenu: the colour table picture is " + std::to_string(width) + " x " +
             std::to_string(height) + ", not 256 x 256");
  if (!bgra) return;
  // Only the overlap is read. A 128 × 128 picture fills the table's first 128 columns and rows,
  // and the rest stays black.
  const int w = std::min(width, kTableSide), h = std::min(height, kTableSide);
  for (int x = 0; x < w; ++x) {
    for (int y = 0; y < h; ++y) {
      // Rows are stored from the bottom; the table's row y counts from the top.
      const uint8_t* p = bgra + (size_t(height - 1 - y) * rowPixels + x) * 4;
      // The table is stored by column: entry (x, y) starts at (x × 256 + y) × 3, so (1, 0) is at
      // 768.
      uint8_t* entry = &centreColours[(size_t(x) * kTableSide + y) * 3];
      // BGRA in, RGB out. Alpha is dropped.
      entry[0] = p[2];
      entry[1] = p[1];
      entry[2] = p[0];
    }
  }
}

const uint8_t* MainMenu::CentreColour(int X, int Y) const {
  // A ray offset maps to 128 + X / 2 with truncation: X = -100 gives 78, and X = 300 gives 278,
  // clamped to 255.
  const int cx = std::clamp(128 + X / 2, 0, kTableSide - 1);
  const int cy = std::clamp(128 + Y / 2, 0, kTableSide - 1);
  return &centreColours[(size_t(cx) * kTableSide + cy) * 3];
}

// ---------------------------------------------------------------- light rays

void MainMenu::DrawLightRays() {
  // Nothing is drawn without the ray texture or the table.
  if (!rayTexture || rayTexture->imageWidth <= 0 || centreColours.empty()) return;
  RenderDevice& device = GetRenderDevice();
  device.BindTexture(*rayTexture);
  device.PushMatrix();
  // Ray positions are offsets from (400, 339).
  device.Translate(Vec3(400.0f, 339.0f, 0.0f));
  device.SetBlendMode(2);
  const float T = clock;
  const float u = 0.15f * T;
  // Three slightly different rates, so each channel drifts by up to 16 out of step with the
  // others.
  const int shiftR = int(16.0f * std::sin(2.0f * T));
  const int shiftG = int(16.0f * std::sin(2.3f * T));
  const int shiftB = int(16.0f * std::sin(2.4f * T));
  // fade goes from 0 at rest to -1 at startPhase 1. Applied below, it brings each ray's alpha to 0
  // as the fly-in ends.
  const float fade = std::cos(startPhase * kHalfPi) - 1.0f;
  for (int i = 0; i < kRays; ++i) {
    // Everything per ray follows from i and the clock alone, so every frame recomputes the same
    // 200 rays with no stored state.
    const int k1 = 2 * i, k2 = 17 * i, k3 = 3 * i, k4 = 29 * i;
    const float fi = float(i);
    const float h = 1.4f * fi + (std::sin((0.2f * std::sin(1.4f * fi) + 0.5f) * T) + 1.0f) * 0.5f;
    const float g = 0.9f * std::sin(13.0f * u + float(k2)) + 1.0f;
    // The base alpha is 48..72, times g (0.1..1.9).
    int L = int((24.0f * std::sin(kPi * (h - float(int(h)))) + 48.0f) * g);
    const float A = 360.0f * std::sin(float(k2) + 0.021f * u) * std::sin(0.017f * u - float(k1));
    // Rays never come closer than 65 px to the centre.
    const float R = std::max(
        65.0f, 85.0f * (std::cos(0.33f * u + float(k3)) * std::sin(0.14f * u - float(k4)) + 1.0f));
    const float X = R * std::cos(A * kDegree), Y = R * std::sin(A * kDegree);
    device.PushMatrix();
    device.Translate(Vec3(X, Y, 0.0f));
    device.Rotate(Vec3(0.0f, 0.0f, 1.0f), A);
    // Each ray's colour comes from the table at its own offset.
    const uint8_t* c = CentreColour(int(X), int(Y));
    const int red = SceneByte(c[0] + shiftR), green = SceneByte(c[1] + shiftG), blue = SceneByte(c[2] + shiftB);
    if (starting) L += int(fade * float(L));
    device.SetColor(Color(red, green, blue, L & 0xFF));
    device.DrawRect(-12, -12, 24, 24);
    // K is about -L/3, so t grows with L × R. The streak fades with distance: L = 60 and R = 100
    // give K = -20 and t = 11, so the streak's alpha is 2 × 49 / 3 = 32.
    const int K = (2 * L) / 3 - L;
    const int t = int(float(K) * R * -0.0058823530f);
    device.SetColor(Color(red, green, blue, ((2 * (L - t)) / 3) & 0xFF));
    // Thickness follows g, and rayScale stretches the streak during the fly-in.
    device.ScaleXYZ(1.0f, 0.2f * g + 0.7f, 1.0f);
    device.ScaleXYZ(rayScale, rayScale, 1.0f);
    device.ScaleXYZ(3.555f, 2.3933334f, 1.0f);
    // Length grows with R, from 16 × g near the centre.
    const int len = int(((1.0f - std::cos(0.0069299783f * R)) * 425.0f + 16.0f) * g);
    // Only the texture's u range 0.3..1 is used for the streak.
    device.DrawRectRegion(IntRect(-8, -8, len, 16), 0.3f, 1.0f, 0.0f, 1.0f);
    device.PopMatrix();
  }
  device.SetBlendMode(0);
  device.SetWhite();
  device.PopMatrix();
}

// ---------------------------------------------------------------- motes

void MainMenu::CreateMotes() {
  motes.clear();
  motes.resize(kMotes);
  for (MenuMote& mote : motes) {
    // Each mote loops around a centre within 400 px, with keys 35 px apart at most. Only five
    // depth keys make depth change more slowly than position.
    const float cx = SceneRandomIn(-400.0f, 400.0f), cy = SceneRandomIn(-400.0f, 400.0f);
    for (int k = 0; k < 10; ++k) {
      mote.xPath.addKey(cx + SceneRandomIn(-35.0f, 35.0f));
      mote.yPath.addKey(cy + SceneRandomIn(-35.0f, 35.0f));
      if (k < 5) mote.depthPath.addKey(SceneRandomIn(0.5f, 1.0f));
    }
    mote.xPath.addKey(mote.xPath.Keys().front().value);
    mote.yPath.addKey(mote.yPath.Keys().front().value);
    mote.depthPath.addKey(mote.depthPath.Keys().front().value);
    mote.xPath.CalculateGradient(true);
    mote.yPath.CalculateGradient(true);
    mote.depthPath.CalculateGradient(true);
    // The rebirths rebuild the loops in place: room for their keys now, none per frame.
    mote.xPath.Keys().reserve(12);
    mote.yPath.Keys().reserve(12);
    mote.x = mote.xPath.Keys().front().value;
    mote.y = mote.yPath.Keys().front().value;
    // Random life and phase, so the motes start out of step and are not reborn together.
    mote.depth = SceneRandomIn(0.0f, 1.0f);
    mote.life = SceneRandomIn(0.0f, 1.0f);
    mote.lifeSpeed = SceneRandomIn(1.0f, 2.0f);
    mote.colour = Color(255, 255, 255, 255);
    mote.pathPhase = SceneRandomIn(0.0f, 1.0f);
    mote.pathSpeed = SceneRandomIn(0.01f, 0.019f);
    mote.angle = SceneRandomIn(0.0f, 100.0f);
    mote.angleSpeed = SceneRandomIn(0.3f, 0.7f);
    mote.boost = 0.0f;
    mote.boostSpeed = SceneRandomIn(0.75f, 1.2f);
  }
}

void MainMenu::RebirthMote(MenuMote& mote) {
  mote.life = 0.0f;
  // Reborn motes live 1.3 to 2.5 s, longer than the first lives of 0.5 to 1 s.
  mote.lifeSpeed = SceneRandomIn(0.4f, 0.75f);
  const float cx = SceneRandomIn(-500.0f, 500.0f), cy = SceneRandomIn(-400.0f, 400.0f);
  // A new, tighter loop (spread 15) anywhere in ±500 by ±400 around the centre. The depth loop is
  // kept.
  LoopAround(mote, cx, cy, 15.0f);
  mote.depth = SceneRandomIn(0.0f, 1.0f);
  // Each channel is 64..254, so no reborn mote is dark.
  const int r = 64 + int(float(Random::Next()) / 32767.0f * 190.999f);
  const int g = 64 + int(float(Random::Next()) / 32767.0f * 190.999f);
  const int b = 64 + int(float(Random::Next()) / 32767.0f * 190.999f);
  mote.colour = Color(r, g, b, 255);
}

void MainMenu::UpdateMotes(float dt) {
  for (MenuMote& mote : motes) {
    mote.pathPhase += dt * mote.pathSpeed;
    // Keeps the phase in 0..1: 1.02 becomes 0.02.
    if (mote.pathPhase >= 1.0f) mote.pathPhase -= std::floor(mote.pathPhase);
    mote.x = mote.xPath.getGlobalFrame(mote.pathPhase);
    mote.y = mote.yPath.getGlobalFrame(mote.pathPhase);
    mote.depth = mote.depthPath.getGlobalFrame(mote.pathPhase);
    mote.angle += dt * mote.angleSpeed;
    if (starting) {
      // Depth is pushed by up to 6 once boost reaches 1: a depth of 1 becomes 7, giving a scale
      // factor l of 4. The motes fly out with the scene.
      mote.boost = std::min(1.0f, mote.boost + dt * mote.boostSpeed);
      const float b = 1.0f - std::cos(mote.boost * kHalfPi);
      mote.depth += 6.0f * b * b * b;
    } else {
      // Reset each frame at rest, so every fly-in starts its push from 0.
      mote.boost = 0.0f;
    }
    mote.life += dt * mote.lifeSpeed;
    // A mote is reborn on the frame its life reaches 1.
    if (mote.life >= 1.0f) RebirthMote(mote);
  }
}

void MainMenu::DrawMotes() {
  if (!moteTexture || moteTexture->imageWidth <= 0) return;
  RenderDevice& device = GetRenderDevice();
  device.BindTexture(*moteTexture);
  device.SetBlendMode(2);
  const float f = 1.0f - std::cos(startPhase * kHalfPi);
  // All motes fade out during the fly-in. At startPhase 1, f = 1 and the max keeps c at 0.
  const float c = std::max(0.0f, 1.0f - 1.2f * f * f * f);
  const int halfW = moteTexture->imageWidth / 2, halfH = moteTexture->imageHeight / 2;
  const int texW = moteTexture->paddedWidth, texH = moteTexture->paddedHeight;
  for (const MenuMote& mote : motes) {
    // Each mote fades in and out over its life: 0 at birth and at 1, full at 0.5.
    const float e = std::sin(kPi * mote.life);
    float a = (0.25f * std::sin(2.3f * mote.angle) * std::sin(mote.angle) + 0.5f) * e;
    if (starting) a *= c;
    const Color& colour = mote.colour;
    device.SetColor(Color(colour.r, colour.g, colour.b, int(255.0f * a)));
    // Depth 0..1 gives l 0.5..1. l scales both the distance from the screen centre and the size.
    const float l = (mote.depth + 1.0f) * 0.5f;
    device.PushMatrix();
    device.Translate(Vec3(400.0f, 300.0f, 0.0f));
    device.Translate(Vec3(l * mote.x, l * mote.y, 0.0f));
    const float s = (0.45f * l * a + 0.1f) * l;
    device.ScaleXYZ(s, s, 1.0f);
    // A second copy at 0.4 of the size is drawn on top, as a bright core.
    device.DrawRect(-halfW, -halfH, texW, texH);
    device.ScaleXYZ(0.4f, 0.4f, 1.0f);
    device.DrawRect(-halfW, -halfH, texW, texH);
    device.PopMatrix();
  }
  device.SetBlendMode(0);
  device.SetWhite();
}

// ---------------------------------------------------------------- candle glows

void CandleGlow::Reset() {
  phase = 0.0f;
  // A new curve starts at the old one's end, or at 128 the first time, so the glow never jumps.
  const float start = alphaCurve.Keys().empty() ? 128.0f : alphaCurve.getGlobalFrame(1.0f);
  alphaCurve.Clear();
  alphaCurve.addKey(start);
  // Five to seven random keys after the start key.
  const int n = 5 + int(float(Random::Next()) / 32767.0f * 2.999f);
  for (int k = 0; k < n; ++k) alphaCurve.addKey(SceneRandomIn(20.0f, 240.0f));
  alphaCurve.CalculateGradient(false);
}

void CandleGlow::Update(float dt) {
  // A new curve every 2 s.
  phase += 0.5f * dt;
  if (phase >= 1.0f) Reset();
}

int CandleGlow::Alpha() const {
  // The curve can overshoot its keys between them, so the alpha is clamped to a byte.
  return std::clamp(int(alphaCurve.getGlobalFrame(phase)), 0, 255);
}

void CandleGlow::Draw() const {
  Texture2D* texture = picture.texture;
  if (!texture) return;
  RenderDevice& device = GetRenderDevice();
  // A warm tint. Only the alpha changes over time.
  device.SetColor(Color(255, 240, 200, Alpha()));
  device.BindTexture(*texture);
  device.DrawRect(x, y, texture->paddedWidth, texture->paddedHeight);
  device.SetWhite();
}

void MainMenu::UpdateCandleGlows(float dt) {
  for (CandleGlow& glow : candleGlows) glow.Update(dt);
}

void MainMenu::DrawCandleGlows() {
  for (const CandleGlow& glow : candleGlows) glow.Draw();
}
