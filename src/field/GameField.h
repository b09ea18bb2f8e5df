#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <tinyxml.h>

#include "fieldmodel/ChainInProgress.h"
#include "fieldmodel/Chip.h"
#include "fieldmodel/EnergyNetwork.h"
#include "fieldmodel/EnergyReceiver.h"
#include "fieldmodel/FieldBoard.h"
#include "fieldmodel/FieldCamera.h"
#include "fieldmodel/FieldParticle.h"
#include "fieldmodel/FieldRecords.h"
#include "fieldmodel/FieldStyle.h"
#include "fieldmodel/FieldTypes.h"
#include "fieldmodel/LevelRun.h"
#include "fieldview/FieldArt.h"
#include "fieldview/FieldGuide.h"
#include "fieldview/FieldPictures.h"
#include "fieldview/FieldView.h"
#include "fieldview/Ryushka.h"
#include "gameinfo/DataElemMap.h"
#include "gui/DialogElement.h"
#include "gui/PopupFrame.h"
#include "gui/Widget.h"
#include "kernel/Color.h"
#include "kernel/Spline.h"
#include "kernel/Vec3.h"
#include "render/Effects.h"
#include "render/ResourceManager.h"

class FieldController;
class Fish;
class FormattedText;
class LevelCompleteText;
class LevelStatsPanel;
class LevelTitleText;
class LoseLifeText;
class ParticleEffect;
class Texture2D;

