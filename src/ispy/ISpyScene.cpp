#include "ispy/ISpyScene.h"

#include "render/Texture.h"

ISpyScene::ISpyScene(const std::string& name) : Widget(name) {}

ISpyScene::~ISpyScene() { ClearScene(); }

void ISpyScene::ClearScene() {
  hoveredItem = nullptr;
  hoveredRegion = nullptr;
  // Regions first: their actions stop their tracks and take their effect objects out of
  // the draw list, which must still be there.
  regions.clear();
  drawList.clear();
  splitItems.clear();
  objects.clear();
  pictures.clear();
  textures.clear();  // each releases its device texture
}

ISpyRegion& ISpyScene::GetOrCreateRegion(const std::string& regionId) {
  std::unique_ptr<ISpyRegion>& region = regions[regionId];
  if (!region) {
    region = std::make_unique<ISpyRegion>();
    region->regionId = regionId;
  }
  return *region;
}

ISpySplitItem& ISpyScene::GetOrCreateSplitItem(const std::string& itemId) {
  if (ISpySplitItem* item = FindSplitItem(itemId)) return *item;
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
  for (ISpyObject* object : drawList) object->Draw();
}

void ISpyScene::UpdateObjects(float dt) {
  for (auto& entry : objects) entry.second->Update(dt);
  for (auto& entry : regions) entry.second->Update(dt);
}
