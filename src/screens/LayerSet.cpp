// The cut-scenes' layer sets: reading "mults.xml", the five kinds of objects, and showing
// and hiding layers at draw time.
#include "screens/LayerSet.h"

#include <tinyxml.h>

#include <cmath>
#include <cstring>

#include "kernel/ErrorReport.h"
#include "kernel/Faerie.h"
#include "kernel/Xml.h"
#include "kernel/XmlNumbers.h"
#include "platform/Files.h"
#include "render/Animation.h"
#include "render/Effects.h"
#include "render/ParticleEffect.h"
#include "render/RenderDevice.h"
#include "render/ResourceManager.h"
#include "render/Texture.h"

// ---------------------------------------------------------------- resources

Texture2D* LayerResources::FindTexture(const std::string& name) {
  return GetResourceManager().GetResource(name, true).get();
}
FrameAnimation* LayerResources::FindFrameAnimation(const std::string& name) {
  return GetResourceManager().GetFrameAnimation(name);
}
void LayerResources::UploadGroup(const std::string& group) {
  GetResourceManager().UploadResourceGroup(group);
}
void LayerResources::ReleaseGroup(const std::string& group) {
  GetResourceManager().ReleaseResourceGroup(group);
}
void LayerResources::UploadResource(const std::string& id) {
  GetResourceManager().UploadResource(id);
}
void LayerResources::ReleaseResource(const std::string& id) {
  GetResourceManager().ReleaseResource(id);
}
// When Load reports failure, the filtering and clamping settings and the upload are all skipped.
void LayerResources::LoadPicture(Texture2D& texture, const std::string& path) {
  if (!texture.Load(path)) return;
  texture.linearFilter = 1;
  texture.clampAddress = 1;
  texture.Upload(true);
}
void LayerResources::ReleasePicture(Texture2D& texture) { texture.Release(); }

namespace {
// The installed pointer lives in a function-local static, so it is null before any caller reads
// it, whatever the order of static initialisation.
LayerResources*& InstalledResources() {
  static LayerResources* installed = nullptr;
  return installed;
}

void SetColour(const Color& c) { GetRenderDevice().SetColor(c); }
}  // namespace

// Without an installed object, the calls go to this default, which forwards each one to the
// resource manager.
LayerResources& GetLayerResources() {
  static LayerResources fallback;
  return InstalledResources() ? *InstalledResources() : fallback;
}

void SetLayerResources(LayerResources* resources) { InstalledResources() = resources; }

// ---------------------------------------------------------------- placing

void LayerObject::PushPlace() const {
  RenderDevice& device = GetRenderDevice();
  device.PushMatrix();
  // The turning point is rotX, rotY scaled by scale only; scaleX and scaleY do not move it.
  device.Translate(Vec3(x + rotX * scale, y + rotY * scale, 0.0f));
  device.Rotate(Vec3(0.0f, 0.0f, 1.0f), angle);
}

void LayerObject::DrawPicture(Texture2D& picture, bool mirrorH, bool mirrorV) const {
  RenderDevice& device = GetRenderDevice();
  // The rectangle covers the whole padded texture, but its start comes from the image size, so the
  // image, not the padding, is centred on (x, y). With scale 1, no rot, and a 100-pixel image in a
  // 128 texture, OX = 100 and the rectangle runs from -50 to 78 about the turning point.
  float W = float(picture.paddedWidth) * scale * scaleX;
  float H = float(picture.paddedHeight) * scale * scaleY;
  float OX = (2.0f * rotX + float(picture.imageWidth)) * scale * scaleX;
  float OY = (2.0f * rotY + float(picture.imageHeight)) * scale * scaleY;
  // Negating both size and start flips the rectangle about the turning point: with the same
  // numbers it runs from 50 to -78.
  if (mirrorH) W = -W, OX = -OX;
  if (mirrorV) H = -H, OY = -OY;
  device.BindTexture(picture);
  SetColour(color);
  PushPlace();
  device.DrawRectInset(-OX / 2.0f, -OY / 2.0f, W, H, 0.0f);
  device.PopMatrix();
  device.SetWhite();
}

// ---------------------------------------------------------------- texture

