// The decoration kinds built on a picture: bobbing, waving, flickering, with effects, with
// leaves and with lava.
#include <tinyxml.h>

#include <algorithm>
#include <cmath>

#include "fieldview/RyushkaKinds.h"
#include "kernel/HtmlLog.h"
#include "kernel/Vec3.h"
#include "kernel/Xml.h"
#include "render/ParticleEffect.h"
#include "render/RenderDevice.h"
#include "render/Texture.h"

namespace {

// Prints one log line tagged with the decoration's name, so each skipped or left-out part can be
// traced to the decoration it came from.
void Skipped(const std::string& name, const std::string& what) {
  Log().Print("decoration " + name + ": " + what);
}

// A required float attribute; false (logged) when it is missing.
bool Required(const TiXmlElement& element, const char* attribute, float& out, const std::string& name) {
  // Only the first missing attribute is logged, because the callers chain Required with && and
  // stop at the first false. Whether the missing attribute rejects the whole decoration is up to
  // the caller.
  if (ReadFloatAttribute(&element, attribute, out)) return true;
  Skipped(name, std::string("no \"") + attribute + "\" in " + element.Value() + ", skipped");
  return false;
}

// The result of the read is ignored and nothing is logged. The value starts at 0, which is what
// the caller gets when no value is stored.
int IntOr0(const TiXmlElement& element, const char* attribute) {
  int value = 0;
  ReadIntAttribute(&element, attribute, value);
  return value;
}

// Leaves the world matrix selected and pushed. Each caller must pop it, and the mode must be world
// again at that point; EffectsStaticImage::Draw resets the mode before popping for this reason.
void PushWorld() {
  GetRenderDevice().SetMatrixMode(RenderDevice::kWorld);
  GetRenderDevice().PushMatrix();
}

void BindIfAny(Texture2D* texture) {
  if (texture) GetRenderDevice().BindTexture(*texture);
}

// Calls read(child, value) for each child element `tag` whose `key` attribute is not empty;
// a child without it is left out, logged.
template <class F>
void ForEachKeyedChild(const TiXmlElement& element, const char* tag, const char* key, const std::string& name,
                       F read) {
  // Only siblings named `tag` are visited; other children are ignored. An empty attribute is
  // treated the same as a missing one.
  for (const TiXmlElement* e = element.FirstChildElement(tag); e; e = e->NextSiblingElement(tag)) {
    const char* value = e->Attribute(key);
    if (value && *value)
      read(*e, value);
    else
      Skipped(name, std::string(tag) + " without a " + key + ", left out");
  }
}

// The integer attributes of a child record (a torch's effect, a bush's leaf), named once
// for reading and for writing, in the order they are written.
template <class R>
struct IntAttribute {
  // Because the member pointer and the attribute name sit in one table entry, ReadInts and
  // SaveRecord always agree. Adding an entry to a table adds that attribute to both loading and
  // saving.
  const char* name;
  int32_t R::*member;
};

template <class R, size_t N>
void ReadInts(const TiXmlElement& element, R& record, const IntAttribute<R> (&attributes)[N]) {
  // Every listed field is overwritten, and any attribute that is absent comes back as 0 from
  // IntOr0.
  for (const IntAttribute<R>& a : attributes) record.*a.member = IntOr0(element, a.name);
}

// Appends <tag key="value" ...> with the record's integer attributes after the key.
template <class R, size_t N>
void SaveRecord(TiXmlElement& parent, const char* tag, const char* key, const std::string& value, const R& record,
                const IntAttribute<R> (&attributes)[N]) {
  // The element is built locally and then inserted as a copy by InsertEndChild, so the local can
  // go out of scope.
  TiXmlElement child(tag);
  child.SetAttribute(key, value);
  for (const IntAttribute<R>& a : attributes) child.SetAttribute(a.name, record.*a.member);
  parent.InsertEndChild(child);
}

using EffectRecord = EffectsStaticImage::EffectRecord;
// Saved Effect elements carry their attributes in this order: x, y, zOrder, distance.
const IntAttribute<EffectRecord> kEffectAttributes[] = {
    {"x", &EffectRecord::x}, {"y", &EffectRecord::y}, {"zOrder", &EffectRecord::zOrder},
    {"distance", &EffectRecord::distance}};

using Leaf = TreeImage::Leaf;
// Saved Leaf elements carry their attributes in this order, with angle written last.
const IntAttribute<Leaf> kLeafAttributes[] = {
    {"x", &Leaf::x}, {"y", &Leaf::y}, {"cx", &Leaf::cx}, {"cy", &Leaf::cy}, {"angle", &Leaf::angle}};

}  // namespace

