// The book menu's frame update and its messages.
#include <algorithm>

#include "books/Books.h"
#include "books/MenuMath.h"
#include "gameinfo/GameInfo.h"
#include "gui/GUIManager.h"
#include "gui/Screen.h"
#include "kernel/CustomCursor.h"
#include "kernel/Faerie.h"
#include "kernel/HtmlLog.h"
#include "kernel/ErrorReport.h"
#include "kernel/Input.h"
#include "kernel/Xml.h"
#include "kernel/MessageManager.h"
#include "render/ParticleEffect.h"
#include "render/SoundSystem.h"

namespace {

// Fades the "LockedBookSnake" track over the given seconds, and only while it is playing, so
// Update can call it on every frame the menu is busy.
void FadeOutSnake(float seconds) {
  if (Sound::GetSoundSystem().IsTrackPlaying("LockedBookSnake")) Sound::GetSoundSystem().FadeOutTrack("LockedBookSnake", seconds);
}

}  // namespace

// Focus follows the pointer only while no book is moving (bookState 0) on "BooksLayer"; otherwise
// the locked-book sound fades. Letters, tips, books, flight, page turn, bookmarks, icons and
// clocks then advance. The cursor is decided last, from the state this frame has just produced.
void Books::Update(float dt) {
  EndTourIfLeft();
  const bool onMenu = Core::GetScreen().GetCurrentLayerName() == "BooksLayer";
  if (bookState != 0 || !onMenu)
    FadeOutSnake(1.0f);
  else
    UpdateFocus(PointerInView());
  LettersStep(dt);
  // revealProgress climbs at 0.5 per second and is capped at 1, so a reveal that starts at 0 takes
  // 2 seconds.
  revealProgress = std::min(revealProgress + 0.5f * dt, 1.0f);
  AdvanceClocks(dt);
  UpdateTips(dt);
  KeyStep();
  // While "FaerieBlockFade" is the current layer and the fairy has finished hiding, a "PopLayer"
  // message is posted to remove that layer.
  if (Core::GetScreen().GetCurrentLayerName() == "FaerieBlockFade" &&
      GetFaerie().VisibilityState() == Faerie::kHidden)
    Core::GetMessageManager().putMessage(Message("PopLayer"));
  // Book lifts, wobbles, opening and the flight in and out advance only while OnBooksLayer()
  // holds.
  if (OnBooksLayer()) {
    UpdateBooks(dt);
    UpdateFlight(dt);
  }
  UpdatePageTurn(dt);
  UpdateBookmarks(dt);
  UpdateIcons(dt);
  // The white veil counts down in seconds. When it reaches zero after "SetWhiteScreen" (0.75 s
  // later), the store's books and bonus resources are uploaded once; resourcesUploaded stops a
  // repeat.
  whiteVeil -= dt;
  if (whiteVeil < 0.0f) {
    whiteVeil = 0.0f;
    if (!resourcesUploaded) {
      resourcesUploaded = true;
      GetGameInfo().UploadBooksAndBonus();
    }
  }
  UpdatePieces(dt);
  RunAction(dt);
  UpdateClocks(dt);
  if (!OnBooksLayer() || bookState != 0) return;
  const Point p = PointerInView();
  // The hand shows over an available focused book or over any active icon. The icon test is
  // half-open, so a pointer at x = rect.x + rect.width lies outside the icon.
  bool hand = focusedBook >= 0 && focusedBook < static_cast<int>(books.size()) &&
              books[focusedBook].available;
  for (const IconButton& icon : icons)
    if (icon.active && icon.rect.x <= p.x && p.x < icon.rect.x + icon.rect.width &&
        icon.rect.y <= p.y && p.y < icon.rect.y + icon.rect.height)
      hand = true;
  if (hand)
    if (CustomCursor* cursor = GetGuiCursor()) cursor->SetActive();
}

