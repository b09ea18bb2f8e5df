/*
 * Builds a round button from its XML element and animates it from mouse input. The constructor
 * holds each named texture with its region and starts the ball's particle effects. SetBallRect
 * derives the hit circle that MouseMove tests to set hovered. MouseDown and MouseUp post the
 * button's messages and start the release bounce. Update turns pressPhase and hovered into the
 * press shift, pressAlpha and glow, which Draw reads to place the ball, caption and shadings.
 */
#include "gui/RoundButton.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>

#include "gui/ControlSounds.h"
#include "gui/WidgetReading.h"
#include "kernel/CustomCursor.h"
#include "kernel/Input.h"
#include "kernel/Interpolation.h"
#include "kernel/MessageManager.h"
#include "platform/Random.h"
#include "render/ParticleEffect.h"
#include "render/RenderDevice.h"
#include "render/Texture.h"

namespace {

// Mouse y counts the other way, so the hover check after "Active" flips it against this height.
constexpr int kMouseScreenHeight = 600;
constexpr float kPressSpeed = 5.0f;  // a sink or a return takes 0.2 s
// While hovered, glow rises from 0 to 1 in 0.2 s; it falls back in 0.4 s.
constexpr float kGlowRise = 5.0f;
constexpr float kGlowFall = 2.5f;


void ReadXY(const TiXmlElement* element, int& outX, int& outY) {
  if (!element) return;
  ReadIntAttribute(element, "x", outX);
  ReadIntAttribute(element, "y", outY);
}

}  // namespace

TextureRegion TextureRegion::FromTexture(const Texture2D* texture) {
  TextureRegion region;
  if (!texture) return region;
  region.width = float(texture->imageWidth);
  region.height = float(texture->imageHeight);
  // This is the picture's share of the padded texture: a 100-pixel-wide picture in a 128-wide
  // texture gives uRight 0.78125. A null texture leaves every field zero.
  region.uRight = texture->paddedWidth > 0 ? region.width / float(texture->paddedWidth) : 0.0f;
  region.vTop = texture->paddedHeight > 0 ? region.height / float(texture->paddedHeight) : 0.0f;
  return region;
}

void DrawTextureRegion(const TextureRegion& region, float x, float y) {
  RenderDevice& device = GetRenderDevice();
  device.PushMatrix();
  device.Translate(Vec3(x, y, 0.0f));
  // The region's sizes are truncated to whole pixels.
  device.DrawRectRegion(IntRect(0, 0, int(region.width), int(region.height)), region.uLeft,
                        region.uRight, region.vBottom, region.vTop);
  device.PopMatrix();
}

bool InCircle(const Point& p, const Point& centre, int r) {
  const double dx = double(p.x) - centre.x;
  // Compares p.y with the half height h of the circle's vertical chord at dx. For example, r 10,
  // centre (20, 20) and point (26, 27) give h 8, and 12 <= 27 <= 28, so the point is inside.
  // Points on the edge count as inside.
  if (std::fabs(dx) > r) return false;
  const double h = std::sqrt(double(r) * r - dx * dx);
  return centre.y - h <= p.y && p.y <= centre.y + h;
}

RoundButton::RoundButton(const std::string& widgetName, const TiXmlElement& element)
    : Widget(widgetName) {
  ReadBoolAttribute(&element, "visible", visible);
  ReadBoolAttribute(&element, "active", enabled);
  if (const TiXmlElement* position = element.FirstChildElement("position")) {
    ReadXY(position, x, y);
    // Only the corner of hitRect comes from the position.
    hitRect.x = x;
    hitRect.y = y;
  }
  ReadXY(element.FirstChildElement("textOffset"), textOffsetX, textOffsetY);
  ReadXY(element.FirstChildElement("pressOffset"), pressOffsetX, pressOffsetY);
  if (const TiXmlElement* ball = element.FirstChildElement("ball")) {
    if (const char* core = ball->Attribute("core")) {
      coreTexture = Hold(core, &coreRegion);
      // The hit circle comes from the core picture's size; without a "core" the radius stays 0.
      SetBallRect(IntRect(x, y, int(coreRegion.width), int(coreRegion.height)));
    }
    if (const char* core2 = ball->Attribute("core2")) core2Texture = Hold(core2, &core2Region);
    if (const char* caption = ball->Attribute("text")) textTexture = Hold(caption, &textRegion);
    if (const char* shadow = ball->Attribute("shadowText"))
      shadowTextTexture = Hold(shadow, &shadowTextRegion);
    // Only angles above 1 turn the ball.
    if (ReadFloatAttribute(ball, "angle", angle)) rotated = angle > 1.0f;
    ballEffect = StartEffect(ball->Attribute("magic"));
    hoverEffect = StartEffect(ball->Attribute("activeMagic"));
  }
  for (const TiXmlElement* shadow = element.FirstChildElement("shadow"); shadow;
       shadow = shadow->NextSiblingElement("shadow")) {
    // Each "shadow" element names a normal or a pressed shading, with normal checked first. A
    // later element replaces the earlier texture of the same kind.
    if (const char* normal = shadow->Attribute("normal"))
      shadowNormalTexture = Hold(normal, &shadowNormalRegion);
    else if (const char* pressedName = shadow->Attribute("pressed"))
      shadowPressedTexture = Hold(pressedName, &shadowPressedRegion);
  }
  if (const TiXmlElement* board = element.FirstChildElement("board")) {
    if (const char* tex = board->Attribute("tex")) boardTexture = Hold(tex, &boardRegion);
    ReadXY(board, boardX, boardY);
  }
  freeze = true;
  // A random start phase keeps the captions of several buttons from breathing in step.
  wobblePhase = float(Random::Next()) * 0.0000957976f;
}