// ---- FlyImage ----

bool FlyImage::Read(const TiXmlElement& element) {
  if (!StaticImage::Read(element)) return false;
  // The random start phase keeps several bobbing images from moving in step.
  phase = RyushkaRandom(0.0f, 3.14f);
  // If speed is missing, amplitude is neither read nor logged.
  return Required(element, "speed", speed, name) && Required(element, "amplitude", amplitude, name);
}

void FlyImage::Draw() {
  PushWorld();
  // The offset along y is amplitude·sin(speed·phase). For example, amplitude 10, speed 2 and phase
  // 0.785 give sin(1.57) ≈ 1, so the picture is drawn 10 units along y.
  GetRenderDevice().Translate(Vec3(0.0f, amplitude * std::sin(speed * phase), 0.0f));
  DrawPicture();
  GetRenderDevice().PopMatrix();
}

void FlyImage::Save(TiXmlElement& parent) const {
  TiXmlElement& e = SaveHead(parent, "FlyImage");
  e.SetAttribute("speed", FloatToString(speed));
  e.SetAttribute("amplitude", FloatToString(amplitude));
  SavePictureChildren(e);
}

// ---- FlagImage ----

bool FlagImage::Read(const TiXmlElement& element) {
  if (!StaticImage::Read(element)) return false;
  phase = RyushkaRandom(0.0f, 6.38f);
  // When steps is missing it reads as 0, and the flag then has no strip and is never drawn.
  steps = IntOr0(element, "steps");
  if (!Required(element, "freq", freq, name)) return false;
  // The fallbacks depend on the picture size. For example, height 100 gives ampl 40, and width 157
  // gives period ≈ 50.
  ampl = FloatAttributeOr(&element, "ampl", 0.4f * float(height));
  period = FloatAttributeOr(&element, "period", float(width) * 0.3184713f);
  // Clearing first means a second Read rebuilds the strip instead of appending to it.
  mesh.vertices.clear();
  mesh.primitiveCount = 0;
  // No steps: no strip, nothing drawn and nothing divided by the count.
  if (steps <= 0) return true;
  const float k = 1.0f / float(steps);
  for (int j = 0; j <= steps; ++j) {
    DrawVertex a, b;
    // Columns are spread evenly across the width and centred on the origin. For example, width 100
    // and steps 4 give x = -50, -25, 0, 25, 50. Integer halving makes height 101 span from a.y =
    // 51 down to b.y = -50.
    a.x = b.x = float(width) * float(j) * k - float(width / 2);
    a.y = float(height) - float(height / 2);
    b.y = -float(height / 2);
    a.u = b.u = uMax * float(j) * k;
    a.v = vMax;
    b.v = 0.0f;
    mesh.vertices.push_back(a);
    mesh.vertices.push_back(b);
  }
  // The strip holds 2(steps+1) vertices and 2·steps triangles; steps 4 gives 10 vertices and 8
  // triangles.
  mesh.vertexCount = int(mesh.vertices.size());
  mesh.primitiveCount = 2 * steps;
  return true;
}

void FlagImage::Update(float dt) {
  phase += dt;
  // Returning here keeps the loop from indexing an empty vertex list.
  if (steps <= 0) return;
  const float k = 1.0f / float(steps);
  for (int j = 0; j <= steps; ++j) {
    // The offset is multiplied by j/steps. Column 0, the left edge, therefore never moves, while
    // the right edge swings by up to ampl. Both vertices of a column get the same offset, so each
    // column shifts as a whole.
    const float o = std::sin(freq * phase + period * float(j) * k * 3.14f) * ampl * float(j) * k;
    mesh.vertices[size_t(2 * j)].y = o + float(height) - float(height / 2);
    mesh.vertices[size_t(2 * j + 1)].y = o - float(height / 2);
  }
}

void FlagImage::Draw() {
  if (steps <= 0 || !texture) return;
  BindIfAny(texture);
  PushWorld();
  // The mesh is built around the origin, so it is moved to the picture's centre here.
  GetRenderDevice().Translate(Vec3(float(x + width / 2), float(y + height / 2), 0.0f));
  GetRenderDevice().DrawTriangleStrip(mesh);
  GetRenderDevice().PopMatrix();
}

