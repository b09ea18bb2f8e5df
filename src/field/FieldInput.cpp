// Pointer input on the field: building chains with the mouse, aiming the panel bonuses,
// the map buttons and overlay.
#include <algorithm>
#include <cmath>
#include <string>

#include "field/GameField.h"
#include "field/TextControllers.h"
#include "fieldview/FieldSound.h"
#include "fieldview/Fish.h"
#include "gameinfo/GameInfo.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "kernel/ControllerManager.h"
#include "kernel/Faerie.h"
#include "kernel/HtmlLog.h"
#include "kernel/Input.h"
#include "kernel/Message.h"
#include "render/ParticleEffect.h"

using FieldGeometry::kCellSize;

namespace {

constexpr int kRightButton = 1;
constexpr int kSpade = 0, kBomb = 1, kSwap = 2, kReshuffle = 3;
const char* const kFirstLevelStart = "FIRST_LEVEL_START";

bool RightButtonPress() { return Mouse().button == kRightButton; }
bool RightButtonHeld() { return Mouse().pressed && Mouse().button == kRightButton; }

bool HintBoxOpen() { return GetGameInfo().HintState().hintOnScreen; }
// The first level's opening box: while it shows, the field takes the demonstration's
// presses even though the tip blocks it.
bool FirstLevelBoxOpen() {
  const HintWidgetState& hint = GetGameInfo().HintState();
  return hint.hintOnScreen && hint.shownHintId == kFirstLevelStart;
}

bool InView(const Point& p) {
  return p.x >= FieldView::fieldViewX && p.x < FieldView::fieldViewX + FieldView::fieldViewWidth &&
         p.y >= FieldView::fieldViewY && p.y < FieldView::fieldViewY + FieldView::fieldViewHeight;
}

// The hint box takes its messages directly; without the hint layer there is nobody to tell.
void TellHintBox(const Message& message) {
  Layer* layer = Core::GetGUIManager().getLayer("Hint");
  if (Widget* box = layer ? layer->getWidget("Hint") : nullptr) box->AcceptMessage(message);
}

void ShowInfoText(GameField* field, const std::string& id) {
  if (!id.empty()) Core::GetControllerManager().addController(new ShowToolInfoText(field, id));
}

bool Orthogonal(const CellPos& a, const CellPos& b) {
  return std::abs(a.column - b.column) + std::abs(a.row - b.row) == 1;
}
bool Diagonal(const CellPos& a, const CellPos& b) {
  return std::abs(a.column - b.column) == 1 && std::abs(a.row - b.row) == 1;
}

int IndexIn(const ChainCells& chain, const CellPos& cell) {
  const auto it = std::find(chain.begin(), chain.end(), cell);
  return it == chain.end() ? -1 : static_cast<int>(it - chain.begin());
}

void PlayChainSound(size_t length) {
  FieldSound::PlayPitched("AddChipInChain", 0.5f + 0.05f * static_cast<float>(length));
}

// The field's input rules, kept apart from the widget operations that dispatch to them.
class FieldInput {
 public:
  explicit FieldInput(GameField& f) : field(f) {}

  // The demonstration of the first level lets only its own cells be pressed.
  bool DemoBoxOpen() const { return field.demoText == kFirstLevelStart && HintBoxOpen(); }
  bool OutsideDemo(const CellPos& cell) const {
    return std::find(field.demoSteps.begin(), field.demoSteps.end(), cell) == field.demoSteps.end();
  }
  // A block holds the field, except for the first level's opening box, whose tour the
  // player plays along.
  bool Held() const { return (!FirstLevelBoxOpen() && field.blockCount > 0) || field.startMoveRunning; }

  bool AcceptsFirstPress() const {
    GameInfo& info = GetGameInfo();
    return DemoBoxOpen() || field.levelNumber > 0 || !info.isHintsEnabled() ||
           info.isHintShowed(kFirstLevelStart);
  }

  int ChainKind() const { return field.CellAt(field.chain.front().column, field.chain.front().row)->kind; }

