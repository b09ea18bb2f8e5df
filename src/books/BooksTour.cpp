// The presentation of the play modes borrows the book menu: it breaks every lock with a
// glow and a frozen focus, opens the third book on a page and scales it. None of that is the
// player's; the menu takes its own state back once the presentation is over.
#include "books/Books.h"
#include "gui/Screen.h"
#include "kernel/HtmlLog.h"
#include "render/ParticleEffect.h"
#include "render/ResourceManager.h"

namespace {

// The presentation's layer: while it is the current one, the presentation drives the menu.
bool PresentationOnScreen() {
  return Core::GetScreen().GetCurrentLayerName() == "Presentation";
}

}  // namespace

bool Books::IsTourMessage(const Message& m) {
  for (const char* name : {"PresentationUpdate", "DrawPresentation", "StartCardsPresentation",
                           "CardsPresentationUpdate", "DrawCardsPresentation", "Book3DScale"})
    if (m.is(name)) return true;
  return false;
}

void Books::PrepareCardsTour() {
  if (books.size() <= kTourBook) return;
  if (Texture2D* cover = books[kTourBook].coverTexture.get(); cover && cover->resources)
    cover->resources->PrepareResourceGroup(cover->group);
  if (Widget* bonus = FindWidget("BonusLevel", "BonusLevel"))
    bonus->AcceptMessage(Message("PrepareCard", kTourCard));
  // The open book's first page is written when first drawn: its picture is decoded ahead.
  if (!rightPageTexture) GetResourceManager().PreparePictureFile(PagePicture(0));
}

void Books::BeginTour() {
  if (tour_) return;
  tour_ = std::make_unique<TourSnapshot>();
  TourSnapshot& s = *tour_;
  for (const BookElement& book : books) {
    TourSnapshot::BookPose pose;
    pose.available = book.available;
    pose.unlocking = book.unlocking;
    pose.unlockProgress = book.unlockProgress;
    pose.fade = book.fade;
    pose.openProgress = book.openProgress;
    pose.lift = book.lift;
    pose.glowTimer = book.glowTimer;
    s.books.push_back(pose);
  }
  s.bookState = bookState;
  s.openBook = openBook;
  s.focusedBook = focusedBook;
  s.focusTracking = focusTracking;
  s.flightProgress = flightProgress;
  s.flightPath = flightPath;
  s.bookmarkMode = bookmarkMode;
  s.bookmarkSwing = bookmarkSwing;
  s.bookmarkHighlight = bookmarkHighlight;
  s.pageInBook = pageInBook;
  s.selectedBookmark = selectedBookmark;
  s.nextCard = nextCard;
  s.nextLayers = nextLayers;
  s.shownCard = shownCard;
  s.shownLayers = shownLayers;
  s.lastLayerAppear = lastLayerAppear;
  s.lastLayerAppearClock = lastLayerAppearClock;
  s.lastLayerAppearSpeed = lastLayerAppearSpeed;
  s.appearScale = appearScale;
}

void Books::EndTourIfLeft() {
  if (!tour_ || PresentationOnScreen()) return;
  const TourSnapshot s = std::move(*tour_);
  tour_.reset();
  for (size_t i = 0; i < books.size() && i < s.books.size(); ++i) {
    BookElement& book = books[i];
    const TourSnapshot::BookPose& pose = s.books[i];
    book.available = pose.available;
    book.unlocking = pose.unlocking;
    book.unlockProgress = pose.unlockProgress;
    book.fade = pose.fade;
    book.openProgress = pose.openProgress;
    book.lift = pose.lift;
    book.glowTimer = pose.glowTimer;
    book.lockJiggle = book.shake = book.wobble = 0.0f;
  }
  // The glows of the broken locks go; the focus follows the pointer again from the next
  // update on.
  FinishGlows();
  bookState = s.bookState;
  openBook = s.openBook;
  focusedBook = s.focusedBook;
  focusTracking = s.focusTracking;
  flightProgress = s.flightProgress;
  flightPath = s.flightPath;
  bookmarkMode = s.bookmarkMode;
  bookmarkSwing = s.bookmarkSwing;
  bookmarkHighlight = s.bookmarkHighlight;
  pageInBook = s.pageInBook;
  selectedBookmark = s.selectedBookmark;
  nextCard = s.nextCard;
  nextLayers = s.nextLayers;
  shownCard = s.shownCard;
  shownLayers = s.shownLayers;
  lastLayerAppear = s.lastLayerAppear;
  lastLayerAppearClock = s.lastLayerAppearClock;
  lastLayerAppearSpeed = s.lastLayerAppearSpeed;
  appearScale = s.appearScale;
  // The pieces of the locks it broke fly no more, nor do their flames (a lock of the
  // player's own broke long before a presentation ended).
  for (LockPiece& piece : pieces)
    if (ParticleEffect* flame = piece.effect.Get()) flame->Finish();
  pieces.clear();
  Log().Print("Books: the menu is back as the presentation found it");
}