LayerPictureFile::LayerPictureFile() : texture(std::make_unique<Texture2D>()) {}
LayerPictureFile::~LayerPictureFile() = default;

void TextureObject::Draw() {
  RenderDevice& device = GetRenderDevice();
  if (additive) device.SetBlendMode(2);
  // Named pictures use the resource's texture and file pictures the shared file's; the result is
  // null when neither exists.
  Texture2D* picture = named ? texture : (file ? file->texture.get() : nullptr);
  if (hasTexture) {
    // An image width of 0 means no picture is loaded, so nothing is drawn.
    if (picture && picture->imageWidth > 0) DrawPicture(*picture, mirrorH, mirrorV);
  } else {
    // The untextured rectangle is centred on the turning point, and its width and height are not
    // scaled; texturing is switched back on for the objects drawn next.
    device.EnableTexture(false);
    SetColour(color);
    PushPlace();
    device.DrawRectInset(-width / 2.0f, -height / 2.0f, width, height, 0.0f);
    device.PopMatrix();
    device.SetWhite();
    device.EnableTexture(true);
  }
  if (additive) device.SetBlendMode(0);
}

// Unknown commands are ignored, and the mirror flags are only ever set here, never cleared.
void TextureObject::Do(const std::string& command) {
  if (command == "WrapH") mirrorH = true;
  else if (command == "WrapV") mirrorV = true;
  else if (command == "Additive") additive = true;
  else if (command == "Alpha") additive = false;
}

void TextureObject::OnShow() {
  // loaded keeps a repeated show from uploading or counting twice; OnHide clears it.
  if (loaded) return;
  loaded = true;
  if (!hasTexture) return;
  if (named) {
    if (texture) GetLayerResources().UploadGroup(texture->group);
    return;
  }
  if (!file) file = std::make_shared<LayerPictureFile>();
  // Only the first object to show loads the file; the others that share it just add to the count.
  if (file->showing++ == 0) GetLayerResources().LoadPicture(*file->texture, textureName);
  // Each show puts x and y at half the image size, which places the picture's lower-left corner at
  // the window origin and replaces any position set before.
  x = float(file->texture->imageWidth) / 2.0f;
  y = float(file->texture->imageHeight) / 2.0f;
}

void TextureObject::OnHide() {
  if (!loaded) return;
  loaded = false;
  if (!hasTexture) return;
  if (named) {
    if (texture) GetLayerResources().ReleaseGroup(texture->group);
  } else if (file && file->showing > 0 && --file->showing == 0) {
    GetLayerResources().ReleasePicture(*file->texture);
  }
}

// ---------------------------------------------------------------- effect

EffectObject::EffectObject() = default;
EffectObject::~EffectObject() = default;

void EffectObject::CopyPrototype() {
  // Any running copy is dropped first, so a call restarts the effect from its prototype.
  effect.reset();
  if (effectName.empty()) return;
  // A new ParticleEffect is built from what FindEffect returns and is owned here; it is placed at
  // the object's position before Reset.
  effect = std::make_unique<ParticleEffect>(GetParticleLibrary().FindEffect(effectName));
  effect->name = effectName;
  effect->x = x;
  effect->y = y;
  effect->Reset();
}

void EffectObject::Update(float dt) {
  // A hidden object's effect is frozen, not reset.
  if (effect && isVisible) effect->Update(dt);
}

void EffectObject::Draw() {
  if (!effect) return;
  // Position and alpha are pushed on every draw, so script changes take effect at once: color.a
  // 128 gives an alpha of about 0.5.
  effect->x = x;
  effect->y = y;
  effect->SetAlpha(float(color.a) / 255.0f);
  effect->Draw();
}

void EffectObject::Do(const std::string& command) {
  if (command == "Reset") {
    // After "Finish", Reset builds a fresh copy; otherwise the existing copy is moved to the
    // object and restarted.
    if (!effect) {
      CopyPrototype();
    } else {
      effect->x = x;
      effect->y = y;
      effect->Reset();
    }
  } else if (command == "Finish") {
    // The copy is the object's own: no running list of the effect manager refers to it.
    effect.reset();
  }
}

// ---------------------------------------------------------------- frame animation

