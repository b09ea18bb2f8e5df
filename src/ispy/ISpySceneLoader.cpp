// Reading a hidden-object level: the level file (textures, pictures, hints), the actions
// file (the regions' scripts), then what the player found in an earlier visit.
#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "gameinfo/GameInfo.h"
#include "gameinfo/Player.h"
#include "ispy/ISpyScene.h"
#include "kernel/FrameLog.h"
#include "kernel/HtmlLog.h"
#include "kernel/Xml.h"
#include "kernel/XmlNumbers.h"
#include "platform/Files.h"
#include "render/ResourceManager.h"
#include "render/Texture.h"

namespace {

constexpr int kDefaultAlphaLimit = 16;
// Turns of a picture, in degrees either way.
constexpr float kMaxAngle = 3600.0f;

// A picture's zoom: a mirror is allowed, a zoom too small to see is none (nothing drawn,
// nothing hit), and the hit test's 1 / zoom stays within the screen's scale.
float ReadZoom(const TiXmlElement* element, const char* name) {
  const float zoom =
      BoundedFloatAttribute(element, name, -NumberLimits::kMaxScale, NumberLimits::kMaxScale, 1.0f);
  return std::fabs(zoom) < NumberLimits::kMinScale ? 0.0f : zoom;
}

void LogLine(const std::string& file, const TiXmlElement* element, const std::string& text) {
  const std::string where = element ? "line " + IntToString(element->Row()) + ": " : "";
  Log().WriteError(file, where + text);
}

// Counts the named children, stopping once past limit.
int CountChildren(const TiXmlElement* parent, const char* name, int limit) {
  int count = 0;
  if (!parent) return 0;
  for (const TiXmlElement* e = parent->FirstChildElement(name); e && count <= limit;
       e = e->NextSiblingElement(name))
    ++count;
  return count;
}

// A level asking for far more pictures than any the game ships is refused before one is
// read: each entry may load a screen-sized picture.
bool EntryCountsFit(const TiXmlElement& root, const std::string& levelFile) {
  const struct {
    const char* part;
    const char* entry;
    int limit;
  } parts[] = {{"Resources", "texture2D", ISpyScene::kMaxTextureEntries},
               {"objects", "picture", ISpyScene::kMaxPictureEntries}};
  for (const auto& part : parts) {
    if (CountChildren(root.FirstChildElement(part.part), part.entry, part.limit) <= part.limit)
      continue;
    LogLine(levelFile, root.FirstChildElement(part.part),
            std::string("more than ") + IntToString(part.limit) + " \"" + part.entry +
                "\" entries; the level is not loaded");
    return false;
  }
  return true;
}

// The attribute map of a picture: the element's own three first, then the attributes of
// its "attributes" child; a name already stored keeps its first value.
void ReadAttributeMap(const TiXmlElement& picture, ISpyPictureData& record) {
  const std::pair<const char*, const char*> own[] = {
      {"enabled", "isEnabled"}, {"visible", "isVisible"}, {"objectId", "objectId"}};
  for (const auto& [attribute, key] : own)
    if (const char* value = picture.Attribute(attribute)) record.attributes.emplace(key, value);
  for (const TiXmlElement* extra = picture.FirstChildElement("attributes"); extra;
       extra = extra->NextSiblingElement("attributes"))
    for (const TiXmlAttribute* a = extra->FirstAttribute(); a; a = a->Next())
      record.attributes.emplace(a->Name(), a->Value());
}

// A texture entry's alpha limit for its hit mask: the default when unset or not positive.
int AlphaLimitOf(const TiXmlElement* texture) {
  int alphaLimit = 0;
  ReadIntAttribute(texture, "alphaLimit", alphaLimit);
  return alphaLimit <= 0 ? kDefaultAlphaLimit : std::min(alphaLimit, 255);
}

// A picture file the level's texture entries name, as the first of them spells it, with the
// alpha limits they ask for, each once, the first entry's first.
struct LevelPicture {
  std::string path;
  std::vector<int> alphaLimits;
};

// The picture files of the texture entries (those with an id and a path), each once however
// its name is spelt, in the order of their first entries.
std::vector<LevelPicture> PicturesOf(const TiXmlElement* resources) {
  std::vector<LevelPicture> pictures;
  std::map<std::string, size_t> byFile;
  for (const TiXmlElement* e = resources ? resources->FirstChildElement("texture2D") : nullptr; e;
       e = e->NextSiblingElement("texture2D")) {
    std::string id, path;
    if (!ReadStringAttribute(e, "id", id) || !ReadStringAttribute(e, "path", path)) continue;
    const auto [known, first] = byFile.try_emplace(Files::ResolvePath(path), pictures.size());
    if (first) pictures.push_back(LevelPicture{path, {}});
    std::vector<int>& limits = pictures[known->second].alphaLimits;
    const int alphaLimit = AlphaLimitOf(e);
    if (std::find(limits.begin(), limits.end(), alphaLimit) == limits.end())
      limits.push_back(alphaLimit);
  }
  return pictures;
}

std::vector<LevelPicture> LevelFilePictures(const std::string& levelFile) {
  TiXmlDocument level;
  if (!LoadXmlFile(level, levelFile) || !level.RootElement()) return {};
  return PicturesOf(level.RootElement()->FirstChildElement("Resources"));
}

}  // namespace

