#include "field/MovementControllers.h"

#include <cmath>
#include <initializer_list>
#include <utility>

#include "field/FieldSound.h"
#include "field/GameField.h"
#include "render/ParticleEffect.h"
#include "gameinfo/GameInfo.h"
#include "kernel/Faerie.h"
#include "platform/Random.h"

namespace {

// The view stands still while the player reads a box or the fairy speaks.
bool ViewHeld() {
  const int fairy = GetFaerie().VisibilityState();
  return GetGameInfo().HintState().hintOnScreen || fairy == Faerie::kShown || fairy == Faerie::kAppearing;
}

float RoundPixel(float v) { return static_cast<float>(static_cast<int>(v + 0.5f)); }

void SaveVec(ByteWriter& out, const Vec3& v) {
  out.Float(v.x);
  out.Float(v.y);
  out.Float(v.z);
}

bool LoadVec(ByteReader& in, Vec3& v) { return in.Float(v.x) && in.Float(v.y) && in.Float(v.z); }

}  // namespace

Vec3 ViewSegment::Point() const { return start + (end - start) * EaseInOut(progress); }

FieldMover::FieldMover(GameField* owner, float moverSpeed) : FieldController("FieldMover", moverSpeed, owner) {
  field->cameraMoving = true;
  target = field->cameraTarget;
  segments.push_back(ViewSegment{Vec3(field->scrollX, field->scrollY, 0.0f), target, 0.0f});
}

FieldMover::FieldMover(GameField* owner) : FieldController("FieldMover", 1.0f, owner) {}

void FieldMover::Update(float dt) {
  if (!field) return;
  if (ViewHeld()) {
    field->scrollX = RoundPixel(field->scrollX);
    field->scrollY = RoundPixel(field->scrollY);
    return;
  }
  arrived = true;
  const Vec3 anchor = field->cameraAnchor;
  const float dx = anchor.x - target.x, dy = anchor.y - target.y;
  if (std::sqrt(dx * dx + dy * dy) > 44.0f) {
    segments.push_back(ViewSegment{Vec3(field->scrollX, field->scrollY, 0.0f), anchor, 0.0f});
    weights.push_back(0.0f);
    target = anchor;
  }
  auto advance = [&](float& value) {
    value += dt * speed;
    if (value > 1.0f) value = 1.0f;
    if (value < 1.0f) arrived = false;
  };
  for (ViewSegment& segment : segments) advance(segment.progress);
  for (float& weight : weights) advance(weight);
  if (segments.empty()) return;
  Vec3 p = segments[0].Point();
  for (size_t i = 0; i < weights.size() && i + 1 < segments.size(); ++i)
    p = p + (segments[i + 1].Point() - p) * EaseInOut(weights[i]);
  field->scrollX = p.x;
  field->scrollY = p.y;
}

bool FieldMover::IsFinished() {
  if (!arrived) return false;
  if (field) {
    field->cameraMoving = false;
    // The tips after the first move are the tips' own (their check comes with them).
    field->SearchChains();
  }
  return true;
}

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
  if (count < 0 || count > kMaxSegments) return false;
  segments.assign(static_cast<size_t>(count), ViewSegment());
  for (ViewSegment& segment : segments)
    if (!LoadVec(in, segment.start) || !LoadVec(in, segment.end) || !in.Float(segment.progress)) return false;
  if (!in.Int(count) || count < 0 || count > kMaxSegments) return false;
  weights.assign(static_cast<size_t>(count), 0.0f);
  for (float& weight : weights)
    if (!in.Float(weight)) return false;
  arrived = arrivedByte != 0;
  if (field) field->cameraMoving = true;
  return true;
}

// ---------------------------------------------------------------- IBonusAdding

IBonusAdding::IBonusAdding(float fromCharge, float toCharge, int bonusSlot, GameField* owner)
    : FieldController("IBonusAdding", 1.0f, owner), from(fromCharge), to(toCharge), slot(bonusSlot) {
  drawLayer = 1;
  completes = to >= 1.0f;
  if (to > 1.0f) to = 1.0f;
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
  if (progress > 1.0f || !SlotExists()) return;
  const float c = curve.getGlobalFrame(progress);
  BonusSlot& s = field->bonusSlots[static_cast<size_t>(slot)];
  if (c >= from && c <= to && c > s.shownCharge) s.shownCharge = c;
}

