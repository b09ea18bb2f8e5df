/*
 * Implements the single-chip and single-cell field controllers. Each one advances a progress clock
 * in Update, scaled by the speed passed to FieldController, and finishes once that clock reaches 1
 * (or its delay). Each draws itself under or over the chips through the field_draw helpers. Save
 * and Load write and read the same fields in the same order after the base head or clock. The
 * one-argument constructors build empty controllers for Load to fill. Random spreads come from
 * Rand(), scaled and offset around a centre.
 */
#include "field/RemovalControllers.h"

#include <algorithm>
#include <cmath>

#include "field/GameField.h"
#include "fieldview/FieldDrawing.h"
#include "platform/Random.h"
#include "render/ParticleEffect.h"
#include "render/ResourceManager.h"
#include "render/Texture.h"

using namespace field_draw;

namespace {

// Raw draw as a float; callers multiply by a small factor and subtract an offset so a middle draw
// lands near zero. For example, 16384 * 0.0018310801 - 30 is about 0.
float Rand() { return static_cast<float>(Random::Next()); }

// Truncates, then clamps to a colour byte: 300 gives 255 and -5 gives 0.
int AlphaByte(float value) { return std::clamp(static_cast<int>(value), 0, 255); }

// The chip-atlas tile of a kind.
void ChipTile(int kind, float& u0, float& u1, float& v0, float& v1) {
  const Chip::UV uv = Chip::AtlasTile(kind);
  u0 = uv.uMin, u1 = uv.uMax, v0 = uv.vMin, v1 = uv.vMax;
}

// A square of side 2*half centred on the current origin; half 22 covers -22..22, the 44-pixel
// cell.
void DrawSquare(int half, float u0, float u1, float v0, float v1) {
  Device().DrawRectRegion(IntRect(-half, -half, 2 * half, 2 * half), u0, u1, v0, v1);
}

}  // namespace

// ---------------------------------------------------------------- ChipRemover

ChipRemover::ChipRemover(const Vec3& position, int chipKind, GameField* owner, float delay,
                         const std::string& effect, float effectStart)
    : FieldController("ChipRemover", 4.0f, owner),
      x(position.x),
      y(position.y),
      z(position.z),
      kind(chipKind),
      effectName(effect),
      effectAt(effectStart) {
  // A negative clock is the wait. Update adds plain dt until the clock passes 0, then dt*4, so
  // delay 0.5 gives 0.5 s of waiting and then 0.25 s of shrinking.
  progress = -delay;
  SetPicture();
}

ChipRemover::ChipRemover(GameField* owner) : FieldController("ChipRemover", 1.0f, owner) {}

void ChipRemover::SetPicture() {
  // Kinds other than colour chips and the two rubbish kinds keep an all-zero rectangle, and
  // Picture gives them no texture.
  u0 = u1 = v0 = v1 = 0.0f;
  if (Chip::IsColourKind(kind)) ChipTile(kind, u0, u1, v0, v1);
  else if (kind == FieldGeometry::kRubbishKind) u0 = 0.515625f, u1 = 0.6875f, v0 = 0.9140625f, v1 = 1.0f;
  else if (kind == FieldGeometry::kRubbishKind + 1) u0 = 0.6875f, u1 = 0.859375f, v0 = 0.65625f, v1 = 0.828125f;
}

Texture2D* ChipRemover::Picture() const {
  if (!field) return nullptr;
  if (Chip::IsColourKind(kind)) return field->chipsTexture.get();
  if (kind == FieldGeometry::kRubbishKind) return field->squareExternsTexture.get();
  if (kind == FieldGeometry::kRubbishKind + 1) return field->iceTexture.get();
  return nullptr;
}

void ChipRemover::Update(float dt) {
  progress += progress < 0.0f ? dt : dt * speed;
  // effectStarted is set even when CreateEffect returns null, so a missing effect is not retried
  // each frame. The effect sits at the chip's centre, x+22, y+22.
  if (progress >= effectAt && !effectStarted) {
    effectStarted = true;
    if (ParticleEffect* effect = field->effectLists[2].CreateEffect(effectName)) {
      effect->x = x + 22.0f;
      effect->y = y + 22.0f;
      effect->Reset();
    }
  }
}

