/*
 * Drives the Books widget of the same layer from key presses so that each state of the book menu
 * can be shown on demand. AcceptMessage turns a KeyPress code into an upper-case character and
 * passes it to Key. Key either jumps to a preset level through ShowLevel, sets flags and timers on
 * the widget, or calls one of the helpers. The widget animates itself from that state. The first
 * Update that finds the widget applies the stored level and hides the continue button.
 */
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

// Indexed by the digit key minus '0'; Key accepts only '0' to '7', so the index stays within the
// eight entries.
const int kLevels[8] = {0, 4, 7, 25, 44, 63, 79, 80};

}  // namespace

BooksPreview::BooksPreview(const std::string& name, const TiXmlElement& /*element*/)
    : Widget(name) {}

// Null when the layer is missing or its "Books" widget is not a Books, since dynamic_cast of a
// mismatched type gives null.
Books* BooksPreview::Target() const {
  Layer* layer = Core::GetGUIManager().getLayer(layerName);
  return layer ? dynamic_cast<Books*>(layer->getWidget("Books")) : nullptr;
}

void BooksPreview::ShowLevel(Books& books, int level) {
  GetGameInfo().setLevel(level);
  books.displayLevel = books.markerLevel = level;
  // One more than the completed twenties: level 44 gives 44 / 20 + 1 = 3, and book i is available
  // while i * 20 is at most the level, so books 0, 1 and 2 are.
  books.reachedBooks = level / 20 + 1;
  books.revealProgress = 0.0f;
  const int page = bookmenu::PageOfLevel(level);
  for (size_t i = 0; i < books.books.size(); ++i) {
    books.books[i].available = static_cast<int>(i) * 20 <= level;
    books.books[i].unlocking = false;
  }
  // An icon is active below the level's page; on a level whose remainder after division by 5 is 4,
  // such as 79, one more icon counts.
  for (IconButton& icon : books.icons)
    icon.active = icon.buttonId < page + (level % 5 == 4 ? 1 : 0);
  // Clears running effects, so a jump of level leaves none over.
  books.markerMove = books.allSegmentsLight = books.newSegmentLight = false;
}

void BooksPreview::AcceptMessage(const Message& message) {
  if (message.getName() != "KeyPress") return;
  // Characters come as their codes; a key's own press comes negative and is left alone.
  const int code = std::atoi(message.getData().c_str());
  // Only codes 1 to 127 reach Key, which keeps toupper within plain characters and lets lower case
  // act like upper case; atoi gives 0 for non-numeric data, which is dropped.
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
    // Cycles -1, 0, 1, 2, 3 and back to -1.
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
    default: break;
  }
}

void BooksPreview::OpenBook(Books& books) {
  // Runs only from bookState 0; the empty check also keeps size() - 1 below from being -1.
  if (books.bookState != 0 || books.books.empty()) return;
  const int page = bookmenu::PageOfLevel(std::min(books.displayLevel, 79));
  // Four pages to a book, clamped to the last book: page 9 opens book 2 at pageInBook 1.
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
  // With a single bookmark the modulo returns the same page, and nothing turns.
  if (next == books.pageInBook) return;
  books.pageInBook = next;
  books.nextCard = books.openBook * 4 + next;
  const bool current = books.nextCard == bookmenu::PageOfLevel(books.displayLevel);
  // The level's own page shows its partial layers; any other page is drawn with all 4.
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
  for (size_t i = 0; i < books.books.size(); ++i)
    if (books.books[i].Locked()) {
      books.BreakLock(static_cast<int>(i), Books::LockBreak::IfLocked);
      return;
    }
}

void BooksPreview::Update(float /*dt*/) {
  Books* books = Target();
  if (!books) return;
  if (!started_) {
    started_ = true;
    ShowLevel(*books, level_);
    // The menu draws the continue button in the open book's pocket.
    if (Layer* layer = Core::GetGUIManager().getLayer(layerName))
      if (Widget* button = layer->getWidget("z_Continue")) button->visible = false;
  }
}
