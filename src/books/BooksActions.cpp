// The scene on the open book after a level: the queue of waits and acts that the view
// builder fills, its runner, the wait check in the message handling and the end of a run
// of flying story letters.
#include <algorithm>

#include "books/Books.h"
#include "books/MenuMath.h"
#include "gameinfo/GameInfo.h"
#include "kernel/Faerie.h"
#include "kernel/HtmlLog.h"
#include "kernel/MessageManager.h"
#include "kernel/Xml.h"
#include "render/SoundSystem.h"

namespace {

Sound::SoundSystemImpl& Sounds() { return Sound::GetSoundSystem(); }

int Level() { return GetGameInfo().getLevel(); }

}  // namespace

// Builds the after-level scene for displayLevel: it sets the book, page and layer state, draws the
// page, fills actionQueue, then starts the first action. RunAction, WaitCheck and HoldCloseBook
// then drive the queue from frame steps and incoming messages. resumeBonus rebuilds only the
// queue's tail, from the wait for the bonus level's end onwards.
void Books::BuildView(bool afterLevel, bool resumeBonus) {
  const int level = std::clamp(displayLevel, 0, 79);
  // Every fifth level (level % 5 == 4) shares the match number of the level before it, so page and
  // book advance on the remaining levels. Level 9 gives match 7, page 1 and book 0; level 79 gives
  // match 63, page 15 and book 3.
  const int match = level - (level + 1) / 5;
  const int page = match / 4;
  const int book = std::min(match / 16, static_cast<int>(books.size()) - 1);
  // An empty books list gives -1 here, and the scene is not built.
  if (book < 0) return;
  Log().Print("Books: the scene of level " + IntToString(level) + " begins");
  if (afterLevel) StartWriting();
  EnableMenuButtons(false);
  markerLevel = level;
  nextCard = shownCard = page;
  // Levels with level % 5 from 0 to 3 show 1 to 4 layers, and level % 5 == 4 repeats 4; level 7,
  // for example, shows 3.
  nextLayers = shownLayers = level % 5 == 4 ? 4 : level % 5 + 1;
  pageInBook = page % 4;
  openBook = book;
  selectedBookmark = -1;
  FinishGlows();

  books[book].fade = 0.0f;
  FlyAndOpenBook(book);
  flightProgress = 1.0f;
  bookState = 1;
  books[book].openProgress = 1.0f;
  bookmarkSwing = 0.0f;
  bookmarkMode = 0;
  // After an ordinary level the page is first drawn one layer short, so that kNewLayer can make
  // that layer appear later.
  const int pageLayers = afterLevel && level % 5 != 4 ? nextLayers - 1 : nextLayers;
  ShowPageTexture(MakePageTexture(page, pageLayers, true, false));

  queueBusy = true;
  closeBookHeld = false;
  const bool bonusNext = level % 5 > 2;
  const bool skipAppear = level % 5 == 4 || !afterLevel;
  actionQueue.clear();
  continueAfterLetters = true;
  // The stories are checked in the same order as StoryCheck. If one is due, the menu stays blocked
  // and LettersStep will not light the continue button, leaving that to the story.
  for (int story : {0, 1, 4, 3})
    if (NeedFaerieSitHint(story)) {
      blocked = true;
      continueAfterLetters = false;
      break;
    }
  // With no letters to fly, continue is lit from the start; otherwise LettersStep lights it once
  // the letters have nearly landed.
  SetContinueActive(skipAppear);

  using A = BookAction;
  if (!resumeBonus) {
    if (!afterLevel) actionQueue.emplace_back(A::kWait, 0.8f);
    if (!skipAppear) {
      ShowPageTexture(MakePageTexture(page, 0, false, false));
      // The letters are prepared but held: lettersRunning stays false until kNewText copies
      // lettersPending into it.
      lettersRunning = false;
      lettersPending = true;
      StartLetters(page, nextLayers - 1);
      actionQueue.emplace_back(A::kWait, 1.5f);
      if (Level() == 1) {
        // The false flag means WaitCheck swallows this message when it arrives.
        actionQueue.emplace_back(A::kWaitMessage, Message("AddFirstLayerAndText"), false);
        actionQueue.emplace_back(A::kWait, 1.0f);
      }
      actionQueue.emplace_back(A::kNewLayer);
      actionQueue.emplace_back(A::kNewText);
      actionQueue.emplace_back(A::kWait, 3.5f);
    }
    actionQueue.emplace_back(A::kStory);
  }
  if (bonusNext) {
    if (!resumeBonus) {
      // This CloseBook wait, unlike the final one, is not passed through, and HoldCloseBook holds
      // any earlier press for it.
      actionQueue.emplace_back(A::kWaitMessage, Message("CloseBook"), false);
      actionQueue.emplace_back(A::kContinueOff);
      actionQueue.emplace_back(A::kBonusLevel);
    }
    actionQueue.emplace_back(A::kWaitMessage, Message("BonusLevelCompleted"), false);
    actionQueue.emplace_back(A::kChapterAdvance, 1.0f);
  }
  // Passed through: WaitCheck advances the queue but returns false, so the press still reaches the
  // usual CloseBook handling.
  actionQueue.emplace_back(A::kWaitMessage, Message("CloseBook"), true);
  actionQueue.emplace_back(A::kWait, 3.0f);
  actionQueue.emplace_back(A::kLight);
  if (bonusNext) {
    actionQueue.emplace_back(A::kWait, 2.0f);
    actionQueue.emplace_back(A::kProgressFrame);
  }
  actionQueue.emplace_back(A::kBookChange);

  // StartNextAction increments before indexing, so -1 makes the first action index 0.
  currentAction = -1;
  StartNextAction();
  newSegmentLight = true;
  newSegmentLightTime = newSegmentLightSpeed = 0.0f;
  if (!skipAppear) {
    lastLayerAppear = true;
    lastLayerAppearClock = lastLayerAppearSpeed = 0.0f;
  }
}

