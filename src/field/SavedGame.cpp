// The level in progress written to and read from the player's saved game. The file holds
// only the dynamic state: its level number names the level of "level.xml" that it overrides.
// Reading goes into temporaries first and checks every count, index and value against the
// bytes left and the level, so a short, foreign or damaged file is rejected whole.
#include "field/SavedGame.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "fieldmodel/CellBonusKinds.h"
#include "field/FieldController.h"
#include "field/GameField.h"
#include "gameinfo/GameInfo.h"
#include "gameinfo/LevelSequence.h"
#include "kernel/ErrorReport.h"
#include "kernel/HtmlLog.h"
#include "kernel/SaveFile.h"
#include "platform/Cp1251.h"
#include "platform/Files.h"
#include "render/ParticleEffect.h"

void WriteLengthPrefixedString(ByteWriter& out, const std::string& text) { out.String(text); }

bool ReadLengthPrefixedString(ByteReader& in, std::string& text) {
  return in.String(text, SavedGame::kMaxName);
}

namespace {

using FieldGeometry::kMaxCells;
constexpr int kParticles = FieldGeometry::kParticleCount;
constexpr int kMaxSlots = 4;
const char* const kReceiverElements[4] = {"Water", "Air", "Ground", "Fire"};
const char* const kStatisticsKeys[] = {
    "NumTrys",         "NumRestart",      "NumberOfChain3",  "NumberOfChain4",  "NumberOfChain5",
    "NumberOfChain6",  "NumberOfChain7",  "NumberOfChain8",  "NumberOfChain9",  "NumberOfChain10",
    "NumberOfChain11", "NumberOfChain12", "TotalSquares"};
constexpr size_t kStatistics = sizeof(kStatisticsKeys) / sizeof(kStatisticsKeys[0]);

// The two directions of the file share one list of fields per record (the templates below),
// so the reader reads exactly what the writer writes.
class Writer {
 public:
  void Int(const int32_t& v) { out.Int(v); }
  void Float(const float& v) { out.Float(v); }
  void Flag(const bool& v) { out.Byte(v ? 1 : 0); }
  void Byte(const uint8_t& v) { out.Byte(v); }
  void Vec(const Vec3& v) { Float(v.x), Float(v.y), Float(v.z); }
  ByteWriter out;
};

// Reads with a sticky failure: the first field that is missing, or that holds what no
// writer gives (a flag other than 0 and 1, a float that is not a finite number), fails it
// and every read after it keeps the target as it was.
class Reader {
 public:
  explicit Reader(const std::string& bytes) : in(bytes) {}
  void Int(int32_t& v) {
    if (ok && !in.Int(v)) Fail("the file ends early");
  }
  void Float(float& v) {
    float read = 0;
    if (!ok) return;
    if (!in.Float(read)) return Fail("the file ends early");
    if (!std::isfinite(read)) return Fail("a value is not a finite number");
    v = read;
  }
  void Flag(bool& v) {
    uint8_t byte = 0;
    if (!ok) return;
    if (!in.Byte(byte)) return Fail("the file ends early");
    if (byte > 1) return Fail("a flag is neither 0 nor 1");
    v = byte != 0;
  }
  void Byte(uint8_t& v) {
    if (ok && !in.Byte(v)) Fail("the file ends early");
  }
  void Vec(Vec3& v) { Float(v.x), Float(v.y), Float(v.z); }
  // A count of records that the bytes left can hold, at most max.
  void Count(int32_t& n, size_t recordSize, int32_t max, const char* what) {
    Int(n);
    if (ok && (n < 0 || n > max || !in.Holds(n, recordSize)))
      Fail(std::string(what) + " " + std::to_string(n) + " does not fit");
  }
  void Check(bool condition, const std::string& what) {
    if (ok && !condition) Fail(what);
  }
  void Fail(const std::string& what) {
    if (!ok) return;
    ok = false;
    reason = what + " (byte " + std::to_string(in.Position()) + ")";
  }

