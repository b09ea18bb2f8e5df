/*
 * Runs the hidden-object level as a widget on top of ISpyScene: messages start, clear or prepare a
 * realm's scene, found pieces and assembled items are reported to it, and each frame updates the
 * scene, the slots, the popup and the completion check. A found piece goes into flights and gets
 * an ISpyFoundController that flies it to its slot, while the level draws the flying pictures
 * itself above the frame. Picking an assembled item from a slot and then pressing a region tries
 * the item there. Clear runs before each new scene loads: it finishes the controllers, empties the
 * lists and pointers into the scene and releases the previous realm's resource group.
 */
#include "ispy/ISpyLevel.h"

#include "gameinfo/GameInfo.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "ispy/ISpyActions.h"
#include "ispy/ISpyControllers.h"
#include "ispy/ISpyRealms.h"
#include "kernel/ControllerManager.h"
#include "kernel/ErrorReport.h"
#include "kernel/Faerie.h"
#include "kernel/FrameLog.h"
#include "kernel/HtmlLog.h"
#include "kernel/Input.h"
#include "kernel/MessageManager.h"
#include "platform/Random.h"
#include "render/Animation.h"
#include "render/ResourceManager.h"
#include "render/Texture.h"

// Pointer rectangles of the four item slots, tested by MouseMove and MouseDown.
const std::array<Rect, ISpyLevel::kSlots> ISpyLevel::kSlotRects = {
    Rect(148, 18, 100, 100), Rect(282, 18, 100, 100), Rect(416, 18, 100, 100),
    Rect(553, 18, 100, 100)};

namespace {

constexpr const char* kLayer = "ISpyLevel";
constexpr float kLevelFlightSpeed = 0.5f;
constexpr float kLevelPi = 3.1415925f;
// The value passed to setSavedInfo when a real level starts.
constexpr int kSavedInISpyLevel = 4;

// The realm whose level the presentation plays.
constexpr int kPresentationRealm = 3;

// The water pieces the presentation shows as found already.
const char* const kPresentationFound[] = {"pearl_2",   "pearl_3",   "pearl_4",   "pearl_5",
                                          "pearl_6",   "pearl_7",   "trident_1", "trident_2",
                                          "trident_4", "trident_5", "trident_6", "trident_7",
                                          "trident_8"};

Widget* FindLevelLayerWidget(const std::string& layerName, const std::string& widgetName) {
  return Core::GetGUIManager().FindWidget(layerName, widgetName);
}

// A missing texture, such as an absent corner, draws nothing.
void DrawTextureAt(Texture2D* texture, const Point& p) {
  if (!texture) return;
  texture->Bind();
  texture->DrawAt(p);
}

// Only presses inside the corner's picture reach its mask.
bool CornerTakes(const Texture2D* corner, const Point& at, const Point& p) {
  // The bounds are strict, so a press on the picture's outer edge misses; HitTest takes
  // coordinates relative to the corner's position.
  return corner && p.x > at.x && p.x < at.x + corner->imageWidth && p.y > at.y &&
         p.y < at.y + corner->imageHeight && corner->HitTest(p.x - at.x, p.y - at.y);
}

}  // namespace

// The element is not read; the global resource manager is used.
ISpyLevel::ISpyLevel(const std::string& name, const TiXmlElement& /*element*/)
    : ISpyLevel(name, GetResourceManager()) {}

ISpyLevel::ISpyLevel(const std::string& name, ResourceManager& resources)
    : ISpyScene(name), resources_(resources) {
  frame = resources_.GetResource("#ISpyRamka", true).get();
  redLight = resources_.GetResource("#ISpyRedLight", false).get();
  greenLight = resources_.GetResource("#ISpyGreenLight", false).get();
  check = resources_.GetResource("#ISpyCheck", false).get();
  slotMask = resources_.GetResource("#ISpySlotMask", false).get();
  appearLight = resources_.GetResource("#ISpyAppearLight", false).get();
  solvedMark = resources_.GetResource("#ISpySolved", false).get();
  gearAnimation = resources_.GetAnimation("ISpyGearAnimation");
  // Default points; StartLevel replaces slotCentres with the realm's own.
  slotCentres = {Point(198, 68), Point(332, 68), Point(466, 68), Point(603, 68)};
  lightPoints = {Point(235, 11), Point(371, 11), Point(508, 11), Point(645, 11)};
  solvedPoints = {Point(198, 65), Point(333, 65), Point(469, 65), Point(606, 65)};
  itemPopup.SetSpeed(3.0f);
}

