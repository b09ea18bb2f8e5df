#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kernel/Color.h"

class TiXmlElement;
class Texture2D;
class FrameAnimation;
class ParticleEffect;

// What the cut-scene objects ask of the resources: named pictures, frame animations, groups
// uploaded and released with a layer's visibility, and picture files. The default goes to
// the program's resource manager; tests install a recording one.
class LayerResources {
 public:
  virtual ~LayerResources() = default;
  // "#id" (the '#' included); null when missing (the manager reports it).
  virtual Texture2D* FindTexture(const std::string& name);
  virtual FrameAnimation* FindFrameAnimation(const std::string& name);
  virtual void UploadGroup(const std::string& group);
  virtual void ReleaseGroup(const std::string& group);
  virtual void UploadResource(const std::string& id);
  virtual void ReleaseResource(const std::string& id);
  // Loads the picture file into the texture (without hit mask, linear, clamped) and uploads
  // it with its pixel copy freed.
  virtual void LoadPicture(Texture2D& texture, const std::string& path);
  virtual void ReleasePicture(Texture2D& texture);
};
LayerResources& GetLayerResources();
// Not owned; nullptr restores the default.
void SetLayerResources(LayerResources* resources);

// One picture, effect, animation, symbol or the fairy of a cut-scene layer. Coordinates are
// the cut-scene window's: 500 x 340, origin at its lower-left corner, y up. The fields are
// what the scripts read and write.
class LayerObject {
 public:
  virtual ~LayerObject() = default;
  virtual void Draw() {}
  virtual void Update(float /*dt*/) {}
  virtual void Do(const std::string& /*command*/) {}
  virtual void OnHide() {}
  virtual void OnShow() {}

  std::string name;
  float x = 0.0f, y = 0.0f;
  float scale = 1.0f;
  float scaleX = 1.0f, scaleY = 1.0f;
  float angle = 0.0f;
  float rotX = 0.0f, rotY = 0.0f;  // the turning point, from the centre, unscaled pixels
  bool isVisible = true;
  Color color;

 protected:
  // Pushes the object's place: translated to its turning point and turned about z.
  void PushPlace() const;
  // A picture of texture size (tw, th) and image size (iw, ih) centred on (x, y), turned
  // about the turning point; mirrorH and mirrorV flip it about that point.
  void DrawPicture(Texture2D& picture, bool mirrorH, bool mirrorV) const;
};

// A picture file of a layer set, shared by the objects that name it: loaded while one of
// them shows, released when the last hides.
struct LayerPictureFile {
  LayerPictureFile();
  ~LayerPictureFile();
  std::unique_ptr<Texture2D> texture;
  int showing = 0;  // objects shown
};
using LayerPictureFiles = std::map<std::string, std::shared_ptr<LayerPictureFile>>;

// A picture: "#id" of the resource lists (its group follows the layer's visibility), a
// picture file (loaded while shown) or, without "texture", an untextured rectangle.
class TextureObject : public LayerObject {
 public:
  void Draw() override;
  void Do(const std::string& command) override;
  void OnShow() override;
  void OnHide() override;

  Texture2D* texture = nullptr;
  std::shared_ptr<LayerPictureFile> file;  // the picture-file kind's picture
  bool mirrorH = false, mirrorV = false;
  float width = 0.0f, height = 0.0f;
  std::string textureName;
  bool hasTexture = false, additive = false, named = false, loaded = false;
};

// A running copy of a particle-effect prototype, owned by the object: it advances only
// while the object is visible and is drawn at the object's place.
class EffectObject : public LayerObject {
 public:
  EffectObject();
  ~EffectObject() override;
  void Draw() override;
  void Update(float dt) override;
  void Do(const std::string& command) override;
  // A fresh copy of effectName's prototype, reset (none for an empty name).
  void CopyPrototype();

  std::unique_ptr<ParticleEffect> effect;
  std::string effectName;
};

// A frame animation cycling 0.7 times a second; its pictures are loaded while shown.
class AnimationObject : public LayerObject {
 public:
  static constexpr float kCyclesPerSecond = 0.7f;
  void Draw() override;
  void Update(float dt) override;
  void OnShow() override;
  void OnHide() override;
  // The frame shown at the present phase (0 without frames).
  int FrameIndex() const;

  FrameAnimation* animation = nullptr;
  float phase = 0.0f;
  std::string animationName;
};

// A receiver symbol of the sheet "#ReceiversSymbols" (52-pixel cells, 19 a row) running
// through 40 cells from startFrame every 1.43 s.
class SymbolObject : public LayerObject {
 public:
  static constexpr int kCell = 52;
  static constexpr int kPerRow = 19;
  static constexpr int kCells = 40;
  void Draw() override;
  void Update(float dt) override { time += dt; }
  int Cell() const;

  Texture2D* sheet = nullptr;
  int startFrame = 0;
  float time = 0.0f;
};

// The fairy, seated, drawn inside the cut-scene window.
class FaerieObject : public LayerObject {
 public:
  static constexpr const char* kSeatedLoop = "001 Siting  02";
  static constexpr const char* kHandUp = "001 Siting   add   01  1";
  void Draw() override;
  void Do(const std::string& command) override;
  void OnShow() override;
};

// One layer of a cut-scene: its objects, drawn in file order with the layer's offset and
// scale. Showing and hiding take effect at its next draw.
class AnimLayer {
 public:
  // Objects naming a picture file already in files share it; new files are added.
  void LoadObjects(const TiXmlElement& element, LayerPictureFiles& files);
  void Draw();
  // The first object of that name; null when there is none.
  LayerObject* getObject(const std::string& name) const;

  bool isVisible = true;
  bool shown = false;
  std::string name;
  std::vector<std::unique_ptr<LayerObject>> objects;
  float x = 0.0f, y = 0.0f;
  float scale = 1.0f;
};

// The cut-scenes' layers as "mults.xml" gives them.
class LayerSet {
 public:
  // The most layers a set and objects a layer may have: a few times the shipped scenes'.
  static constexpr int kMaxLayers = 40;
  static constexpr int kMaxLayerObjects = 64;

  // The set's name and its "Layer" children; layers read before are kept. A set with more
  // layers, or a layer with more objects, than the limits is reported and adds nothing.
  void Load(const TiXmlElement& element);
  // The first layer of that name; null when there is none.
  AnimLayer* getLayer(const std::string& name) const;

  std::string name;
  std::vector<std::unique_ptr<AnimLayer>> layers;
  LayerPictureFiles pictureFiles;  // by resolved file name
};

// The object an element of a layer describes; null for another element name, an element
// without "name" and one without a required attribute (reported).
// A picture-file object takes the file's entry in files (made when missing).
std::unique_ptr<LayerObject> CreateLayerObject(const TiXmlElement& element, LayerPictureFiles& files);