  ByteReader in;
  bool ok = true;
  std::string reason;
};

// Items 2 to 18: the level's flags, its number, the view and the size of the grid.
struct Header {
  bool levelCompleted = false;
  int32_t longestChain = 0, levelPoints = 0;
  bool chainsSearched = false, energyWaiting = false;
  int32_t level = 0;
  bool levelWon = false, playStarted = false;
  float scrollX = 0, scrollY = 0;
  int32_t frontColumn = 0, frontRow = 0, followedColumn = 0, followedRow = 0;
  bool viewMoving = false;
  Vec3 cameraTarget, cameraAnchor;
  float timeSinceChain = 0;
  int32_t columnCount = 0, rowCount = 0;
  int32_t usedLeft = 0, usedRight = 0, usedTop = 0, usedBottom = 0;
};

template <class IO, class H>
void HeaderFields(IO& io, H& h) {
  io.Flag(h.levelCompleted), io.Int(h.longestChain), io.Int(h.levelPoints);
  io.Flag(h.chainsSearched), io.Flag(h.energyWaiting), io.Int(h.level);
  io.Flag(h.levelWon), io.Flag(h.playStarted), io.Float(h.scrollX), io.Float(h.scrollY);
  io.Int(h.frontColumn), io.Int(h.frontRow), io.Int(h.followedColumn), io.Int(h.followedRow);
  io.Flag(h.viewMoving), io.Vec(h.cameraTarget), io.Vec(h.cameraAnchor), io.Float(h.timeSinceChain);
  io.Int(h.columnCount), io.Int(h.rowCount);
  io.Int(h.usedLeft), io.Int(h.usedRight), io.Int(h.usedTop), io.Int(h.usedBottom);
}

template <class IO, class S>
void SlotFields(IO& io, S& s) {
  io.Float(s.shownCharge), io.Float(s.charge), io.Flag(s.full);
}

template <class IO, class C>
void ChipFields(IO& io, C& c) {
  io.Int(c.column), io.Int(c.row), io.Int(c.wall), io.Int(c.ice);
  io.Flag(c.pressMark), io.Flag(c.rubbishCell), io.Flag(c.stone), io.Flag(c.energised);
  for (auto& full : c.energySide) io.Flag(full);
  io.Int(c.energyPercent);
  for (auto& count : c.energySideProgress) io.Int(count);
  io.Float(c.energyValue);
  for (auto& value : c.energySideValue) io.Float(value);
  for (auto& open : c.sideFlags) io.Flag(open);
  io.Vec(c.position);
  io.Flag(c.hit), io.Float(c.hitValue), io.Float(c.hitScale), io.Flag(c.hitDone), io.Flag(c.noColour);
  io.Int(c.bonusKind), io.Int(c.bonusValue), io.Float(c.energyPhase), io.Float(c.energySpeed);
  io.Flag(c.pulse), io.Float(c.pulseTime), io.Int(c.kind);
  io.Vec(c.offset), io.Float(c.wobble[0]), io.Float(c.wobble[1]);
  io.Float(c.alpha), io.Int(c.drawAlpha), io.Int(c.drawValue);
  io.Flag(c.falling), io.Float(c.fallStart), io.Flag(c.raised);
  io.Float(c.fallStep), io.Float(c.fallAcceleration);
  io.Float(c.iceTime), io.Float(c.iceScale), io.Flag(c.iceBreaking), io.Flag(c.iceDone);
}

// What the file keeps of a receiver (the rest comes from the level).
struct SavedReceiver {
  bool full = false;
  float phase = 0;
  int32_t cameraSens = 0, height = 0, column = 0;
  float initTime = 0;
  int32_t row = 0;
  std::array<uint8_t, 25> map{};
  float timeLeft = 0;
  bool timerRunning = false;
  float uMin = 0, uMax = 0;
  int32_t uvRow = 0;
  float vMin = 0, vMax = 0;
  int32_t width = 0;
};

template <class IO, class R>
void ReceiverFields(IO& io, R& r) {
  io.Flag(r.full), io.Float(r.phase), io.Int(r.cameraSens), io.Int(r.height), io.Int(r.column);
  io.Float(r.initTime), io.Int(r.row);
  for (auto& sides : r.map) io.Byte(sides);
  io.Float(r.timeLeft), io.Flag(r.timerRunning), io.Float(r.uMin), io.Float(r.uMax), io.Int(r.uvRow);
  io.Float(r.vMin), io.Float(r.vMax), io.Int(r.width);
}

// A particle record: its cell's column and row, then the particle's own fields.
template <class IO, class N, class P>
void ParticleFields(IO& io, N& column, N& row, P& p) {
  io.Int(column), io.Int(row), io.Int(p.subColumn), io.Int(p.subRow);
  io.Float(p.energy), io.Float(p.rate), io.Float(p.baseRate), io.Float(p.phase), io.Flag(p.saturated);
  io.Float(p.x), io.Float(p.y), io.Float(p.spare), io.Int(p.slot), io.Flag(p.active);
}

struct SavedParticle {
  int32_t column = 0, row = 0;
  FieldParticle record;
};

// Everything of the file before the controllers, read and checked.
struct SavedField {
  Header header;
  std::vector<BonusSlot> slots;
  std::vector<Chip> chips;
  SavedReceiver receiver;
  int32_t particleCount = 0, particleCursor = 0, particleFreeCursor = 0;
  std::vector<SavedParticle> particles;
  std::array<int32_t, kParticles> particleOrder{};
  std::array<int32_t, kStatistics> statistics{};
};

bool InRange(int32_t value, int32_t low, int32_t high) { return value >= low && value <= high; }

void ReadHeader(Reader& in, Header& h) {
  int32_t marker = 0;
  in.Int(marker);
  in.Check(marker == SavedGame::kMarker, "the marker is not a match-3 saved game's");
  HeaderFields(in, h);
  const int level = h.level;
  in.Check(InRange(level, 0, LevelSequence::kLastLevel - 1) && !LevelSequence::IsDifferencesLevel(level) &&
               LevelSequence::Match3Index(level) < LevelSequence::kMatch3Levels,
           "level " + std::to_string(level) + " is not a match-3 level");
  in.Check(!GetGameInfo().getLevelName(LevelSequence::Match3Index(level)).empty(),
           "level " + std::to_string(level) + " has no name in the level map");
  in.Check(InRange(h.columnCount, 1, kMaxCells) && InRange(h.rowCount, 1, kMaxCells), "the grid size is out of range");
  in.Check(InRange(h.usedLeft, 0, h.columnCount) && InRange(h.usedRight, 0, h.columnCount) &&
               InRange(h.usedBottom, 0, h.rowCount) && InRange(h.usedTop, 0, h.rowCount),
           "the used area lies outside the grid");
}

void ReadChips(Reader& in, SavedField& saved) {
  const Header& h = saved.header;
  int32_t count = 0;
  in.Count(count, 4 + SavedGame::kChipRecord, h.columnCount * h.rowCount, "the chip count");
  if (!in.ok) return;
  std::vector<uint8_t> taken(static_cast<size_t>(h.columnCount) * static_cast<size_t>(h.rowCount), 0);
  saved.chips.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count && in.ok; ++i) {
    int32_t index = 0;
    in.Int(index);  // a running number, not needed
    saved.chips.emplace_back();
    Chip& chip = saved.chips.back();
    ChipFields(in, chip);
    if (!in.ok) return;
    const std::string which = "chip " + std::to_string(i);
    in.Check(InRange(chip.column, 0, h.columnCount - 1) && InRange(chip.row, 0, h.rowCount - 1),
             which + " lies outside the level");
    if (!in.ok) return;
    uint8_t& slot = taken[static_cast<size_t>(chip.column) * static_cast<size_t>(h.rowCount) + chip.row];
    in.Check(slot == 0, which + " repeats a cell");
    slot = 1;
    in.Check(InRange(chip.kind, FieldGeometry::kNoKind, FieldGeometry::kRubbishKind) && InRange(chip.wall, 0, 3) &&
                 InRange(chip.ice, 0, 3) && InRange(chip.bonusKind, -1, kCellBonusKindCount - 1) && chip.energyPercent >= 0,
             which + " holds a value out of range");
    for (int32_t quadrant : chip.energySideProgress) in.Check(quadrant >= 0, which + " holds a negative count");
  }
}

