/*
 * Reads resource-list XML into one map per picture kind, keyed by id, where each entry keeps its
 * object, file path, group and a loaded flag. Fonts and sounds go to the device and the sound
 * system. Entries upload and release by id or by group, and binding an unloaded texture calls back
 * in to upload on demand. Background decoding runs through a lazily made PictureDecoder: the
 * Prepare calls queue entries with decoder tickets, and UploadPrepared uploads the front entry,
 * within a time budget, once its files are decoded. Claiming hands decoded pictures to
 * OfferDecodedPicture ahead of an upload, and any still offered are dropped afterwards; cancelling
 * discards the tickets.
 */
#include "render/ResourceManager.h"

#include <tinyxml.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "kernel/ErrorReport.h"
#include "kernel/FrameLog.h"
#include "kernel/FrameTimer.h"
#include "kernel/Xml.h"
#include "kernel/XmlNumbers.h"
#include "platform/Clock.h"
#include "platform/Cp1251.h"
#include "render/Animation.h"
#include "render/BitmapFont.h"
#include "render/ImageFiles.h"
#include "render/PictureDecoder.h"
#include "render/RenderDevice.h"
#include "render/SoundSystem.h"

// ---- TextureRef ----

TextureRef TextureRef::Borrowed(Texture2D* texture) {
  // A borrowed ref points at an object it does not own; release() leaves its pointer in place and
  // returns empty.
  TextureRef ref;
  ref.texture_ = texture;
  return ref;
}

TextureRef TextureRef::Owned(std::unique_ptr<Texture2D> texture) {
  TextureRef ref;
  // The raw pointer is read before the move, because the unique_ptr is empty afterwards.
  ref.texture_ = texture.get();
  ref.owned_ = std::move(texture);
  return ref;
}

std::unique_ptr<Texture2D> TextureRef::release() {
  // Only an owned ref clears its pointer, since ownership leaves with the returned unique_ptr.
  if (owned_) texture_ = nullptr;
  return std::move(owned_);
}

