/*
 * Supplies the parts that every level decoration shares: texture bookkeeping, the common XML
 * attributes, the plain picture kind and its v-flipped variant, and the factory that turns an
 * element name into a built object. Reading goes through RyushkaFactory, which matches the
 * element's name against a table and calls that kind's Read. A failed read clears the names it
 * recorded and yields null. Every object records each texture it loads in textureNames, and
 * UploadTextures and ReleaseTextures walk that list later. DrawRyushka wraps an object's Draw in a
 * transform about its rectangle's centre, and a private generator and a pointer mapping serve the
 * animated kinds.
 */
#include "fieldview/Ryushka.h"

#include <tinyxml.h>

#include <chrono>
#include <cstring>

#include "fieldview/RyushkaKinds.h"
#include "kernel/HtmlLog.h"
#include "kernel/Input.h"
#include "kernel/Vec3.h"
#include "kernel/Xml.h"
#include "render/RenderDevice.h"
#include "render/ResourceManager.h"
#include "render/Texture.h"

void Ryushka::UploadTextures() {
  for (const std::string& n : textureNames) GetResourceManager().UploadResource(n);
}

void Ryushka::ReleaseTextures() {
  for (const std::string& n : textureNames) GetResourceManager().ReleaseResource(n);
}

Texture2D* Ryushka::LoadTexture(const std::string& textureName) {
  if (textureName.empty()) return nullptr;
  // The resource is requested as '#' + id, so "x" and "#x" name the same texture. The name is
  // recorded even when the lookup answers null.
  const std::string id = textureName[0] == '#' ? textureName.substr(1) : textureName;
  if (id.empty()) return nullptr;
  textureNames.push_back(id);
  Texture2D* texture = GetResourceManager().GetResource("#" + id, true).get();
  if (texture) texture->linearFilter = 1;
  return texture;
}

void Ryushka::ReadCommon(const TiXmlElement& element) {
  const char* text = element.Attribute("name");
  name = text ? text : "";
  ReadIntAttribute(&element, "zLevel", zLevel);
  ReadFloatAttribute(&element, "angle", angle);
  ReadFloatAttribute(&element, "scale", scale);
  int mirror = 0;
  // xmirror changes only when the attribute is present, and any nonzero value mirrors.
  if (ReadIntAttribute(&element, "xmirror", mirror)) xmirror = mirror != 0;
}

TiXmlElement& Ryushka::SaveCommon(TiXmlElement& parent, const char* kind) const {
  TiXmlElement* element = parent.InsertEndChild(TiXmlElement(kind))->ToElement();
  element->SetAttribute("name", name);
  element->SetAttribute("zLevel", IntToString(zLevel));
  element->SetAttribute("angle", FloatToString(angle));
  element->SetAttribute("scale", FloatToString(scale));
  element->SetAttribute("xmirror", IntToString(xmirror ? 1 : 0));
  return *element;
}

// ---- StaticImage ----

namespace {

// "x" and "y" of the element; false when either is missing.
bool ReadCentre(const TiXmlElement* position, Point& centre) {
  return position && ReadIntAttribute(position, "x", centre.x) &&
         ReadIntAttribute(position, "y", centre.y);
}

const char* ChildName(const TiXmlElement& element, const char* child) {
  const TiXmlElement* e = element.FirstChildElement(child);
  return e ? e->Attribute("name") : nullptr;
}

}  // namespace

bool StaticImage::Read(const TiXmlElement& element) {
  ReadCommon(element);
  const char* picture = ChildName(element, "Texture");
  Point centre;
  // An empty texture name counts as missing. The log shows whatever name ReadCommon found,
  // possibly empty.
  if (!picture || !*picture || !ReadCentre(element.FirstChildElement("Position"), centre)) {
    Log().Print("decoration " + name + " (" + element.Value() +
                "): no Texture name or no Position x and y, skipped");
    return false;
  }
  textureName = picture;
  texture = LoadTexture(textureName);
  // Without a texture, width, height, uMax and vMax stay 0, so the object is a zero-size rectangle
  // at the centre.
  if (texture) {
    width = texture->imageWidth;
    height = texture->imageHeight;
    if (texture->paddedWidth > 0) uMax = float(width) / float(texture->paddedWidth);
    if (texture->paddedHeight > 0) vMax = float(height) / float(texture->paddedHeight);
  }
  // The file stores the centre and the object keeps its corner. For example, centre (100, 50) with
  // a 64 by 32 picture gives corner (68, 34), and SavePictureChildren adds the half sizes back.
  x = centre.x - width / 2;
  y = centre.y - height / 2;
  return true;
}

void StaticImage::DrawPicture() {
  if (!texture) return;
  RenderDevice& device = GetRenderDevice();
  device.BindTexture(*texture);
  device.DrawRectOriented(IntRect(x, y, width, height), uMin, uMax, vMin, vMax, 0);
}

