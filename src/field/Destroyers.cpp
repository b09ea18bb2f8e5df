/*
 * Drives two removal controllers on the field. SequenceDestroyer takes a released chain and
 * removes one cell per unit of progress in Update. It hands each chip to a ChipRemover and refills
 * a column once no chain cell is left in it. Its IsFinished then shows the score once, fires a
 * long chain's bomb once and waits for the ribbon to pass its end. LineBonus moves its flames a
 * cell at a time through Update and Advance, and refills the columns of vertical flames only in
 * IsFinished. Both write their state in Save, and Load reads it back in the same order, checking
 * ranges and rebuilding the ribbon, curves and particle effects that are not saved.
 */
#include "field/Destroyers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "field/GameField.h"
#include "field/RemovalControllers.h"
#include "field/TextControllers.h"
#include "fieldview/FieldDrawing.h"
#include "fieldview/FieldSound.h"
#include "fieldview/StatisticsSwitch.h"
#include "gameinfo/GameInfo.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "kernel/ControllerManager.h"
#include "kernel/Interpolation.h"
#include "kernel/Message.h"
#include "platform/Random.h"
#include "render/ParticleEffect.h"
#include "render/ResourceManager.h"
#include "render/Texture.h"

using namespace field_draw;
using FieldGeometry::kCellSize;

namespace {

// Random::Next as a float, for the ribbon jitter and the flame speed spread.
float Rand() { return static_cast<float>(Random::Next()); }

// Queues a new controller with the kernel's controller manager so it runs alongside the one that
// made it.
void Start(FieldController* controller) { Core::GetControllerManager().addController(controller); }

// The extra points of a long chain by its level 0..3.
int BonusScoreOf(int level) {
  static const int kBonusScores[4] = {0, 25, 50, 100};
  // The clamp keeps any level inside the table: level 2 gives 50, level 7 gives 100 and -1 gives
  // 0.
  return kBonusScores[std::clamp(level, 0, 3)];
}

}  // namespace

// ---------------------------------------------------------------- SequenceDestroyer

SequenceDestroyer::SequenceDestroyer(const std::vector<CellPos>& cells, GameField* owner)
    : FieldController("SequenceDestroyer", 20.0f, owner), remaining(cells), chainCells(cells) {
  // An empty chain leaves level, scoreText and the ribbon at their defaults, and IsFinished
  // returns true on its first call.
  if (cells.empty()) return;  // nothing to remove: it ends at once
  const int length = static_cast<int>(cells.size());
  // A chain released during the first level's opening tip carries the tip on.
  const HintWidgetState& hint = GetGameInfo().HintState();
  // Only a hint on screen is touched; the first-level tip is carried on, and the Hint widget is
  // hidden when its layer and widget exist.
  if (hint.hintOnScreen) {
    if (hint.shownHintId == "FIRST_LEVEL_START") field->AcceptMessage(Message("ContinueFirstLevelHint"));
    Layer* layer = Core::GetGUIManager().getLayer("Hint");
    if (Widget* box = layer ? layer->getWidget("Hint") : nullptr) box->AcceptMessage(Message("Hide"));
  }
  // The panel bonus takes the kind of the first cell's chip and the chain length.
  field->AddBonusToPanel(field->CellAt(cells.front().column, cells.front().row)->kind, length);
  // A nonzero level means a long chain: chips near the last cell are kept, and IsFinished sets off
  // a bomb of that size.
  level = field->GetLongChainLevel(length);
  lastColumn = cells.back().column;
  lastRow = cells.back().row;
  // This must run before the score text is built, because BuildRibbon sets scorePerCell.
  BuildRibbon();
  for (Chip& chip : field->chips) chip.wobble = {0.0f, 0.0f};
  // Example: a chain of 6 at level 2 gives bonusScore 50 and the text "+80" (50 + 5 × 6).
  bonusScore = BonusScoreOf(level);
  scoreText = "+" + std::to_string(bonusScore + scorePerCell * length);
  field->levelStatistics.CountRemovedChain(length);
}