namespace {

// Entries with no group attribute fall into this group. A bind uploads such an entry alone rather
// than the whole group.
const char* const kSharedGroup = "Common";

// How far the worker decodes ahead of the uploads: two screen-sized pictures (the screen
// before is still held while it starts).
constexpr size_t kDecodeAheadBytes = 8u << 20;

// Track and blank width of a font, in pixels either way.
constexpr int kMaxFontSpacing = 1000;

// How each kind is loaded and uploaded, and released, as one entry.
void LoadAndUpload(Texture& texture, const std::string& path) {
  texture.LoadPixels(path);
  texture.Upload(true);
}
void LoadAndUpload(Texture2D& texture, const std::string& path) {
  texture.Load(path);
  texture.Upload(true);
}
// A frame animation ignores the entry path, because its frames carry their own file names.
void LoadAndUpload(FrameAnimation& animation, const std::string&) { animation.Upload(); }
void LoadAndUpload(BigTexture& big, const std::string& path) {
  big.Load(path);
  big.Upload();
}

void ReleaseObject(Texture& texture) { texture.Release(); }
void ReleaseObject(Texture2D& texture) {
  texture.Release();
  // A 2D texture also frees its hit mask on release.
  texture.FreeHitMask();
}
void ReleaseObject(FrameAnimation& animation) { animation.Release(); }
void ReleaseObject(BigTexture& big) { big.Release(); }

template <class T>
void UploadEntry(ResourceEntry<T>& entry) {
  // The flag is set before the load, so an entry counts as loaded even if the load fails, and a
  // later upload does nothing until it is released.
  if (entry.loaded) return;
  entry.loaded = true;
  LoadAndUpload(*entry.resource, entry.path);
}

template <class T>
void ReleaseEntry(ResourceEntry<T>& entry) {
  // Only loaded entries are released, so releasing twice is harmless.
  if (!entry.loaded) return;
  entry.loaded = false;
  ReleaseObject(*entry.resource);
}

template <class T, class Action>
void ForGroup(std::map<std::string, ResourceEntry<T>>& map, const std::string& group, Action action) {
  // This is a linear scan over the whole map, comparing each entry's group by string.
  for (auto& item : map)
    if (item.second.group == group) action(item.second);
}

template <class T, class Action>
void ForId(std::map<std::string, ResourceEntry<T>>& map, const std::string& id, Action action) {
  auto found = map.find(id);
  if (found != map.end()) action(found->second);
}

template <class T>
void ReleaseAndClear(std::map<std::string, ResourceEntry<T>>& map) {
  // Each loaded object is released before clear() destroys it along with its entry.
  for (auto& item : map) ReleaseEntry(item.second);
  map.clear();
}

void ReportMissing(const std::string& id) {
  const std::string text = W("Не найден ресурс ") + id;
  // The same text goes to both parameters of ReportError.
  ReportError(text, text);
}

std::string TextAttribute(const TiXmlElement* element, const char* name, const char* fallback) {
  const char* value = element->Attribute(name);
  // A missing attribute yields the fallback; an empty attribute stays empty.
  return value ? value : fallback;
}

std::unique_ptr<Texture> MakeTexture(const TiXmlElement* e) {
  // Takes ownership of the factory's raw pointer; a null result stays null, and the loader skips
  // it.
  return std::unique_ptr<Texture>(CreateTextureFromElement(e));
}
std::unique_ptr<Texture2D> MakeTexture2D(const TiXmlElement* e) {
  return std::unique_ptr<Texture2D>(CreateTexture2DFromElement(e));
}
std::unique_ptr<BigTexture> MakeBigTexture(const TiXmlElement* e) {
  return std::unique_ptr<BigTexture>(CreateBigTextureFromElement(e));
}

// A texture of the lists knows its id (the bind error quotes it), its group and its manager,
// so that a bind uploads its whole group on demand. A big texture's chunks are uploaded
// alone from the pixels they keep (a group upload would rebuild them under the bind).
void NameObject(Texture& texture, const std::string& id, const std::string& group,
                ResourceManager& resources) {
  texture.id = id;
  texture.group = group;
  texture.resources = &resources;
}
void NameObject(FrameAnimation& animation, const std::string& id, const std::string& group,
                ResourceManager& resources) {
  // Every frame gets the animation's id and group, so binding any frame uploads the whole
  // animation or its group.
  for (auto& frame : animation.frames) NameObject(*frame, id, group, resources);
}
// Big textures get no name, because a bind must not trigger a group upload for them.
void NameObject(BigTexture&, const std::string&, const std::string&, ResourceManager&) {}

// The picture files an entry's load reads, in its order.
template <class T>
std::vector<std::string> PictureFiles(const ResourceEntry<T>& entry) {
  return {entry.path};
}
std::vector<std::string> PictureFiles(const ResourceEntry<FrameAnimation>& entry) {
  std::vector<std::string> files;
  // One file per key, in frame order, as named by FrameFileName.
  for (int i = 0; i < entry.resource->keys; ++i) files.push_back(entry.resource->FrameFileName(i));
  return files;
}

}  // namespace

// ---- ResourceManager ----

ResourceManager::ResourceManager() = default;

ResourceManager::~ResourceManager() {
  // The prepared-picture source is cleared only if this manager installed it through
  // PreparePictureFile.
  ReleaseAll();
  if (asksForPreparedFiles_) SetPreparedPictureSource(nullptr);
}

void ResourceManager::Load(const std::string& fileName) {
  TiXmlDocument document;
  if (!LoadXmlFile(document, fileName)) return;
  LoadElement(document.RootElement());
}

void ResourceManager::LoadElement(const TiXmlElement* root) {
  if (!root) return;
  // The sections are read in this order whatever their order in the file.
  LoadFonts(root->FirstChildElement("Fonts"));
  // Only 2D textures count a load-bar step for uploaded entries alone; every other kind counts a
  // step for each entry read.
  LoadPictures(root->FirstChildElement("Textures"), "texture", textures_, &MakeTexture, false);
  LoadPictures(root->FirstChildElement("Textures2D"), "texture2D", textures2D_, &MakeTexture2D,
               true);
  LoadPictures(root->FirstChildElement("BigTextures"), "bigtexture", bigTextures_,
               &MakeBigTexture, false);
  LoadSounds(root->FirstChildElement("Sounds"));
  LoadSpriteAnimations(root->FirstChildElement("Animations"));
  LoadFrameAnimations(root->FirstChildElement("FrameAnimations"));
}

