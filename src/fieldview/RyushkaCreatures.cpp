// The decoration kinds that look back: caves and animals whose eyes follow the pointer and
// blink, and the glowing turtle on its random path.
#include <tinyxml.h>

#include <cmath>

#include "fieldview/RyushkaKinds.h"
#include "kernel/HtmlLog.h"
#include "kernel/Vec3.h"
#include "kernel/Xml.h"
#include "render/RenderDevice.h"
#include "render/Texture.h"

namespace {

const char* CreatureChildName(const TiXmlElement& element, const char* child) {
  const TiXmlElement* e = element.FirstChildElement(child);
  const char* text = e ? e->Attribute("name") : nullptr;
  // Answers null for a missing child, a missing name attribute or an empty name.
  return text && *text ? text : nullptr;
}

bool ReadCreatureCentre(const TiXmlElement& element, Point& centre) {
  const TiXmlElement* position = element.FirstChildElement("Position");
  return position && ReadIntAttribute(position, "x", centre.x) && ReadIntAttribute(position, "y", centre.y);
}

void AddNamed(TiXmlElement& parent, const char* child, const std::string& textureName) {
  TiXmlElement e(child);
  e.SetAttribute("name", textureName);
  parent.InsertEndChild(e);
}

void AddPosition(TiXmlElement& parent, int x, int y) {
  TiXmlElement e("Position");
  e.SetAttribute("x", IntToString(x));
  e.SetAttribute("y", IntToString(y));
  parent.InsertEndChild(e);
}

int PaddedWidth(const Texture2D* t) { return t ? t->paddedWidth : 0; }
int PaddedHeight(const Texture2D* t) { return t ? t->paddedHeight : 0; }

}  // namespace

// Answers the angle of (dx, dy) in radians: atan, plus pi on the left half-plane. The result lies
// in -pi/2..3pi/2, and a zero vector answers 0. For example, dx = -1 and dy = 0 give 3.14159.
float RyushkaHeading(float dy, float dx) {
  if (dx == 0.0f) return dy == 0.0f ? 0.0f : (dy > 0.0f ? 1.5707963f : -1.5707963f);
  return std::atan(dy / dx) + (dx < 0.0f ? 3.14159f : 0.0f);
}

// ---- Peshera ----

bool Peshera::ReadCave(const TiXmlElement& element, bool withFace) {
  ReadCommon(element);
  const char* bg = CreatureChildName(element, "BGTexture");
  const char* eyes = CreatureChildName(element, "EyesTexture");
  // Without a face, an empty string stands in the check so it passes. Only AnimalEyes demands the
  // face.
  const char* face = withFace ? CreatureChildName(element, "FaceTexture") : "";
  Point centre;
  if (!bg || !eyes || !face || !ReadCreatureCentre(element, centre)) {
    Log().Print("decoration " + name + " (" + element.Value() +
                "): a texture name or the Position is missing, skipped");
    return false;
  }
  bgTextureName = bg;
  eyesTextureName = eyes;
  bgTexture = LoadTexture(bgTextureName);
  eyesTexture = LoadTexture(eyesTextureName);
  // The corner is the centre less half the padded background size. SavePosition adds the same
  // padded halves back.
  x = centre.x - PaddedWidth(bgTexture) / 2;
  y = centre.y - PaddedHeight(bgTexture) / 2;
  return true;
}

bool Peshera::Read(const TiXmlElement& element) {
  if (!ReadCave(element, false)) return false;
  // SetPosition puts the eyes and their target at rest, which needs the eyes texture loaded above.
  SetPosition(Point(x, y));
  return true;
}

float Peshera::RestX() const { return float(x + PaddedWidth(eyesTexture) / 2 + EyesOffsetX()); }
float Peshera::RestY() const { return float(y + PaddedHeight(eyesTexture) / 2 + EyesOffsetY()); }

void Peshera::SetPosition(const Point& p) {
  x = p.x, y = p.y;
  eyeX = targetX = RestX();
  eyeY = targetY = RestY();
}

Rect Peshera::GetPosition() const {
  return Rect(x, y, bgTexture ? bgTexture->imageWidth : 0, bgTexture ? bgTexture->imageHeight : 0);
}

void Peshera::Update(float dt) {
  time += dt;
  moveClock += dt;
  if (near) {
    nearTime += dt;
    // A long look from close by cuts a long open interval short.
    if (nearTime > 3.0f && blinkInterval > 1.5f) blinkInterval = 0.0f;
  }
  // time serves as the blink clock. When it passes blinkInterval the eyes toggle and a new
  // interval is drawn: short while closed, longer while open, and shorter still when the pointer
  // is near. An interval of 0 makes the next Update blink at once.
  if (time > blinkInterval) {
    time = 0.0f;
    closed = !closed;
    if (closed)
      blinkInterval = near ? RyushkaRandom(0.03f, 0.1f) : RyushkaRandom(0.05f, 0.2f);
    else
      blinkInterval = near ? RyushkaRandom(0.5f, 1.0f) : RyushkaRandom(1.0f, 9.5f);
  }
  // Closed eyes hold still, but moveClock keeps running.
  if (closed) return;
  // While moveClock is in 0..1, the eyes cover that share of the remaining gap each frame, so 0.5
  // moves them half way. After 1 the clock restarts at -0.5..0, a pause before the next move.
  if (moveClock >= 0.0f && moveClock <= 1.0f) {
    eyeX += moveClock * (targetX - eyeX);
    eyeY += moveClock * (targetY - eyeY);
  }
  if (moveClock > 1.0f) moveClock = RyushkaRandom(-0.5f, 0.0f);
}