  void StartNewChain(const CellPos& cell) {
    field.chains.ClearChain();
    field.chain.push_back(cell);
    FieldSound::PlayPitched("AddChipInChain", 0.55f);
  }

  // A cell that may join the chain by a drag.
  bool Joins(const CellPos& cell, int kind) const {
    if (cell.column < 0 || cell.row < 0 || cell.column >= field.columnCount || cell.row >= field.rowCount)
      return false;
    const Chip* chip = field.CellAt(cell.column, cell.row);
    return chip != field.noCell && !chip->falling && !chip->stone && !chip->raised && !chip->noColour &&
           chip->kind == kind && Orthogonal(cell, field.chain.back()) && IndexIn(field.chain, cell) < 0;
  }

  // The last entry gives way to a cell diagonal to it that touches the entry before.
  bool ReplaceLastDiagonally(const CellPos& cell) {
    ChainCells& chain = field.chain;
    if (chain.size() < 2 || !Diagonal(cell, chain.back()) || !Orthogonal(cell, chain[chain.size() - 2]))
      return false;
    chain.back() = cell;
    PlayChainSound(chain.size());
    return true;
  }

  void PressChip(const CellPos& cell, Chip& w) {
    if (w.noColour || w.stone || !w.HoldsColour()) return;
    const bool demoOnly = (FirstLevelBoxOpen() && GetGameInfo().isHintsEnabled()) || DemoBoxOpen();
    if (demoOnly && OutsideDemo(cell)) return;
    if (w.falling || w.raised) return;
    field.chainInProgress = true;
    field.pressColumn = cell.column;
    field.pressRow = cell.row;
    field.chainReleaseArmed = false;
    ChainCells& chain = field.chain;
    if (chain.empty()) return StartNewChain(cell);
    if (chain.back() == cell) {
      field.chainReleaseArmed = true;  // the last chip pressed again finishes the chain
      return;
    }
    const int index = IndexIn(chain, cell);
    const int kind = ChainKind();
    if (index >= 0 && w.kind == kind) {
      chain.resize(static_cast<size_t>(index) + 1);
      return;
    }
    if (w.kind != kind) return StartNewChain(cell);
    if (Orthogonal(cell, chain.back())) {
      chain.push_back(cell);
      PlayChainSound(chain.size());
      return;
    }
    if (!ReplaceLastDiagonally(cell)) StartNewChain(cell);
  }

  void DragTo(const Point& p) {
    if (RightButtonHeld()) {
      field.chainInProgress = false;
      field.chainReleaseArmed = false;
      field.chains.ClearChain();
      return;
    }
    if (!InView(p)) return;
    const CellPos cell = field.CellUnderPoint(p);
    // One row more than the columns: over the empty slot above the top row the chip below
    // can still be reached.
    if (cell.column < 0 || cell.row < 0 || cell.column >= field.columnCount || cell.row > field.rowCount)
      return;
    if (DemoBoxOpen() && OutsideDemo(cell)) return;
    if (cell.column != field.pressColumn || cell.row != field.pressRow) field.chainReleaseArmed = true;
    const Chip& w = *field.CellAt(cell.column, cell.row);
    if (w.falling || w.raised || w.stone) return;
    const int kind = ChainKind();
    const int index = IndexIn(field.chain, cell);
    if (index >= 0 && w.kind == kind && !w.noColour) {
      field.chain.resize(static_cast<size_t>(index) + 1);  // back over the chain: no sound
      return;
    }
    // A fast drag may skip a cell: the pointer's cell, then its neighbours.
    const CellPos candidates[] = {cell, CellPos(cell.column - 1, cell.row), CellPos(cell.column, cell.row + 1),
                                  CellPos(cell.column + 1, cell.row), CellPos(cell.column, cell.row - 1)};
    for (const CellPos& candidate : candidates)
      if (Joins(candidate, kind)) {
        field.chain.push_back(candidate);
        PlayChainSound(field.chain.size());
        return;
      }
    if (w.kind == kind) ReplaceLastDiagonally(cell);
  }