void ChipRemover::DrawUnderChips() {
  if (!Bind(Picture())) return;
  // Clamped so that during the wait the chip shows at full size and alpha. At t=1 the scale is 0.2
  // and the alpha 128.
  const float t = std::clamp(progress, 0.0f, 1.0f);
  Push();
  Translate(x + 22.0f, y + 22.0f);
  ScaleXY(1.0f - 0.8f * t, 1.0f - 0.8f * t);
  SetWhite(255 - static_cast<int>(127.0f * t));
  DrawSquare(22, u0, u1, v0, v1);
  Pop();
  // Restores the colour for whatever is drawn next.
  SetOpaqueWhite();
}

void ChipRemover::Save(ByteWriter& out) const {
  SaveHead(out);
  for (float v : {x, y, z}) out.Float(v);
  out.Int(kind);
  for (float v : {u0, u1, v0, v1}) out.Float(v);
  out.String(effectName);
  out.Float(effectAt);
}

bool ChipRemover::Load(ByteReader& in) {
  // effectStarted is not saved. A loaded remover whose clock is already past effectAt starts its
  // effect again on its first Update.
  effectStarted = false;
  return LoadHead(in) && in.Float(x) && in.Float(y) && in.Float(z) && in.Int(kind) &&
         in.Float(u0) && in.Float(u1) && in.Float(v0) && in.Float(v1) &&
         in.String(effectName, kMaxRecordString) && in.Float(effectAt);
}

// ---------------------------------------------------------------- ChipExplodeRemover

ChipExplodeRemover::ChipExplodeRemover(int column, int row, const Vec3& position, int chipKind,
                                       float pushX, float pushY, GameField* owner)
    : FieldController("ChipExplodeRemover", 0.6f, owner),
      x(position.x),
      y(position.y),
      z(position.z),
      kind(chipKind) {
  const auto& chain = field->chain;
  // Exploding a cell of the current chain drops the whole chain.
  if (std::find(chain.begin(), chain.end(), CellPos(column, row)) != chain.end())
    field->chains.ClearChain();
  vx = pushX * 1.8f;
  // The added 250 throws the chip upward; Update subtracts 1000 px/s² of gravity from vy.
  vy = pushY * 2.0f + 250.0f;
  vx += Rand() * 0.0018310801f - 30.0f;
  // Spin is random around -20, tilted against the horizontal push.
  spin = Rand() * 0.0012207099f - 20.0f - 2.0f * pushX;
  ChipTile(kind, u0, u1, v0, v1);
}

ChipExplodeRemover::ChipExplodeRemover(GameField* owner)
    : FieldController("ChipExplodeRemover", 1.0f, owner) {}

void ChipExplodeRemover::Update(float dt) {
  // With speed 0.6, progress reaches 1 after about 1.67 s.
  progress += dt * speed;
  x += dt * vx;
  y += dt * vy;
  vy -= 1000.0f * dt;
  angle += dt * spin;
  // lift reaches 1 after about 0.77 s, so s = sin(pi/2 * lift) eases from 0 to 1.
  lift = std::min(lift + 1.3f * dt, 1.0f);
}

void ChipExplodeRemover::DrawOverChips() {
  Texture2D* chips = field->chipsTexture.get();
  if (!chips) return;
  const float s = std::sin(1.570795f * lift);
  // First pass is the shadow: black, alpha 128 fading to 0, pushed by (10s, -10s) and grown by up
  // to 20%. The second pass draws the chip itself over it.
  chips->BindAlpha();
  Push();
  Translate(x + 10.0f * s, y - 10.0f * s);
  Device().SetColorWord(ColourWord(Color(0, 0, 0), 128 - static_cast<int>(128.0f * progress)));
  Scale(1.0f + 0.2f * s);
  RotateZ(angle);
  DrawSquare(20, u0, u1, v0, v1);
  Pop();
  chips->Bind();
  Push();
  Translate(x, y);
  SetWhite(255 - static_cast<int>(255.0f * progress));
  Scale(1.0f + 0.1f * s);
  RotateZ(angle);
  DrawSquare(20, u0, u1, v0, v1);
  Pop();
  SetOpaqueWhite();
}

