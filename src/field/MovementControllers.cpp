/*
 * Controllers that move the field view and its chips over time. Each one advances `progress` by dt
 * times `speed` in Update and writes its final state into the GameField when IsFinished sees the
 * end. FieldMover and MoveFieldOnStart drive the scroll; IBonusAdding animates a bonus slot's
 * shown charge; the swap and reshuffle controllers move chips only by their offsets and settle
 * kinds at the end. Save writes SaveHead and then the controller's own fields, and Load reads them
 * in the same order. Load rejects bad counts, ranges or cells, then rebuilds curves, chip flags
 * and sparks the way the constructor does.
 */
#include "field/MovementControllers.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "field/GameField.h"
#include "field/SignalControllers.h"
#include "field/TextControllers.h"
#include "fieldview/FieldDrawing.h"
#include "fieldview/FieldSound.h"
#include "gameinfo/GameInfo.h"
#include "gui/Screen.h"
#include "kernel/ControllerManager.h"
#include "kernel/Faerie.h"
#include "kernel/HtmlLog.h"
#include "platform/Random.h"
#include "render/ParticleEffect.h"

namespace {

// The view stands still while the player reads a box or the fairy speaks.
bool ViewHeld() {
  // Only a fairy that is shown or still appearing holds the view; any other visibility state lets
  // it move.
  const int fairy = GetFaerie().VisibilityState();
  return GetGameInfo().HintState().hintOnScreen || fairy == Faerie::kShown || fairy == Faerie::kAppearing;
}

// To the nearest pixel; truncating v + 0.5 would step a negative scroll toward 0 every frame.
float RoundPixel(float v) { return std::floor(v + 0.5f); }

// Writes x, y and z as three floats; LoadVec reads them back in that order and stops at the first
// failed read.
void SaveVec(ByteWriter& out, const Vec3& v) {
  out.Float(v.x);
  out.Float(v.y);
  out.Float(v.z);
}

bool LoadVec(ByteReader& in, Vec3& v) { return in.Float(v.x) && in.Float(v.y) && in.Float(v.z); }

}  // namespace

// Moves along the straight line from start to end by the eased progress, not the raw one.
Vec3 ViewSegment::Point() const { return start + (end - start) * EaseInOut(progress); }

// Starts a move: marks the camera as moving and opens the first segment from the current scroll to
// cameraTarget. The first segment gets no weight, because weights[i] belongs to segment i + 1.
FieldMover::FieldMover(GameField* owner, float moverSpeed) : FieldController("FieldMover", moverSpeed, owner) {
  field->cameraMoving = true;
  target = field->cameraTarget;
  segments.push_back(ViewSegment{Vec3(field->scrollX, field->scrollY, 0.0f), target, 0.0f});
}

// The constructor used for loading; segments stay empty until Load fills them.
FieldMover::FieldMover(GameField* owner) : FieldController("FieldMover", 1.0f, owner) {}

void FieldMover::Update(float dt) {
  if (!field) return;
  // While held, the scroll snaps to whole pixels and no progress advances, so the glide resumes
  // from where it stopped.
  if (ViewHeld()) {
    field->scrollX = RoundPixel(field->scrollX);
    field->scrollY = RoundPixel(field->scrollY);
    return;
  }
  // Stays true only if advance below finds every progress and weight already at 1.
  arrived = true;
  const Vec3 anchor = field->cameraAnchor;
  const float dx = anchor.x - target.x, dy = anchor.y - target.y;
  // Example: target (0,0) and anchor (30,40) are 50 px apart, so a new segment runs from the
  // current scroll to (30,40) with weight 0. An anchor at (30,30) is only 42.4 px away, so the
  // view keeps heading for the old target.
  if (std::sqrt(dx * dx + dy * dy) > 44.0f) {
    segments.push_back(ViewSegment{Vec3(field->scrollX, field->scrollY, 0.0f), anchor, 0.0f});
    weights.push_back(0.0f);
    target = anchor;
  }
  // Clamps at 1; any value still below 1 after the step marks the mover as not arrived.
  auto advance = [&](float& value) {
    value += dt * speed;
    if (value > 1.0f) value = 1.0f;
    if (value < 1.0f) arrived = false;
  };
  for (ViewSegment& segment : segments) advance(segment.progress);
  for (float& weight : weights) advance(weight);
  if (segments.empty()) return;
  Vec3 p = segments[0].Point();
  // Starts at the first segment's point, and each later segment pulls p toward its own point by
  // its eased weight, so a weight of 1 hands over fully. The i + 1 bound keeps a weights list
  // longer than segments from reading past the end.
  for (size_t i = 0; i < weights.size() && i + 1 < segments.size(); ++i)
    p = p + (segments[i + 1].Point() - p) * EaseInOut(weights[i]);
  field->scrollX = p.x;
  field->scrollY = p.y;
}