void Peshera::FollowPointer() {
  const Point p = RyushkaPointer(camera);
  const float restX = RestX(), restY = RestY();
  const float dx = float(p.x) - restX, dy = float(p.y) - restY;
  const float dist = std::sqrt(dx * dx + dy * dy);
  // The pointer is near within 80 pixels. The eyes shrink toward 0.65 at the rest point and reach
  // 1 at distance 100. For example, 50 pixels gives 0.825.
  near = dist < 80.0f;
  if (!near) nearTime = 0.0f;
  targetScale = dist < 100.0f ? std::min(1.0f, 0.65f + dist * 0.003500175f) : 1.0f;
  // The target leans 1.25% of the way to the pointer, so a pointer 200 pixels away moves it 2.5
  // pixels.
  targetX = restX + dx * 0.0125f;
  targetY = restY + dy * 0.0125f;
}

void Peshera::DrawCentred(Texture2D* texture) {
  if (!texture) return;
  GetRenderDevice().BindTexture(*texture);
  GetRenderDevice().DrawRect(-(texture->paddedWidth / 2), -(texture->paddedHeight / 2), texture->paddedWidth,
                    texture->paddedHeight);
}

void Peshera::Draw() {
  RenderDevice& device = GetRenderDevice();
  if (bgTexture) {
    device.BindTexture(*bgTexture);
    device.DrawRect(x, y, bgTexture->paddedWidth, bgTexture->paddedHeight);
  }
  if (closed) return;
  // Targets change only while open eyes are drawn; Update then moves the eyes toward them.
  FollowPointer();
  device.SetMatrixMode(RenderDevice::kWorld);
  device.PushMatrix();
  device.Translate(Vec3(eyeX, eyeY, 0.0f));
  device.ScaleXYZ(targetScale, targetScale, 1.0f);
  DrawCentred(eyesTexture);
  device.PopMatrix();
}

TiXmlElement& Peshera::SaveCave(TiXmlElement& parent, const char* kind) const {
  TiXmlElement& e = SaveCommon(parent, kind);
  AddNamed(e, "BGTexture", bgTextureName);
  AddNamed(e, "EyesTexture", eyesTextureName);
  return e;
}

void Peshera::SavePosition(TiXmlElement& element) const {
  AddPosition(element, x + PaddedWidth(bgTexture) / 2, y + PaddedHeight(bgTexture) / 2);
}

void Peshera::Save(TiXmlElement& parent) const {
  TiXmlElement& e = SaveCave(parent, "Peshera");
  SavePosition(e);
}

// ---- AnimalEyes ----

bool AnimalEyes::Read(const TiXmlElement& element) {
  if (!ReadCave(element, true)) return false;
  const TiXmlElement* offset = element.FirstChildElement("EyesOffset");
  if (!offset) {
    Log().Print("decoration " + name + " (AnimalEyes): no EyesOffset, skipped");
    return false;
  }
  faceTextureName = CreatureChildName(element, "FaceTexture");
  faceTexture = LoadTexture(faceTextureName);
  ReadIntAttribute(offset, "x", eyesOffsetX);
  ReadIntAttribute(offset, "y", eyesOffsetY);
  SetPosition(Point(x, y));
  return true;
}

void AnimalEyes::Draw() {
  RenderDevice& device = GetRenderDevice();
  if (bgTexture) {
    device.BindTexture(*bgTexture);
    device.DrawRect(x, y, bgTexture->paddedWidth, bgTexture->paddedHeight);
  }
  // Unlike Peshera, the face always draws and follows the pointer. Only the eyes picture hides
  // while closed.
  FollowPointer();
  device.SetMatrixMode(RenderDevice::kWorld);
  device.PushMatrix();
  device.Translate(Vec3(eyeX, eyeY, 0.0f));
  device.ScaleXYZ(targetScale, targetScale, 1.0f);
  DrawCentred(faceTexture);
  if (!closed) DrawCentred(eyesTexture);
  device.PopMatrix();
}

void AnimalEyes::Save(TiXmlElement& parent) const {
  TiXmlElement& e = SaveCave(parent, "AnimalEyes");
  AddNamed(e, "FaceTexture", faceTextureName);
  SavePosition(e);
  TiXmlElement offset("EyesOffset");
  offset.SetAttribute("x", eyesOffsetX);
  offset.SetAttribute("y", eyesOffsetY);
  e.InsertEndChild(offset);
}

