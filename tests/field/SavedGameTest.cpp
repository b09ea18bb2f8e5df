// The level in progress in the player's saved game: the layout of the file, what a load
// restores and re-derives, and damaged files, which never reach the field.
#include <algorithm>
#include <array>
#include <functional>
#include <set>

#include "fieldmodel/CellBonusKinds.h"
#include "field/ControllerTestSupport.h"
#include "field/Destroyers.h"
#include "field/MovementControllers.h"
#include "field/RemovalControllers.h"
#include "field/SavedGame.h"
#include "field/SignalControllers.h"
#include "field/TextControllers.h"
#include "kernel/ByteReader.h"
#include "kernel/ByteWriter.h"
#include "kernel/Message.h"

namespace {

using field_test::ControllerFieldTest;
using field_test::LevelXml;
using field_test::Manager;

// Offsets of the file's fixed part (before the slot records).
constexpr size_t kLevelAt = 15;
// The slot count is a 4-byte int at this offset; the 9-byte slot records follow it directly, and
// the chip count comes after them.
constexpr size_t kSlotCountAt = 98;
// Each chip entry takes 4 bytes ahead of its record. The running index that the controllers
// continue (100 after 100 chips) is counted per chip.
constexpr size_t kChipEntry = 4 + SavedGame::kChipRecord;
// The particle block has a fixed size: 12 bytes, then 4000 entries of a record plus 4 bytes each,
// whatever the number of live particles. The offsets after it therefore depend only on slots and
// chips.
constexpr size_t kParticleBlock = 12 + 4000 * (SavedGame::kParticleRecord + 4);
// Thirteen 4-byte values.
constexpr size_t kStatisticsBlock = 13 * 4;

// Overwrites the 4 bytes at the offset with the writer's encoding of the value, so a damaged copy
// keeps its length and every later offset.
void PutInt(std::string& bytes, size_t at, int32_t value) {
  ByteWriter w;
  w.Int(value);
  bytes.replace(at, 4, w.Data());
}

// Reads with the reader's own decoding, so values written by ByteWriter come back as written.
int32_t IntAt(const std::string& bytes, size_t at) { return ByteReader::Int32At(bytes, at); }

// Where the sections of a saved file with S slots and N chips begin.
struct Layout {
  // Each section starts where the one before ends, so the slot and chip counts are the only
  // inputs. For 4 slots, the chip count sits at 98 + 4 + 36 = 138 and the first chip at 142. For 1
  // slot, they sit at 111 and 115.
  Layout(int slots, int chips)
      : chipCount(kSlotCountAt + 4 + 9 * static_cast<size_t>(slots)),
        firstChip(chipCount + 4),
        receiver(firstChip + kChipEntry * static_cast<size_t>(chips)),
        particles(receiver + SavedGame::kReceiverRecord),
        statistics(particles + kParticleBlock),
        controllerCount(statistics + kStatisticsBlock) {}
  // Byte offsets into the file; controllerCount is where the controller count int sits, with the
  // controller entries after it.
  size_t chipCount, firstChip, receiver, particles, statistics, controllerCount;
};

// Ten rows of ten cells: the source in the lower left, the receiver in the upper right.
std::vector<std::string> HundredCells() {
  std::vector<std::string> lines(10, "0000000000");
  // The 'e' marks the source at column 0 of the bottom line, which is cell (0, 0).
  lines[9][0] = 'e';
  return lines;
}

// Fields that a test builds stay alive together, so a saving field and a loading field can be
// compared side by side.
class SavedGameTest : public ControllerFieldTest {
 protected:
  // The player at that level, whose level-map row names the level "saved"; a field that
  // has started it, without the opening's controllers.
  GameField& StartedField(int level, const std::vector<std::string>& lines,
                          const std::string& receivers = field_test::ReceiverXml(9, 9, 1, 1)) {
    // Kept so that FreshField can give a later field the very same levels.
    levelXml = LevelXml("saved", lines, receivers);
    // The row's number is level - level / 5, so that the player's level resolves to "saved": 20
    // gives 16, 11 gives 9 and 6 gives 5.
    Write("LevelMap.xml", "<LevelMap><Level number=\"" + std::to_string(level - level / 5) +
                              "\" levelName=\"saved\"/></LevelMap>");
    // Reloads game info so that the map just written is the one in use.
    GetGameInfo().LoadGameInfo();
    PlayAtLevel(level);
    GameField& field = MakeField();
    SetLevels(field, levelXml);
    field.levelStart.StartLevel();
    // Flushing first puts the opening's pending controllers on the field, so DeleteAll then
    // removes them. Each test then starts with only the controllers it adds itself.
    Manager().FlushPending();
    Manager().DeleteAll();
    // As after the opening flight: the view stands, the chains are known.
    field.startMoveRunning = false;
    field.fieldAlpha = 1.0f;
    field.chains.SearchChains();
    return field;
  }
  // A new field holding the same levels, as a restarted program has it.
  GameField& FreshField() {
    // Not started: no grids, no particles and no controllers. A load alone must build everything
    // the checks look at.
    GameField& field = MakeField();
    SetLevels(field, levelXml);
    return field;
  }
  // EXPECT rather than ASSERT, so a failed save is reported and the test goes on reading whatever
  // the path holds.
  std::string SavedBytes(GameField& field) {
    EXPECT_TRUE(field.savedGame.SaveState(path()));
    return Read(path());
  }
  std::string path() const { return folder + "/Tester_state.bin"; }