// Advances the timed highlights. Each flag switches itself off once its clock passes 1, except
// newSegmentLight, which stays on until the marker move ends. The marker move runs at 1.75 per
// second, so it lasts about 0.57 s.
void Books::UpdateClocks(float dt) {
  if (newSegmentLight) newSegmentLightTime += dt * newSegmentLightSpeed;
  if (lastLayerAppear && (lastLayerAppearClock += dt * lastLayerAppearSpeed) >= 1.0f)
    lastLayerAppear = false;
  if (allSegmentsLight && (allSegmentsLightTime += dt) >= 1.0f) allSegmentsLight = false;
  if (markerMove && (markerMoveTime += 1.75f * dt) >= 1.0f) {
    markerMove = false;
    newSegmentLight = false;
    // UpdateView must run before the lines below: it recomputes every book's availability from the
    // store and would undo the lock set here.
    AcceptMessage(Message("UpdateView"));
    const int level = GetGameInfo().getLevel();
    // The hidden-object level of the new book comes before its lock opens.
    if (level < 80 && level % 20 == 0 && level / 20 < static_cast<int>(books.size()))
      books[level / 20].available = false;
  }
}

// Advances each book's own timers, then the open book's opening (bookState 4 to 1) or closing (5
// to 3). Each of these runs at 2 per second and lasts 0.5 s.
void Books::UpdateBooks(float dt) {
  if (bookState == 0) UpdateFocus(PointerInView());
  for (int i = 0; i < static_cast<int>(books.size()); ++i) {
    BookElement& book = books[i];
    book.glowTimer += dt;
    if (book.unlocking && (book.unlockProgress += dt) >= 1.0f) {
      book.unlocking = false;
      book.unlockProgress = 0.0f;
    }
    // lockJiggle decays at 0.6 per second. While it is still above zero the wobble is held at 0,
    // so the jiggle and the wobble never add up.
    book.lockJiggle -= 0.6f * dt;
    if (book.lockJiggle < 0.0f)
      book.lockJiggle = 0.0f;
    else
      book.wobble = 0.0f;
    book.shake = std::max(book.shake - 0.8f * dt, 0.0f);
    const bool focused = i == focusedBook;
    if (!focused) book.wobble = 0.0f;
    if (focused && book.Locked()) book.wobble = std::min(book.wobble + dt, 1.0f);
    const bool lifted = focused && book.available && !book.unlocking;
    // lift moves toward 1 for the focused, available, settled book and toward 0 otherwise, at 4
    // per second, so a full rise or drop takes 0.25 s.
    book.lift = std::clamp(book.lift + (lifted ? 4.0f : -4.0f) * dt, 0.0f, 1.0f);
  }
  // Only a valid openBook has an opening or closing to advance; -1 means no book is out.
  if (openBook < 0 || openBook >= static_cast<int>(books.size())) return;
  BookElement& open = books[openBook];
  if (bookState == 4 && (open.openProgress += 2.0f * dt) >= 1.0f) {
    open.openProgress = 1.0f;
    bookState = 1;
    SetContinueActive(true);
    bookmarkMode = 0;
    bookmarkSwing = 0.0f;
    // When the fairy's story 6 is due, it starts at once and the continue button is switched off
    // again.
    if (NeedFaerieSitHint(6)) {
      SetContinueActive(false);
      StartStory(6);
    }
  } else if (bookState == 5 && (open.openProgress -= 2.0f * dt) <= 0.0f) {
    open.openProgress = 0.0f;
    bookState = 3;
  }
}

// Moves the open book along its flight at 1 per second. The arrival (bookState 2) turns into
// opening (4) with the page texture for nextCard. The return (3) ends in the idle menu (0).
void Books::UpdateFlight(float dt) {
  if (openBook < 0) return;
  if (bookState == 2 && (flightProgress += dt) >= 1.0f) {
    flightProgress = 1.0f;
    bookState = 4;
    // next is true when the card to show is not the chapter page of displayLevel.
    const bool next = nextCard != bookmenu::PageOfLevel(displayLevel);
    ShowPageTexture(MakePageTexture(nextCard, nextLayers, true, next));
  } else if (bookState == 3 && (flightProgress -= dt) < 0.0f) {
    flightProgress = 0.0f;
    EnableMenuButtons(true);
    bookState = 0;
    // The index is kept because openBook is cleared below, and the drop and the log still need it.
    const int book = openBook;
    StartBookFade(book, false);
    SetContinueActive(false);
    openBook = -1;
    MouseMove(PointerInView());
    // A book that returns while the pointer is elsewhere plays the drop sound and starts from lift
    // 0.3, which UpdateBooks lowers to 0 in 0.075 s.
    if (book != focusedBook) {
      Sound::GetSoundSystem().PlaySample("DropBook");
      books[book].lift = 0.3f;
    }
    Log().Print("Books: book " + IntToString(book) + " is back");
    AcceptMessage(Message("UpdateHints"));
    if (NeedFaerieSitHint(5)) StartStory(5);
    AcceptMessage(Message("CheckFinalScene"));
  }
}