void ReadReceiver(Reader& in, SavedReceiver& r) {
  ReceiverFields(in, r);
  in.Check(InRange(r.width, 0, EnergyReceiver::kMaxSide) && InRange(r.height, 0, EnergyReceiver::kMaxSide),
           "the receiver's size is out of range");
  for (uint8_t sides : r.map) in.Check(sides <= 15, "the receiver's map holds a value above 15");
}

void ReadParticles(Reader& in, SavedField& saved) {
  const Header& h = saved.header;
  in.Int(saved.particleCount), in.Int(saved.particleCursor), in.Int(saved.particleFreeCursor);
  in.Check(InRange(saved.particleCount, 0, kParticles) && InRange(saved.particleCursor, 0, kParticles - 1) &&
               InRange(saved.particleFreeCursor, 0, kParticles - 1),
           "the particle count or a ring cursor is out of range");
  in.Check(in.in.Holds(kParticles, SavedGame::kParticleRecord + 4), "the file ends inside the particles");
  if (!in.ok) return;
  saved.particles.resize(kParticles);
  int active = 0;
  for (int i = 0; i < kParticles && in.ok; ++i) {
    SavedParticle& p = saved.particles[static_cast<size_t>(i)];
    ParticleFields(in, p.column, p.row, p.record);
    in.Int(saved.particleOrder[static_cast<size_t>(i)]);
    const std::string which = "particle " + std::to_string(i);
    in.Check(p.record.slot == i, which + " names another pool slot");
    in.Check(InRange(saved.particleOrder[static_cast<size_t>(i)], 0, kParticles - 1),
             "ring entry " + std::to_string(i) + " is out of range");
    if (!p.record.active) continue;
    ++active;
    in.Check(InRange(p.column, 0, h.columnCount - 1) && InRange(p.row, 0, h.rowCount - 1) &&
                 InRange(p.record.subColumn, 0, 10 * h.columnCount - 1) &&
                 InRange(p.record.subRow, 0, 10 * h.rowCount - 1),
             which + " lies outside the level");
  }
  in.Check(active == saved.particleCount, "the particle count disagrees with the live particles");
}