// On arrival, cameraMoving is cleared before the tips or the chain search run.
bool FieldMover::IsFinished() {
  if (!arrived) return false;
  if (field) {
    field->cameraMoving = false;
    // Once the player has begun, the view's arrival is a moment for the tips (which search
    // the chains first).
    if (field->playStarted && Core::GetScreen().GetCurrentLayerName() == "GameLayer")
      field->tips.CheckTips();
    else
      field->chains.SearchChains();
  }
  return true;
}

// Order: head, arrived byte, target, segment count with each start, end and progress, then weight
// count and weights.
void FieldMover::Save(ByteWriter& out) const {
  SaveHead(out);
  out.Byte(arrived ? 1 : 0);
  SaveVec(out, target);
  out.Int(static_cast<int32_t>(segments.size()));
  for (const ViewSegment& segment : segments) {
    SaveVec(out, segment.start);
    SaveVec(out, segment.end);
    out.Float(segment.progress);
  }
  out.Int(static_cast<int32_t>(weights.size()));
  for (float weight : weights) out.Float(weight);
}

bool FieldMover::Load(ByteReader& in) {
  uint8_t arrivedByte = 0;
  int32_t count = 0;
  if (!LoadHead(in) || !in.Byte(arrivedByte) || !LoadVec(in, target) || !in.Int(count)) return false;
  // A negative count or one above kMaxSegments is rejected before assign, so a corrupt count never
  // sizes the vector.
  if (count < 0 || count > kMaxSegments) return false;
  segments.assign(static_cast<size_t>(count), ViewSegment());
  for (ViewSegment& segment : segments)
    if (!LoadVec(in, segment.start) || !LoadVec(in, segment.end) || !in.Float(segment.progress)) return false;
  if (!in.Int(count) || count < 0 || count > kMaxSegments) return false;
  weights.assign(static_cast<size_t>(count), 0.0f);
  for (float& weight : weights)
    if (!in.Float(weight)) return false;
  // arrived is set only after every value has been read. A loaded mover always marks the camera
  // moving, and the next IsFinished clears it again.
  arrived = arrivedByte != 0;
  if (field) field->cameraMoving = true;
  return true;
}

// ---------------------------------------------------------------- IBonusAdding

IBonusAdding::IBonusAdding(float fromCharge, float toCharge, int bonusSlot, GameField* owner)
    : FieldController("IBonusAdding", 1.0f, owner), from(fromCharge), to(toCharge), slot(bonusSlot) {
  // Draws in layer 1, as the loading constructor also does.
  drawLayer = 1;
  // completes is decided before the clamp, so a target above 1 still completes. Example: to 1.3
  // gives completes true and to 1.0.
  completes = to >= 1.0f;
  if (to > 1.0f) to = 1.0f;
  // The slot's real charge jumps to the final value at once; only shownCharge climbs over the
  // animation.
  if (SlotExists()) field->bonusSlots[static_cast<size_t>(slot)].charge = to;
  BuildCurve();
}

IBonusAdding::IBonusAdding(GameField* owner) : FieldController("IBonusAdding", 1.0f, owner) { drawLayer = 1; }

bool IBonusAdding::SlotExists() const {
  return field && slot >= 0 && slot < static_cast<int32_t>(field->bonusSlots.size());
}

// Two keys whose tangents equal their values (no gradient pass).
void IBonusAdding::BuildCurve() {
  curve.Clear();
  curve.addKey(from);
  curve.addKey(to);
}

void IBonusAdding::Update(float dt) {
  progress += dt * speed;
  // After progress passes 1, or when the slot is gone, Update changes nothing.
  if (progress > 1.0f || !SlotExists()) return;
  const float c = curve.getGlobalFrame(progress);
  BonusSlot& s = field->bonusSlots[static_cast<size_t>(slot)];
  // shownCharge only rises and only to values inside from..to, so curve values outside that range
  // and a higher charge already shown are both left alone.
  if (c >= from && c <= to && c > s.shownCharge) s.shownCharge = c;
}

bool IBonusAdding::IsFinished() {
  // A missing slot or the selected bonus ends at once, without touching shownCharge or full.
  if (!SlotExists()) return true;
  if (slot == field->selectedBonus) return true;
  if (progress < 1.0f) return false;
  BonusSlot& s = field->bonusSlots[static_cast<size_t>(slot)];
  // The log entry, sound and effect happen only when this charge completes a slot that was not yet
  // full; setting full afterwards stops a second completion from logging again.
  if (!s.full && completes) {
    BonusLogEntry entry;
    entry.bonus = slot;
    // The entry records the energy front's cell at the moment of completion.
    entry.column = field->energyFrontColumn;
    entry.row = field->energyFrontRow;
    entry.flag = 1;
    entry.used = 0;
    field->bonusLog.push_back(entry);
    FieldSound::Play("BonusComplete");
    if (ParticleEffect* effect = field->AddEffect("BonusComplete")) {
      effect->x = static_cast<float>(s.x);
      effect->y = static_cast<float>(s.y + 1);
      effect->Reset();
    }
  }
  s.shownCharge = to;
  s.full = completes;
  // The tip of kind 7 comes with the tips.
  return true;
}

