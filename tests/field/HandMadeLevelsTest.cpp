// The hand-made levels hold the cells that the first level's demonstration and the wise
// tips point at: the way the energy takes (walked down the distance grid from the source,
// as the opening flight walks it) passes them, and with that way open the energy comes to
// rest on the tip's cell, where the tip's event counts and the tip shows.
#include <functional>

#include "field/FieldTestSupport.h"
#include "field/MovementControllers.h"
#include "kernel/Faerie.h"
#include "kernel/ControllerManager.h"

namespace {

using field_test::FieldTest;

std::string LevelFile(const std::string& name) { return GLIMMER_SOURCE_DATA_DIR "/levels/" + name + ".xml"; }

// The cells of the way from the source, each once.
std::vector<CellPos> Way(const GameField& field) {
  std::vector<CellPos> cells;
  for (const Vec3& p : MoveFieldOnStart::EnergyWay(field)) {
    const CellPos cell(static_cast<int>(p.x) / 44, static_cast<int>(p.y) / 44);
    if (cells.empty() || cells.back() != cell) cells.push_back(cell);
  }
  return cells;
}

int IndexOnWay(const std::vector<CellPos>& way, const CellPos& cell) {
  for (size_t i = 0; i < way.size(); ++i)
    if (way[i] == cell) return static_cast<int>(i);
  return -1;
}

class HandMadeLevelTest : public FieldTest {
 protected:
  GameField& Load(const std::string& name) {
    GameField& field = MakeField();
    EXPECT_TRUE(LoadXmlFile(field.levelFile.levelDocument, LevelFile(name))) << name;
    field.levelFile.LoadLevel(name);
    return field;
  }
};

// One tip's level: the player's level number, the level, the tip's text, and where on the
// way the energy waits for the player (an index into the way; -1 when the level lacks it).
struct TipLevel {
  int levelNumber;
  const char* name;
  const char* tip;
  std::function<int(const GameField&, const std::vector<CellPos>&)> waitingCell;
};

int AtCell(const std::vector<CellPos>& way, int column, int row) { return IndexOnWay(way, CellPos(column, row)); }

const TipLevel kTipLevels[] = {
    // The spade's tip: the energy stands on (23, 30) with earth on (24, 30).
    {5, "il5", "LEVEL4_WISETIP2", [](const GameField&, const std::vector<CellPos>& way) { return AtCell(way, 23, 30); }},
    {7, "il7", "LEVEL7_WISETIP", [](const GameField&, const std::vector<CellPos>& way) { return AtCell(way, 37, 54); }},
    // The bomb's tip: the way meets the iced column 75 where the receiver distance is 69
    // to 75; the energy waits on the cell before it.
    {10, "il9", "LEVEL9_WISETIP1",
     [](const GameField& field, const std::vector<CellPos>& way) {
       for (size_t i = 0; i + 1 < way.size(); ++i) {
         const float value = field.cellValues[way[i].column][way[i].row];
         if (way[i + 1].column == 75 && value >= 69.0f && value < 75.0f) return static_cast<int>(i);
       }
       return -1;
     }},
    {12, "il11", "LEVEL11_WISETIP", [](const GameField&, const std::vector<CellPos>& way) { return AtCell(way, 54, 17); }},
    // The last hall before the receiver: earth holds the energy where the receiver
    // distance is 15 to 18.
    {16, "il14", "LEVEL16_WISETIP",
     [](const GameField& field, const std::vector<CellPos>& way) {
       for (size_t i = 0; i + 1 < way.size(); ++i) {
         const float value = field.cellValues[way[i].column][way[i].row];
         if (value >= 15.0f && value < 18.0f && field.CellAt(way[i + 1].column, way[i + 1].row)->wall > 0)
           return static_cast<int>(i);
       }
       return -1;
     }},
};

TEST_F(HandMadeLevelTest, TheWayPassesTheTipsCellsWithEarthRightAfterThem) {
  for (const TipLevel& level : kTipLevels) {
    SCOPED_TRACE(level.name);
    GameField& field = Load(level.name);
    const std::vector<CellPos> way = Way(field);
    const int wait = level.waitingCell(field, way);
    ASSERT_GE(wait, 0) << "the way misses the tip's cell";
    ASSERT_LT(wait + 1, static_cast<int>(way.size()));
    const CellPos at = way[static_cast<size_t>(wait)], next = way[static_cast<size_t>(wait) + 1];
    EXPECT_EQ(0, field.CellAt(at.column, at.row)->wall) << at.column << "," << at.row;
    EXPECT_GT(field.CellAt(next.column, next.row)->wall, 0) << next.column << "," << next.row;
  }
  // The cells the tips name by their coordinates.
  GameField& spade = Load("il5");
  EXPECT_GT(spade.CellAt(24, 30)->wall, 0);
  GameField& bonuses = Load("il7");
  for (const CellPos& cell : {CellPos(22, 52), CellPos(23, 52), CellPos(24, 51)})
    EXPECT_GE(bonuses.CellAt(cell.column, cell.row)->bonusKind, 0) << cell.column << "," << cell.row;
  GameField& ice = Load("il9");
  int iced = 0;
  for (int row = 33; row <= 41; ++row) {
    const Chip* chip = ice.CellAt(75, row);
    if (chip == ice.noCell || chip->noColour || chip->rubbishCell) continue;
    EXPECT_GT(chip->ice, 0) << row;
    ++iced;
  }
  EXPECT_GT(iced, 0);
  GameField& pass = Load("il11");
  EXPECT_GT(pass.CellAt(53, 17)->wall, 0);
}

TEST_F(HandMadeLevelTest, WithTheWayOpenTheEnergyRestsOnTheTipsCellAndTheTipShows) {
  GetGameInfo().LoadHintMessages(GLIMMER_SOURCE_DATA_DIR "/FieldHints.xml");
  for (const TipLevel& level : kTipLevels) {
    SCOPED_TRACE(level.name);
    PlayAtLevel(level.levelNumber);
    // The player already answered the tips question, which would otherwise take the stage
    // once the field is quiet.
    GetGameInfo().AddShowedHint("DontShowHintConfirm");
    GetGameInfo().HintState().hintOnScreen = false;
    GetFaerie().Hide(true, true);
    GameField& field = Load(level.name);
    const std::vector<CellPos> way = Way(field);
    const int wait = level.waitingCell(field, way);
    ASSERT_GE(wait, 0);
    field.levelStart.FillChipsAtRandom();
    // The way's cells open, and beside each diagonal step the cell that lets the energy,
    // which spreads only sideways and up and down, turn the corner.
    for (int i = 0; i <= wait; ++i) {
      const CellPos cell = way[static_cast<size_t>(i)];
      field.CellAt(cell.column, cell.row)->wall = 0;
      if (i == 0) continue;
      const CellPos before = way[static_cast<size_t>(i) - 1];
      Chip* corner = field.CellAt(cell.column, before.row);
      if (corner == field.noCell) corner = field.CellAt(before.column, cell.row);
      if (corner != field.noCell) corner->wall = 0;
    }
    field.levelStart.ResetReceiverCells(false);
    field.levelStart.PrepareLevel();
    field.levelRunning = true;
    field.playStarted = true;
    Core::ControllerManager& manager = Core::GetControllerManager();
    for (int frame = 0; frame < 20000 && !GetGameInfo().isHintShowed(level.tip); ++frame) {
      field.Update(0.05f);
      manager.FlushPending();
      manager.Update(0.05f);
    }
    const CellPos at = way[static_cast<size_t>(wait)];
    EXPECT_EQ(0, field.particleCount);
    EXPECT_EQ(at.column, field.energyFrontColumn);
    EXPECT_EQ(at.row, field.energyFrontRow);
    EXPECT_TRUE(GetGameInfo().isHintShowed(level.tip));
    EXPECT_FALSE(field.levelWon);
  }
}

TEST_F(HandMadeLevelTest, TheFirstLevelShowsItsChainOnEarthBesideTheSource) {
  GameField& field = Load("il1");
  const int c = field.energySourceColumn, r = field.energySourceRow;
  // The source and four plain cells to its right: the first open, the prepared chain's
  // three on earth, so that the demonstrated chain opens the way.
  for (int dc = 1; dc <= 4; ++dc) {
    const Chip* chip = field.CellAt(c + dc, r);
    ASSERT_NE(field.noCell, chip) << dc;
    EXPECT_EQ(0, chip->ice) << dc;
    EXPECT_FALSE(chip->stone || chip->rubbishCell || chip->bonusKind >= 0) << dc;
    EXPECT_EQ(dc == 1 ? 0 : 1, chip->wall) << dc;
  }
  const std::vector<CellPos> way = Way(field);
  for (int dc = 1; dc <= 4; ++dc) EXPECT_GE(IndexOnWay(way, CellPos(c + dc, r)), 0) << dc;
  // The whole field fits the view, so the opening flight keeps it centred.
  EXPECT_LE(field.columnCount, FieldView::fieldViewWidth / 44);
  EXPECT_LE(field.rowCount, FieldView::fieldViewHeight / 44);
  ASSERT_EQ(1u, field.receivers.size());
  EXPECT_GE(field.receivers[0].initTime, 180.0f);
}

TEST_F(HandMadeLevelTest, TheFinalesWayStartsBeyondTheReshuffleLimit) {
  GameField& field = Load("il64");
  EXPECT_GT(field.distanceMap[field.energySourceColumn][field.energySourceRow], 340.0f);
  EXPECT_GT(field.cellValues[field.energySourceColumn][field.energySourceRow], 340.0f);
}

}  // namespace
