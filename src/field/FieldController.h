#pragma once
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "fieldmodel/FieldTypes.h"
#include "fieldview/CurveKeys.h"
#include "kernel/ByteReader.h"
#include "kernel/ByteWriter.h"
#include "kernel/Controller.h"
#include "kernel/SmallBlockPool.h"
#include "kernel/Spline.h"
#include "kernel/Vec3.h"

class GameField;

// A timed effect of the match-3 field (a shrinking chip, a chain being removed, a flame, a
// caption, a delayed message). The kernel's controller manager owns and runs it; the field
// links it into its `controllers` list, through which it draws it in three passes, pauses,
// finishes, saves and re-creates it by name.
//
// The storage comes from the small-block pool, zero-filled, with the object constructed in
// it; every member still has its own initialiser (nothing relies on the zero bytes).
class FieldController : public IController, public PooledObject<FieldController> {
 public:
  // Appends itself to the field's list.
  FieldController(const std::string& name, float speed, GameField* field);
  // Removes itself from the field's list (unless the field died first and detached it).
  ~FieldController() override;
  FieldController(const FieldController&) = delete;
  FieldController& operator=(const FieldController&) = delete;

  // The three passes of the field's drawing; nothing unless a kind draws there. The
  // field-space passes run inside the field's transform, the overlay in screen space.
  virtual void DrawUnderChips() {}
  virtual void DrawOverChips() {}
  virtual void DrawOverlay() {}

  // The kind's record in the saved game.
  virtual void Save(ByteWriter& out) const = 0;
  // Reads the record back and rebuilds what the constructor would; false when the record
  // is short or holds values outside what the field can take (the caller deletes the
  // object then, so nothing half-built runs).
  virtual bool Load(ByteReader& in) = 0;

  // The field is going away before this controller: it is no longer linked anywhere.
  void Detach() { field = nullptr; }
  // The field replaces its cell records: a kind that holds chips drops them (and then moves
  // nothing).
  virtual void ForgetChips() {}

  float& progress;  // IController's timer: 0..1 at `speed` a second; negative = start delay
  float speed;
  GameField* field;
  int32_t drawLayer = 2;  // the sub-pass 1, 2 or 3 in which the passes visit it

 protected:
  // Record pieces most kinds share: `drawLayer`, `progress`, `speed` (the head), or only
  // `progress`, `speed` (the clock).
  void SaveHead(ByteWriter& out) const;
  bool LoadHead(ByteReader& in);
  void SaveClock(ByteWriter& out) const;
  bool LoadClock(ByteReader& in);
  // A cell of a record lies inside the loaded level.
  bool CellInLevel(int32_t column, int32_t row) const;
  // A list of cells in a record: an int32 count, then (column, row) pairs. Reading checks
  // the count against the bytes left and every cell against the level.
  static void SaveCells(ByteWriter& out, const std::vector<CellPos>& cells);
  bool LoadCells(ByteReader& in, std::vector<CellPos>& cells) const;
};

// The longest counted string a record may hold.
constexpr size_t kMaxRecordString = 255;

// ---- Curves and vectors the kinds share ----
// 0.5 - 0.5 cos(pi t), clamped to 0..1.
float EaseInOut(float t);
// (1 - cos(pi/2 t))^2.
float EaseQuarterSquared(float t);
// A random direction of length r; the angle drawn is returned in angle.
Vec3 RandomDirection(float r, float* angle = nullptr);
// The angle of (x, y) in radians by the quadrant rule (no division by zero at x = 0).
float VectorAngle(float x, float y);
Vec3 PolarToXY(float angle, float r);
// The field-space point of a cell's lower-left corner.
Vec3 CellToPixel(int column, int row);

// ---- The field's controllers as a group ----
// The passes over the field's list: pass 0 DrawUnderChips, 1 DrawOverChips, 2 DrawOverlay;
// within a pass draw layers 1, 2, 3, each in list order.
void DrawFieldControllers(const GameField& field, int pass);
// Pause, resume or finish by name, through the kernel's manager, every name in the list
// (so every controller of such a name, whoever owns it). Finishing runs the manager's
// Update(0), which deletes them at once; the field's controllers still waiting to start
// are deleted too.
void PauseFieldControllers(GameField& field);
void ResumeFieldControllers(GameField& field);
void FinishFieldControllers(GameField& field);
// The field's controllers into a saved game: their number, then per controller a running
// index (from firstIndex on; readers ignore it), the counted name and the record.
void SaveFieldControllers(const GameField& field, ByteWriter& out, int32_t firstIndex);
// Reads what SaveFieldControllers wrote and hands the controllers to the manager. A count,
// name or record that does not read makes the whole load fail: the reason goes to the log,
// every controller made by this call is deleted and the answer is false.
bool LoadFieldControllers(GameField& field, ByteReader& in);

// ---- Re-creation by name ----
namespace ControllerRegistry {
constexpr int kKinds = 25;
// The 25 names in the order the saved game's reader tests them.
const std::array<const char*, kKinds>& Names();
// The kind of that name made with its loading constructor (linked into the field, not
// handed to the manager, record not read); null for a name not in the table or a kind
// that has no constructor yet.
FieldController* Create(const std::string& name, GameField& field);
// How many kinds the table can make.
int BuiltKinds();
}  // namespace ControllerRegistry