  // Answers whether the press ends here (taken); false goes on with the cell rules.
  bool TargetSwap(const CellPos& cell, const Chip& w) {
    const bool valid = field.IsPlainCell(&w) && w.ice == 0;
    const CellPos first(field.bonusTargetColumn, field.bonusTargetRow);
    if (valid && first.column < 0) {
      field.bonusTargetColumn = cell.column;
      field.bonusTargetRow = cell.row;
      if (GetGameInfo().isFirstUsingBonus(kSwap)) {
        TellHintBox(Message("Hide"));
        TellHintBox(Message("Show", "BONUS_TIP21"));
      }
      FieldSound::Play("ChipSelect");
      return true;
    }
    if (valid && cell == first) {
      ClearSwapTarget();
      FieldSound::Play("ChipSelect");
      return true;
    }
    if (valid && w.kind == field.CellAt(first.column, first.row)->kind) {
      FieldSound::Play("ChipWrongSelect");
      return false;
    }
    if (valid) {
      field.DoSwapBonus(first.column, first.row, cell.column, cell.row);
      ClearSwapTarget();
      field.selectedBonus = -1;
      FieldSound::Play("ChipSelect");
      return true;
    }
    if (&w != field.noCell) {
      const bool noChip = !w.IsPlain();
      ShowInfoText(&field, noChip ? "Bonus3InfoText2" : "Bonus3InfoText1");
    }
    FieldSound::Play("ChipWrongSelect");
    return false;
  }

  // "None" is any negative column; one value for it keeps every reader agreeing.
  void ClearSwapTarget() {
    field.bonusTargetColumn = -1;
    field.bonusTargetRow = -1;
  }

  void TargetPanelBonus(const CellPos& cell, Chip& w) {
    switch (field.selectedBonus) {
      case kSpade:
        if (SpadeCanDig(cell, w)) {
          field.DoSpadeBonus(cell.column, cell.row);
          field.selectedBonus = -1;
        } else {
          RefuseSpade(w);
        }
        return;
      case kBomb:
        if (!w.noColour || w.bonusKind >= 0) {
          field.DoBombBonus(cell.column, cell.row);
          field.selectedBonus = -1;
        } else {
          FieldSound::Play("ChipWrongSelect");
        }
        return;
      default:  // the swap after a wrong press; the reshuffle acts on release
        return;
    }
  }

  bool SpadeCanDig(const CellPos& cell, const Chip& w) const {
    return w.wall > 0 && field.IsPlayableCell(cell.column, cell.row, false, true) && w.ice == 0;
  }

  void RefuseSpade(const Chip& w) {
    FieldSound::Play("ChipWrongSelect");
    std::string id;
    if (w.noColour || w.wall == 0) id += "Bonus1InfoText1";
    if (!w.noColour && w.ice > 0) id += "Bonus1InfoText2";
    if (!w.noColour && w.stone) id += "Bonus1InfoText3";
    ShowInfoText(&field, id);
    Faerie& faerie = GetFaerie();
    if (!faerie.IsShown() || ++field.wrongSpadeClicks != 3) return;
    // The third miss while the fairy watches: she explains what the spade digs.
    faerie.ClearJobs();
    HintRequest step;
    step.type = HintRequest::kPlay;
    step.SetPlay("Idle", -1);
    step.SetHint(0.0f, "BONUS_TIP0a", false, Handle<Widget>(), Message());
    step.SetHintFreezeTime(0.0f);
    faerie.AddJob(step);
  }

  GameField& field;
};

}  // namespace

CellPos GameField::CellUnderPoint(const Point& p) const {
  if (!InView(p)) return CellPos(-1, -1);
  // Left of or below the field's origin is no cell (integer division would give 0 there).
  const int x = static_cast<int>(scrollX) + p.x - FieldView::fieldViewX;
  const int y = static_cast<int>(scrollY) + p.y - FieldView::fieldViewY;
  return CellPos(x < 0 ? -1 : x / kCellSize, y < 0 ? -1 : y / kCellSize);
}