// Items 1 to 30; the reader stands before the controller count afterwards.
bool ReadSavedField(Reader& in, SavedField& saved) {
  ReadHeader(in, saved.header);
  int32_t slots = 0;
  in.Count(slots, SavedGame::kSlotRecord, kMaxSlots, "the slot count");
  if (in.ok) saved.slots.resize(static_cast<size_t>(slots));
  for (BonusSlot& slot : saved.slots) SlotFields(in, slot);
  if (in.ok) ReadChips(in, saved);
  if (in.ok) ReadReceiver(in, saved.receiver);
  if (in.ok) ReadParticles(in, saved);
  for (int32_t& value : saved.statistics) in.Int(value);
  return in.ok;
}

// What the level that was just loaded must agree with.
std::string CheckAgainstLevel(const GameField& field, const SavedField& saved) {
  const Header& h = saved.header;
  if (h.columnCount != field.columnCount || h.rowCount != field.rowCount)
    return "the grid is " + std::to_string(h.columnCount) + " x " + std::to_string(h.rowCount) + ", the level's " +
           std::to_string(field.columnCount) + " x " + std::to_string(field.rowCount);
  if (saved.slots.size() != field.bonusSlots.size())
    return std::to_string(saved.slots.size()) + " bonus slots, the level has " + std::to_string(field.bonusSlots.size());
  for (const Chip& chip : saved.chips)
    if (!field.HasCell(chip.column, chip.row))
      return "a chip at (" + std::to_string(chip.column) + ", " + std::to_string(chip.row) + ") where the level has no cell";
  return "";
}

// The energy state a loaded cell can hold: a quadrant counts only once full, the cell only
// once it is full itself.
void FixEnergyCounts(Chip& chip) {
  if (!chip.energised) chip.energyPercent = 0;
  for (size_t q = 0; q < 4; ++q) {
    if (chip.energySide[q])
      chip.energyPercent += 25;
    else
      chip.energySideProgress[q] = 0;
  }
}

// The receiver of the file over the level's last one (the file keeps no picture column);
// the level's others go with their effects.
void TakeReceiver(GameField& field, const SavedReceiver& saved) {
  const int32_t uvColumn = field.receivers.empty() ? 0 : field.receivers.back().uvColumn;
  field.ClearReceivers();
  EnergyReceiver r;
  r.full = saved.full, r.phase = saved.phase, r.cameraSens = saved.cameraSens;
  r.height = saved.height, r.column = saved.column, r.initTime = saved.initTime, r.row = saved.row;
  r.map = saved.map, r.timeLeft = saved.timeLeft, r.timerRunning = saved.timerRunning;
  r.uMin = saved.uMin, r.uMax = saved.uMax, r.uvRow = saved.uvRow, r.vMin = saved.vMin, r.vMax = saved.vMax;
  r.width = saved.width;
  r.uvColumn = uvColumn;
  const int element = std::clamp(StyleElement(field.styleIndex), 0, 3);
  r.effect = r.effects->CreateEffect(std::string("ReceiverEffect") + kReceiverElements[element]);
  if (r.effect) {
    r.effect->x = 0;
    r.effect->y = 0;
    r.effect->Reset();
  }
  field.receivers.push_back(std::move(r));
}

