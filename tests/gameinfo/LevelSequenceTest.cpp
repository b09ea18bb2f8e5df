/*
 * Checks the fixed order of the game's 80 levels: four books of 20 levels, where every level with
 * level % 5 == 4 is a differences level and the rest are match-3. A hidden-object level opens each
 * book until it is done, and level 80 is the epilogue. LevelSequence maps a level to its kind,
 * book, shown number, table row, music track and caption. The store tests then check this same
 * order through GameInfo: progress, resource groups per book, the rows and factors of the level
 * map, music and energy tracks, and the data files shipped with the game.
 */
#include "GameInfoFixture.h"

namespace {

using LevelSequence::LevelKind;

// Levels 0 to 79 give 16 differences levels and 64 match-3 levels numbered 1 to 64; the loop
// checks each kind and counts them.
TEST(LevelSequence, EightyLevelsMakeFourBooksOfSixteenMatch3AndFourDifferences) {
  int differences = 0, expectedShown = 1;
  for (int level = 0; level < 80; ++level) {
    // With the book's hidden-object level done, the level number alone decides.
    const int completed = level / 20 + 1;
    const LevelKind kind = LevelSequence::NextLevelKind(level, completed);
    EXPECT_EQ(LevelSequence::Book(level), level / 20);
    if (level % 5 == 4) {
      EXPECT_EQ(kind, LevelKind::Differences) << level;
      ++differences;
      // A differences level shares the row of the level after it.
      EXPECT_EQ(LevelSequence::TableRow(level), LevelSequence::TableRow(level + 1)) << level;
    } else {
      EXPECT_EQ(kind, LevelKind::Match3) << level;
      EXPECT_EQ(LevelSequence::ShownNumber(level), expectedShown++) << level;
      EXPECT_EQ(LevelSequence::TableRow(level), LevelSequence::ShownNumber(level) - 1);
    }
    EXPECT_EQ(LevelSequence::MusicTrackIndex(level), level / 5);
  }
  EXPECT_EQ(differences, 16);
  // expectedShown ends one past the last shown number, 64.
  EXPECT_EQ(expectedShown, 65);
  EXPECT_EQ(LevelSequence::NextLevelKind(80, 4), LevelKind::Epilogue);
  // The last differences level would share row 64 with level 80: neither has a row.
  EXPECT_EQ(LevelSequence::TableRow(79), -1);
  EXPECT_EQ(LevelSequence::TableRow(80), -1);
  // The track index is level / 5, so levels 0 to 79 use tracks 0 to 15 and the epilogue uses none.
  EXPECT_EQ(LevelSequence::MusicTrackIndex(80), -1);
}

TEST(LevelSequence, HiddenObjectLevelOpensABookUntilDone) {
  const struct {
    int level, completed;
    LevelKind kind;
  } cases[] = {
      {0, 0, LevelKind::HiddenObject}, {0, 1, LevelKind::Match3},
      {20, 1, LevelKind::HiddenObject}, {20, 2, LevelKind::Match3},
      {20, 0, LevelKind::Match3},      {40, 2, LevelKind::HiddenObject},
      {60, 3, LevelKind::HiddenObject}, {5, 0, LevelKind::Match3},
      {80, 4, LevelKind::Epilogue},    {80, 3, LevelKind::Epilogue},
  };
  // These cases show a hidden-object level is due only at a book's first level with completed
  // equal to the book: {20, 1} is due, while {20, 0} and {20, 2} are not. At 80 the result is the
  // epilogue whatever completed holds.
  for (const auto& c : cases) {
    EXPECT_EQ(LevelSequence::NextLevelKind(c.level, c.completed), c.kind)
        << c.level << "/" << c.completed;
    // The book menu asks the store the same question.
    EXPECT_EQ(LevelSequence::IsHiddenObjectDue(c.level, c.completed),
              c.kind == LevelKind::HiddenObject)
        << c.level << "/" << c.completed;
  }
}

TEST(LevelSequence, CaptionsNameTheNextLevel) {
  const struct {
    int level, completed;
    int shown;
    const char *chapter, *kind, *book;
  } cases[] = {
      {0, 0, 1, "LevelName0", "ISpyLevelName", "BookName0"},
      {0, 1, 1, "LevelName0", "Match3LevelName", ""},
      {4, 1, 5, "LevelName0", "DifferencesLevelName", ""},
      {5, 1, 5, "LevelName1", "Match3LevelName", ""},
      {40, 2, 33, "LevelName8", "ISpyLevelName", "BookName2"},
      {79, 4, 65, "LevelName15", "DifferencesLevelName", ""},
  };
  for (const auto& c : cases) {
    // The cases fit shown = level - level / 5 + 1 and chapter = level / 5; for example, level 40
    // gives 33 and "LevelName8". A book name is given only while its hidden-object level is due.
    LevelSequence::LevelCaption caption = LevelSequence::CaptionOf(c.level, c.completed);
    EXPECT_FALSE(caption.epilogue);
    EXPECT_EQ(caption.shownNumber, c.shown) << c.level;
    EXPECT_EQ(caption.chapterId, c.chapter) << c.level;
    EXPECT_EQ(caption.kindId, c.kind) << c.level;
    EXPECT_EQ(caption.bookId, c.book) << c.level;
  }
  EXPECT_TRUE(LevelSequence::CaptionOf(80, 4).epilogue);
}

TEST_F(GameInfoTest, ProgressThroughTheStore) {
  info_.LoadGameInfo();
  info_.AddNewPlayer("p");
  EXPECT_TRUE(info_.NeedStartISpyLevel());
  info_.CompleteISpyLevel();
  EXPECT_EQ(info_.getCompletedISpyLevels(), 1);
  EXPECT_EQ(info_.getSavedInfo(), 2);
  EXPECT_FALSE(info_.NeedStartISpyLevel());
  EXPECT_EQ(info_.getNextLevelKind(), LevelKind::Match3);
  // Twenty-four steps from level 0 reach level 24, which is in book 24 / 20 = 1, and 24 % 5 == 4
  // makes it a differences level.
  for (int i = 0; i < 24; ++i) info_.IncLevel();
  EXPECT_EQ(info_.getLevel(), 24);
  EXPECT_EQ(info_.getCurrentBook(), 1);
  EXPECT_EQ(info_.getNextLevelKind(), LevelKind::Differences);

  info_.PrepareBooksAndBonus();
  info_.UploadBooksAndBonus();
  info_.ReleaseBooksAndBonus();
  // At book index 1, prepare and upload name Book1 and Book2, while release names all four books.
  const std::vector<std::string> expected = {
      "prepare BonusLevelRes", "prepare BooksLayerRes", "prepare Book1", "prepare Book2",
      "upload BonusLevelRes", "upload BooksLayerRes", "upload Book1", "upload Book2",
      "release BonusLevelRes", "release BooksLayerRes", "release Book1", "release Book2",
      "release Book3", "release Book4"};
  std::vector<std::string> resources;
  // rfind(prefix, 0) == 0 tests for a leading prefix, which keeps only the resource calls.
  for (const std::string& call : services_.calls)
    if (call.rfind("upload", 0) == 0 || call.rfind("release", 0) == 0 ||
        call.rfind("prepare", 0) == 0)
      resources.push_back(call);
  EXPECT_EQ(resources, expected);
}

TEST_F(GameInfoTest, LevelMapRowsDefaultsAndBounds) {
  // The rows 64 and -1 fall outside 0 to 63, the last row has no number, and number 3 is listed
  // twice.
  Write("LevelMap.xml",
        "<LevelMap>"
        "<Level number=\"0\" levelName=\"first\"/>"
        "<Level number=\"3\" levelName=\"early\" addBonusK2=\"0.5\" maybeMoveHintTime=\"4.5\"/>"
        "<Level number=\"3\" levelName=\"later\" addBonusK2=\"2\"/>"
        "<Level number=\"64\" levelName=\"outside\"/>"
        "<Level number=\"-1\" levelName=\"outside\"/>"
        "<Level levelName=\"no number\"/>"
        "</LevelMap>");
  Write("GameInfo.xml",
        "<root><GameInfo><DataElem name=\"AddBonusK2\" type=\"string\" value=\"0.25\"/>"
        "</GameInfo><Players/></root>");
  ASSERT_TRUE(info_.LoadGameInfo());
  EXPECT_EQ(info_.getLevelName(0), "first");
  EXPECT_EQ(info_.getLevelName(3), "later");  // the later row of a number wins
  EXPECT_EQ(info_.getLevelName(1), "");       // not listed
  EXPECT_EQ(info_.getLevelName(64), "");
  EXPECT_EQ(info_.getLevelName(-5), "");
  EXPECT_EQ(info_.getLevelNames().size(), 64u);

  // Level 3 is match-3 row 3: its factor times the global one; absent factors are 1.0,
  // an absent global factor takes its default.
  EXPECT_FLOAT_EQ(info_.getAddBonusK(2, 3), 2.0f * 0.25f);
  // Row 0 lists no addBonusK0, so its factor is 1.0 times the default global factor 0.06.
  EXPECT_FLOAT_EQ(info_.getAddBonusK(0, 0), 0.06f);
  // The earlier row for level 3 gave 4.5, but the later row replaces it and has no such attribute,
  // so the default 10.0 applies.
  EXPECT_FLOAT_EQ(info_.getMaybeMoveHintTime(3), 10.0f);
  // Level 1 maps to row 1, which the file does not list.
  EXPECT_FLOAT_EQ(info_.getAddBonusK(0, 1), 0.0f);  // a row the file does not list
  EXPECT_FLOAT_EQ(info_.getAddBonusK(4, 3), 0.0f);
  // Level 79 is a differences level with no row, 80 is the epilogue, and -7 is out of range; all
  // three read 0.
  EXPECT_FLOAT_EQ(info_.getAddBonusK(0, 79), 0.0f);
  EXPECT_FLOAT_EQ(info_.getAddBonusK(0, 80), 0.0f);
  EXPECT_FLOAT_EQ(info_.getAddBonusK(0, -7), 0.0f);
}

// The track for each level is M(level / 5), and the energy track is EnergyMove(book + 1). The
// volume set is not always the one passed: at level 37, 50 becomes 30.
TEST_F(GameInfoTest, MusicOfALevelAndTheEnergyTracks) {
  std::string map = "<root><MusicTrackMap>";
  for (int i = 0; i < 16; ++i) map += "<Track name=\"M" + std::to_string(i) + "\"/>";
  map += "</MusicTrackMap></root>";
  Write("MusicMap.xml", map);
  Write("GameInfo.xml", "<root><GameInfo/><Players/></root>");
  ASSERT_TRUE(info_.LoadGameInfo());
  info_.AddNewPlayer("p");

  const struct {
    int level;
    int volumeIn;
    std::vector<std::string> calls;
  } cases[] = {
      {37, 50, {"fade M7 20 loop", "volume EnergyMove2 30"}},
      {10, 50, {"fade M2 20 loop", "volume EnergyMove1 50"}},
      {79, 70, {"fade M15 20 loop", "volume EnergyMove4 70"}},
      {80, 50, {"volume EnergyMove4 50"}},  // no music at the epilogue
  };
  for (const auto& c : cases) {
    info_.setLevel(c.level);
    services_.calls.clear();
    info_.FadeInGameTrack();
    info_.SetEnergyMoveVolume(c.volumeIn);
    EXPECT_EQ(services_.calls, c.calls) << c.level;
  }
  // The epilogue case started no music, so the last track played, M15, is still the current one.
  EXPECT_EQ(info_.getCurrentGameTrack(), "M15");

  info_.setLevel(45);
  services_.calls.clear();
  info_.PlayEnergyMoveTrack();
  info_.StopEnergyMoveTrack();
  // Level 45 is in book 2, so it uses EnergyMove3, which starts muted and at volume 0 before it is
  // stopped.
  EXPECT_EQ(services_.calls, (std::vector<std::string>{"muted EnergyMove3 loop",
                                                       "volume EnergyMove3 0",
                                                       "stop EnergyMove3"}));
}

TEST_F(GameInfoTest, ShippedMapsCoverEveryLevel) {
  // Read only: this store is never saved.
  ASSERT_TRUE(Files::SetCurrentFolder(GLIMMER_SOURCE_DATA_DIR));
  info_.SetDataFolder(GLIMMER_SOURCE_DATA_DIR);
  ASSERT_TRUE(info_.LoadGameInfo());
  EXPECT_TRUE(Boxes().empty());
  for (int i = 0; i < 16; ++i) EXPECT_FALSE(info_.getMusicTrack(i).empty()) << i;
  for (int level = 0; level < 80; ++level) {
    // Differences levels are skipped because their row is that of the next level, and level 79 has
    // row -1.
    if (LevelSequence::IsDifferencesLevel(level)) continue;
    const int row = LevelSequence::TableRow(level);
    EXPECT_FALSE(info_.getLevelName(row).empty()) << level;
    EXPECT_GT(info_.getAddBonusK(0, level), 0.0f) << level;
    EXPECT_GT(info_.getMaybeMoveHintTime(level), 0.0f) << level;
  }
  // The match-3 levels of "level.xml" in order, "il1" to "il64".
  for (int m = 0; m < LevelSequence::kMatch3Levels; ++m)
    EXPECT_EQ("il" + std::to_string(m + 1), info_.getLevelName(m)) << m;
}

}  // namespace

namespace {

// A store whose file did not load starts from the same settings the game ships with.
TEST_F(GameInfoTest, ShippedSettingsMatchTheFreshStoreDefaults) {
  // The fresh store points at the empty temporary folder, so its load fails and it keeps its
  // built-in defaults.
  GameInfo fresh;
  fresh.SetDataFolder(folder_);
  EXPECT_FALSE(fresh.LoadGameInfo());
  ASSERT_TRUE(Files::SetCurrentFolder(GLIMMER_SOURCE_DATA_DIR));
  info_.SetDataFolder(GLIMMER_SOURCE_DATA_DIR);
  ASSERT_TRUE(info_.LoadGameInfo());
  auto flatten = [](const DataElemMap& map) {
    std::vector<std::string> lines;
    // Every entry's name, type and value are compared in the order Entries() gives, so any
    // difference in a setting or its type fails the test.
    for (const auto& [name, entry] : map.Entries())
      lines.push_back(name + " " + entry.type + " " + entry.value);
    return lines;
  };
  EXPECT_EQ(flatten(info_.Settings()), flatten(fresh.Settings()));
}

}  // namespace
