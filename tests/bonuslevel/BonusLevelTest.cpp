// The bonus level widget on the recording device with a fixture card of two small patches:
// clicks, the flames' arrivals and the completion, the states of a level from its start to
// the book, the busy rule, the presentation, the card drawn for the book menu and the
// faults it must survive.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "BonusLevelFixture.h"
#include "CardTestSupport.h"
#include "bonuslevel/BonusLevel.h"
#include "bonuslevel/BonusLevelBindings.h"
#include "gameinfo/GameInfo.h"
#include "gui/GuiTestSupport.h"
#include "kernel/ControllerManager.h"
#include "kernel/HtmlLog.h"
#include "kernel/MessageManager.h"
#include "kernel/ScriptRunner.h"
#include "platform/Random.h"
#include "render/Effects.h"
#include "render/ParticleEffect.h"

namespace {

using bonus_test::BonusLevelTest;
using bonus_test::ListeningLevel;
using bonus_test::kDotOnA;
using bonus_test::kDotOnB;
using bonus_test::kFarOnA;
using bonus_test::kFarOnB;
using bonus_test::kStep;
using card_test::Patch;
using gui_test::Recorder;

// Each case plays card 0 afresh through Playing(). The copies' origins are (469, 116) and (95,
// 116), as in the fixture's points. The third case clicks seven pixels right of the dot's only
// opaque pixel (475 + 7 = 482) and still counts as a find. A click off both copies plays no sample
// at all, unlike a miss on the card, which plays DiffBadClick.
TEST_F(BonusLevelTest, ClicksOnEitherCopyFindTheDifferenceOnce) {
  struct Case {
    const char* what;
    Point at;
    int found;
    const char* sample;
  };
  const Case cases[] = {
      {"right copy", kDotOnA, 1, "DiffGoodClick"},
      {"left copy at the same place", kDotOnB, 1, "DiffGoodClick"},
      {"five pixels beside the grown patch", Point(kDotOnA.x + 7, kDotOnA.y), 1, "DiffGoodClick"},
      {"on the card, on no patch", Point(469 + 30, 116 + 10), 0, "DiffBadClick"},
      {"outside both copies", Point(300, 300), 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ListeningLevel& bonus = Playing();
    // Hit or miss, MouseDown is expected to return false.
    EXPECT_FALSE(bonus.MouseDown(c.at));
    EXPECT_EQ(c.found, bonus.FlightsLaunched());
    EXPECT_EQ(c.found == 1, bonus.CurrentCard()->differences[0].found);
    // An empty sample string in a case means no sample may be played.
    EXPECT_EQ(c.sample[0] ? std::vector<std::string>{c.sample} : std::vector<std::string>{},
              bonus.samples);
    // Sparks appear exactly when a click finds a difference.
    EXPECT_EQ(c.found == 1, !bonus.Sparks().empty());
  }
  // A difference found already is a miss.
  ListeningLevel& bonus = Playing();
  bonus.MouseDown(kDotOnA);
  // The same difference clicked again on the other copy launches no second flight and sounds as a
  // miss.
  bonus.MouseDown(kDotOnB);
  EXPECT_EQ(1, bonus.FlightsLaunched());
  EXPECT_EQ((std::vector<std::string>{"DiffGoodClick", "DiffBadClick"}), bonus.samples);
}

// The three appearing flights take about 1.0 + 2.0 + 2.5 = 5.5 s. At 1.5 s the cards are still
// moving, so the click must find nothing and stay silent.
TEST_F(BonusLevelTest, NothingIsFoundWhileTheCardsMove) {
  Make();
  Send("Init");
  level->AcceptMessage(Message("StartLevel", 0));
  Run(1.5f);
  // Clearing drops the flight sounds already played, so any sample left afterwards could only come
  // from the click.
  level->samples.clear();
  level->MouseDown(kDotOnA);
  EXPECT_EQ(0, level->FlightsLaunched());
  EXPECT_TRUE(level->samples.empty());
}

TEST_F(BonusLevelTest, ALevelStartsInThreeFlightsAndResumesInTheLevelOnceTheCardsAreThere) {
  Make();
  Send("Init");
  // After Init the current card must be one of the fixture's two cards.
  EXPECT_EQ(0, level->CurrentCardIndex() < 2 ? 0 : 1);
  level->AcceptMessage(Message("StartLevel", 1));
  EXPECT_EQ(1, level->CurrentCardIndex());
  EXPECT_EQ(BonusLevel::kAppearing, level->GetState());
  // Appearing begins with flight kind 2, then kind 0, then kind 1, and then the level plays. The
  // saved marker is 2 while the cards appear and 3 once the level plays.
  EXPECT_EQ(2, level->FlightKind());
  EXPECT_EQ(2, GetGameInfo().getSavedInfo());
  // Each RunUntil counts from its own start, so these are the lengths of the three segments, not
  // running totals.
  const float toKind0 = RunUntil([&] { return level->FlightKind() == 0; }, 10.0f);
  const float toKind1 = RunUntil([&] { return level->FlightKind() == 1; }, 10.0f);
  const float toPlaying = RunUntil([&] { return level->GetState() == BonusLevel::kPlaying; }, 10.0f);
  EXPECT_NEAR(1.0f, toKind0, 0.05f);
  EXPECT_NEAR(2.0f, toKind1, 0.05f);
  EXPECT_NEAR(2.5f, toPlaying, 0.05f);
  EXPECT_EQ((std::vector<std::string>{"FlyCards1", "FlyCards1", "FlyCards2"}), level->samples);
  EXPECT_EQ(3, GetGameInfo().getSavedInfo());
  EXPECT_EQ(1, Count(Journal(), "Hint.SetMenuButton:"));
  // The book menu ran behind the moving cards, and stops once the level plays.
  const int bookUpdates = Count(Journal(), "Books.update");
  // The whole appearing phase of 5.5 s runs about 330 frames at 60 per second. More than 300 book
  // updates means the book menu was updated on nearly every frame.
  EXPECT_GT(bookUpdates, 300);
  Run(0.5f);
  EXPECT_EQ(bookUpdates, Count(Journal(), "Books.update"));
}

TEST_F(BonusLevelTest, FindsCountWhenTheirFlamesArriveAndTheLastCompletesTheLevel) {
  ListeningLevel& bonus = Playing();
  bonus.MouseDown(kDotOnA);
  const auto flames = [] {
    int n = 0;
    for (IController* c : Core::GetControllerManager().Running())
      n += c->getName() == FlameFlightController::kName;
    return n;
  };
  // The flame controller is only pending after the click, so one Frame, which flushes pending
  // controllers, is needed before it shows as running.
  Frame();
  EXPECT_EQ(1, flames());
  // A find counts only when its flame arrives, about 2.8 s after the click. It is not counted at
  // the click itself.
  EXPECT_NEAR(2.8f, RunUntil([&] { return bonus.FlightsArrived() == 1; }, 5.0f), 0.15f);
  EXPECT_FALSE(bonus.IsCompleting());
  bonus.MouseDown(kFarOnA);
  EXPECT_EQ(2, bonus.FlightsLaunched());
  EXPECT_NEAR(2.8f, RunUntil([&] { return bonus.IsCompleting(); }, 5.0f), 0.15f);
  EXPECT_EQ(2, bonus.FlightsArrived());
  // Completion raises the level from 4 to 5 and sets the saved marker back to 2.
  EXPECT_EQ(5, GetGameInfo().getLevel());
  EXPECT_EQ(2, GetGameInfo().getSavedInfo());
  EXPECT_EQ(1, Count(bonus.samples, "BonusLevelComplete"));
  // The text's letters fly, then the cards go back into the book.
  const float text = RunUntil([&] { return bonus.GetState() == BonusLevel::kLeaving; }, 12.0f);
  EXPECT_NEAR(7.3f, text, 0.8f);
  EXPECT_EQ(1, bonus.FlightKind());
  const float back = RunUntil([&] { return bonus.FlightKind() == 2; }, 10.0f);
  EXPECT_NEAR(4.5f, back, 0.1f);
  EXPECT_EQ(1, Count(Journal(), "Books.BonusLevelCardAppear:"));
  const float settled =
      RunUntil([&] { return Count(Journal(), "Books.BonusLevelCompleted:") == 1; }, 3.0f);
  EXPECT_NEAR(2.0f, settled, 0.05f);
  EXPECT_EQ(1, QueuedCount("CompleteLevelReturnToBooks"));
  // The return is asked for every frame until the screen changes; the book menu hears of
  // the completed level once.
  Run(0.1f);
  // 0.1 s is six frames, so more than four queued returns shows the request is repeated frame
  // after frame.
  EXPECT_GT(QueuedCount("CompleteLevelReturnToBooks"), 4);
  EXPECT_EQ(1, Count(Journal(), "Books.BonusLevelCompleted:"));
  EXPECT_EQ(5, GetGameInfo().getLevel());  // raised once
  EXPECT_EQ((std::vector<std::string>{"DiffGoodClick", "DiffGoodClick", "BonusLevelComplete",
                                      "FlyCards2", "FlyCards1", "CardComplete"}),
            bonus.samples);
}

// Pause holds the flame for 5 s without an arrival and freezes LevelTime. The Escape key ("27")
// still queues the exit press.
TEST_F(BonusLevelTest, PauseHoldsTheFlamesAndTheClocksButNotEscape) {
  ListeningLevel& bonus = Playing();
  bonus.MouseDown(kDotOnA);
  Frame();
  Send("Pause");
  Run(5.0f);
  EXPECT_EQ(0, bonus.FlightsArrived());
  const float time = bonus.LevelTime();
  Run(0.5f);
  EXPECT_EQ(time, bonus.LevelTime());
  bonus.AcceptMessage(Message("KeyPress", "27"));
  EXPECT_EQ(1, QueuedCount("1_BonusExit", "press"));
  Send("Continue");
  // Only one frame ran before the pause, so most of the flame's 2.8 s flight is left to run after
  // Continue. The arrival must therefore take more than a second.
  EXPECT_GT(RunUntil([&] { return bonus.FlightsArrived() == 1; }, 5.0f), 1.0f);
}

TEST_F(BonusLevelTest, EscapeAsksForTheMenuInEveryState) {
  Make();
  Send("Init");
  level->AcceptMessage(Message("KeyPress", "27"));
  // The first Escape comes before StartLevel and the second after it, and each queues a press. The
  // Enter key ("13") queues none, which gives two in all.
  level->AcceptMessage(Message("StartLevel", 0));
  level->AcceptMessage(Message("KeyPress", "27"));
  level->AcceptMessage(Message("KeyPress", "13"));
  EXPECT_EQ(2, QueuedCount("1_BonusExit", "press"));
}

TEST_F(BonusLevelTest, AFlamePairOfACardLeftInTheSameFrameCountsNothing) {
  ListeningLevel& bonus = Playing();
  bonus.MouseDown(kDotOnA);
  // The flame is still pending: finishing by name does not reach it.
  bonus.AcceptMessage(Message("LoadCard", 1));
  Run(5.0f);
  EXPECT_EQ(0, bonus.FlightsArrived());
  EXPECT_EQ(0, bonus.FlightsLaunched());
  EXPECT_TRUE(Core::GetControllerManager().Running().empty());
}

// With the fairy busy after FaerieBonusLevelProgress, both StartLevel and LoadCard are ignored.
// The card stays 0 and the level keeps playing.
TEST_F(BonusLevelTest, WhileTheFairyIsBusyOutsideStepsWaitButTheLevelStillCompletes) {
  ListeningLevel& bonus = Playing();
  bonus.MouseDown(kDotOnA);
  Run(3.0f);
  bonus.MouseDown(kFarOnA);
  Send("FaerieBonusLevelProgress");
  EXPECT_TRUE(bonus.IsFairyBusy());
  bonus.AcceptMessage(Message("StartLevel", 1));
  bonus.AcceptMessage(Message("LoadCard", 1));
  EXPECT_EQ(0, bonus.CurrentCardIndex());
  EXPECT_EQ(BonusLevel::kPlaying, bonus.GetState());
  // The level's own completion is no message from outside.
  EXPECT_GT(RunUntil([&] { return bonus.IsCompleting(); }, 5.0f), 0.0f);
  Send("FaerieBonusLevelHide");
  EXPECT_FALSE(bonus.IsFairyBusy());
  // Once the fairy has hidden, the same LoadCard request is obeyed.
  bonus.AcceptMessage(Message("LoadCard", 1));
  EXPECT_EQ(1, bonus.CurrentCardIndex());
}

// The presentation counts two finds made on different copies. It completes nothing and leaves the
// saved marker at the fixture's 0 and the player's level at 4.
TEST_F(BonusLevelTest, ThePresentationCountsEachHitOnceAndWritesNothing) {
  Make();
  Send("Init");
  level->AcceptMessage(Message("StartLevel", "Presentation", 0));
  Send("InitPresentation");
  EXPECT_EQ(BonusLevel::kPlaying, level->GetState());
  EXPECT_TRUE(level->IsPresentation());
  level->MouseDown(kDotOnA);
  level->MouseDown(kFarOnB);
  EXPECT_EQ(2, level->FlightsLaunched());
  Run(4.0f);
  EXPECT_EQ(2, level->FlightsArrived());
  EXPECT_FALSE(level->IsCompleting());
  EXPECT_EQ(0, GetGameInfo().getSavedInfo());
  EXPECT_EQ(4, GetGameInfo().getLevel());
  // A real level afterwards needs every difference.
  level->AcceptMessage(Message("StartLevel", 0));
  EXPECT_FALSE(level->IsPresentation());
  Run(6.0f);
  level->MouseDown(kDotOnA);
  Run(4.0f);
  EXPECT_EQ(1, level->FlightsArrived());
  EXPECT_FALSE(level->IsCompleting());
}

TEST_F(BonusLevelTest, TheBookMenusCardIsDrawnOnlyOutsideTheLevelsOwnBookDrawing) {
  Make();
  Send("Init");
  Message drawCard("DrawCard");
  // Card 1 is drawn with one map layer, so the two expected draws are the background and that
  // layer.
  drawCard.getVariables().setInt("card", 1);
  drawCard.getVariables().setInt("layers", 1);
  drawCard.getVariables().setPoint("pos", Point(-286, -194));
  recorder->ClearRecords();
  level->AcceptMessage(drawCard);
  // Draws are counted only after Flush, so batched draws reach the recorder before they are
  // counted.
  device.Flush();
  // Picture and one layer, no plate; the border is not among the fixture's pictures.
  EXPECT_EQ(2u, recorder->draws.size());
  // Drawing card 1 for the book menu must not make it the current card.
  EXPECT_EQ(0, level->CurrentCardIndex() == 1 ? 1 : 0);
  // The level draws the book menu behind its moving cards; the book's request then draws
  // nothing.
  auto* books = static_cast<Recorder*>(Core::GetGUIManager().getLayer("BooksLayer")->getWidget("Books"));
  // The value -1 remains only if the book never drew, so expecting 0 also proves the book's draw
  // hook ran.
  int drawsDuringBook = -1;
  books->onDraw = [&] {
    // Flushing first keeps draws issued before the hook out of the count.
    device.Flush();
    const size_t before = recorder->draws.size();
    level->AcceptMessage(drawCard);
    device.Flush();
    drawsDuringBook = static_cast<int>(recorder->draws.size() - before);
  };
  // One Frame moves the level into its appearing flights, during which its Draw draws the book
  // menu.
  level->AcceptMessage(Message("StartLevel", 0));
  Frame();
  level->Draw();
  EXPECT_EQ(0, drawsDuringBook);
  books->onDraw = nullptr;
}

TEST_F(BonusLevelTest, FireCardsWearTheWaterOrnamentsAndTheFireBorder) {
  std::string list = "<Resources><Textures2D>";
  // Each realm gets eight textures, all pointing at the fixture's layer.png.
  for (const char* realm : {"earth", "water", "air", "fire"})
    for (const char* part : {"Circle", "TopLeft", "TopRight", "BottomLeft", "BottomRight",
                             "BottomCenter", "Border", "BackShirt"})
      list += std::string("<texture2D id='") + realm + part + "' path='layer.png'/>";
  WriteText("res.xml", list + "</Textures2D></Resources>");
  resources.Load("res.xml");
  // With sixteen cards the realm is card / 4, for example card 5 → 1 and card 15 → 3.
  WriteCards(16);
  Make();
  const struct {
    int card;
    const char* ornaments;
    const char* border;
  } rows[] = {{0, "earth", "earth"}, {5, "water", "fire"}, {10, "air", "air"}, {15, "fire", "water"}};
  for (const auto& row : rows) {
    level->AcceptMessage(Message("LoadCard", row.card));
    EXPECT_EQ(row.card / 4, level->CurrentRealm());
    // Index 0 is the Circle and index 5 the BottomCenter, matching the order of the part list
    // above.
    EXPECT_EQ(resources.GetResource(std::string("#") + row.ornaments + "Circle", true).get(),
              level->Ornaments()[0]);
    EXPECT_EQ(resources.GetResource(std::string("#") + row.ornaments + "BottomCenter", true).get(),
              level->Ornaments()[5]);
    EXPECT_EQ(resources.GetResource(std::string("#") + row.border + "Border", true).get(),
              level->Frame().borders[row.card / 4]);
  }
  // The card order is a permutation of the sixteen cards, its first card loaded first.
  std::array<int, 16> order = level->CardOrder();
  // Sorting the order and finding exactly 0 to 15 proves it holds every card once.
  std::sort(order.begin(), order.end());
  for (int i = 0; i < 16; ++i) EXPECT_EQ(i, order[size_t(i)]);
}

TEST_F(BonusLevelTest, UnknownCardsAndLayersAreReportedOnceAndIgnored) {
  const std::string logPath = folder + "/log.htm";
  Log().Open(logPath, true);
  Make();
  EXPECT_LT(level->CurrentCardIndex(), 2);  // the order's first card that exists
  level->Update(kStep);                     // before "Init": no partners, no harm
  Send("Init");
  const int shown = level->CurrentCardIndex();
  // Every bad request is sent twice. The log must name each one only once and must not mention a
  // repeat. The fixture has two cards, and card.xml has two map layers.
  for (int i = 0; i < 2; ++i) {
    level->AcceptMessage(Message("StartLevel", 9));
    level->AcceptMessage(Message("LoadCard", -1));
    Message appear("RunLayerAppearEffect");
    appear.getVariables().setInt("card", 0);
    appear.getVariables().setInt("layer", 7);
    level->AcceptMessage(appear);
    Message draw("DrawCard");
    draw.getVariables().setInt("card", 0);
    draw.getVariables().setInt("layers", 9);
    draw.getVariables().setPoint("pos", Point(0, 0));
    level->AcceptMessage(draw);
  }
  // None of the rejected requests changes the card shown. The state is kPlaying, so the bad
  // StartLevel started no flight.
  EXPECT_EQ(shown, level->CurrentCardIndex());
  EXPECT_EQ(BonusLevel::kPlaying, level->GetState());
  Log().Close();
  std::string log;
  ASSERT_TRUE(Files::ReadWholeFile(logPath, log));
  for (const char* word : {"no card 9", "no card -1", "no layer 7", "layers, not 9"}) {
    SCOPED_TRACE(word);
    const size_t first = log.find(word);
    EXPECT_NE(std::string::npos, first);
    EXPECT_EQ(std::string::npos, log.find(word, first + 1));
  }
  EXPECT_EQ(std::string::npos, log.find("repeated"));
}

TEST_F(BonusLevelTest, ACardWithoutDifferencesCompletesOnceItHasAppeared) {
  WriteCards(1, false);
  Make();
  Send("Init");
  level->AcceptMessage(Message("StartLevel", 0));
  // 5.6 s is just past the 5.5 s of appearing flights. A card with no differences is already
  // completing by then.
  Run(5.6f);
  EXPECT_EQ(BonusLevel::kPlaying, level->GetState());
  EXPECT_TRUE(level->IsCompleting());
}

TEST_F(BonusLevelTest, WithoutItsFlightFileTheCardsAreShownInPlaceAtOnce) {
  std::remove((folder + "/SplitCards.xml").c_str());
  Make();
  Send("Init");
  level->AcceptMessage(Message("StartLevel", 0));
  // With no SplitCards.xml, a single frame takes the level straight to playing, with the saved
  // marker at 3.
  Frame();
  EXPECT_EQ(BonusLevel::kPlaying, level->GetState());
  EXPECT_EQ(3, GetGameInfo().getSavedInfo());
  level->Draw();  // no flight to draw, no fault
}

TEST_F(BonusLevelTest, StartBonusLevelReplacesTheBookMenuAndOnlyTheFirstReturnRestoresIt) {
  AddGuiLuaBindings();
  AddBonusLevelLuaBindings();
  GetScriptRunner().CreateState();
  GetScriptRunner().RegisterBindings();
  Core::ScreenImpl& screen = Core::GetScreen();
  // The book menu is made current first, so that StartBonusLevel has something to replace.
  screen.pushLayer(Core::GetGUIManager().getLayer("BooksLayer"));
  ASSERT_TRUE(GetScriptRunner().DoString("assert(StartBonusLevel(3))"));
  // In place of the book menu, not over it: the level draws and updates the book itself.
  EXPECT_EQ("BonusLevel", screen.GetCurrentLayerName());
  EXPECT_TRUE(screen.LayerStack().empty());
  const std::vector<std::string> start = {"BonusLevel.Init:", "BonusLevel.StartLevel:"};
  // The level receives Init before StartLevel, and nothing else.
  EXPECT_EQ(start, Journal());
  ASSERT_TRUE(GetScriptRunner().DoString("assert(ReturnFromBonusLevel())"));
  EXPECT_EQ("BooksLayer", screen.GetCurrentLayerName());
  // The level posts its return every frame; the book menu stays as it is.
  ASSERT_TRUE(GetScriptRunner().DoString("assert(not ReturnFromBonusLevel())"));
  EXPECT_EQ("BooksLayer", screen.GetCurrentLayerName());
}

TEST_F(BonusLevelTest, TheLevelsEffectsAreBornWhereTheyArePlaced) {
  // An emitter takes its origin when it starts: one started at the corner and moved later
  // would give birth there first.
  GetParticleLibrary().LoadParticles(std::string(GLIMMER_SOURCE_DATA_DIR) + "/Particles.xml");
  GetParticleLibrary().LoadEffects(std::string(GLIMMER_SOURCE_DATA_DIR) + "/Effects.xml");
  Make();
  ParticleEffect* burst = level->StartOwnerEffect("BonusDiffFlameFinish", 400.0f, 112.0f);
  ASSERT_NE(nullptr, burst);
  ASSERT_FALSE(burst->emitters.empty());
  for (const ParticleEmitter& emitter : burst->emitters) {
    EXPECT_EQ(400.0f, emitter.originX);
    EXPECT_EQ(112.0f, emitter.originY);
  }
  // The particle library is shared, so it is cleared to keep the loaded effects out of later
  // tests.
  GetParticleLibrary().Clear();
}

}  // namespace