bool IBonusAdding::IsFinished() {
  if (!SlotExists()) return true;
  if (slot == field->selectedBonus) return true;
  if (progress < 1.0f) return false;
  BonusSlot& s = field->bonusSlots[static_cast<size_t>(slot)];
  if (!s.full && completes) {
    BonusLogEntry entry;
    entry.bonus = slot;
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
  if (!SlotExists() || !(from >= 0.0f && from <= 1.0f) || !(to >= 0.0f && to <= 1.0f)) return false;
  completes = completesByte != 0;
  BuildCurve();
  return true;
}

// ---------------------------------------------------------------- SwapChip

namespace {

// start, start, mid, end, end with the mid point drawn between them and jittered.
void DirectKeys(SplinePath<float>& curve, float start, float end) {
  const float jitter = Random::Next() * 0.0030518204f - 50.0f;
  const float mid = start + Random::Next() * (end - start - 0.001f) / 32767.0f + jitter;
  SetCurveKeys(curve, {start, start, mid, end, end});
}

}  // namespace

SwapChip::SwapChip(int ca, int ra, int cb, int rb, float delay, float duration, GameField* owner, bool isDirect,
                   int px, int py)
    : FieldController("SwapChip", duration > 0.0001f ? 1.0f / duration : 10000.0f, owner),
      columnA(ca), rowA(ra), columnB(cb), rowB(rb), pointerX(px), pointerY(py), direct(isDirect) {
  progress = -delay;
  chipA = field->CellAt(columnA, rowA);
  chipB = field->CellAt(columnB, rowB);
  positionA = chipA->position;
  positionB = chipB->position;
  endA = chipB->position + chipB->offset - chipA->position;
  endB = chipA->position + chipA->offset - chipB->position;
  BuildCurves();
  MarkMoving();
  StartSparks();
}

SwapChip::SwapChip(GameField* owner) : FieldController("SwapChip", 1.0f, owner) {}

SwapChip::~SwapChip() { FinishSparks(); }

void SwapChip::BuildCurves() {
  if (direct) {
    DirectKeys(xA, startA.x, endA.x);
    DirectKeys(yA, startA.y, endA.y);
    DirectKeys(xB, startB.x, endB.x);
    DirectKeys(yB, startB.y, endB.y);
    return;
  }
  // Lifted to the pointer, in field space.
  const float px = pointerX + field->scrollX - GameField::fieldViewX;
  const float py = pointerY + field->scrollY - GameField::fieldViewY;
  const float ax = px - positionA.x - 60.0f, ay = py - positionA.y + 50.0f;
  const float bx = px - positionB.x + 10.0f, by = py - positionB.y + 50.0f;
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
    ParticleEffect* effect = field->effectLists[1].CreateEffect("IskraLong");
    if (!effect) continue;
    effect->Reset();
    *spark = effect->GetHandle();
  }
}

void SwapChip::FinishSparks() {
  for (Handle<ParticleEffect>* spark : {&sparkA, &sparkB}) {
    if (ParticleEffect* effect = spark->Get()) effect->Finish();
    *spark = Handle<ParticleEffect>();
  }
}

void SwapChip::Update(float dt) {
  progress += progress < 0.0f ? dt : dt * speed;
  if (!chipA || !chipB || progress < 0.0f || progress > 1.0f) return;
  chipA->offset.x = xA.getGlobalFrame(progress);
  chipA->offset.y = yA.getGlobalFrame(progress);
  chipB->offset.x = xB.getGlobalFrame(progress);
  chipB->offset.y = yB.getGlobalFrame(progress);
  const std::pair<Handle<ParticleEffect>*, Chip*> sparks[] = {{&sparkA, chipA}, {&sparkB, chipB}};
  for (const auto& [spark, chip] : sparks)
    if (ParticleEffect* effect = spark->Get()) {
      effect->x = chip->position.x + chip->offset.x + 22.0f;
      effect->y = chip->position.y + chip->offset.y + 22.0f;
    }
}

bool SwapChip::IsFinished() {
  if (progress < 1.0f) return false;
  if (chipA && chipB) {
    for (Chip* chip : {chipA, chipB}) {
      chip->offset.x = chip->offset.y = 0.0f;
      chip->falling = chip->raised = false;
    }
    std::swap(chipA->kind, chipB->kind);
    chipA->UpdateUV();
    chipB->UpdateUV();
  }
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
  if (!CellInLevel(columnA, rowA) || !CellInLevel(columnB, rowB)) return false;
  direct = directByte != 0;
  chipA = field->CellAt(columnA, rowA);
  chipB = field->CellAt(columnB, rowB);
  if (chipA == field->noCell || chipB == field->noCell) return false;
  BuildCurves();
  MarkMoving();
  StartSparks();
  return true;
}
