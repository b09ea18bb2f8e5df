#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <tinyxml.h>

#include "field/BonusPanel.h"
#include "field/ChainRules.h"
#include "field/EnergyFlow.h"
#include "field/FieldBonuses.h"
#include "field/FieldLook.h"
#include "field/FieldTips.h"
#include "field/LevelEnd.h"
#include "field/LevelFile.h"
#include "field/LevelStart.h"
#include "field/LevelStatistics.h"
#include "field/MoveHint.h"
#include "field/PlayLog.h"
#include "field/SavedGame.h"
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
//   GameField itself   the widget's operations, the frame's steps, the controllers, the
//                      hovered cell, the test seams (virtual, forwarding to the rules)
//
// The rules that span parts are small classes of src/field, members of the field made after
// the view, each holding only the field (one header and source each):
//     LevelFile        "level.xml": load, load for the editor, save, delete; the editor's
//                      selections and the field's copy of the document
//     SavedGameFile    the level in progress in the player's saved game (SavedGame.h)
//     LevelStart       the deal, the receivers' cells, the per-level reset, the start and
//                      the opening flight
//     FieldLook        the style's pictures and geometry, the colour ramp, the scenery
//     EnergyFlow       spawning, spreading and filling, earth, a released chain
//     ChainRules       the chain search, strikes, refills
//     BonusPanel       the panel's slots, their charge, the selection and its targets
//     FieldBonuses     the bomb, the line, the panel bonuses, the resting accent
//     FieldTips        the fairy's tips, the demonstration, the guide's arrow and tail
//     MoveHint         the possible-move hint, the no-moves clock and the reshuffles
//     LevelEnd         the time-out, the time bonus, the end sequences and their steps
//     LevelStatistics  the statistics of the level and the distance grids
//     PlayLog          the log of a played level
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
  // The cell under a screen point, (-1, -1) outside the view or left of or below the field.
  CellPos CellUnderPoint(const Point& p) const;

  // ---- Grid, cells and records (FieldGrid.cpp) ----
  // Drops a chain in progress (release at the pointer), refreshes the hover marks (move at
  // the pointer) and adds one block.
  void BlockField();

  // ---- Construction helpers (GameField.cpp, FieldSettings.cpp) ----
  void ReadFieldSettings(const std::string& fileName);

  // TimedEvents.cpp
  void UpdateTimedEvents(float dt);

  // ---- View fitting, and the camera smoothed while the play runs (FieldCamera.cpp) ----
  bool FitCameraTarget(float& x, float& y) const;
  void SmoothCamera(float dt);
  void SetScrollX(float x);
  void SetScrollY(float y);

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
  void UpdateReceivers(float dt);
  // A view move toward the energy front once it has gone far enough.
  void FollowEnergyFront();
  void StartViewMove(float speed);
  // The level end's sequences; virtual so that tests can count them.
  virtual void StartLoseSequence() { levelEnd.StartLoseSequence(); }
  virtual void StartCompleteSequence() { levelEnd.StartCompleteSequence(); }

  // ---- Controllers (GameField.cpp): unlinks and deletes the controllers still linked to
  // the field (its destructor calls it; the manager no longer runs them).
  void DiscardControllers();

  // ---- Drawing: the view's (fieldview/FieldView.h, reached as `view`); the field passes
  // its controllers' draw passes on (ControllerPasses.cpp, a seam of the controllers).
  void DrawControllerPass(int pass) const override;

  // ---- Seams filled by the later parts of the field; each has a body in its own file ----
  // The bonus panel's (BonusPanel.h): a chain of that kind and length was removed, its slot
  // is charged. Virtual so that tests can watch the chain removal's calls.
  virtual void AddBonusToPanel(int chipKind, int chainLength) {
    bonusPanel.AddBonusToPanel(chipKind, chainLength);
  }
  // LevelStart.cpp: the level score, the points of this level and the player's score grow.
  void AddScore(int points);
  // The bonuses' firing (FieldBonuses.h). The bomb after a long chain and the firing of a
  // cell bonus (virtual, as above).
  virtual void ExplodeBomb(int column, int row, int radius, bool clearEarth,
                           const std::string& sample, const std::string& effect) {
    bonuses.ExplodeBomb(column, row, radius, clearEarth, sample, effect);
  }
  virtual void DoLineBonus(int column, int row, int kind) { bonuses.DoLineBonus(column, row, kind); }
  // The panel bonuses on targets the click handler checked (virtual, so that tests can
  // watch the aiming).
  virtual void DoSpadeBonus(int column, int row) { bonuses.DoSpadeBonus(column, row); }
  virtual void DoBombBonus(int column, int row) { bonuses.DoBombBonus(column, row); }
  virtual void DoSwapBonus(int column1, int row1, int column2, int row2) {
    bonuses.DoSwapBonus(column1, row1, column2, row2);
  }
  virtual void DoReshuffleBonus() { bonuses.DoReshuffleBonus(); }
  // MoveHint.cpp: the field's controllers by name.
  void PauseControllers(const std::string& name);
  void ResumeControllers(const std::string& name);
  void FinishControllers(const std::string& name);
  void FinishFieldEffects();

  // =================== State of the facade itself ===================

  // Running field controllers; each links itself in (FieldController.cpp).
  std::vector<FieldController*> controllers;
  // A copy of the cell under the pointer.
  Chip hoverChip;
  // The frame the update prepared for the drawing, and the drawing's mark that it drew it
  // (SettleDrawnFrame).
  DrawnFrame nextFrame;
  mutable bool frameDrawn = false;
  // The camera the decorations are given (each on joining the field): this field's scroll.
  const RyushkaCamera ryushkaCamera{scrollX, scrollY, FieldView::fieldViewX, FieldView::fieldViewY};
  // The drawing, which reads the parts above and asks the field for its controllers' passes.
  const FieldView view{*this, *this, *this, *this, *this, *this, *this, *this, *this};

  // ---- Rules (see the map above) ----
  LevelFile levelFile{*this};
  SavedGameFile savedGame{*this};
  LevelStart levelStart{*this};
  FieldLook look{*this};
  EnergyFlow energyFlow{*this};
  ChainRules chains{*this};
  BonusPanel bonusPanel{*this};
  FieldBonuses bonuses{*this};
  FieldTips tips{*this};
  MoveHint moveHint{*this};
  LevelEnd levelEnd{*this};
  LevelStatistics levelStatistics{*this};
  PlayLog playLog{*this};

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
