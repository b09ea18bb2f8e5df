#pragma once
#include <array>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "books/BookActions.h"
#include "books/BookRecords.h"
#include "books/BooksFiles.h"
#include "books/OpenBookMath.h"
#include "books/PageTexts.h"
#include "gui/PopupFrame.h"
#include "gui/Widget.h"
#include "kernel/Spline.h"
#include "faerie/Skeleton.h"
#include "render/AseMesh.h"
#include "render/Effects.h"

class TiXmlElement;

// The three-dimensional book menu: four books on one screen, one per realm and quadrant,
// the chapter icons with the progress marker, and the chosen book flown out and opened on
// its chapter page. This part holds the widget's records and state, builds what it draws
// from and draws it; the update, the pointer and the messages drive the state.
//
// Drawing happens in the 800 x 600 view (y up) with the world matrix selected; every draw
// sets the states it needs and leaves alpha blending and opaque white behind.
class Books : public Widget {
 public:
  // Reads "BooksIcons.xml" and "BooksData.xml", takes its pictures and meshes from assets
  // and prepares the story letters of the sixteen pages.
  explicit Books(const std::string& name, BooksAssets& assets = ResourceBooksAssets());
  Books(const std::string& name, const TiXmlElement& element);
  ~Books() override;

  // ---- Data files ----
  // The sixteen chapter icons of "BooksIcons.xml".
  void LoadBooksIcons(BooksAssets& assets = ResourceBooksAssets());
  // The four books of "BooksData.xml", the art they share and their lock positions.
  void LoadBooksData(BooksAssets& assets = ResourceBooksAssets());

  // ---- Drawing ----
  // The whole menu in its fixed order: icons, background, back button, ring, icon shadows,
  // front, motes, closed books, marker, effects and pieces, dark mask, flight veil, open
  // book, the appearing card layer, white veil, tip frame, fairy.
  void Draw() override;
  // The menu alone (no dark mask, open book, white veil, tip frame or fairy), with the start
  // and back buttons on top.
  void DrawMenuOnly();
  // The flight veil, the open book, the appearing card layer, the effects and pieces and the
  // white veil.
  void DrawOpenBookOnly();
  // The book in three dimensions at a pose; pivot turns it about its middle.
  void DrawOpenBook(BookElement& book, const openbook::BookPose& pose, bool pivot);

  // ---- The open book ----
  // Fills the flight path of the book and starts its flight.
  void FlyAndOpenBook(int book);
  // The swing and highlights of the bookmarks (modes 0 to 3).
  void UpdateBookmarks(float dt);
  // The right-hand page of a chapter: its picture, title and, with showText, the letters
  // of the version for levelInPage (at their places, or where the scramble left them at
  // the chapter's first level).
  // The picture a page's texture is written on.
  static std::string PagePicture(int page);
  std::unique_ptr<Texture2D> MakePageTexture(int page, int levelInPage, bool showText,
                                              bool nextStage);
  // A new page texture shown; the one shown before becomes the previous one (for a page
  // turn) and the one before that is released.
  void ShowPageTexture(std::unique_ptr<Texture2D> page);
  // The shown and the previous page; until a page is shown both are chapter 0's first page,
  // made when first drawn (most runs show another page before any book opens).
  Texture2D* RightPage();
  Texture2D* PreviousPage();
  // The scrambled versions of the sixteen story lines.
  void PreparePageTexts();
  // A page's versions, every page's prepared on the first call (the book menu comes long
  // after the screens are built).
  const LetterVersions& PageLetters(int page);
  // The letters of a page's version start flying.
  void StartLetters(int page, int version);

  // Per-frame clocks the drawing reads (the menu clock, motes and letters).
  void AdvanceClocks(float dt);

  // ---- Pointer, focus, locks and tips ----
  // Points are in the 800 x 600 view, y up.
  bool MouseDown(const Point& p) override;
  void MouseUp(const Point& p) override;
  void MouseMove(const Point& p) override;
  void Update(float dt) override;
  void AcceptMessage(const Message& message) override;
  // The focused book follows the pointer, with its sounds and glow.
  void UpdateFocus(const Point& p);
  void UpdatePageTurn(float dt);
  void UpdateIcons(float dt);
  // The book timers, the opening and closing and the flight (only on the book menu).
  void UpdateBooks(float dt);
  // Plain: no availability test, no glow or focus (the key delivery's break).
  enum class LockBreak { AndFocus, IfLocked, Plain };
  void BreakLock(int book, LockBreak member);
  void SpawnPiece(int cell, int x, int y, int cx, int cy, float angleHint, float delay,
                  ParticleEffect* effect);
  void UpdatePieces(float dt);
  void ShowTip(int kind, int argument);
  void UpdateTips(float dt);
  bool NeedFaerieSitHint(int n);
  void SetMenuButton();
  void ResetMenuButton();
  // A book fades out of its quadrant (then flies open) or back into it, over 0.25 s.
  void StartBookFade(int book, bool fadingOut);
  // The pointer in the view (y up), as the application has it now.
  static Point PointerInView();