// The loading constructor used by the registry: the fields keep their defaults until Load fills
// them.
SequenceDestroyer::SequenceDestroyer(GameField* owner)
    : FieldController("SequenceDestroyer", 1.0f, owner) {}

void SequenceDestroyer::BuildRibbon() {
  // scorePerCell is not saved, so it is set here, where both the new chain and Load pass.
  scorePerCell = 5;
  Texture2D* texture = GetResourceManager().GetResource("#Wonder1", false).get();
  // A missing texture leaves an empty handle.
  ribbonTexture = texture ? texture->GetHandle() : Handle<Texture2D>();
  ribbon = SplineRibbon();
  for (size_t i = 0; i < chainCells.size(); ++i) {
    const Chip& chip = *field->CellAt(chainCells[i].column, chainCells[i].row);
    const float jitterX = Rand() * 0.00048826562f - 8.0f;
    const float jitterY = Rand() * 0.00048826562f - 8.0f;
    // The first and last keys take 10 as their third value and the inner keys take 20.
    const bool end = i == 0 || i + 1 == chainCells.size();
    // The +22 on each axis is the same offset that SourceCentre adds to find a chip's centre.
    ribbon.AddKey(chip.position.x + chip.offset.x + 22.0f + jitterX,
                  chip.position.y + chip.offset.y + 22.0f + jitterY, end ? 10.0f : 20.0f);
  }
  ribbon.Build(50);
  ribbon.fadeWidth = 0.6f;
  ribbon.textureRepeat = 1.0f;
  ribbonPosition = 0.1f;
  // The ribbon crosses the whole chain a little faster than the cells are removed: at speed 20
  // with 10 cells it moves 2.1 a second.
  ribbonSpeed = speed / static_cast<float>(chainCells.size()) * 1.05f;
  ribbon.textureScroll = -4.0f * ribbonSpeed;
}

void SequenceDestroyer::Update(float dt) {
  ribbonPosition += dt * ribbonSpeed;
  ribbon.SetFadePosition(ribbonPosition);
  progress += dt * speed;
  // One unit of progress removes one cell, so at speed 20 twenty cells go each second, and never
  // more than one per frame.
  if (progress >= 0.0f) {
    progress -= 1.0f;
    RemoveNextCell();
  }
}

void SequenceDestroyer::RemoveNextCell() {
  if (remaining.empty()) return;
  const CellPos cell = remaining.front();
  remaining.erase(remaining.begin());
  Chip& chip = *field->CellAt(cell.column, cell.row);
  // Iced chips stay in place, but their earth is still cleared and the cell is still scored.
  const bool iced = chip.ice > 0;
  field->chains.ClearEarth(cell.column, cell.row, 0.0f, true);
  field->AddScore(scorePerCell);
  const float dc = static_cast<float>(lastColumn - cell.column);
  const float dr = static_cast<float>(lastRow - cell.row);
  // Example: at level 2 with the chain ending at (5,5), the cell (4,4) lies 1.41 away, so its chip
  // is kept for the bomb.
  const bool keptForBomb = level != 0 && std::sqrt(dc * dc + dr * dr) <= static_cast<float>(level);
  bool removed = false;
  if (!iced && !keptForBomb && chip.HoldsChip() && &chip != field->noCell) {
    Start(new ChipRemover(chip.position + chip.offset, chip.kind, field, 0.0f, "ChipRemove", 0.0f));
    // Clearing the kind marks the cell empty for the refill.
    chip.kind = FieldGeometry::kNoKind;
    removed = true;
  }
  // A column is refilled only after its last chain cell is struck, and only when that cell gave up
  // a chip.
  const bool columnDone = std::none_of(remaining.begin(), remaining.end(),
                                       [&](const CellPos& c) { return c.column == cell.column; });
  if (columnDone && removed) field->chains.RefillColumn(cell.column, true, 0.0f);
}

