/*
 * Reads swaying title-screen pictures, and the winds that push them, from an XML file, and draws
 * each picture as a mesh whose vertices follow its wind. LoadElement reads every wind before any
 * picture, so a picture can hold a pointer to its named wind in the node-based map. Update
 * advances each picture's phase by its own wind scale. Draw reads the wind's push at that phase
 * once per picture and places every vertex by its weight.
 */
#include "screens/WindAnimation.h"

#include <cmath>

#include "kernel/ErrorReport.h"
#include "kernel/Xml.h"
#include "render/RenderDevice.h"
#include "render/Texture.h"

namespace {

// A missing section gives null, so its loop runs zero times.
const TiXmlElement* Children(const TiXmlElement* parent, const char* name) {
  return parent ? parent->FirstChildElement(name) : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- WindPicture

int WindPicture::QuadCount() const {
  // Six vertices make three rungs and two quads; a seventh vertex adds none.
  const int rungs = static_cast<int>(vertices.size()) / 2;
  return rungs > 1 ? rungs - 1 : 0;
}

void WindPicture::Displacement(float& wx, float& wy) const {
  wx = wy = 0.0f;
  if (wind) wind->At(phase, wx, wy);
}

void WindPicture::Place(const WindVertex& v, float wx, float wy, float& px, float& py) const {
  // With bend, each vertex also wobbles by up to 0.5 around the push, its own position shifting
  // the wave. The weight scales both, so a vertex with w 0 stays put.
  if (bend) {
    px = v.x + (wx + 0.5f * std::sin(125.6f * phase + v.x)) * v.w;
    py = v.y + (wy + 0.5f * std::cos(62.8f * phase + v.y)) * v.w;
  } else {
    px = v.x + wx * v.w;
    py = v.y + wy * v.w;
  }
}

void WindPicture::TakeTextureCoordinates() {
  const Texture2D* t = texture.texture;
  if (!t || t->paddedWidth <= 0 || t->paddedHeight <= 0) return;
  // Draw calls this every frame, so coordinates are recomputed only when the texture's padded size
  // first becomes known or changes: x 64 over width 256 gives u 0.25.
  if (t->paddedWidth == uvWidth && t->paddedHeight == uvHeight) return;
  uvWidth = t->paddedWidth;
  uvHeight = t->paddedHeight;
  for (WindVertex& v : vertices) {
    v.u = v.x / float(uvWidth);
    v.v = v.y / float(uvHeight);
  }
}

void WindPicture::Draw() {
  if (!texture.texture) return;
  RenderDevice& device = GetRenderDevice();
  // PushMatrix and PopMatrix keep this picture's translation from reaching later drawing.
  device.PushMatrix();
  device.Translate(Vec3(float(x), float(y), 0.0f));
  device.BindTexture(*texture.texture);
  TakeTextureCoordinates();
  // Each pair of neighbouring rungs is one strip of four vertices (two triangles); the
  // device's quads take their corners in strip order.
  float wx, wy;
  Displacement(wx, wy);
  DrawVertex strip[4];
  for (int q = 0, quads = QuadCount(); q < quads; ++q) {
    for (int k = 0; k < 4; ++k) {
      // Quad q takes vertices 2q to 2q+3, the two rungs it joins.
      const WindVertex& v = vertices[size_t(2 * q + k)];
      Place(v, wx, wy, strip[k].x, strip[k].y);
      strip[k].z = 0.0f;
      strip[k].colour = 0xFFFFFFFFu;
      strip[k].u = v.u;
      strip[k].v = v.v;
    }
    device.DrawQuadVertices(strip);
  }
  device.PopMatrix();
}

// ---------------------------------------------------------------- WindAnimation

void WindAnimation::Load(const std::string& fileName) {
  TiXmlDocument document;
  if (!LoadXmlFile(document, fileName) || !document.RootElement()) return;
  LoadElement(*document.RootElement());
}

void WindAnimation::LoadElement(const TiXmlElement& root) {
  for (const TiXmlElement* w = Children(root.FirstChildElement("Winds"), "Wind"); w;
       w = w->NextSiblingElement("Wind"))
    ReadWind(*w);
  for (const TiXmlElement* p = Children(root.FirstChildElement("Pictures"), "Picture"); p;
       p = p->NextSiblingElement("Picture"))
    ReadPicture(*p);
}

void WindAnimation::ReadWind(const TiXmlElement& element) {
  Wind wind;
  float fx = 0.0f, fy = 0.0f;  // a missing value repeats the previous force's
  for (const TiXmlElement* f = element.FirstChildElement("Force"); f;
       f = f->NextSiblingElement("Force")) {
    ReadFloatAttribute(f, "x", fx);
    ReadFloatAttribute(f, "y", fy);
    wind.xCurve.addKey(fx);
    wind.yCurve.addKey(fy);
  }
  wind.xCurve.CalculateGradient(true);
  wind.yCurve.CalculateGradient(true);
  std::string name;
  ReadStringAttribute(&element, "name", name);
  winds_.emplace(name, std::move(wind));  // the first wind of a name counts
}

void WindAnimation::ReadPicture(const TiXmlElement& element) {
  WindPicture picture;
  std::string textureName;
  if (!ReadIntAttribute(&element, "x", picture.x) || !ReadIntAttribute(&element, "y", picture.y) ||
      !ReadStringAttribute(&element, "texture", textureName)) {
    LogError("MenuAnimation: a picture without x, y or texture is left out");
    return;
  }
  // Without windscale, the phase runs at one cycle per second.
  picture.windScale = FloatAttributeOr(&element, "windscale", 1.0f);
  int bend = 0;
  ReadIntAttribute(&element, "bend", bend);
  picture.bend = bend != 0;
  std::string windName;
  if (ReadStringAttribute(&element, "wind", windName)) {
    auto found = winds_.find(windName);
    // The pointer stays valid while the animation lives, since map insertions move no node.
    if (found != winds_.end())
      picture.wind = &found->second;
    else
      LogError("MenuAnimation: no wind \"" + windName + "\"; the picture " + textureName +
               " stands still");
  }
  picture.texture = GetGuiTexture(textureName, true);
  if (!picture.texture.texture) {
    LogError("MenuAnimation: no picture " + textureName + "; the picture is left out");
    return;
  }
  for (const TiXmlElement* v = element.FirstChildElement("Vertex"); v;
       v = v->NextSiblingElement("Vertex")) {
    WindVertex vertex;
    if (!ReadFloatAttribute(v, "x", vertex.x) || !ReadFloatAttribute(v, "y", vertex.y)) {
      LogError("MenuAnimation: a vertex without x or y in " + textureName + " is left out");
      continue;
    }
    // w is optional; without it the weight stays 0 and the vertex does not move.
    ReadFloatAttribute(v, "w", vertex.w);
    picture.vertices.push_back(vertex);
  }
  picture.TakeTextureCoordinates();
  // Such a picture is still kept; QuadCount draws only its whole rungs.
  if (picture.vertices.size() % 2 != 0 || picture.vertices.size() < 4)
    LogError("MenuAnimation: " + textureName + " has " + std::to_string(picture.vertices.size()) +
             " vertices; only whole rungs are drawn");
  pictures_.push_back(std::move(picture));
}

void WindAnimation::Update(float dt) {
  for (WindPicture& picture : pictures_) {
    picture.phase += dt * picture.windScale;
    // Wrapping keeps only the fraction: a phase of 2.7 after a long frame becomes 0.7.
    if (picture.phase > 1.0f) picture.phase -= std::floor(picture.phase);
  }
}

void WindAnimation::Draw() {
  for (WindPicture& picture : pictures_) picture.Draw();
}
