// The text, light and signal controllers: their clocks, shapes and endings.
#include <cmath>

#include "field/ControllerTestSupport.h"
#include "field/SignalControllers.h"
#include "field/TextControllers.h"

namespace {

using field_test::FieldTest;

using SignalTest = field_test::ControllerFieldTest;

// Each controller is driven by calling Update with fixed time steps, and its public fields or
// IsFinished are then read. Pure shape functions such as ShapeAt, BoxCentre and FactorAt are
// checked directly against worked numbers. Controllers that raise a flag on the field are checked
// to lower it again once they finish or are destroyed.
TEST_F(SignalTest, AScoreWaitsThenRises) {
  GameField& field = MakeField();
  ScoreLevi score(300, 200, &field, "+15", "Windsor14", 1, 0.5f);
  score.Update(0.3f);
  EXPECT_EQ(200.0f, score.drawY);
  // After 0.5 s in total the score still sits at its start height, so the wait covers the whole
  // half second.
  score.Update(0.2f);
  EXPECT_EQ(200.0f, score.drawY);
  score.Update(0.5f);
  // In the half second after the wait it rises by 12, from 200 to 212.
  EXPECT_NEAR(212.0f, score.drawY, 1e-4f);
  EXPECT_FALSE(score.IsFinished());
  score.Update(0.5f);
  EXPECT_NEAR(224.0f, score.drawY, 1e-4f);
  // After one second of rising it stands 24 above its start and reports finished.
  EXPECT_TRUE(score.IsFinished());
}

TEST_F(SignalTest, TheTimeUpCaptionBurstsBreathesAndStretches) {
  struct Case {
    float a, sx, sy, alpha;
  };
  // Alpha is 0.5 at both ends and 1 in the middle, where the scale is exactly 1. Near the end, x
  // keeps growing and y shrinks, by 4 and 2 times one minus the cosine of π/4.
  const Case cases[] = {
      {0.05f, 0.475f, 0.475f, 0.5f},
      {0.5f, 1.0f, 1.0f, 1.0f},
      {0.95f, 1.525f + 4.0f * (1.0f - std::cos(0.7853975f)), 1.525f - 2.0f * (1.0f - std::cos(0.7853975f)), 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.a);
    const ShowTimeUp::Shape s = ShowTimeUp::ShapeAt(c.a);
    EXPECT_NEAR(c.sx, s.sx, 1e-4f);
    EXPECT_NEAR(c.sy, s.sy, 1e-4f);
    EXPECT_NEAR(c.alpha, s.alpha, 1e-4f);
  }
  GameField& field = MakeField();
  ShowNoMovesReshuffle caption(&field);
  // After construction, Count reports exactly one TimeUp.
  EXPECT_EQ(1, Count("TimeUp"));
  // Thirty-three steps of 0.1 s make 3.3 s, and the caption is still running.
  for (int i = 0; i < 33; ++i) caption.Update(0.1f);
  EXPECT_FALSE(caption.IsFinished());
  // The thirty-fourth step, at 3.4 s, ends it.
  caption.Update(0.1f);
  EXPECT_TRUE(caption.IsFinished());
}

// The box sits right of and above the pointer and flips at the right and top edges.
TEST(ToolTipTest, TheBoxFlipsAtTheEdges) {
  struct Case {
    const char* where;
    int mx, my;
    Point centre;
  };
  // Unflipped, the centre is x = mx + 40 + w/2 and y = 620 - my + h/2. Near the right edge, x
  // becomes mx - 148 + w/2, which puts the box left of the pointer. Near the top, y becomes 560 -
  // h - my + h/2. For my = 10 that is 525, where the unflipped box would have its centre at 635.
  const int w = 100, h = 50;
  const Case cases[] = {
      {"middle", 300, 300, Point(300 + 40 + 50, 620 + 25 - 300)},
      {"left edge", 0, 300, Point(0 + 40 + 50, 620 + 25 - 300)},
      {"bottom edge", 300, 599, Point(300 + 40 + 50, 620 + 25 - 599)},
      {"right edge", 760, 300, Point(760 - 148 + 50, 620 + 25 - 300)},
      {"top edge", 300, 10, Point(300 + 40 + 50, 560 - 50 + 25 - 10)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    EXPECT_EQ(c.centre, ShowToolInfoText::BoxCentre(w, h, c.mx, c.my));
  }
}

// Even with no text found, the tip still raises toolInfoShown.
TEST_F(SignalTest, AToolTipWithoutItsTextHoldsTheFlagAndDrawsNothing) {
  GameField& field = MakeField();
  {
    ShowToolInfoText tip(&field, "NoSuchTip");
    EXPECT_EQ(nullptr, tip.text);
    EXPECT_TRUE(field.toolInfoShown);
    tip.DrawOverlay();  // nothing to draw, no crash
    // Four steps of 0.5 s, two seconds in all, run the tip out.
    for (int i = 0; i < 4; ++i) tip.Update(0.5f);
    EXPECT_TRUE(tip.IsFinished());
  }
  // Leaving the scope destroys the tip, and that lowers the field's flag again.
  EXPECT_FALSE(field.toolInfoShown);
}

TEST_F(SignalTest, AMoveHighlightEndsEarlyAndStopsTheWobble) {
  struct Case {
    const char* what;
    void (*change)(GameField&);
  };
  const Case cases[] = {
      {"a chain of two", [](GameField& f) { f.chain = {CellPos(0, 1), CellPos(1, 1)}; }},
      {"a changed kind", [](GameField& f) { f.CellAt(1, 1)->kind = 1; }},
      {"a won level", [](GameField& f) { f.levelWon = true; }},
      {"its time", [](GameField&) {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameField& field = FieldWithLevel({"000.", "...."});
    // Every chip starts at kind 0 with a non-zero wobble, so the test can see the wobble cleared
    // when the highlight ends.
    for (Chip& chip : field.chips) chip.kind = 0, chip.wobble = {2.0f, 3.0f};
    ShowMaybeMove move({CellPos(0, 1), CellPos(1, 1), CellPos(2, 1)}, &field);
    EXPECT_TRUE(field.maybeMoveShown);
    move.Update(0.1f);
    // After 0.1 s the highlight's intensity is 0.5.
    EXPECT_NEAR(0.5f, move.intensity, 1e-5f);
    EXPECT_FALSE(move.IsFinished());
    c.change(field);
    // Only the time case advances the clock, by 8 s. The other three cases call no further Update,
    // so IsFinished has to notice the change in the field by itself.
    if (std::string(c.what) == "its time") move.Update(8.0f);
    EXPECT_TRUE(move.IsFinished());
    EXPECT_FALSE(field.maybeMoveShown);
    // The wobble of all three highlighted cells is zeroed at the end.
    for (int col = 0; col < 3; ++col) EXPECT_EQ(0.0f, field.CellAt(col, 1)->wobble[0]);
  }
}

// The speed is set to 10, yet the light still peaks at 0.5 s and ends at 1 s.
TEST_F(SignalTest, ASlotLightLastsOneSecondWhateverItsSpeed) {
  GameField& field = MakeField();
  BonusChipLighter light(2, &field);
  light.speed = 10.0f;
  EXPECT_TRUE(field.bonusChipLight[2].lit);
  light.Update(0.5f);
  EXPECT_NEAR(1.0f, field.bonusChipLight[2].brightness, 1e-4f);
  EXPECT_FALSE(light.IsFinished());
  light.Update(0.5f);
  EXPECT_TRUE(light.IsFinished());
  // When it finishes, the slot is unlit and its brightness is reset to 0.
  EXPECT_FALSE(field.bonusChipLight[2].lit);
  EXPECT_EQ(0.0f, field.bonusChipLight[2].brightness);
}

// Speed is the inverse of the 2 s duration. FactorAt(t) = 1 - (1 - 0.2) sin(πt) falls from 1 to
// 0.2 at mid-run and climbs back to 1.
TEST_F(SignalTest, TheMusicSwellFollowsTheSineAndEndsWithoutItsTrack) {
  GameField& field = MakeField();
  MusicVolumeController swell("NotPlaying", 2.0f, 0.2f, 1.0f, &field);
  EXPECT_EQ(0.5f, swell.speed);
  EXPECT_NEAR(1.0f, swell.FactorAt(0.0f), 1e-5f);
  EXPECT_NEAR(1.0f - 0.8f * std::sin(3.14159f * 0.25f), swell.FactorAt(0.25f), 1e-5f);
  EXPECT_NEAR(0.2f, swell.FactorAt(0.5f), 1e-5f);
  EXPECT_NEAR(1.0f, swell.FactorAt(1.0f), 1e-4f);
  // The swell finishes before any Update, because the named track is not playing.
  EXPECT_TRUE(swell.IsFinished());  // its track does not play
}

// A delay of 0.5 s gives a speed of 2, so two steps of 0.25 s end it.
TEST_F(SignalTest, AMessageToAMissingWidgetIsLoggedNotDelivered) {
  GameField& field = MakeField();
  DelaySendMessage message("NoLayer", "NoWidget", "ShowHints", 0.5f, &field);
  EXPECT_EQ(2.0f, message.speed);
  message.Update(0.25f);
  EXPECT_FALSE(message.IsFinished());
  message.Update(0.25f);
  EXPECT_TRUE(message.IsFinished());
  // With no such layer or widget, the message name only shows up in the log.
  EXPECT_NE(std::string::npos, LogText().find("ShowHints"));
}

}  // namespace
