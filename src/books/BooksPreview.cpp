#include "books/BooksPreview.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "books/Books.h"
#include "books/MenuMath.h"
#include "gameinfo/GameInfo.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "kernel/Xml.h"
#include "platform/Random.h"

namespace {

const int kLevels[8] = {0, 4, 7, 25, 44, 63, 79, 80};

}  // namespace

BooksPreview::BooksPreview(const std::string& name, const TiXmlElement& /*element*/)
    : Widget(name) {}

Books* BooksPreview::Target() const {
  Layer* layer = Core::GetGUIManager().getLayer(layerName);
  return layer ? dynamic_cast<Books*>(layer->getWidget("Books")) : nullptr;
}

void BooksPreview::ShowLevel(Books& books, int level) {
  GetGameInfo().setLevel(level);
  books.displayLevel = books.markerLevel = level;
  books.reachedBooks = level / 20 + 1;
  books.revealProgress = 0.0f;
  const int page = bookmenu::PageOfLevel(level);
  for (size_t i = 0; i < books.books.size(); ++i) {
    books.books[i].available = static_cast<int>(i) * 20 <= level;
    books.books[i].unlocking = false;
  }
  for (IconButton& icon : books.icons)
    icon.active = icon.buttonId < page + (level % 5 == 4 ? 1 : 0);
  books.markerMove = books.allSegmentsLight = books.newSegmentLight = false;
}

void BooksPreview::AcceptMessage(const Message& message) {
  if (message.getName() != "KeyPress") return;
  // Characters come as their codes; a key's own press comes negative and is left alone.
  const int code = std::atoi(message.getData().c_str());
  if (Books* books = Target(); books && code > 0 && code < 128) Key(*books, std::toupper(code));
}

void BooksPreview::Key(Books& books, int code) {
  if (code >= '0' && code <= '7') {
    level_ = kLevels[code - '0'];
    ShowLevel(books, level_);
    return;
  }
  switch (code) {
    case 'O': OpenBook(books); break;
    case 'C':
      if (books.bookState == 1) books.bookmarkMode = 1;
      break;
    case 'T': TurnPage(books); break;
    case 'L': StartLetters(books); break;
    case 'U': BreakLock(books); break;
    case 'J':
      for (BookElement& book : books.books)
        if (book.Locked()) {
          book.lockJiggle = book.shake = 1.0f;
          break;
        }
      break;
    case 'F': books.focusedBook = books.focusedBook >= 3 ? -1 : books.focusedBook + 1; break;
    case 'M':
      books.markerMove = true;
      books.markerMoveTime = 0.0f;
      books.newSegmentLight = false;
      break;
    case 'A':
      books.allSegmentsLight = true;
      books.allSegmentsLightTime = 0.0f;
      break;
    case 'N':
      books.newSegmentLight = true;
      books.newSegmentLightTime = 0.0f;
      books.newSegmentLightSpeed = 1.0f;
      break;
    case 'B':
      books.newBookmark = true;
      books.newBookmarkSwing = 0.0f;
      break;
    case 'W': books.whiteVeil = 0.75f; break;
    case 'P': paused_ = !paused_; break;
    case '.': step_ += 0.1f; break;
    default: break;
  }
}

void BooksPreview::OpenBook(Books& books) {
  if (books.bookState != 0 || books.books.empty()) return;
  const int page = bookmenu::PageOfLevel(std::min(books.displayLevel, 79));
  const int book = std::min(page / 4, static_cast<int>(books.books.size()) - 1);
  books.pageInBook = page % 4;
  books.nextCard = books.shownCard = page;
  books.nextLayers = books.shownLayers = books.displayLevel % 5;
  books.FlyAndOpenBook(book);
}

void BooksPreview::TurnPage(Books& books) {
  if (books.bookState != 1 || books.turning || books.openBook < 0) return;
  const int count = openbook::BookmarkCount(books.openBook, books.displayLevel, false);
  const int next = (books.pageInBook + 1) % count;
  if (next == books.pageInBook) return;
  books.pageInBook = next;
  books.nextCard = books.openBook * 4 + next;
  const bool current = books.nextCard == bookmenu::PageOfLevel(books.displayLevel);
  books.nextLayers = current ? books.displayLevel % 5 : 4;
  books.turnPhase = 0.0f;
  books.turning = true;
  books.selectedBookmark = -1;
  books.ShowPageTexture(books.MakePageTexture(books.nextCard, books.nextLayers, true, !current));
}

void BooksPreview::StartLetters(Books& books) {
  if (books.bookState != 1) return;
  const int version = openbook::PageVersion(books.shownLayers, false);
  books.ShowPageTexture(books.MakePageTexture(books.shownCard, 0, false, false));
  books.StartLetters(books.shownCard, version);
  books.lettersPending = books.lettersRunning = true;
}