void IBonusAdding::Save(ByteWriter& out) const {
  SaveHead(out);
  out.Float(from);
  out.Float(to);
  out.Int(slot);
  out.Byte(completes ? 1 : 0);
}

bool IBonusAdding::Load(ByteReader& in) {
  uint8_t completesByte = 0;
  if (!LoadHead(in) || !in.Float(from) || !in.Float(to) || !in.Int(slot) || !in.Byte(completesByte)) return false;
  // The negated range tests also reject NaN; a slot not in this field fails the load.
  if (!SlotExists() || !(from >= 0.0f && from <= 1.0f) || !(to >= 0.0f && to <= 1.0f)) return false;
  completes = completesByte != 0;
  BuildCurve();
  return true;
}

// ---------------------------------------------------------------- SwapChip

namespace {

// start, start, mid, end, end with the mid point drawn between them and jittered.
void DirectKeys(SplinePath<float>& curve, float start, float end) {
  // Random::Next drives both the jitter and the position of the middle key.
  const float jitter = Random::Next() * 0.0030518204f - 50.0f;
  const float mid = start + Random::Next() * (end - start - 0.001f) / 32767.0f + jitter;
  SetCurveKeys(curve, {start, start, mid, end, end});
}

}  // namespace

SwapChip::SwapChip(int ca, int ra, int cb, int rb, float delay, float duration, GameField* owner, bool isDirect,
                   int px, int py)
    : FieldController("SwapChip", duration > 0.0001f ? 1.0f / duration : 10000.0f, owner),
      columnA(ca), rowA(ra), columnB(cb), rowB(rb), pointerX(px), pointerY(py), direct(isDirect) {
  // Negative progress counts the delay; Update adds plain dt while it is negative, so the delay is
  // in seconds whatever the speed.
  progress = -delay;
  chipA = field->CellAt(columnA, rowA);
  chipB = field->CellAt(columnB, rowB);
  positionA = chipA->position;
  positionB = chipB->position;
  // The offset that puts chip A where chip B is drawn now. Example: A at (0,0) and B at (44,0)
  // with no offsets give endA (44,0) and endB (-44,0).
  endA = chipB->position + chipB->offset - chipA->position;
  endB = chipA->position + chipA->offset - chipB->position;
  BuildCurves();
  // Both chips are flagged falling and raised for the whole move; ExchangeSettledChips clears the
  // flags.
  MarkMoving();
  StartSparks();
}

SwapChip::SwapChip(GameField* owner) : FieldController("SwapChip", 1.0f, owner) {}

SwapChip::~SwapChip() { FinishSparks(); }

void SwapChip::BuildCurves() {
  // Each coordinate of each chip gets its own five-key curve.
  if (direct) {
    DirectKeys(xA, startA.x, endA.x);
    DirectKeys(yA, startA.y, endA.y);
    DirectKeys(xB, startB.x, endB.x);
    DirectKeys(yB, startB.y, endB.y);
    return;
  }
  // Lifted to the pointer, in field space.
  const float px = pointerX + field->scrollX - FieldView::fieldViewX;
  const float py = pointerY + field->scrollY - FieldView::fieldViewY;
  const float ax = px - positionA.x - 60.0f, ay = py - positionA.y + 50.0f;
  const float bx = px - positionB.x + 10.0f, by = py - positionB.y + 50.0f;
  // Four equal x keys hold each chip beside the pointer for the middle of the move, while y drifts
  // from -10 to +20 around the lifted height before both go to the end offset.
  SetCurveKeys(xA, {startA.x, startA.x, ax, ax, ax, ax, endA.x, endA.x});
  SetCurveKeys(yA, {startA.y, startA.y, ay - 10.0f, ay - 5.0f, ay + 5.0f, ay + 20.0f, endA.y, endA.y});
  SetCurveKeys(xB, {startB.x, startB.x, bx, bx, bx, bx, endB.x, endB.x});
  SetCurveKeys(yB, {startB.y, startB.y, by - 10.0f, by - 5.0f, by + 5.0f, by + 20.0f, endB.y, endB.y});
}

void SwapChip::MarkMoving() {
  for (Chip* chip : {chipA, chipB}) {
    chip->falling = true;
    chip->raised = true;
  }
}

