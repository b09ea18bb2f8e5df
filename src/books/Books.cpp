/*
 * Builds the book menu widget and runs its story-letter, page-texture, open-book and bookmark
 * state. The constructor loads icons, pictures and book data, then marks only the first book
 * available. Page letters are scrambled lazily on the first PageLetters call and then copied into
 * flyingLetters by StartLetters. Page textures are written on demand and kept as a shown/previous
 * pair. FlyAndOpenBook starts the open-book sequence; UpdateBookmarks then swings the bookmarks in
 * and out and, on the way out, moves the book into its closing state.
 */
#include "books/Books.h"

#include <algorithm>

#include "gui/GUIManager.h"
#include "kernel/FrameLog.h"
#include "kernel/HtmlLog.h"
#include "kernel/Xml.h"
#include "platform/Random.h"
#include "render/DeviceFont.h"
#include "render/FormattedText.h"
#include "render/SoundSystem.h"
#include "render/TexturePageWriter.h"

namespace {

constexpr int kMotes = 32;

std::string PageText(int page) { return "BooksText" + IntToString(page + 1); }

}  // namespace

Books::Books(const std::string& name, BooksAssets& assets) : Widget(name) {
  // The menu clock starts somewhere in 0..100 instead of at zero.
  menuClock = Random::Range(0.0f, 100.0f);
  // LoadBooksData receives these positions and may replace them from the file.
  lockPositions = DefaultLockPositions();
  LoadBooksIcons(assets);
  LoadPictures(assets);
  LoadBooksData(assets);
  // This must follow LoadBooksData, which fills books.
  for (size_t i = 0; i < books.size(); ++i) books[i].available = i == 0;
  pageMesh.Load(".\\meshes\\page.ase");
  // Three keys 0, 0, 1: the easing stays near 0 early, then rises to 1.
  for (float key : {0.0f, 0.0f, 1.0f}) easing.addKey(key);
  easing.CalculateGradient(false);
}

// The element is ignored; the default assets are used.
Books::Books(const std::string& name, const TiXmlElement& /*element*/) : Books(name) {}

Books::~Books() = default;

void Books::LoadBooksIcons(BooksAssets& assets) { ::LoadBooksIcons(assets, icons); }

void Books::LoadBooksData(BooksAssets& assets) {
  ::LoadBooksData(assets, shared, books, lockPositions);
}

void Books::LoadPictures(BooksAssets& assets) {
  darkMask = LinearTexture(assets, "#DarkMask");
  // Clearing first keeps repeated loads at exactly kMotes motes.
  lightMotes.clear();
  for (int i = 0; i < kMotes; ++i) lightMotes.push_back(LightMote::Random());
  moteTexture = LinearTexture(assets, "textures\\particles\\light.jpg");
  centreRing = LinearTexture(assets, "#BooksCenterRing");
  strap = LinearTexture(assets, "#bookStrap");
  lock = LinearTexture(assets, "#bookLock");
  lockShadow = LinearTexture(assets, "#bookLockShadow");
  lockStuff = LinearTexture(assets, "#bookLockStuff");
  background = LinearTexture(assets, "#bookBG1");
  front = LinearTexture(assets, "#booksFront");
  leftPage = LinearTexture(assets, "#LeftPage");
  bottomPocket = LinearTexture(assets, "#rightBottomPocket");
  bookmarkPaper = LinearTexture(assets, "#bookmarkPaper");
  bookmarkShadow = LinearTexture(assets, "#bookmarkShadow");
  lockPieces = LinearTexture(assets, "#LockPieces");
  bookLight = LinearTexture(assets, "#bookLight");
  strapUp = LinearTexture(assets, "#StrapUp");
  strapDown = LinearTexture(assets, "#StrapDown");
  claspUp = LinearTexture(assets, "#SkobaUp");
  claspDown = LinearTexture(assets, "#SkobaDown");
  marker = LinearTexture(assets, "#InBookLayerProgress");
  markerOn = LinearTexture(assets, "#InBookLayerProgressOn");
  markerOff = LinearTexture(assets, "#InBookLayerProgressOff");
  // For example, book 1 loads "#ISpyFireKeySmall".
  static const char* const kRealms[kBookCount] = {"Earth", "Fire", "Air", "Water"};
  for (int i = 0; i < kBookCount; ++i)
    keyPictures[i] = LinearTexture(assets, std::string("#ISpy") + kRealms[i] + "KeySmall");
  for (int i = 0; i < 4; ++i)
    bookmarkSuits[i] = LinearTexture(assets, "#bookmarkSuit" + IntToString(i + 1));
}

// ---------------------------------------------------------------- story letters

void Books::PreparePageTexts() {
  // Set first, so later PageLetters calls never prepare again, even when some pages have no text.
  pageLettersPrepared = true;
  FontMap& fonts = LayoutFonts();
  const int letterHeight = fonts.FindOrInsert(kPageFont).height;
  auto letterWidth = [&fonts](char c) { return fonts.FontTextWidth(std::string(1, c), kPageFont); };
  for (int page = 0; page < kPageCount; ++page) {
    // Each page is reset first, so a missing or empty text leaves that page with empty versions.
    pageLetters[page] = LetterVersions();
    // The text resource is left as it is: the scramble works on its own copy.
    const FormattedText* text = FindFormattedText(PageText(page));
    if (!text || text->rows.empty()) continue;
    const std::string joined = JoinFirstRow(*text);
    const std::vector<std::string> runFonts = FirstRowFonts(*text);
    const int rowHeight = text->rows.front().height;
    auto layout = [&](const std::string& s) { return LayoutLetters(s, runFonts, rowHeight); };
    pageLetters[page] = ScrambleVersions(joined, layout, letterHeight, letterWidth);
  }
}