ISpyLevel::~ISpyLevel() {
  // The controllers are finished first; the pointers into the scene are emptied after.
  Core::GetControllerManager().FinishControllers(ISpyFoundController::kName);
  Core::GetControllerManager().FinishControllers(ISpyLightsController::kName);
  flights.clear();
  pickedItem = glowItem = popupItem = nullptr;
  popupRegion = nullptr;
}

void ISpyLevel::ReportOnce(const std::string& text) {
  // Each distinct text is logged once per level object; repeats are dropped.
  if (reported_.insert(text).second) LogError("ISpyLevel: " + text);
}

int ISpyLevel::FoundCount() const {
  int found = 0;
  for (const auto& entry : objects) found += entry.second->found ? 1 : 0;
  return found;
}

ISpySplitItem* ISpyLevel::SlotItem(int slot) const {
  // Answers null for a slot out of range or beyond the number of split items, e.g. slot 3 when
  // only three items exist.
  return slot >= 0 && slot < kSlots && size_t(slot) < splitItems.size()
             ? splitItems[size_t(slot)].second.get()
             : nullptr;
}

// The mouse y is flipped against 600: a mouse y of 100 gives 500.
Point ISpyLevel::Pointer() const { return Point(Mouse().x, 600 - Mouse().y); }

bool ISpyLevel::RightButtonPress() const { return Mouse().button == 1; }

void ISpyLevel::ToHint(const Message& message) {
  Widget* hint = FindLevelLayerWidget("Hint", "Hint");
  if (!hint) {
    ReportOnce("no widget Hint in layer Hint");
    return;
  }
  hint->AcceptMessage(message);
}

bool ISpyLevel::HintOpen() const { return GetGameInfo().HintState().hintOnScreen; }

// ---------------------------------------------------------------- messages