void ResourceManager::LoadFonts(const TiXmlElement* section) {
  if (!section) return;
  for (const TiXmlElement* e = section->FirstChildElement("font"); e;
       e = e->NextSiblingElement("font")) {
    const char* name = e->Attribute("name");
    // A font without a name is skipped.
    if (!name) continue;
    const char* print = e->Attribute("texturePrint");
    using NumberLimits::kMaxScale;
    using NumberLimits::kMinScale;
    const float scale = BoundedFloatAttribute(e, "scale", kMinScale, kMaxScale, 1.0f);
    // Only the exact text "true" turns texturePrint on.
    BitmapFont font(name, print && std::strcmp(print, "true") == 0, scale);
    // Track and space size are clamped to ±kMaxFontSpacing and default to 2 and -100.
    font.track = BoundedFloatAttribute(e, "track", -kMaxFontSpacing, kMaxFontSpacing, 2.0f);
    font.spaceSize = BoundedIntAttribute(e, "spaceSize", -kMaxFontSpacing, kMaxFontSpacing, -100);
    GetRenderDevice().RegisterFont(font);
    Progress();
  }
}

template <class T>
void ResourceManager::LoadPictures(const TiXmlElement* section, const char* childName,
                                   Map<T>& map, std::unique_ptr<T> (*create)(const TiXmlElement*),
                                   bool progressOnlyUploaded) {
  if (!section) return;
  for (const TiXmlElement* e = section->FirstChildElement(childName); e;
       e = e->NextSiblingElement(childName)) {
    const char* id = e->Attribute("id");
    // Elements with no id are skipped, and so are elements the factory cannot build.
    if (!id) continue;
    std::unique_ptr<T> object = create(e);
    if (!object) continue;
    ResourceEntry<T> entry;
    entry.path = TextAttribute(e, "path", "None");
    entry.group = TextAttribute(e, "group", kSharedGroup);
    bool upload = true;
    // Upload starts true and is changed only by the "upload" attribute.
    ReadBoolAttribute(e, "upload", upload);
    NameObject(*object, id, entry.group, *this);
    entry.resource = std::move(object);
    // A second entry of a known id is dropped (and freed here); the first one stays.
    auto placed = map.emplace(id, std::move(entry)).first;
    // For a duplicate id, this uploads the first entry, which still sits in the map, and only if
    // it is not loaded yet.
    if (upload) UploadEntry(placed->second);
    // For example, a Textures2D entry with upload="false" adds no step, while a Textures entry
    // with upload="false" still adds one.
    if (upload || !progressOnlyUploaded) Progress();
  }
}

void ResourceManager::LoadSounds(const TiXmlElement* section) {
  if (!section) return;
  for (const TiXmlElement* e = section->FirstChildElement("sample"); e;
       e = e->NextSiblingElement("sample"))
    SoundSystem().AddSampleFromElement(*e);
  for (const TiXmlElement* e = section->FirstChildElement("track"); e;
       e = e->NextSiblingElement("track"))
    SoundSystem().AddTrackFromElement(*e);
}

void ResourceManager::LoadSpriteAnimations(const TiXmlElement* section) {
  if (!section) return;
  for (const TiXmlElement* e = section->FirstChildElement("animation"); e;
       e = e->NextSiblingElement("animation")) {
    const char* id = e->Attribute("id");
    // Duplicates are caught before anything is built, and the first animation of an id stays.
    if (!id || spriteAnimations_.count(id)) continue;
    // The animation gets the manager, so it can look up what it refers to.
    std::unique_ptr<SpriteAnimation> animation = CreateSpriteAnimationFromElement(e, *this);
    if (!animation) continue;
    ResourceEntry<SpriteAnimation> entry;
    entry.resource = std::move(animation);
    spriteAnimations_.emplace(id, std::move(entry));
  }
}

void ResourceManager::LoadFrameAnimations(const TiXmlElement* section) {
  if (!section) return;
  for (const TiXmlElement* e = section->FirstChildElement("animation"); e;
       e = e->NextSiblingElement("animation")) {
    const char* id = e->Attribute("id");
    if (!id) continue;
    std::unique_ptr<FrameAnimation> animation = CreateFrameAnimationFromElement(e);
    if (!animation) continue;
    ResourceEntry<FrameAnimation> entry;
    entry.path = TextAttribute(e, "path", "None");
    entry.group = TextAttribute(e, "group", kSharedGroup);
    bool upload = true;
    ReadBoolAttribute(e, "upload", upload);
    NameObject(*animation, id, entry.group, *this);
    entry.resource = std::move(animation);
    ResourceEntry<FrameAnimation>& placed =
        frameAnimations_.emplace(id, std::move(entry)).first->second;
    // A duplicate id finds the first entry already loaded and does not upload it again.
    if (upload && !placed.loaded) {
      placed.loaded = true;
      // Each picture is a load-bar step: an animation of many pictures is a long load.
      placed.resource->Upload([this] { Progress(); });
    }
  }
}