// ---------------------------------------------------------------- messages

void Books::SetContinueActive(bool active) {
  // Sends "Active" 1 or 0 to "z_Continue" on "BooksLayer"; nothing happens if the widget is not
  // found.
  if (Widget* button = FindWidget("BooksLayer", "z_Continue"))
    button->AcceptMessage(Message("Active", active ? 1 : 0));
}

void Books::EnableMenuButtons(bool enable) {
  for (const char* name : {"1_LevelStart", "1_BackToMenu"})
    if (Widget* button = FindWidget("BooksLayer", name))
      button->AcceptMessage(Message("Active", enable ? 1 : 0));
}

void Books::HideFaerie() { GetFaerie().Hide(false, false); }

// Dispatches in stages: tour begin or end, then MessageEnds, then HoldCloseBook and WaitCheck,
// each of which can end the handling, then the list below. Most messages that MessageEnds handles
// return false and still pass HoldCloseBook and WaitCheck, but none of them matches the list
// below.
void Books::AcceptMessage(const Message& m) {
  if (IsTourMessage(m))
    BeginTour();
  else
    EndTourIfLeft();
  if (MessageEnds(m)) return;
  if (HoldCloseBook(m) || WaitCheck(m)) return;
  if (m.is("InitViewFromMainMenu")) {
    InitViewFromMainMenu();
  } else if (m.is("RunCompleteLevelProcess")) {
    // The view is built for the level just won; the field has raised the player's level by
    // one since. Taken from the store, so a view left from another visit cannot mislead it.
    displayLevel = std::max(GetGameInfo().getLevel() - 1, 0);
    BuildView(true, false);
  } else if (m.is("IconPress")) {
    const int id = m.getIntegerParam();
    // The id is a page: id / 4 is its book and id % 4 its page in that book, so id 6 opens book 1
    // at page 2. An id beyond the pages or the loaded books is logged and dropped.
    if (id < 0 || id >= kPageCount || id / 4 >= static_cast<int>(books.size())) {
      LogError("Books: IconPress for no chapter: " + IntToString(id));
      return;
    }
    nextCard = shownCard = id;
    nextLayers = shownLayers = 4;
    pageInBook = id % 4;
    StartBookFade(id / 4, true);
  } else if (m.is("UpdateView")) {
    UpdateView();
  } else if (m.is("LightLastInLayerProgress")) {
    // Starts the newest-segment light at speed 1; UpdateClocks keeps it running until the marker
    // move ends.
    Sound::GetSoundSystem().PlaySample("NewProgressLight");
    newSegmentLight = true;
    newSegmentLightTime = 0.0f;
    newSegmentLightSpeed = 1.0f;
  } else if (m.is("Draw")) {
    Draw();
  } else if (m.is("Init")) {
    // The widget draws "z_Continue" in the open book's pocket; the layer must not.
    if (Widget* button = FindWidget("BooksLayer", "z_Continue")) button->visible = false;
    revealProgress = 1.0f;
    // Every way in begins here. A talk of the fairy's that held the menu and was left for
    // the title screen halfway will never free it (the title screen empties her queue):
    // what the way in starts (a due story, the key's flight) blocks again after this.
    blocked = false;
  } else if (m.is("SetWhiteScreen")) {
    // Sets a 0.75 s veil and re-arms the one-time resource upload that Update performs when the
    // veil runs out.
    whiteVeil = 0.75f;
    resourcesUploaded = false;
  } else if (m.is("UpdateHints")) {
    ShowISpyReminder();
  } else if (m.is("UnblockAndHideFaerie")) {
    HideFaerie();
    // Re-entered so that "Unblock" goes through MessageEnds, which clears blocked and ends the
    // handling there.
    AcceptMessage(Message("Unblock"));
  } else if (m.is("CloseBook")) {
    // Closing starts only from a fully open book (bookState 1). The fairy is hidden only when she
    // has no jobs and her current step is done.
    if (bookState != 1) return;
    bookmarkMode = 1;
    Faerie& faerie = GetFaerie();
    if (faerie.Jobs().empty() && faerie.CurrentStepDone()) faerie.Hide(false, false);
  }
}

