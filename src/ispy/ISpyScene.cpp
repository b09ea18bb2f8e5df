/*
 * A widget that owns a hidden-object scene: its textures, picture records, items, regions and
 * split items, plus a draw list of pointers it does not own. Mouse moves keep a hovered item and a
 * hovered region. A click either finds an item or opens a region, reports the result through
 * SceneMessage and, when enabled, records it in the active player's sets. Clearing runs in an
 * order that lets every object still reach what it points to.
 */
#include "ispy/ISpyScene.h"

#include "gameinfo/GameInfo.h"
#include "gameinfo/Player.h"
#include "render/SoundSystem.h"
#include "render/Texture.h"

ISpyScene::ISpyScene(const std::string& name) : Widget(name) {}

ISpyScene::~ISpyScene() { ClearScene(); }

void ISpyScene::ClearScene() {
  // The hover pointers go first, since they point into the containers cleared below.
  hoveredItem = nullptr;
  hoveredRegion = nullptr;
  // Regions first: their actions stop their tracks and take their effect objects out of
  // the draw list, which must still be there.
  regions.clear();
  drawList.clear();
  splitItems.clear();
  objects.clear();
  // Picture records and textures are cleared after the objects that keep raw pointers to them.
  pictures.clear();
  limitMasks.clear();
  textures.clear();  // each releases its device texture
}

ISpyRegion& ISpyScene::GetOrCreateRegion(const std::string& regionId) {
  // operator[] adds an empty entry the first time, so later calls with the same id return the same
  // region.
  std::unique_ptr<ISpyRegion>& region = regions[regionId];
  if (!region) {
    region = std::make_unique<ISpyRegion>();
    region->regionId = regionId;
  }
  return *region;
}

ISpySplitItem& ISpyScene::GetOrCreateSplitItem(const std::string& itemId) {
  if (ISpySplitItem* item = FindSplitItem(itemId)) return *item;
  // A linear list that keeps insertion order; the search above keeps ids from repeating.
  splitItems.emplace_back(itemId, std::make_unique<ISpySplitItem>(itemId));
  return *splitItems.back().second;
}

ISpyPicture* ISpyScene::FindObject(const std::string& objectId) const {
  auto it = objects.find(objectId);
  return it == objects.end() ? nullptr : it->second.get();
}

ISpyRegion* ISpyScene::FindRegion(const std::string& regionId) const {
  auto it = regions.find(regionId);
  return it == regions.end() ? nullptr : it->second.get();
}

ISpySplitItem* ISpyScene::FindSplitItem(const std::string& itemId) const {
  for (const auto& entry : splitItems)
    if (entry.first == itemId) return entry.second.get();
  return nullptr;
}

void ISpyScene::Draw() {
  // The order of the draw list is the draw order.
  for (ISpyObject* object : drawList) object->Draw();
}

void ISpyScene::UpdateObjects(float dt) {
  for (auto& entry : objects) entry.second->Update(dt);
  for (auto& entry : regions) entry.second->Update(dt);
}

void ISpyScene::UpdateScene(float dt) {
  UpdateObjects(dt);
  for (auto& entry : splitItems) {
    // An item is reported whenever its Update returns true.
    if (entry.second->Update(dt)) SceneMessage(Message("SplitItemFound", entry.first));
  }
}

void ISpyScene::PlaySample(const std::string& sample) {
  Sound::GetSoundSystem().PlaySample(sample);
}