TextureRef ResourceManager::GetResource(const std::string& name, bool linearFilter) {
  // A leading '#' names a 2D texture of the lists: "#logo" looks up "logo". A missing one is
  // reported and gives a borrowed null.
  if (!name.empty() && name[0] == '#') {
    Texture2D* texture = FindTexture2D(name.substr(1));
    // The filter flag is set on the shared list texture, so every user of it sees the change.
    if (texture && linearFilter) texture->linearFilter = 1;
    return TextureRef::Borrowed(texture);
  }
  FrameLog::Scope noted([&] { return "picture file " + name; });
  // Without '#', the name is a file path, and each call loads a fresh texture that the returned
  // ref owns.
  std::unique_ptr<Texture2D> texture(new Texture2D(name, false, 1));
  texture->Upload(true);
  if (linearFilter) texture->linearFilter = 1;
  return TextureRef::Owned(std::move(texture));
}

TextureRef ResourceManager::GetResourceOnFirstUse(const std::string& fileName, bool linearFilter) {
  auto texture = std::make_unique<Texture2D>();
  if (linearFilter) texture->linearFilter = 1;
  // When the header reads, the pixels wait for the texture's first use.
  if (!texture->ReadInfo(fileName)) {
    // Loading it is what reports an unreadable picture.
    if (texture->Load(fileName))
      texture->Upload(true);
    else
      texture->uploadFailed = true;
  }
  return TextureRef::Owned(std::move(texture));
}

Texture2D* ResourceManager::FindTexture2D(const std::string& id) {
  auto found = textures2D_.find(id);
  // The pointer stays owned by the map and remains valid until ReleaseAll clears it.
  if (found != textures2D_.end()) return found->second.resource.get();
  ReportMissing(id);
  return nullptr;
}

SpriteAnimation* ResourceManager::GetAnimation(const std::string& id) {
  auto found = spriteAnimations_.find(id);
  if (found != spriteAnimations_.end()) return found->second.resource.get();
  ReportMissing(id);
  return nullptr;
}

FrameAnimation* ResourceManager::GetFrameAnimation(const std::string& id) {
  auto found = frameAnimations_.find(id);
  if (found != frameAnimations_.end()) return found->second.resource.get();
  ReportMissing(id);
  return nullptr;
}

void ResourceManager::UploadResourceGroup(const std::string& group) {
  // Decoded pictures of the group are offered before the uploads run, and those still offered are
  // dropped right after.
  ClaimPrepared([&](const Prepared& p) { return p.OfTheLists() && p.group == group; });
  Timed("upload group ", group, [&] {
    auto upload = [](auto& entry) { UploadEntry(entry); };
    ForGroup(textures_, group, upload);
    ForGroup(textures2D_, group, upload);
    ForGroup(frameAnimations_, group, upload);
    ForGroup(bigTextures_, group, upload);
  });
  DropOfferedPictures();
}

void ResourceManager::ReleaseResourceGroup(const std::string& group) {
  // Pending decodes for the group are cancelled, so no finished picture outlives the release.
  CancelPrepared([&](const Prepared& p) { return p.OfTheLists() && p.group == group; });
  Timed("release group ", group, [&] {
    auto release = [](auto& entry) { ReleaseEntry(entry); };
    ForGroup(textures_, group, release);
    ForGroup(textures2D_, group, release);
    ForGroup(frameAnimations_, group, release);
    ForGroup(bigTextures_, group, release);
  });
}

void ResourceManager::UploadResource(const std::string& id) {
  ClaimPrepared([&](const Prepared& p) { return p.OfTheLists() && p.id == id; });
  Timed("upload ", id, [&] {
    auto upload = [](auto& entry) { UploadEntry(entry); };
    ForId(textures_, id, upload);
    ForId(textures2D_, id, upload);
    ForId(frameAnimations_, id, upload);
    ForId(bigTextures_, id, upload);
  });
  DropOfferedPictures();
}

