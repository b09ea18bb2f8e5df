// The field's frame in screen space on the recording device: the test tube's liquid,
// bubbles, surface and warning, the bonus slots and the bonus in hand, the panel's chip
// kinds, the map sliding up with its source arrow, and the guide arrow.
#include <gtest/gtest.h>

#include <cmath>

#include "fieldview/FieldDrawSupport.h"
#include "fieldview/FieldTestDressing.h"

namespace {

using field_test::DressedFieldTest;

// The dressed field is the 3 x 3 level used by every test here. The source-arrow test finds its
// energy source on the middle cell.
class PanelTest : public DressedFieldTest {
 protected:
  GameField& Field() { return Dressed({"000", "0e0", "000"}); }
  std::vector<Quad> DrawnBy(const std::function<void()>& draw, const Texture2D* texture) {
    // Clearing first keeps quads from earlier draws out of the result.
    recorder->draws.clear();
    draw();
    return QuadsWith(texture);
  }
};

TEST_F(PanelTest, TheLiquidRisesWithTheFractionAndTheTubeRestoresTheView) {
  GameField& field = Field();
  const size_t world = device.StackDepth(RenderDevice::kWorld);
  const size_t projection = device.StackDepth(RenderDevice::kProjection);
  const struct {
    float fraction;
    int height;
  } cases[] = {{0.0f, 26}, {0.5f, 289}, {1.0f, 553}, {-0.5f, 26}, {2.0f, 553}};
  for (const auto& c : cases) {
    const std::vector<Quad> fill = DrawnBy([&] { field.view.DrawProbirka(c.fraction); }, field.probFillTexture.get());
    ASSERT_EQ(1u, fill.size()) << c.fraction;
    EXPECT_EQ(float(c.height), fill[0].Height()) << c.fraction;
    EXPECT_EQ(25.0f, fill[0].Width());
    // Both matrix stacks and the viewport must be back as they were after every draw.
    EXPECT_EQ(world, device.StackDepth(RenderDevice::kWorld));
    EXPECT_EQ(projection, device.StackDepth(RenderDevice::kProjection));
    EXPECT_TRUE(device.GetViewport() == Viewport()) << c.fraction;
  }
}

TEST_F(PanelTest, BubblesFadeInFromAnEmptyTube) {
  GameField& field = Field();
  ASSERT_FALSE(field.tubeBubbles.empty());
  const struct {
    float fraction, factor;
  } cases[] = {{0.1f, 0.5f}, {0.2f, 1.0f}, {0.6f, 1.0f}, {0.0f, 0.0f}};
  for (const auto& c : cases) {
    const std::vector<Quad> bubbles = DrawnBy([&] { field.view.DrawProbirka(c.fraction); }, field.bubbleTexture.get());
    if (c.factor == 0.0f) {
      EXPECT_TRUE(bubbles.empty());
      continue;
    }
    ASSERT_EQ(field.tubeBubbles.size(), bubbles.size()) << c.fraction;
    for (size_t i = 0; i < bubbles.size(); ++i) {
      // Alpha is factor x the bubble's own alpha x 255, cut to an integer. The blend is additive.
      EXPECT_EQ(int(c.factor * field.tubeBubbles[i].alpha * 255.0f), bubbles[i].Alpha()) << c.fraction;
      EXPECT_EQ(Blend::One, bubbles[i].destBlend);
    }
  }
}

TEST_F(PanelTest, TheSurfaceWidensOnlyNearlyEmpty) {
  GameField& field = Field();
  // The back layer is one pixel narrower than the front one; both widen by A on each side.
  const struct {
    float fraction, widen;
  } cases[] = {{0.1f, 0.0f}, {0.0775f, 0.0f}, {0.03875f, 6.0f}, {0.0f, 0.0f}};
  for (const auto& c : cases) {
    const std::vector<Quad> surface = DrawnBy([&] { field.view.DrawProbirka(c.fraction); }, field.probUpTexture.get());
    ASSERT_EQ(2u, surface.size()) << c.fraction;
    EXPECT_NEAR(24.0f + 2.0f * c.widen, surface[0].Width(), 0.01f) << c.fraction;
    EXPECT_NEAR(25.0f + 2.0f * c.widen, surface[1].Width(), 0.01f) << c.fraction;
    // The back layer is drawn first at 0xC0, then the front one opaque.
    EXPECT_EQ(0xC0, surface[0].Alpha());
    EXPECT_EQ(0xFF, surface[1].Alpha());
  }
}

TEST_F(PanelTest, TheWarningPulsesBelowThirtySecondsUntilAWin) {
  GameField& field = Field();
  // 1.570795 is pi / 2, where the pulse's sine peaks.
  field.tubePhase = 1.570795f;  // the pulse at its height
  const struct {
    const char* name;
    float initTime, fraction;
    bool won, noReceiver;
    int alpha;  // 0: no warning
  } cases[] = {
      {"deep below", 120.0f, 0.10f, false, false, 210},
      {"nearing the threshold", 120.0f, 0.20f, false, false, 210 - int(210 * (0.2f / 0.25f - 0.6f))},  // 168 or 169
      {"just below", 120.0f, 0.2499f, false, false, 210 - int(210 * (0.2499f / 0.25f - 0.6f))},
      {"above", 120.0f, 0.30f, false, false, 0},
      {"won", 120.0f, 0.10f, true, false, 0},
      {"no time", 0.0f, 0.0f, false, false, 0},
      {"no receiver", 120.0f, 0.0f, false, true, 0},
  };
  for (const auto& c : cases) {
    field.receivers.back().initTime = c.initTime;
    field.levelWon = c.won;
    std::vector<EnergyReceiver> kept;
    // The receivers are swapped out only for the draw and swapped back before the checks, so later
    // cases still find one.
    if (c.noReceiver) kept.swap(field.receivers);
    const std::vector<Quad> warning =
        DrawnBy([&] { field.view.DrawProbirka(c.fraction); }, field.probFillBlurTexture.get());
    if (c.noReceiver) kept.swap(field.receivers);
    if (c.alpha == 0) {
      EXPECT_TRUE(warning.empty()) << c.name;
      continue;
    }
    ASSERT_FALSE(warning.empty()) << c.name;
    for (const Quad& q : warning) {
      EXPECT_EQ(c.alpha, q.Alpha()) << c.name;
      // The warning is pure red and drawn additively.
      EXPECT_EQ(0x00FF0000u, q.v[0].colour & 0x00FFFFFFu) << c.name;
      EXPECT_EQ(Blend::One, q.destBlend) << c.name;
    }
  }
}

TEST_F(PanelTest, APanelWithoutAReceiverShowsAnEmptyTube) {
  GameField& field = Field();
  // A zero or negative initTime counts as no receiver: an empty tube and no warning.
  for (float initTime : {0.0f, -1.0f}) {
    field.receivers.back().initTime = initTime;
    const std::vector<Quad> fill = DrawnBy([&] { field.view.DrawPanel(); }, field.probFillTexture.get());
    ASSERT_EQ(1u, fill.size());
    EXPECT_EQ(26.0f, fill[0].Height());
    EXPECT_TRUE(QuadsWith(field.probFillBlurTexture).empty());
  }
  field.receivers.clear();
  const std::vector<Quad> fill = DrawnBy([&] { field.view.DrawPanel(); }, field.probFillTexture.get());
  ASSERT_EQ(1u, fill.size());
  EXPECT_EQ(26.0f, fill[0].Height());
  EXPECT_TRUE(QuadsWith(field.probFillBlurTexture).empty());
}

TEST_F(PanelTest, ASlotFillsFromTheBottomWithItsCharge) {
  GameField& field = Field();
  BonusSlot& slot = field.bonusSlots[0];
  const struct {
    float charge;
    bool full;
    int iconHeight;  // 0: no icon
  } cases[] = {{0.02f, false, 0}, {0.5f, false, 27}, {0.999f, false, 47}, {1.0f, true, 64}};
  for (const auto& c : cases) {
    slot.shownCharge = c.charge;
    slot.full = c.full;
    recorder->draws.clear();
    field.view.DrawBonusSlots();
    EXPECT_EQ(1u, QuadsWith(slot.emptyTexture).size()) << c.charge;
    const std::vector<Quad> overlay = QuadsWith(slot.activeTexture);
    ASSERT_EQ(1u, overlay.size()) << c.charge;
    // 0.5 x 255 cut to an integer, 127.
    EXPECT_EQ(int(0.5f * 255), overlay[0].Alpha());
    const std::vector<Quad> icon = QuadsWith(slot.filledTexture);
    if (c.iconHeight == 0) {
      EXPECT_TRUE(icon.empty()) << c.charge;
      continue;
    }
    ASSERT_EQ(1u, icon.size()) << c.charge;
    EXPECT_EQ(float(c.iconHeight), icon[0].Height()) << c.charge;
    // The icon grows upward from a fixed bottom at slot.y - 32.
    EXPECT_EQ(float(slot.y - 32), icon[0].Bottom()) << c.charge;
  }
}

TEST_F(PanelTest, TheBonusInHandFliesOnlyWhenOneIsChosen) {
  GameField& field = Field();
  const BonusSlot& slot = field.bonusSlots[0];
  field.selectionGlow = 0.0f;
  const struct {
    int selected, glowing;
    size_t drawn;
  } cases[] = {{-1, -1, 0}, {0, -1, 1}, {-1, 0, 1}, {3, -1, 0}};
  for (const auto& c : cases) {
    field.selectedBonus = c.selected;
    field.glowingBonus = c.glowing;
    const std::vector<Quad> hand = DrawnBy([&] { field.view.DrawBonusSlots(); }, slot.smallTexture);
    ASSERT_EQ(c.drawn, hand.size()) << c.selected << ", " << c.glowing;
    // At the start of its flight it sits centred on its slot.
    if (c.drawn) {
      // A left edge at slot.x - 24 puts it centred on the slot.
      EXPECT_EQ(float(slot.x - 24), hand[0].Left());
    }
  }
}

TEST_F(PanelTest, TheSlotsChipKindsShowAtHalfSizeAndLight) {
  GameField& field = Field();
  std::vector<Quad> chips = DrawnBy([&] { field.view.DrawPanel(); }, field.chipsTexture.get());
  ASSERT_EQ(3u, chips.size());
  // One chip per slot, each 22 wide.
  for (const Quad& q : chips) EXPECT_EQ(22.0f, q.Width());
  field.bonusChipLight[0].brightness = 0.5f;
  chips = DrawnBy([&] { field.view.DrawPanel(); }, field.chipsTexture.get());
  // Lighting slot 0 adds three quads. The second quad drawn is the additive light at 127.
  ASSERT_EQ(6u, chips.size());
  EXPECT_EQ(Blend::One, chips[1].destBlend);
  EXPECT_EQ(int(0.5f * 255), chips[1].Alpha());
}

TEST_F(PanelTest, TheMapSlidesUpFromBelow) {
  GameField& field = Field();
  field.look.BuildMapGeometry();
  const Texture2D& map = *field.mapTexture.get();
  // f is the picture's bottom when fully shown: centred in 600 and raised by 30.
  const float f = float((600 - map.imageHeight) / 2 + 30);
  field.mapShown = false;
  // A hidden map draws nothing, whatever its fade.
  EXPECT_TRUE(DrawnBy([&] { field.view.DrawMapScreen(); }, &map).empty());
  field.mapShown = true;
  const struct {
    float fade, bottom;
  } cases[] = {{0.0f, f - 600.0f}, {1.0f, f}, {0.5f, f - 600.0f + 600.0f * std::sin(1.570795f * std::sin(0.785398f))}};
  for (const auto& c : cases) {
    field.mapFade = c.fade;
    const std::vector<Quad> picture = DrawnBy([&] { field.view.DrawMapScreen(); }, &map);
    ASSERT_EQ(1u, picture.size());
    EXPECT_NEAR(c.bottom, picture[0].Bottom(), 0.01f) << c.fade;
    // The earth of the nine cells lies on it: one 3 x 3 block.
    EXPECT_EQ(1u, QuadsWith(field.mapEarthTexture).size()) << c.fade;
  }
}

// The map draws a small level large, so the frame of the whole view would reach over the
// field beside the map: it keeps to the map picture.
TEST_F(PanelTest, TheViewsFrameOnTheMapStaysOnThePicture) {
  GameField& field = Field();
  field.look.BuildMapGeometry();
  const Texture2D& map = *field.mapTexture.get();
  field.mapShown = true;
  field.mapFade = 1.0f;
  // The edges of the map picture, placed as in the slide test at full fade.
  const float left = float((800 - map.imageWidth) / 2), bottom = float((600 - map.imageHeight) / 2 + 30);
  const struct {
    float scroll;
    int lines;  // two outlines of four sides, or none once the frame has left the picture
  } cases[] = {{0.0f, 8}, {-300.0f, 8}, {250.0f, 0}};
  for (const auto& [scroll, expectedLines] : cases) {
    // A scroll of 250 moves the view's frame past the picture, and then no lines are drawn.
    field.scrollX = field.scrollY = scroll;
    recorder->draws.clear();
    field.view.DrawMapScreen();
    int lines = 0;
    for (const Quad& q : Quads()) {
      // Frame lines are untextured quads that are at most one pixel thick in one direction.
      if (q.texture != 0 || (q.Width() > 1.0f && q.Height() > 1.0f)) continue;
      ++lines;
      EXPECT_GE(q.Left(), left) << scroll;
      EXPECT_LE(q.Left() + q.Width(), left + map.imageWidth) << scroll;
      EXPECT_GE(q.Bottom(), bottom) << scroll;
      EXPECT_LE(q.Bottom() + q.Height(), bottom + map.imageHeight) << scroll;
    }
    EXPECT_EQ(expectedLines, lines) << scroll;
  }
}

TEST_F(PanelTest, TheSourceArrowPointsDownTheDistances) {
  GameField& field = Field();
  ASSERT_EQ(1, field.energySourceColumn);
  ASSERT_EQ(1, field.energySourceRow);
  // Neighbours up, right, down, left of the source, whose own value is 5.
  const struct {
    float up, right, down, left;
    int direction;
  } cases[] = {
      {9, 9, 9, 9, 0}, {4, 3, 3, 6, 1}, {9, 9, 9, 1, 3}, {9, 9, -1, 9, 0},
      {5, 5, 5, 5, 0}, {2, 9, 2, 9, 0}, {9, 9, 4, 9, 2},
  };
  for (const auto& c : cases) {
    field.cellValues[1][1] = 5;
    field.cellValues[1][2] = c.up;
    field.cellValues[2][1] = c.right;
    field.cellValues[1][0] = c.down;
    field.cellValues[0][1] = c.left;
    // Checking up, right, down and left in turn, it returns the one holding the lowest value below
    // the source's 5; ties keep the first. The -1 of a missing cell is skipped. With no neighbour
    // lower than 5 it also returns 0, so {9, 9, 9, 9} and {2, 9, 2, 9} both give 0.
    EXPECT_EQ(c.direction, field.view.MapSourceDirection()) << c.up << c.right << c.down << c.left;
  }
  // A source in the corner ignores the neighbours outside the field.
  field.energySourceColumn = 0;
  field.energySourceRow = 0;
  field.cellValues[0][0] = 5;
  field.cellValues[1][0] = 2;
  // From (0, 0) only the right neighbour (1, 0) and the one above exist. The right one holds 2,
  // giving 1.
  EXPECT_EQ(1, field.view.MapSourceDirection());
}

TEST_F(PanelTest, TheGuideArrowShowsOnlyWhileSwitchedOn) {
  GameField& field = Field();
  field.tipArrowAlpha = 1.0f;
  field.receiverArrowShown = false;
  recorder->draws.clear();
  field.view.DrawTipArrow();
  // Even at full alpha the arrow is drawn only while receiverArrowShown is set.
  EXPECT_TRUE(Quads().empty());
  field.receiverArrowShown = true;
  const std::vector<Quad> arrow = DrawnBy([&] { field.view.DrawTipArrow(); }, field.recArrowTexture.get());
  ASSERT_EQ(2u, arrow.size());  // the shadow, then the arrow
  // The shadow is the right half of the texture, from u 0.5; the arrow is the left half, from u 0.
  EXPECT_EQ(0.5f, std::min(arrow[0].v[0].u, arrow[0].v[1].u));
  EXPECT_EQ(0.0f, std::min(arrow[1].v[0].u, arrow[1].v[1].u));
}

}  // namespace
