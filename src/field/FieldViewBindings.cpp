#include "field/FieldViewBindings.h"

#include "fieldmodel/CellBonusKinds.h"
#include "field/Destroyers.h"
#include "field/GameField.h"
#include "field/SignalControllers.h"
#include "field/TextControllers.h"
#include "field/ViewDressing.h"
#include "fieldview/Fish.h"
#include "fieldview/LetterTexts.h"
#include "fieldview/LevelStatsPanel.h"
#include "fieldview/LoseLifeText.h"
#include "kernel/Controller.h"
#include "kernel/ControllerManager.h"
#include "kernel/LuaBindings.h"
#include "kernel/MessageManager.h"
#include "kernel/Xml.h"

namespace {

// Moves the shown field's clocks while its own update leaves them standing, and every
// `stop` seconds asks the layer's script for the tour's next stop ("FieldViewNext").
class FieldViewTour : public IController {
 public:
  explicit FieldViewTour(float stop) : IController("FieldViewTour"), stop_(stop) {}
  void Update(float dt) override {
    time_ += dt;
    if (GameField* field = currentField) {
      // Once the field's update moves its own clock the tour leaves it alone.
      if (field != field_ || field->fieldTime == lastTime_) field_view::Animate(*field, dt);
      field_ = field;
      lastTime_ = field->fieldTime;
    }
    if (stop_ > 0.0f && time_ >= nextStop_) {
      nextStop_ += stop_;
      Core::GetMessageManager().putMessage(Message("FieldViewNext"));
    }
  }
  bool IsFinished() override { return false; }

 private:
  float stop_;
  float nextStop_ = 0.0f;
  GameField* field_ = nullptr;
  float lastTime_ = -1.0f;
};

// The level from the field's "level.xml", or from another file of that form.
bool FieldViewShow(const std::string& level, const std::string& file) {
  GameField* field = currentField;
  if (!field) return false;
  if (!file.empty() && !LoadXmlFile(field->levelFile.levelDocument, file)) return false;
  return field_view::ShowLevel(*field, level);
}

// "x y kind wall hover": where the centre of the cell shows in the window (y down) and what
// it holds; "" for a position without a cell.
std::string FieldViewCell(int column, int row) {
  GameField* field = currentField;
  if (!field || !field->HasCell(column, row)) return "";
  const Chip& cell = *field->CellAt(column, row);
  const int x = static_cast<int>(44 * column + 22 + FieldView::fieldViewX - field->scrollX);
  const int y = static_cast<int>(600 - (44 * row + 22 + FieldView::fieldViewY - field->scrollY));
  return std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(cell.kind) + " " +
         std::to_string(cell.wall) + " " + (cell.hover ? "1" : "0");
}

// The style's name, or "" when there is no field or no such style.
std::string FieldViewStyle(int index) {
  GameField* field = currentField;
  if (!field) return "";
  field->look.SetStyle(index);
  if (field->styleIndex != index) return "";
  field->look.BuildScopeDecals();
  return field->styles[index].name;
}

// "x y" of the first fish in the backdrop's space, "" without one.
std::string FieldViewFish() {
  GameField* field = currentField;
  if (!field || field->fishes.empty()) return "";
  const Fish& fish = *field->fishes.front();
  return std::to_string(static_cast<int>(fish.pathX.getGlobalFrame(fish.pathTime))) + " " +
         std::to_string(static_cast<int>(fish.pathY.getGlobalFrame(fish.pathTime)));
}

void FieldViewMap(bool open) {
  GameField* field = currentField;
  if (!field) return;
  if (open) {
    field->look.BuildMapGeometry();
    field->look.BuildMapEnergy();
    field->mapShown = true;
    field->mapFade = 0.0f;
    field->mapFadeSpeed = 1.0f;
  } else if (field->mapShown) {
    field->mapFade = 1.0f;
    field->mapFadeSpeed = -1.0f;
  }
}

void FieldViewChain(int length) {
  if (currentField) field_view::BuildChain(*currentField, length);
}

// The receivers' end-of-level glow switched on (from the start) or off.
void FieldViewEndGlow(bool on) {
  if (GameField* field = currentField) {
    field->levelEndFadeOn = on;
    field->levelEndFade = 0.0f;
  }
}

// Starts the field's timed effects on the layer's level: "remove" the chain built by
// FieldViewChain along its ribbon, "line" a horizontal line bonus from the chain's first
// cell, "captions" the time-up caption, a praise picture, a tool tip and "START", "hint"
// the highlight of the first possible move; "title", "complete", "loselife" and "stats" the
// level's letter texts and its statistics over a veil, one at a time ("texts off" hides them).
void FieldViewEffect(const std::string& what) {
  GameField* field = currentField;
  if (!field) return;
  auto start = [](FieldController* c) { Core::GetControllerManager().addController(c); };
  if (what == "remove" && field->chain.size() >= 3) {
    start(new SequenceDestroyer(field->chain, field));
    field->chain.clear();
  } else if (what == "line") {
    const CellPos at = field->chain.empty() ? CellPos(2, 2) : field->chain.front();
    const CellBonusKind& horizontal = kCellBonusKinds[static_cast<int>(CellBonus::Horizontal)];
    auto* bonus = new LineBonus(at.column, at.row, 20, field, horizontal.sourceTileA, horizontal.sourceTileB);
    for (const CellBonusTile& flame : horizontal.flames) bonus->AddFlame(flame.dx, flame.dy, flame.tile);
    start(bonus);
  } else if (what == "captions") {
    start(new ShowTimeUp(field));
    start(new ShowLongChainText(field, 400.0f, 420.0f, 2, 0.0f));
    start(new ShowToolInfoText(field, "MapButtonTip"));
    start(new StartText(400, 345, field));
    start(new ScoreLevi(600, 300, field, "+100", "Windsor18", 0, 0.0f));
  } else if (what == "title") {
    field->levelTitleText->Start();
    field->levelTitleTextShown = true;
  } else if (what == "complete") {
    field->levelCompleteText->Start();
    field->levelCompleteTextShown = true;
  } else if (what == "loselife") {
    field->loseLifeText->Start();
    field->loseLifeTextShown = true;
  } else if (what == "stats") {
    field->veilOn = true;
    field->veilAlpha = 0.65f;
    field->levelEnd.FillStatisticsPanel();
    field->statsPanel->Show(Point(0, 0));
    field->statsPanelShown = true;
  } else if (what == "texts off") {
    field->veilOn = false;
    field->levelTitleTextShown = field->levelCompleteTextShown = false;
    field->loseLifeTextShown = field->statsPanelShown = false;
  } else if (what == "hint") {
    field->chains.SearchChains();
    if (!field->foundChains.empty()) start(new ShowMaybeMove(field->foundChains.front(), field));
  }
}

void FieldViewTourEvery(float seconds) { Core::GetControllerManager().addController(new FieldViewTour(seconds)); }

void RegisterFieldViewFunctions(lua_State* L) {
  using luabind::def;
  luabind::module(L)[def("FieldViewShow", &FieldViewShow), def("FieldViewStyle", &FieldViewStyle),
                     def("FieldViewCell", &FieldViewCell),
                     def("FieldViewFish", &FieldViewFish),
                     def("FieldViewMap", &FieldViewMap), def("FieldViewChain", &FieldViewChain),
                     def("FieldViewEndGlow", &FieldViewEndGlow), def("FieldViewTour", &FieldViewTourEvery),
                     def("FieldViewEffect", &FieldViewEffect)];
}

}  // namespace

void AddFieldViewLuaBindings() { AddLuaRegistration(LuaStep::kFreeFunctions, &RegisterFieldViewFunctions); }
