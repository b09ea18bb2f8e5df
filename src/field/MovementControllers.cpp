#include "field/MovementControllers.h"

#include <cmath>

#include "field/FieldSound.h"
#include "field/GameField.h"
#include "render/ParticleEffect.h"
#include "gameinfo/GameInfo.h"
#include "kernel/Faerie.h"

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