void ChipExplodeRemover::Save(ByteWriter& out) const {
  SaveHead(out);
  for (float v : {x, y, z}) out.Float(v);
  out.Int(kind);
  for (float v : {vx, vy, u0, u1, v0, v1, angle, spin, lift}) out.Float(v);
}

bool ChipExplodeRemover::Load(ByteReader& in) {
  return LoadHead(in) && in.Float(x) && in.Float(y) && in.Float(z) && in.Int(kind) &&
         in.Float(vx) && in.Float(vy) && in.Float(u0) && in.Float(u1) && in.Float(v0) &&
         in.Float(v1) && in.Float(angle) && in.Float(spin) && in.Float(lift);
}

// ---------------------------------------------------------------- PiecesFly

PiecesFly::PiecesFly(const char* name, GameField* owner) : FieldController(name, 1.2f, owner) {
  // The build constructors start at -1, so with speed 1.2 the pieces live about 1.67 s. The
  // loading constructor overrides this with 0.
  progress = -1.0f;
}

PiecesFly::PiecesFly(const Vec3& position, Texture2D* picture, const Color& colour,
                     GameField* owner)
    : PiecesFly("PiecesFly", owner) {
  SetTexture(picture);
  pieces.resize(kPieces);
  for (int i = 0; i < kPieces; ++i) {
    FlyingPiece& p = pieces[static_cast<size_t>(i)];
    p.angle = Rand() * 0.010986633f - 180.0f;
    // Offsets span about ±22 around the cell centre. vx = 3*ox then throws each piece outward from
    // the side it started on.
    const float ox = Rand() * 0.0013427839f - 22.0f;
    const float oy = Rand() * 0.0013427839f - 22.0f;
    p.spin = Rand() * 0.010986633f - 180.0f;
    p.ay = -300.0f - Rand() * 0.0030518814f;
    p.x = position.x + 22.0f + ox;
    p.y = position.y + 22.0f + oy;
    p.vx = 3.0f * ox;
    p.vy = 0.8f * oy;
    // Waits until time reaches 0, rising by 4*dt, which is 0.25 s from -1.
    p.time = -1.0f;
    p.r = colour.r, p.g = colour.g, p.b = colour.b, p.a = 0;
    SetPieceRectangle(p, i);
  }
}

PiecesFly::PiecesFly(GameField* owner) : PiecesFly("PiecesFly", owner) { progress = 0.0f; }

void PiecesFly::SetTexture(Texture2D* picture) {
  texture = picture ? picture->GetHandle() : Handle<Texture2D>();
  textureName = picture ? picture->id : std::string();
}

void PiecesFly::SetPieceRectangle(FlyingPiece& piece, int i) {
  // Piece 5 gets u 0.25..0.5 and v 0.5..0.75. Pieces 0..3 take the top row, v 0.75..1.
  piece.u0 = static_cast<float>(i % 4) * 0.25f;
  piece.u1 = piece.u0 + 0.25f;
  piece.v0 = 1.0f - static_cast<float>(i / 4 + 1) * 0.25f;
  piece.v1 = piece.v0 + 0.25f;
  piece.fade = 255.0f;
}

void PiecesFly::Update(float dt) {
  progress += dt * speed;
  for (FlyingPiece& p : pieces) {
    if (p.time < 0.0f) {
      p.time += 4.0f * dt;
      if (p.time >= 0.0f) p.a = 255;
      else if (p.time >= -1.0f) p.a = static_cast<uint8_t>(AlphaByte((progress + 1.0f) * 230.0f));
      continue;
    }
    p.time += dt * speed;
    p.angle += dt * p.spin;
    p.x += dt * p.vx;
    p.y += dt * p.vy;
    p.vy += dt * p.ay;
    // Horizontal drag: vx shrinks a little each frame. Vertical motion only takes ay.
    p.vx = p.vx / (1.0f + 0.5f * dt);
    // After 0.4 on the piece's own clock, fade drops 256 per second, so about 1 s to invisible.
    if (p.time >= 0.4f) {
      p.fade = std::max(p.fade - 256.0f * dt, 0.0f);
      p.a = static_cast<uint8_t>(AlphaByte(p.fade));
    }
  }
}

