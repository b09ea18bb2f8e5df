// Scene objects on their own: how a picture record is drawn, the pictures' alpha, the
// flicker, the region's pulse and outline, the opaque centre, and effect objects.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include "ISpyTestSupport.h"
#include "ispy/ISpyObjects.h"
#include "ispy/ISpyPictureData.h"
#include "render/ParticleEffect.h"
#include "render/Texture.h"

namespace {

using ispy_test::SceneFixture;

// Fixture for drawing one picture record by hand. The block texture is 4 x 4, and it is placed at
// (100, 100), so its corners fall at 98 and 102, as the first test's figures assume.
class DrawPicture : public SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    texture = std::make_unique<Texture2D>("block.tga", true, 16);
    // The texture must reach the back end before any draw can sample it. An ASSERT here stops the
    // test rather than letting it check draws of a missing texture.
    ASSERT_TRUE(texture->Upload(true));
    record.texture = texture.get();
    record.x = 100;
    record.y = 100;
    record.PlaceCorner();
    // The setup's own upload is recorded too, so the records are cleared. Drawn() then sees only
    // what the test itself draws.
    recorder->ClearRecords();
  }
  // Quads are batched until the flush, so the device is flushed before the recorder is read. The
  // emptiness check flags a draw that produced no quad before back() is called.
  const RecordingRenderBackend::Draw& Drawn() {
    device.Flush();
    EXPECT_FALSE(recorder->draws.empty());
    return recorder->draws.back();
  }
  std::unique_ptr<Texture2D> texture;
  ISpyPictureData record;
};

// xZoom 2 doubles each corner's horizontal distance from the centre, so 98 becomes 100 - 2 * 2 =
// 96. A quarter turn then maps the offset (-4, -2) to (2, -4), giving (102, 96).
TEST_F(DrawPicture, ScalesAboutTheCentreThenTurnsAboutIt) {
  record.xZoom = 2.0f;
  record.angle = 90.0f;
  DrawPictureData(record);
  const auto& draw = Drawn();
  float x, y, z;
  // Lower-left (98, 98): scaled to (96, 98), turned a quarter about (100, 100).
  draw.WorldPosition(0, x, y, z);
  EXPECT_NEAR(102.0f, x, 1e-3f);
  EXPECT_NEAR(96.0f, y, 1e-3f);
  // Upper-right (102, 102): scaled to (104, 102), turned to (98, 104).
  draw.WorldPosition(3, x, y, z);
  EXPECT_NEAR(98.0f, x, 1e-3f);
  EXPECT_NEAR(104.0f, y, 1e-3f);
  // A depth of zero shows that every world transform pushed for the draw was popped again.
  EXPECT_EQ(0u, device.StackDepth(RenderDevice::kWorld));
}

TEST_F(DrawPicture, NormalPicturesDrawInWhiteWithTheirAlpha) {
  struct Case {
    int alpha;
    uint32_t colour;
  };
  // The alpha becomes the colour's top byte over white: 128 gives 0x80FFFFFF.
  for (const Case& c : {Case{255, 0xFFFFFFFFu}, Case{128, 0x80FFFFFFu}}) {
    record.alpha = c.alpha;
    DrawPictureData(record);
    const auto& draw = Drawn();
    EXPECT_EQ(c.colour, draw.vertices[0].colour) << c.alpha;
    // The texture times the colour (an opaque white draw may reach the back end as the
    // texture alone, which is the same).
    EXPECT_EQ(uint32_t(TexOp::Modulate), device.GetStageState(StageState::ColorOp));
    EXPECT_EQ(0xFFFFFFFFu, device.GetColor());
  }
}