void ResourceManager::UploadOnBind(const std::string& id, const std::string& group) {
  FrameLog::Scope noted([&] { return "on demand for " + id + ":"; });
  // For example, binding "button" of group "Menu" uploads every Menu entry, while an entry of the
  // shared group uploads alone.
  if (group == kSharedGroup)
    UploadResource(id);
  else
    UploadResourceGroup(group);
}

void ResourceManager::ReleaseResource(const std::string& id) {
  CancelPrepared([&](const Prepared& p) { return p.OfTheLists() && p.id == id; });
  Timed("release ", id, [&] {
    auto release = [](auto& entry) { ReleaseEntry(entry); };
    ForId(textures_, id, release);
    ForId(textures2D_, id, release);
    ForId(frameAnimations_, id, release);
    ForId(bigTextures_, id, release);
  });
}

template <class T>
void ResourceManager::Prepare(Kind kind, const std::string& id, ResourceEntry<T>& entry) {
  // Loaded entries are skipped, and so is a kind and id already in the queue, so each is queued at
  // most once.
  if (entry.loaded) return;
  const bool queued = std::any_of(prepared_.begin(), prepared_.end(), [&](const Prepared& p) {
    return p.kind == kind && p.id == id;
  });
  if (queued) return;
  // Fields in order: kind, id, group, file and ticket pairs, and texture handle (empty here).
  Prepared prepared{kind, id, entry.group, {}, {}};
  // 2D textures and the frames of animations are padded to powers of two when loaded.
  const bool pad = kind == Kind::kTexture2D || kind == Kind::kFrameAnimation;
  for (const std::string& file : PictureFiles(entry))
    prepared.files.emplace_back(file, Decoder().Request(file, pad));
  prepared_.push_back(std::move(prepared));
}

void ResourceManager::PrepareResourceGroup(const std::string& group) {
  auto prepare = [&](Kind kind, auto& map) {
    for (auto& item : map)
      if (item.second.group == group) Prepare(kind, item.first, item.second);
  };
  prepare(Kind::kTexture, textures_);
  prepare(Kind::kTexture2D, textures2D_);
  prepare(Kind::kFrameAnimation, frameAnimations_);
  prepare(Kind::kBigTexture, bigTextures_);
}

void ResourceManager::PrepareResource(const std::string& id) {
  auto prepare = [&](Kind kind, auto& map) {
    auto found = map.find(id);
    if (found != map.end()) Prepare(kind, id, found->second);
  };
  prepare(Kind::kTexture, textures_);
  prepare(Kind::kTexture2D, textures2D_);
  prepare(Kind::kFrameAnimation, frameAnimations_);
  prepare(Kind::kBigTexture, bigTextures_);
}

void ResourceManager::PrepareFont(const std::string& name) {
  RenderDevice& device = GetRenderDevice();
  // Contains is checked first, so FindOrInsert never adds a font here.
  if (!device.fontMap.Contains(name)) return;
  Texture* glyphs = device.fontMap.FindOrInsert(name).glyphTexture.get();
  // Nothing is queued when there is no glyph texture, when it is already uploaded or failed, when
  // it has no source path, or when its pixels are already in memory.
  if (!glyphs || glyphs->IsUploaded() || glyphs->uploadFailed || glyphs->sourcePath.empty() ||
      glyphs->image.pixels)
    return;
  const bool queued = std::any_of(prepared_.begin(), prepared_.end(), [&](const Prepared& p) {
    return p.kind == Kind::kFont && p.id == name;
  });
  if (queued) return;
  Prepared prepared{Kind::kFont, name, std::string(), {}, {}};
  // A font's picture is not padded.
  prepared.files.emplace_back(glyphs->sourcePath, Decoder().Request(glyphs->sourcePath, false));
  prepared_.push_back(std::move(prepared));
}

void ResourceManager::PrepareTexture(Texture2D& texture) {
  // A texture from this manager's lists is prepared through its entry by id; any other texture is
  // queued by handle.
  if (texture.resources == this) {
    PrepareResource(texture.id);
    return;
  }
  if (texture.IsUploaded() || texture.uploadFailed || texture.sourcePath.empty()) return;
  // The handle is stored instead of the pointer; UploadKind checks that Get() still yields a
  // texture.
  const Handle<Texture2D> handle = texture.GetHandle();
  const bool queued = std::any_of(prepared_.begin(), prepared_.end(), [&](const Prepared& p) {
    return p.kind == Kind::kPicture && p.texture == handle;
  });
  if (queued) return;
  Prepared prepared{Kind::kPicture, texture.sourcePath, std::string(), {}, handle};
  prepared.files.emplace_back(texture.sourcePath, Decoder().Request(texture.sourcePath, true));
  prepared_.push_back(std::move(prepared));
}