void ISpyLevel::AcceptMessage(const Message& m) {
  auto& controllers = Core::GetControllerManager();
  if (m.is("KeyPress")) {
    // Data "27" is the Escape key code; it presses the menu button by message.
    if (m.getData() == "27") Core::GetMessageManager().putMessage(Message("1_ISpyMenu", "press"));
  } else if (m.is("Pause")) {
    // Pause, Continue and Reset act only on the two controller kinds of this level.
    controllers.PauseControllers(ISpyFoundController::kName);
    controllers.PauseControllers(ISpyLightsController::kName);
  } else if (m.is("Continue")) {
    controllers.ResumeControllers(ISpyFoundController::kName);
    controllers.ResumeControllers(ISpyLightsController::kName);
  } else if (m.is("Reset")) {
    controllers.FinishControllers(ISpyFoundController::kName);
    controllers.FinishControllers(ISpyLightsController::kName);
  } else if (m.is("Init")) {
    Widget* menu = FindLevelLayerWidget(kLayer, "1_ISpyMenu");
    Widget* hint = FindLevelLayerWidget(kLayer, "1_ISpyHint");
    if (!menu) ReportOnce("no button 1_ISpyMenu in layer ISpyLevel");
    if (!hint) ReportOnce("no button 1_ISpyHint in layer ISpyLevel");
    // The level draws both itself, over its frame.
    for (Widget* button : {menu, hint})
      if (button) button->visible = false;
    menuButton = HandleOf(menu);
    hintButton = HandleOf(hint);
  } else if (m.is("Clear")) {
    Clear();
  } else if (m.is("StartLevel")) {
    // A real level ends the presentation's way of playing.
    presentationMode = false;
    const int newRealm = m.getIntegerParam();
    // An unknown realm clears the scene and returns before the menu button or the fairy are
    // touched.
    if (!FindISpyRealm(newRealm)) {
      Clear();
      ReportOnce("no hidden-object level for realm " + std::to_string(newRealm));
      return;
    }
    Message menu("SetMenuButton");
    menu.getVariables().setString("Layer", kLayer);
    menu.getVariables().setString("Widget", "1_ISpyMenu");
    ToHint(menu);
    GetFaerie().Hide(false, false);
    StartLevel(newRealm);
    // Only a level that is there waits in the saved game.
    if (running) GetGameInfo().setSavedInfo(kSavedInISpyLevel);
  } else if (m.is("ItemFound")) {
    ItemFound(m.getData());
  } else if (m.is("RegionFound")) {
    Log().Print("ISpyLevel: opened " + m.getData());
    // Closing an open hint and setting helpCheckPending make the next Update call AdvanceHelp.
    if (HintOpen()) ToHint(Message("Hide"));
    helpCheckPending = true;
  } else if (m.is("SplitItemFound")) {
    SplitItemFound(m.getData());
  } else if (m.is("FaerieISpyHint")) {
    FairyHint();
  } else if (m.is("FaerieISpyLevelHide")) {
    GetFaerie().GoIdle();
    GetFaerie().Hide(false, false);
  } else if (m.is("ISpyLevelKeyFound")) {
    Core::GetMessageManager().putMessage(Message("CompleteISpyLevel"));
  } else if (m.is("HelpOk")) {
    helpCheckPending = true;
  } else if (m.is("HelpUpdateTarget")) {
    UpdateHelpTarget();
  } else if (m.is("LoadState")) {
    // The realm started is the count of completed levels: after two completed, realm 2.
    AcceptMessage(Message("StartLevel", GetGameInfo().getCompletedISpyLevels()));
  } else if (m.is("InitPresentation")) {
    InitPresentation();
  } else if (m.is("PrepareLevel")) {
    PrepareLevel(m.getIntegerParam());
  } else if (m.is("PreparePresentation")) {
    PrepareLevel(kPresentationRealm);
  } else if (m.is("SetMouseXPosition")) {
    presentationPointer.x = m.getIntegerParam();
  } else if (m.is("SetMouseYPosition")) {
    presentationPointer.y = m.getIntegerParam();
  }
}

void ISpyLevel::ItemFound(const std::string& objectId) {
  ISpyPicture* item = FindObject(objectId);
  // An id not in the scene is only logged; no sound plays.
  if (!item) {
    Log().Print("ISpyLevel: no item " + objectId + " in the scene; ignored");
    return;
  }
  item->found = true;
  item->isEnabled = false;
  // flights keeps the picture drawn by the level, above the frame, until Clear.
  flights.push_back(item);
  Log().Print("ISpyLevel: found " + objectId);
  if (HintOpen()) ToHint(Message("Hide"));
  helpCheckPending = true;
  for (int i = 0; i < kSlots; ++i) {
    ISpySplitItem* split = SlotItem(i);
    if (!split) continue;
    for (const ISpySplitItem::Piece& piece : split->pieces) {
      if (piece.object->getId() != objectId) continue;
      auto& controllers = Core::GetControllerManager();
      // The flight ends at the slot's centre plus the piece's offset.
      const Point target(slotCentres[size_t(i)].x + piece.offsetX,
                         slotCentres[size_t(i)].y + piece.offsetY);
      controllers.addController(new ISpyFoundController(this, item, target, kLevelFlightSpeed));
      // The item recounts in its next update: this is the count from before the find.
      pieceQueues[size_t(i)].push_back(PieceQueueEntry{split->piecesLeft, 1.0f});
      // piecesLeft still holds the count from before this find, so 1 means this piece completes
      // the item; the lights spiral then starts at the slot's light point plus 13, 13.
      if (split->piecesLeft == 1) {
        const Point light(lightPoints[size_t(i)].x + 13, lightPoints[size_t(i)].y + 13);
        controllers.addController(new ISpyLightsController(this, light, kLevelFlightSpeed));
      }
      popupTextStale = true;
      i = kSlots;  // the first slot that holds it
      break;
    }
  }
  // The sample plays for every found item, whether or not a slot holds it.
  PlaySample("ISpySuccess");
}