int AnimationObject::FrameIndex() const {
  // Without an animation, or with no keys, the first frame is used.
  if (!animation || animation->keys <= 0) return 0;
  const int n = animation->keys;
  // With 10 keys, phase 0.95 gives 9; the clamp keeps the index within 0 to n-1.
  const int index = int(phase * float(n));
  return index < 0 ? 0 : (index > n - 1 ? n - 1 : index);
}

void AnimationObject::Update(float dt) {
  phase += kCyclesPerSecond * dt;
  // Subtracting the whole part keeps only the fraction even after a long dt: phase 2.3 becomes
  // 0.3.
  if (phase >= 1.0f) phase -= std::floor(phase);
}

void AnimationObject::Draw() {
  if (!animation || animation->frames.empty()) return;
  const size_t index = size_t(FrameIndex());
  // FrameIndex counts by keys, so the index is checked against the frames actually held.
  if (index >= animation->frames.size() || !animation->frames[index]) return;
  Texture2D& frame = *animation->frames[index];
  if (frame.imageWidth > 0) DrawPicture(frame, false, false);
}

// The pictures are uploaded when the layer shows the object and released when it hides it, both by
// the animation's name.
void AnimationObject::OnShow() { GetLayerResources().UploadResource(animationName); }
void AnimationObject::OnHide() { GetLayerResources().ReleaseResource(animationName); }

// ---------------------------------------------------------------- symbol

int SymbolObject::Cell() const {
  // At time 1 s, cycle is 0.7, fraction 0.7 and step 28, so cell startFrame + 28 is shown.
  const float cycle = 0.7f * time;  // one run of 40 cells per 1.43 s
  const float fraction = cycle - std::floor(cycle);
  int step = int(float(kCells) * fraction);
  // The clamp keeps float rounding of a fraction close to 1 from reaching a 41st cell.
  if (step > kCells - 1) step = kCells - 1;
  return startFrame + step;
}

void SymbolObject::Draw() {
  if (!sheet) return;
  const int f = Cell();
  // Cells run left to right, 19 to a row: cell 45 is column 7, row 2.
  const int column = f % kPerRow, row = f / kPerRow;
  // Rows are counted from the sheet's bottom, where its pictures' rows start (v = 0).
  const float u = float(kCell * column) / 1024.0f;
  // Pixel offsets divided by 1024 and 512 give the texture coordinates; cell 45 gives u = 364/1024
  // and vBottom = 104/512.
  const float vBottom = float(kCell * row) / 512.0f;
  RenderDevice& device = GetRenderDevice();
  device.BindTexture(*sheet);
  SetColour(color);
  device.PushMatrix();
  // Unlike DrawPicture, the scale is applied before the turn, and the 52-pixel cell is centred on
  // the turning point.
  device.Translate(Vec3(x + rotX * scale, y + rotY * scale, 0.0f));
  device.ScaleXYZ(scaleX * scale, scaleY * scale, 1.0f);
  device.Rotate(Vec3(0.0f, 0.0f, 1.0f), angle);
  device.DrawRectRegion(IntRect(-kCell / 2, -kCell / 2, kCell, kCell), u,
                        u + float(kCell) / 1024.0f, vBottom, vBottom + float(kCell) / 512.0f);
  device.PopMatrix();
  device.SetWhite();
}

// ---------------------------------------------------------------- fairy

void FaerieObject::Draw() {
  Faerie& faerie = GetFaerie();
  // The wand is switched off on every draw.
  faerie.SetWand(false);
  SetColour(color);
  PushPlace();
  faerie.Draw();
  GetRenderDevice().PopMatrix();
  GetRenderDevice().SetWhite();
}

namespace {
// A play job with time 2.5; the callers pass looped with -1 for the endless seated loop and
// unlooped with 1 for the single hand raise.
HintRequest SeatedStep(const char* animation, bool looped, int loops) {
  HintRequest step;
  step.type = HintRequest::kPlay;
  step.animation = animation;
  step.time = 2.5f;
  step.looped = looped;
  step.loops = loops;
  return step;
}
}  // namespace