// Only the front entry is checked, so prepared uploads keep their queue order.
bool ResourceManager::FrontEntryDecoded() const {
  if (prepared_.empty()) return false;
  const std::vector<std::pair<std::string, uint64_t>>& files = prepared_.front().files;
  return std::all_of(files.begin(), files.end(),
                     [&](const auto& file) { return decoder_->IsDone(file.second); });
}

bool ResourceManager::FrontWorkReady() const {
  if (preparedWork_.empty()) return false;
  const std::vector<std::string>& files = preparedWork_.front().fileNames;
  return std::all_of(files.begin(), files.end(), [&](const std::string& file) {
    auto found = preparedFiles_.find(file);
    // A file no longer waiting in preparedFiles_ counts as ready.
    return found == preparedFiles_.end() || decoder_->IsDone(found->second.ticket);
  });
}

void ResourceManager::UploadPrepared(double budgetMs) {
  if (preparedHeld_ || !HasPreparedUploads()) return;
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  Decoder();  // the readiness checks ask it
  for (;;) {
    if (FrontEntryDecoded()) {
      const Prepared& next = prepared_.front();
      // A copy is taken because ClaimPrepared erases the entry that next refers to.
      const Prepared entry = next;
      // Matching by address claims only this front entry, not others with the same id.
      ClaimPrepared([&](const Prepared& p) { return &p == &next; });
      Timed("prepared upload ", entry.id, [&] { UploadKind(entry); });
      DropOfferedPictures();
    } else if (FrontWorkReady()) {
      // Its files were asked for before the entry waited for: the decoder works in order.
      PreparedWork work = std::move(preparedWork_.front());
      preparedWork_.pop_front();
      Timed("prepared work ", work.name, work.work);
    } else {
      return;
    }
    // The budget is checked after each step, so one step always runs. With a 12 ms budget and a 20
    // ms upload, the call returns after that upload.
    if (std::chrono::duration<double, std::milli>(Clock::now() - start).count() >= budgetMs)
      return;
  }
}

void ResourceManager::PreparePictureFile(const std::string& fileName, bool padded) {
  // Each file name is requested once; a later call with another padding flag is ignored.
  if (preparedFiles_.count(fileName)) return;
  preparedFiles_.emplace(fileName, PreparedFile{Decoder().Request(fileName, padded), padded});
  asksForPreparedFiles_ = true;
  // The callback is set on every call; the flag tells the destructor to remove it.
  SetPreparedPictureSource([this](const std::string& file, bool padsNext, DecodedPicture& picture) {
    return TakePreparedPictureFile(file, padsNext, picture);
  });
}

bool ResourceManager::TakePreparedPictureFile(const std::string& fileName, bool padsNext,
                                              DecodedPicture& picture) {
  auto found = preparedFiles_.find(fileName);
  if (found == preparedFiles_.end()) return false;
  const uint64_t ticket = found->second.ticket;
  const bool padded = found->second.padded;
  // The entry is erased first, so a prepared file is handed out at most once, whether or not it is
  // used.
  preparedFiles_.erase(found);
  // A padded decode does not fit a load that does not pad, so it is cancelled and the caller
  // decodes the file itself.
  if (padded && !padsNext) {
    Decoder().Cancel(ticket);
    return false;
  }
  std::optional<DecodedPicture> decoded = Decoder().Take(ticket);
  if (!decoded) return false;
  picture = std::move(*decoded);
  return true;
}

void ResourceManager::PrepareUploadWork(const std::string& name, std::vector<std::string> fileNames,
                                        std::function<void()> work) {
  preparedWork_.push_back(PreparedWork{name, std::move(fileNames), std::move(work)});
}

void ResourceManager::DropPreparedPictureFiles() {
  // Queued work is dropped without running, and every file ticket is cancelled.
  preparedWork_.clear();
  for (const auto& file : preparedFiles_) Decoder().Cancel(file.second.ticket);
  preparedFiles_.clear();
}