void ISpyScene::MouseMove(const Point& p) {
  Widget::MouseMove(p);
  // An active hovered item stays hovered even after the pointer leaves it.
  const bool keepItem = hoveredItem && (hoveredItem->active || ProbeHit(*hoveredItem, p));
  if (!keepItem) {
    hoveredItem = nullptr;
    for (auto& entry : objects)
      if (ProbeHit(*entry.second, p)) {
        hoveredItem = entry.second.get();
        break;
      }
  }
  // While its actions run, the hovered region stays hovered wherever the pointer goes.
  const bool regionBusy = hoveredRegion && hoveredRegion->actions && hoveredRegion->actions->running;
  const bool keepRegion = hoveredRegion && hoveredRegion->enabled && hoveredRegion->MaskHit(p);
  if (!regionBusy && !keepRegion) {
    if (hoveredRegion) hoveredRegion->hovered = false;
    hoveredRegion = nullptr;
    for (auto& entry : regions)
      if (entry.second->enabled && entry.second->MaskHit(p)) {
        hoveredRegion = entry.second.get();
        break;
      }
    if (hoveredRegion) {
      hoveredRegion->hovered = true;
      // A highlighted region keeps its pulse time, so hovering does not restart its pulse.
      if (!hoveredRegion->highlighted) hoveredRegion->pulseTime = 0.0f;
    }
  }
  for (ISpyObject* object : drawList) object->MouseMove(p);
}

bool ISpyScene::MouseDown(const Point& p) {
  const bool foundItem = TryFindItem(p);
  const bool openedRegion = TryRegion(p, nullptr);
  // One click can both find an item and open a region; the fail sound plays only when neither
  // happens.
  if (!foundItem && !openedRegion) PlaySample("ISpyFail");
  for (ISpyObject* object : drawList)
    if (object->MouseDown(p)) break;
  return false;
}

bool ISpyScene::TryFindItem(const Point& p) {
  // While the hovered item is active, clicks find nothing.
  if (hoveredItem && hoveredItem->active) return false;
  // The hovered item is preferred, and otherwise the first hit in the iteration order of objects.
  ISpyPicture* candidate = hoveredItem && ProbeHit(*hoveredItem, p) ? hoveredItem : nullptr;
  for (auto it = objects.begin(); !candidate && it != objects.end(); ++it)
    if (ProbeHit(*it->second, p)) candidate = it->second.get();
  if (!candidate) return false;
  // Disabled first, so ProbeHit skips the item from now on.
  candidate->isEnabled = false;
  // A copy: the level's answer may change the scene.
  const std::string objectId = candidate->objectId;
  SceneMessage(Message("ItemFound", objectId));
  if (recordFoundItems)
    if (Player* player = GetGameInfo().ActivePlayer()) player->foundItems.insert(objectId);
  return true;
}

bool ISpyScene::TryRegion(const Point& p, ISpySplitItem* usedItem) {
  if (hoveredRegion && hoveredRegion->actions && hoveredRegion->actions->running) return false;
  ISpyRegion* candidate =
      hoveredRegion && hoveredRegion->enabled && hoveredRegion->MaskHit(p) ? hoveredRegion : nullptr;
  for (auto it = regions.begin(); !candidate && it != regions.end(); ++it)
    if (it->second->enabled && it->second->MaskHit(p)) candidate = it->second.get();
  // A plain click passes nullptr, so a region that needs an item never opens by click alone, and
  // an item opens only the region that requires it.
  if (!candidate || candidate->requiredItem != usedItem) return false;
  // Copied before RegionFound, whose message may change the scene.
  const std::string regionId = candidate->regionId;
  hoveredRegion = nullptr;
  RegionFound(*candidate);
  if (recordFoundRegions)
    if (Player* player = GetGameInfo().ActivePlayer()) player->foundRegions.insert(regionId);
  return true;
}

void ISpyScene::RegionFound(ISpyRegion& region) {
  region.enabled = false;
  region.hovered = false;
  region.highlighted = false;
  if (ISpySplitItem* item = region.requiredItem) {
    // The item used fades out over 0.5, starting from 0.
    item->fadeTime = 0.5f;
    item->fading = true;
    item->fadeTimer = 0.0f;
  }
  if (region.actions) {
    // The region's actions start from time 0.
    region.actions->running = true;
    region.actions->time = 0.0f;
  }
  SceneMessage(Message("RegionFound", region.regionId));
}