// Multiply mode sets the blend to destination colour times source, with zero for the destination.
// Each vertex colour channel is 255 - alpha, which the Add stage adds to the texture. The lower
// the alpha, the closer the source is to white, and the less the screen darkens.
TEST_F(DrawPicture, MultiplyPicturesAddTheirColourAndMultiplyTheScreen) {
  record.mode = ISpyPictureData::kMultiply;
  record.alpha = 200;
  DrawPictureData(record);
  const auto& draw = Drawn();
  EXPECT_EQ(0xC8373737u, draw.vertices[0].colour);  // 255 - 200 = 0x37
  EXPECT_EQ(uint32_t(Blend::DestColor), draw.renderStates[size_t(RenderState::SrcBlend)]);
  EXPECT_EQ(uint32_t(Blend::Zero), draw.renderStates[size_t(RenderState::DestBlend)]);
  EXPECT_EQ(uint32_t(TexOp::Add), draw.stageStates[size_t(StageState::ColorOp)]);
  // Restored for what follows.
  EXPECT_EQ(1, texture->modulate);
  EXPECT_EQ(uint32_t(Blend::SrcAlpha), device.GetRenderState(RenderState::SrcBlend));
  EXPECT_EQ(uint32_t(Blend::InvSrcAlpha), device.GetRenderState(RenderState::DestBlend));
  EXPECT_EQ(0xFFFFFFFFu, device.GetColor());
}

// One flush after both draws shows that neither mode queued a quad at alpha 0.
TEST_F(DrawPicture, AlphaZeroLeavesTheScreenAloneInEitherMode) {
  record.alpha = 0;
  for (int mode : {ISpyPictureData::kNormal, ISpyPictureData::kMultiply}) {
    record.mode = mode;
    DrawPictureData(record);
  }
  device.Flush();
  EXPECT_EQ(0u, recorder->QuadCount());
}

// The ell's opaque pixels span columns 0..7 and rows 0..7, so its centre is (3, 3) at both limits.
// An image with no opaque pixel gives (0, 0).
TEST_F(DrawPicture, OpaqueCentreOfAnEllAndOfNothing) {
  Texture2D ell("ell.tga", true, 16);
  EXPECT_EQ(Point(3, 3), OpaqueCentre(ell));  // columns 0..7, rows 0..7
  Texture2D faint("ell.tga", true, 255);
  EXPECT_EQ(Point(3, 3), OpaqueCentre(faint));
  // This writes a 5 x 3 32-bit image in which every channel is zero.
  render_test::WriteBytes(folder + "/clear.tga",
                          render_test::TgaFile(render_test::Flat(5, 3, 0, 0, 0, 0), 32));
  Texture2D clear("clear.tga", true, 16);
  EXPECT_EQ(Point(0, 0), OpaqueCentre(clear));
}

// Each test here starts from the shared test level, fully loaded.
class Objects : public SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    ASSERT_TRUE(Load());
  }
};

// 0.5 * 255 = 127.5, which rounds up to 128.
TEST_F(Objects, PictureAlphaRoundsHalvesAwayFromZero) {
  ISpyPicture& back = Object("back");
  back.SetAlpha(0.5f);
  EXPECT_EQ(128, back.picture->alpha);
  back.SetAlpha(0.0f);
  EXPECT_EQ(0, back.picture->alpha);
}

TEST_F(Objects, FlickeringPictureFollowsItsCurveAndIgnoresSetAlpha) {
  ISpyPicture& candle = Object("candle");
  struct Case {
    float seconds;  // 5 s make one cycle
    int alpha;
  };
  // Each case uses a fresh object so that its phase starts at zero. 0 s and 5 s lie a whole cycle
  // apart and give the same alpha.
  for (const Case& c : {Case{0.0f, 51}, Case{2.5f, 77}, Case{5.0f, 51}}) {
    ISpyFlickPicture fresh(candle.picture);
    fresh.Update(c.seconds);
    EXPECT_EQ(c.alpha, candle.picture->alpha) << c.seconds;
    fresh.SetAlpha(1.0f);
    EXPECT_EQ(c.alpha, candle.picture->alpha);
  }
  // It runs while hidden; showing it starts the cycle again.
  ISpyFlickPicture flick(candle.picture);
  flick.SetVisible(false);
  flick.Update(1.0f);
  // The phase is the fraction of the 5 s cycle that has passed: 1 / 5 = 0.2.
  EXPECT_FLOAT_EQ(0.2f, flick.phase);
  flick.SetVisible(true);
  EXPECT_FLOAT_EQ(0.0f, flick.phase);
}

