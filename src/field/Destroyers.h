#pragma once
// The two big removals: a released chain struck cell by cell along a glowing ribbon, and
// the flames of a line bonus.
#include <set>
#include <string>
#include <vector>

#include "field/FieldController.h"
#include "fieldmodel/FieldTypes.h"
#include "kernel/Handle.h"
#include "kernel/Spline.h"
#include "render/DrawingHelpers.h"

struct Chip;
class ParticleEffect;
class Texture2D;

// Removes a chain at twenty cells a second: each cell struck and scored, its chip handed to
// a ChipRemover (chips within `level` cells of the end stay for the bomb), the columns
// refilled once no chain cell is left in them; a ribbon runs along the chain, and at the
// end the score rises and a long chain's bomb goes off.
class SequenceDestroyer : public FieldController {
 public:
  SequenceDestroyer(const std::vector<CellPos>& cells, GameField* field);
  explicit SequenceDestroyer(GameField* field);

  void Update(float dt) override;
  bool IsFinished() override;
  void DrawOverChips() override;
  void Save(ByteWriter& out) const override;
  bool Load(ByteReader& in) override;

  std::vector<CellPos> remaining;
  std::vector<CellPos> chainCells;
  SplineRibbon ribbon;
  float ribbonPosition = 0;
  float ribbonSpeed = 0;
  Handle<Texture2D> ribbonTexture;
  int32_t level = 0;
  int32_t lastColumn = 0, lastRow = 0;
  bool bombDone = false;
  int32_t scorePerCell = 5;
  int32_t bonusScore = 0;
  std::string scoreText;
  bool scoreShown = false;

 private:
  // The ribbon through the chain cells (fresh jitter), its texture and speed.
  void BuildRibbon();
  void RemoveNextCell();
};

// One flame of a line bonus.
struct LineBonusFlame {
  int32_t column = 0, row = 0;  // the cell it has reached
  int32_t dx = 0, dy = 0;
  bool done = false;
  float step = 0;       // 0..1 toward the next cell
  float stepSpeed = 0;  // cells a second
  Handle<ParticleEffect> effect;
  int32_t tile = 0;     // of "#SquareExterns"
  int32_t length = 0;   // steps left, the one that leaves the run included
};

// Flames leave a cell along lines, one cell at a time: they break ice and stones, strike
// the cells, set off the cell bonuses they meet and throw off the chips they hit, while a
// spinning picture marks the source for a second. Horizontal and diagonal flames refill a
// column as they pass it; vertical ones at the end.
class LineBonus : public FieldController {
 public:
  LineBonus(int column, int row, int maxLength, GameField* field, int tileA, int tileB);
  explicit LineBonus(GameField* field);

  void AddFlame(int dx, int dy, int tile);

  void Update(float dt) override;
  bool IsFinished() override;
  void DrawOverChips() override;
  void Save(ByteWriter& out) const override;
  bool Load(ByteReader& in) override;

  int32_t column = 0, row = 0;
  std::vector<LineBonusFlame> flames;
  std::set<int32_t> refillColumns;
  float angle = 0;
  SplinePath<float> alphaCurve;
  SplinePath<float> scaleCurve;
  float time = 0;
  int32_t tileA = 0, tileB = 0;
  int32_t maxLength = 0;

  // The most flames a record may hold (the eight-way burst has eight).
  static constexpr int32_t kMaxFlames = 64;

 private:
  void Init();
  // The source cell's chip centre in field pixels.
  Vec3 SourceCentre() const;
  Handle<ParticleEffect> StartFlameEffect();
  void Advance(LineBonusFlame& flame);
  // The chip shown in the flame's cell now (it may still be falling into it), or null.
  Chip* ChipShownAt(int column, int row) const;
};
