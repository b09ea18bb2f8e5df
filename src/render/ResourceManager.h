#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "render/BigTexture.h"
#include "render/Texture.h"

class TiXmlElement;
class PictureDecoder;
struct DecodedPicture;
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

  // Prepared uploads, so that a screen's pictures come over the frames before it opens
  // instead of in one long frame. The entries of the group (or of that id) not uploaded yet
  // are queued in the lists' order and their picture files decoded on a worker thread;
  // UploadPrepared uploads them a few a frame, in that order. An upload asked for meanwhile
  // (of the group, of an id, on a bind) takes what the worker has decoded and reads the rest
  // itself at once; a release takes the entries off the queue, and what is being decoded
  // for them is dropped.
  void PrepareResourceGroup(const std::string& group);
  void PrepareResource(const std::string& id);
  // The same for pictures outside the lists that are decoded when first drawn: a registered
  // font's glyph picture (by the font's name), and a picture file's texture as
  // GetResourceOnFirstUse gives it (one of the lists' is prepared by its id). Either is
  // passed over when it is resident already, and a texture gone by its turn is skipped. One
  // bound before its turn is read by the bind, as without; its turn then finds it resident.
  void PrepareFont(const std::string& name);
  void PrepareTexture(Texture2D& texture);
  // Uploads the prepared entries whose pictures are decoded, the next one first, until
  // budgetMs have been spent; it stops at an entry still being decoded, so that the order
  // holds. While held it uploads nothing (the worker still decodes ahead).
  void UploadPrepared(double budgetMs);
  // Picture files that a screen's own loader reads (not entries of the lists), decoded ahead
  // on the same worker, padded as a 2D texture pads them unless asked not to (a tiled
  // picture's or any load's then). The next load of the file (LoadImageFile, by the same
  // name) takes its picture, waiting while the worker is at it, and reads the file itself
  // when the worker has not started it. Dropping forgets those not taken.
  void PreparePictureFile(const std::string& fileName, bool padded = true);
  // A screen loader's own upload of prepared picture files, made ahead: the work runs in
  // UploadPrepared's frames (and budget, held with them), in the order asked for, once each
  // of the files is decoded or no longer prepared, so that it comes in the black frames of a
  // cross-fade rather than at its midpoint. The work keeps what it made for the loader.
  // Dropped with the prepared files, run or not.
  void PrepareUploadWork(const std::string& name, std::vector<std::string> fileNames,
                         std::function<void()> work);
  void DropPreparedPictureFiles();
  bool HasPreparedPictureFiles() const { return !preparedFiles_.empty(); }
  bool HasPreparedUploads() const { return !prepared_.empty() || !preparedWork_.empty(); }
  void HoldPreparedUploads(bool held) { preparedHeld_ = held; }
  // Waits until the worker has decoded what it may of the prepared pictures, so that the
  // next UploadPrepared finds them ready (tests wait by it instead of by the clock).
  void WaitForPreparedDecodes();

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

  // The lists' kinds, then a font's glyph picture and a picture file's texture.
  enum class Kind { kTexture, kTexture2D, kFrameAnimation, kBigTexture, kFont, kPicture };
  // A queued entry and the worker's tickets for its picture files, one a file. A font is
  // named by id, a picture file's texture by its handle; neither has a group.
  struct Prepared {
    Kind kind;
    std::string id, group;
    std::vector<std::pair<std::string, uint64_t>> files;
    Handle<Texture2D> texture;
    bool OfTheLists() const { return kind != Kind::kFont && kind != Kind::kPicture; }
  };
  template <class T>
  void Prepare(Kind kind, const std::string& id, ResourceEntry<T>& entry);
  // Takes the prepared entries that match off the queue: their decoded pictures are offered
  // to the loads that follow (claimed), or dropped (cancelled).
  template <class Match>
  void ClaimPrepared(Match match);
  // Takes the matching entries off the queue, each of their files handed to eachFile.
  template <class Match, class EachFile>
  void RemovePrepared(Match match, EachFile eachFile);
  template <class Match>
  void CancelPrepared(Match match);
  void UploadKind(const Prepared& entry);
  bool TakePreparedPictureFile(const std::string& fileName, bool padsNext, DecodedPicture& picture);
  // Whether the prepared entry at the queue's front, or the first prepared work, may come now.
  bool FrontEntryDecoded() const;
  bool FrontWorkReady() const;
  PictureDecoder& Decoder();

  Map<Texture> textures_;
  Map<Texture2D> textures2D_;
  Map<FrameAnimation> frameAnimations_;
  Map<SpriteAnimation> spriteAnimations_;
  Map<BigTexture> bigTextures_;

  std::deque<Prepared> prepared_;
  bool preparedHeld_ = false;
  struct PreparedFile {
    uint64_t ticket;  // the worker's
    bool padded;
  };
  std::map<std::string, PreparedFile> preparedFiles_;
  struct PreparedWork {
    std::string name;
    std::vector<std::string> fileNames;
    std::function<void()> work;
  };
  std::deque<PreparedWork> preparedWork_;
  bool asksForPreparedFiles_ = false;  // the picture loads ask this manager
  std::unique_ptr<PictureDecoder> decoder_;  // made by the first preparation
  std::function<void()> progress_;
  std::function<void(int64_t)> correction_;
  Sound::SoundSystemImpl* sound_ = nullptr;
};

// The program's one manager.
ResourceManager& GetResourceManager();
