#pragma once
#include <array>
#include <set>
#include <string>
#include <vector>

#include "bonuslevel/AppearingText.h"
#include "bonuslevel/Card.h"
#include "bonuslevel/CardFlight.h"
#include "bonuslevel/CardPainter.h"
#include "bonuslevel/FlameFlight.h"
#include "bonuslevel/Sparks.h"
#include "gui/Widget.h"
#include "render/Effects.h"
#include "render/Texture.h"

class ResourceManager;
class TiXmlElement;
struct BonusBlock;
struct BonusCardLimits;

// The differences bonus level: one card shown as two copies, the left one as painted, the
// right one with the card's differences painted over it. A click on either copy that hits a
// difference not found yet fades its patch, lets sparks glow over it and sends two flames to
// its mark between the copies; the level is complete when the last pair has arrived. The
// card flies out of the book menu at the start and back into it at the end, over the book
// menu that the widget draws and updates behind it meanwhile. It also draws cards on the
// book menu's pages ("DrawCard").
class BonusLevel : public Widget, public FlameOwner {
 public:
  enum State { kAppearing = 0, kLeaving = 1, kPlaying = 2 };

  // The copies' lower-left corners and the marks column.
  static const Point kCopyA;  // right copy (469, 116)
  static const Point kCopyB;  // left copy (95, 116)
  static const Point kMarks;  // first mark (388, 100), one every 36 pixels up

  BonusLevel(const std::string& name, const TiXmlElement& element);
  // Reads "Differences.xml" and the frame pictures through resources, shuffles the card
  // order and loads its first card.
  explicit BonusLevel(const std::string& name, ResourceManager& resources);
  ~BonusLevel() override;

  bool MouseDown(const Point& p) override;
  // The level never moves with the mouse and takes no release.
  void MouseUp(const Point& /*p*/) override {}
  void MouseMove(const Point& /*p*/) override {}
  void Draw() override;
  void Update(float dt) override;
  void AcceptMessage(const Message& message) override;

  // ---- FlameOwner ----
  ParticleEffect* StartOwnerEffect(const std::string& effectName, float px, float py) override;
  // Counts the pair only when it was launched on the card shown now.
  void FlamePairArrived(int cardSerial) override;

  // ---- Read access (tests, the saved block) ----
  State GetState() const { return state_; }
  int FlightKind() const { return kind_; }
  float FlightPosition() const { return t_; }
  float PlateAlpha() const { return plateAlpha_; }
  float VeilPhase() const { return veil_; }
  int CurrentCardIndex() const { return current_; }
  const Card* CurrentCard() const;
  Card* CurrentCard();
  const std::vector<Card>& Cards() const { return cards_; }
  const std::array<int, 16>& CardOrder() const { return order_; }
  int CurrentRealm() const { return realm_; }
  // The six frame ornaments: circle, top left, top right, bottom left, bottom right,
  // bottom centre.
  const std::array<Texture2D*, 6>& Ornaments() const { return ornaments_; }
  const CardFrame& Frame() const { return frame_; }
  int FlightsLaunched() const { return flightsLaunched_; }
  int FlightsArrived() const { return flightsArrived_; }
  int CardSerial() const { return cardSerial_; }
  const std::vector<Spark>& Sparks() const { return sparks_; }
  bool IsCompleting() const { return completing_; }
  bool IsPaused() const { return paused_; }
  bool IsPresentation() const { return presentation_; }
  bool IsFairyBusy() const { return fairyBusy_; }
  int HelpStep() const { return helpStep_; }
  float LevelTime() const { return levelTime_; }
  int HintCount() const { return hintCount_; }
  float HintCooldown() const { return hintCooldown_; }

  // ---- Saved game and log (BonusLevelSave.cpp) ----
  // The saved block of the level as it stands (a presentation's clears the found flags).
  BonusBlock MakeBlock();
  // Writes the block atomically; false (reported, the old file kept) when it cannot.
  bool SaveStateTo(const std::string& path);
  // Reads and checks the block before anything changes; false (reported, the level as it
  // was, the file untouched) for a missing or bad one.
  bool LoadStateFrom(const std::string& path);
  // Where the fairy stands beside the difference on the left and on the right copy.
  static Point HintPointLeft(const Difference& d);
  static Point HintPointRight(const Difference& d);
  const AppearingText& CompletionText() const { return completionText_; }
  const CardFlight& Flight() const { return flight_; }

