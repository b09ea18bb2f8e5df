/*
 * Four controllers that run for a while over the field. Each one moves its `progress` clock
 * forward in Update, and IsFinished reports when it is done, undoing any field state it set. Save
 * writes the clock and the controller's own fields, and Load reads them back in the same order.
 * The one-argument constructors build an empty controller for Load to fill. ShowMaybeMove and
 * BonusChipLighter change shared field state (`maybeMoveShown`, `bonusChipLight`),
 * DelaySendMessage reaches the GUI, and MusicVolumeController reaches the sound system.
 */
#include "field/SignalControllers.h"

#include <algorithm>
#include <cmath>

#include "field/GameField.h"
#include "fieldview/FieldDrawing.h"
#include "gameinfo/GameInfo.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "kernel/HtmlLog.h"
#include "kernel/Message.h"
#include "render/SoundSystem.h"
#include "render/Texture.h"

using namespace field_draw;

namespace {

// The speed of a controller that waits `delay` seconds (at once for no delay).
float WaitSpeed(float delay) { return delay < 0.0001f ? 10000.0f : 1.0f / delay; }

}  // namespace

// ---------------------------------------------------------------- ShowMaybeMove

ShowMaybeMove::ShowMaybeMove(const std::vector<CellPos>& move, GameField* owner)
    : FieldController("ShowMaybeMove", 1.0f, owner), cells(move) {
  // The flag stays set while this controller is alive; IsFinished clears it, and Load sets it
  // again for a restored controller.
  field->maybeMoveShown = true;
}

// Used before Load, so it has no cells and leaves `maybeMoveShown` alone until Load succeeds.
ShowMaybeMove::ShowMaybeMove(GameField* owner) : FieldController("ShowMaybeMove", 1.0f, owner) {}

void ShowMaybeMove::Update(float dt) {
  // Progress is counted in plain seconds, without `speed`. With fade 0.2 and duration 8, intensity
  // rises from 0 to 1 over the first 0.2 s, stays at 1 until 7.8 s and falls back to 0 at 8 s; at
  // 7.9 s it is 1 - 0.1/0.2 = 0.5. A fade of zero or less switches it straight on and off.
  progress += dt;
  if (fade <= 0.0f) intensity = progress < duration ? 1.0f : 0.0f;
  else if (progress < fade) intensity = progress / fade;
  else if (progress < duration - fade) intensity = 1.0f;
  else intensity = 1.0f - (progress - (duration - fade)) / fade;
}

bool ShowMaybeMove::MoveValid() const {
  // An empty move is never valid. Every cell is compared with the first cell's kind.
  if (cells.empty()) return false;
  const int kind = field->CellAt(cells.front().column, cells.front().row)->kind;
  for (const CellPos& cell : cells)
    if (!field->IsPlayableCell(cell.column, cell.row, false, false) ||
        field->CellAt(cell.column, cell.row)->kind != kind)
      return false;
  return true;
}

bool ShowMaybeMove::IsFinished() {
  // The highlight stays alive only while all four conditions hold. Otherwise it finishes with the
  // cleanup below, and on every path where it returns true it resets wobble and the flag.
  if (progress < duration && field->chain.size() < 2 && !field->levelWon && MoveValid())
    return false;
  for (const CellPos& cell : cells) {
    Chip* chip = field->CellAt(cell.column, cell.row);
    // Skips the `noCell` sentinel so no wobble is written to it.
    if (chip != field->noCell) chip->wobble = {0.0f, 0.0f};
  }
  field->maybeMoveShown = false;
  return true;
}

void ShowMaybeMove::DrawOverChips() {
  DrawGlow();
  DrawArrows();
  // Restores alpha blending and opaque white so that later drawing starts from the usual state.
  AlphaBlending();
  SetOpaqueWhite();
}