void SwapChip::StartSparks() {
  for (Handle<ParticleEffect>* spark : {&sparkA, &sparkB}) {
    // Sparks live in effectLists[1]. When creation fails, that handle stays as it was and Update
    // and FinishSparks skip it.
    ParticleEffect* effect = field->effectLists[1].CreateEffect("IskraLong");
    if (!effect) continue;
    effect->Reset();
    *spark = effect->GetHandle();
  }
}

// Called from IsFinished and from the destructor. Resetting the handles makes the second call a
// no-op.
void SwapChip::FinishSparks() {
  for (Handle<ParticleEffect>* spark : {&sparkA, &sparkB}) {
    if (ParticleEffect* effect = spark->Get()) effect->Finish();
    *spark = Handle<ParticleEffect>();
  }
}

void SwapChip::Update(float dt) {
  progress += progress < 0.0f ? dt : dt * speed;
  // Outside 0..1 the offsets stay as they are, so during the delay both chips rest where they
  // were.
  if (!chipA || !chipB || progress < 0.0f || progress > 1.0f) return;
  chipA->offset.x = xA.getGlobalFrame(progress);
  chipA->offset.y = yA.getGlobalFrame(progress);
  chipB->offset.x = xB.getGlobalFrame(progress);
  chipB->offset.y = yB.getGlobalFrame(progress);
  const std::pair<Handle<ParticleEffect>*, Chip*> sparks[] = {{&sparkA, chipA}, {&sparkB, chipB}};
  for (const auto& [spark, chip] : sparks)
    if (ParticleEffect* effect = spark->Get()) {
      // 22 is half of the 44 px chip, so each spark sits on its chip's centre.
      effect->x = chip->position.x + chip->offset.x + 22.0f;
      effect->y = chip->position.y + chip->offset.y + 22.0f;
    }
}

namespace {

// The end of a swap or reshuffle move: both chips back on their cells, kinds exchanged.
void ExchangeSettledChips(Chip* a, Chip* b) {
  // The chip objects stay on their cells; zeroing the offsets while swapping the kinds shows each
  // picture where its curve ended. UpdateUV refreshes the atlas tile for the new kind.
  if (!a || !b) return;
  for (Chip* chip : {a, b}) {
    chip->offset.x = chip->offset.y = 0.0f;
    chip->falling = chip->raised = false;
  }
  std::swap(a->kind, b->kind);
  a->UpdateUV();
  b->UpdateUV();
}

}  // namespace

// Sparks end here so they do not outlive the swap.
bool SwapChip::IsFinished() {
  if (progress < 1.0f) return false;
  ExchangeSettledChips(chipA, chipB);
  FinishSparks();
  return true;
}

void SwapChip::Save(ByteWriter& out) const {
  SaveHead(out);
  for (int32_t v : {columnA, rowA, columnB, rowB}) out.Int(v);
  for (const Vec3* v : {&positionA, &positionB, &startA, &endA, &startB, &endB}) SaveVec(out, *v);
  out.Byte(direct ? 1 : 0);
  out.Int(pointerX);
  out.Int(pointerY);
}

bool SwapChip::Load(ByteReader& in) {
  uint8_t directByte = 0;
  if (!LoadHead(in) || !in.Int(columnA) || !in.Int(rowA) || !in.Int(columnB) || !in.Int(rowB)) return false;
  for (Vec3* v : {&positionA, &positionB, &startA, &endA, &startB, &endB})
    if (!LoadVec(in, *v)) return false;
  if (!in.Byte(directByte) || !in.Int(pointerX) || !in.Int(pointerY)) return false;
  // Both cells are checked before CellAt, and a noCell result also fails the load.
  if (!CellInLevel(columnA, rowA) || !CellInLevel(columnB, rowB)) return false;
  direct = directByte != 0;
  chipA = field->CellAt(columnA, rowA);
  chipB = field->CellAt(columnB, rowB);
  if (chipA == field->noCell || chipB == field->noCell) return false;
  // Curves are rebuilt, not stored, so a loaded direct swap draws a new random middle key. Fresh
  // sparks start because handles are not saved.
  BuildCurves();
  MarkMoving();
  StartSparks();
  return true;
}

// ---------------------------------------------------------------- MoveFieldOnStart

MoveFieldOnStart::MoveFieldOnStart(GameField* owner) : FieldController("MoveFieldOnStart", 0.15f, owner) {
  // The field starts invisible and fades in during Update. At speed 0.15, progress reaches 1 after
  // about 6.7 s.
  field->fieldAlpha = 0;
  field->startMoveRunning = true;
  BuildPath();
}