bool GameField::MouseDown(const Point& p) {
  if (levelCompleted && statsOnScreen) {
    tips.ShowWiseTipAfterLevel();
    return false;
  }
  if (mapButtons.MouseDown(p)) return true;
  if (mapShown) {
    closeMapButtons.MouseDown(p);
    return true;
  }
  FieldInput input(*this);
  if (!FirstLevelBoxOpen() && blockCount > 0) return false;
  if (startMoveRunning || levelWon || levelLost) return false;
  if (!playStarted) {
    if (!input.AcceptsFirstPress()) return false;
    playStarted = true;
    GetGameInfo().setSavedInfo(1);
    // From here on leaving the level saves it.
    Log().Print("level " + levelName + ": play started");
  }
  if (bonusPanel.SelectPanelBonus()) {
    FieldSound::Play("ClickBonus");
    return true;
  }
  if (const FieldStyle* style = CurrentStyle())
    if (style->name == "WaterDragon" || style->name == "WaterUndine") {
      SettleDrawnFrame();
      const Point at(static_cast<int>(p.x + drawOffsetX), static_cast<int>(p.y + drawOffsetY));
      for (auto& fish : fishes) fish->OnMouseOver(at);
    }
  if (!InView(p)) return true;
  const CellPos cell = CellUnderPoint(p);
  Chip* w = CellAt(cell.column, cell.row);
  if (selectedBonus == kSwap && input.TargetSwap(cell, *w)) return true;
  if (w == noCell) return true;
  if (RightButtonPress()) {
    chainInProgress = false;
    chainReleaseArmed = false;
    chains.ClearChain();
    return true;
  }
  w->pressMark = false;
  if (selectedBonus >= 0)
    input.TargetPanelBonus(cell, *w);
  else
    input.PressChip(cell, *w);
  return true;
}

void GameField::MouseMove(const Point& p) {
  mapButtons.MouseMove(p);
  if (mapShown) {
    closeMapButtons.MouseMove(p);
    return;
  }
  if (levelWon || levelLost) {
    bonusPanel.HoverBonusSlots(Point(-1, -1));
    return;
  }
  bonusPanel.HoverBonusSlots(p);
  FieldInput input(*this);
  if (input.Held()) return;
  const CellPos cell = CellUnderPoint(p);
  if (cell.column >= 0 && cell.row >= 0 && cell.column < columnCount && cell.row < rowCount) {
    Chip* w = CellAt(cell.column, cell.row);
    hoverChip = *w;
    if (w != noCell && !w->hover) {
      w->hover = true;
      w->hoverTime = 0.0f;
    }
  }
  if (chainInProgress && !chain.empty()) input.DragTo(p);
}

void GameField::MouseUp(const Point& p) {
  mapButtons.MouseUp(p);
  if (mapShown) closeMapButtons.MouseUp(p);
  FieldInput input(*this);
  if (input.Held()) return;
  if (chainReleaseArmed) {
    const ChainCells released = chain;  // the removal may clear the field's own chain
    energyFlow.RemoveChain(released);
    chains.ClearChain();
  }
  chainInProgress = false;
  if (selectedBonus == kReshuffle) {
    DoReshuffleBonus();
    selectedBonus = -1;
  }
}

void GameField::ShowMap() {
  if (levelWon || levelLost || mapShown) return;
  AcceptMessage(Message("Pause"));
  look.BuildMapGeometry();
  look.BuildMapEnergy();
  mapShown = true;
  mapFade = 0.0f;
  mapFadeSpeed = 1.0f;
  bookGlow = mapEffects.CreateEffect("BookGlow" + std::to_string(GetGameInfo().getLevel() / 20 + 1));
  if (bookGlow) {
    bookGlow->x = 74.0f;
    bookGlow->y = 429.0f;
    bookGlow->Reset();
  }
}

void GameField::HideMap() {
  if (!mapShown) return;
  AcceptMessage(Message("Continue"));
  mapFade = 1.0f;
  mapFadeSpeed = -1.0f;
}

// One more press and release at the same point.
void GameField::MouseDoubleClick(const Point& p) {
  MouseDown(p);
  MouseUp(p);
}