void TakeParticles(GameField& field, const SavedField& saved) {
  field.EnsureParticlePool();
  for (int i = 0; i < kParticles; ++i) {
    const SavedParticle& p = saved.particles[static_cast<size_t>(i)];
    FieldParticle& target = field.particles[static_cast<size_t>(i)];
    target = p.record;
    // Not entered into the grid: a live loaded particle spreads from its own record.
    target.cell = target.active ? field.CellAt(p.column, p.row) : field.CellAt(0, 0);
  }
  field.particleOrder.assign(saved.particleOrder.begin(), saved.particleOrder.end());
  field.particleCount = saved.particleCount;
  field.particleCursor = saved.particleCursor;
  field.particleFreeCursor = saved.particleFreeCursor;
}

}  // namespace

bool SavedGameFile::SaveState(const std::string& path) {
  Writer out;
  out.Int(SavedGame::kMarker);
  Header h;
  h.levelCompleted = field.levelCompleted, h.longestChain = field.longestChain, h.levelPoints = field.levelPoints;
  h.chainsSearched = field.chainsSearched, h.energyWaiting = field.energyWaiting, h.level = GetGameInfo().getLevel();
  h.levelWon = field.levelWon, h.playStarted = field.playStarted, h.scrollX = field.scrollX, h.scrollY = field.scrollY;
  h.frontColumn = field.energyFrontColumn, h.frontRow = field.energyFrontRow;
  h.followedColumn = field.followedFrontColumn, h.followedRow = field.followedFrontRow, h.viewMoving = field.cameraMoving;
  h.cameraTarget = field.cameraTarget, h.cameraAnchor = field.cameraAnchor, h.timeSinceChain = field.timeSinceChain;
  h.columnCount = field.columnCount, h.rowCount = field.rowCount;
  h.usedLeft = field.usedLeft, h.usedRight = field.usedRight, h.usedTop = field.usedTop, h.usedBottom = field.usedBottom;
  HeaderFields(out, h);
  out.Int(static_cast<int32_t>(field.bonusSlots.size()));
  for (const BonusSlot& slot : field.bonusSlots) SlotFields(out, slot);
  out.Int(static_cast<int32_t>(field.chips.size()));
  int32_t index = 0;
  for (const Chip& chip : field.chips) {
    out.Int(index++);
    ChipFields(out, chip);
  }
  // Only the last receiver is kept; a field without one keeps an empty record.
  const EnergyReceiver none;
  ReceiverFields(out, field.receivers.empty() ? none : static_cast<const EnergyReceiver&>(field.receivers.back()));
  // A field whose pool was never made writes the records of a fresh pool.
  field.EnsureParticlePool();
  out.Int(field.particleCount), out.Int(field.particleCursor), out.Int(field.particleFreeCursor);
  for (int i = 0; i < kParticles; ++i) {
    const FieldParticle& p = field.particles[static_cast<size_t>(i)];
    const bool placed = p.active && p.cell;
    const int32_t column = placed ? p.cell->column : 0, row = placed ? p.cell->row : 0;
    ParticleFields(out, column, row, p);
    out.Int(field.particleOrder[static_cast<size_t>(i)]);
  }
  for (const char* key : kStatisticsKeys) out.Int(field.statistics.getInt(key));
  SaveFieldControllers(field, out.out, index);
  const Files::WriteResult saved = SaveFile(path, out.out.Data());
  if (!saved) {
    ReportFailedSave(W("Не удалось записать сохранённую игру ") + path + saved.ThroughLinkText());
    return false;
  }
  return true;
}