std::vector<Vec3> MoveFieldOnStart::EnergyWay(const GameField& field) {
  // All eight neighbours, diagonals included, are candidates for each step.
  static const int kSteps[8][2] = {{-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}};
  // Cells are 44 px, so a cell's centre lies 22 px in on each axis.
  auto centre = [](int c, int r) { return Vec3(c * 44.0f + 22.0f, r * 44.0f + 22.0f, 0.0f); };
  auto value = [&field](int c, int r) { return field.distanceMap[c][r]; };
  auto inside = [&field](int c, int r) {
    return c >= 0 && r >= 0 && c < field.columnCount && r < field.rowCount && c < FieldGeometry::kGridSlots &&
           r < FieldGeometry::kGridSlots;
  };
  int c = field.energySourceColumn, r = field.energySourceRow;
  std::vector<Vec3> way{centre(c, r)};
  // A source outside the grid gives a way of its own centre twice.
  if (!inside(c, r)) {
    way.push_back(way.back());
    return way;
  }
  // Each step goes to a strictly smaller value, so the walk ends.
  for (bool found = true; found;) {
    float best = value(c, r);
    int nc = c, nr = r;
    found = false;
    for (const auto& d : kSteps) {
      const int x = c + d[0], y = r + d[1];
      if (!inside(x, y)) continue;
      const float v = value(x, y);
      if (v > 0.0f && v < best) {
        best = v;
        nc = x, nr = y;
        found = true;
      }
    }
    c = nc, r = nr;
    way.push_back(centre(c, r));
  }
  return way;
}

namespace {

// Each point the average of the 17 around it, mirrored through the first and the last.
std::vector<Vec3> SmoothWay(const std::vector<Vec3>& way) {
  const int n = static_cast<int>(way.size());
  auto at = [&](int j) {
    // A short way mirrors out of range again: such an index keeps to the ends.
    if (j < 0) return way[0] * 2.0f - way[static_cast<size_t>(std::min(-j, n - 1))];
    // The same reflection through the last point. Example: n = 3 and j = 4 give index max(0, 0) =
    // 0.
    if (j > n - 1) return way[static_cast<size_t>(n - 1)] * 2.0f - way[static_cast<size_t>(std::max(2 * n - 2 - j, 0))];
    return way[static_cast<size_t>(j)];
  };
  std::vector<Vec3> smooth;
  for (int k = 0; k < n; ++k) {
    Vec3 sum;
    for (int j = k - 8; j <= k + 8; ++j) sum = sum + at(j);
    // Multiplying by 1/17 averages the window k−8..k+8. On a way longer than 8 points, the
    // reflected terms cancel at k = 0, so the first point stays exactly way[0]; the same holds at
    // the end.
    smooth.push_back(sum * 0.05882353f);
  }
  return smooth;
}

// One key per point in order, then gradients, so key count equals point count.
void CurvesThrough(const std::vector<Vec3>& points, SplinePath<float>& x, SplinePath<float>& y) {
  x.Clear();
  y.Clear();
  for (const Vec3& p : points) {
    x.addKey(p.x);
    y.addKey(p.y);
  }
  x.CalculateGradient(false);
  y.CalculateGradient(false);
}

}  // namespace

void MoveFieldOnStart::BuildPath() {
  // Subtracting half the view turns a field-space centre into the scroll that centres it.
  const float halfWidth = FieldView::fieldViewWidth / 2, halfHeight = FieldView::fieldViewHeight / 2;
  SplinePath<float> smoothX, smoothY;
  CurvesThrough(SmoothWay(EnergyWay(*field)), smoothX, smoothY);
  // The detailed path keeps to the filled part of the field; the coarse one does not.
  std::vector<Vec3> detailed;
  // 201 samples pass through FitCameraTarget. The first, the last, and any sample more than 100 px
  // from the last one kept are retained.
  for (int i = 0; i <= 200; ++i) {
    const float s = i * 0.005f;
    float x = smoothX.getGlobalFrame(s) - halfWidth, y = smoothY.getGlobalFrame(s) - halfHeight;
    field->FitCameraTarget(x, y);
    const Vec3 p(x, y, 0.0f);
    if (i == 0 || i == 200 || (detailed.empty() ? 0.0f : Vec3Length(p - detailed.back())) > 100.0f)
      detailed.push_back(p);
  }
  std::vector<Vec3> coarse;
  // Six raw samples at steps of 0.2, not passed through FitCameraTarget.
  for (int j = 0; j <= 5; ++j) {
    const float s = j * 0.2f;
    coarse.push_back(Vec3(smoothX.getGlobalFrame(s) - halfWidth, smoothY.getGlobalFrame(s) - halfHeight, 0.0f));
  }
  SplinePath<float> detailedX, detailedY, coarseX, coarseY;
  CurvesThrough(detailed, detailedX, detailedY);
  CurvesThrough(coarse, coarseX, coarseY);
  // The flight starts on the detailed path and ends on the coarse one.
  std::vector<Vec3> blended;
  // The blend factor equals s: 0 is the pure detailed path, 1 the pure coarse one, 0.5 halfway
  // between.
  for (int k = 0; k <= 10; ++k) {
    const float s = k * 0.1f;
    const float dx = detailedX.getGlobalFrame(s), dy = detailedY.getGlobalFrame(s);
    blended.push_back(Vec3(dx + (coarseX.getGlobalFrame(s) - dx) * s, dy + (coarseY.getGlobalFrame(s) - dy) * s, 0.0f));
  }
  // A field no larger than the view stays centred.
  if (FieldView::fieldViewWidth / 44 >= field->columnCount && FieldView::fieldViewHeight / 44 >= field->rowCount) {
    const float x = static_cast<float>(-(FieldView::fieldViewWidth / 2 - (field->columnCount * 44 + 88) / 2));
    const float y = static_cast<float>(-(FieldView::fieldViewHeight / 2 - (field->rowCount * 44 + 88) / 2));
    blended.assign(2, Vec3(x, y, 0.0f));
  }
  CurvesThrough(blended, xCurve, yCurve);
}

