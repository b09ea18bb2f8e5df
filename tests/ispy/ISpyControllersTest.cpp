// The flight of a found piece and the lights' spiral, on the seeded generator.
#include <gtest/gtest.h>

#include <cmath>

#include "ISpyTestSupport.h"
#include "ispy/ISpyControllers.h"
#include "render/ParticleEffect.h"
#include "render/Texture.h"

namespace {

class Flights : public ispy_test::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    ASSERT_TRUE(Load());
  }
  static void FixRandom(int value) { Random::SetOverride([value] { return value; }); }
  // One frame of the main loop.
  void Frame(float dt) {
    Core::ControllerManager& manager = Core::GetControllerManager();
    if (manager.HasPending()) manager.FlushPending();
    manager.Update(dt);
    if (manager.HasPending()) manager.FlushPending();
  }
};

TEST_F(Flights, ArrivesInTheFirstCheckAtTimerOneThenFadesAndEndsAtOneAndAHalf) {
  ISpyPicture& piece = Object("piece_1");
  ISpyFoundController flight(scene.get(), &piece, Point(190, 60), 0.5f);
  EXPECT_TRUE(piece.flying);
  ASSERT_NE(nullptr, flight.Flame());
  EXPECT_EQ(float(piece.picture->left), flight.Flame()->x);
  flight.Update(0.0f);
  // Eight frames of 0.25 s take the timer to 1 exactly.
  for (int i = 0; i < 8; ++i) {
    ASSERT_FALSE(flight.IsFinished());
    flight.Update(0.25f);
  }
  EXPECT_FALSE(flight.Arrived());  // the update that reached 1 does not arrive
  EXPECT_TRUE(piece.isVisible);
  EXPECT_EQ(0, SamplePlays("ISpyItemArrive"));
  EXPECT_FALSE(flight.IsFinished());
  EXPECT_TRUE(flight.Arrived());
  EXPECT_FALSE(piece.isVisible);
  EXPECT_EQ(nullptr, flight.Flame());
  EXPECT_EQ(1, SamplePlays("ISpyItemArrive"));
  EXPECT_EQ(190, piece.picture->left);
  EXPECT_EQ(60, piece.picture->bottom);
  EXPECT_FLOAT_EQ(0.0f, piece.picture->angle);
  EXPECT_FLOAT_EQ(1.0f, piece.picture->xZoom);

  flight.Update(0.5f);  // timer 1.25: half way down from 200
  EXPECT_EQ(100, piece.picture->alpha);
  EXPECT_EQ(190, piece.picture->left);  // only the alpha moves now
  EXPECT_FALSE(flight.IsFinished());
  flight.Update(0.5f);
  EXPECT_TRUE(flight.IsFinished());
  EXPECT_FALSE(piece.flying);
  EXPECT_EQ(0, piece.picture->alpha);
  EXPECT_EQ(1, SamplePlays("ISpyItemArrive"));
}

TEST_F(Flights, TheFlightCurvesThroughItsRandomMiddle) {
  FixRandom(32767);
  ISpyPicture& piece = Object("piece_1");
  ISpyFoundController flight(scene.get(), &piece, Point(piece.picture->left, piece.picture->bottom), 0.5f);
  // A piece already at its target still passes the middle point.
  EXPECT_NEAR(700.0f, flight.XCurve().getGlobalFrame(0.5f), 0.01f);
  EXPECT_NEAR(550.0f, flight.YCurve().getGlobalFrame(0.5f), 0.01f);
  flight.Update(1.0f);  // timer 0.5
  EXPECT_NEAR(700, piece.picture->left, 1);
  EXPECT_NEAR(180.0f, piece.picture->angle, 0.01f);
  EXPECT_NEAR(1.5f, piece.picture->xZoom, 0.001f);
  EXPECT_EQ(piece.picture->left + 4, piece.picture->x);
}

TEST_F(Flights, FlameFollowsOpaquePixelsOrElseTheOpaqueCentre) {
  FixRandom(0);  // no turn, no zoom in the middle
  ISpyPicture& piece = Object("piece_1");
  ISpyPictureData& p = *piece.picture;
  ISpyFoundController flight(scene.get(), &piece, Point(100, 60), 0.5f);
  flight.Update(0.4f);
  // Entry 0 of the L's pixel list is its corner (0, 0).
  EXPECT_EQ(float(p.left), flight.Flame()->x);
  EXPECT_EQ(float(p.bottom), flight.Flame()->y);
  p.texture->opaquePixels.clear();
  flight.Update(0.4f);
  EXPECT_EQ(float(p.left + p.opaqueCentreX), flight.Flame()->x);
  EXPECT_EQ(float(p.bottom + p.opaqueCentreY), flight.Flame()->y);
}

TEST_F(Flights, TheSpiralEndsThirtyFivePixelsOutWhicheverWayItTurns) {
  for (int turn : {0, 1}) {
    FixRandom(turn);  // the start angle 0 (or nearly), then even or odd
    ISpyLightsController lights(scene.get(), Point(248, 24), 0.5f);
    const float dx = lights.XCurve().getGlobalFrame(1.0f) - 248.0f;
    const float dy = lights.YCurve().getGlobalFrame(1.0f) - 24.0f;
    EXPECT_NEAR(35.0f, std::sqrt(dx * dx + dy * dy), 1e-3f) << turn;
    // The second key lies a quarter turn round: up for an even draw, down for an odd one.
    EXPECT_EQ(turn == 0, lights.YCurve().getGlobalFrame(2.0f / 16.0f) > 24.0f) << turn;
    lights.Update(1.0f);
    EXPECT_FALSE(lights.IsFinished());
    lights.Update(1.0f);
    EXPECT_NEAR(lights.XCurve().getGlobalFrame(1.0f), lights.Flame()->x, 1e-3f);
    EXPECT_TRUE(lights.IsFinished());
    EXPECT_EQ(nullptr, lights.Flame());
  }
}

TEST_F(Flights, ClearingTheSceneUnderAFlightTouchesNothingFreed) {
  // One flight running and one still pending when the level finishes them by name; then
  // the scene (the flames' owner too) goes away.
  Core::ControllerManager& manager = Core::GetControllerManager();
  manager.addController(new ISpyFoundController(scene.get(), &Object("piece_1"), Point(10, 10), 0.5f));
  manager.addController(new ISpyLightsController(scene.get(), Point(200, 30), 0.5f));
  Frame(0.1f);
  manager.addController(new ISpyFoundController(scene.get(), &Object("piece_2"), Point(10, 10), 0.5f));
  manager.FinishControllers(ISpyFoundController::kName);
  manager.FinishControllers(ISpyLightsController::kName);
  scene->ClearScene();
  // The finished ones go; the pending one escaped the finish, starts, and ends at its first
  // check because its picture is gone.
  Frame(0.1f);
  EXPECT_TRUE(manager.Running().empty());
  scene.reset();
  GetEffectManager().Update(0.1f);
  EXPECT_EQ(0, GetEffectManager().Count());
}

TEST_F(Flights, DestroyingTheLevelWidgetMidFlightLeavesTheFlameAlone) {
  Core::ControllerManager& manager = Core::GetControllerManager();
  auto* flight = new ISpyFoundController(scene.get(), &Object("piece_1"), Point(10, 10), 0.5f);
  manager.addController(flight);
  Frame(0.1f);
  ASSERT_NE(nullptr, flight->Flame());
  scene.reset();  // pictures, records and the widget's effects with it
  EXPECT_EQ(nullptr, flight->Flame());
  Frame(0.1f);
  EXPECT_TRUE(manager.Running().empty());
}

}  // namespace