void StaticImage::SavePictureChildren(TiXmlElement& element, const char* extraChild,
                                      const std::string& extraName) const {
  auto named = [&element](const char* child, const std::string& value) {
    TiXmlElement e(child);
    e.SetAttribute("name", value);
    element.InsertEndChild(e);
  };
  named("Texture", textureName);
  if (extraChild) named(extraChild, extraName);
  TiXmlElement position("Position");
  position.SetAttribute("x", IntToString(x + width / 2));
  position.SetAttribute("y", IntToString(y + height / 2));
  element.InsertEndChild(position);
}

void StaticImage::Save(TiXmlElement& parent) const {
  SavePictureChildren(SaveHead(parent, "StaticImage"));
}

bool TestRyushka::Read(const TiXmlElement& element) {
  if (!StaticImage::Read(element)) return false;
  // Moves the v window to the other end of the padded texture. A picture filling a quarter of the
  // padded height samples v 0.75..1 instead of 0..0.25.
  vMin = 1.0f - vMax;
  vMax = 1.0f;
  return true;
}

void TestRyushka::Save(TiXmlElement& parent) const {
  SavePictureChildren(SaveHead(parent, "TestRyushka"));
}

// ---- Placement, creation and the pointer ----

void DrawRyushka(Ryushka& object) {
  RenderDevice& device = GetRenderDevice();
  // Scale, mirror and rotation are applied about the rectangle's centre by translating there and
  // back. Each kind then draws in its own field coordinates.
  const Rect r = object.GetPosition();
  const float cx = float(r.x + r.width / 2), cy = float(r.y + r.height / 2);
  device.PushMatrix();
  device.Translate(Vec3(cx, cy, 0.0f));
  device.Scale(object.scale);
  if (object.xmirror) device.ScaleXYZ(-1.0f, 1.0f, 1.0f);
  device.Rotate(Vec3(0.0f, 0.0f, 1.0f), object.angle);
  device.Translate(Vec3(-cx, -cy, 0.0f));
  object.Draw();
  device.PopMatrix();
}

namespace {

template <class Kind>
std::unique_ptr<Ryushka> Build(const TiXmlElement& element) {
  auto object = std::make_unique<Kind>();
  if (!object->Read(element)) {
    object->textureNames.clear();
    return nullptr;
  }
  return object;
}

struct KindEntry {
  const char* name;
  std::unique_ptr<Ryushka> (*build)(const TiXmlElement&);
};

// The order in which element names are compared.
const KindEntry kKinds[] = {
    {"Peshera", Build<Peshera>},         {"StaticImage", Build<StaticImage>},
    {"EffectsStaticImage", Build<EffectsStaticImage>},
    {"TreeImage", Build<TreeImage>},     {"Turtle", Build<Turtle>},
    {"TestRyushka", Build<TestRyushka>}, {"AnimalEyes", Build<AnimalEyes>},
    {"FlyImage", Build<FlyImage>},       {"LavaImage", Build<LavaImage>},
    {"FlagImage", Build<FlagImage>},     {"LampImage", Build<LampImage>},
};

}  // namespace

std::unique_ptr<Ryushka> RyushkaFactory(const TiXmlElement& element) {
  const char* kind = element.Value();
  if (!kind) return nullptr;
  // The first exact match wins, compared case-sensitively with strcmp.
  for (const KindEntry& entry : kKinds)
    if (std::strcmp(kind, entry.name) == 0) return entry.build(element);
  return nullptr;
}

namespace {

struct RyushkaDice {
  uint32_t state = 0;
  bool seeded = false;
};

RyushkaDice& Dice() {
  static RyushkaDice dice;
  return dice;
}

}  // namespace

void SeedRyushkaRandom(uint32_t seed) {
  Dice().state = seed;
  Dice().seeded = true;
}

float RyushkaRandom(float lo, float hi) {
  RyushkaDice& dice = Dice();
  // On first use without a seed, the generator seeds from the steady clock, so runs differ unless
  // SeedRyushkaRandom is called first.
  if (!dice.seeded)
    SeedRyushkaRandom(uint32_t(std::chrono::steady_clock::now().time_since_epoch().count()));
  // This is a linear congruential step. Bits 16..30 give r in 0..32767, so r = 0 answers lo and r
  // = 32767 answers hi - 0.001.
  dice.state = dice.state * 214013u + 2531011u;
  const int r = int((dice.state >> 16) & 0x7FFF);
  return lo + float(r) * (hi - lo - 0.001f) / 32767.0f;
}

Point RyushkaPointer(const RyushkaCamera* camera) {
  const MouseState& mouse = Mouse();
  // The mouse y is flipped against the 600-pixel height so that y goes up. For example, mouse
  // (100, 500) becomes (100, 100) before the camera offset.
  Point p(mouse.x, 600 - mouse.y);
  if (camera) {
    // The field draws its cells from its view's corner (above its panel) and its scroll.
    p.x += static_cast<int>(camera->scrollX) - camera->viewX;
    p.y += static_cast<int>(camera->scrollY) - camera->viewY;
  }
  return p;
}