void FlagImage::Save(TiXmlElement& parent) const {
  TiXmlElement& e = SaveHead(parent, "FlagImage");
  e.SetAttribute("steps", IntToString(steps));
  e.SetAttribute("freq", FloatToString(freq));
  e.SetAttribute("ampl", FloatToString(ampl));
  e.SetAttribute("period", FloatToString(period));
  SavePictureChildren(e);
}

// ---- LampImage ----

bool LampImage::Read(const TiXmlElement& element) {
  if (!StaticImage::Read(element)) return false;
  // Only the first LightTexture child is used. A missing or empty name rejects the whole lamp.
  const TiXmlElement* light = element.FirstChildElement("LightTexture");
  const char* lightName = light ? light->Attribute("name") : nullptr;
  if (!lightName || !*lightName) {
    Skipped(name, "no LightTexture name, skipped");
    return false;
  }
  lightTextureName = lightName;
  lightTexture = LoadTexture(lightTextureName);
  phase = RyushkaRandom(0.0f, 1.0f);
  flicker.Clear();
  // Ten random keys between 0.6 and 1 make up the flicker curve. The interpolated curve can leave
  // that range, which is why Draw clamps the alpha.
  for (int i = 0; i < 10; ++i) flicker.addKey(RyushkaRandom(0.6f, 1.0f));
  flicker.CalculateGradient(true);
  return true;
}

void LampImage::Update(float dt) {
  phase += 0.2f * dt;
  if (phase > 1.0f) phase -= std::floor(phase);
}

void LampImage::Draw() {
  DrawPicture();
  if (!lightTexture) return;
  BindIfAny(lightTexture);
  // The device colour is saved and restored afterwards, so the light's alpha does not tint
  // whatever is drawn next.
  const uint32_t passColour = GetRenderDevice().GetColor();
  // A curve value of 0.8 gives alpha 204. The alpha goes in the top byte and the colour channels
  // are full white.
  const int alpha = std::clamp(int(flicker.getGlobalFrame(phase) * 255.0f), 0, 255);
  GetRenderDevice().SetColorWord((uint32_t(alpha) << 24) | 0xFFFFFFu);
  GetRenderDevice().DrawRectOriented(IntRect(x, y, width, height), uMin, uMax, vMin, vMax, 0);
  GetRenderDevice().SetColorWord(passColour);
}

void LampImage::Save(TiXmlElement& parent) const {
  SavePictureChildren(SaveHead(parent, "LampImage"), "LightTexture", lightTextureName);
}

// ---- EffectsStaticImage ----

bool EffectsStaticImage::Read(const TiXmlElement& element) {
  if (!StaticImage::Read(element)) return false;
  // Records are kept even when CreateEffect returns null. Their names and numbers are still
  // written back by Save, though nothing is drawn for them.
  ForEachKeyedChild(element, "Effect", "name", name, [this](const TiXmlElement& e, const char* effectName) {
    EffectRecord record;
    record.name = effectName;
    ReadInts(e, record, kEffectAttributes);
    // zOrder 0 places the effect behind the picture; any other value places it in front.
    record.effect = (record.zOrder == 0 ? effectsBehind : effectsFront).CreateEffect(record.name);
    if (record.effect) {
      record.effect->x = float(record.x);
      record.effect->y = float(record.y);
      record.effect->Reset();
    }
    effects.push_back(record);
  });
  return true;
}

float EffectsStaticImage::AlphaAt(const Point& pointer, int32_t distance) const {
  // Distance 0 means the effect never fades, and Update skips such records.
  if (distance == 0) return 1.0f;
  const float dx = float(pointer.x) - float(x + width / 2);
  // The fade is measured from the point at the horizontal centre and y + height. For example, with
  // distance 100 and the pointer 50 away, alpha is 1 − 2500/10000 = 0.75; at 100 or more away it
  // is 0.
  const float dy = float(pointer.y) - float(y + height);
  const float d = float(distance);
  return std::clamp(1.0f - (dx * dx + dy * dy) / (d * d), 0.0f, 1.0f);
}

void EffectsStaticImage::Update(float dt) {
  time += dt;
  const Point pointer = RyushkaPointer(camera);
  // The pointer is read once per update and shared by all records.
  for (const EffectRecord& record : effects)
    if (record.distance != 0 && record.effect) record.effect->SetAlpha(AlphaAt(pointer, record.distance));
}

