/*
 * Runs a scene for viewing without the level's rules. Load finishes the running found and lights
 * controllers, notes which realm's level name matches and loads the level and actions files. A
 * click tries the objects first, then the enabled regions. Find sends a piece of one of the first
 * four split items flying to its slot, or else just hides the item, and messages lead to the same
 * steps.
 */
#include "ispy/ISpySceneView.h"

#include "ispy/ISpyControllers.h"
#include "ispy/ISpyRealms.h"
#include "kernel/ControllerManager.h"
#include "kernel/HtmlLog.h"
#include "kernel/Xml.h"

namespace {

constexpr float kFlightSpeed = 0.5f;

}  // namespace

ISpySceneView::ISpySceneView(const std::string& name) : ISpyScene(name) {}

ISpySceneView::~ISpySceneView() = default;

std::string ISpySceneView::LevelName(int realm) {
  const ISpyRealm* info = FindISpyRealm(realm);
  return info ? info->levelName : "";
}

void ISpySceneView::Load(const std::string& levelName) {
  // Finished before the load, so that no flight is left holding a picture of the old scene, which
  // LoadLevel releases.
  Core::GetControllerManager().FinishControllers(ISpyFoundController::kName);
  Core::GetControllerManager().FinishControllers(ISpyLightsController::kName);
  realm_ = -1;
  // The last matching realm wins; with no match realm_ stays -1 and Find uses the fallback slot
  // centres.
  for (int r = 0; r < kISpyRealmCount; ++r)
    if (LevelName(r) == levelName) realm_ = r;
  if (LoadLevel(levelName + ".xml", levelName + "_actions.xml"))
    Log().Print("ISpySceneView: " + levelName + " loaded");
}

void ISpySceneView::Open(ISpyRegion& region) {
  region.enabled = false;
  region.hovered = false;
  region.highlighted = false;
  // The required item is used up even though Open never checked that it was held.
  if (region.requiredItem) region.requiredItem->ready = false;
  if (region.actions) {
    region.actions->running = true;
    region.actions->time = 0.0f;
  }
  // Drops the hover so that MouseMove's comparison does not keep pointing at a region that is now
  // disabled.
  if (hoveredRegion == &region) hoveredRegion = nullptr;
  Log().Print("ISpySceneView: opened " + region.regionId);
}

void ISpySceneView::Find(ISpyPicture& item) {
  item.found = true;
  item.isEnabled = false;
  Log().Print("ISpySceneView: found " + item.objectId);
  const ISpyRealm* realm = FindISpyRealm(realm_);
  // Only the first four split items have slots. Example fallback: slot 2 has its centre at (198 +
  // 270, 68) = (468, 68), and the piece's offset is added to that.
  for (size_t slot = 0; slot < splitItems.size() && slot < 4; ++slot) {
    ISpySplitItem& split = *splitItems[slot].second;
    for (const ISpySplitItem::Piece& piece : split.pieces) {
      if (piece.object != &item) continue;
      const Point centre = realm ? realm->slotCentres[slot] : Point(198 + 135 * int(slot), 68);
      auto& controllers = Core::GetControllerManager();
      controllers.addController(new ISpyFoundController(
          this, &item, Point(centre.x + piece.offsetX, centre.y + piece.offsetY), kFlightSpeed));
      // Once every piece counts as found, the lights fly to 37 pixels right of and 44 above the
      // slot centre.
      if (split.FoundPieces() == int(split.pieces.size()))
        controllers.addController(
            new ISpyLightsController(this, Point(centre.x + 37, centre.y - 44), kFlightSpeed));
      return;
    }
  }
  item.SetVisible(false);  // not a piece: it just goes
}

bool ISpySceneView::MouseDown(const Point& p) {
  for (auto& entry : objects)
    if (ProbeHit(*entry.second, p)) {
      Find(*entry.second);
      return true;
    }
  for (auto& entry : regions)
    if (entry.second->enabled && entry.second->MaskHit(p)) {
      Open(*entry.second);
      return true;
    }
  return false;
}

void ISpySceneView::MouseMove(const Point& p) {
  ISpyRegion* under = nullptr;
  for (auto& entry : regions)
    if (!under && entry.second->enabled && entry.second->MaskHit(p)) under = entry.second.get();
  // If the hover has not changed, its pulse is left running.
  if (under == hoveredRegion) return;
  if (hoveredRegion) hoveredRegion->hovered = false;
  hoveredRegion = under;
  if (under) {
    under->hovered = true;
    // A highlighted region keeps its pulse phase.
    if (!under->highlighted) under->pulseTime = 0.0f;
  }
}

void ISpySceneView::Update(float dt) { UpdateObjects(dt); }

void ISpySceneView::AcceptMessage(const Message& message) {
  const std::string data = message.getData();
  if (message.is("Load")) {
    Load(data);
  } else if (message.is("Clear")) {
    ClearScene();
  } else if (message.is("Highlight") || message.is("Open")) {
    ISpyRegion* region = FindRegion(data);
    if (!region) return;
    if (message.is("Open")) {
      Open(*region);
    } else {
      region->highlighted = true;
      region->pulseTime = 0.0f;
    }
  } else if (message.is("Find")) {
    if (ISpyPicture* item = FindObject(data)) Find(*item);
  } else if (message.is("KeyPress")) {
    const int code = StringToInt(data);
    // Keys '1' to '4' map to realms 0 to 3.
    if (code >= '1' && code <= '4') Load(LevelName(code - '1'));
    if (code == 'h' || code == 'H')
      for (auto& entry : regions)
        if (entry.second->enabled) {
          entry.second->highlighted = true;
          entry.second->pulseTime = 0.0f;
        }
  }
}