// This has side effects: it shows the score and fires the bomb once each, guarded by flags that
// are saved, so a loaded game does not repeat them.
bool SequenceDestroyer::IsFinished() {
  if (chainCells.empty()) return true;  // an empty chain: nothing to show
  if (!remaining.empty()) return false;
  if (!scoreShown) {
    scoreShown = true;
    // Field pixels become screen pixels here: subtract the scroll and add the view origin. The y
    // offset is 44 and the x offset 22, so the text starts lower than the chip's centre.
    const int x = static_cast<int>(static_cast<float>(lastColumn * kCellSize) - field->scrollX +
                                   FieldView::fieldViewX + 22.0f);
    const int y = static_cast<int>(static_cast<float>(lastRow * kCellSize) - field->scrollY +
                                   FieldView::fieldViewY + 44.0f);
    Start(new ScoreLevi(x, y, field, scoreText, "Windsor14", 1, 0.0f));
  }
  if (level > 0 && !bombDone) {
    const std::string digit = std::to_string(level);
    field->ExplodeBomb(lastColumn, lastRow, level, true, "BombExplode" + digit, "BombBoom" + digit);
    bombDone = true;
    field->AddScore(bonusScore);
  }
  // The controller ends only once the ribbon's fade position reaches 2, after every cell is gone.
  return ribbonPosition >= 2.0f;
}

void SequenceDestroyer::DrawOverChips() {
  if (!Bind(ribbonTexture.Get()) || chainCells.empty()) return;
  Additive();
  Push();
  // The same ribbon is drawn three times under additive blending to make it brighter.
  for (int pass = 0; pass < 3; ++pass) ribbon.DrawScrolled();
  Pop();
  AlphaBlending();
}

// The field order here must match Load exactly.
void SequenceDestroyer::Save(ByteWriter& out) const {
  SaveHead(out);
  out.Float(ribbonPosition);
  out.Float(ribbonSpeed);
  out.Int(level);
  out.Int(lastColumn);
  out.Int(lastRow);
  out.Byte(bombDone ? 1 : 0);
  out.Byte(scoreShown ? 1 : 0);
  out.String(scoreText);
  SaveCells(out, chainCells);
  SaveCells(out, remaining);
}

bool SequenceDestroyer::Load(ByteReader& in) {
  uint8_t bomb = 0, shown = 0;
  // Level is checked to 0..3 before use, so the bonus table and the bomb effect names stay in
  // range.
  if (!LoadHead(in) || !in.Float(ribbonPosition) || !in.Float(ribbonSpeed) || !in.Int(level) ||
      level < 0 || level > 3 || !in.Int(lastColumn) || !in.Int(lastRow) || !in.Byte(bomb) ||
      !in.Byte(shown) || !in.String(scoreText, kMaxRecordString))
    return false;
  bombDone = bomb != 0;
  scoreShown = shown != 0;
  if (!LoadCells(in, chainCells)) return false;
  // bonusScore is not saved; it is derived again from the level.
  bonusScore = BonusScoreOf(level);
  if (!chainCells.empty()) {
    // The last cell is checked only for a non-empty chain, the only case in which it is used.
    if (!CellInLevel(lastColumn, lastRow)) return false;
    BuildRibbon();
  }
  return LoadCells(in, remaining);
}

// ---------------------------------------------------------------- LineBonus

LineBonus::LineBonus(int c, int r, int longest, GameField* owner, int a, int b)
    : FieldController("LineBonus", 2.0f, owner),
      column(c),
      row(r),
      tileA(a),
      tileB(b),
      maxLength(longest) {
  // Layer 3 is also the effect list that the flame effects are created in.
  drawLayer = 3;
  Init();
}