bool SavedGameFile::LoadState(const std::string& path) {
  auto reject = [&](const std::string& reason) {
    LogError("Saved game " + path + ": " + reason + "; not loaded, the level starts afresh");
    return false;
  };
  std::string bytes;
  if (!Files::ReadWholeFile(path, bytes)) return reject("the file does not read");
  Reader in(bytes);
  auto saved = std::make_unique<SavedField>();
  if (!ReadSavedField(in, *saved)) return reject(in.reason);
  const Header& h = saved->header;

  // 1.-2. From here on the field changes; a check that fails now leaves the player's level
  // number as it was, and the caller starts that level afresh.
  GameInfo& info = GetGameInfo();
  const int playerLevel = info.getLevel();
  auto undo = [&](const std::string& reason) {
    info.setLevel(playerLevel);
    return reject(reason);
  };
  info.PlayEnergyMoveTrack();
  field.ResetStatistics();
  field.FinishFieldEffects();
  info.setLevel(h.level);
  field.levelNumber = h.level;
  field.energyFlow.ResetCellGrid();
  field.levelFile.LoadLevel(info.getLevelName(LevelSequence::Match3Index(h.level)));
  field.levelStart.PrepareLevel();
  const std::string mismatch = CheckAgainstLevel(field, *saved);
  if (!mismatch.empty()) return undo(mismatch);

  // 3. The flags, the view and the grid.
  field.levelCompleted = h.levelCompleted, field.longestChain = h.longestChain, field.levelPoints = h.levelPoints;
  field.chainsSearched = h.chainsSearched, field.energyWaiting = h.energyWaiting, field.levelWon = h.levelWon;
  field.levelLost = false;
  field.scrollX = h.scrollX, field.scrollY = h.scrollY;
  field.energyFrontColumn = h.frontColumn, field.energyFrontRow = h.frontRow;
  field.followedFrontColumn = h.followedColumn, field.followedFrontRow = h.followedRow;
  field.cameraTarget = h.cameraTarget, field.cameraAnchor = h.cameraAnchor, field.timeSinceChain = h.timeSinceChain;
  // A view move goes on only with its loaded mover, which raises the flag again.
  field.cameraMoving = false;
  field.usedLeft = h.usedLeft, field.usedRight = h.usedRight, field.usedTop = h.usedTop, field.usedBottom = h.usedBottom;
  field.tipActive = true;
  field.playStarted = false;
  field.energyFlow.ResetCellGrid();
  // 4. The panel's charges.
  for (size_t s = 0; s < field.bonusSlots.size(); ++s) {
    field.bonusSlots[s].shownCharge = saved->slots[s].shownCharge;
    field.bonusSlots[s].charge = saved->slots[s].charge;
    field.bonusSlots[s].full = saved->slots[s].full;
  }
  // 5. The saved chips take the place of the level's.
  field.ReplaceChips(std::move(saved->chips));
  for (Chip& chip : field.chips) {
    chip.UpdateUV();
    FixEnergyCounts(chip);
  }
  field.levelStart.RebuildCellTable();
  field.columnRubbishCount.fill(0);
  for (const Chip& chip : field.chips)
    if (chip.HoldsRubbish()) ++field.columnRubbishCount[static_cast<size_t>(chip.column)];
  // 6.-8. Decoration, the one receiver, its cells without a new seed, the map.
  field.look.BuildScopeDecals();
  TakeReceiver(field, saved->receiver);
  field.levelStart.ResetReceiverCells(true);
  field.look.BuildMapGeometry();
  // 9.-10.
  TakeParticles(field, *saved);
  for (size_t k = 0; k < kStatistics; ++k) field.statistics.setInt(kStatisticsKeys[k], saved->statistics[k]);
  // The level runs on from here, shown at once (a loaded opening flight fades it in again).
  field.levelRunning = true;
  field.chipsPopIn = true;
  field.startMoveRunning = false;
  field.fieldAlpha = 1.0f;
  field.bonusLog.clear();
  field.look.BuildEnergyColourRamp();
  // 11. The controllers, made by name; a record that does not read undoes them all.
  if (!LoadFieldControllers(field, in.in)) return undo("a controller record does not read");
  // 12. The chains, and the guide shown at once.
  field.chains.SearchChains();
  field.tipArrowAlpha = 1.0f;
  field.tipArrowFade = 1.0f;
  field.guideMoving = true;
  Log().Print("Saved game: level " + std::to_string(h.level) + " goes on with " + std::to_string(field.chips.size()) +
              " cells, " + std::to_string(field.controllers.size()) + " running effects, " + std::to_string(field.levelPoints) +
              " points in the level");
  return true;
}