void Books::StartNextAction() {
  // Each call starts one action; running out of actions ends the scene, and the log line appears
  // only once because queueBusy is cleared.
  ++currentAction;
  if (currentAction >= static_cast<int>(actionQueue.size())) {
    if (queueBusy) Log().Print("Books: the scene is over");
    queueBusy = false;
    return;
  }
  BookAction& action = actionQueue[currentAction];
  switch (action.type) {
    case BookAction::kLight:
      AcceptMessage(Message("LightLastInLayerProgress"));
      break;
    case BookAction::kNewLayer: {
      Sounds().PlaySample("AddNewLayer");
      Message appear("RunLayerAppearEffect");
      // Runs before RunAction's kNewLayer step increments displayLevel, so the effect uses the
      // level that was just finished; the layer is capped at 3.
      appear.getVariables().setInt("card", bookmenu::PageOfLevel(displayLevel));
      appear.getVariables().setInt("layer", std::min(displayLevel % 5, 3));
      appear.getVariables().setPoint("pos", Point(125, 106));
      if (Widget* bonus = FindWidget("BonusLevel", "BonusLevel")) bonus->AcceptMessage(appear);
      lastLayerAppear = true;
      lastLayerAppearClock = 0.0f;
      lastLayerAppearSpeed = 1.0f;
      break;
    }
    case BookAction::kNewText:
      Sounds().PlaySample("AddNewText");
      // Releases the letters only if BuildView prepared them.
      lettersRunning = lettersPending;
      break;
    case BookAction::kStory:
      StoryCheck();
      break;
    case BookAction::kBonusLevel:
      HideFaerie();
      Log().Print("Books: the bonus level of card " + IntToString(nextCard) + " starts");
      Core::GetMessageManager().putMessage(Message("StartBonusLevel", nextCard));
      break;
    case BookAction::kProgressFrame:
      if (Level() <= 79) {
        Sounds().PlaySample("ProgressFrameFly");
        AcceptMessage(Message("UpdateView"));
        markerMove = allSegmentsLight = true;
        markerMoveTime = allSegmentsLightTime = 0.0f;
      }
      break;
    case BookAction::kContinueOff:
      SetContinueActive(false);
      break;
    case BookAction::kChapterAdvance:
      // No new bookmark swings when the page is the fourth of its book (page % 4 == 3).
      if (bookmenu::PageOfLevel(displayLevel) % 4 != 3) {
        newBookmark = true;
        newBookmarkSwing = 0.0f;
      }
      break;
    case BookAction::kBookChange:
      // Level 40, for example, gives 3 reached books; revealProgress restarts only when the count
      // changes.
      if (reachedBooks != Level() / 20 + 1) {
        revealProgress = 0.0f;
        reachedBooks = Level() / 20 + 1;
      }
      break;
    default:
      break;
  }
}