void ShowMaybeMove::DrawGlow() {
  Texture2D* chips = field->chipsTexture.get();
  Texture2D* ice = field->iceTexture.get();
  if (!chips) return;
  int firstColumn = 0, firstRow = 0, columns = 0, rows = 0;
  // The visible range counts 1-based slots, so cell column 0 is checked as slot 1. Cells outside
  // the range are skipped.
  field->view.GetVisibleCellRange(firstColumn, firstRow, columns, rows);
  Additive();
  for (size_t i = 0; i < cells.size(); ++i) {
    // The range is of 1-based slots.
    const int slotColumn = cells[i].column + 1, slotRow = cells[i].row + 1;
    if (slotColumn < firstColumn || slotColumn >= firstColumn + columns || slotRow < firstRow ||
        slotRow >= firstRow + rows)
      continue;
    const Chip& chip = *field->CellAt(cells[i].column, cells[i].row);
    if (chip.noColour || !chip.HoldsChip()) continue;
    // Since |sin| lies in [0,1], the pulse lies in [0.5,1]. The phase shifts by 0.25 per cell, so
    // the glow ripples along the move.
    const float pulse =
        (std::fabs(std::sin(5.0f * field->fieldTime - 0.25f * static_cast<float>(i))) + 1.0f) * 0.5f;
    // A move of one or two cells gets a flat third of `drawAlpha` with no pulse or fade. Longer
    // moves get pulse × half of `drawAlpha` × intensity; with `drawAlpha` 255, pulse 1 and
    // intensity 1 that is 127.
    const int alpha = cells.size() < 3
                          ? chip.drawAlpha / 3
                          : static_cast<int>(pulse * (static_cast<float>(chip.drawAlpha) / 2.0f) * intensity);
    SetWhite(alpha);
    const int px = static_cast<int>(chip.position.x + chip.offset.x + chip.wobble[0]);
    const int py = static_cast<int>(chip.position.y + chip.offset.y + chip.wobble[1]);
    chips->Bind();
    Device().DrawRectRegion(IntRect(px + 2, py + 2, 40, 40), chip.uv.uMin, chip.uv.uMax,
                            chip.uv.vMin, chip.uv.vMax);
    // The ice overlay is drawn only for iced chips, and only when the ice texture has a nonzero
    // size, because that size divides the texture coordinates.
    if (chip.ice > 0 && ice && ice->paddedWidth > 0 && ice->paddedHeight > 0) {
      const float w = static_cast<float>(ice->paddedWidth), h = static_cast<float>(ice->paddedHeight);
      const float vBottom = 1.0f - 92.0f / h;
      ice->Bind();
      Device().DrawRectRegion(IntRect(px - 4, py - 4, 52, 52), 172.0f / w, 224.0f / w, vBottom,
                              vBottom + 52.0f / h);
    }
  }
  AlphaBlending();
}