void FaerieObject::OnShow() {
  Faerie& faerie = GetFaerie();
  // Her own position is zeroed because PushPlace in Draw supplies the place.
  faerie.SetPosition(0.0f, 0.0f);
  // She may come from a screen that hid her: a scene that holds her shows her.
  if (faerie.VisibilityState() != Faerie::kShown) faerie.Show(true, true);
  faerie.EnableWingSound(false);
  // The seated loop, played without end as everywhere else it is used.
  faerie.AddJob(SeatedStep(kSeatedLoop, true, -1));
}

void FaerieObject::Do(const std::string& command) {
  // Only "HandUp" is understood.
  if (command != "HandUp") return;
  Faerie& faerie = GetFaerie();
  // Clearing first makes the hand raise play at once, followed by a return to the endless seated
  // loop.
  faerie.ClearJobs();
  faerie.AddJob(SeatedStep(kHandUp, false, 1));
  faerie.AddJob(SeatedStep(kSeatedLoop, true, -1));
}

// ---------------------------------------------------------------- reading

namespace {

bool Required(const TiXmlElement& element, const char* attribute) {
  // The log names the kind, the object and the missing attribute; callers have already checked
  // that "name" exists.
  if (element.Attribute(attribute)) return true;
  LogError(std::string("mults.xml: ") + element.Value() + " \"" + element.Attribute("name") +
           "\" has no \"" + attribute + "\"; skipped");
  return false;
}

}  // namespace

std::unique_ptr<LayerObject> CreateLayerObject(const TiXmlElement& element, LayerPictureFiles& files) {
  const char* name = element.Attribute("name");
  // An element without a name is skipped with no log.
  if (!name) return nullptr;
  const std::string kind = element.Value();
  std::unique_ptr<LayerObject> object;
  if (kind == "Texture") {
    auto t = std::make_unique<TextureObject>();
    // Width and height may be negative within the size limit, and they default to 0.
    const float maxSide = float(NumberLimits::kSize);  // of a plain rectangle
    t->width = BoundedFloatAttribute(&element, "width", -maxSide, maxSide, 0.0f);
    t->height = BoundedFloatAttribute(&element, "height", -maxSide, maxSide, 0.0f);
    const char* texture = element.Attribute("texture");
    // A leading '#' marks a resource id, and the whole string, '#' included, is the lookup key.
    if (texture && texture[0] == '#') {
      t->texture = GetLayerResources().FindTexture(texture);
      if (t->texture) {
        t->texture->linearFilter = 1;
        t->texture->clampAddress = 1;
        t->x = float(t->texture->imageWidth) / 2.0f;
        t->y = float(t->texture->imageHeight) / 2.0f;
      }
      // Both flags stay set even when the lookup fails; Draw then finds no texture and draws
      // nothing.
      t->named = t->hasTexture = true;
    } else if (texture && texture[0] != '\0') {
      t->textureName = texture;
      t->hasTexture = true;
      // Files are keyed by resolved path, so objects naming the same file share one entry and one
      // load.
      std::shared_ptr<LayerPictureFile>& file = files[Files::ResolvePath(t->textureName)];
      if (!file) file = std::make_shared<LayerPictureFile>();
      t->file = file;
    } else {
      // A plain rectangle must give both sizes; the defaults of 0 read above are not accepted on
      // their own.
      if (!Required(element, "width") || !Required(element, "height")) return nullptr;
      t->x = t->width / 2.0f;
      t->y = t->height / 2.0f;
    }
    object = std::move(t);
  } else if (kind == "Effect") {
    auto e = std::make_unique<EffectObject>();
    // Without "effect" the object has no copy, and Reset keeps it so.
    if (const char* effect = element.Attribute("effect")) {
      e->effectName = effect;
      e->CopyPrototype();
    }
    object = std::move(e);
  } else if (kind == "Animation") {
    if (!Required(element, "animation")) return nullptr;
    auto a = std::make_unique<AnimationObject>();
    a->animationName = element.Attribute("animation");
    // A null result is kept, and Draw then skips the object.
    a->animation = GetLayerResources().FindFrameAnimation(a->animationName);
    object = std::move(a);
  } else if (kind == "Symbol") {
    if (!Required(element, "startFrame")) return nullptr;
    auto s = std::make_unique<SymbolObject>();
    s->startFrame = BoundedIntAttribute(&element, "startFrame", 0, NumberLimits::kSize, 0);
    // Every symbol draws from the same sheet resource.
    s->sheet = GetLayerResources().FindTexture("#ReceiversSymbols");
    object = std::move(s);
  } else if (kind == "Faerie") {
    if (!Required(element, "x") || !Required(element, "y")) return nullptr;
    auto f = std::make_unique<FaerieObject>();
    using NumberLimits::kCoordinate;
    // The fairy's place is read as whole numbers within the coordinate limit.
    f->x = float(BoundedIntAttribute(&element, "x", -kCoordinate, kCoordinate, 0));
    f->y = float(BoundedIntAttribute(&element, "y", -kCoordinate, kCoordinate, 0));
    object = std::move(f);
  } else {
    return nullptr;
  }
  object->name = name;
  return object;
}

