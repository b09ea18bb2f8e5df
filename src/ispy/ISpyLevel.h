#pragma once
#include <array>
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "gui/PopupFrame.h"
#include "ispy/ISpyScene.h"
#include "kernel/Handle.h"
#include "kernel/Point.h"
#include "kernel/Rect.h"
#include "kernel/Spline.h"

class ResourceManager;
class SpriteAnimation;
class Texture2D;
class TiXmlElement;

// The hidden-object level: the scene of the realm's level, a panel of four slots along the
// top in which the split items' pieces gather, the pick of an assembled item and its use
// on the region that needs it, the fairy's hint behind a button that recharges in 60 s,
// and completion once every item is used and no region plays any more. Its progress lives
// in the player's profile (found items and regions, SavedInfo 4), so a level left halfway
// continues where it was.
//
// Messages: "KeyPress" (27 presses the menu button), "Pause", "Continue", "Reset", "Init",
// "Clear", "StartLevel" (integer realm), "ItemFound", "RegionFound", "SplitItemFound",
// "FaerieISpyHint", "FaerieISpyLevelHide", "ISpyLevelKeyFound", "HelpOk",
// "HelpUpdateTarget", "LoadState", "InitPresentation", "SetMouseXPosition",
// "SetMouseYPosition". It posts "StartISpyLevelComplete" (integer realm) once complete.
class ISpyLevel : public ISpyScene {
 public:
  static constexpr int kSlots = 4;
  // The pressing areas of the slots, the same for every realm.
  static const std::array<Rect, kSlots> kSlotRects;
  static constexpr float kHintRecharge = 60.0f;

  // One entry of a slot's cross-fade queue: the count before a find, seconds left.
  struct PieceQueueEntry {
    int value = 0;
    float time = 1.0f;
  };
  // A light that flies out of an assembled item's pixel and back.
  struct AppearLight {
    float phase = 0.0f;
    SplinePath<float> x, y, scale, red, green, blue;
  };

  ISpyLevel(const std::string& name, const TiXmlElement& element);
  ISpyLevel(const std::string& name, ResourceManager& resources);
  ~ISpyLevel() override;

  bool MouseDown(const Point& p) override;
  void MouseUp(const Point& p) override;
  void MouseMove(const Point& p) override;
  void Draw() override;
  void Update(float dt) override;
  void AcceptMessage(const Message& message) override;

  // Starts the realm's level (0..3): its pictures, its scene with what the player found
  // before, the slot centres and pictures, the corners. Another realm, or a level whose
  // files fail, is reported and leaves the level not running.
  void StartLevel(int realm);
  // The scene's pictures of that realm's level decoded ahead, for the StartLevel to come,
  // and the font of the slots' numbers.
  void PrepareLevel(int realm);
  // Stops the level and releases its scene and the realm's pictures.
  void Clear();
  // The fairy flies to a piece still hidden, else to a region that can be opened now.
  void FairyHint();
  // ---- The help (ISpyHelp.cpp) ----
  // At every start: the earth level's tutorial at the player's stored step, or the other
  // realms' introductory hint once per player; nothing in presentation mode.
  void StartHelp();
  // Locks the scene to the step's target and sends the fairy to show it (steps 1..10).
  void ShowHelpStep(int step);
  // Moves the tutorial on when the step allows it; the last step hands the scene over.
  void AdvanceHelp();
  // The fairy's end message: unlocks the current step's target.
  void UpdateHelpTarget();

  // The item of slot i; none for a slot without an entry.
  ISpySplitItem* SlotItem(int slot) const;
  // Pictures of the scene found so far.
  int FoundCount() const;

  // ---- The item panel (ISpyPanel.cpp) ----
  void UpdateSlots(float dt);
  void UpdatePieceQueues(float dt);
  void UpdatePopup(float dt);
  void UpdateAppearLights(float dt);
  void SpawnAppearLights(const ISpySplitItem& item, const Point& centre);
  void DrawLights();
  void DrawSlots();
  void DrawAppearLights();

  // ---- Fields (the panel, the hint and tests read them) ----
  int helpStep = 0;
  bool helpCheckPending = false;
  bool running = false;
  bool complete = false;
  int realm = -1;
  Texture2D* frame = nullptr;
  Texture2D* redLight = nullptr;
  Texture2D* greenLight = nullptr;
  Texture2D* check = nullptr;
  Texture2D* cornerLeft = nullptr;
  Texture2D* cornerRight = nullptr;
  Texture2D* slotMask = nullptr;
  std::array<Point, kSlots> slotCentres;
  ISpySplitItem* pickedItem = nullptr;
  ISpySplitItem* glowItem = nullptr;
  std::array<float, kSlots> lift{};
  std::vector<ISpyPicture*> flights;
  std::array<Point, kSlots> lightPoints;
  std::array<std::deque<PieceQueueEntry>, kSlots> pieceQueues;
  Handle<Widget> menuButton, hintButton;
  float hintCountdown = 0.0f;
  Texture2D* appearLight = nullptr;
  std::vector<AppearLight> appearLights;
  std::array<float, kSlots> appear{};
  float appearRate = 0.75f;
  SpriteAnimation* gearAnimation = nullptr;
  std::array<Texture2D*, kSlots> slotPictures{};
  std::array<float, kSlots> glowPhase{};
  Texture2D* solvedMark = nullptr;
  std::array<float, kSlots> solved{};
  std::array<Point, kSlots> solvedPoints;
  PopupFrame itemPopup;
  Point lastPointer;
  float hoverTime = 0.0f;
  bool popupTextStale = true;
  ISpySplitItem* popupItem = nullptr;
  ISpyRegion* popupRegion = nullptr;
  bool presentationMode = false;
  Point presentationPointer;
  // What the key panel logs: seconds since the start and hints asked.
  float levelTime = 0.0f;
  int hintsUsed = 0;

 protected:
  // The pointer in screen coordinates (y up) and whether the right button made the press.
  virtual Point Pointer() const;
  virtual bool RightButtonPress() const;

 private:
  void ItemFound(const std::string& objectId);
  void SplitItemFound(const std::string& itemId);
  void InitPresentation();
  void CheckCompletion();
  void Pick(ISpySplitItem& item);
  bool FrameOrCornerTakes(const Point& p) const;
  void UpdateHintCountdown(float dt);
  void DrawButtons();
  void DrawCentred(Texture2D* texture, const Point& centre) const;
  // The count of a slot's pieces still hidden, beside its light.
  static constexpr char kNumberFont[] = "Windsor_22";
  void DrawNumber(int value, const Point& light) const;
  void DrawLight(int slot, int value, bool green) const;
  // Messages to the widget "Hint" of the layer "Hint"; a missing one is reported once.
  void ToHint(const Message& message);
  bool HintOpen() const;
  void ReportOnce(const std::string& text);
  // Only the tutorial's items and regions: found items keep their state.
  void LockTutorial();
  // The rest of the earth scene and the hint button, handed over at the tutorial's end.
  void UnlockTutorialEnd();
  void StoreHelpStep();

  ResourceManager& resources_;
  std::set<std::string> reported_;
};