void EffectsStaticImage::Draw() {
  RenderDevice& device = GetRenderDevice();
  const Vec3 centre(float(x + width / 2), float(y + height / 2), 0.0f);
  // The colour is captured before any effect draws, so that each list can restore it afterwards.
  const uint32_t colour = device.GetColor();
  auto drawEffects = [&](EffectList& list) {
    // An empty list skips the matrix push and the state reset entirely.
    if (list.Empty()) return;
    PushWorld();
    device.Translate(centre);
    list.Draw();
    // The world mode is selected again because drawing the list may change the matrix mode, and
    // the pop must hit the world stack pushed by PushWorld.
    device.SetMatrixMode(RenderDevice::kWorld);
    device.PopMatrix();
    // The effects leave their own blending and colour behind.
    device.SetRenderState(RenderState::SrcBlend, Blend::SrcAlpha);
    device.SetRenderState(RenderState::DestBlend, Blend::InvSrcAlpha);
    device.SetColorWord(colour);
  };
  // Drawing order is behind effects, then the picture, then front effects, which produces the
  // layering.
  drawEffects(effectsBehind);
  DrawPicture();
  drawEffects(effectsFront);
}

void EffectsStaticImage::Save(TiXmlElement& parent) const {
  TiXmlElement& e = SaveHead(parent, "EffectsStaticImage");
  SavePictureChildren(e);
  for (const EffectRecord& record : effects) SaveRecord(e, "Effect", "name", record.name, record, kEffectAttributes);
}

// ---- TreeImage ----

bool TreeImage::Read(const TiXmlElement& element) {
  if (!StaticImage::Read(element)) return false;
  // A leaf whose texture fails to load is still kept and saved, but Draw skips it.
  ForEachKeyedChild(element, "Leaf", "texture", name, [this](const TiXmlElement& e, const char* leafName) {
    Leaf leaf;
    leaf.textureName = leafName;
    leaf.texture = LoadTexture(leaf.textureName);
    ReadInts(e, leaf, kLeafAttributes);
    leaf.phase = RyushkaRandom(0.0f, 6.0f);
    leaves.push_back(leaf);
  });
  return true;
}

void TreeImage::Update(float dt) {
  time += dt;
  // The swing is sin(phase)·angle, so each leaf sways between −angle and +angle.
  for (Leaf& leaf : leaves) leaf.phase += dt;
}

void TreeImage::Draw() {
  RenderDevice& device = GetRenderDevice();
  DrawPicture();
  PushWorld();
  // One translation to the picture centre is shared by all leaves; each leaf pushes its own matrix
  // on top of it.
  device.Translate(Vec3(float(x + width / 2), float(y + height / 2), 0.0f));
  for (const Leaf& leaf : leaves) {
    if (!leaf.texture) continue;
    device.PushMatrix();
    // Translating to (cx, cy), rotating and translating back makes the swing turn about the pivot
    // (cx, cy) instead of the picture centre.
    device.Translate(Vec3(float(leaf.cx), float(leaf.cy), 0.0f));
    device.Rotate(Vec3(0.0f, 0.0f, 1.0f), std::sin(leaf.phase) * float(leaf.angle));
    device.Translate(Vec3(float(-leaf.cx), float(-leaf.cy), 0.0f));
    device.Translate(Vec3(float(leaf.x), float(leaf.y), 0.0f));
    device.BindTexture(*leaf.texture);
    // The leaf is centred on its position by half the image size.
    device.DrawRect(-(leaf.texture->imageWidth / 2), -(leaf.texture->imageHeight / 2),
                    leaf.texture->paddedWidth, leaf.texture->paddedHeight);
    device.PopMatrix();
  }
  // This pops the matrix pushed by PushWorld.
  device.PopMatrix();
}

void TreeImage::Save(TiXmlElement& parent) const {
  TiXmlElement& e = SaveHead(parent, "TreeImage");
  SavePictureChildren(e);
  for (const Leaf& leaf : leaves) SaveRecord(e, "Leaf", "texture", leaf.textureName, leaf, kLeafAttributes);
}

// ---- LavaImage ----

