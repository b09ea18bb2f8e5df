#pragma once
#include <vector>

struct Chip;
class ParticleEffect;

#include "field/FieldController.h"
#include "kernel/Handle.h"
#include "kernel/Spline.h"
#include "kernel/Vec3.h"

// A straight move of the view, eased in and out over its own progress.
struct ViewSegment {
  Vec3 start, end;
  float progress = 0;
  Vec3 Point() const;
};

// Glides the view after the camera's smoothed anchor: each time the anchor has gone more
// than 44 px from the last target a new segment starts from where the view is, and the view
// blends into it with its own weight, so it never jumps. Held while a hint box is open or
// the fairy shows or appears.
class FieldMover : public FieldController {
 public:
  FieldMover(GameField* field, float speed);
  explicit FieldMover(GameField* field);

  void Update(float dt) override;
  bool IsFinished() override;
  void Save(ByteWriter& out) const override;
  bool Load(ByteReader& in) override;

  Vec3 target;
  std::vector<ViewSegment> segments;
  std::vector<float> weights;  // blend weight of segment i + 1 over the path so far
  bool arrived = false;

  // A saved mover with more segments than this is not ours.
  static constexpr int32_t kMaxSegments = 4096;
};

// Raises the shown charge of a panel bonus slot along a two-key curve; a charge that
// reaches 1 completes the slot (the log entry, "BonusComplete" sample and effect).
class IBonusAdding : public FieldController {
 public:
  IBonusAdding(float from, float to, int slot, GameField* field);
  explicit IBonusAdding(GameField* field);

  void Update(float dt) override;
  bool IsFinished() override;
  void Save(ByteWriter& out) const override;
  bool Load(ByteReader& in) override;

  SplinePath<float> curve;
  float from = 0, to = 0;
  int32_t slot = 0;
  bool completes = false;

 private:
  void BuildCurve();
  bool SlotExists() const;
};

// Exchanges the chips of two cells along curves: directly with a little jitter, or lifted
// up to the pointer first; two sparks follow the chips. The chips only move by their
// offsets and swap kinds at the end.
class SwapChip : public FieldController {
 public:
  SwapChip(int columnA, int rowA, int columnB, int rowB, float delay, float duration, GameField* field,
           bool direct, int pointerX, int pointerY);
  explicit SwapChip(GameField* field);
  ~SwapChip() override;

  void Update(float dt) override;
  bool IsFinished() override;
  void Save(ByteWriter& out) const override;
  bool Load(ByteReader& in) override;
  void ForgetChips() override { chipA = chipB = nullptr; }

  SplinePath<float> xA, yA, xB, yB;
  Chip* chipA = nullptr;
  Chip* chipB = nullptr;
  int32_t columnA = 0, rowA = 0, columnB = 0, rowB = 0;
  Vec3 startA, endA, startB, endB;
  Vec3 positionA, positionB;
  Handle<ParticleEffect> sparkA, sparkB;
  int32_t pointerX = 0, pointerY = 0;
  bool direct = true;

 private:
  void BuildCurves();
  void StartSparks();
  void MarkMoving();
  void FinishSparks();
};

// The opening flight: the view starts near the receiver and flies back along the energy's
// way to the source while the field fades in; "START" shows near the end, the tips are
// asked for shortly after, and the energy begins when the flight lands.
class MoveFieldOnStart : public FieldController {
 public:
  explicit MoveFieldOnStart(GameField* field);

  void Update(float dt) override;
  bool IsFinished() override;
  void Save(ByteWriter& out) const override;
  bool Load(ByteReader& in) override;

  SplinePath<float> xCurve, yCurve;  // scroll over the flight: 0 at the source, 1 near the receiver
  bool hintsSent = false;
  bool startTextShown = false;

  // The walk down the distance map from the source: the centres of its cells, the last
  // one twice.
  static std::vector<Vec3> EnergyWay(const GameField& field);

 private:
  void BuildPath();
  void ShowStartText();
};

// Two chips swing round the view's centre and land in each other's cells (kept for old
// saved games: nothing starts it).
class ReshuffleChip : public FieldController {
 public:
  ReshuffleChip(int columnA, int rowA, int columnB, int rowB, GameField* field, float delay);
  explicit ReshuffleChip(GameField* field);

  void Update(float dt) override;
  bool IsFinished() override;
  void Save(ByteWriter& out) const override;
  bool Load(ByteReader& in) override;
  void ForgetChips() override { chipA = chipB = nullptr; }

  SplinePath<float> xA, yA, xB, yB;
  Chip* chipA = nullptr;
  Chip* chipB = nullptr;
  int32_t columnA = 0, rowA = 0, columnB = 0, rowB = 0;
  Vec3 startA, endA, startB, endB;

 private:
  void BuildCurves();
};

// One chip swings out round the view's centre on the far side and comes back to its cell
// with a new kind: the old picture fades out and the new one (drawn over the chips) in.
class ReshuffleChipNew : public FieldController {
 public:
  ReshuffleChipNew(int column, int row, int newKind, GameField* field, float delay);
  explicit ReshuffleChipNew(GameField* field);

  void Update(float dt) override;
  bool IsFinished() override;
  void DrawOverChips() override;
  void Save(ByteWriter& out) const override;
  bool Load(ByteReader& in) override;
  void ForgetChips() override { chip = nullptr; }

  SplinePath<float> xCurve, yCurve;
  Chip* chip = nullptr;
  float switchAt = 0.75f;
  int32_t newAlpha = 0;
  int32_t newKind = -1;
  int32_t column = 0, row = 0;
  Vec3 start;

 private:
  void BuildCurves();
  void UpdateAlphas();
};