const LetterVersions& Books::PageLetters(int page) {
  if (!pageLettersPrepared) PreparePageTexts();
  // Out-of-range pages clamp, so -1 reads the first page's versions.
  return pageLetters[size_t(std::clamp(page, 0, kPageCount - 1))];
}

void Books::StartLetters(int page, int version) {
  flyingLetters.clear();
  // Bad arguments leave no letters flying, because the list was already cleared.
  if (page < 0 || page >= kPageCount || version < 0 || version >= kLetterVersions) return;
  flyingLetters = PageLetters(page)[version];
  // The copy is reset, never the prepared versions, so each run starts fresh.
  for (FlyingLetter& letter : flyingLetters) letter.Reset();
}

// ---------------------------------------------------------------- pages

std::string Books::PagePicture(int page) {
  // Integer division groups four pages per picture: pages 0..3 use right0.png and pages 4..7 use
  // right1.png.
  return ".\\textures\\Books\\Pages\\right" + IntToString(std::clamp(page, 0, kPageCount - 1) / 4) +
         ".png";
}

std::unique_ptr<Texture2D> Books::MakePageTexture(int page, int levelInPage, bool showText,
                                                  bool nextStage) {
  page = std::clamp(page, 0, kPageCount - 1);
  FrameLog::Scope noted([page] { return "book page " + IntToString(page) + " written"; });
  TexturePageWriter writer(PagePicture(page));
  if (const FormattedText* title = FindFormattedText(PageText(page) + "Title"))
    writer.DrawText(180, 440, *title);
  if (showText) {
    const int version = openbook::PageVersion(levelInPage, nextStage);
    std::vector<FontSpan> spans;
    for (const FlyingLetter& letter : PageLetters(page)[version]) {
      // At a chapter's first level (levelInPage 0) the letters are drawn where the scramble left
      // them; at later levels they are drawn at their final places.
      const Point& at = levelInPage != 0 ? letter.to : letter.from;
      FontSpan span;
      span.x = at.x;
      span.y = at.y;
      span.character = static_cast<unsigned char>(letter.letter);
      span.font = letter.font;
      spans.push_back(span);
    }
    writer.DrawSpans(180, 415, spans);
  }
  // Commit may answer null; the filter is set only on a real texture, and null is returned as is.
  std::unique_ptr<Texture2D> texture = writer.Commit();
  if (texture) texture->linearFilter = 1;
  return texture;
}

void Books::ShowPageTexture(std::unique_ptr<Texture2D> page) {
  // Overwriting previousPageTexture releases the page shown before it.
  previousPageTexture = std::move(rightPageTexture);  // null again if never made
  rightPageTexture = std::move(page);
}

Texture2D* Books::RightPage() {
  // Made on first use, so RightPage never answers null unless writing the page fails.
  if (!rightPageTexture) rightPageTexture = MakePageTexture(0, 0, true, false);
  return rightPageTexture.get();
}

Texture2D* Books::PreviousPage() {
  if (!previousPageTexture) previousPageTexture = MakePageTexture(0, 0, true, false);
  return previousPageTexture.get();
}

// ---------------------------------------------------------------- the open book

void Books::FlyAndOpenBook(int book) {
  // An out-of-range book is ignored and the current state is kept.
  if (book < 0 || book >= static_cast<int>(books.size())) return;
  flightPath.Build(book);
  openBook = book;
  flightProgress = 0.0f;
  books[book].openProgress = 0.0f;
  // bookState 2 means the book is flying in. The bookmarks' highlights and selection are cleared
  // for the new book.
  bookState = 2;
  bookmarkSwing = 0.0f;
  bookmarkHighlight.fill(0.0f);
  selectedBookmark = -1;
  Sound::GetSoundSystem().PlaySample("FlyAndOpenBook");
  Log().Print("Books: book " + IntToString(book) + " opens");
}

void Books::UpdateBookmarks(float dt) {
  // Mode 0 swings in at 2 per second, so it is fully in after 0.5 s; it then shows the bookmarks
  // and selects the current page.
  if (bookmarkMode == 0) {
    bookmarkSwing += 2.0f * dt;
    if (bookmarkSwing >= 1.0f) {
      bookmarkSwing = 1.0f;
      bookmarkMode = 2;
      selectedBookmark = pageInBook;
    }
  } else if (bookmarkMode == 1) {
    // Clearing the selection lets every highlight fade. The swing-out waits until they sum to
    // nearly zero, then sets bookmarkMode 3 and bookState 5 with the closing sound.
    selectedBookmark = -1;
    float sum = 0.0f;
    for (float h : bookmarkHighlight) sum += h;
    if (sum < 0.001f) {
      bookmarkSwing -= 2.0f * dt;
      if (bookmarkSwing <= 0.0f) {
        bookmarkSwing = 0.0f;
        bookmarkMode = 3;
        bookState = 5;
        Sound::GetSoundSystem().PlaySample("CloseAndFlyBook");
      }
    }
  }
  // Highlights live only while the book is open (bookState 1). The selected one rises and the
  // others fall at 1.5 per second, so a full change takes about 0.67 s.
  for (int i = 0; i < 4; ++i) {
    float& h = bookmarkHighlight[i];
    if (bookState != 1)
      h = 0.0f;
    else if (i == selectedBookmark)
      h = std::min(h + 1.5f * dt, 1.0f);
    else
      h = std::max(h - 1.5f * dt, 0.0f);
  }
}

void Books::AdvanceClocks(float dt) {
  menuClock += dt;
  // Each mote's clock advances at its own speed, so motes drift out of step.
  for (LightMote& mote : lightMotes) mote.Update(dt);
}
