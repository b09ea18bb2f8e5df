// The field controllers' base: linking into the field, the shared record pieces, the small
// curves, the three draw passes and the group operations by name, and the saved list.
#include "field/FieldController.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "field/GameField.h"
#include "field/SavedGame.h"
#include "kernel/ControllerManager.h"
#include "kernel/HtmlLog.h"
#include "platform/Random.h"

// progress is bound to IController's own timer, so the controller and the manager share one clock.
FieldController::FieldController(const std::string& name, float controllerSpeed,
                                 GameField* owner)
    : IController(name), progress(time_), speed(controllerSpeed), field(owner) {
  if (field) field->controllers.push_back(this);
}

FieldController::~FieldController() {
  // A detached controller (field set to null by Detach) has no list to leave.
  if (!field) return;
  auto& list = field->controllers;
  auto it = std::find(list.begin(), list.end(), this);
  if (it != list.end()) list.erase(it);
}

void FieldController::SaveHead(ByteWriter& out) const {
  out.Int(drawLayer);
  SaveClock(out);
}

bool FieldController::LoadHead(ByteReader& in) {
  // Because of short-circuiting, a draw layer outside 1..3 fails the load before the clock is
  // read.
  return in.Int(drawLayer) && drawLayer >= 1 && drawLayer <= 3 && LoadClock(in);
}

void FieldController::SaveClock(ByteWriter& out) const {
  out.Float(progress);
  out.Float(speed);
}

bool FieldController::LoadClock(ByteReader& in) {
  // NaN or infinite values are refused, so a broken record cannot stall or run away the timer.
  return in.Float(progress) && in.Float(speed) && std::isfinite(progress) &&
         std::isfinite(speed);
}

// Without a field, every cell is out of level, so a detached controller cannot load cells.
bool FieldController::CellInLevel(int32_t column, int32_t row) const {
  return field && column >= 0 && row >= 0 && column < field->columnCount &&
         row < field->rowCount;
}

void FieldController::SaveCells(ByteWriter& out, const std::vector<CellPos>& cells) {
  out.Int(static_cast<int32_t>(cells.size()));
  for (const CellPos& cell : cells) {
    out.Int(cell.column);
    out.Int(cell.row);
  }
}

bool FieldController::LoadCells(ByteReader& in, std::vector<CellPos>& cells) const {
  constexpr size_t kCellRecord = 8;
  int32_t count = 0;
  // Count checks the count against the bytes left, at 8 bytes per cell, before anything is
  // allocated.
  if (!in.Count(count, kCellRecord)) return false;
  cells.assign(static_cast<size_t>(count), CellPos());
  for (CellPos& cell : cells)
    if (!in.Int(cell.column) || !in.Int(cell.row) || !CellInLevel(cell.column, cell.row))
      return false;
  return true;
}

// ---- Curves and vectors ----

float EaseInOut(float t) {
  // The clamp holds the result inside 0..1 for t outside 0..1; t = 0.5 gives 0.5.
  return std::clamp(0.5f - 0.5f * std::cos(3.14159f * t), 0.0f, 1.0f);
}

float EaseQuarterSquared(float t) {
  // t = 0.5 gives 1 - cos(0.785) = 0.293, which squared is 0.086; t = 1 gives 1.
  const float v = 1.0f - std::cos(1.570795f * t);
  return v * v;
}

Vec3 RandomDirection(float r, float* angle) {
  const float a = static_cast<float>(Random::Next()) * 6.2821803f / 32767.0f;
  if (angle) *angle = a;
  return PolarToXY(a, r);
}

float VectorAngle(float x, float y) {
  // At x = 0 the answer is ±π/2, and y = 0 there counts as +π/2.
  if (x == 0.0f) return y < 0.0f ? -1.570795f : 1.570795f;
  float a = std::atan(y / x);
  // atan alone covers only (-π/2, π/2), so a left-pointing vector gets π added. (-1, 0) gives π,
  // and (-1, -1) gives 5π/4 rather than -3π/4.
  if (x < 0.0f) a += 3.14159f;
  return a;
}