bool ISpyScene::LoadLevel(const std::string& levelFile, const std::string& actionsFile) {
  return LoadLevel(levelFile, actionsFile, GetGameInfo().ActivePlayer());
}

bool ISpyScene::LoadLevel(const std::string& levelFile, const std::string& actionsFile,
                          const Player* player) {
  // The textures made ahead are this load's to take; what it leaves goes with the store, and
  // work still to come for it makes nothing.
  const std::shared_ptr<PreparedTextures> prepared =
      std::exchange(preparedTextures_, std::make_shared<PreparedTextures>());
  ClearScene();
  recordFoundItems = true;
  recordFoundRegions = true;
  // Both files are read before anything is built: a scene is loaded whole or not at all.
  TiXmlDocument level, actions;
  FrameLog::Scope loadNoted([&] { return "scene loaded " + levelFile; });
  const bool levelRead = LoadXmlFile(level, levelFile) && level.RootElement();
  const bool actionsRead = levelRead && LoadXmlFile(actions, actionsFile) && actions.RootElement();
  if (!actionsRead) {
    LogLine(levelRead ? actionsFile : levelFile, nullptr, "not read; the level is not loaded");
    return false;
  }
  if (!EntryCountsFit(*level.RootElement(), levelFile)) return false;
  ReadLevel(*level.RootElement(), levelFile, *prepared);
  {
    FrameLog::Scope noted([&] { return "scene actions " + actionsFile; });
    ReadActions(*actions.RootElement(), actionsFile);
  }
  const TiXmlElement* hints = level.RootElement()->FirstChildElement("hints");
  if (hints) ReadHints(hints);
  if (player) RestoreFound(*player);
  for (auto& entry : splitItems) entry.second->Recount();
  return true;
}

std::vector<std::string> ISpyScene::LevelPictureFiles(const std::string& levelFile) {
  std::vector<std::string> files;
  for (const LevelPicture& picture : LevelFilePictures(levelFile)) files.push_back(picture.path);
  return files;
}

void ISpyScene::PrepareLevelTextures(ResourceManager& resources, const std::string& levelFile) {
  const std::weak_ptr<PreparedTextures> store = preparedTextures_;
  for (const LevelPicture& picture : LevelFilePictures(levelFile)) {
    resources.PreparePictureFile(picture.path);
    resources.PrepareUploadWork(picture.path, {picture.path}, [store, picture] {
      const std::shared_ptr<PreparedTextures> pictures = store.lock();
      if (!pictures) return;
      ScenePicture made = MakeScenePicture(picture.path, picture.alphaLimits);
      if (made.texture) pictures->emplace(Files::ResolvePath(picture.path), std::move(made));
    });
  }
}

ISpyScene::ScenePicture ISpyScene::MakeScenePicture(const std::string& path,
                                                    const std::vector<int>& alphaLimits) {
  ScenePicture made;
  if (alphaLimits.empty()) return made;
  auto texture = std::make_shared<Texture2D>(path, true, alphaLimits.front());
  if (!texture->image.IsLoaded()) return made;
  // The other limits' masks come from the same read of the file, before the upload frees it.
  for (size_t i = 1; i < alphaLimits.size(); ++i)
    made.limitMasks[alphaLimits[i]] = texture->HitMaskAt(alphaLimits[i]);
  texture->Upload(true);
  texture->linearFilter = 1;
  made.texture = std::move(texture);
  return made;
}

void ISpyScene::ReadLevel(const TiXmlElement& root, const std::string& levelFile,
                          PreparedTextures& prepared) {
  for (const char* part : {"Resources", "objects", "hints"})
    if (!root.FirstChildElement(part))
      LogLine(levelFile, &root, std::string("no \"") + part + "\"; taken as empty");
  {
    FrameLog::Scope noted([&] { return "scene textures " + levelFile; });
    ReadTextures(root.FirstChildElement("Resources"), levelFile, prepared);
  }
  {
    FrameLog::Scope noted([&] { return "scene pictures " + levelFile; });
    ReadPictures(root.FirstChildElement("objects"), levelFile);
  }
  FrameLog::Scope noted([&] { return "scene objects " + levelFile; });
  BuildObjects(levelFile);
}