// Shows the page without layers and starts the letters from the last version. continueAfterLetters
// stays true only when none of the listed fairy stories is due; every story in the list is
// checked.
void Books::BonusLevelCompleted() {
  ShowPageTexture(MakePageTexture(nextCard, 0, false, false));
  Sound::GetSoundSystem().PlaySample("AddNewText");
  lettersRunning = lettersPending = true;
  StartLetters(nextCard, kLetterVersions - 1);
  SetContinueActive(false);
  continueAfterLetters = true;
  for (int story : {2, 11, 13, 12, 7, 8, 9, 10})
    if (NeedFaerieSitHint(story)) continueAfterLetters = false;
}

// The messages before the action queue's wait check; answers whether the handling ends.
bool Books::MessageEnds(const Message& m) {
  // CheckFinalScene starts the final story only at level 80 and always ends the handling.
  // Elsewhere, false lets AcceptMessage go on, also for most messages handled here.
  if (m.is("CheckFinalScene")) {
    if (GetGameInfo().getLevel() == 80) StartFinalStory();
    return true;
  }
  if (m.is("CrossToFinalScreen")) {
    HideFaerie();
    Core::GetMessageManager().putMessage(Message("CrossToFinalScreen"));
  } else if (m.is("BlockAndEnableMenuButton") || m.is("UnblockAndEnableMenuButton")) {
    SetMenuButton();
    blocked = true;
  } else if (m.is("InitViewForInBonusLevelState")) {
    // Built for the bonus level itself, which the player stands at.
    AcceptMessage(Message("UpdateView"));
    BuildView(false, true);
    return true;
  } else if (m.is("Block")) {
    blocked = true;
  } else if (m.is("EnableStart")) {
    if (Widget* start = FindWidget("BooksLayer", "1_LevelStart"))
      start->AcceptMessage(Message("Active", 1));
  } else if (m.is("ShowWandAndEnableMenuButton")) {
    SetMenuButton();
    GetFaerie().SetWand(true);
  } else if (m.is("ShowWand")) {
    GetFaerie().SetWand(true);
  } else if (m.is("DrawPresentation")) {
    DrawMenuOnly();
  } else if (m.is("PresentationUpdate")) {
    // Steps are capped at 3. A negative step, or the step already shown, does nothing, so
    // BreakLock runs once per step however often the update repeats.
    const int step = std::min(m.getIntegerParam(), 3);
    if (step >= 0 && step != lastPresentationStep) {
      BreakLock(step, LockBreak::AndFocus);
      lastPresentationStep = step;
    }
  } else if (m.is("DrawCardsPresentation")) {
    DrawOpenBookOnly();
  } else if (m.is("PrepareCardsPresentation")) {
    PrepareCardsTour();
  } else if (m.is("StartCardsPresentation")) {
    // Opens the tour book without animation: flight and opening are set to 1 and bookState to 1
    // (fully open), showing kTourCard with no layers yet.
    if (books.size() > kTourBook) {
      books[kTourBook].fade = 0.0f;
      FlyAndOpenBook(kTourBook);
      flightProgress = 1.0f;
      books[kTourBook].openProgress = 1.0f;
      bookState = 1;
      SetContinueActive(true);
      bookmarkSwing = 0.0f;
      bookmarkMode = 0;
      shownLayers = 0;
      nextCard = shownCard = kTourCard;
    }
  } else if (m.is("CardsPresentationUpdate")) {
    const int step = std::min(m.getIntegerParam(), 3);
    // Each new step makes the "BonusLevel" widget play the appear effect for layer step at (125,
    // 106) and shows one more layer: step 2 shows 3 layers.
    if (step >= 0 && step != lastCardsStep) {
      Message appear("RunLayerAppearEffect");
      appear.getVariables().setInt("card", kTourCard);
      appear.getVariables().setInt("layer", step);
      appear.getVariables().setPoint("pos", Point(125, 106));
      if (Widget* bonus = FindWidget("BonusLevel", "BonusLevel")) bonus->AcceptMessage(appear);
      lastCardsStep = step;
      lastLayerAppear = true;
      lastLayerAppearClock = 0.0f;
      lastLayerAppearSpeed = 1.0f;
      shownLayers = step + 1;
    }
  } else if (m.is("Book3DScale")) {
    // The parameter is in 1/256 units: 256 gives scale 1.0 and 128 gives 0.5.
    appearScale = m.getIntegerParam() / 256.0f;
  } else if (m.is("BonusLevelCompleted")) {
    BonusLevelCompleted();
  } else if (m.is("BonusLevelCardAppear")) {
    if (ParticleEffect* arrive = widgetEffects.CreateEffect("BooksCardArrive")) {
      arrive->x = -150.0f;
      arrive->y = 0.0f;
      arrive->Reset();
    }
  } else if (m.is("EnableContinue")) {
    SetContinueActive(true);
  } else if (m.is("EnableContinueAndHideFaerie") || m.is("UnblockAndSetContinueActive")) {
    ResetMenuButton();
    SetContinueActive(true);
    HideFaerie();
    // Both messages reset the menu button, enable continue and hide the fairy; only the unblocking
    // one also clears blocked.
    if (m.is("UnblockAndSetContinueActive")) blocked = false;
  } else if (m.is("Unblock")) {
    blocked = false;
    return true;
  } else if (m.is("HideFaerie")) {
    ResetMenuButton();
    HideFaerie();
  } else if (m.is("KeyPress")) {
    // Key 27, the Escape character, arrives either as data "27" or as the integer parameter; it
    // presses the back-to-menu button by message. Every key press ends the handling.
    if (m.getData() == "27" || m.getIntegerParam() == 27)
      Core::GetMessageManager().putMessage(Message("1_BackToMenu", "press"));
    return true;
  } else if (m.is("DestroyLockAfterISpy")) {
    StartKeyFlight();
  } else if (m.is("PlayKeyApplySound")) {
    Sound::GetSoundSystem().PlaySample("KeyApply");
  } else if (m.is("DestroyLockAfterFaerie")) {
    DestroyLockAfterFaerie();
  } else if (m.is("BooksFaerieHide")) {
    HideFaerie();
  } else {
    // Not one of these: false lets AcceptMessage try its own list.
    return false;
  }
  return false;
}