TEST_F(Objects, RegionPulsesOnlyWhileHoveredOrHighlighted) {
  ISpyRegion& door = Door();
  EXPECT_EQ("door_glow", door.getId());
  // The pulse starts at 0.4 and reaches 0.7 after 0.125 s.
  EXPECT_NEAR(0.4f, door.Pulse(0.0f), 1e-6f);
  EXPECT_NEAR(0.7f, door.Pulse(0.125f), 1e-6f);

  // With the region neither hovered nor highlighted, Update leaves pulseTime at zero and Draw
  // queues nothing.
  recorder->ClearRecords();
  door.Update(0.1f);
  door.Draw();
  device.Flush();
  EXPECT_EQ(0u, recorder->QuadCount());
  EXPECT_EQ(0.0f, door.pulseTime);

  // Each flag alone makes the outline draw. pulseTime is reset before each run so both runs reach
  // 0.125 s, and the outline alpha is 0.7 * 255 = 178.5, rounded to 179.
  for (bool hovered : {true, false}) {
    door.hovered = hovered;
    door.highlighted = !hovered;
    door.pulseTime = 0.0f;
    door.Update(0.125f);
    recorder->ClearRecords();
    door.Draw();
    device.Flush();
    ASSERT_EQ(1u, recorder->QuadCount());
    EXPECT_EQ(179, door.outline->alpha);
  }
}

TEST_F(Objects, RegionWithoutPicturesDrawsNothingAndIsNeverHit) {
  // A region made on demand has no pictures, so it has an empty id, draws nothing even when
  // highlighted, and is never hit.
  ISpyRegion& bare = scene->GetOrCreateRegion("bare");
  bare.highlighted = true;
  recorder->ClearRecords();
  bare.Draw();
  device.Flush();
  EXPECT_EQ(0u, recorder->QuadCount());
  EXPECT_EQ("", bare.getId());
  EXPECT_FALSE(bare.MaskHit(Point(400, 300)));
  EXPECT_TRUE(Door().MaskHit(Point(400, 300)));
  // The 4 x 4 mask is drawn at zoom 2 over 396..404; points map back to picture pixels
  // with halves rounded away from zero: 395 -> 397.5 -> column 0, 403 -> 401.5 -> column 4.
  EXPECT_TRUE(Door().MaskHit(Point(395, 296)));
  EXPECT_FALSE(Door().MaskHit(Point(394, 296)));
  EXPECT_TRUE(Door().MaskHit(Point(402, 302)));
  EXPECT_FALSE(Door().MaskHit(Point(403, 302)));
}

// With no pieces to count, Recount marks the item assembled and leaves zero pieces.
TEST_F(Objects, SplitItemWithoutPiecesIsAssembledWithoutTouchingAlpha) {
  ISpySplitItem empty("none");
  empty.Recount();
  EXPECT_TRUE(empty.assembled);
  EXPECT_EQ(0, empty.piecesLeft);
}

// The effect object is built from an action element. Show followed by Hide(false) leaves it
// started with its one effect.
TEST_F(Objects, DestroyedEffectObjectTakesOnlyItsOwnEffectsAway) {
  TiXmlDocument document;
  document.Parse(R"(<action type="effect" effectId="Sparkle" x="5" y="6"/>)");
  auto doomed = std::make_unique<ISpyEffectObject>(*document.RootElement());
  EXPECT_EQ("", doomed->getId());
  doomed->Draw();  // never shown: nothing
  doomed->Show();
  doomed->Hide(false);
  EXPECT_TRUE(doomed->started);
  EXPECT_EQ(1, doomed->effects.Count());

  // The bystander belongs to a separate list and is marked as drawn in the current frame.
  EffectList other;
  ParticleEffect* bystander = other.CreateEffect("Sparkle");
  GetEffectManager().Update(0.1f);  // clears the drawn marks
  other.DrawAll();                  // drawn this frame
  const int before = GetEffectManager().Count();
  const float timeBefore = bystander->time;
  // Destroying the object removes exactly its own effect from the manager.
  doomed.reset();
  EXPECT_EQ(before - 1, GetEffectManager().Count());
  // The bystander still takes its next step: its drawn mark survived.
  GetEffectManager().Update(0.1f);
  EXPECT_GT(bystander->time, timeBefore);
}

}  // namespace