  std::string levelXml;
};

TEST_F(SavedGameTest, AHundredChipsAndFourSlotsFillTheFixedPartToTheControllerCount) {
  GameField& field = StartedField(20, HundredCells());
  ASSERT_EQ(100u, field.chips.size());
  ASSERT_EQ(4, field.BonusSlotCount());
  // The first controller, whose saved size fixes where the second one starts.
  Start(new DelaySendMessage("GameLayer", "GameField", "First", 2.0f, &field));
  Start(new ScoreLevi(300, 200, &field, "+15", "Windsor14", 0, 0.5f));
  const std::string bytes = SavedBytes(field);
  const Layout at(4, 100);
  // With 4 slots and 100 chips, the controller count sits at 233885 and the first controller
  // begins 4 bytes later.
  EXPECT_EQ(233889u - 4, at.controllerCount);
  EXPECT_EQ(2, IntAt(bytes, 233885));
  // Each controller's running index continues the chips'.
  EXPECT_EQ(100, IntAt(bytes, 233889));
  ByteWriter first;
  field.controllers[0]->Save(first);
  // A controller entry is its 4-byte index, a 4-byte name length, the name bytes and the
  // controller's own record. The second entry begins after all four of these for the first.
  const size_t second = 233889 + 4 + 4 + std::string("DelaySendMessage").size() + first.Size();
  EXPECT_EQ(101, IntAt(bytes, second));
  // The marker at offset 0; the damaged-file test writes 2315 here and expects the load refused.
  EXPECT_EQ(2314, IntAt(bytes, 0));
  EXPECT_EQ(20, IntAt(bytes, kLevelAt));
}

TEST_F(SavedGameTest, SaveLoadSaveGivesTheSameBytesAndTheLevelGoesOnWhereItWas) {
  GameField& field = StartedField(11, HundredCells());
  field.bonusSlots[1].charge = 0.5f;
  field.bonusSlots[1].shownCharge = 0.25f;
  field.levelPoints = 340;
  field.longestChain = 6;
  field.receivers.back().timeLeft = 31.5f;
  field.receivers.back().timerRunning = true;
  field.statistics.setInt("NumberOfChain5", 3);
  field.CellAt(4, 4)->wall = 2;
  field.CellAt(5, 5)->kind = 1;
  field.CellAt(5, 5)->UpdateUV();
  Start(new DelaySendMessage("GameLayer", "GameField", "Later", 2.0f, &field));
  Start(new DelayDestroySquare(3, 3, 0.5f, &field));
  const std::string first = SavedBytes(field);

  // Clearing the store shows that the level number read back below comes from the file.
  GetGameInfo().setLevel(0);  // the file, not the store, names the level
  GameField& loaded = FreshField();
  // Never played, like the field built with the screens: no grids, no particle pool yet.
  ASSERT_TRUE(loaded.particles.empty() && !loaded.cells.HasSlots());
  ASSERT_TRUE(loaded.savedGame.LoadState(path()));
  EXPECT_EQ(11, GetGameInfo().getLevel());
  EXPECT_EQ(11, loaded.levelNumber);
  EXPECT_EQ(0.5f, loaded.bonusSlots[1].charge);
  EXPECT_EQ(340, loaded.levelPoints);
  EXPECT_EQ(31.5f, loaded.receivers.back().timeLeft);
  EXPECT_EQ(3, loaded.statistics.getInt("NumberOfChain5"));
  EXPECT_EQ(2, loaded.CellAt(4, 4)->wall);
  EXPECT_EQ(1, loaded.CellAt(5, 5)->kind);
  // The chip's texture coordinates are re-derived from the loaded kind, not taken as saved.
  EXPECT_EQ(Chip::AtlasTile(1).uMin, loaded.CellAt(5, 5)->uv.uMin);
  // The cell lookup is rebuilt to point into the loaded chip array, not into the saving field's.
  EXPECT_EQ(&loaded.chips[0], loaded.CellAt(loaded.chips[0].column, loaded.chips[0].row));
  EXPECT_TRUE(loaded.levelRunning);
  // Chains are searched again after a load, so the field is ready for play at once.
  EXPECT_TRUE(loaded.chainsSearched);
  EXPECT_EQ(1.0f, loaded.tipArrowAlpha);
  ASSERT_EQ(2u, loaded.controllers.size());
  EXPECT_EQ("DelaySendMessage", loaded.controllers[0]->getName());
  EXPECT_EQ("DelayDestroySquare", loaded.controllers[1]->getName());
  // Saving the loaded field must reproduce the first file byte for byte, so nothing is lost or
  // reordered by a round trip.
  EXPECT_EQ(first, SavedBytes(loaded));
}

// Each kind of cell bonus by its letter: read from a level's Line, written back by the
// editor and read again, and kept by the saved game.
TEST_F(SavedGameTest, EveryCellBonusKindKeepsItsLetterThroughTheLevelFileAndTheSavedGame) {
  std::vector<std::string> lines = HundredCells();
  auto cellOf = [](int kind) { return CellPos{kind % 10, 8 - kind / 10}; };  // from the second Line on
  for (int kind = 0; kind < kCellBonusKindCount; ++kind)
    lines[static_cast<size_t>(1 + kind / 10)][static_cast<size_t>(kind % 10)] = kCellBonusKinds[kind].letter;
  GameField& field = StartedField(11, lines);
  auto expectKinds = [&](GameField& f, const char* where) {
    for (int kind = 0; kind < kCellBonusKindCount; ++kind) {
      const CellPos at = cellOf(kind);
      EXPECT_EQ(kind, f.CellAt(at.column, at.row)->bonusKind) << kCellBonusKinds[kind].letter << " " << where;
    }
  };
  expectKinds(field, "read");

  const std::string first = SavedBytes(field);
  GameField& loaded = FreshField();
  ASSERT_TRUE(loaded.savedGame.LoadState(path()));
  expectKinds(loaded, "saved game");
  EXPECT_EQ(first, SavedBytes(loaded));

  // Writes the started level back through the editor under the name "rewritten" and reads it as a
  // new field.
  GameField& rewritten = SaveAndReload(field, "rewritten");
  expectKinds(rewritten, "written back");
  std::string written;
  TiXmlDocument document;
  // Collects the text of every Line of the rewritten level, so that each letter can be counted
  // across the whole grid.
  ASSERT_TRUE(LoadXmlFile(document, "level.xml"));
  for (const TiXmlElement* level = document.RootElement()->FirstChildElement("Level"); level;
       level = level->NextSiblingElement("Level")) {
    if (std::string("rewritten") != level->Attribute("name")) continue;
    for (const TiXmlElement* line = level->FirstChildElement("Line"); line; line = line->NextSiblingElement("Line"))
      written += line->GetText() ? line->GetText() : "";
  }
  // Exactly once per letter: each kind is written back in one cell, and no other cell uses the
  // same letter.
  for (const CellBonusKind& bonus : kCellBonusKinds)
    EXPECT_EQ(1, std::count(written.begin(), written.end(), bonus.letter)) << bonus.letter;
}

TEST_F(SavedGameTest, EnergyCountsAreReDerivedFromTheFullFlags) {
  GameField& field = StartedField(0, HundredCells());
  Chip& full = *field.CellAt(3, 3);
  full.energised = true;
  full.energySide = {{true, true, true, true}};
  full.energyPercent = 100;
  full.energySideProgress = {{25, 25, 25, 25}};
  Chip& partial = *field.CellAt(4, 3);
  partial.energyPercent = 10;
  partial.energySideProgress = {{0, 10, 0, 0}};
  Chip& oneSide = *field.CellAt(5, 3);
  oneSide.energyPercent = 30;
  oneSide.energySide = {{true, false, false, false}};
  oneSide.energySideProgress = {{25, 5, 0, 0}};
  // Only the energy flags and progress are prepared; the file is checked through what the load
  // derives from them.
  SavedBytes(field);

  GameField& loaded = FreshField();
  ASSERT_TRUE(loaded.savedGame.LoadState(path()));
  // Percentages are recomputed on load. The energised cell with four full sides comes back as 200,
  // although 100 was saved.
  EXPECT_EQ(200, loaded.CellAt(3, 3)->energyPercent);
  // Without a full flag, the side's progress and the cell's percentage drop to 0.
  EXPECT_EQ(0, loaded.CellAt(4, 3)->energyPercent);
  EXPECT_EQ(0, loaded.CellAt(4, 3)->energySideProgress[1]);
  EXPECT_FALSE(loaded.CellAt(4, 3)->energySide[1]);
  // One flagged side keeps its 25; the unflagged side's 5 is dropped, and the percentage becomes
  // 25.
  EXPECT_EQ(25, loaded.CellAt(5, 3)->energyPercent);
  EXPECT_EQ((std::array<int32_t, 4>{{25, 0, 0, 0}}), loaded.CellAt(5, 3)->energySideProgress);
}

TEST_F(SavedGameTest, OnlyTheLastReceiverComesBackWithTheLevelsPictureColumn) {
  const std::string receivers =
      field_test::ReceiverXml(9, 9, 1, 1) +
      "<EnergyReceiver cameraSens=\"1\"><Rect x=\"8\" y=\"0\" width=\"2\" height=\"2\"/><UV u=\"3\" v=\"1\"/>"
      "<Timer initTime=\"45\"/></EnergyReceiver>";
  GameField& field = StartedField(0, HundredCells(), receivers);
  // Two receivers before the save; the load restores one.
  ASSERT_EQ(2u, field.receivers.size());
  SavedBytes(field);
  GameField& loaded = FreshField();
  ASSERT_TRUE(loaded.savedGame.LoadState(path()));
  ASSERT_EQ(1u, loaded.receivers.size());
  const EnergyReceiver& r = loaded.receivers[0];
  EXPECT_EQ(8, r.column);
  EXPECT_EQ(2, r.width);
  EXPECT_EQ(45.0f, r.initTime);
  EXPECT_EQ(3, r.uvColumn);
  // A 2 by 2 receiver covers 4 cells, rebuilt from the level rather than read from the file.
  EXPECT_EQ(4u, r.cells.size());
  // The texture origin matches the saved field's second receiver, which is the one kept.
  EXPECT_EQ(field.receivers[1].uMin, r.uMin);
}

TEST_F(SavedGameTest, EnergyStillWaitingIsRestoredWithoutANewSeed) {
  GameField& field = StartedField(0, HundredCells());
  ASSERT_TRUE(field.energyWaiting);
  // A started level holds exactly one seed particle while the energy waits.
  ASSERT_EQ(1, field.particleCount);
  const FieldParticle seed = field.particles[0];
  SavedBytes(field);
  GameField& loaded = FreshField();
  ASSERT_TRUE(loaded.savedGame.LoadState(path()));
  EXPECT_TRUE(loaded.energyWaiting);
  EXPECT_EQ(1, loaded.particleCount);
  EXPECT_TRUE(loaded.particles[0].active);
  EXPECT_EQ(seed.subColumn, loaded.particles[0].subColumn);
  // The particle's cell is relinked to the loaded field's source cell, not to the saving field's.
  EXPECT_EQ(loaded.CellAt(0, 0), loaded.particles[0].cell);
  // The loaded particle spreads from its record: no slot of the grid names it.
  EXPECT_EQ(-1, loaded.particleGrid.ParticleIndex(seed.subColumn + 1, seed.subRow + 1));
  // The cursor stands after the one restored particle, so a new particle takes the next entry.
  EXPECT_EQ(1, loaded.particleCursor);
}

// Where the decals around the field stand: (x, y, quarter turns) of each, sorted.
std::vector<std::array<int, 3>> DecalPlaces(const GameField& field) {
  std::vector<std::array<int, 3>> places;
  for (const ScopeDecal& d : field.scopeDecals) places.push_back({{d.x, d.y, d.quarterTurns}});
  // Sorted so that fields placing the same decals in a different order compare equal.
  std::sort(places.begin(), places.end());
  return places;
}

TEST_F(SavedGameTest, AStartedAndAContinuedLevelAreDecoratedAlikeAndTheNextLevelByItsOwnShape) {
  // One decal kind on every empty position with a cell on one side only.
  Write("scope.xml",
        "<Scope><Situation code=\"x0x00x1x\" canRotate=\"true\"><Element id=\"3\"/></Situation></Scope>");
  Write("LevelMap.xml",
        "<LevelMap><Level number=\"1\" levelName=\"wide\"/><Level number=\"2\" levelName=\"tall\"/></LevelMap>");
  GetGameInfo().LoadGameInfo();
  levelXml = LevelXml("wide", {"0000", "e000"}, field_test::ReceiverXml(3, 1, 1, 1)) +
             LevelXml("tall", {"0", "0", "0", "e"}, field_test::ReceiverXml(0, 3, 1, 1));
  // Starts the level on a new field and removes the opening's controllers, as a plain start leaves
  // it.
  auto started = [&](int level) -> GameField& {
    GetGameInfo().setLevel(level);
    GameField& field = FreshField();
    field.levelStart.StartLevel();
    Manager().FlushPending();
    Manager().DeleteAll();
    return field;
  };
  PlayAtLevel(1);
  GameField& fresh = started(1);
  const auto wide = DecalPlaces(fresh);
  ASSERT_FALSE(wide.empty());
  SavedBytes(fresh);

  // Decorated only by the load, which must place the same decals as a fresh start.
  GameField& continued = FreshField();
  ASSERT_TRUE(continued.savedGame.LoadState(path()));
  EXPECT_EQ(wide, DecalPlaces(continued));

  // The next level, started on the field that continued the first.
  GetGameInfo().setLevel(2);
  // Restarting on the continued field must replace the first level's decals, not add to them.
  continued.levelStart.StartLevel();
  Manager().FlushPending();
  Manager().DeleteAll();
  ASSERT_EQ("tall", continued.levelName);
  EXPECT_EQ(DecalPlaces(started(2)), DecalPlaces(continued));
  EXPECT_NE(wide, DecalPlaces(continued));
}

// One of every kind the saved game can re-create, each made as the game makes it.
void StartOneOfEveryKind(GameField& f) {
  // Adds each controller straight to the manager, so it is on the field after the next flush.
  auto start = [](FieldController* c) { Manager().addController(c); };
  start(new SequenceDestroyer(ChainCells{CellPos(1, 1), CellPos(2, 1), CellPos(3, 1)}, &f));
  f.cameraTarget = Vec3(88, 44, 0);
  start(new FieldMover(&f, 0.6f));
  start(new ChipRemover(Vec3(44, 88, 1), 2, &f, 0.5f, "ChipRemove", 0.25f));
  start(new ChipExplodeRemover(1, 1, Vec3(66, 66, 0), 1, 10.0f, -5.0f, &f));
  start(new PiecesFly(Vec3(44, 44, 0), nullptr, Color(10, 20, 30), &f));
  start(new ChipPiecesFly(Vec3(44, 44, 0), nullptr, Color(255, 255, 255), &f, -1.0f, 3.0f));
  auto* line = new LineBonus(2, 1, 5, &f, 15, 20);
  line->AddFlame(1, 0, 8);
  start(line);
  start(new MoveFieldOnStart(&f));
  start(new ReshuffleChip(1, 2, 3, 2, &f, 0.2f));
  start(new ReshuffleChipNew(4, 4, 1, &f, 0.3f));
  start(new IBonusAdding(0.0f, 0.5f, 1, &f));
  start(new SwapChip(5, 5, 6, 5, 0.0f, 0.5f, &f, true, 0, 0));
  start(new DelaySquareDestroyer(0.5f, 8, 7, &f));
  start(new Iskra(100, 200, &f));
  start(new StartText(400, 300, &f));
  start(new DelayDestroySquare(2, 6, 0.5f, &f));
  start(new DelaySendMessage("Hint", "Hint", "Show", 2.0f, &f));
  start(new ScoreLevi(300, 200, &f, "+15", "Windsor14", 0, 0.5f));
  start(new BonusChipLighter(2, &f));
  start(new ShowMaybeMove(ChainCells{CellPos(1, 1), CellPos(2, 1), CellPos(3, 1)}, &f));
  start(new MusicVolumeController("Music", 4.0f, 0.5f, 1.0f, &f));
  start(new ShowTimeUp(&f));
  start(new ShowNoMovesReshuffle(&f));
  start(new ShowLongChainText(&f, 400.0f, 300.0f, 2, -0.5f));
  start(new ShowToolInfoText(&f, "TipId"));
}

TEST_F(SavedGameTest, EveryKindOfControllerIsMadeAgainByName) {
  GameField& field = StartedField(20, HundredCells());
  StartOneOfEveryKind(field);
  std::vector<std::string> names;
  for (const FieldController* c : field.controllers) names.push_back(c->getName());
  // Some kinds start others (a lighter, a charge): each of the 25 is there at least once.
  const std::set<std::string> kinds(names.begin(), names.end());
  // Compared with every registered name, so a kind registered without a line in
  // StartOneOfEveryKind fails this test.
  ASSERT_EQ(std::set<std::string>(ControllerRegistry::Names().begin(), ControllerRegistry::Names().end()), kinds);
  // The cell the DelaySquareDestroyer was made for, given a wall that a strike would lower.
  field.CellAt(8, 7)->wall = 2;
  SavedBytes(field);
  // Clears the saving field's controllers so that they cannot run during the loaded field's
  // frames.
  Manager().DeleteAll();

  GameField& loaded = FreshField();
  ASSERT_TRUE(loaded.savedGame.LoadState(path()));
  std::vector<std::string> loadedNames;
  for (const FieldController* c : loaded.controllers) loadedNames.push_back(c->getName());
  // Same names in the same order: the file keeps the order of the controller list.
  EXPECT_EQ(names, loadedNames);
  // Run them out: a loaded DelaySquareDestroyer ends without striking its cell.
  for (int frame = 0; frame < 600 && !loaded.controllers.empty(); ++frame) {
    Manager().FlushPending();
    Manager().Update(1.0f / 60.0f);
    const bool squareDestroyerLeft =
        std::any_of(loaded.controllers.begin(), loaded.controllers.end(),
                    [](const FieldController* c) { return c->getName() == "DelaySquareDestroyer"; });
    // Stops once that destroyer has ended; the frame limit caps the run at 10 seconds.
    if (!squareDestroyerLeft) break;
  }
  EXPECT_EQ(2, loaded.CellAt(8, 7)->wall);
  EXPECT_FALSE(loaded.CellAt(8, 7)->hit);
}

TEST_F(SavedGameTest, AFailedWriteIsReportedAndLeavesNoFile) {
  GameField& field = StartedField(0, HundredCells());
  const size_t boxes = Boxes().size();
  // The folder does not exist, so the write fails.
  EXPECT_FALSE(field.savedGame.SaveState(folder + "/no such folder/Tester_state.bin"));
  // One message box is added, naming the file.
  ASSERT_EQ(boxes + 1, Boxes().size());
  EXPECT_NE(std::string::npos, Boxes().back().text.find("Tester_state.bin"));
}

// Each damage to a good file: the load is refused, the level starts afresh, the player's
// level number and the file stay as they were.
TEST_F(SavedGameTest, ADamagedFileIsRefusedAndTheLevelStartsAfresh) {
  // Level 6 has one bonus slot, which fixes the layout used below.
  GameField& field = StartedField(6, HundredCells());  // one slot
  Start(new DelaySendMessage("GameLayer", "GameField", "Later", 2.0f, &field));
  field.CellAt(6, 6)->wall = 3;
  const std::string good = SavedBytes(field);
  Manager().DeleteAll();
  const Layout at(1, 100);
  const size_t firstName = at.controllerCount + 12;  // after the count, the index, the length

  using Damage = std::function<void(std::string&)>;
  // Each cut keeps only the first bytes, ending inside the named section.
  auto cut = [](size_t size) { return Damage([size](std::string& b) { b.resize(size); }); };
  const std::vector<std::pair<std::string, Damage>> cases = {
      {"cut in the header", cut(40)},
      {"cut in the slots", cut(at.chipCount - 3)},
      {"cut in the chips", cut(at.firstChip + kChipEntry * 50 + 7)},
      {"cut in the receiver", cut(at.receiver + 30)},
      {"cut in the particles", cut(at.particles + 5000)},
      {"cut in the statistics", cut(at.statistics + 10)},
      {"cut in a controller", cut(good.size() - 3)},
      {"wrong marker", [](std::string& b) { PutInt(b, 0, 2315); }},
      {"slots unlike the level's",
       [&](std::string& b) {
         // Claims zero slots and removes the one 9-byte record, so the rest stays aligned and only
         // the count disagrees with the level.
         PutInt(b, kSlotCountAt, 0);
         b.erase(kSlotCountAt + 4, 9);
       }},
      {"a million chips", [&](std::string& b) { PutInt(b, at.chipCount, 1000000); }},
      {"a name of 10000 bytes", [&](std::string& b) { PutInt(b, firstName - 4, 10000); }},
      {"an unknown kind", [&](std::string& b) { b.replace(firstName, 16, "DelaySendMassage"); }},
      {"a chip beyond the level", [&](std::string& b) { PutInt(b, at.firstChip + 4, 10); }},
      {"a differences level", [](std::string& b) { PutInt(b, kLevelAt, 79); }},
      {"level 80", [](std::string& b) { PutInt(b, kLevelAt, 80); }},
      {"a level the map does not name", [](std::string& b) { PutInt(b, kLevelAt, 5); }},
  };
  for (const auto& [name, damage] : cases) {
    SCOPED_TRACE(name);
    // Each case damages its own copy of the good file.
    std::string bytes = good;
    damage(bytes);
    ASSERT_TRUE(Files::WriteFileAtomically(path(), bytes));
    GameField& loaded = FreshField();
    // A value that a fresh start resets, so a partly applied load would show.
    loaded.levelPoints = 77;
    // Loads through the message, which falls back to starting the level when the file is refused.
    loaded.AcceptMessage(Message("LoadState"));
    // The refused file is left as written.
    EXPECT_EQ(bytes, Read(path()));
    EXPECT_EQ(6, GetGameInfo().getLevel());
    // Started afresh: the opening flight runs, nothing of the file came in.
    EXPECT_TRUE(loaded.startMoveRunning);
    EXPECT_EQ(0, loaded.levelPoints);
    EXPECT_NE(3, loaded.CellAt(6, 6)->wall);
    EXPECT_EQ(1u, loaded.receivers.size());
    for (const FieldController* c : loaded.controllers) {
      const auto* m = dynamic_cast<const DelaySendMessage*>(c);
      EXPECT_TRUE(m == nullptr || m->messageName != "Later");
    }
    // Clears the started level's controllers so the next case sees only its own.
    Manager().FlushPending();
    Manager().DeleteAll();
  }
  const std::string log = LogText();
  // The log names the wrong marker, the unknown kind, the non-match-3 level and the slot mismatch.
  EXPECT_NE(std::string::npos, log.find("marker"));
  EXPECT_NE(std::string::npos, log.find("DelaySendMassage"));
  EXPECT_NE(std::string::npos, log.find("level 79 is not a match-3 level"));
  EXPECT_NE(std::string::npos, log.find("0 bonus slots, the level has 1"));
}

TEST(SavedGameStrings, CountedNamesReadBackAndLongOnesAreRefused) {
  ByteWriter out;
  WriteLengthPrefixedString(out, "ScoreLevi");
  // The writer accepts the long name; only the reader refuses it.
  WriteLengthPrefixedString(out, std::string(256, 'x'));
  ByteReader in(out.Data());
  std::string text;
  ASSERT_TRUE(ReadLengthPrefixedString(in, text));
  EXPECT_EQ("ScoreLevi", text);
  EXPECT_FALSE(ReadLengthPrefixedString(in, text));
  // A refused read leaves the string as it was.
  EXPECT_EQ("ScoreLevi", text);
}

}  // namespace