// ---- Turtle ----

bool Turtle::Read(const TiXmlElement& element) {
  ReadCommon(element);
  const char* picture = CreatureChildName(element, "Texture");
  Point centre;
  if (!picture || !ReadCreatureCentre(element, centre)) {
    Log().Print("decoration " + name + " (Turtle): no Texture name or no Position, skipped");
    return false;
  }
  textureName = picture;
  texture = LoadTexture(textureName);
  // The turtle's centre is taken as 32 pixels in from its corner, whatever its texture's size.
  x = centre.x - 32;
  y = centre.y - 32;
  BuildPath();
  time = 0.0f;
  return true;
}

void Turtle::BuildPath() {
  // Builds 10 to 14 random points within 250 of the start. The fade has 0 at both ends and two
  // keys of 0.2..1 per point, so the turtle appears and vanishes at the path's ends.
  const int n = 10 + int(RyushkaRandom(0.0f, 5.0f));
  pathX.Clear();
  pathY.Clear();
  pathFade.Clear();
  pathFade.addKey(0.0f);
  for (int i = 0; i < n; ++i) {
    pathX.addKey(RyushkaRandom(-250.0f, 250.0f));
    pathY.addKey(RyushkaRandom(-250.0f, 250.0f));
    pathFade.addKey(RyushkaRandom(0.2f, 1.0f));
    pathFade.addKey(RyushkaRandom(0.2f, 1.0f));
  }
  pathFade.addKey(0.0f);
  pathX.CalculateGradient(false);
  pathY.CalculateGradient(false);
  pathFade.CalculateGradient(false);
}

void Turtle::Update(float dt) {
  time += dt * clockRate;
  // Past the path's end the clock restarts at -0.2..-0.05 with a new path. Draw skips negative
  // times, so the turtle is gone for that pause.
  if (time >= 1.0f) {
    time = RyushkaRandom(-0.2f, -0.05f);
    BuildPath();
  }
}

float Turtle::Heading() const {
  // The heading comes from a step 1/1024 ahead, converted to degrees. It is 0 at the very end,
  // where no step is left.
  const float t2 = time + 1.0f / 1024.0f;
  if (t2 > 1.0f) return 0.0f;
  const float dx = pathX.getGlobalFrame(t2) - pathX.getGlobalFrame(time);
  const float dy = pathY.getGlobalFrame(t2) - pathY.getGlobalFrame(time);
  return RyushkaHeading(dy, dx) * 57.295826f;
}

void Turtle::Draw() {
  if (time < 0.0f || !texture) return;
  RenderDevice& device = GetRenderDevice();
  const uint32_t passColour = device.GetColor();
  device.SetMatrixMode(RenderDevice::kWorld);
  device.PushMatrix();
  device.Translate(Vec3(pathX.getGlobalFrame(time) + float(x), pathY.getGlobalFrame(time) + float(y), 0.0f));
  device.Rotate(Vec3(0.0f, 0.0f, 1.0f), Heading());
  const float f = pathFade.getGlobalFrame(time);
  int alpha = 160;
  float s = 0.7f;
  // A fade below 0 hides the turtle at quarter size. From 0 to 1 it grows to alpha 160 and scale
  // 0.7; for example, f = 0.5 gives alpha 80 and scale 0.475.
  if (f < 0.0f) {
    alpha = 0, s = 0.25f;
  } else if (f < 1.0f) {
    alpha = int(f * 160.0f), s = 0.25f + 0.45f * f;
  }
  device.Scale(s);
  device.SetColorWord((uint32_t(alpha) << 24) | 0xFFFFFFu);
  device.BindTexture(*texture);
  // The turtle is drawn additively, weighted by its alpha. Afterwards normal alpha blending is set
  // back for the objects drawn next.
  device.SetRenderState(RenderState::SrcBlend, Blend::SrcAlpha);
  device.SetRenderState(RenderState::DestBlend, Blend::One);
  const int w = texture->imageWidth, h = texture->imageHeight;
  device.DrawRectRegion(IntRect(-(w / 2), -(h / 2), w, h), 0.0f,
                        texture->paddedWidth > 0 ? float(w) / float(texture->paddedWidth) : 0.0f, 0.0f,
                        texture->paddedHeight > 0 ? float(h) / float(texture->paddedHeight) : 0.0f);
  device.SetRenderState(RenderState::SrcBlend, Blend::SrcAlpha);
  device.SetRenderState(RenderState::DestBlend, Blend::InvSrcAlpha);
  device.PopMatrix();
  // The field's pass colour (its fade) stays for the objects after this one.
  device.SetColorWord(passColour);
}

void Turtle::Save(TiXmlElement& parent) const {
  TiXmlElement& e = SaveCommon(parent, "Turtle");
  AddNamed(e, "Texture", textureName);
  AddPosition(e, x + 32, y + 32);
}