// Re-reads the store. Closes any tip and places the marker at the current level with its
// animations off. Unless queueBusy, it makes the books below the completed iSpy count available: 2
// completed gives books 0 and 1.
void Books::UpdateView() {
  tipArmed = false;
  tipFrame.Close();
  tipKind = tipArgument = -1;
  GameInfo& info = GetGameInfo();
  markerLevel = info.getLevel();
  newSegmentLight = markerMove = allSegmentsLight = false;
  newSegmentLightTime = markerMoveTime = allSegmentsLightTime = 0.0f;
  displayLevel = info.getLevel();
  if (!queueBusy) {
    const int completed = info.getCompletedISpyLevels();
    for (int i = 0; i < static_cast<int>(books.size()); ++i) {
      books[i].available = i < completed;
      if (books[i].available) books[i].unlocking = false;
    }
  }
  newBookmark = false;
  const int page = bookmenu::PageOfLevel(displayLevel);
  // Icons below the chapter page of displayLevel are active, plus one more at a bonus level. Level
  // 7 gives page 1, so icon 0 is active; level 9 gives page 1 plus one, so icons 0 and 1 are
  // active.
  const int limit = page + (displayLevel % 5 == 4 ? 1 : 0);
  for (IconButton& icon : icons) icon.active = icon.buttonId < limit;
}

// At a bonus level (displayLevel % 5 == 4, as set by UpdateView) the view is built for the chapter
// one level back. Otherwise every book is closed, put back and faded in, and the menu returns to
// idle.
void Books::InitViewFromMainMenu() {
  lettersPending = lettersRunning = false;
  EnableMenuButtons(true);
  AcceptMessage(Message("UpdateView"));
  if (displayLevel % 5 == 4) {
    // The player stands at the chapter's bonus level: the book opens on its chapter and
    // the level starts from there (resumed when the saved game is inside it).
    displayLevel -= 1;
    BuildView(false, GetGameInfo().getSavedInfo() == 3);
  } else {
    queueBusy = false;
    const int completed = GetGameInfo().getCompletedISpyLevels();
    for (int i = 0; i < static_cast<int>(books.size()); ++i) {
      BookElement& book = books[i];
      book.available = i < completed;
      book.openProgress = 0.0f;
      book.unlocking = false;
      book.lift = 0.0f;
      book.fade = 1.0f;
    }
    flightProgress = 0.0f;
    openBook = -1;
    bookState = 0;
    selectedBookmark = -1;
  }
  revealProgress = 1.0f;
  // Example: level 45 gives 45 / 20 + 1 = 3 reached books.
  reachedBooks = GetGameInfo().getLevel() / 20 + 1;
}
