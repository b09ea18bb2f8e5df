#include "field/MovementControllers.h"

#include <cmath>

#include "field/GameField.h"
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