void MoveFieldOnStart::ShowStartText() {
  startTextShown = true;
  Core::GetControllerManager().addController(new StartText(400, 345, field));
}

void MoveFieldOnStart::Update(float dt) {
  if (!field) return;
  progress += dt * speed;
  // Held at 0 every frame of the flight.
  field->maybeMoveTimer = 0;
  // Progress 0 gives e = 1 and g = 1, the receiver end; progress 1 gives g = 0, the source.
  // Example: progress 0.5 gives e = 0.5 and g = 0.25.
  const float e = 0.5f - 0.5f * std::cos((1.0f - progress) * 3.14159f);
  const float g = std::clamp(e * e, 0.0f, 1.0f);
  field->SetScrollX(xCurve.getGlobalFrame(g));
  field->SetScrollY(yCurve.getGlobalFrame(g));
  // Rises by 0.25 per second, so the field is fully shown after 4 s.
  field->fieldAlpha = std::min(field->fieldAlpha + 0.25f * dt, 1.0f);
  if (progress > 0.7f && !startTextShown) ShowStartText();
}

bool MoveFieldOnStart::IsFinished() {
  // Two stages. From 0.98 the log line, the delayed "ShowHints" message and tipActive happen once,
  // guarded by hintsSent. At 1 the flight settles and the energy begins.
  if (progress < 0.98f) return false;
  if (!field) return true;
  field->startMoveRunning = false;
  if (!hintsSent) {
    // From here the player's first press starts the level.
    Log().Print("level " + field->levelName + ": the opening view rests");
    Core::GetControllerManager().addController(new DelaySendMessage("GameLayer", "GameField", "ShowHints", 1.7f, field));
    hintsSent = true;
    field->tipActive = true;
  }
  if (progress < 1.0f) return false;
  field->tipArrowFade = 1.0f;
  field->guideMoving = true;
  field->fieldAlpha = 1.0f;
  // Together with startTextShown, this makes "START" appear exactly once.
  if (!startTextShown) ShowStartText();
  field->energyFlow.BeginEnergy();
  return true;
}

// Only the two flags follow the head; the curves come from the constructor, built from the field.
void MoveFieldOnStart::Save(ByteWriter& out) const {
  SaveHead(out);
  out.Byte(hintsSent ? 1 : 0);
  out.Byte(startTextShown ? 1 : 0);
}

bool MoveFieldOnStart::Load(ByteReader& in) {
  uint8_t hints = 0, text = 0;
  if (!LoadHead(in) || !in.Byte(hints) || !in.Byte(text)) return false;
  hintsSent = hints != 0;
  startTextShown = text != 0;
  return true;
}

// ---------------------------------------------------------------- ReshuffleChip, ReshuffleChipNew

namespace {

float Rand() { return static_cast<float>(Random::Next()); }

// The swing's centre: the middle of the view in field space.
Vec3 SwingCentre(const GameField& field) {
  // x is the scroll plus 400; y is the scroll plus half the view's height.
  return Vec3(field.scrollX + 400.0f, field.scrollY + static_cast<float>(FieldView::fieldViewHeight / 2), 0.0f);
}

// The offsets of a chip at `position` from `from` round the centre at radius r, starting at
// the angle of `towards` seen from the centre, back to `to`.
void SwingKeys(SplinePath<float>& x, SplinePath<float>& y, const Vec3& centre, float r, float a0, const Vec3& position,
               const Vec3& from, const Vec3& to) {
  const float v = Rand() * 0.0000013011016f + 0.34906557f;
  x.Clear();
  y.Clear();
  x.addKey(from.x);
  y.addKey(from.y);
  for (int i = 0; i <= 5; ++i) {
    // a = a0 + v·(i²/3 − 8.333). At i = 5 this gives exactly a0, so the circle keys end at the
    // angle of `towards`. The gaps between angles grow as i² does, reaching a0 by ever larger
    // steps.
    const float a = static_cast<float>(i * i) * v * 0.33333334f + a0 - v * 8.333333f;
    x.addKey(centre.x + r * std::cos(a) - position.x);
    y.addKey(centre.y + r * std::sin(a) - position.y);
  }
  // The from and to offsets bracket the six circle keys, eight keys in all.
  x.addKey(to.x);
  y.addKey(to.y);
  x.CalculateGradient(false);
  y.CalculateGradient(false);
}

float AngleFrom(const Vec3& centre, const Vec3& point) { return VectorAngle(point.x - centre.x, point.y - centre.y); }

void StartSwing(FieldController& controller, float delay) {
  // Progress starts at least 0.3 plus the delay below zero. Negative progress advances by plain
  // dt, so each swing waits that many seconds.
  controller.speed = 0.55f + Rand() * 0.0000014954073f;
  controller.progress = Rand() * 0.000009125035f - 0.3f - delay;
}

void MarkSwinging(Chip* chip) { chip->falling = chip->raised = true; }

}  // namespace