void ISpyScene::ReadTextures(const TiXmlElement* resources, const std::string& levelFile,
                             PreparedTextures& prepared) {
  if (!resources) return;
  // Each file is read once, however its name is spelt and whatever alpha limits its entries
  // ask for: they share its texture (or its failure), each limit's mask made from that read.
  std::map<std::string, ScenePicture> loaded;
  for (const LevelPicture& picture : PicturesOf(resources)) {
    const std::string file = Files::ResolvePath(picture.path);
    auto made = prepared.find(file);
    if (made != prepared.end() && MadeFor(made->second, picture.alphaLimits)) {
      loaded[file] = std::move(made->second);
    } else {
      FrameLog::Scope noted([&] { return "scene texture " + picture.path; });
      loaded[file] = MakeScenePicture(picture.path, picture.alphaLimits);
    }
  }
  for (const TiXmlElement* e = resources->FirstChildElement("texture2D"); e;
       e = e->NextSiblingElement("texture2D")) {
    std::string id, path;
    if (!ReadStringAttribute(e, "id", id) || !ReadStringAttribute(e, "path", path)) {
      LogLine(levelFile, e, "a texture2D without id or path is skipped");
      continue;
    }
    const ScenePicture& picture = loaded[Files::ResolvePath(path)];
    if (!picture.texture) {
      LogLine(levelFile, e, "the picture \"" + path + "\" did not load; texture \"" + id +
                                "\" is skipped");
      continue;
    }
    // A repeated id replaces (and releases) the earlier texture: no picture refers to it yet.
    textures[id] = picture.texture;
    const auto mask = picture.limitMasks.find(AlphaLimitOf(e));
    if (mask != picture.limitMasks.end())
      limitMasks[id] = mask->second;
    else
      limitMasks.erase(id);
  }
}

bool ISpyScene::MadeFor(const ScenePicture& picture, const std::vector<int>& alphaLimits) {
  if (!picture.texture || alphaLimits.empty() || picture.texture->alphaLimit != alphaLimits.front())
    return false;
  for (size_t i = 1; i < alphaLimits.size(); ++i)
    if (!picture.limitMasks.count(alphaLimits[i])) return false;
  return true;
}

void ISpyScene::ReadPictures(const TiXmlElement* objectsElement, const std::string& levelFile) {
  if (!objectsElement) return;
  for (const TiXmlElement* e = objectsElement->FirstChildElement("picture"); e;
       e = e->NextSiblingElement("picture")) {
    std::string textureId;
    ReadStringAttribute(e, "textureId", textureId);
    auto texture = textures.find(textureId);
    if (texture == textures.end()) {
      LogLine(levelFile, e, "textureId \"" + textureId + "\" names no texture; picture skipped");
      continue;
    }
    auto record = std::make_unique<ISpyPictureData>();
    using NumberLimits::kCoordinate;
    record->x = BoundedIntAttribute(e, "x", -kCoordinate, kCoordinate, 0);
    record->y = BoundedIntAttribute(e, "y", -kCoordinate, kCoordinate, 0);
    record->angle = BoundedFloatAttribute(e, "angle", -kMaxAngle, kMaxAngle, 0.0f);
    record->xZoom = ReadZoom(e, "xZoom");
    record->yZoom = ReadZoom(e, "yZoom");
    ReadIntAttribute(e, "alpha", record->alpha);
    record->alpha = std::clamp(record->alpha, 0, 255);
    std::string mode;
    ReadStringAttribute(e, "mode", mode);
    record->mode = mode == "multiply" ? ISpyPictureData::kMultiply : ISpyPictureData::kNormal;
    record->texture = texture->second.get();
    const auto mask = limitMasks.find(textureId);
    if (mask != limitMasks.end()) record->limitMask = mask->second.get();
    record->PlaceCorner();
    const Point centre = OpaqueCentre(*record->Mask());
    record->opaqueCentreX = centre.x;
    record->opaqueCentreY = centre.y;
    ReadAttributeMap(*e, *record);
    if (record->Has("regionId")) {
      const std::string type = record->AttributeOr("type");
      if (type != "mask" && type != "outline") {
        LogLine(levelFile, e, "region picture of \"" + record->AttributeOr("regionId") +
                                  "\" with type \"" + type + "\" (mask or outline) is skipped");
        continue;
      }
    } else if (!record->Has("objectId")) {
      LogLine(levelFile, e, "a picture without objectId is skipped");
      continue;
    }
    pictures.push_back(std::move(record));
  }
}