  // ---- The presentation ----
  // The presentation plays the menu through its own messages and updates (breaking every
  // lock, freezing the focus, opening a book). The menu as it stood is kept aside at its
  // first message and given back as soon as anything else uses the widget while the
  // presentation's layer is not the current one.
  void BeginTour();
  void EndTourIfLeft();
  static bool IsTourMessage(const Message& message);
  // The book the cards step opens and the card it shows on its page.
  static constexpr int kTourBook = 2;
  static constexpr int kTourCard = 8;
  // That book's pictures (its cover's group) and the card's come a few a frame before the
  // step opens it: read when first drawn, they would hold up its first frame.
  void PrepareCardsTour();

  // ---- Action queue and level-completion view ----
  // Fills the queue of the scene on the open book and starts it.
  void BuildView(bool afterLevel, bool resumeBonus);
  void StartNextAction();
  void RunAction(float dt);
  // Answers whether the message ends there (a wait that swallows it).
  bool WaitCheck(const Message& message);
  // A "CloseBook" that comes while the queue still has a wait for it ahead is held for that
  // wait (answers whether it was held).
  bool HoldCloseBook(const Message& message);
  // The flying story letters; the end of a run rebuilds the page and may start a story.
  void LettersStep(float dt);
  // Story 0, 1, 4 or 3 when due, else the fairy hides.
  void StoryCheck();

  // ---- The fairy's stories and talks ----
  // Plays story n once per player (answers whether it started).
  bool StartStory(int n);
  void StartFinalStory();
  void ShowISpyReminder();
  void StartWriting();
  // The writing gesture's number (1 or 2) from a 15-bit random value.
  static int WritingDigit(int r);

  // ---- Key delivery ----
  void StartKeyFlight();
  void KeyStep();
  void DestroyLockAfterFaerie();
  // The key's path to book k's lock (x keys shifted by the book's lockShift).
  void BuildKeyPath(int book);

  std::vector<BookAction> actionQueue;
  SplinePath<float> keyPathX, keyPathY;
  // The wand's appearance slots as the key flight found them.
  struct WandSlot {
    BoneTexture texture;
    bool mirrorH = false;
    float extentU = 1.0f, scaleX = 1.0f, scaleY = 1.0f;
  };
  std::array<WandSlot, Bone::kAppearances> savedWand;
  bool wandSaved = false;

  // Glow of each closed book (in bookEffectLists), or none.
  std::array<Handle<ParticleEffect>, kBookCount> bookGlow;
  // The last steps of the two presentations (-1: none yet).
  int lastPresentationStep = -1, lastCardsStep = -1;

  // ---- Records ----
  std::vector<BookElement> books;
  std::vector<IconButton> icons;
  SharedBookArt shared;
  std::array<Point, kBookCount> lockPositions = DefaultLockPositions();
  std::vector<LightMote> lightMotes;
  std::vector<LockPiece> pieces;
  // Each closed book's glow (drawn with the book, faded with it).
  std::array<EffectList, kBookCount> bookEffectLists;
  EffectList widgetEffects;
  EffectList leftPageEffects;
  PopupFrame tipFrame;

  // ---- State ----
  int bookState = 0;  // 0 menu, 2 flying in, 4 opening, 1 open, 5 closing, 3 flying back
  int openBook = -1;
  float flightProgress = 0.0f;
  openbook::FlightPath flightPath;
  float appearScale = 1.0f;
  int focusedBook = -1;
  int hoveredBookmark = -1;
  bool focusTracking = true;
  int bookmarkMode = 3;  // 0 swinging in, 1 swinging out, 2 shown, 3 gone
  float bookmarkSwing = 0.0f;
  std::array<float, 4> bookmarkHighlight{};
  int pageInBook = 0;
  int selectedBookmark = 0;
  int nextCard = 0, nextLayers = 0;
  int shownCard = 0, shownLayers = 0;
  int displayLevel = 0;
  int markerLevel = 0;
  bool blocked = false;
  bool bookMoving = false;
  bool lettersPending = false, lettersRunning = false;
  bool continueAfterLetters = true;
  int currentAction = -1;
  bool queueBusy = false;
  bool closeBookHeld = false;
  float whiteVeil = 0.0f;
  // The menu leaves out what the open book at rest covers (the picture is the same; off
  // only to compare).
  bool leaveOutHiddenMenu = true;
  bool resourcesUploaded = false;
  float revealProgress = 0.0f;
  int reachedBooks = 0;
  float menuClock = 0.0f;
  bool newSegmentLight = false;
  float newSegmentLightTime = 0.0f, newSegmentLightSpeed = 0.0f;
  bool lastLayerAppear = false;
  float lastLayerAppearClock = 0.0f, lastLayerAppearSpeed = 0.0f;
  bool allSegmentsLight = false;
  float allSegmentsLightTime = 0.0f;
  bool markerMove = false;
  float markerMoveTime = 0.0f;
  bool newBookmark = false;
  float newBookmarkSwing = 0.0f;
  bool keyFlight = false;
  bool turning = false;
  float turnPhase = 0.0f;
  int tipKind = -1, tipArgument = -1;
  bool tipArmed = false;
  float tipClock = 0.0f;
  SplinePath<float> easing;  // keys 0, 0, 1: the opacity of the newest card layer