 protected:
  // Every sample of the level goes through here (tests listen).
  virtual void PlaySample(const std::string& sample);

 private:
  // ---- Cards and levels ----
  void LoadCard(int card);
  // The card's background and layers, read when first drawn, come a few a frame ahead of a
  // screen that is about to show it.
  void PrepareCard(int card);
  void GetOrnaments(int realm);
  void ResetCardState();
  void StartLevel(int card, bool presentation);
  void RunSplitCard();
  void StartCompleteLevelProcess();
  void GoCompleteLevel();
  void InitPresentation();
  void Init();
  // Whether the index names a card; reports an unknown one once.
  bool KnownCard(int card, const char* what);
  void ReportOnce(const std::string& text);
  // A variable of the message's set of that kind; null when absent or of another kind.
  template <class T>
  static const T* Variable(const Message& message, const char* name) {
    const auto* value = message.getVariables().Find(name);
    return value ? std::get_if<T>(value) : nullptr;
  }

  // ---- Saved game and log ----
  BonusCardLimits LimitsOf(int card) const;
  void ApplyBlock(const BonusBlock& block);
  std::string SavedGamePath() const;
  void SaveState();
  void LoadState();
  void WriteBonusLog(int time, int hints);

  // ---- The fairy's errands and the help (BonusFairy.cpp) ----
  void Greet();
  void RemarkProgress();
  void HideFairy();
  void ShowHint();
  void StartHelp();
  void ShowHelpStep(int step);
  void AdvanceHelp();
  void StoreHelpStep();
  // Hangs the hint on the fairy's last queued step; reported when there is none.
  void AttachHint(const std::string& hint, bool leftToRight, const char* message);

  // ---- Clicks ----
  void FindDifference(Difference& difference);
  void LaunchFlames(Point sparksCentre, int mark);

  // ---- The flight and its states ----
  void LoadFlight(FlightDirection direction);
  void StepFlight(float dt);
  void StepAppearing(float dt);
  void StepLeaving(float dt);
  void FinishAppearing();
  void CardBackInBook();

  // ---- Profile and partners ----
  void SetSavedInfo(int where);
  void SendTo(const Handle<Widget>& widget, const Message& message);
  void UpdateHintButton(float dt);

  // ---- Drawing ----
  void DrawBackground();
  void DrawFrameAndMarks();
  void DrawButtons();
  void DrawCopies();
  void DrawTwinCursor();
  void DrawMoving();
  void DrawCardAt(Point at, int layers, bool withPlate, float lastLayerAlpha);
  void DrawCardForBook(const Message& message);
  void RunLayerAppearEffect(const Message& message);

  ResourceManager& resources_;
  std::vector<Card> cards_;
  int current_ = 0;
  std::array<int, 16> order_{};
  CardFrame frame_;
  Texture2D* markRed_ = nullptr;
  Texture2D* markGreen_ = nullptr;
  Texture2D* table_ = nullptr;  // "#cardsBG"
  std::array<Texture2D*, 6> ornaments_{};
  int realm_ = -1;
  Texture2D dot_, cursor_;
  AppearingText completionText_;

  // The card shown: its serial number goes up at every reset, so that a flame pair of an
  // older card arriving late counts nothing.
  int cardSerial_ = 0;
  int flightsLaunched_ = 0;
  int flightsArrived_ = 0;
  float newestMarkFade_ = 0.0f;
  float clock_ = 0.0f;
  std::vector<Spark> sparks_;
  EffectList layerEffects_;
  EffectList helpTips_;

  State state_ = kPlaying;
  int kind_ = 0;
  float t_ = 0.0f;
  float plateAlpha_ = 0.0f;
  CardFlight flight_;
  bool flightLoaded_ = false;
  bool bookToldCompleted_ = false;  // false when "SplitCards.xml" failed: no flying card drawn
  float veil_ = 0.0f;
  bool veilRising_ = false;

  bool drawGuard_ = true;
  bool paused_ = false;
  bool completing_ = false;
  bool fairyBusy_ = false;
  bool presentation_ = false;
  bool left_ = false;  // left through the in-game menu: nothing more to save
  int helpStep_ = 0;
  float hintCooldown_ = 0.0f;
  Handle<Widget> books_, continueButton_, hintButton_, exitButton_;
  float levelTime_ = 0.0f;
  int hintCount_ = 0;
  std::set<std::string> reported_;
};