LineBonus::LineBonus(GameField* owner) : FieldController("LineBonus", 1.0f, owner) {}

// Shared by both constructors' paths: Load calls it first, so the curves exist and the field flag
// is set.
void LineBonus::Init() {
  SetCurveKeys(alphaCurve, {255.0f, 255.0f, 128.0f, 0.0f});
  SetCurveKeys(scaleCurve, {1.0f, 1.2f, 1.4f, 2.0f});
  // The flag is also set again on every Update and cleared in IsFinished.
  field->lineBonusRunning = true;
}

Vec3 LineBonus::SourceCentre() const {
  return CellToPixel(column, row) + Vec3(22.0f, 22.0f, 0.0f);
}

Handle<ParticleEffect> LineBonus::StartFlameEffect() {
  ParticleEffect* effect = field->effectLists[3].CreateEffect("LineBonusFlame");
  if (!effect) return Handle<ParticleEffect>();
  const Vec3 at = SourceCentre();
  effect->x = at.x;
  effect->y = at.y;
  effect->Reset();
  return effect->GetHandle();
}

void LineBonus::AddFlame(int dx, int dy, int tile) {
  LineBonusFlame flame;
  flame.column = column;
  flame.row = row;
  flame.dx = dx;
  flame.dy = dy;
  // Each flame gets a slightly different speed from a random spread above 5 cells a second.
  flame.stepSpeed = 5.0f + Rand() * 0.00003048799f;
  flame.tile = tile;
  flame.effect = StartFlameEffect();
  // Length counts the steps until the flame leaves the field or passes maxLength. Example: from
  // column 3 with dx 1 on 8 columns it gives 5, which strikes columns 4 to 7 and ends on the step
  // to 8. With maxLength 2 it gives 3, which strikes two cells.
  int c = column, r = row, count = 0;
  do {
    c += dx;
    r += dy;
    ++count;
  } while (c >= 0 && r >= 0 && c < field->columnCount && r < field->rowCount && count <= maxLength);
  flame.length = count;
  flames.push_back(flame);
}

void LineBonus::Update(float dt) {
  field->lineBonusRunning = true;
  // Resetting noMovesTime keeps the no-moves timer from running while flames are out.
  field->noMovesTime = 0.0f;
  angle += 45.0f * dt;
  time += dt;
  for (LineBonusFlame& flame : flames) {
    if (flame.done) continue;
    flame.step += dt * flame.stepSpeed;
    // At most one cell per flame per frame.
    if (flame.step >= 1.0f) Advance(flame);
  }
}

Chip* LineBonus::ChipShownAt(int c, int r) const {
  Chip* best = nullptr;
  int bestDistance = 20;
  // Scans the cell itself and the ten above it, because a falling chip may still belong to a
  // higher row. A chip's shown row is its row plus its offset in whole cells, truncated. Only an
  // exact match is returned; on a tie, the highest chip wins because the comparison is strict.
  for (int i = -10; i <= 0; ++i) {
    Chip* chip = field->CellAt(c, r + i);
    if (chip == field->noCell) continue;
    const int shownRow = r + i + static_cast<int>(chip->offset.y) / kCellSize;
    const int distance = std::abs(shownRow - r);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = chip;
    }
  }
  return best && bestDistance == 0 ? best : nullptr;
}