// ---------------------------------------------------------------- layers

void AnimLayer::LoadObjects(const TiXmlElement& element, LayerPictureFiles& files) {
  for (const TiXmlElement* child = element.FirstChildElement(); child;
       child = child->NextSiblingElement()) {
    // Unknown or incomplete children are dropped, and the rest keep file order.
    if (std::unique_ptr<LayerObject> object = CreateLayerObject(*child, files))
      objects.push_back(std::move(object));
  }
}

void AnimLayer::Draw() {
  // Visibility changes take effect here. Hiding calls OnHide on every object once, and the next
  // visible draw calls OnShow on every object, visible or not.
  if (!isVisible) {
    if (shown) {
      shown = false;
      for (auto& object : objects) object->OnHide();
    }
    return;
  }
  if (!shown) {
    shown = true;
    for (auto& object : objects) object->OnShow();
  }
  RenderDevice& device = GetRenderDevice();
  for (auto& object : objects) {
    // Each object gets its own push and pop, so one object's transforms never reach the next; the
    // layer's offset and scale are applied first.
    device.PushMatrix();
    device.Translate(Vec3(x, y, 0.0f));
    device.ScaleXYZ(scale, scale, 1.0f);
    if (object->isVisible) object->Draw();
    device.PopMatrix();
  }
}

// The first of duplicate names wins.
LayerObject* AnimLayer::getObject(const std::string& wanted) const {
  for (const auto& object : objects)
    if (object->name == wanted) return object.get();
  return nullptr;
}

namespace {

// Whether the set keeps to the limits; the first count beyond them is reported.
bool LayerCountsFit(const TiXmlElement& set) {
  int layers = 0;
  for (const TiXmlElement* layer = set.FirstChildElement("Layer"); layer;
       layer = layer->NextSiblingElement("Layer")) {
    // The check runs before anything is built, so a set over either limit adds no layer: a 41st
    // layer refuses it, and so does a 65th child element of any kind, supported or not.
    if (++layers > LayerSet::kMaxLayers) {
      LogError("mults.xml: more than " + std::to_string(LayerSet::kMaxLayers) +
               " layers; the layer set is not loaded");
      return false;
    }
    int objects = 0;
    for (const TiXmlElement* child = layer->FirstChildElement(); child;
         child = child->NextSiblingElement()) {
      if (++objects <= LayerSet::kMaxLayerObjects) continue;
      LogError(std::string("mults.xml: layer \"") + (layer->Attribute("name") ? layer->Attribute("name") : "") +
               "\" has more than " + std::to_string(LayerSet::kMaxLayerObjects) +
               " objects; the layer set is not loaded");
      return false;
    }
  }
  return true;
}

}  // namespace

void LayerSet::Load(const TiXmlElement& element) {
  // The name is taken even when the counts then refuse the set.
  if (const char* setName = element.Attribute("name")) name = setName;
  if (!LayerCountsFit(element)) return;
  for (const TiXmlElement* child = element.FirstChildElement("Layer"); child;
       child = child->NextSiblingElement("Layer")) {
    auto layer = std::make_unique<AnimLayer>();
    if (const char* layerName = child->Attribute("name")) layer->name = layerName;
    // All layers share the set's picture-file map, so a file named in two layers loads once.
    layer->LoadObjects(*child, pictureFiles);
    layers.push_back(std::move(layer));
  }
}

AnimLayer* LayerSet::getLayer(const std::string& wanted) const {
  for (const auto& layer : layers)
    if (layer->name == wanted) return layer.get();
  return nullptr;
}
