/*
 * Animates one backdrop fish. The constructor loads its frames and a bubble effect and draws a
 * first path; Update moves the fish along it and starts a new path at its end; Draw renders the
 * current frame there. The path is three splines over one parameter, pathTime, running from 0 to
 * 1: x and y for position, and depth for size, colour and pace. Heading, mirroring and the
 * bubbles' side all come from the position 0.01 further along.
 */
#include "fieldview/Fish.h"

#include <algorithm>
#include <cmath>

#include "fieldview/FieldDrawing.h"
#include "gui/Fades.h"
#include "platform/Random.h"
#include "render/ParticleEffect.h"
#include "render/ResourceManager.h"

using namespace field_draw;

namespace {
constexpr int kFrames = 16;
constexpr float kRadiansToDegrees = 57.295826f;
}  // namespace

Fish::Fish(const std::string& kind) : kindName(kind) {
  // The first frame's sizes serve for all frames. Without it the texture sizes stay 0, and Draw
  // then draws no fish.
  for (int i = 0; i < kFrames; ++i)
    frames[i] = GetResourceManager().GetResource("#" + kindName + std::to_string(i), true).get();
  if (const Texture2D* first = frames[0]) {
    width = first->imageWidth;
    height = first->imageHeight;
    textureWidth = static_cast<float>(first->paddedWidth);
    textureHeight = static_cast<float>(first->paddedHeight);
  }
  NewPath();
  // The fish start spread along their first paths.
  pathTime = Random::Next() * 2.438429e-05f;
  bubbles = effects.CreateEffect("FishBubbles");
  if (bubbles) {
    bubbles->x = pathX.getGlobalFrame(0.0f);
    bubbles->y = pathY.getGlobalFrame(0.0f);
    bubbles->Reset();
  }
}

Fish::~Fish() = default;

float Fish::Heading(float dx, float dy) {
  // At dx 0 the picture is the mirrored one: the limit from the left keeps it head first.
  if (dx == 0.0f) return dy > 0.0f ? -90.0f : dy < 0.0f ? 90.0f : 0.0f;
  return std::atan(dy / dx) * kRadiansToDegrees;
}

void Fish::NewPath() {
  pathTime = 0.0f;
  speed = 0.02f + Random::Next() * 5.7985164e-07f;
  const bool rightward = static_cast<int>(Random::Next() / 32767.0f * 9.999f) <= 4;
  pathX.Clear();
  pathY.Clear();
  // Ten keys 280 apart span 2520 pixels. A rightward fish runs from originX - 1000 to originX +
  // 1520, a leftward one from originX + 1800 to originX - 720, with every key jittered.
  float x = rightward ? originX - 1000.0f : originX + 1800.0f;
  const float step = rightward ? 280.0f : -280.0f;
  float y = originY - 400.0f + Random::Next() * (1400.0f - 0.001f) / 32767.0f;
  for (int k = 0; k < 10; ++k) {
    pathX.addKey(x + Random::Next() * 0.0018310801f - 30.0f);
    pathY.addKey(y);
    x += step;
    y += Random::Next() * 0.0018310801f - 30.0f;
  }
  pathX.CalculateGradient(false);
  pathY.CalculateGradient(false);
  depth.Clear();
  const float base = 0.1f + Random::Next() * 1.8280587e-05f;
  for (int k = 0; k < 8; ++k) depth.addKey(base + Random::Next() * 6.0731836e-06f - 0.1f);
  depth.CalculateGradient(false);
  angle = Heading(pathX.getGlobalFrame(0.01f) - pathX.getGlobalFrame(0.0f),
                  pathY.getGlobalFrame(0.01f) - pathY.getGlobalFrame(0.0f));
}

void Fish::Update(float dt) {
  framePhase += 0.75f * dt;
  // At depth 1 the parameter advances at half speed. Reaching 1 draws a new path and skips this
  // frame's heading and bubble update.
  pathTime += dt * (1.0f - 0.5f * depth.getGlobalFrame(pathTime)) * speed;
  if (pathTime >= 1.0f) {
    NewPath();
    return;
  }
  const float ahead = std::min(pathTime + 0.01f, 1.0f);
  const float dx = pathX.getGlobalFrame(ahead) - pathX.getGlobalFrame(pathTime);
  const float dy = pathY.getGlobalFrame(ahead) - pathY.getGlobalFrame(pathTime);
  angle = Heading(dx, dy);
  if (bubbles) {
    bubbles->x = pathX.getGlobalFrame(pathTime) + (dx >= 0.0f ? 20.0f : -20.0f);
    bubbles->y = pathY.getGlobalFrame(pathTime);
  }
}

void Fish::Draw() {
  RenderDevice& device = Device();
  // framePhase grows 0.75 a second, so the frames loop about every 1.33 s; the modulo keeps the
  // index within 0..15.
  Texture2D* frame = frames[static_cast<int>(Fraction(framePhase) * kFrames) % kFrames];
  if (Bind(frame) && textureWidth > 0.0f && textureHeight > 0.0f) {
    const float ahead = std::min(pathTime + 0.01f, 1.0f);
    Push();
    Translate(pathX.getGlobalFrame(pathTime), pathY.getGlobalFrame(pathTime));
    const float g = std::clamp(depth.getGlobalFrame(pathTime), 0.0f, 1.0f);
    // Depth 1 shrinks the fish to a tenth and blends it fully into the transparent blue.
    const float s = 1.0f - 0.9f * g;
    ScaleXY(s, s);
    RotateZ(angle);
    device.SetColor(LerpColor(Color(230, 230, 230, 255), Color(6, 91, 145, 0), g));
    const float dx = pathX.getGlobalFrame(ahead) - pathX.getGlobalFrame(pathTime);
    // A fish not moving right gets a negative width, which mirrors its picture.
    const IntRect rect = dx > 0.0f ? IntRect(-width / 2, -height / 2, width, height)
                                   : IntRect(width / 2, -height / 2, -width, height);
    device.DrawRectRegion(rect, 0.0f, width / textureWidth, 0.0f, height / textureHeight);
    Pop();
  }
  SetOpaqueWhite();
  effects.Draw();
  AlphaBlending();
  SetOpaqueWhite();
}

float Fish::GetDepthKey() const { return pathTime > 1.0f ? 0.0f : depth.getGlobalFrame(pathTime); }

void Fish::OnMouseOver(const Point& point) {
  const int x = static_cast<int>(pathX.getGlobalFrame(pathTime));
  const int y = static_cast<int>(pathY.getGlobalFrame(pathTime));
  // The box reaches a picture's width and height either side of the fish. Each call adds 0.02
  // until the next path resets the speed.
  if (x - width <= point.x && point.x < x + width && y - height <= point.y && point.y < y + height)
    speed += 0.02f;
}