ReshuffleChip::ReshuffleChip(int ca, int ra, int cb, int rb, GameField* owner, float delay)
    : FieldController("ReshuffleChip", 1.0f, owner), columnA(ca), rowA(ra), columnB(cb), rowB(rb) {
  StartSwing(*this, delay);
  chipA = field->CellAt(columnA, rowA);
  chipB = field->CellAt(columnB, rowB);
  endA = chipB->position + chipB->offset - chipA->position;
  endB = chipA->position + chipA->offset - chipB->position;
  BuildCurves();
  MarkSwinging(chipA);
  MarkSwinging(chipB);
}

ReshuffleChip::ReshuffleChip(GameField* owner) : FieldController("ReshuffleChip", 1.0f, owner) {}

// Each chip swings round to the other's side.
void ReshuffleChip::BuildCurves() {
  const Vec3 c = SwingCentre(*field);
  // A radius of about 140 px, shared by both chips of the pair.
  const float r = Rand() * 0.0006103397f + 140.0f;
  // Chip A heads for B's angle, so its circle ends on B's side before it goes to endA; B does the
  // same toward A.
  SwingKeys(xA, yA, c, r, AngleFrom(c, chipB->position + chipB->offset), chipA->position, startA, endA);
  SwingKeys(xB, yB, c, r, AngleFrom(c, chipA->position + chipA->offset), chipB->position, startB, endB);
}

void ReshuffleChip::Update(float dt) {
  progress += progress < 0.0f ? dt : dt * speed;
  if (!chipA || !chipB || progress < 0.0f || progress > 1.0f) return;
  // The curves take the eased time, not raw progress.
  const float t = EaseQuarterSquared(progress);
  chipA->offset.x = xA.getGlobalFrame(t);
  chipA->offset.y = yA.getGlobalFrame(t);
  chipB->offset.x = xB.getGlobalFrame(t);
  chipB->offset.y = yB.getGlobalFrame(t);
}

bool ReshuffleChip::IsFinished() {
  if (progress < 1.0f) return false;
  ExchangeSettledChips(chipA, chipB);
  return true;
}

void ReshuffleChip::Save(ByteWriter& out) const {
  SaveHead(out);
  for (int32_t v : {columnA, rowA, columnB, rowB}) out.Int(v);
  for (const Vec3* v : {&startA, &endA, &startB, &endB}) SaveVec(out, *v);
}

bool ReshuffleChip::Load(ByteReader& in) {
  if (!LoadHead(in) || !in.Int(columnA) || !in.Int(rowA) || !in.Int(columnB) || !in.Int(rowB)) return false;
  for (Vec3* v : {&startA, &endA, &startB, &endB})
    if (!LoadVec(in, *v)) return false;
  if (!CellInLevel(columnA, rowA) || !CellInLevel(columnB, rowB)) return false;
  chipA = field->CellAt(columnA, rowA);
  chipB = field->CellAt(columnB, rowB);
  if (chipA == field->noCell || chipB == field->noCell) return false;
  BuildCurves();
  MarkSwinging(chipA);
  MarkSwinging(chipB);
  return true;
}

ReshuffleChipNew::ReshuffleChipNew(int c, int r, int kind, GameField* owner, float delay)
    : FieldController("ReshuffleChipNew", 1.0f, owner), newKind(kind), column(c), row(r) {
  StartSwing(*this, delay);
  // The old picture fades out around switchAt.
  switchAt = 0.75f + Rand() * 0.000004547257f;
  chip = field->CellAt(column, row);
  // The swing starts and ends at the chip's current offset.
  start = chip->offset;
  BuildCurves();
  MarkSwinging(chip);
}

ReshuffleChipNew::ReshuffleChipNew(GameField* owner) : FieldController("ReshuffleChipNew", 1.0f, owner) {}