// Called each frame. kWait and kChapterAdvance last until their progress reaches 1, kWaitMessage
// lasts until WaitCheck advances it, and every other action takes a single step before the next
// one starts.
void Books::RunAction(float dt) {
  if (!queueBusy || currentAction < 0 || currentAction >= static_cast<int>(actionQueue.size()))
    return;
  BookAction& action = actionQueue[currentAction];
  switch (action.type) {
    case BookAction::kWait:
      action.progress += dt * action.speed;
      if (action.progress < 1.0f) return;
      // The progress is cleared so the entry starts from zero if it is run again.
      action.progress = 0.0f;
      break;
    case BookAction::kWaitMessage:
      // A CloseBook press held by HoldCloseBook is replayed once the queue reaches the wait it was
      // held for.
      if (closeBookHeld && action.message.is("CloseBook")) {
        closeBookHeld = false;
        AcceptMessage(Message("CloseBook"));
      }
      return;
    case BookAction::kNewLayer:
      ++displayLevel;
      break;
    case BookAction::kChapterAdvance: {
      action.progress += dt * action.speed;
      if (action.progress < 1.0f) {
        newBookmarkSwing = action.progress;
        return;
      }
      // markerLevel is kept across UpdateView so the rebuilt view does not move the marker.
      const int marker = markerLevel;
      AcceptMessage(Message("UpdateView"));
      markerLevel = marker;
      const int level = Level();
      // The next book's hidden-object level comes before its lock opens.
      if (level < 80 && level % 20 == 0 && level / 20 < static_cast<int>(books.size()))
        books[level / 20].available = false;
      action.progress = 0.0f;
      break;
    }
    default:
      break;
  }
  StartNextAction();
}

bool Books::WaitCheck(const Message& m) {
  if (!queueBusy || currentAction < 0 || currentAction >= static_cast<int>(actionQueue.size()))
    return false;
  const BookAction& action = actionQueue[currentAction];
  // Messages are matched by name; the data must also match only when the awaited message carries
  // non-empty data.
  if (action.type != BookAction::kWaitMessage || !m.is(action.message.getName())) return false;
  const std::string awaited = action.message.getData();
  if (!awaited.empty() && m.getData() != awaited) return false;
  // The flag is read before StartNextAction moves currentAction on and runs the next action.
  const bool swallow = !action.passThrough;
  StartNextAction();
  return swallow;
}

bool Books::HoldCloseBook(const Message& m) {
  // At a chapter's last level the continue button is lit from the scene's start on, but the
  // queue asks for its press (which starts the differences level) only after its opening
  // wait: a press before then would put the book back and leave the chapter's level waiting
  // for ever. It is held for that wait instead.
  if (!m.is("CloseBook") || !queueBusy || currentAction < 0) return false;
  // Finds the first CloseBook wait from the current action onward. A press is held only when that
  // wait is still ahead and swallows the message: in a bonus scene still in its story step this is
  // the wait before the bonus level, while without a bonus the first wait ahead is the
  // pass-through one, so the press goes through.
  for (size_t k = size_t(currentAction); k < actionQueue.size(); ++k) {
    const BookAction& action = actionQueue[k];
    if (action.type != BookAction::kWaitMessage || !action.message.is("CloseBook")) continue;
    if (k == size_t(currentAction) || action.passThrough) return false;
    closeBookHeld = true;
    return true;
  }
  return false;
}

void Books::StoryCheck() {
  // Starts the first story that is due, in the same order BuildView checked; if none is due the
  // fairy is hidden.
  for (int story : {0, 1, 4, 3})
    if (NeedFaerieSitHint(story)) {
      StartStory(story);
      return;
    }
  HideFaerie();
}

void Books::LettersStep(float dt) {
  if (!lettersRunning) return;
  bool allNearly = true, allDone = true, someWasRunning = false;
  for (FlyingLetter& letter : flyingLetters) {
    if (letter.state != FlyingLetter::kResting) someWasRunning = true;
    letter.Update(dt);
    const bool done = letter.state == FlyingLetter::kResting;
    // A letter counts as nearly done when it is resting, glowing, or flying with its clock past
    // 0.8.
    const bool nearly = done || letter.state == FlyingLetter::kGlowing ||
                        (letter.state == FlyingLetter::kFlying && letter.clock > 0.8f);
    allDone = allDone && done;
    allNearly = allNearly && nearly;
  }
  // Fires at most once per scene, because the flag is cleared here.
  if (allNearly && continueAfterLetters) {
    continueAfterLetters = false;
    SetContinueActive(true);
  }
  // A run without letters is over in its first step (it would otherwise never end).
  if (!allDone || (!someWasRunning && !flyingLetters.empty())) return;
  // The page is redrawn with all layers, and nextStage is set when nextCard is no longer the page
  // of the current level.
  const bool nextStage = nextCard != bookmenu::PageOfLevel(Level());
  ShowPageTexture(MakePageTexture(nextCard, nextLayers, true, nextStage));
  lettersRunning = lettersPending = false;
  Log().Print("Books: the story letters rest");
  for (int story : {2, 7, 8, 10, 11, 12, 13})
    if (NeedFaerieSitHint(story)) {
      StartStory(story);
      return;
    }
}
