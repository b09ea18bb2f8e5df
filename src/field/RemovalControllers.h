#pragma once
// The single-chip and single-cell controllers: a removed chip shrinking in place, a chip
// thrown off by an explosion, sixteen pieces of a broken picture, a thrown spark and the
// delayed strikes on a cell. Positions are in field pixels.
#include <array>
#include <string>
#include <vector>

#include "field/FieldController.h"
#include "kernel/Color.h"
#include "kernel/Handle.h"

class ParticleEffect;
class Texture2D;

// A chip of a removed chain shrinks to a fifth and fades to half alpha in 0.25 s where it
// stood (after a delay in seconds); its particle effect starts once at `effectAt`.
class ChipRemover : public FieldController {
 public:
  // position: the chip's lower-left corner plus its offset.
  ChipRemover(const Vec3& position, int kind, GameField* field, float delay,
              const std::string& effectName, float effectAt);
  explicit ChipRemover(GameField* field);

  void Update(float dt) override;
  bool IsFinished() override { return progress >= 1.0f; }
  void DrawUnderChips() override;
  void Save(ByteWriter& out) const override;
  bool Load(ByteReader& in) override;

  float x = 0, y = 0, z = 0;
  int32_t kind = -1;
  float u0 = 0, u1 = 0, v0 = 0, v1 = 0;
  std::string effectName;
  bool effectStarted = false;
  float effectAt = 0;

 private:
  // The rectangle (and, when drawn, the picture) of the kind.
  void SetPicture();
  Texture2D* Picture() const;
};

// A chip thrown off by an explosion: it rises, falls under gravity, spins and fades over
// 1.67 s, with a shadow that drifts away as it lifts.
class ChipExplodeRemover : public FieldController {
 public:
  // position: the chip's centre; vx, vy: the push away from the explosion (px/s).
  ChipExplodeRemover(int column, int row, const Vec3& position, int kind, float vx, float vy,
                     GameField* field);
  explicit ChipExplodeRemover(GameField* field);

  void Update(float dt) override;
  bool IsFinished() override { return progress >= 1.0f; }
  void DrawOverChips() override;
  void Save(ByteWriter& out) const override;
  bool Load(ByteReader& in) override;

  float x = 0, y = 0, z = 0;
  int32_t kind = -1;
  float vx = 0, vy = 0;
  float u0 = 0, u1 = 0, v0 = 0, v1 = 0;
  float angle = 0;
  float spin = 0;
  float lift = 0;
};

// One of the sixteen pieces; saved as it stands (56 bytes).
struct FlyingPiece {
  float x = 0, y = 0;
  float vx = 0, vy = 0;
  float ay = 0;
  float angle = 0;
  float spin = 0;
  float u0 = 0, u1 = 0, v0 = 0, v1 = 0;
  float time = 0;  // the piece's own clock; negative while it waits
  uint8_t r = 255, g = 255, b = 255, a = 0;  // a: the piece's current alpha
  float fade = 255;
};
static_assert(sizeof(FlyingPiece) == 56, "a piece is a 56-byte record");

// Sixteen pieces of a picture (a broken cell's earth) fly apart, drawn under the chips.
class PiecesFly : public FieldController {
 public:
  // position: the cell's lower-left corner.
  PiecesFly(const Vec3& position, Texture2D* texture, const Color& colour, GameField* field);
  explicit PiecesFly(GameField* field);

  void Update(float dt) override;
  bool IsFinished() override { return progress >= 1.0f; }
  void DrawUnderChips() override { DrawPieces(); }
  void Save(ByteWriter& out) const override;
  bool Load(ByteReader& in) override;

  static constexpr int kPieces = 16;

  std::string textureName;
  std::vector<FlyingPiece> pieces;
  Handle<Texture2D> texture;

 protected:
  PiecesFly(const char* name, GameField* field);
  void SetTexture(Texture2D* picture);
  // The texture rectangle of piece i (cell (i mod 4, i div 4) of a 4 x 4 grid).
  static void SetPieceRectangle(FlyingPiece& piece, int i);
  void DrawPieces();
};

// Sixteen pieces of broken ice, stone, rubbish or a bonus chip, thrown with a force after a
// delay (negative: they wait, fading in), drawn over the chips.
class ChipPiecesFly : public PiecesFly {
 public:
  ChipPiecesFly(const Vec3& position, Texture2D* texture, const Color& colour, GameField* field,
                float delay, float force);
  explicit ChipPiecesFly(GameField* field);

  void DrawUnderChips() override {}
  void DrawOverChips() override { DrawPieces(); }
};

// A spark thrown up and sideways, falling under gravity with the particle effect "Iskra".
class Iskra : public FieldController {
 public:
  Iskra(int x, int y, GameField* field);
  explicit Iskra(GameField* field);

  void Update(float dt) override;
  bool IsFinished() override;
  void Save(ByteWriter& out) const override;
  bool Load(ByteReader& in) override;

  Vec3 position, velocity, acceleration;
  Handle<ParticleEffect> effect;

 private:
  void StartEffect();
};

// Strikes a cell once `delay` seconds have passed. Its record holds only the clock, so one
// re-created from a saved game has neither cell nor delay: it ends without striking.
class DelaySquareDestroyer : public FieldController {
 public:
  DelaySquareDestroyer(float delay, int column, int row, GameField* field);
  explicit DelaySquareDestroyer(GameField* field);

  void Update(float dt) override { progress += dt; }
  bool IsFinished() override;
  void Save(ByteWriter& out) const override { SaveClock(out); }
  bool Load(ByteReader& in) override;

  float delay = 0;
  int32_t column = 0, row = 0;
  bool armed = false;  // a cell and a delay were given (not after loading)
};

// Strikes a cell in the frame its clock crosses 1 (the source cell when the energy starts).
class DelayDestroySquare : public FieldController {
 public:
  DelayDestroySquare(int column, int row, float delay, GameField* field);
  explicit DelayDestroySquare(GameField* field);

  void Update(float dt) override;
  bool IsFinished() override { return progress >= 1.0f; }
  void Save(ByteWriter& out) const override;
  bool Load(ByteReader& in) override;

  int32_t column = 0, row = 0;
};
