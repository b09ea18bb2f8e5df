#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "render/BigTexture.h"
#include "render/Texture.h"

class TiXmlElement;
class SpriteAnimation;
class FrameAnimation;

namespace Sound {
class SoundSystemImpl;
}

// A 2D texture asked for by name. A "#" name gives the resource lists' texture (the manager
// keeps it); a file path gives a new texture that this reference owns and frees.
class TextureRef {
 public:
  TextureRef() = default;
  static TextureRef Borrowed(Texture2D* texture);
  static TextureRef Owned(std::unique_ptr<Texture2D> texture);

  Texture2D* get() const { return texture_; }
  Texture2D* operator->() const { return texture_; }
  explicit operator bool() const { return texture_ != nullptr; }
  bool owns() const { return owned_ != nullptr; }
  // Hands an owned texture to the caller (null for a borrowed one).
  std::unique_ptr<Texture2D> release();

 private:
  Texture2D* texture_ = nullptr;
  std::unique_ptr<Texture2D> owned_;
};

// One named resource: the object, whether its picture is loaded and uploaded, the file it is
// loaded from ("None" when the entry names none) and its group ("Common" by default).
template <class T>
struct ResourceEntry {
  std::unique_ptr<T> resource;
  bool loaded = false;
  std::string path = "None";
  std::string group = "Common";
};

// Every named picture, animation and big texture of the program. Resource lists are read in
// a fixed section order: fonts, textures, 2D textures, big textures, sounds, sprite
// animations, frame animations. Pictures are entered under their id with a path and a group
// and uploaded at once or later, group by group or one by one.
class ResourceManager {
 public:
  template <class T>
  using Map = std::map<std::string, ResourceEntry<T>>;

  ResourceManager();
  virtual ~ResourceManager();
  ResourceManager(const ResourceManager&) = delete;
  ResourceManager& operator=(const ResourceManager&) = delete;

  // Reads one resource list ("Resources" root). A file that does not load adds nothing.
  void Load(const std::string& fileName);
  // Reads a resource list already parsed (its root element).
  void LoadElement(const TiXmlElement* root);

  // "#id": the 2D texture of that id (linear filtering switched on when asked), reported
  // and empty when missing. Any other name is a picture file, loaded and uploaded into a
  // new texture owned by the reference.
  TextureRef GetResource(const std::string& name, bool linearFilter);
  // A picture file as GetResource gives it, but only its size is read now: it is decoded and
  // uploaded when it is first bound, so pictures a screen may never show cost nothing. A
  // file that cannot be read is reported at once and never tried again.
  TextureRef GetResourceOnFirstUse(const std::string& fileName, bool linearFilter);
  // Missing ids are reported ("Не найден ресурс " + id) and answer null.
  Texture2D* FindTexture2D(const std::string& id);
  SpriteAnimation* GetAnimation(const std::string& id);
  FrameAnimation* GetFrameAnimation(const std::string& id);

  // Loads (or releases) every entry of the group that is not loaded (or is loaded); the time
  // spent is left out of the next frame step.
  void UploadResourceGroup(const std::string& group);
  void ReleaseResourceGroup(const std::string& group);
  // The same for the entries of that id among textures, 2D textures, frame animations and
  // big textures; an unknown id does nothing.
  void UploadResource(const std::string& id);
  // A picture of the lists bound before it was uploaded: its whole group comes with it,
  // except in the shared group "Common" (pictures of every screen), where it comes alone.
  void UploadOnBind(const std::string& id, const std::string& group);
  void ReleaseResource(const std::string& id);

  // Releases and frees every resource of every kind; the maps are empty afterwards.
  void ReleaseAll();

  // Called after each font, texture and uploaded 2D texture entry and after each picture of
  // a frame animation uploaded by its entry (the load screen's progress step). Default:
  // nothing.
  void SetProgressCallback(std::function<void()> callback) { progress_ = std::move(callback); }
  // Receives the ticks of each group or single upload and release. Default: the running
  // application's frame timer correction.
  void SetTimeCorrection(std::function<void(int64_t ticks)> sink) { correction_ = std::move(sink); }
  // The sound system that takes the "Sounds" entries. Default (null): the program's.
  void SetSoundSystem(Sound::SoundSystemImpl* sound) { sound_ = sound; }

  const Map<Texture>& Textures() const { return textures_; }
  const Map<Texture2D>& Textures2D() const { return textures2D_; }
  const Map<BigTexture>& BigTextures() const { return bigTextures_; }
  const Map<SpriteAnimation>& SpriteAnimations() const { return spriteAnimations_; }
  const Map<FrameAnimation>& FrameAnimations() const { return frameAnimations_; }

 private:
  void LoadFonts(const TiXmlElement* section);
  template <class T>
  void LoadPictures(const TiXmlElement* section, const char* childName, Map<T>& map,
                    std::unique_ptr<T> (*create)(const TiXmlElement*), bool progressOnlyUploaded);
  void LoadSounds(const TiXmlElement* section);
  void LoadSpriteAnimations(const TiXmlElement* section);
  void LoadFrameAnimations(const TiXmlElement* section);

  // Runs work and hands its duration to the time correction.
  // The work, timed for the log; noted as what + name in the slow-frame log.
  void Timed(const char* what, const std::string& name, const std::function<void()>& work);
  void Progress();
  Sound::SoundSystemImpl& SoundSystem();

  Map<Texture> textures_;
  Map<Texture2D> textures2D_;
  Map<FrameAnimation> frameAnimations_;
  Map<SpriteAnimation> spriteAnimations_;
  Map<BigTexture> bigTextures_;

  std::function<void()> progress_;
  std::function<void(int64_t)> correction_;
  Sound::SoundSystemImpl* sound_ = nullptr;
};

// The program's one manager.
ResourceManager& GetResourceManager();
