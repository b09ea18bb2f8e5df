// The hidden-object level on its fixture scene: hit tests, presses, finds and their
// flights, the pick and use of assembled items, completion, the panel's queues, popups and
// lights, the fairy's hint and the presentation.
#include <cmath>

#include "ISpyLevelFixture.h"
#include "ispy/ISpyPictureData.h"

namespace {

using ispy_test::kCoin;
using ispy_test::kDoor;
using ispy_test::kGate;
using ispy_test::kKey;
using ispy_test::kLamp1;
using ispy_test::kLamp2;
using ispy_test::kNothing;
using ispy_test::LevelFixture;

const Point kLevelSlot0(198, 68), kSlot1(332, 68);

class Level : public LevelFixture {
 protected:
  int Controllers(const std::string& name) {
    int n = 0;
    for (const auto* list : {&Core::GetControllerManager().Running(), &Core::GetControllerManager().Pending()})
      for (const IController* c : *list) n += c->getName() == name ? 1 : 0;
    return n;
  }
  // Both lamp pieces found and landed: the lamp waits in slot 0.
  void AssembleLamp() {
    Press(kLamp1);
    Press(kLamp2);
    Run(3.2f);
    ASSERT_TRUE(Item("lamp").assembled && Item("lamp").ready);
  }
  // Runs frames until the level has posted its completion (or the limit passes).
  bool RunUntilPosted(const std::string& name, float limit) {
    for (float t = 0.0f; t < limit; t += ispy_test::kStep) {
      if (Posted(name)) return true;
      Frame();
    }
    return Posted(name) > 0;
  }
};

TEST_F(Level, HitTestsUndoTheDrawingAndProbeFivePixels) {
  Playing();
  ISpyPicture& lamp = *level->FindObject("lamp_1");  // an ell at (200, 150): corner (196, 146)
  struct Case {
    Point p;
    bool probe;
  } cases[] = {
      {Point(203 + 5, 146), true},   // 5 right of the bottom row's last pixel
      {Point(203 + 6, 146), false},  // 6 right
      {Point(196 - 5, 153 + 5), true},
      {Point(196, 153 + 6), false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.probe, ProbeHit(lamp, c.p)) << c.p.x << "," << c.p.y;

  // Turned a quarter and zoomed 2 about its centre: the corner pixel lies at (208, 142).
  lamp.picture->angle = 90.0f;
  lamp.picture->xZoom = lamp.picture->yZoom = 2.0f;
  EXPECT_TRUE(PictureHitTest(*lamp.picture, Point(208, 142)));
  EXPECT_FALSE(PictureHitTest(*lamp.picture, Point(192, 158)));  // where it would lie unturned
  EXPECT_EQ(3, RoundHalfAway(2.5f));
  EXPECT_EQ(-3, RoundHalfAway(-2.5f));
  EXPECT_EQ(2, RoundHalfAway(2.49f));
}

TEST_F(Level, PressesFindOpenFailOrAreSwallowed) {
  Playing();
  // An item on a region that needs nothing: both in one press, no failure.
  Press(kCoin);
  EXPECT_TRUE(level->FindObject("coin")->found);
  EXPECT_FALSE(Region("chest").enabled);
  EXPECT_EQ(1, level->Plays("ISpySuccess"));
  EXPECT_EQ(0, level->Plays("ISpyFail"));
  EXPECT_EQ(1u, ThePlayer().foundItems.count("coin"));
  EXPECT_EQ(1u, ThePlayer().foundRegions.count("chest"));
  ASSERT_EQ(1u, level->flights.size());

  Press(kNothing);
  EXPECT_EQ(1, level->Plays("ISpyFail"));
  // The frame's and the corners' masks swallow presses without a sound.
  for (const Point& p : {Point(5, 5), Point(36, 45), Point(710, 10)}) Press(p);
  EXPECT_EQ(1, level->Plays("ISpyFail"));
  // A region that needs an item ignores a plain press (and fails).
  Press(kDoor);
  EXPECT_TRUE(Region("door").enabled);
  EXPECT_EQ(2, level->Plays("ISpyFail"));
  // Every picture and the gear were there.
  EXPECT_FALSE(LogHasErrors()) << LogText();
}

TEST_F(Level, APickedItemTriesRegionsOnlyAndIsDroppedByTheRightButtonOrItsSlot) {
  Playing();
  AssembleLamp();
  level->samples.clear();
  Press(kLevelSlot0);
  ASSERT_EQ(&Item("lamp"), level->pickedItem);
  EXPECT_EQ(1, level->Plays("ClickBonus"));
  // The wrong region, no region, a piece of the scene: nothing, and it stays picked.
  for (const Point& p : {kGate, kNothing, kKey}) Press(p);
  EXPECT_EQ(&Item("lamp"), level->pickedItem);
  EXPECT_TRUE(Region("gate").enabled);
  EXPECT_FALSE(level->FindObject("key_1")->found);
  EXPECT_EQ(0, level->Plays("ISpyFail"));
  // A press in another slot tries the item there.
  Press(kSlot1);
  EXPECT_EQ(&Item("lamp"), level->pickedItem);
  // The right button drops it, but not at the tutorial's step 7.
  level->helpStep = 7;
  level->rightButton = true;
  Press(kNothing);
  Press(kLevelSlot0);
  EXPECT_EQ(&Item("lamp"), level->pickedItem);
  level->helpStep = 0;
  Press(kNothing);
  EXPECT_EQ(nullptr, level->pickedItem);
  EXPECT_EQ(1, level->Plays("CancelBonus"));
  level->rightButton = false;
  // A second press on its slot drops it.
  Press(kLevelSlot0);
  Press(kLevelSlot0);
  EXPECT_EQ(nullptr, level->pickedItem);
  EXPECT_EQ(2, level->Plays("CancelBonus"));
  // Used on its region: the region opens and the item fades out of the panel.
  Press(kLevelSlot0);
  Press(kDoor);
  EXPECT_FALSE(Region("door").enabled);
  EXPECT_TRUE(Item("lamp").fading);
  Run(0.6f);
  EXPECT_FALSE(Item("lamp").ready);
  EXPECT_EQ(nullptr, level->pickedItem);
  EXPECT_EQ(1u, ThePlayer().foundRegions.count("door"));
}

TEST_F(Level, TheSlotAreasAreTheSameForEveryRealm) {
  Playing();
  AssembleLamp();
  EXPECT_EQ(Point(199, 63), level->slotCentres[0]);  // the earth's centre is drawn elsewhere
  for (const Point& p : {Point(148, 18), Point(248, 118)}) {
    Press(p);
    EXPECT_EQ(&Item("lamp"), level->pickedItem) << p.x;
    Press(p);
  }
  Press(Point(147, 68));
  EXPECT_EQ(nullptr, level->pickedItem);
  EXPECT_EQ(Rect(553, 18, 100, 100), ISpyLevel::kSlotRects[3]);
  // A slot without an item takes no press and has no popup.
  level->samples.clear();
  Press(Point(603, 68));
  EXPECT_EQ(nullptr, level->popupItem);
  EXPECT_EQ(1, level->Plays("ISpyFail"));
}

TEST_F(Level, FindsFlyToTheirSlotsAndTheLastPieceAssemblesTheItemAfterItsFlight) {
  Playing();
  Press(kLamp1);
  EXPECT_EQ(1, Controllers(ISpyFoundController::kName));
  EXPECT_EQ(0, Controllers(ISpyLightsController::kName));
  ASSERT_EQ(1u, level->pieceQueues[0].size());
  EXPECT_EQ(2, level->pieceQueues[0].front().value);  // the count from before the find
  Run(0.5f);
  Press(kLamp2);
  EXPECT_EQ(2, Controllers(ISpyFoundController::kName));
  EXPECT_EQ(1, Controllers(ISpyLightsController::kName));
  ASSERT_EQ(2u, level->pieceQueues[0].size());
  EXPECT_EQ(1, level->pieceQueues[0].back().value);
  EXPECT_EQ(2, level->Plays("ISpySuccess"));
  EXPECT_EQ(2u, ThePlayer().foundItems.size());

  // The queue shows one cross-fade after the other.
  Run(0.4f);
  ASSERT_EQ(2u, level->pieceQueues[0].size());
  EXPECT_FLOAT_EQ(1.0f, level->pieceQueues[0].back().time);
  Run(0.2f);
  ASSERT_EQ(1u, level->pieceQueues[0].size());
  EXPECT_EQ(1, level->pieceQueues[0].front().value);
  EXPECT_GT(level->pieceQueues[0].front().time, 0.85f);

  float assembledAfter = -1.0f;
  for (float t = 0.0f; t < 5.0f && assembledAfter < 0.0f; t += ispy_test::kStep) {
    Frame();
    if (Item("lamp").assembled) assembledAfter = t + ispy_test::kStep;
  }
  EXPECT_NEAR(3.0f - 0.6f, assembledAfter, 0.15f);  // about 3 s after the last find
  EXPECT_EQ(1, level->Plays("ISpyItemReady"));
  EXPECT_EQ(0, Item("lamp").piecesLeft);
  EXPECT_FALSE(level->appearLights.empty());
}

TEST_F(Level, AnAssembledItemFadesInSwarmedByLightsAndLeavesASolvedMark) {
  Playing();
  FindAndLand(kKey);
  ASSERT_TRUE(Item("key").assembled);
  // One light for every eighth pixel of a fully opaque 100 x 100 piece.
  EXPECT_EQ(169u, level->appearLights.size());
  EXPECT_GT(level->appear[1], 0.0f);
  Run(1.4f);
  EXPECT_FLOAT_EQ(1.0f, level->appear[1]);
  EXPECT_TRUE(level->appearLights.empty());
  // The spent key: its mark fades in to 150 over 1.33 s.
  Press(kSlot1);
  Press(kGate);
  Run(0.6f);
  ASSERT_FALSE(Item("key").ready);
  const float before = level->solved[1];
  Run(1.2f);
  EXPECT_LT(level->solved[1], 1.0f);
  Run(0.2f);
  EXPECT_FLOAT_EQ(1.0f, level->solved[1]);
  EXPECT_GT(level->solved[1], before);
}

// Opening or open: a closing popup still shows while it fades.
bool Opening(const PopupFrame& popup) {
  return popup.state == PopupFrame::kOpening || popup.state == PopupFrame::kOpen;
}

TEST_F(Level, PopupsOpenAfterTheirStillnessWithThePiecesLine) {
  Write("texts.xml",
        "<TextResources><string id='ISpyPiecesLeft'>Pieces left</string>"
        "<string id='ISpyReadyToUse'>ready</string></TextResources>");
  Core::GetGUIManager().LoadText(folder + "/texts.xml");
  Core::GetGUIManager().RegisterTextVariable("ISpyItemHint");
  Playing();
  std::string text;
  level->pointer = kLevelSlot0;
  level->MouseMove(kLevelSlot0);
  ASSERT_EQ(&Item("lamp"), level->popupItem);
  Run(0.15f);
  EXPECT_FALSE(Opening(level->itemPopup));
  Run(0.1f);
  EXPECT_TRUE(Opening(level->itemPopup));
  ASSERT_TRUE(Core::GetGUIManager().FindTextVariable("ISpyItemHint", text));
  EXPECT_EQ("Pieces left: 2", text);

  // Away from the slots it closes; both pieces landed, the line says the item is ready.
  level->pointer = kNothing;
  level->MouseMove(kNothing);
  Press(kLamp1);
  Press(kLamp2);
  Run(3.2f);
  EXPECT_FALSE(Opening(level->itemPopup));
  level->pointer = kLevelSlot0;
  level->MouseMove(kLevelSlot0);
  Run(0.25f);
  EXPECT_TRUE(Opening(level->itemPopup));
  Core::GetGUIManager().FindTextVariable("ISpyItemHint", text);
  EXPECT_EQ("Pieces left: ready", text);

  // Over a region with an item picked: the region's popup after 0.1 s.
  Press(kLevelSlot0);
  level->pointer = kNothing;
  level->MouseMove(kNothing);
  Frame();
  level->pointer = kGate;
  level->MouseMove(kGate);
  ASSERT_EQ(&Region("gate"), level->popupRegion);
  Run(0.05f);
  EXPECT_FALSE(Opening(level->itemPopup));
  Run(0.1f);
  EXPECT_TRUE(Opening(level->itemPopup));
}

TEST_F(Level, CompletesOnceAfterEveryItemIsUsedAndEveryActionHasStopped) {
  Playing();
  AssembleLamp();
  FindAndLand(kKey);
  Press(kLevelSlot0);
  Press(kDoor);
  Run(0.6f);
  Press(kSlot1);
  Press(kGate);
  Run(0.6f);
  // The gate's actions still play (1 s): not yet.
  EXPECT_FALSE(level->complete);
  EXPECT_EQ(0, Posted("StartISpyLevelComplete"));
  ASSERT_TRUE(RunUntilPosted("StartISpyLevelComplete", 2.0f));
  EXPECT_EQ(0, FindPosted("StartISpyLevelComplete")->getIntegerParam());
  EXPECT_EQ(1, GetGameInfo().getCompletedISpyLevels());
  EXPECT_EQ(2, GetGameInfo().getSavedInfo());
  Run(1.0f);
  EXPECT_EQ(1, Posted("StartISpyLevelComplete"));
  EXPECT_EQ(1, GetGameInfo().getCompletedISpyLevels());
  EXPECT_TRUE(level->running);  // the scene stays until it is cleared
}

TEST_F(Level, NoCompletionForAnUnknownRealmOrAFailedLoad) {
  for (int realm : {4, -1}) {
    Make();
    level->AcceptMessage(Message("StartLevel", realm));
    Run(0.1f);
    EXPECT_FALSE(level->running) << realm;
  }
  Write("ISpyEarthLevel.xml", "<Level><objects>");
  Make();
  level->AcceptMessage(Message("StartLevel", 0));
  Run(0.1f);
  EXPECT_FALSE(level->running);
  EXPECT_EQ(0, Posted("StartISpyLevelComplete"));
  EXPECT_EQ(0, GetGameInfo().getCompletedISpyLevels());
  EXPECT_EQ(0, GetGameInfo().getSavedInfo());
  // Nothing to press or draw, and nothing breaks.
  level->MouseDown(kLamp1);
  level->Draw();
  EXPECT_TRUE(level->samples.empty());
  EXPECT_TRUE(LogHasErrors());
}

TEST_F(Level, StartRecordsTheSavedGameAndLoadStateContinuesWhereItWas) {
  Make();
  level->AcceptMessage(Message("StartLevel", 0));
  EXPECT_EQ(4, GetGameInfo().getSavedInfo());
  EXPECT_EQ(1, Journaled("Hint.SetMenuButton:"));
  Press(kLamp1);
  Press(kCoin);
  Run(3.2f);
  Make();
  level->AcceptMessage(Message("LoadState"));
  ASSERT_TRUE(level->running);
  EXPECT_TRUE(level->FindObject("lamp_1")->found);
  EXPECT_FALSE(level->FindObject("lamp_1")->isVisible);
  EXPECT_FALSE(Region("chest").enabled);
  EXPECT_FALSE(level->FindObject("lamp_2")->found);
  EXPECT_EQ(1, Item("lamp").piecesLeft);
  // An unknown id is ignored with a line.
  level->AcceptMessage(Message("ItemFound", "no_such_item"));
  EXPECT_EQ(0, level->Plays("ISpySuccess"));
}

TEST_F(Level, ThePresentationFindsItsWaterPiecesAndLeavesNoTrace) {
  Make();
  for (const char* name : {"Pause", "Continue", "Reset", "Clear"}) level->AcceptMessage(Message(name));
  level->Draw();
  level->AcceptMessage(Message("InitPresentation"));
  ASSERT_TRUE(level->running);
  EXPECT_TRUE(level->presentationMode);
  EXPECT_EQ(3, level->realm);
  int foundPieces = 0;
  for (const auto& entry : level->objects) foundPieces += entry.second->found ? 1 : 0;
  EXPECT_EQ(13, foundPieces);
  EXPECT_FALSE(level->FindObject("pearl_2")->isVisible);
  EXPECT_EQ(0, level->FindObject("pearl_2")->picture->alpha);
  EXPECT_FALSE(level->FindObject("pearl_1")->found);

  // The presentation plays the water level to its end: nothing reaches the profile.
  level->MouseDown(Point(40, 300));   // pearl_1
  level->MouseDown(Point(400, 300));  // trident_3
  Run(3.2f);
  ASSERT_TRUE(Item("pearl").assembled);
  // The picked item follows the presentation's pointer.
  level->AcceptMessage(Message("SetMouseXPosition", 300));
  level->AcceptMessage(Message("SetMouseYPosition", 400));
  level->MouseDown(Point(198, 68));
  ASSERT_EQ(&Item("pearl"), level->pickedItem);
  recorder->draws.clear();
  level->DrawSlots();
  device.Flush();
  bool drawnAtPointer = false;
  for (const auto& draw : recorder->draws)
    for (size_t i = 0; i < draw.vertices.size(); ++i) {
      float x, y, z;
      draw.WorldPosition(i, x, y, z);
      drawnAtPointer = drawnAtPointer || (std::fabs(x - 300.0f) < 0.5f && std::fabs(y - 400.0f) < 0.5f);
    }
  EXPECT_TRUE(drawnAtPointer);
  // Nothing is left to complete the water fixture with (no region): use the items up.
  for (auto& entry : level->splitItems) entry.second->ready = false;
  Run(0.1f);
  EXPECT_TRUE(level->complete);
  EXPECT_EQ(0, Posted("StartISpyLevelComplete"));
  EXPECT_EQ(0, GetGameInfo().getCompletedISpyLevels());
  EXPECT_EQ(0, GetGameInfo().getSavedInfo());
  EXPECT_TRUE(ThePlayer().foundItems.empty());
  // A real start ends the presentation.
  level->AcceptMessage(Message("StartLevel", 0));
  EXPECT_FALSE(level->presentationMode);
}

TEST_F(Level, TheHintFliesToAHiddenPieceOnTheLeftOrTheRight) {
  struct Case {
    int x;
    const char* preset;
    Point target;
  } cases[] = {{400, "ISpyLeftHint", Point(486, 129)}, {401, "ISpyRightHint", Point(329, 117)}};
  for (const Case& c : cases) {
    Playing();
    level->FindObject("lamp_1")->picture->x = c.x;
    level->AcceptMessage(Message("FaerieISpyHint"));
    EXPECT_EQ(1, level->hintsUsed);
    const std::vector<std::string>& calls = faerie.calls;
    EXPECT_NE(calls.end(), std::find(calls.begin(), calls.end(), std::string("AddJobPreset(") + c.preset + ")"));
    const HintRequest& flight = faerie.CurrentStep();
    EXPECT_EQ(HintRequest::kMove, flight.type);
    EXPECT_FLOAT_EQ(2.0f, flight.time);
    EXPECT_FLOAT_EQ(float(c.target.x), flight.xKeys.getGlobalFrame(1.0f));
    EXPECT_FLOAT_EQ(float(c.target.y), flight.yKeys.getGlobalFrame(1.0f));
    const float startX = flight.xKeys.getGlobalFrame(0.0f), startY = flight.yKeys.getGlobalFrame(0.0f);
    EXPECT_TRUE(startX >= 200.0f && startX < 600.0f && startY >= 50.0f && startY < 100.0f);
    EXPECT_TRUE(flight.endMessage.is("FaerieISpyLevelHide"));
    EXPECT_FLOAT_EQ(1.0f, flight.endMessageAt);
    EXPECT_EQ("Show(0,0)", calls.back());
    EXPECT_FLOAT_EQ(60.0f, level->hintCountdown);
  }
}

TEST_F(Level, WithoutAHiddenPieceTheHintShowsARegionThatCanOpen) {
  struct Case {
    int u;
    const char* preset;
    int x;
    bool leftToRight;
  } cases[] = {{314, "ISpyLeftRegionHint", 399, true},
               {315, "ISpyLeftRegionHint", 400, false},
               {465, "ISpyRightRegionHint", 400, true},
               {466, "ISpyRightRegionHint", 401, false}};
  for (const Case& c : cases) {
    Playing();
    for (const char* id : {"lamp_1", "lamp_2", "key_1"}) level->FindObject(id)->found = true;
    Region("chest").hintX = c.u;  // the first region that can open (the others need tools)
    level->AcceptMessage(Message("FaerieISpyHint"));
    const HintRequest& flight = faerie.CurrentStep();
    EXPECT_FLOAT_EQ(float(c.x), flight.xKeys.getGlobalFrame(1.0f)) << c.u;
    EXPECT_EQ(c.leftToRight, flight.hintLeftToRight) << c.u;
    EXPECT_EQ("ChestHint", flight.hintText);
    EXPECT_FLOAT_EQ(0.0f, flight.hintFreezeTime);
    EXPECT_TRUE(flight.hintMessage.is("FaerieISpyLevelHide"));
    const auto& calls = faerie.calls;
    EXPECT_NE(calls.end(), std::find(calls.begin(), calls.end(), std::string("AddJobPreset(") + c.preset + ")"));
  }
  // Nothing left at all: the hint only counts.
  Playing();
  for (auto& entry : level->objects) entry.second->found = true;
  for (auto& entry : level->regions) entry.second->enabled = false;
  level->AcceptMessage(Message("FaerieISpyHint"));
  EXPECT_EQ(1, level->hintsUsed);
  EXPECT_TRUE(faerie.calls.empty());
  EXPECT_FLOAT_EQ(0.0f, level->hintCountdown);
}

TEST_F(Level, TheHintButtonRechargesOverSixtySeconds) {
  Playing();
  Frame();
  ASSERT_FALSE(hintButtonMessages.empty());
  EXPECT_EQ("Active 1", hintButtonMessages.back());  // spent: told every frame
  level->AcceptMessage(Message("FaerieISpyHint"));
  EXPECT_EQ("Active 0", hintButtonMessages.back());
  level->Draw();
  EXPECT_EQ("BlendFactor 0", hintButtonMessages.back());
  Run(30.0f);
  level->Draw();
  EXPECT_EQ("BlendFactor 127", hintButtonMessages.back());
  Run(30.1f);
  EXPECT_EQ("Active 1", hintButtonMessages.back());
  // Drawn by the level only: the layer never sees the buttons.
  EXPECT_FALSE(HintButton()->visible);
}

TEST_F(Level, EscapePressesTheMenuButtonEvenBeforeAStart) {
  Make();
  level->AcceptMessage(Message("KeyPress", "27"));
  ASSERT_EQ(1, Posted("1_ISpyMenu"));
  EXPECT_EQ("press", FindPosted("1_ISpyMenu")->getData());
}

}  // namespace