void PiecesFly::DrawPieces() {
  if (!Bind(texture.Get())) return;
  for (const FlyingPiece& p : pieces) {
    Device().SetColorWord(Color::PackArgb(p.r, p.g, p.b, p.a));
    Push();
    Translate(p.x, p.y);
    RotateZ(p.angle);
    DrawSquare(16, p.u0, p.u1, p.v0, p.v1);
    Pop();
  }
  SetOpaqueWhite();
}

void PiecesFly::Save(ByteWriter& out) const {
  SaveHead(out);
  out.Int(static_cast<int32_t>(pieces.size()));
  for (const FlyingPiece& p : pieces) {
    for (float v : {p.x, p.y, p.vx, p.vy, p.ay, p.angle, p.spin, p.u0, p.u1, p.v0, p.v1, p.time})
      out.Float(v);
    for (uint8_t v : {p.r, p.g, p.b, p.a}) out.Byte(v);
    out.Float(p.fade);
  }
  out.String(textureName);
}

bool PiecesFly::Load(ByteReader& in) {
  int32_t count = 0;
  // Count checks that the bytes left can hold that many 56-byte records. The written record is
  // also 56 bytes: 12 floats, 4 bytes and one float. More than sixteen pieces are rejected.
  if (!LoadHead(in) || !in.Count(count, sizeof(FlyingPiece)) || count > kPieces) return false;
  pieces.assign(static_cast<size_t>(count), FlyingPiece());
  for (FlyingPiece& p : pieces) {
    for (float* v : {&p.x, &p.y, &p.vx, &p.vy, &p.ay, &p.angle, &p.spin, &p.u0, &p.u1, &p.v0,
                     &p.v1, &p.time})
      if (!in.Float(*v)) return false;
    for (uint8_t* v : {&p.r, &p.g, &p.b, &p.a})
      if (!in.Byte(*v)) return false;
    if (!in.Float(p.fade)) return false;
  }
  if (!in.String(textureName, kMaxRecordString)) return false;
  Texture2D* picture =
      textureName.empty() ? nullptr : GetResourceManager().GetResource("#" + textureName, false).get();
  texture = picture ? picture->GetHandle() : Handle<Texture2D>();
  return true;
}

// ---------------------------------------------------------------- ChipPiecesFly

ChipPiecesFly::ChipPiecesFly(const Vec3& position, Texture2D* picture, const Color& colour,
                             GameField* owner, float delay, float force)
    : PiecesFly("ChipPiecesFly", owner) {
  SetTexture(picture);
  pieces.resize(kPieces);
  for (int i = 0; i < kPieces; ++i) {
    FlyingPiece& p = pieces[static_cast<size_t>(i)];
    p.angle = Rand() * 0.010986633f - 180.0f;
    // A narrower spread than PiecesFly, about ±14 around the centre.
    const float ox = Rand() * 0.00085448776f - 14.0f;
    const float oy = Rand() * 0.00085448776f - 14.0f;
    p.spin = Rand() * 0.010986633f - 180.0f;
    const float launch = Rand();
    p.ay = -300.0f - Rand() * 0.0030518814f;
    p.x = position.x + 22.0f + ox;
    p.y = position.y + 22.0f + oy;
    p.vx = ox * force * 8.0f;
    // Upward launch: a draw of 0 gives 10*force, plus 2.8*oy, so upper pieces rise faster.
    p.vy = (launch * 0.0006103397f + 10.0f) * force + 2.8f * oy;
    p.time = delay;
    p.r = colour.r, p.g = colour.g, p.b = colour.b;
    // A delay of 0 or more shows the piece at once at full alpha and moves it from the first
    // frame. A negative delay waits, fading in as in PiecesFly.
    p.a = delay >= 0.0f ? 255 : 0;
    SetPieceRectangle(p, i);
  }
}

ChipPiecesFly::ChipPiecesFly(GameField* owner) : PiecesFly("ChipPiecesFly", owner) {
  progress = 0.0f;
}