void BooksPreview::BreakLock(Books& books) {
  for (size_t i = 0; i < books.books.size(); ++i) {
    BookElement& book = books.books[i];
    if (!book.Locked()) continue;
    book.available = true;
    book.unlocking = true;
    book.unlockProgress = 0.0f;
    const Point lock = books.lockPositions[i];
    const int offsets[4][2] = {{10, 15}, {10, -17}, {-15, -20}, {-15, 10}};
    for (int cell = 0; cell < 8; ++cell) {
      LockPiece piece;
      const int ox = cell < 4 ? offsets[cell][0] : static_cast<int>(Random::Range(-15, 15));
      const int oy = cell < 4 ? offsets[cell][1] : static_cast<int>(Random::Range(-15, 15));
      piece.x = piece.startX = float(lock.x + ox);
      piece.y = piece.startY = float(lock.y + oy);
      piece.vx = ox * 14.0f;
      piece.vy = Random::Range(0, 100) + 150.0f + oy * 4.8f;
      piece.acceleration = -400.0f - Random::Range(0, 100);
      piece.angle = Random::Range(-180, 180);
      piece.spin = Random::Range(-180, 180);
      const int c = cell < 4 ? cell : 4 + static_cast<int>(Random::Range(0, 4));
      piece.region = IconButton::RegionOf(c);
      books.pieces.push_back(piece);
    }
    return;
  }
}

void BooksPreview::Update(float dt) {
  Books* books = Target();
  if (!books) return;
  if (!started_) {
    started_ = true;
    ShowLevel(*books, level_);
    // The menu draws the continue button in the open book's pocket.
    if (Layer* layer = Core::GetGUIManager().getLayer(layerName))
      if (Widget* button = layer->getWidget("z_Continue")) button->visible = false;
  }
  if (paused_) {
    dt = step_;
    step_ = 0.0f;
  }
  Advance(*books, dt);
}

void BooksPreview::Advance(Books& b, float dt) {
  b.AdvanceClocks(dt);
  b.UpdateLetters(dt);
  b.UpdateBookmarks(dt);
  b.revealProgress = std::min(b.revealProgress + 0.5f * dt, 1.0f);
  b.whiteVeil = std::max(b.whiteVeil - dt, 0.0f);
  for (int i = 0; i < static_cast<int>(b.books.size()); ++i) {
    BookElement& book = b.books[i];
    if (book.unlocking && (book.unlockProgress += dt) >= 1.0f) {
      book.unlocking = false;
      book.unlockProgress = 0.0f;
    }
    book.lockJiggle = std::max(book.lockJiggle - 0.6f * dt, 0.0f);
    if (book.lockJiggle > 0.0f) book.wobble = 0.0f;
    book.shake = std::max(book.shake - 0.8f * dt, 0.0f);
    const bool focused = i == b.focusedBook && b.bookState == 0;
    book.wobble = focused && book.Locked() ? std::min(book.wobble + dt, 1.0f) : 0.0f;
    const bool lifted = focused && book.available && !book.unlocking;
    book.lift = std::clamp(book.lift + (lifted ? 4.0f : -4.0f) * dt, 0.0f, 1.0f);
  }
  // The flight, the opening and the way back.
  if (b.openBook >= 0) {
    BookElement& open = b.books[b.openBook];
    if (b.bookState == 2 && (b.flightProgress += dt) >= 1.0f) {
      b.flightProgress = 1.0f;
      b.bookState = 4;
      const bool next = b.nextCard != bookmenu::PageOfLevel(b.displayLevel);
      b.ShowPageTexture(b.MakePageTexture(b.nextCard, b.nextLayers, true, next));
    } else if (b.bookState == 4 && (open.openProgress += 2.0f * dt) >= 1.0f) {
      open.openProgress = 1.0f;
      b.bookState = 1;
      b.bookmarkMode = 0;
      b.bookmarkSwing = 0.0f;
    } else if (b.bookState == 5 && (open.openProgress -= 2.0f * dt) <= 0.0f) {
      open.openProgress = 0.0f;
      b.bookState = 3;
    } else if (b.bookState == 3 && (b.flightProgress -= dt) <= 0.0f) {
      b.flightProgress = 0.0f;
      b.bookState = 0;
      open.fade = 1.0f;
      b.openBook = -1;
    }
  }
  if (b.turning && (b.turnPhase += dt) >= 1.0f) {
    b.turnPhase = 0.0f;
    b.turning = false;
    b.selectedBookmark = b.pageInBook;
    b.shownCard = b.nextCard;
    b.shownLayers = b.nextLayers;
  }
  if (b.lettersPending && std::all_of(b.flyingLetters.begin(), b.flyingLetters.end(),
                                      [](const FlyingLetter& l) { return l.state == FlyingLetter::kResting; })) {
    b.lettersPending = b.lettersRunning = false;
    b.ShowPageTexture(b.MakePageTexture(b.shownCard, b.shownLayers, true, false));
  }
  if (b.newBookmark) b.newBookmarkSwing = std::min(b.newBookmarkSwing + dt, 1.0f);
  if (b.newSegmentLight) b.newSegmentLightTime += dt * b.newSegmentLightSpeed;
  if (b.allSegmentsLight && (b.allSegmentsLightTime += dt) >= 1.0f) b.allSegmentsLight = false;
  if (b.markerMove && (b.markerMoveTime += 1.75f * dt) >= 1.0f) {
    b.markerMove = false;
    b.newSegmentLight = false;
  }
  for (LockPiece& piece : b.pieces) {
    piece.life += dt;
    piece.angle += piece.spin * dt;
    piece.x += piece.vx * dt;
    piece.y += piece.vy * dt;
    piece.vy += piece.acceleration * dt;
    piece.vx /= 1.0f + dt / 2.0f;
    if (piece.life >= 0.4f) piece.opacity -= 256.0f * dt;
  }
  b.pieces.erase(std::remove_if(b.pieces.begin(), b.pieces.end(),
                                [](const LockPiece& p) { return p.opacity < 0.0f; }),
                 b.pieces.end());
}