RoundButton::~RoundButton() { ballEffects.FinishAll(); }

Texture2D* RoundButton::Hold(const char* textureName, TextureRegion* region) {
  // The holder keeps the texture alive as long as the button; the region is read from the held
  // texture.
  holders_.push_back(GetGuiTexture(textureName, true));
  Texture2D* texture = holders_.back().texture;
  *region = TextureRegion::FromTexture(texture);
  return texture;
}

ParticleEffect* RoundButton::StartEffect(const char* effectName) {
  if (!effectName) return nullptr;
  ParticleEffect* effect = ballEffects.CreateEffect(effectName);
  if (!effect) return nullptr;
  // Effects sit at the origin because Draw draws them in the ball's frame, which is centred there.
  effect->x = 0.0f;
  effect->y = 0.0f;
  effect->Reset();
  return effect;
}

void RoundButton::SetBallRect(const IntRect& rect) {
  SetRect(rect);
  // Only the width decides: a 64 x 64 core at (100, 200) gives radius 32 and centre (132, 232).
  radius = width / 2;
  centreX = x + radius;
  centreY = y + radius;
}

void RoundButton::MouseMove(const Point& p) {
  // Any failed check clears hovered, so a static or disabled button lets its glow fall.
  if (isStatic || !enabled || !InCircle(p, Point(centreX, centreY), radius)) {
    hovered = false;
    return;
  }
  // The sound plays only on entering the circle, not while the button is held.
  if (!hovered && !pressed) PlayControlSound("RoundButtonOnMouse");
  hovered = true;
  if (CustomCursor* cursor = GetGuiCursor()) cursor->SetActive();
}

bool RoundButton::MouseDown(const Point& p) {
  if (Mouse().button == 1 || isStatic) return false;
  CustomCursor* cursor = GetGuiCursor();
  // "down" is posted only when the button is not already pressed.
  if (enabled && hovered && !pressed) {
    PlayControlSound("RoundButtonClick");
    Core::GetMessageManager().putMessage(Message(name, "down"));
    if (cursor) cursor->SetNormal();
  }
  // The base decides whether the press is taken; a disabled button that takes it still resets the
  // cursor.
  const bool took = Widget::MouseDown(p);
  if (!enabled && took && cursor) cursor->SetNormal();
  return took;
}

void RoundButton::MouseUp(const Point& p) {
  // "press" needs a release over the ball while pressed. pressed is tested before the base handles
  // the release.
  if (hovered && enabled && pressed) {
    Core::GetMessageManager().putMessage(Message(name, "press"));
    releasing = true;
  }
  Widget::MouseUp(p);
}

void RoundButton::AcceptMessage(const Message& message) {
  if (message.is("Active")) {
    enabled = message.getIntegerParam() > 0;
    // A button re-enabled under a still pointer checks hover at once instead of waiting for a
    // move.
    if (enabled) MouseMove(Point(Mouse().x, kMouseScreenHeight - Mouse().y));
  } else if (message.is("BlendFactor")) {
    // Maps 0..255 to 0..1; for example, 128 gives about 0.5.
    blendFactor = float(message.getIntegerParam()) * 0.003921569f;
  }
}

void RoundButton::Update(float dt) {
  float value;
  // The release bounce runs pressPhase on to 2, so value rises to 1 and falls back; for example,
  // 1.5 gives 0.5. From a full press it starts at 1, so only the fall shows, lasting 0.2 s.
  if (releasing) {
    pressPhase += kPressSpeed * dt;
    if (pressPhase < 1.0f) {
      value = pressPhase;
    } else if (pressPhase < 2.0f) {
      value = 2.0f - pressPhase;
    } else {
      releasing = false;
      pressPhase = 0.0f;
      value = 0.0f;
    }
  } else if (pressed && hovered) {
    pressPhase = std::min(1.0f, pressPhase + kPressSpeed * dt);
    value = pressPhase;
  } else {
    // Leaving the ball while pressed, or releasing off it, lets the ball return without a bounce.
    pressPhase = std::max(0.0f, pressPhase - kPressSpeed * dt);
    value = pressPhase;
  }
  // One eased value drives both the sink offset and the cross-fade of the shadings.
  const float e = ease(value, 0.3f, 0.3f);
  pressShiftX = float(pressOffsetX) * e;
  pressShiftY = float(pressOffsetY) * e;
  pressAlpha = std::max(0, std::min(255, int(e * 255.0f)));
  wobblePhase += 4.0f * dt;
  if (hovered)
    glow = std::min(1.0f, glow + kGlowRise * dt);
  else
    glow = std::max(0.0f, glow - kGlowFall * dt);
}