// ---------------------------------------------------------------- Iskra

Iskra::Iskra(int px, int py, GameField* owner)
    : FieldController("Iskra", 1.2f + Rand() * 0.000024384288f, owner) {
  velocity = Vec3(Rand() * 0.024414778f - 400.0f, Rand() * 0.009155522f - 50.0f, 0.0f);
  // Constant downward pull of 700 and a random sideways drift.
  acceleration = Vec3(Rand() * 0.0030518204f - 50.0f, -700.0f, 0.0f);
  position = Vec3(static_cast<float>(px), static_cast<float>(py), 0.0f);
  StartEffect();
}

Iskra::Iskra(GameField* owner) : FieldController("Iskra", 1.0f, owner) {}

void Iskra::StartEffect() {
  ParticleEffect* spark = field->AddEffect("Iskra");
  // Without an effect the handle stays empty and Update moves only the position.
  if (!spark) return;
  spark->x = position.x;
  spark->y = position.y;
  spark->Reset();
  effect = spark->GetHandle();
}

void Iskra::Update(float dt) {
  progress += dt * speed;
  // The position moves with the old velocity before the velocity takes the acceleration.
  position = position + velocity * dt;
  velocity = velocity + acceleration * dt;
  if (ParticleEffect* spark = effect.Get()) {
    spark->x = position.x;
    spark->y = position.y;
  }
}

bool Iskra::IsFinished() {
  if (progress < 1.0f) return false;
  ParticleEffect* spark = effect.Get();
  // Ends the spark's effect when the flight ends and drops the handle, so later calls only return
  // true.
  if (spark && !spark->finished) spark->Finish();
  effect = Handle<ParticleEffect>();
  return true;
}

void Iskra::Save(ByteWriter& out) const {
  SaveClock(out);
  for (const Vec3* v : {&position, &velocity, &acceleration})
    for (float c : {v->x, v->y, v->z}) out.Float(c);
}

bool Iskra::Load(ByteReader& in) {
  if (!LoadClock(in)) return false;
  for (Vec3* v : {&position, &velocity, &acceleration})
    if (!in.Float(v->x) || !in.Float(v->y) || !in.Float(v->z)) return false;
  // The effect is not saved. A fresh "Iskra" effect starts at the loaded position.
  StartEffect();
  return true;
}

// ---------------------------------------------------------------- DelaySquareDestroyer

DelaySquareDestroyer::DelaySquareDestroyer(float wait, int c, int r, GameField* owner)
    : FieldController("DelaySquareDestroyer", 1.0f, owner),
      delay(wait),
      column(c),
      row(r),
      armed(true) {}

DelaySquareDestroyer::DelaySquareDestroyer(GameField* owner)
    : FieldController("DelaySquareDestroyer", 1.0f, owner) {}

bool DelaySquareDestroyer::IsFinished() {
  if (progress < delay) return false;
  // The strike is made inside the first IsFinished call that sees the clock reach the delay.
  if (armed) field->chains.ClearEarth(column, row, 0.0f, true);
  return true;
}

bool DelaySquareDestroyer::Load(ByteReader& in) {
  armed = false;
  return LoadClock(in);
}

// ---------------------------------------------------------------- DelayDestroySquare

DelayDestroySquare::DelayDestroySquare(int c, int r, float delay, GameField* owner)
    : FieldController("DelayDestroySquare", delay > 0.0001f ? 1.0f / delay : 10000.0f, owner),
      column(c),
      row(r) {}

DelayDestroySquare::DelayDestroySquare(GameField* owner)
    : FieldController("DelayDestroySquare", 1.0f, owner) {}

void DelayDestroySquare::Update(float dt) {
  progress += dt * speed;
  if (progress >= 1.0f) field->chains.ClearEarth(column, row, 0.0f, true);
}

void DelayDestroySquare::Save(ByteWriter& out) const {
  SaveClock(out);
  out.Int(column);
  out.Int(row);
}

bool DelayDestroySquare::Load(ByteReader& in) {
  // A cell outside the current level rejects the record.
  return LoadClock(in) && in.Int(column) && in.Int(row) && CellInLevel(column, row);
}