void ISpyLevel::SplitItemFound(const std::string& itemId) {
  for (int i = 0; i < kSlots; ++i) {
    ISpySplitItem* item = SlotItem(i);
    // Every slot holding a ready item of that id gets full alpha, appear lights and a restarted
    // glow; the sample plays even when none matches.
    if (!item || item->id != itemId || !item->ready) continue;
    item->SetAlpha(255);
    SpawnAppearLights(*item, slotCentres[size_t(i)]);
    glowPhase[size_t(i)] = 0.0f;
  }
  PlaySample("ISpyItemReady");
  popupTextStale = true;
  Log().Print("ISpyLevel: " + itemId + " is ready");
}

// ---------------------------------------------------------------- life

void ISpyLevel::StartLevel(int newRealm) {
  // levelTime and hintsUsed are reset before Clear; realm changes only after Clear, which releases
  // the group of the realm still set.
  levelTime = 0.0f;
  hintsUsed = 0;
  Clear();
  const ISpyRealm* info = FindISpyRealm(newRealm);
  if (!info) {
    ReportOnce("no hidden-object level for realm " + std::to_string(newRealm));
    return;
  }
  realm = newRealm;
  {
    FrameLog::Scope noted([&] { return std::string("hidden-object group ") + info->levelName; });
    resources_.UploadResourceGroup(info->levelName);
  }
  const std::string level = info->levelName;
  if (!LoadLevel(level + ".xml", level + "_actions.xml")) {
    // An empty scene would count as complete at once.
    LogError("ISpyLevel: the level " + level + " did not load; it does not start");
    // Clear leaves running false, so Update and the pointer handlers do nothing until a level
    // starts.
    Clear();
    return;
  }
  for (int i = 0; i < kSlots; ++i) {
    slotCentres[size_t(i)] = info->slotCentres[i];
    slotPictures[size_t(i)] = resources_.GetResource(info->slotPictures[i], false).get();
  }
  // Corner names join "#ISpy", the realm's word and BottomLeft or BottomRight.
  const std::string corner = std::string("#ISpy") + info->word;
  cornerLeft = resources_.GetResource(corner + "BottomLeft", false).get();
  cornerRight = resources_.GetResource(corner + "BottomRight", false).get();
  for (int i = 0; i < kSlots; ++i)
    if (ISpySplitItem* item = SlotItem(i); item && item->assembled) appear[size_t(i)] = 1.0f;
  running = true;
  complete = false;
  Log().Print("ISpyLevel: " + level + " starts with " + std::to_string(FoundCount()) + " items found");
  if (!presentationMode) StartHelp();
}

void ISpyLevel::PrepareLevel(int newRealm) {
  const ISpyRealm* info = FindISpyRealm(newRealm);
  // An unknown realm prepares nothing.
  if (!info) return;
  resources_.PrepareResourceGroup(info->levelName);
  // Before the scene's files: the worker decodes no further ahead than a few of them.
  resources_.PrepareFont(kNumberFont);
  PrepareLevelTextures(resources_, std::string(info->levelName) + ".xml");
}

void ISpyLevel::Clear() {
  auto& controllers = Core::GetControllerManager();
  controllers.FinishControllers(ISpyFoundController::kName);
  controllers.FinishControllers(ISpyLightsController::kName);
  // Pictures still in flight are made found, hidden and disabled, since their controllers were
  // just finished.
  for (ISpyPicture* item : flights) {
    item->SetVisible(false);
    item->found = true;
    item->isEnabled = false;
  }
  flights.clear();
  for (auto& queue : pieceQueues) queue.clear();
  running = false;
  complete = false;
  // Nothing may point into the scene once it is gone.
  pickedItem = glowItem = popupItem = nullptr;
  popupRegion = nullptr;
  ClearScene();
  cornerLeft = cornerRight = nullptr;
  for (size_t i = 0; i < kSlots; ++i) {
    slotPictures[i] = nullptr;
    lift[i] = solved[i] = appear[i] = 0.0f;
    // Each slot's glow starts at a random phase: Random::Next scaled by (kLevelPi - 0.001) /
    // 32767.
    glowPhase[i] = float(Random::Next()) * (kLevelPi - 0.001f) / 32767.0f;
  }
  if (const ISpyRealm* info = FindISpyRealm(realm)) resources_.ReleaseResourceGroup(info->levelName);
  // With realm -1 a second Clear releases no group.
  realm = -1;
}