Vec3 PolarToXY(float angle, float r) {
  return Vec3(std::cos(angle) * r, std::sin(angle) * r, 0.0f);
}

Vec3 CellToPixel(int column, int row) {
  return Vec3(static_cast<float>(column * FieldGeometry::kCellSize),
              static_cast<float>(row * FieldGeometry::kCellSize), 0.0f);
}

// ---- The field's controllers as a group ----

void DrawFieldControllers(const GameField& field, int pass) {
  // A pass draws; it never adds or removes controllers, so the list stays put.
  for (int layer = 1; layer <= 3; ++layer)
    for (FieldController* controller : field.controllers) {
      // Layers are the outer loop, so every layer-1 controller draws before any layer-2 one,
      // whatever the list order.
      if (controller->drawLayer != layer) continue;
      if (pass == 0) controller->DrawUnderChips();
      else if (pass == 1) controller->DrawOverChips();
      else controller->DrawOverlay();
    }
}

namespace {

// The distinct names of the field's list, in list order.
std::vector<std::string> ControllerNames(const GameField& field) {
  std::vector<std::string> names;
  for (const FieldController* controller : field.controllers) {
    std::string name = controller->getName();
    // Names are kept distinct because the manager acts on all controllers of a name at once, and a
    // repeated name would apply the same call twice.
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
  return names;
}

}  // namespace

void PauseFieldControllers(GameField& field) {
  for (const std::string& name : ControllerNames(field))
    Core::GetControllerManager().PauseControllers(name);
}

void ResumeFieldControllers(GameField& field) {
  for (const std::string& name : ControllerNames(field))
    Core::GetControllerManager().ResumeControllers(name);
}

void FinishFieldControllers(GameField& field) {
  for (const std::string& name : ControllerNames(field))
    Core::GetControllerManager().FinishControllers(name);
  // Update(0) deletes the finished controllers, and their destructors unlink them from the field's
  // list.
  Core::GetControllerManager().Update(0.0f);
  // Finishing by name reaches running controllers only: those made this frame and still
  // waiting to start would otherwise run on into the next level.
  field.DiscardControllers();
}

void SaveFieldControllers(const GameField& field, ByteWriter& out, int32_t firstIndex) {
  out.Int(static_cast<int32_t>(field.controllers.size()));
  int32_t index = firstIndex;
  for (const FieldController* controller : field.controllers) {
    // The index is written only for the reader to skip.
    out.Int(index++);
    WriteLengthPrefixedString(out, controller->getName());
    controller->Save(out);
  }
}

bool LoadFieldControllers(GameField& field, ByteReader& in) {
  // The smallest entry is an index, a name length, a one-byte name and an 8-byte record.
  constexpr size_t kSmallestEntry = 4 + 4 + 1 + 8;
  int32_t count = 0;
  if (!in.Count(count, kSmallestEntry)) {
    Log().Print("Field controllers: the count does not fit the saved game.");
    return false;
  }
  // On any early return these unique_ptrs delete every controller made so far, and their
  // destructors unlink them from the field.
  std::vector<std::unique_ptr<FieldController>> loaded;
  for (int32_t i = 0; i < count; ++i) {
    int32_t index = 0;
    std::string name;
    if (!in.Int(index) || !ReadLengthPrefixedString(in, name)) {
      Log().Print("Field controllers: entry " + std::to_string(i) + " has no readable name.");
      return false;
    }
    // Create links the controller into the field's list but does not hand it to the manager.
    std::unique_ptr<FieldController> controller(ControllerRegistry::Create(name, field));
    if (!controller) {
      Log().Print("Field controllers: unknown kind \"" + name + "\".");
      return false;
    }
    if (!controller->Load(in)) {
      Log().Print("Field controllers: the record of \"" + name + "\" (entry " +
                  std::to_string(i) + ") is broken.");
      return false;
    }
    loaded.push_back(std::move(controller));
  }
  // The manager takes ownership only after every entry has read, so a failed load never leaves
  // half a list running.
  for (auto& controller : loaded) Core::GetControllerManager().addController(controller.release());
  return true;
}