// Out on the far side of the centre and back to its own cell.
void ReshuffleChipNew::BuildCurves() {
  const Vec3 c = SwingCentre(*field);
  const float r = Rand() * 0.0006103397f + 140.0f;
  // Adding π starts the swing on the far side of the centre.
  SwingKeys(xCurve, yCurve, c, r, AngleFrom(c, chip->position + chip->offset) + 3.14159f, chip->position, start, start);
}

void ReshuffleChipNew::UpdateAlphas() {
  const float s = switchAt, p = progress;
  // The old picture fades over switchAt ± 0.08. Multiplying by 6.25 maps that 0.16-wide window to
  // e in 0..1. Example: at e = 0.5, alpha is 255·cos(π/4) ≈ 180, while drawAlpha is linear at 128.
  if (p < s - 0.08f) {
    chip->alpha = 255.0f;
    chip->drawAlpha = chip->drawValue = 255;
  } else if (p < s + 0.08f) {
    const float e = (p - (s - 0.08f)) * 6.25f;
    chip->alpha = 255.0f - (1.0f - std::cos(1.570795f * e)) * 255.0f;
    chip->drawAlpha = chip->drawValue = 255 - static_cast<int>(255.0f * e);
  } else {
    chip->alpha = 0;
    chip->drawAlpha = chip->drawValue = 0;
  }
  // The new picture fades in over switchAt − 0.18 to switchAt − 0.02, a sine ramp. Example: with
  // switchAt 0.75 it comes in from 0.57 to 0.73, and the old one goes from 0.67 to 0.83.
  const float l = s - 0.1f, m = l - 0.08f;
  if (p < m)
    newAlpha = 0;
  else if (p < l + 0.08f)
    newAlpha = 255 - static_cast<int>(255.0f * (1.0f - std::sin((p - m) * 6.25f * 1.570795f)));
  else
    newAlpha = 255;
  newAlpha = std::clamp(newAlpha, 0, 255);
}

void ReshuffleChipNew::Update(float dt) {
  progress += progress < 0.0f ? dt : dt * speed;
  // Alphas update during the delay too, keeping the old picture at 255 and the new one at 0.
  if (!chip) return;
  UpdateAlphas();
  if (progress < 0.0f || progress > 1.0f) return;
  const float t = EaseQuarterSquared(progress);
  chip->offset.x = xCurve.getGlobalFrame(t);
  chip->offset.y = yCurve.getGlobalFrame(t);
}

bool ReshuffleChipNew::IsFinished() {
  if (progress < 1.0f) return false;
  // The new kind goes into the chip itself at full opacity. The overlay in DrawOverChips ends with
  // the controller.
  if (chip) {
    chip->offset.x = chip->offset.y = 0.0f;
    chip->kind = newKind;
    chip->alpha = 255.0f;
    chip->drawAlpha = chip->drawValue = 255;
    chip->UpdateUV();
    chip->falling = chip->raised = false;
  }
  return true;
}

void ReshuffleChipNew::DrawOverChips() {
  using namespace field_draw;
  // Nothing is drawn during the delay or for a kind that is not a colour, such as the -1 that Load
  // accepts.
  if (!field || !chip || progress < 0.0f || !Chip::IsColourKind(newKind)) return;
  if (!Bind(field->chipsTexture.get())) return;
  // Progress is capped at 1 so the overlay stays on the curve's end point.
  const float t = EaseQuarterSquared(std::min(progress, 1.0f));
  const Chip::UV uv = Chip::AtlasTile(newKind);
  Push();
  Translate(chip->position.x + xCurve.getGlobalFrame(t), chip->position.y + yCurve.getGlobalFrame(t));
  SetWhite(newAlpha);
  Device().DrawRectRegion(IntRect(0, 0, 44, 44), uv.uMin, uv.uMax, uv.vMin, uv.vMax);
  Pop();
  // The colour is restored to opaque white for later drawing.
  SetOpaqueWhite();
}

void ReshuffleChipNew::Save(ByteWriter& out) const {
  SaveHead(out);
  out.Int(column);
  out.Int(row);
  SaveVec(out, start);
  out.Int(newKind);
  out.Float(switchAt);
  out.Int(newAlpha);
}

bool ReshuffleChipNew::Load(ByteReader& in) {
  if (!LoadHead(in) || !in.Int(column) || !in.Int(row) || !LoadVec(in, start) || !in.Int(newKind) ||
      !in.Float(switchAt) || !in.Int(newAlpha))
    return false;
  // Kinds from -1 to kRubbishKind are accepted; anything else fails the load.
  if (!CellInLevel(column, row) || newKind < -1 || newKind > FieldGeometry::kRubbishKind) return false;
  chip = field->CellAt(column, row);
  if (chip == field->noCell) return false;
  newAlpha = std::clamp(newAlpha, 0, 255);
  BuildCurves();
  MarkSwinging(chip);
  return true;
}