  // The story letters: pageLetters[page][version], and the ones flying now.
  std::array<LetterVersions, kPageCount> pageLetters;
  bool pageLettersPrepared = false;
  std::vector<FlyingLetter> flyingLetters;

  // ---- Pictures and meshes ----
  TextureRef darkMask, centreRing, strap, lock, lockShadow, lockStuff, background, front;
  TextureRef leftPage, bottomPocket, bookmarkPaper, bookmarkShadow, lockPieces, bookLight;
  TextureRef strapUp, strapDown, claspUp, claspDown;
  TextureRef marker, markerOn, markerOff;
  std::array<TextureRef, 4> bookmarkSuits;
  // The small keys the fairy carries to each book's lock, in book order.
  std::array<TextureRef, kBookCount> keyPictures;
  TextureRef moteTexture;  // "textures\particles\light.jpg", owned
  std::unique_ptr<Texture2D> rightPageTexture, previousPageTexture;  // null: not made yet
  AseMesh pageMesh;

 private:
  void LoadPictures(BooksAssets& assets);
  // Steps of Draw: the menu's steps 1 to 9 (icons to marker), shared with DrawMenuOnly.
  void DrawMenuSteps();
  // The open book where its flight has brought it, when a book is out.
  void DrawOpenBookInFlight();
  // The screen rectangle the open book will cover with opaque pixels this frame (empty
  // while it flies, opens, closes or is scaled).
  IntRect MenuHiddenByOpenBook() const;
  void DrawIcons();
  void DrawIconShadows();
  void DrawMotes();
  void DrawClosedBooks();
  void DrawClosedBook(int index);
  void DrawStrapsAndLock(const BookElement& book);
  void DrawMarker();
  void DrawEffectsAndPieces();
  void DrawDarkMask();
  void DrawFlightVeil();
  void DrawWhiteVeil();
  void DrawFairy();
  // Steps of DrawOpenBook.
  void DrawOpenBookShadow(const openbook::BookPose& pose, const BookElement& book, bool pivot);
  void DrawRightPage();
  void DrawPocketAndContinue();
  // The inside of the cover; the shown page has the bookmarks, effects and highlights.
  void DrawLeftPage(const BookElement& book, int card, int layers, bool shownPage);
  void DrawBookmarks(float swing, bool highlightsOnly);
  void DrawFlyingLetters();
  void SendDrawCard(int card, int layers, bool layerAppearing);
  // Looks a widget up by layer and name; a missing one is logged once and answers null.
  Widget* FindWidget(const std::string& layer, const std::string& name);
  // Draws a widget of a layer through its own draw operation. The menu's own buttons stay
  // hidden from their layer afterwards; the presentation's partial draw leaves each widget
  // as visible as it was (the start button is the layer's to draw, under the background).
  enum class AfterDraw { kHidden, kAsBefore };
  void DrawLayerWidget(const std::string& layer, const std::string& name,
                       AfterDraw after = AfterDraw::kHidden);
  void SendDrawLayerAppear();
  void ClickBook(int book);
  void ClickBookmark();
  // The bookmark under p, when the open book shows its bookmarks.
  void HoverBookmarkAt(const Point& p);
  void UpdateView();
  void InitViewFromMainMenu();
  void UpdateFlight(float dt);
  void UpdateClocks(float dt);
  void SetContinueActive(bool active);
  void EnableMenuButtons(bool enable);
  void SendToHint(const Message& message);
  void HideFaerie();
  void FinishGlows();
  bool MessageEnds(const Message& m);
  void BonusLevelCompleted();
  // The hint of a story step; the step's target is this widget.
  Handle<Widget> Self() { return GetHandle(); }
  // Runs on the book menu (or over it, with the hint box).
  static bool OnBooksLayer();

  // What the presentation changes, as it was before it began.
  struct TourSnapshot {
    struct BookPose {
      bool available = false, unlocking = false;
      float unlockProgress = 0.0f, fade = 1.0f, openProgress = 0.0f, lift = 0.0f;
      float glowTimer = 0.0f;
    };
    std::vector<BookPose> books;
    int bookState = 0, openBook = -1, focusedBook = -1;
    bool focusTracking = true;
    float flightProgress = 0.0f;
    openbook::FlightPath flightPath;
    int bookmarkMode = 3;
    float bookmarkSwing = 0.0f;
    std::array<float, 4> bookmarkHighlight{};
    int pageInBook = 0, selectedBookmark = 0;
    int nextCard = 0, nextLayers = 0, shownCard = 0, shownLayers = 0;
    bool lastLayerAppear = false;
    float lastLayerAppearClock = 0.0f, lastLayerAppearSpeed = 0.0f;
    float appearScale = 1.0f;
  };
  std::unique_ptr<TourSnapshot> tour_;

  std::set<std::string> reportedMissing_;
};
