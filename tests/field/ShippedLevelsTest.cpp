// The starter levels of the shipped "level.xml": their shape, and a load and save of each
// that keeps every value.
#include "field/FieldTestSupport.h"

namespace {

using field_test::FieldTest;

// Each starter level name gets a fresh field from MakeField, which reads the shipped document and
// loads that level by name. The field's chip sets, its single receiver, its energy source and its
// walls and ice are then held to the shipped design. The level then makes a round trip through
// SaveAndReload and is compared field by field with a fresh load. SCOPED_TRACE tags every failure
// inside the loop with the level's name.
TEST_F(FieldTest, StarterLevelsLoadAndSurviveASave) {
  for (const char* name : {"il1", "il2", "il3", "il4"}) {
    GameField& field = MakeField();
    ASSERT_TRUE(LoadXmlFile(field.levelFile.levelDocument, GLIMMER_GAME_DIR "/level.xml"));
    field.levelFile.LoadLevel(name);
    SCOPED_TRACE(name);
    EXPECT_GE(field.chipSetCount, 2);
    EXPECT_LE(field.chipSetCount, 3);
    ASSERT_EQ(1u, field.receivers.size());
    const EnergyReceiver& receiver = field.receivers[0];
    EXPECT_EQ(3, receiver.width);
    EXPECT_EQ(3, receiver.height);
    EXPECT_GE(receiver.initTime, 240.0f);
    // Every one of the receiver's nine cells must be a real cell of the field, not a hole.
    for (int c = receiver.column; c < receiver.column + 3; ++c)
      for (int r = receiver.row; r < receiver.row + 3; ++r) EXPECT_TRUE(field.HasCell(c, r)) << c << "," << r;
    const Chip* source = field.CellAt(field.energySourceColumn, field.energySourceRow);
    ASSERT_NE(field.noCell, source);
    // The energy source has to sit on open ground, with no wall on its cell.
    EXPECT_EQ(0, source->wall);
    bool earth = false, ice = false;
    for (const Chip& chip : field.chips) {
      earth = earth || chip.wall > 0;
      ice = ice || chip.ice > 0;
    }
    EXPECT_TRUE(earth);
    // Only il1 may have no ice; each other starter level needs at least one iced cell.
    EXPECT_TRUE(ice || std::string(name) == "il1");

    GameField& reloaded = SaveAndReload(field, name);
    // The original field loads the same name again, so the comparison sets the reloaded copy
    // against a fresh load rather than against whatever state the save left behind.
    field.levelFile.LoadLevel(name);
    field_test::ExpectSameLevel(field, reloaded);
  }
}

}  // namespace