template <class Match, class EachFile>
void ResourceManager::RemovePrepared(Match match, EachFile eachFile) {
  if (prepared_.empty()) return;
  for (auto it = prepared_.begin(); it != prepared_.end();) {
    if (!match(*it)) {
      ++it;
      continue;
    }
    // Each file of a matching entry is passed with its ticket before the entry is erased.
    for (const auto& [file, ticket] : it->files) eachFile(file, ticket);
    it = prepared_.erase(it);
  }
}

template <class Match>
void ResourceManager::ClaimPrepared(Match match) {
  RemovePrepared(match, [&](const std::string& file, uint64_t ticket) {
    // Only the pictures that Take returns are offered; for the rest, nothing is offered.
    if (std::optional<DecodedPicture> picture = Decoder().Take(ticket))
      OfferDecodedPicture(file, std::move(*picture));
  });
}

template <class Match>
void ResourceManager::CancelPrepared(Match match) {
  RemovePrepared(match, [&](const std::string&, uint64_t ticket) { Decoder().Cancel(ticket); });
}

void ResourceManager::UploadKind(const Prepared& prepared) {
  auto upload = [](auto& entry) { UploadEntry(entry); };
  const std::string& id = prepared.id;
  switch (prepared.kind) {
    case Kind::kTexture: ForId(textures_, id, upload); break;
    case Kind::kTexture2D: ForId(textures2D_, id, upload); break;
    case Kind::kFrameAnimation: ForId(frameAnimations_, id, upload); break;
    case Kind::kBigTexture: ForId(bigTextures_, id, upload); break;
    case Kind::kFont: {
      // Fonts stay registered while the device lives; the list may have been cleared since.
      RenderDevice& device = GetRenderDevice();
      if (!device.fontMap.Contains(id)) break;
      if (Texture* glyphs = device.fontMap.FindOrInsert(id).glyphTexture.get())
        glyphs->UploadOnDemand();
      break;
    }
    case Kind::kPicture:
      // A texture destroyed since it was queued gives null and is skipped.
      if (Texture2D* texture = prepared.texture.Get()) texture->UploadOnDemand();
      break;
  }
}

void ResourceManager::WaitForPreparedDecodes() {
  // This waits only if a decoder exists; it never creates one.
  if (decoder_) decoder_->WaitUntilIdle();
}

PictureDecoder& ResourceManager::Decoder() {
  // Made on first use, with decoding ahead bounded by kDecodeAheadBytes.
  if (!decoder_) decoder_ = std::make_unique<PictureDecoder>(kDecodeAheadBytes);
  return *decoder_;
}

void ResourceManager::ReleaseAll() {
  // The worker stops; what it was decoding is dropped.
  prepared_.clear();
  preparedFiles_.clear();
  preparedWork_.clear();
  // The queues are cleared before the decoder goes, so no ticket outlives it.
  decoder_.reset();
  DropOfferedPictures();
  // Sprite animations may borrow 2D textures: they go first.
  spriteAnimations_.clear();
  ReleaseAndClear(frameAnimations_);
  ReleaseAndClear(bigTextures_);
  ReleaseAndClear(textures2D_);
  // Plain textures go last, after every kind that may refer to pictures.
  ReleaseAndClear(textures_);
}

void ResourceManager::Timed(const char* what, const std::string& name,
                            const std::function<void()>& work) {
  FrameLog::Scope noted([&] { return what + name; });
  const Platform::Clock& clock = Platform::GetClock();
  const int64_t start = clock.Counter();
  work();
  const int64_t ticks = clock.Counter() - start;
  // The ticks go to correction_ when one is set, otherwise to AddFrameTimeCorrection.
  if (correction_)
    correction_(ticks);
  else
    AddFrameTimeCorrection(ticks);
}

void ResourceManager::Progress() {
  // Without a progress callback, load steps are not reported.
  if (progress_) progress_();
}

Sound::SoundSystemImpl& ResourceManager::SoundSystem() {
  // An injected sound system takes precedence over the global one.
  return sound_ ? *sound_ : Sound::GetSoundSystem();
}

ResourceManager& GetResourceManager() {
  // Never destroyed: the render device may be gone at exit; the application releases
  // everything at shutdown.
  static ResourceManager* manager = new ResourceManager;
  // The pointer is never deleted, so the reference stays valid through exit.
  return *manager;
}