void ISpyScene::BuildObjects(const std::string& levelFile) {
  for (auto& record : pictures) {
    if (record->Has("regionId")) continue;
    const std::string id = record->AttributeOr("objectId");
    if (objects.count(id)) {
      LogLine(levelFile, nullptr, "objectId \"" + id + "\" repeats; the first picture is kept");
      continue;
    }
    if (record->Has("flick"))
      objects[id] = std::make_unique<ISpyFlickPicture>(record.get());
    else
      objects[id] = std::make_unique<ISpyPicture>(record.get());
  }
  for (auto& record : pictures) {
    const std::string* itemId = record->Attribute("splitItemId");
    if (!itemId || record->Has("regionId")) continue;
    if (!record->Has("offsetx") || !record->Has("offsety"))
      LogLine(levelFile, nullptr, "piece \"" + record->AttributeOr("objectId") +
                                      "\" lacks offsetx or offsety; 0 is used");
    GetOrCreateSplitItem(*itemId).AddPiece(FindObject(record->AttributeOr("objectId")),
                                           record.get());
  }
  for (auto& record : pictures) {
    const std::string* regionId = record->Attribute("regionId");
    if (!regionId) continue;
    if (record->AttributeOr("type") == "mask")
      GetOrCreateRegion(*regionId).SetMask(record.get());
    else
      GetOrCreateRegion(*regionId).SetOutline(record.get());
  }
  for (auto& record : pictures) {
    const std::string* regionId = record->Attribute("regionId");
    if (!regionId)
      drawList.push_back(FindObject(record->AttributeOr("objectId")));
    else if (record->AttributeOr("type") == "outline")
      drawList.push_back(FindRegion(*regionId));
  }
}

void ISpyScene::ReadActions(const TiXmlElement& root, const std::string& actionsFile) {
  ISpyActionContext context(
      objects, drawList, [this](const std::string& id) -> ISpyRegion& { return GetOrCreateRegion(id); },
      actionsFile);
  const TiXmlElement* defaults = root.FirstChildElement("defaultAction");
  if (defaults) {
    context.defaultStart = FloatAttributeOr(defaults, "start", 0.0f);
    context.defaultDuration = FloatAttributeOr(defaults, "duration", 0.0f);
  } else {
    LogLine(actionsFile, &root, "no \"defaultAction\"; start 0 and duration 0 are used");
  }
  for (const TiXmlElement* e = root.FirstChildElement("region"); e;
       e = e->NextSiblingElement("region")) {
    std::string id;
    if (!ReadStringAttribute(e, "id", id)) {
      LogLine(actionsFile, e, "a region without id is skipped");
      continue;
    }
    ISpyRegion& region = GetOrCreateRegion(id);
    if (const TiXmlElement* needs = e->FirstChildElement("actionSplitItem")) {
      std::string itemId;
      ReadStringAttribute(needs, "splitItemId", itemId);
      region.requiredItem = FindSplitItem(itemId);
      if (!region.requiredItem)
        LogLine(actionsFile, needs, "no split item \"" + itemId + "\"; region \"" + id +
                                        "\" opens on a plain click");
    }
    // A repeated element replaces the list; the old one leaves the draw list first.
    region.actions.reset();
    context.regionId = id;
    region.actions = std::make_unique<ISpyActionList>(*e, context);
  }
}

void ISpyScene::ReadHints(const TiXmlElement* hints) {
  // Every child from the first "hint" on counts, whatever its name.
  const TiXmlElement* first = hints->FirstChildElement("hint");
  std::string id, textId;
  for (const TiXmlElement* e = first; e; e = e->NextSiblingElement()) {
    if (!ReadStringAttribute(e, "splitItemId", id)) continue;
    textId.clear();
    ReadStringAttribute(e, "textId", textId);
    GetOrCreateSplitItem(id).textId = textId;
  }
  for (const TiXmlElement* e = first; e; e = e->NextSiblingElement()) {
    if (!ReadStringAttribute(e, "regionId", id)) continue;
    ISpyRegion& region = GetOrCreateRegion(id);
    region.textId.clear();
    region.nameId.clear();
    ReadStringAttribute(e, "textId", region.textId);
    ReadStringAttribute(e, "nameId", region.nameId);
    using NumberLimits::kCoordinate;
    region.hintX = BoundedIntAttribute(e, "x", -kCoordinate, kCoordinate, 0);
    region.hintY = BoundedIntAttribute(e, "y", -kCoordinate, kCoordinate, 0);
  }
}

void ISpyScene::RestoreFound(const Player& player) {
  for (const std::string& id : player.foundRegions) {
    ISpyRegion* region = FindRegion(id);
    if (!region) continue;
    region->enabled = false;
    if (region->actions) {
      for (auto& action : region->actions->actions) action->Complete();
      region->actions->running = false;
    }
    if (region->requiredItem) region->requiredItem->ready = false;  // used up
  }
  // After the regions, so that a picture a completed show made visible ends hidden when
  // the player had found it.
  for (const std::string& id : player.foundItems) {
    ISpyPicture* item = FindObject(id);
    if (!item) continue;
    item->found = true;
    item->isEnabled = false;
    item->SetVisible(false);
    item->picture->alpha = 0;
  }
}