void RoundButton::Draw() {
  if (!visible) return;
  RenderDevice& device = GetRenderDevice();
  const float tx = float(x + textOffsetX) + pressShiftX;
  const float ty = float(y + textOffsetY) + pressShiftY;
  const float r = float(radius);

  if (boardTexture) {
    boardTexture->Bind();
    DrawTextureRegion(boardRegion, float(x + boardX), float(y + boardY));
  }

  // The ball in its own frame: centre at the origin, sunk by the press, turned.
  device.SetMatrixMode(RenderDevice::kWorld);
  device.PushMatrix();
  // The press shift also moves the ball, so ball and caption sink together.
  device.Translate(Vec3(float(centreX) + pressShiftX, float(centreY) + pressShiftY, 0.0f));
  if (rotated) device.Rotate(Vec3(0.0f, 0.0f, 1.0f), angle);
  if (coreTexture) {
    coreTexture->Bind();
    DrawTextureRegion(coreRegion, -r, -r);
  }
  if (core2Texture) {
    core2Texture->Bind();
    TextureRegion filled = core2Region;
    // Scaling height and vTop together shows the lower part of the second core unstretched; a
    // factor of 0.5 shows its bottom half.
    filled.height *= blendFactor;
    filled.vTop *= blendFactor;
    DrawTextureRegion(filled, -r, -r);
  }
  // The hover effect fades with glow; all ball effects draw here in the ball's turned frame.
  if (hoverEffect) hoverEffect->SetAlpha(glow);
  ballEffects.DrawAll();
  device.PopMatrix();

  // The caption's shadow is drawn with pressAlpha before the caption and again over it below.
  device.SetColorWord(Color(pressAlpha).Argb());
  if (shadowTextTexture) {
    shadowTextTexture->Bind();
    DrawTextureRegion(shadowTextRegion, tx, ty);
  }

  // The caption breathes and grows with the glow around its own centre.
  device.SetWhite();
  device.PushMatrix();
  const float cx = tx + textRegion.width * 0.5f, cy = ty + textRegion.height * 0.5f;
  device.Translate(Vec3(cx, cy, 0.0f));
  // The scale pivots on the caption's centre: with glow 1 and a sine of 0, the caption is 1.1
  // times its size.
  device.Scale(1.0f + 0.02f * std::sin(wobblePhase) + 0.1f * glow);
  device.Translate(Vec3(-cx, -cy, 0.0f));
  if (textTexture) {
    textTexture->Bind();
    DrawTextureRegion(textRegion, tx, ty);
    // A second pass of the caption in blend mode 2, at (0.7 + 0.3 sin) times glow, adds the
    // highlight.
    if (glow > 0.0f) {
      device.SetBlendMode(2);
      device.SetColorWord(
          Color(int((0.7f + 0.3f * std::sin(wobblePhase)) * glow * 255.0f)).Argb());
      DrawTextureRegion(textRegion, tx, ty);
      device.SetBlendMode(0);
    }
  }
  device.SetColorWord(Color(pressAlpha).Argb());
  if (shadowTextTexture) {
    shadowTextTexture->Bind();
    DrawTextureRegion(shadowTextRegion, tx, ty);
  }
  device.SetWhite();
  device.PopMatrix();

  // The shading over ball and caption cross-fades from released to pressed.
  device.PushMatrix();
  device.Translate(Vec3(float(centreX) + pressShiftX, float(centreY) + pressShiftY, 0.0f));
  if (rotated) device.Rotate(Vec3(0.0f, 0.0f, 1.0f), angle);
  // The weights are 255 - pressAlpha and pressAlpha: at rest only the normal shading shows, and
  // fully pressed only the pressed one.
  device.SetColorWord(Color(255 - pressAlpha).Argb());
  if (shadowNormalTexture) {
    shadowNormalTexture->Bind();
    DrawTextureRegion(shadowNormalRegion, -r, -r);
  }
  device.SetColorWord(Color(pressAlpha).Argb());
  if (shadowPressedTexture) {
    shadowPressedTexture->Bind();
    DrawTextureRegion(shadowPressedRegion, -r, -r);
  }
  device.SetWhite();
  device.PopMatrix();
}