void ShowMaybeMove::DrawArrows() {
  Texture2D* arrows = field->arrowsTexture.get();
  // Arrows need at least two cells and a nonzero texture size to divide by.
  if (!arrows || cells.size() < 2 || arrows->paddedWidth <= 0 || arrows->paddedHeight <= 0) return;
  arrows->Bind();
  const float tw = static_cast<float>(arrows->paddedWidth), th = static_cast<float>(arrows->paddedHeight);
  const int firstKind = field->CellAt(cells.front().column, cells.front().row)->kind;
  // Only kinds 0..63 index `chipColours`; any other kind tints with a default Color.
  const Color kindColour =
      firstKind >= 0 && firstKind < 64 ? field->chipColours[static_cast<size_t>(firstKind)] : Color();
  // The bob grows with the length of the move. Three cells give k = 5.4, so the arrow swings
  // between 0 and 2.7 px.
  const float k = 0.8f * static_cast<float>(cells.size()) + 3.0f;
  const float t = field->fieldTime;
  for (size_t i = 0; i + 1 < cells.size(); ++i) {
    const CellPos& a = cells[i];
    const CellPos& b = cells[i + 1];
    // Direction 0 means the column grows, 1 the row grows, 2 the column shrinks, and 3 anything
    // else. The arrow sits half a 44-px cell from `a` toward `b`, bobbing along that axis. For
    // example, a=(2,1) and b=(3,1) give x = 88+22+bob and y = 44.
    int direction = 3;
    if (b.column > a.column) direction = 0;
    else if (b.row > a.row) direction = 1;
    else if (b.column < a.column) direction = 2;
    static const int kStep[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    const float fi = static_cast<float>(i);
    const float bob = k / 2.0f * (1.0f - std::fabs(std::sin(5.0f * t + 0.25f * fi)));
    const int x = a.column * 44 + kStep[direction][0] * 22 + static_cast<int>(kStep[direction][0] * bob);
    const int y = a.row * 44 + kStep[direction][1] * 22 + static_cast<int>(kStep[direction][1] * bob);
    // u selects this direction's 44-px column of the atlas. The top row of the atlas is drawn
    // white and the row below it is tinted with the kind colour.
    const float u0 = 44.0f * static_cast<float>(direction) / tw, u1 = u0 + 44.0f / tw;
    const float firstRowBottom = 1.0f - 44.0f / th, secondRowBottom = 1.0f - 88.0f / th;
    auto draw = [&](int alpha) {
      SetWhite(alpha);
      Device().DrawRectRegion(IntRect(x, y, 44, 44), u0, u1, firstRowBottom, 1.0f);
      Device().SetColorWord(ColourWord(kindColour, alpha));
      Device().DrawRectRegion(IntRect(x, y, 44, 44), u0, u1, secondRowBottom, firstRowBottom);
    };
    // A base pass at half alpha, scaled by intensity.
    draw(static_cast<int>(127.5f * intensity));
    // A wave that travels along the arrows, clamped at 0, with its peak at (0.7+0.3)/2 = 0.5. It
    // is added over the base pass.
    const float q = std::max(0.7f * std::sin(0.6f * fi - 10.0f * t) + 0.3f, 0.0f) / 2.0f;
    Additive();
    draw(static_cast<int>(255.0f * intensity * q));
    AlphaBlending();
  }
}

void ShowMaybeMove::Save(ByteWriter& out) const {
  // The order here (clock, duration, fade, intensity, cells) must match Load.
  SaveClock(out);
  out.Float(duration);
  out.Float(fade);
  out.Float(intensity);
  SaveCells(out, cells);
}

bool ShowMaybeMove::Load(ByteReader& in) {
  if (!LoadClock(in) || !in.Float(duration) || !in.Float(fade) || !in.Float(intensity) ||
      !LoadCells(in, cells))
    return false;
  field->maybeMoveShown = true;
  return true;
}

// ---------------------------------------------------------------- BonusChipLighter

BonusChipLighter::BonusChipLighter(int slot, GameField* owner)
    : FieldController("BonusChipLighter", 1.75f, owner), index(std::clamp(slot, 0, 3)) {
  // The slot is clamped to 0..3 so that Light() stays inside `bonusChipLight`. Update adds dt
  // directly, so the speed passed here is not used.
  Light().lit = true;
}

BonusChipLighter::BonusChipLighter(GameField* owner)
    : FieldController("BonusChipLighter", 1.0f, owner) {}

BonusChipLight& BonusChipLighter::Light() const {
  return field->bonusChipLight[static_cast<size_t>(index)];
}

void BonusChipLighter::Update(float dt) {
  progress += dt;
  // Brightness follows sin(πp): 0 at the start, 1 at 0.5 s and 0 again at 1 s.
  if (progress <= 1.0f) Light().brightness = std::sin(3.14159f * progress);
}

bool BonusChipLighter::IsFinished() {
  if (progress < 1.0f) return false;
  // Turns the shared light fully off before the controller is dropped.
  Light().brightness = 0.0f;
  Light().lit = false;
  return true;
}

void BonusChipLighter::Save(ByteWriter& out) const {
  SaveClock(out);
  out.Int(index);
}

bool BonusChipLighter::Load(ByteReader& in) {
  // An index out of range is rejected before Light() touches the array.
  if (!LoadClock(in) || !in.Int(index) || index < 0 || index > 3) return false;
  Light().lit = true;
  return true;
}

// ---------------------------------------------------------------- DelaySendMessage

DelaySendMessage::DelaySendMessage(const std::string& layer, const std::string& widget,
                                   const std::string& message, float delay, GameField* owner)
    : FieldController("DelaySendMessage", WaitSpeed(delay), owner),
      layerName(layer),
      widgetName(widget),
      messageName(message) {}

DelaySendMessage::DelaySendMessage(GameField* owner)
    : FieldController("DelaySendMessage", 1.0f, owner) {}

bool DelaySendMessage::IsFinished() {
  // The speed is 1/delay, so a 2 s delay gives speed 0.5 and progress reaches 1 after 2 s. The
  // controller finishes whether or not the message could be delivered.
  if (progress < 1.0f) return false;
  Layer* layer = Core::GetGUIManager().getLayer(layerName);
  Widget* widget = layer ? layer->getWidget(widgetName) : nullptr;
  if (widget)
    widget->AcceptMessage(Message(messageName));
  else
    Log().Print("DelaySendMessage: \"" + messageName + "\" not delivered, no widget \"" +
                widgetName + "\" on a loaded layer \"" + layerName + "\".");
  return true;
}

void DelaySendMessage::Save(ByteWriter& out) const {
  SaveClock(out);
  out.String(layerName);
  out.String(widgetName);
  out.String(messageName);
}

bool DelaySendMessage::Load(ByteReader& in) {
  // Fields are read in the same order Save writes them. Each string is limited to
  // `kMaxRecordString`.
  return LoadClock(in) && in.String(layerName, kMaxRecordString) &&
         in.String(widgetName, kMaxRecordString) && in.String(messageName, kMaxRecordString);
}

// ---------------------------------------------------------------- MusicVolumeController

MusicVolumeController::MusicVolumeController(const std::string& name, float duration,
                                             float to, float from, GameField* owner)
    : FieldController("MusicVolumeController", WaitSpeed(duration), owner),
      track(name),
      toFactor(to),
      fromFactor(from) {}

MusicVolumeController::MusicVolumeController(GameField* owner)
    : FieldController("MusicVolumeController", 1.0f, owner) {}

float MusicVolumeController::FactorAt(float p) const {
  // With from 1 and to 0.3, the factor is 1 at p=0 and p=1, 0.3 at p=0.5, and about 0.505 at
  // p=0.25. The result is clamped to 0..1.
  const float factor = fromFactor + std::fabs(std::sin(3.14159f * p)) * (toFactor - fromFactor);
  return std::clamp(factor, 0.0f, 1.0f);
}

void MusicVolumeController::Update(float dt) {
  progress += dt * speed;
  Sound::SoundSystemImpl& sound = Sound::GetSoundSystem();
  // The volume is set only while the track plays. It is the game's music volume times the factor,
  // truncated to an int.
  if (sound.IsTrackPlaying(track))
    sound.SetTrackVolume(
        track, static_cast<int>(static_cast<float>(GetGameInfo().getMusicVolume()) * FactorAt(progress)));
}

bool MusicVolumeController::IsFinished() {
  // Also finishes as soon as the track has stopped, even before its time is up.
  return progress >= 1.0f || !Sound::GetSoundSystem().IsTrackPlaying(track);
}

void MusicVolumeController::Save(ByteWriter& out) const {
  // The order here (clock, to, from, track) is the order Load reads.
  SaveClock(out);
  out.Float(toFactor);
  out.Float(fromFactor);
  out.String(track);
}

bool MusicVolumeController::Load(ByteReader& in) {
  return LoadClock(in) && in.Float(toFactor) && in.Float(fromFactor) &&
         in.String(track, kMaxRecordString);
}