bool LavaImage::Read(const TiXmlElement& element) {
  if (!StaticImage::Read(element)) return false;
  // A Lava child missing its texture name, Path, speed or scale is skipped whole. When speed or
  // scale is the missing part, two lines are logged, one from Required and one from Skipped.
  for (const TiXmlElement* e = element.FirstChildElement("Lava"); e; e = e->NextSiblingElement("Lava")) {
    Stream stream;
    const TiXmlElement* lavaTexture = e->FirstChildElement("LavaTexture");
    const char* lavaName = lavaTexture ? lavaTexture->Attribute("name") : nullptr;
    const TiXmlElement* path = e->FirstChildElement("Path");
    if (!lavaName || !*lavaName || !path || !Required(*e, "speed", stream.speed, name) ||
        !Required(*e, "scale", stream.scale, name)) {
      Skipped(name, "a Lava without its texture, path, speed or scale, left out");
      continue;
    }
    stream.phase = RyushkaRandom(0.0f, 6.0f);
    stream.textureName = lavaName;
    stream.texture = LoadTexture(stream.textureName);
    stream.ribbon = std::make_unique<SplineRibbon>();
    stream.ribbon->fadeWidth = 100.0f;
    // A key missing x, y or h is dropped from both the ribbon and the saved keys. This keeps the
    // two in step, so Save writes exactly the keys that were built.
    for (const TiXmlElement* k = path->FirstChildElement("Key"); k; k = k->NextSiblingElement("Key")) {
      Key key{0.0f, 0.0f, 0.0f};
      if (!ReadFloatAttribute(k, "x", key.x) || !ReadFloatAttribute(k, "y", key.y) ||
          !ReadFloatAttribute(k, "h", key.h)) {
        Skipped(name, "a lava Key without x, y or h, left out");
        continue;
      }
      stream.ribbon->AddKey(key.x, key.y, key.h);
      stream.keys.push_back(key);
    }
    // The argument is twice the number of keys kept; for example, 5 keys give 10.
    stream.ribbon->Build(2 * int(stream.keys.size()));
    stream.ribbon->SetFadePosition(0.5f);
    // The stream is moved because it owns its ribbon through a unique_ptr and cannot be copied.
    streams.push_back(std::move(stream));
  }
  return true;
}

void LavaImage::Update(float dt) {
  time += dt;
  for (Stream& stream : streams) stream.phase += dt * stream.speed;
}

void LavaImage::Draw() {
  RenderDevice& device = GetRenderDevice();
  for (const Stream& stream : streams) {
    if (!stream.texture) continue;
    device.BindTexture(*stream.texture);
    device.SetMatrixMode(RenderDevice::kTexture);
    // Offsetting the texture matrix by −0.1·phase slides the texture along the ribbon. For
    // example, speed 2 over 5 units of dt shifts it by a further −1.
    device.Translate(Vec3(-0.1f * stream.phase, 0.0f, 0.0f));
    PushWorld();
    device.Translate(Vec3(float(x + width / 2), float(y + height / 2), 0.0f));
    stream.ribbon->Draw();
    device.PopMatrix();
    device.SetMatrixMode(RenderDevice::kTexture);
    // The texture matrix is reset after each stream, so the offsets do not add up across streams
    // or frames. World mode is then left selected for DrawPicture.
    device.LoadIdentity();
    device.SetMatrixMode(RenderDevice::kWorld);
  }
  // The picture is drawn last, on top of the lava streams.
  DrawPicture();
}

void LavaImage::Save(TiXmlElement& parent) const {
  TiXmlElement& e = SaveHead(parent, "LavaImage");
  SavePictureChildren(e);
  for (const Stream& stream : streams) {
    // Each saved Lava element holds its LavaTexture child, then its speed and scale attributes,
    // then its Path with the keys in the order they were read.
    TiXmlElement lava("Lava");
    TiXmlElement lavaTexture("LavaTexture");
    lavaTexture.SetAttribute("name", stream.textureName);
    lava.InsertEndChild(lavaTexture);
    lava.SetAttribute("speed", FloatToString(stream.speed));
    lava.SetAttribute("scale", FloatToString(stream.scale));
    TiXmlElement path("Path");
    for (const Key& key : stream.keys) {
      TiXmlElement k("Key");
      k.SetAttribute("x", FloatToString(key.x));
      k.SetAttribute("y", FloatToString(key.y));
      k.SetAttribute("h", FloatToString(key.h));
      path.InsertEndChild(k);
    }
    lava.InsertEndChild(path);
    e.InsertEndChild(lava);
  }
}