// The match-3 level. GameField is the widget and the facade: the layers, the messages
// (FieldMessages.cpp), the script interface and the frame update (FieldUpdate.cpp) reach the
// level through it, and the code of src/field still reads and writes its state directly.
// The state lives in named parts, its bases, each with its own header and the operations
// that touch only it:
//
//   src/fieldmodel: the records (Chip.h with the cell tests such as "holds a colour",
//   EnergyReceiver.h, FieldParticle.h, FieldRecords.h, FieldStyle.h, FieldTypes.h) and
//     FieldBoard       grids, chips and the `noCell` sentinel, receivers, source, used area,
//                      "scope.xml" tables, chip set, rubbish, check points, distance grids;
//                      ReplaceChips, the one way to replace the chips
//     EnergyNetwork    particle pool and sub-grid, front, flow clocks, energy settings and
//                      colours
//     ChainInProgress  the chain being built, the pointer that builds it, the chain and move
//                      searches
//     LevelRun         level name and number, running / paused / won / lost, score, times,
//                      level-end steps, panel slots, bonus log, statistics, timed events
//     FieldCamera      scroll, parallax offset, camera target and samples, front follow
//   src/fieldview:
//     FieldGuide       tips, the first level's demonstration, the guide's arrow and tail,
//                      the fairy's head
//     FieldPictures    every picture the field draws with, the styles
//     FieldArt         what is only drawn: alpha, scenery, effects, rim pieces, test tube,
//                      level-end texts and panels, the map overlay
//   GameField itself   controllers, editor selections, the hovered cell, the level document;
//                      the operations that span parts, one block per source file below
//
// The drawing is the view's (src/fieldview/FieldView.h), a member made after the parts: it
// reads them by const reference and asks the field (a FieldViewSource) only for the running
// controllers' draw passes. The field's Draw hands the frame to it.
//
// src/fieldmodel includes only the kernel and the platform, and the few single files that
// tests/include_rules.cmake names; src/fieldview includes the model but nothing of
// src/field. The bases are made in the order above after the widget (so the board's
// sentinel chip takes its random draw before the facade's hovered cell), and the destructor
// discards the controllers before any part goes.
//
// The field is big (the particle sub-grid alone is 16 MB): it lives on the heap, made once
// by the widget factory, and nothing of it is allocated per frame. Never construct one on
// the stack. It is made with the screens, long before a level is played, so its large
// grids and the particle pool take memory only once a level uses them.
class GameField : public Widget,
                  public FieldBoard,
                  public EnergyNetwork,
                  public ChainInProgress,
                  public LevelRun,
                  public FieldCamera,
                  public FieldGuide,
                  public FieldPictures,
                  public FieldArt,
                  public FieldViewSource {
 public:
  // The factory passes the layer element; nothing of it but the name is read.
  GameField(const std::string& name, const TiXmlElement& element);
  explicit GameField(const std::string& name);
  ~GameField() override;

  // ---- Widget operations ----
  // FieldInput.cpp (pointer input)
  bool MouseDown(const Point& p) override;
  void MouseUp(const Point& p) override;
  void MouseMove(const Point& p) override;
  // FieldInput.cpp: one more press and release at the same point.
  void MouseDoubleClick(const Point& p) override;
  // GameField.cpp: the view draws the frame, which only reads the field.
  void Draw() override;
  void DrawFrame() const;
  // FieldUpdate.cpp
  void Update(float dt) override;
  // FieldMessages.cpp
  void AcceptMessage(const Message& message) override;

  // ---- Pointer feedback and the map overlay (FieldInput.cpp) ----
  // The map opens paused over the field (not once the level is won or lost) and fades out.
  void ShowMap();
  void HideMap();
  // Per frame: the cells that the selected panel bonus would act on wobble or light up.
  void UpdateBonusTargets(float dt);
  // Marks the panel slots within reach of the point (screen coordinates).
  void HoverBonusSlots(const Point& p);
  // Per frame: slot hover at the pointer, the slots' and the selection's glow.
  void UpdateBonusSlots(float dt);
  // The cell under a screen point, (-1, -1) outside the view or left of or below the field.
  CellPos CellUnderPoint(const Point& p) const;

  // ---- Grid, cells and records (FieldGrid.cpp) ----
  // Drops a chain in progress (release at the pointer), refreshes the hover marks (move at
  // the pointer) and adds one block.
  void BlockField();

  // ---- Construction helpers (GameField.cpp, FieldSettings.cpp) ----
  void ReadFieldSettings(const std::string& fileName);
  // ".\textures\energy\" + element + "\caustics_" + nnn + ".jpg"
  static std::string EnergyPictureName(int element, int number);
  void LoadEnergyTextures();

  // ---- Level file (LevelFile.cpp) ----
  void LoadLevel(const std::string& name);
  void LoadLevelForEdit(const std::string& name);
  // False (and "level.xml" kept) when the file could not be written.
  bool SaveLevel(const std::string& name);
  // The level leaves "level.xml" and the editor's list (the level deletion's file).
  void DeleteLevel(const std::string& name);
  // The editor's level list ("EditorFileList") refilled with the names of "level.xml".
  void FillEditorFileList();
  // ---- Saved game (SavedGame.cpp): the level in progress written to and read from the
  // player's saved game; false when nothing was written or read.
  bool SaveState(const std::string& path);
  bool LoadState(const std::string& path);
  void AddRyushka(std::unique_ptr<Ryushka> ryushka);
  void LoadChipTextures();
  // The style of a chapter (level number div 5, the last chapter also every higher value).
  static int ChapterStyle(int chapter);
  // TimedEvents.cpp
  void UpdateTimedEvents(float dt);

  // ---- Chip colours and styles (ChipColoursAndStyles.cpp) ----
  void LoadChipColors();
  void LoadFieldStyles();

  // ---- View fitting, and the camera smoothed while the play runs (FieldCamera.cpp) ----
  bool FitCameraTarget(float& x, float& y) const;
  void SmoothCamera(float dt);
  void SetScrollX(float x);
  void SetScrollY(float y);

  // ---- View geometry (the view's, fieldview/FieldView.cpp) ----
  static constexpr int fieldViewX = FieldView::fieldViewX;
  static constexpr int fieldViewY = FieldView::fieldViewY;
  static constexpr int fieldViewWidth = FieldView::fieldViewWidth;
  static constexpr int fieldViewHeight = FieldView::fieldViewHeight;
  void GetVisibleCellRange(int& firstColumn, int& firstRow, int& columnSpan, int& rowSpan) const {
    view.GetVisibleCellRange(firstColumn, firstRow, columnSpan, rowSpan);
  }
  void GetVisibleCellRect(int& column, int& row, int& columns, int& rows) const {
    view.GetVisibleCellRect(column, row, columns, rows);
  }
  int ScreenToCell(const Point& p, int& column, int& row) const { return view.ScreenToCell(p, column, row); }
  static void GetTileUV(const Texture2D& texture, int n, float& uLeft, float& uRight,
                        float& vBottom, float& vTop, int margin) {
    FieldView::GetTileUV(texture, n, uLeft, uRight, vBottom, vTop, margin);
  }
  void UpdateReceiverUV(EnergyReceiver& receiver) const { view.UpdateReceiverUV(receiver); }
  bool MapPictureCorner(int& a, int& b) const { return view.MapPictureCorner(a, b); }
  bool MapLayout(float a, float b, float& scale, float& x0, float& y0) const {
    return view.MapLayout(a, b, scale, x0, y0);
  }

  // ---- Statistics and distance grids (LevelStatistics.cpp) ----
  // The statistics of one removed chain of n cells (switch).
  void CountRemovedChain(int cells);
  void ComputeFieldLength();
  void WriteLevelStatistics();
  // Play log (PlayLog.cpp)
  void WriteLevelLog(const std::string& logLevelName);
  static std::string FormatHex4(int32_t value);

  // ---- Particle pool (ParticlePool.cpp; the pool's own operations are the energy
  // network's) ----
  // Takes the next free slot of the ring for sub-position (i, j); only while fewer than
  // 4000 particles live.
  FieldParticle* SpawnParticle(int subColumn, int subRow);
  // Cells, chips, pool and sub-grid emptied for a new level; blocked slots stay blocked.
  void ResetCellGrid();
  // Seconds each chip stays near the energy front's value (the play log's column).
  void UpdateRemovalCounters(float dt);

  // ---- The frame's steps (FieldUpdate.cpp) ----
  // What one pass over the chips found: whether every chip stood still, how many cells hold
  // energy, the columns whose ice broke (each once, in increasing order) and the cells
  // whose bonus is due.
  struct ChipPass {
    bool settled = true;
    int filling = 0;
    std::vector<int> refills;
    std::vector<CellPos> bonuses;
  };
  ChipPass UpdateChips(float dt);
  void UpdateLevelEndFade(float dt);
  void UpdateScoreCounter(float dt);
  // The numbered steps of Update; PrepareDrawing follows them on every path.
  void UpdateFrameSteps(float dt);
  // What the frame will be drawn with: the backdrop's parallax offset, the tube's fraction
  // and whether the fish swim in the deep water (kept in `nextFrame`).
  void PrepareDrawing();
  // Once the frame was drawn (`frameDrawn`), its values become the ones the update and the
  // input read (`drawOffsetX`, `drawOffsetY`, `tubeFraction`; the deep water's fish go
  // deepest first); a field that is never drawn keeps them as they are, and with them the
  // generator's draws that the tube's bubbles and the fish make.
  void SettleDrawnFrame();
  struct DrawnFrame {
    float offsetX = 0, offsetY = 0, tubeFraction = 0;
    bool deepWater = false;
  };
  // Bubbles rising in the shallow-water styles, the fish and the decorations.
  void UpdateScenery(float dt);
  void UpdateTimeOutWarnings();
  // The tail picture's point after the guide, with its swing.
  void UpdateTail(float dt);
  void UpdateReceivers(float dt);
  // The time bonus after a completed level: the last receiver's time drains into points.
  void UpdateTimeBonus(float dt);
  // A view move toward the energy front once it has gone far enough.
  void FollowEnergyFront();
  void StartViewMove(float speed);
  void UpdateBonusAccent(Chip& chip, float dt);
  // The level end (LevelEnd.cpp); virtual so that tests can count them.
  virtual void StartLoseSequence();
  virtual void StartCompleteSequence();
  // The step player of the level end: the next step with its entry action, the frame's
  // step, and a message offered to a waiting step (true when it was the awaited one and is
  // consumed).
  void NextLevelEndStep();
  void UpdateLevelEndSteps(float dt);
  bool OfferLevelEndMessage(const Message& message);

  // ---- Messages (FieldMessages.cpp) ----
  // The first level's tour of the energy and the receiver by the fairy.
  void ContinueFirstLevelHint();
  // "GetColors": the chip kinds of the editor's chip selecter become the level's set.
  void TakeChipSetFromSelecter();
  // "RyushkaSelected": the decoration chosen in the editor's list, placed mid-view.
  void AddSelectedRyushka();

  // ---- The energy (EnergyFlow.cpp) ----
  // A particle of that energy at the sub-position, or a pending spawn while the pool is full.
  void SpawnEnergy(int subColumn, int subRow, float energy);
  void StepEnergy(float dt);
  // The quadrants and the cell fill up once they reached their counts; true in the frame
  // the cell becomes full (its bonus is then due), which also starts the first receiver's
  // timer.
  bool FillCellEnergy(Chip& chip, float dt);
  // FillCellEnergy for every chip, then the due cell bonuses fire.
  void UpdateEnergyFill(float dt);
  // One earth layer of the cell is gone; the last one opens its slots and lets saturated
  // energy next to it flood in.
  void LowerEarth(int column, int row);
  void BeginEnergy();
  // The player released a chain.
  void RemoveChain(const ChainCells& releasedChain);

  // ---- Controllers (GameField.cpp): unlinks and deletes the controllers still linked to
  // the field (its destructor calls it; the manager no longer runs them).
  void DiscardControllers();

  // ---- Chains, strikes and refills (Chains.cpp) ----
  // Rebuilds `chainColours` and `foundChains` for the visible cells (nothing while the
  // opening flight or a camera move runs).
  void SearchChains();
  // Stops the wobble of the chain's chips (and of the 7 x 7 block round the last one for a
  // chain of four or more) and empties `chain`.
  void ClearChain();
  // One strike on a cell: ice starts breaking, or the earth is hit (lowered by a second
  // strike, never below 1).
  void ClearEarth(int column, int row, float value, bool sound);
  // Compacts a column and fills it up with falling new chips.
  void RefillColumn(int column, bool animate, float startDelay);

  // ---- Look by style (FieldLook.cpp) ----
  // Binds the textures of style 0..15 by role; any other index is ignored with a log line.
  void SetStyle(int style);
  // Decodes ahead the textures SetStyle will upload for the level (none for a differences
  // level, which the start passes over into the next chapter).
  void PrepareStyle(int level);
  // The level is left: the current style's pictures, its caustic frames and fish and the
  // energy frames leave the device. The style stays chosen; SetStyle brings them back.
  void ReleaseLevelPictures();
  // The 32 frames prefix + "_001.jpg" .. "_032.jpg" into `styleTextures`.
  void LoadCausticFrames(const std::string& prefix);
  // The rim decals of the empty positions around the cells.
  void BuildScopeDecals();
  // The strata pieces of each earth corner code (once, at construction).
  void BuildEdgePieces();
  // The overview map's cell and border quads, and its energy quads.
  void BuildMapGeometry();
  void BuildMapEnergy();

  // ---- Drawing: the view's (fieldview/FieldView.h); the field passes its controllers'
  // draw passes on (ControllerPasses.cpp, a seam of the controllers). The single steps are
  // reached through the field as well.
  void DrawControllerPass(int pass) const override;
  using SlotBlock = FieldView::SlotBlock;
  void DrawBackdrop(float parallax) const { view.DrawBackdrop(parallax); }
  void DrawRyushki(int fromLevel, int toLevel) const { view.DrawRyushki(fromLevel, toLevel); }
  void DrawGround(const SlotBlock& block) const { view.DrawGround(block); }
  void DrawEnergyLayer(float alpha, bool withParticles) const { view.DrawEnergyLayer(alpha, withParticles); }
  void DrawEnergyHighlight(float alpha) const { view.DrawEnergyHighlight(alpha); }
  void DrawEdges(const SlotBlock& block) const { view.DrawEdges(block); }
  void DrawWalls(const SlotBlock& block) const { view.DrawWalls(block); }
  void DrawScopeDecals() const { view.DrawScopeDecals(); }
  void DrawStrata(const SlotBlock& block) const { view.DrawStrata(block); }
  void DrawChips(int layer) const { view.DrawChips(layer); }
  void DrawBonusTargetRings() const { view.DrawBonusTargetRings(); }
  void DrawBonusPictures() const { view.DrawBonusPictures(); }
  void DrawBonusIcon(int kind, float value, float clock) const { view.DrawBonusIcon(kind, value, clock); }
  void DrawChainHighlight(const ChainCells& entries) const { view.DrawChainHighlight(entries); }
  void DrawChainArrows(float alpha, float speed, const ChainCells& entries,
                       size_t count = static_cast<size_t>(-1)) const {
    view.DrawChainArrows(alpha, speed, entries, count);
  }
  void DrawReceivers() const { view.DrawReceivers(); }
  void DrawBonusPicture(int n, float timer) const { view.DrawBonusPicture(n, timer); }
  void DrawOverlays() const { view.DrawOverlays(); }
  void DrawPanel() const { view.DrawPanel(); }
  void DrawBonusSlots() const { view.DrawBonusSlots(); }
  void DrawProbirka(float fraction) const { view.DrawProbirka(fraction); }
  void DrawMapScreen() const { view.DrawMapScreen(); }
  void DrawTipArrow() const { view.DrawTipArrow(); }
  int MapSourceDirection() const { return view.MapSourceDirection(); }

  // ---- The test tube's bubbles (TubeBubbles.cpp) ----
  void ResetTubeBubbles();
  void UpdateTubeBubbles(float dt);

  // ---- Statistics panel and letter texts (LevelEnd.cpp) ----
  // The six values of a won level into the statistics panel; the time bonus goes to the
  // scores first.
  void FillStatisticsPanel();
  // The frame's step of the shown statistics panel and texts (the flying-letter lines
  // until they are finished).
  void UpdateLevelEndTexts(float dt);

  // ---- Seams filled by the later parts of the field; each has a body in its own file ----
  // LevelStart.cpp
  void FillChipsAtRandom();
  void ResetReceiverCells(bool restoring = false);
  void PrepareFirstLevelChain();
  // The player's current level: loaded, dealt, prepared, and its opening started.
  void StartLevel();
  // The next of `levelNames`, dealt and prepared, without title, controllers or messages.
  void StartDemoLevel();
  void RebuildCellTable();
  // The opening flight over the level (MoveFieldOnStart); it ends by starting the energy.
  void StartOpeningFlight();
  // EnergyFlow.cpp
  void BuildEnergyColourRamp();
  // FieldTips.cpp
  // The per-level reset before a level is played: tips, timed events, flags, slots,
  // receivers' timers, the view on the source. The level start marks the level running.
  void PrepareLevel();
  // The level's looped tracks (the receiver's answer, the time-out music) fade out: the level
  // ends, restarts or is left while they play.
  void FadeOutLevelTracks();
  // True when the event is done (shown, shown before, or cannot apply); false: try again.
  bool ShowLevelWiseTip(TimedEvent& event);
  // The tutorial tip of a kind (0..13); true when the fairy was sent out with it. column and
  // row receive the cell a search found (callers pass 0).
  bool ShowTip(int kind, int column = 0, int row = 0, bool interruptChain = false);
  // The tutorial tips in their fixed order; true when one was shown.
  bool CheckTips();
  // The visible cell of a kind (1 ice, 3 rubbish, 4 stone, 6 cell bonus param, 7 earth
  // corner) that scores lowest (row minus the distance from the centre column).
  bool FindTipCell(int& column, int& row, int kind, int param) const;
  bool FindTipCellCentral(int& column, int& row, int kind, int param) const;
  bool AskDisableHints();
  void ShowWiseTipAfterLevel();
  void ShowBonusTip(int bonus);
  void UpdateFirstLevelDemo(float dt);
  void UpdateFaerieHead(float dt);
  void UpdateSourceAccent(float dt);
  // BonusPanel.cpp
  // The level's slots: one per five levels, at most four.
  void RebuildBonusSlots();
  // A chain of that kind and length was removed: charges its slot. Virtual so that tests
  // can watch the chain removal's calls.
  virtual void AddBonusToPanel(int chipKind, int chainLength);
  // A click on the panel: picks up, puts back or swaps a bonus; true when it was taken.
  bool SelectPanelBonus();
  void CancelBonus(int slot);
  void UpdateBonusTooltip(float dt);
  // The ripple and ring of the chain being built, its shaking, and the lights of its slot.
  void UpdateChainFeedback(float dt);
  // LevelStart.cpp: the level score, the points of this level and the player's score grow.
  void AddScore(int points);
  // The bomb after a long chain and the firing of a cell bonus (virtual, as above).
  virtual void ExplodeBomb(int column, int row, int radius, bool clearEarth,
                           const std::string& sample, const std::string& effect);
  virtual void DoLineBonus(int column, int row, int kind);
  // The panel bonuses on targets the click handler checked (virtual, so that tests can
  // watch the aiming).
  virtual void DoSpadeBonus(int column, int row);
  virtual void DoBombBonus(int column, int row);
  virtual void DoSwapBonus(int column1, int row1, int column2, int row2);
  virtual void DoReshuffleBonus();
  // MoveHint.cpp
  void UpdateMoveHint(float dt);
  // The no-moves clock: a second without a possible move reshuffles the field.
  void UpdateNoMovesTest(float dt);
  // New kinds for the visible chips until a chain of three exists; false (nothing changed)
  // when 21 deals found none or the level has no chip kinds.
  bool Reshuffle(float delay);
  void ReshuffleNoMoves();
  // "DoBonus4", the field blocked, the visible chips dealt again, and the fairy waving them
  // in; she unblocks the field and leaves with hideMessage.
  void ReshuffleWithFairy(const std::string& hideMessage);
  void ResetCellCounters();
  void UpdateGuide(float dt);
  void PauseControllers(const std::string& name);
  void ResumeControllers(const std::string& name);
  void FinishControllers(const std::string& name);
  void FinishFieldEffects();

  // =================== State of the facade itself ===================

  // Editing selections: an index into `checkPoints`, `receivers`, `ryushki`; the size of
  // the list means none (LevelFile.cpp).
  size_t editorSelectedCheckPoint = 0;
  size_t editorSelectedReceiver = 0;
  size_t editorSelectedRyushka = 0;
  // Running field controllers; each links itself in (FieldController.cpp).
  std::vector<FieldController*> controllers;
  // A copy of the cell under the pointer.
  Chip hoverChip;
  // The frame the update prepared for the drawing, and the drawing's mark that it drew it
  // (SettleDrawnFrame).
  DrawnFrame nextFrame;
  mutable bool frameDrawn = false;
  // The camera the decorations are given (each on joining the field): this field's scroll.
  const RyushkaCamera ryushkaCamera{scrollX, scrollY, fieldViewX, fieldViewY};
  // The drawing, which reads the parts above and asks the field for its controllers' passes.
  const FieldView view{*this, *this, *this, *this, *this, *this, *this, *this, *this};
  // The field's copy of "level.xml": read when first needed (a level loaded, or the file
  // changed by the field), so it is the file as it was before the field first changed it.
  // Unread until then; a document filled from elsewhere before that is kept.
  TiXmlDocument levelDocument;
  bool levelDocumentRead = false;
  TiXmlDocument& LevelDocument();

 protected:
  // FieldGrid.cpp: the chain, the energy particles and the running controllers let go of
  // the cells the board replaces.
  void ForgetChips() override;

 private:
  void Construct();
};

// Seconds since the last "ChipKnock": many chips landing together knock once per 0.1 s.
extern float knockSoundTimer;

// The most recently constructed field (the script bindings reach the field through it);
// cleared by the destructor of the field it points to.
extern GameField* currentField;

// The curve parameter t in [0, 1] at which the path reaches target: 16 bisection passes,
// answering early in passes 1 to 15 once within 1.0 of the target.
float FindSplineParameter(const SplinePath<float>& path, float target);