void ISpyLevel::InitPresentation() {
  // presentationMode is set before StartLevel so no help starts; the record flags are turned off
  // only after the load.
  presentationMode = true;
  StartLevel(kPresentationRealm);
  recordFoundItems = false;
  recordFoundRegions = false;
  // Listed pieces missing from the scene are skipped; the others become found, invisible and fully
  // transparent.
  for (const char* id : kPresentationFound) {
    ISpyPicture* item = FindObject(id);
    if (!item) continue;
    item->found = true;
    item->isEnabled = false;
    item->SetAlpha(0.0f);
    item->SetVisible(false);
    item->picture->alpha = 0;
  }
}

void ISpyLevel::CheckCompletion() {
  // complete stays set once true; in the presentation it is set too, so later calls return here
  // without reporting.
  if (complete) return;
  complete = true;
  // The level is done when no split item is ready and no region's action list is running.
  for (const auto& entry : splitItems)
    if (entry.second->ready) complete = false;
  for (const auto& entry : regions)
    if (entry.second->actions && entry.second->actions->running) complete = false;
  // The presentation leaves no trace in the profile.
  if (!complete || presentationMode) return;
  GetGameInfo().CompleteISpyLevel();
  Core::GetMessageManager().putMessage(Message("StartISpyLevelComplete", realm));
  Log().Print("ISpyLevel: complete");
}

// ---------------------------------------------------------------- pointer

void ISpyLevel::MouseMove(const Point& p) {
  if (!running) return;
  ISpyScene::MouseMove(p);
  // Glow item, popup item and popup region are recomputed from scratch on each move.
  glowItem = popupItem = nullptr;
  popupRegion = nullptr;
  for (int i = 0; i < kSlots; ++i) {
    ISpySplitItem* item = SlotItem(i);
    if (!item || !RectContains(kSlotRects[size_t(i)], p)) continue;
    if (item->assembled && item->ready) glowItem = item;
    // The item popup stays off during the tutorial.
    if (item->ready && helpStep == 0) popupItem = item;
  }
  // The region popup shows only while an item is picked.
  if (hoveredRegion && pickedItem) popupRegion = hoveredRegion;
}

void ISpyLevel::MouseUp(const Point& p) {
  // Releases reach the widget only while a level runs.
  if (running) Widget::MouseUp(p);
}

void ISpyLevel::Pick(ISpySplitItem& item) {
  // Outside the tutorial any assembled, ready item can be picked.
  if (helpStep == 0) {
    pickedItem = &item;
    PlaySample("ClickBonus");
    return;
  }
  // In the tutorial only steps 6 and 7 allow picking; at step 6 an open hint closes and the help
  // advances.
  if (HintOpen() && helpStep == 6) {
    ToHint(Message("Hide"));
    helpCheckPending = true;
  }
  if (helpStep == 6 || helpStep == 7) {
    pickedItem = &item;
    PlaySample("ClickBonus");
  }
}

bool ISpyLevel::FrameOrCornerTakes(const Point& p) const {
  if (frame && frame->HitTest(p.x, p.y)) return true;
  return CornerTakes(cornerLeft, Point(12, 21), p) || CornerTakes(cornerRight, Point(701, 2), p);
}