void LineBonus::Advance(LineBonusFlame& flame) {
  flame.column += flame.dx;
  flame.row += flame.dy;
  flame.step = 0.0f;
  flame.length -= 1;
  // The step that leaves the run ends the flame: its effect is finished and its handle dropped.
  if (flame.length <= 0) {
    flame.done = true;
    if (ParticleEffect* effect = flame.effect.Get())
      if (!effect->finished) effect->Finish();
    flame.effect = Handle<ParticleEffect>();
    return;
  }
  const int c = flame.column, r = flame.row;
  if (!field->HasPatternCell(c, r, 0, 0)) return;
  Chip& cell = *field->CellAt(c, r);
  // A colourless cell with a bonus sets off that bonus, and the flame does nothing else there.
  if (cell.noColour && cell.bonusKind >= 0) {
    field->DoLineBonus(c, r, cell.bonusKind);
    return;
  }
  // Unplayable or raised cells are passed over without change.
  if (!field->IsPlayableCell(c, r, true, true) || cell.raised) return;
  const Color white(255, 255, 255, 255);
  if (cell.ice > 0) {
    cell.ice = 0;
    cell.iceBreaking = false;
    cell.iceTime = 0.0f;
    Start(new ChipPiecesFly(cell.position, field->icePiecesTexture.get(), white, field, 0.0f,
                            RandomFloat(2.0f, 5.0f)));
    FieldSound::Play("IceBreak");
  }
  bool stoneBroken = false;
  if (cell.stone) {
    cell.stone = false;
    cell.noColour = false;
    Start(new ChipPiecesFly(cell.position, field->stonePiecesTexture.get(), white, field, 0.0f,
                            RandomFloat(2.0f, 5.0f)));
    FieldSound::Play("WallBreak");
    stoneBroken = true;
  }
  // The last argument is false when a stone was just broken here.
  field->chains.ClearEarth(c, r, 0.75f, !stoneBroken);
  bool chipHit = false;
  if (Chip* chip = ChipShownAt(c, r); chip && chip->HoldsChip()) {
    if (chip->HoldsRubbish()) {
      int32_t& rubbish = field->columnRubbishCount[static_cast<size_t>(c)];
      // The column's rubbish count does not go below zero.
      rubbish = std::max(rubbish - 1, 0);
      Start(new ChipPiecesFly(chip->position, field->musorPiecesTexture.get(), white, field, 0.0f,
                              RandomFloat(2.0f, 5.0f)));
    } else {
      Start(new ChipExplodeRemover(chip->column, chip->row,
                                   chip->position + chip->offset + Vec3(22.0f, 22.0f, 0.0f),
                                   chip->kind, 0.0f, 0.0f, field));
    }
    chip->kind = FieldGeometry::kNoKind;
    chipHit = true;
  }
  if (chipHit || stoneBroken) {
    // A horizontal or diagonal flame passes each column only once, so that column refills at once.
    // A vertical flame stays in its column, so its column waits in refillColumns until all flames
    // end.
    if (flame.dx != 0) field->chains.RefillColumn(c, true, 0.0f);
    else refillColumns.insert(c);
  }
}

// Deferred refills run only after every flame is done. The set is cleared so that later calls do
// not refill again, while the controller keeps running until a second has passed.
bool LineBonus::IsFinished() {
  for (const LineBonusFlame& flame : flames)
    if (!flame.done) return false;
  for (int32_t c : refillColumns) field->chains.RefillColumn(c, true, 0.0f);
  refillColumns.clear();
  field->lineBonusRunning = false;
  return time >= 1.0f;
}

