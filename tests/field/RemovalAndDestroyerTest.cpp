// The removal controllers and the two destroyers: timing, strikes, refills and the calls
// they make into the field.
#include <algorithm>

#include "field/Destroyers.h"
#include "field/ControllerTestSupport.h"
#include "field/RemovalControllers.h"

namespace {

using field_test::FieldTest;

using field_test::Manager;

// A field that records the calls the destroyers make into later parts of the field.
class WatchedField : public GameField {
 public:
  WatchedField() : GameField("GameField") {}
  void ExplodeBomb(int column, int row, int radius, bool clearEarth, const std::string& sample,
                   const std::string& effect) override {
    bombs.push_back(std::to_string(column) + "," + std::to_string(row) + " r" + std::to_string(radius) +
                    (clearEarth ? " earth " : " ") + sample + " " + effect);
  }
  void DoLineBonus(int column, int row, int kind) override {
    lineBonuses.push_back(std::to_string(column) + "," + std::to_string(row) + " k" + std::to_string(kind));
  }
  void AddBonusToPanel(int kind, int length) override { panel.push_back({kind, length}); }
  std::vector<std::string> bombs, lineBonuses;
  std::vector<std::pair<int, int>> panel;
};

class DestroyerTest : public field_test::ControllerFieldTest {
 protected:
  // A watched field of the Lines (top row first) with every cell holding kind 0.
  WatchedField& Field(const std::vector<std::string>& lines) {
    auto owned = std::make_unique<WatchedField>();
    WatchedField& field = *owned;
    fields.push_back(std::move(owned));
    SetLevels(field, field_test::LevelXml("test", lines));
    field.levelFile.LoadLevel("test");
    for (Chip& chip : field.chips) {
      chip.kind = 0;
      chip.UpdateUV();
    }
    return field;
  }
  // Frames of dt until the controller is gone (or the limit); the seconds it lived.
  static float RunUntilGone(GameField& field, const std::string& name, float dt, float limit = 10.0f) {
    Manager().FlushPending();
    float t = 0.0f;
    auto present = [&] {
      return std::any_of(field.controllers.begin(), field.controllers.end(),
                         [&](const FieldController* c) { return c->getName() == name; });
    };
    while (present() && t < limit) {
      Manager().Update(dt);
      Manager().FlushPending();
      t += dt;
    }
    return t;
  }
};

TEST_F(DestroyerTest, AChipRemoverWaitsShrinksAndStartsItsEffectOnce) {
  GameField& field = MakeField();
  ChipRemover remover(Vec3(44, 88, 0), 3, &field, 0.5f, "ChipRemove", 0.5f);
  EXPECT_EQ(-0.5f, remover.progress);
  remover.Update(0.25f);
  remover.Update(0.2f);
  EXPECT_LT(remover.progress, 0.0f);  // the delay runs in seconds: the chip shows unchanged
  remover.Update(0.05f);
  EXPECT_NEAR(0.0f, remover.progress, 1e-6f);
  remover.Update(0.1f);  // 0.1 s into 0.25 s of shrinking
  EXPECT_NEAR(0.4f, remover.progress, 1e-5f);
  EXPECT_FALSE(remover.effectStarted);
  remover.Update(0.03f);
  EXPECT_TRUE(remover.effectStarted);
  EXPECT_FALSE(remover.IsFinished());
  remover.Update(0.125f);
  EXPECT_TRUE(remover.IsFinished());

  // Loading clears the flag, so the effect starts once more.
  ByteWriter out;
  remover.Save(out);
  ChipRemover loaded(&field);
  ByteReader in(out.Data());
  ASSERT_TRUE(loaded.Load(in));
  EXPECT_FALSE(loaded.effectStarted);
  EXPECT_EQ("ChipRemove", loaded.effectName);
  loaded.Update(0.0f);
  EXPECT_TRUE(loaded.effectStarted);
}

TEST_F(DestroyerTest, AThrownChipRisesAndEndsAfterOneAndTwoThirdSeconds) {
  GameField& field = MakeField();
  ChipExplodeRemover chip(1, 1, Vec3(66, 66, 0), 2, 0.0f, 0.0f, &field);
  EXPECT_EQ(250.0f, chip.vy);
  EXPECT_LE(std::abs(chip.vx), 30.0f);
  chip.Update(0.01f);
  EXPECT_NEAR(66.0f + 2.5f, chip.y, 1e-3f);
  for (int i = 0; i < 165; ++i) chip.Update(0.01f);
  EXPECT_FALSE(chip.IsFinished());
  chip.Update(0.01f);
  EXPECT_TRUE(chip.IsFinished());
}

TEST_F(DestroyerTest, PiecesMoveAtOnceOrWaitAtFourTimesRealTime) {
  GameField& field = MakeField();
  ChipPiecesFly now(Vec3(44, 44, 0), nullptr, Color(255, 255, 255), &field, 0.0f, 2.0f);
  ChipPiecesFly waiting(Vec3(44, 44, 0), nullptr, Color(255, 255, 255), &field, -1.0f, 2.0f);
  ASSERT_EQ(16u, now.pieces.size());
  EXPECT_EQ(255, now.pieces[0].a);
  EXPECT_EQ(0, waiting.pieces[0].a);
  const FlyingPiece before = now.pieces[0], waitBefore = waiting.pieces[0];
  now.Update(0.1f);
  waiting.Update(0.1f);
  EXPECT_NE(before.x, now.pieces[0].x);
  EXPECT_EQ(waitBefore.x, waiting.pieces[0].x);
  EXPECT_NEAR(-0.6f, waiting.pieces[0].time, 1e-5f);
  EXPECT_EQ(static_cast<int>((waiting.progress + 1.0f) * 230.0f), waiting.pieces[0].a);
  waiting.Update(0.2f);  // the clock passes 0 after 0.25 s
  EXPECT_EQ(255, waiting.pieces[0].a);
  waiting.Update(0.1f);
  EXPECT_NE(waitBefore.x, waiting.pieces[0].x);
}

TEST_F(DestroyerTest, DelayedStrikesStrikeOnce) {
  GameField& field = Field({"22.", "..."});
  Start(new DelayDestroySquare(0, 1, 0.1f, &field));
  RunUntilGone(field, "DelayDestroySquare", 1.0f / 60.0f);
  EXPECT_TRUE(field.CellAt(0, 1)->hit);
  EXPECT_EQ(2, field.CellAt(0, 1)->wall);  // a second strike would have lowered it

  Start(new DelaySquareDestroyer(0.1f, 1, 1, &field));
  RunUntilGone(field, "DelaySquareDestroyer", 1.0f / 60.0f);
  EXPECT_TRUE(field.CellAt(1, 1)->hit);
  EXPECT_EQ(2, field.CellAt(1, 1)->wall);

  // One from a saved game knows no cell: it ends without striking.
  ByteWriter record;
  record.Float(0.0f);
  record.Float(1.0f);
  DelaySquareDestroyer loaded(&field);
  ByteReader in(record.Data());
  ASSERT_TRUE(loaded.Load(in));
  EXPECT_TRUE(loaded.IsFinished());
  EXPECT_FALSE(field.CellAt(0, 0)->hit);
}

TEST_F(DestroyerTest, AChainLastsItsRibbonsRun) {
  for (int n : {3, 6, 12}) {
    SCOPED_TRACE(n);
    GameField& field = Field({std::string(13, '0'), std::string(13, '.')});
    ChainCells chain;
    for (int c = 0; c < n; ++c) chain.emplace_back(c, 1);
    Start(new SequenceDestroyer(chain, &field));
    const float dt = 1.0f / 200.0f;
    const float lived = RunUntilGone(field, "SequenceDestroyer", dt);
    EXPECT_NEAR(1.9f * static_cast<float>(n) / 21.0f, lived, 2.0f * dt);
    EXPECT_EQ(5 * n, field.levelPoints);
  }
}

TEST_F(DestroyerTest, ALongChainKeepsItsEndForTheBomb) {
  WatchedField& field = Field({std::string(8, '0'), std::string(8, '.')});
  field.longChain1 = 4;
  field.longChain2 = 6;
  ChainCells chain;
  for (int c = 0; c < 7; ++c) chain.emplace_back(c, 1);
  Start(new SequenceDestroyer(chain, &field));
  ASSERT_EQ(1u, field.panel.size());
  EXPECT_EQ(std::make_pair(0, 7), field.panel[0]);
  Manager().FlushPending();
  for (int i = 0; i < 7; ++i) Manager().Update(0.05f);
  int removers = 0;
  for (const FieldController* c : field.controllers) removers += c->getName() == "ChipRemover";
  EXPECT_EQ(4, removers);
  // Columns 0 to 3 lost their chips and fill up; the three within 2 of the end stay.
  for (int c = 0; c < 4; ++c) EXPECT_TRUE(field.CellAt(c, 1)->falling) << c;
  for (int c = 4; c < 7; ++c) {
    EXPECT_EQ(0, field.CellAt(c, 1)->kind) << c;
    EXPECT_FALSE(field.CellAt(c, 1)->falling) << c;
  }
  RunUntilGone(field, "SequenceDestroyer", 0.05f);
  EXPECT_EQ(std::vector<std::string>{"6,1 r2 earth BombExplode2 BombBoom2"}, field.bombs);
  EXPECT_EQ(5 * 7 + 50, field.levelPoints);
}

TEST_F(DestroyerTest, AColumnWhoseLastChainCellIsIcedIsNotRefilled) {
  GameField& field = Field({"0400.", "0000.", "....."});
  // Up column 1, then right: column 1's last chain cell (1, 2) is iced.
  const ChainCells chain = {CellPos(1, 1), CellPos(1, 2), CellPos(2, 2), CellPos(3, 2)};
  Start(new SequenceDestroyer(chain, &field));
  RunUntilGone(field, "SequenceDestroyer", 0.05f);
  EXPECT_EQ(-1, field.CellAt(1, 1)->kind);  // removed, never refilled
  EXPECT_EQ(0, field.CellAt(1, 2)->kind);   // the iced chip stays
  EXPECT_NE(-1, field.CellAt(2, 2)->kind);
  EXPECT_NE(-1, field.CellAt(3, 2)->kind);
}

TEST_F(DestroyerTest, AnEmptyChainEndsAtOnce) {
  GameField& field = MakeField();
  SequenceDestroyer made(ChainCells{}, &field);
  made.Update(0.0f);
  EXPECT_TRUE(made.IsFinished());
  ByteWriter out;
  made.Save(out);
  SequenceDestroyer loaded(&field);
  ByteReader in(out.Data());
  ASSERT_TRUE(loaded.Load(in));
  loaded.Update(0.05f);
  EXPECT_TRUE(loaded.IsFinished());
}

// A row of six cells and a column above the source; the flames run right and up.
TEST_F(DestroyerTest, HorizontalFlamesRefillAsTheyPassVerticalOnesAtTheEnd) {
  GameField& field = Field({"0000.", "0000.", "0000.", "....."});
  auto* bonus = new LineBonus(0, 1, 10, &field, 15, 20);
  bonus->AddFlame(1, 0, 8);
  bonus->AddFlame(0, 1, 7);
  Start(bonus);
  EXPECT_TRUE(field.lineBonusRunning);
  Manager().FlushPending();
  // One step of each flame (5 to 6 cells a second).
  Manager().Update(0.201f);
  EXPECT_NE(-1, field.CellAt(1, 1)->kind);  // refilled at once
  EXPECT_TRUE(field.CellAt(1, 1)->falling);
  EXPECT_EQ(-1, field.CellAt(0, 2)->kind);  // waits for the end
  RunUntilGone(field, "LineBonus", 0.05f);
  EXPECT_NE(-1, field.CellAt(0, 2)->kind);
  EXPECT_FALSE(field.lineBonusRunning);
}

TEST_F(DestroyerTest, AFlameSetsOffBonusesAndBreaksStones) {
  WatchedField& field = Field({"0SH1.", "....."});
  field.strikeSoundTimer = 1.0f;
  auto* bonus = new LineBonus(0, 1, 10, &field, 15, 20);
  bonus->AddFlame(1, 0, 8);
  Start(bonus);
  RunUntilGone(field, "LineBonus", 0.05f);
  const Chip& stone = *field.CellAt(1, 1);
  EXPECT_FALSE(stone.stone);
  EXPECT_TRUE(stone.hit);
  EXPECT_EQ(1, Count("WallBreak"));
  EXPECT_EQ(0, Count("ClearEarth"));  // the broken stone's strike is silent
  EXPECT_EQ(std::vector<std::string>{"2,1 k1"}, field.lineBonuses);
  EXPECT_FALSE(field.CellAt(2, 1)->hit);
  EXPECT_TRUE(field.CellAt(3, 1)->hit);
}

}  // namespace