bool ISpyLevel::MouseDown(const Point& p) {
  if (!running) return false;
  // A right press drops the pick, except at tutorial step 7.
  if (pickedItem && helpStep != 7 && RightButtonPress()) {
    pickedItem = nullptr;
    PlaySample("CancelBonus");
    return false;
  }
  for (int i = 0; i < kSlots; ++i) {
    ISpySplitItem* item = SlotItem(i);
    if (!item || !RectContains(kSlotRects[size_t(i)], p)) continue;
    // With nothing picked, a press on an assembled, ready slot item picks it and takes the press;
    // pressing the picked item's slot again drops it.
    if (!pickedItem && item->assembled && item->ready) {
      Pick(*item);
      return true;
    }
    if (pickedItem == item && helpStep != 7) {
      pickedItem = nullptr;
      PlaySample("CancelBonus");
    }
  }
  // With an item picked, every other press goes to TryRegion and is taken.
  if (pickedItem) {
    TryRegion(p, pickedItem);
    return true;
  }
  // The frame and the corners keep presses from reaching the scene below them.
  if (FrameOrCornerTakes(p)) return false;
  return ISpyScene::MouseDown(p);
}

// ---------------------------------------------------------------- frame

void ISpyLevel::UpdateHintCountdown(float dt) {
  hintCountdown -= dt;
  // Below zero the countdown returns to 0 and the button gets Active 1; as dt is subtracted each
  // frame, this repeats on every later frame with dt above 0.
  if (hintCountdown < 0.0f) {
    hintCountdown = 0.0f;
    if (Widget* button = hintButton.Get()) button->AcceptMessage(Message("Active", 1));
  }
}

void ISpyLevel::Update(float dt) {
  // levelTime and the hint countdown run even while no level runs.
  levelTime += dt;
  UpdateHintCountdown(dt);
  if (!running) return;
  if (helpCheckPending) AdvanceHelp();
  // During the tutorial hover state is recomputed every frame, so targets the tutorial enables
  // react without the mouse moving.
  if (helpStep != 0) MouseMove(Pointer());
  UpdateScene(dt);
  UpdateAppearLights(dt);
  UpdatePieceQueues(dt);
  // A picked item that is no longer ready after the scene's update is dropped.
  if (pickedItem && !pickedItem->ready) pickedItem = nullptr;
  if (hoveredRegion && gearAnimation) gearAnimation->Update(dt);
  UpdateSlots(dt);
  UpdatePopup(dt);
  // Completion is checked last, after the action lists have advanced.
  CheckCompletion();
}

void ISpyLevel::DrawButtons() {
  // The buttons are visible only for their own draw, so they appear over the frame and stay hidden
  // otherwise.
  if (Widget* menu = menuButton.Get()) {
    menu->visible = true;
    menu->Draw();
    menu->visible = false;
  }
  if (Widget* hint = hintButton.Get()) {
    hint->visible = true;
    // The blend rises as the countdown falls: with 30 s left it is (1 - 0.5) * 255, sent as 127.
    hint->AcceptMessage(Message("BlendFactor", int((1.0f - hintCountdown * 0.016666668f) * 255.0f)));
    hint->Draw();
    hint->visible = false;
  }
}

void ISpyLevel::Draw() {
  // The scene draws only while running; the corners, frame, buttons and slots always draw, with
  // flying pieces, appear lights and the gear cursor over them and the fairy last, on top.
  if (running) ISpyScene::Draw();
  DrawTextureAt(cornerLeft, Point(12, 21));
  DrawTextureAt(cornerRight, Point(701, 2));
  DrawTextureAt(frame, Point(0, 0));
  DrawButtons();
  DrawLights();
  DrawSlots();
  for (ISpyPicture* item : flights) item->Draw();
  DrawAppearLights();
  if (hoveredRegion && gearAnimation) {
    const Point p = Pointer();
    gearAnimation->Bind();
    gearAnimation->Draw(Point(p.x + 15, p.y - 47));
  }
  itemPopup.Draw(1.0f);
  Faerie& faerie = GetFaerie();
  faerie.SetWand(true);
  faerie.EnableWingSound(true);
  faerie.Draw();
}