void LineBonus::DrawOverChips() {
  Texture2D* atlas = field->squareExternsTexture.get();
  if (!Bind(atlas)) return;
  float u0, u1, v0, v1;
  // The spinning source picture is shown only during the first second; its alpha and scale follow
  // the curves.
  if (time < 1.0f) {
    const Vec3 at = SourceCentre();
    Push();
    Translate(at.x, at.y);
    RotateZ(angle);
    SetWhite(static_cast<int>(std::clamp(alphaCurve.getGlobalFrame(time), 0.0f, 255.0f)));
    Scale(scaleCurve.getGlobalFrame(time));
    for (int tile : {tileA, tileB}) {
      FieldView::GetTileUV(*atlas, tile, u0, u1, v0, v1, 0);
      Device().DrawRectRegion(IntRect(-21, -21, 42, 42), u0, u1, v0, v1);
    }
    Pop();
  }
  // The flames in full colour (the source picture's fading alpha is its own).
  SetOpaqueWhite();
  for (const LineBonusFlame& flame : flames) {
    if (flame.done) continue;
    // The flame is drawn at its cell's centre plus 14 pixels in its direction, moving 44 pixels
    // times step toward the next cell.
    const float x = static_cast<float>(flame.column * kCellSize + 14 * flame.dx + 22) +
                    44.0f * static_cast<float>(flame.dx) * flame.step;
    const float y = static_cast<float>(flame.row * kCellSize + 14 * flame.dy + 22) +
                    44.0f * static_cast<float>(flame.dy) * flame.step;
    // The particle effect follows the flame's drawn position.
    if (ParticleEffect* effect = flame.effect.Get()) {
      effect->x = x;
      effect->y = y;
    }
    Push();
    Translate(x, y);
    FieldView::GetTileUV(*atlas, flame.tile, u0, u1, v0, v1, 0);
    Device().DrawRectRegion(IntRect(-21, -21, 42, 42), u0, u1, v0, v1);
    Pop();
  }
  SetOpaqueWhite();
}

void LineBonus::Save(ByteWriter& out) const {
  SaveHead(out);
  out.Int(column);
  out.Int(row);
  out.Float(angle);
  out.Float(time);
  out.Int(tileA);
  out.Int(tileB);
  out.Int(maxLength);
  out.Int(static_cast<int32_t>(flames.size()));
  for (const LineBonusFlame& flame : flames) {
    out.Int(flame.dx);
    out.Int(flame.dy);
    out.Byte(flame.done ? 1 : 0);
    out.Float(flame.step);
    out.Float(flame.stepSpeed);
    out.Int(flame.column);
    out.Int(flame.row);
    out.Int(flame.length);
    out.Int(flame.tile);
  }
  out.Int(static_cast<int32_t>(refillColumns.size()));
  for (int32_t c : refillColumns) out.Int(c);
}

bool LineBonus::Load(ByteReader& in) {
  Init();
  // The smallest saved flame: eight 4-byte fields and one byte, passed to Count as the record
  // size.
  constexpr size_t kFlameRecord = 4 * 8 + 1;
  int32_t count = 0;
  if (!LoadHead(in) || !in.Int(column) || !in.Int(row) || !CellInLevel(column, row) ||
      !in.Float(angle) || !in.Float(time) || !in.Int(tileA) || !in.Int(tileB) ||
      !in.Int(maxLength) || !in.Count(count, kFlameRecord) || count > kMaxFlames)
    return false;
  flames.assign(static_cast<size_t>(count), LineBonusFlame());
  for (LineBonusFlame& flame : flames) {
    uint8_t done = 0;
    if (!in.Int(flame.dx) || !in.Int(flame.dy) || !in.Byte(done) || !in.Float(flame.step) ||
        !in.Float(flame.stepSpeed) || !in.Int(flame.column) || !in.Int(flame.row) ||
        !in.Int(flame.length) || !in.Int(flame.tile))
      return false;
    flame.done = done != 0;
    // Directions must be −1, 0 or 1, as AddFlame's callers give.
    if (flame.dx < -1 || flame.dx > 1 || flame.dy < -1 || flame.dy > 1) return false;
    if (!flame.done && !CellInLevel(flame.column, flame.row)) return false;
    // Live flames get a new effect. It starts at the source, and the next draw moves it to the
    // flame.
    if (!flame.done) flame.effect = StartFlameEffect();
  }
  int32_t columns = 0;
  // Each saved column is one 4-byte integer.
  if (!in.Count(columns, 4)) return false;
  refillColumns.clear();
  for (int32_t i = 0; i < columns; ++i) {
    int32_t c = 0;
    // Columns outside the field are refused before they reach the set.
    if (!in.Int(c) || c < 0 || c >= field->columnCount) return false;
    refillColumns.insert(c);
  }
  return true;
}
