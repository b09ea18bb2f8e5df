// The book menu's pointer: icons, books and bookmarks under it, what a click does, the
// focus with its sounds and glows, locks breaking into pieces and the tips.
#include <algorithm>
#include <cmath>

#include "books/Books.h"
#include "books/MenuMath.h"
#include "gameinfo/GameInfo.h"
#include "gui/GUIManager.h"
#include "gui/Screen.h"
#include "kernel/Controller.h"
#include "kernel/ControllerManager.h"
#include "kernel/CustomCursor.h"
#include "kernel/Faerie.h"
#include "kernel/ErrorReport.h"
#include "kernel/HtmlLog.h"
#include "kernel/Input.h"
#include "kernel/Xml.h"
#include "kernel/MessageManager.h"
#include "platform/Random.h"
#include "render/ParticleEffect.h"
#include "render/SoundSystem.h"

namespace {

// The tip opens once tipClock, which grows by dt while a tip is armed, passes this delay.
constexpr float kTipDelay = 0.75f;
// The view size flips the mouse's y and keeps the tip inside the view.
constexpr int kViewWidth = 800, kViewHeight = 600;

// Where each book's glow sits in its effect frame, on focus and on a lock break.
constexpr int kFocusGlow[4][2] = {{0, 0}, {16, -2}, {24, -8}, {4, -10}};
// Indexed by book; the same offsets as kFocusGlow with books 2 and 3 swapped.
constexpr int kBreakGlow[4][2] = {{0, 0}, {16, -2}, {4, -10}, {24, -8}};

// Half-open: the rectangle (10, 10, 5, 5) holds x and y from 10 to 14, not 15.
bool InRect(const IntRect& r, const Point& p) {
  return r.x <= p.x && p.x < r.x + r.width && r.y <= p.y && p.y < r.y + r.height;
}

// Fades a book out of its quadrant (and then opens it) or back in; it refers to the widget
// through its handle, so a widget destroyed meanwhile leaves it nothing to touch.
class BookFadeController : public IController {
 public:
  // bookMoving stays true for the controller's life; while it is set, MouseDown neither refocuses
  // nor clicks books.
  BookFadeController(Books& books, bool fadingOut, int book)
      : IController("noname"), books_(books.GetHandle()), fadingOut_(fadingOut), book_(book) {
    books.bookMoving = true;
  }
  ~BookFadeController() override {
    // Cleared only while the Books widget still exists.
    if (Books* b = Target()) b->bookMoving = false;
  }
  void Update(float dt) override {
    // t_ grows by 4 per unit of dt, so the fade ends after a quarter unit.
    t_ += 4.0f * dt;
    Books* b = Target();
    if (b && t_ <= 1.0f && book_ < static_cast<int>(b->books.size()))
      b->books[book_].fade = fadingOut_ ? 1.0f - t_ : t_;
  }
  bool IsFinished() override {
    Books* b = Target();
    if (!b) return true;
    if (t_ < 1.0f) return false;
    if (book_ >= static_cast<int>(b->books.size())) return true;
    if (!fadingOut_) {
      b->books[book_].fade = 1.0f;
      return true;
    }
    // On the end of a fade-out, every glow is finished and its handle cleared, the book's fade is
    // set to 0 and only then does FlyAndOpenBook start the flight.
    for (int i = 0; i < kBookCount; ++i)
      if (ParticleEffect* glow = b->bookGlow[i].Get()) glow->Finish();
    b->bookGlow.fill(Handle<ParticleEffect>());
    b->books[book_].fade = 0.0f;
    b->FlyAndOpenBook(book_);
    return true;
  }

 private:
  // Resolved on each call, so it is null once the widget is gone.
  Books* Target() const { return static_cast<Books*>(books_.Get()); }
  Handle<Widget> books_;
  bool fadingOut_;
  int book_;
  float t_ = 0.0f;
};

}  // namespace

// Flips y to count from the bottom: mouse y 100 gives 500.
Point Books::PointerInView() { return Point(Mouse().x, kViewHeight - Mouse().y); }

bool Books::OnBooksLayer() {
  const std::string current = Core::GetScreen().GetCurrentLayerName();
  // The Hint layer counts as the books layer, so the pointer still works under a hint.
  return current == "BooksLayer" || current == "Hint";
}

void Books::StartBookFade(int book, bool fadingOut) {
  // Hands a new controller to the controller manager; when a fade-out ends, its IsFinished opens
  // the book.
  Core::GetControllerManager().addController(new BookFadeController(*this, fadingOut, book));
}

// ---------------------------------------------------------------- pointer

void Books::MouseMove(const Point& p) {
  if (!OnBooksLayer()) return;
  // Hover is tracked only in the menu state 0; inactive icons keep their old hovered flag.
  if (bookState == 0)
    for (IconButton& icon : icons)
      if (icon.active) icon.hovered = InRect(icon.rect, p);
  HoverBookmarkAt(p);
}

void Books::HoverBookmarkAt(const Point& p) {
  hoveredBookmark = -1;
  // A bookmark is hit in x 0..52 and y strictly between 430 - 90i and 500 - 90i: bookmark 0 covers
  // y 431..499 and bookmark 1 covers 341..409. The first hit wins and activates the GUI cursor.
  if (bookState == 1 && bookmarkMode == 2 && openBook >= 0) {
    const int n = openbook::BookmarkCount(openBook, displayLevel, false);
    for (int i = 0; i < n; ++i)
      if (0 <= p.x && p.x < 53 && 430 - 90 * i < p.y && p.y < 500 - 90 * i) {
        hoveredBookmark = i;
        if (CustomCursor* cursor = GetGuiCursor()) cursor->SetActive();
        break;
      }
  }
}

bool Books::MouseDown(const Point& p) {
  EndTourIfLeft();
  // A blocked menu reports the press as not handled.
  if (blocked) return false;
  // The focus follows the pointer once a frame: a move and a press that arrive in one slow
  // frame would otherwise press the book the pointer has just left.
  if (bookState == 0 && !bookMoving) UpdateFocus(p);
  // Button 1 is the right button: it still refocuses, but never presses an icon or clicks a book
  // or bookmark.
  const bool rightButton = Mouse().button == 1;
  if (bookState == 0 && !rightButton)
    for (IconButton& icon : icons)
      if (icon.active && icon.hovered) {
        Sound::GetSoundSystem().PlaySample("ButtonClick");
        icon.pressed = true;
      }
  if (rightButton) return true;
  // A focused book takes the click in the menu state while no fade runs; otherwise the press goes
  // to the bookmarks.
  if (focusedBook >= 0 && focusedBook < static_cast<int>(books.size()) && bookState == 0 &&
      !bookMoving)
    ClickBook(focusedBook);
  else {
    // The bookmarks may have come out under a pointer that has not moved since: the press
    // finds the bookmark under it.
    HoverBookmarkAt(p);
    ClickBookmark();
  }
  return true;
}

void Books::ClickBook(int index) {
  BookElement& book = books[index];
  // A locked book only plays its sound and sets the lock jiggle and shake to 1.
  if (book.Locked()) {
    Sound::GetSoundSystem().PlaySample("ClickLockedBook");
    book.lockJiggle = book.shake = 1.0f;
    return;
  }
  pageInBook = 0;
  nextCard = index * 4;
  // By default the book opens at its first card with all four layers.
  nextLayers = 4;
  selectedBookmark = -1;
  const int page = bookmenu::PageOfLevel(displayLevel);
  // If the displayed level's page lies in this book, that page opens instead: for book 1 and page
  // 6, pageInBook is 2, the card is 6 and the layers are displayLevel % 5.
  if (page / 4 == index) {
    pageInBook = page % 4;
    nextCard = index * 4 + page % 4;
    nextLayers = displayLevel % 5;
  }
  // The shown card is set at once, so the left page shows it without a page turn.
  shownCard = nextCard;
  shownLayers = nextLayers;
  EnableMenuButtons(false);
  GameInfo& info = GetGameInfo();
  if (info.getLevel() == 0 && !info.isHintShowed("BooksFaerieSit6")) GetFaerie().Hide(false, false);
  Sound::GetSoundSystem().PlaySample("MouseOnBook");
  // The fade-out ends in FlyAndOpenBook.
  StartBookFade(index, true);
}

void Books::ClickBookmark() {
  // Ignored with no hovered bookmark, during a turn, on the page already selected or while letters
  // are still pending.
  if (hoveredBookmark < 0 || turning || hoveredBookmark == selectedBookmark || lettersPending)
    return;
  if (displayLevel % 5 == 4 && queueBusy) return;
  Sound::GetSoundSystem().PlaySample("ListingPage");
  pageInBook = hoveredBookmark;
  // Cards count four per book: bookmark 1 of book 2 gives card 9.
  nextCard = hoveredBookmark + openBook * 4;
  Log().Print("Books: the page turns to chapter " + IntToString(nextCard));
  turnPhase = 0.0f;
  turning = true;
  // No bookmark is selected during the turn; UpdatePageTurn selects pageInBook when it ends.
  selectedBookmark = -1;
  const bool current = nextCard == bookmenu::PageOfLevel(displayLevel);
  // The current page shows the layers of the game's level; any other page shows all four.
  nextLayers = current ? GetGameInfo().getLevel() % 5 : 4;
  ShowPageTexture(MakePageTexture(nextCard, nextLayers, true, !current));
}

void Books::MouseUp(const Point& /*p*/) {
  // Releases count only in the menu state 0.
  if (bookState != 0) return;
  for (IconButton& icon : icons) {
    if (!icon.active) continue;
    // A release over the icon that was pressed starts its pulse and posts IconPress with its
    // button id; pressed is cleared on each active icon either way.
    if (icon.pressed && icon.hovered) {
      icon.pulsing = true;
      icon.phase = 0.0f;
      Core::GetMessageManager().putMessage(Message("IconPress", icon.buttonId));
    }
    icon.pressed = false;
  }
}

// The turn lasts one unit of dt; at its end the next card and layers become the shown ones and the
// bookmark becomes selected.
void Books::UpdatePageTurn(float dt) {
  if (!turning) return;
  turnPhase += dt;
  if (turnPhase < 1.0f) return;
  turnPhase = 0.0f;
  turning = false;
  selectedBookmark = pageInBook;
  shownCard = nextCard;
  shownLayers = nextLayers;
}

void Books::UpdateIcons(float dt) {
  for (IconButton& icon : icons) {
    // A pulse runs phase from 0 to 2 and makes the glow a triangle: phase 0.5 and 1.5 both give
    // 0.5. At 2 the pulse ends with phase and glow at 0.
    if (icon.pulsing) {
      icon.phase += icon.speed * dt;
      if (icon.phase >= 2.0f) {
        icon.phase = 0.0f;
        icon.pulsing = false;
      }
      icon.glow = icon.phase < 1.0f ? icon.phase : 2.0f - icon.phase;
      continue;
    }
    // Without a pulse the phase climbs to 1 while the icon is held under the pointer and sinks to
    // 0 otherwise, and the glow follows it.
    if (icon.pressed && icon.hovered)
      icon.phase = std::min(icon.phase + icon.speed * dt, 1.0f);
    else
      icon.phase = std::max(icon.phase - icon.speed * dt, 0.0f);
    icon.glow = icon.phase;
  }
}

// ---------------------------------------------------------------- focus

void Books::UpdateFocus(const Point& p) {
  // BreakLock with AndFocus turns tracking off, which pins the focus.
  if (!focusTracking) return;
  const int before = focusedBook;
  focusedBook = -1;
  // With overlapping pictures the last book in the list takes the focus.
  for (int i = 0; i < static_cast<int>(books.size()); ++i) {
    const Texture2D* picture = books[i].picture.get();
    if (!picture) continue;
    const IntRect r{books[i].position.x, books[i].position.y, picture->imageWidth,
                    picture->imageHeight};
    if (InRect(r, p)) focusedBook = i;
  }
  // Sounds play only when the focus changes on the books layer: an available book plays its focus
  // samples, and a locked one fades the LockedBookSnake loop out or in.
  if (focusedBook != before && OnBooksLayer()) {
    if (before >= 0) {
      if (books[before].available)
        Sound::GetSoundSystem().PlaySample("BookOnLoseFocus");
      else
        Sound::GetSoundSystem().FadeOutTrack("LockedBookSnake", 0.3f);
    }
    if (focusedBook >= 0) {
      if (books[focusedBook].available)
        Sound::GetSoundSystem().PlaySample("BookOnFocus");
      else
        Sound::GetSoundSystem().FadeInTrack("LockedBookSnake", 0.8f, true);
    }
  }
  // With no focus, every glow is finished and those books' glow timers go back to 0.
  if (focusedBook < 0) {
    for (int i = 0; i < static_cast<int>(books.size()); ++i)
      if (ParticleEffect* glow = bookGlow[i].Get()) {
        glow->Finish();
        bookGlow[i] = Handle<ParticleEffect>();
        books[i].glowTimer = 0.0f;
      }
    return;
  }
  const int i = focusedBook;
  // A focused book gets a glow only if it has none yet and its glowTimer is above 1.
  if (bookGlow[i].Get() || books[i].glowTimer <= 1.0f) return;
  // Book 0 uses the effect BookGlow1, placed at its kFocusGlow offset.
  if (ParticleEffect* glow = bookEffectLists[i].CreateEffect("BookGlow" + IntToString(i + 1))) {
    glow->x = float(kFocusGlow[i][0]);
    glow->y = float(kFocusGlow[i][1]);
    glow->Reset();
    bookGlow[i] = glow->GetHandle();
  }
}

void Books::FinishGlows() {
  for (Handle<ParticleEffect>& handle : bookGlow)
    if (ParticleEffect* glow = handle.Get()) glow->Finish();
  // The handles are cleared after the glows are finished, so later lookups find nothing.
  bookGlow.fill(Handle<ParticleEffect>());
}

// ---------------------------------------------------------------- locks

void Books::BreakLock(int index, LockBreak member) {
  // Out-of-range indices are ignored.
  if (index < 0 || index >= static_cast<int>(books.size())) return;
  BookElement& book = books[index];
  // IfLocked leaves an available book alone; other modes break the lock even so.
  if (member == LockBreak::IfLocked && book.available) return;
  book.available = true;
  book.unlocking = true;
  book.unlockProgress = 0.0f;
  const int ax = lockPositions[index].x, ay = lockPositions[index].y;
  // Four flame pieces take atlas cells 0 to 3 at fixed offsets round the lock point, each with a
  // LockFlame effect that follows it.
  const int flames[4][3] = {{0, 10, 15}, {1, 10, -17}, {2, -15, -20}, {3, -15, 10}};
  for (const auto& f : flames)
    SpawnPiece(f[0], ax + f[1], ay + f[2], ax, ay, -1.0f, 0.0f,
               widgetEffects.CreateEffect("LockFlame"));
  for (int k = 0; k < 4; ++k) {
    // Four more plain pieces take random cells counted from 4, within 15 units of the lock point.
    const int cell = 4 + static_cast<int>(Random::Range(0, 4));
    const int x = ax - 15 + static_cast<int>(Random::Range(0, 30));
    const int y = ay - 15 + static_cast<int>(Random::Range(0, 30));
    SpawnPiece(cell, x, y, ax, ay, -1.0f, 0.0f, nullptr);
  }
  // The two clasp halves fly apart with their own pictures.
  const Texture2D* picture = book.picture.get();
  const int cx = book.position.x + (picture ? picture->imageWidth / 2 : 0);
  const int cy = book.position.y + (picture ? picture->imageHeight / 2 : 0);
  // Each clasp half flies from the book's centre at its own picture size, with a vertical speed of
  // 50, a pull of -500 and a spin of 30 to 50 in its own direction.
  auto clasp = [&](Texture2D* half, int dx, int dy, float vx, float spin) {
    if (!half) return;
    LockPiece piece;
    piece.picture = half;
    piece.x = piece.startX = float(cx + dx + half->imageWidth / 2);
    piece.y = piece.startY = float(cy + dy + half->imageHeight / 2);
    piece.vx = vx;
    piece.vy = 50.0f;
    piece.acceleration = -500.0f;
    piece.spin = spin;
    pieces.push_back(piece);
  };
  clasp(claspDown.get(), -33, -33, -30.0f, -30.0f - Random::Range(0, 20));
  clasp(claspUp.get(), -10, -27, 30.0f, 30.0f + Random::Range(0, 20));

  // AndFocus gives the book a new glow at its kBreakGlow offset, finishes any old one, and pins
  // the focus on this book.
  if (member == LockBreak::AndFocus) {
    if (ParticleEffect* glow =
            bookEffectLists[index].CreateEffect("BookGlow" + IntToString(index + 1))) {
      glow->x = float(kBreakGlow[index][0]);
      glow->y = float(kBreakGlow[index][1]);
      glow->Reset();
      if (ParticleEffect* old = bookGlow[index].Get()) old->Finish();
      bookGlow[index] = glow->GetHandle();
    }
    focusedBook = index;
    focusTracking = false;
  }
}

void Books::SpawnPiece(int cell, int x, int y, int cx, int cy, float angleHint, float delay,
                       ParticleEffect* effect) {
  LockPiece piece;
  piece.x = piece.startX = float(x);
  piece.y = piece.startY = float(y);
  // Pieces fly away from the centre: 10 units to its right gives vx 140.
  piece.vx = float(x - cx) * 14.0f;
  // The vertical speed is 150 to 250 plus 4.8 per unit of height above the centre.
  piece.vy = Random::Range(0, 100) + 150.0f + float(y - cy) * 4.8f;
  piece.acceleration = -400.0f - Random::Range(0, 100);
  // A negative hint gives a random angle over the full turn; otherwise the angle is within 5
  // degrees of the hint.
  piece.angle = angleHint >= 0.0f ? Random::Range(angleHint - 5.0f, angleHint + 5.0f)
                                  : Random::Range(-180, 180);
  piece.spin = Random::Range(-180, 180);
  // A 4 x 4 atlas read by column cell % 4 and row cell / 4 from the top: cell 5 takes u 0.25..0.5
  // and v 0.5..0.75.
  piece.region = TextureRegion{(cell % 4) * 0.25f, (cell % 4) * 0.25f + 0.25f,
                               1.0f - (cell / 4 + 1) * 0.25f, 1.0f - (cell / 4) * 0.25f};
  // life starts at the delay, and UpdatePieces leaves a piece still while its life is below 0, so
  // a negative delay makes the piece wait.
  piece.life = delay;
  if (effect) {
    effect->x = piece.x;
    effect->y = piece.y;
    effect->Reset();
    piece.effect = effect->GetHandle();
  }
  pieces.push_back(piece);
}

void Books::UpdatePieces(float dt) {
  for (LockPiece& piece : pieces) {
    piece.life += dt;
    if (piece.life < 0.0f) continue;
    ParticleEffect* effect = piece.effect.Get();
    // The effect is moved to the piece's position before this step's move.
    if (effect) {
      effect->x = piece.x;
      effect->y = piece.y;
    }
    piece.angle += piece.spin * dt;
    piece.x += piece.vx * dt;
    piece.y += piece.vy * dt;
    piece.vy += piece.acceleration * dt;
    // Each step divides vx by 1 + dt/2, so the sideways speed dies away.
    piece.vx /= 1.0f + dt / 2.0f;
    // After 0.4 units of life the opacity falls by 256 per unit, so a piece at 255 fades in about
    // one more unit.
    if (piece.life >= 0.4f) piece.opacity -= 256.0f * dt;
    if (!effect) continue;
    // Below zero the effect is finished; otherwise the effect's first emitter takes the piece's
    // opacity.
    if (piece.opacity < 0.0f)
      effect->Finish();
    else if (!effect->emitters.empty())
      effect->emitters.front().alphaFactor = piece.opacity / 255.0f;
  }
  // Pieces below zero opacity are removed after the loop.
  pieces.erase(std::remove_if(pieces.begin(), pieces.end(),
                              [](const LockPiece& p) { return p.opacity < 0.0f; }),
               pieces.end());
}

// ---------------------------------------------------------------- tips

void Books::ShowTip(int kind, int argument) {
  // Tips show only on the books layer and never while the mouse is pressed; each kind also needs
  // its own target.
  if (Core::GetScreen().GetCurrentLayerName() != "BooksLayer" || Mouse().pressed) return;
  if ((kind == 2 || kind == 3) && focusedBook < 0) return;
  if (kind == 0 && argument < 0) return;
  if (kind == 4 && (hoveredBookmark < 0 || openBook < 0)) return;
  if (kind == 5 && !(bookState == 1 && bookmarkMode == 2)) return;
  // For the same tip, an open frame keeps its clock at 0, and a tip still waiting keeps its clock
  // so the delay is not restarted each frame.
  if (kind == tipKind && argument == tipArgument) {
    if (tipFrame.IsShown()) {
      tipClock = 0.0f;
      return;
    }
    if (tipArmed) return;
  }
  std::string id;
  switch (kind) {
    case 0: id = "OpenedIconButtonTip" + IntToString(argument + 1); break;
    case 1: id = "ClosedIconButtonTip"; break;
    case 2: id = "OpenedBookTip" + IntToString(argument + 1); break;
    case 3: id = "ClosedBookTip" + IntToString(argument + 1); break;
    case 4: id = "BookSuitTip" + IntToString(argument + 1); break;
    // A nonzero argument picks BookContinueTip2.
    case 5: id = argument ? "BookContinueTip2" : "BookContinueTip1"; break;
    default: id = "BookStartTip"; break;
  }
  tipKind = kind;
  tipArgument = argument;
  tipFrame.SetText(FindFormattedText(id));
  tipArmed = true;
  tipClock = 0.0f;
}

void Books::UpdateTips(float dt) {
  tipFrame.Update(dt);
  // A hint on screen, another layer or a press disarms the tip and closes it.
  if (GetGameInfo().HintState().hintOnScreen ||
      Core::GetScreen().GetCurrentLayerName() != "BooksLayer" || Mouse().pressed) {
    tipArmed = false;
    tipFrame.Close();
    return;
  }
  const Point p = PointerInView();
  const int w = tipFrame.width, h = tipFrame.height;
  // The tip sits 10 right of the pointer unless it would pass 800, then w + 70 to the left: at x
  // 700 with w 150 it moves to 480. Vertically it moves down by h + 50 past 600.
  tipFrame.SetPosition(Point(p.x + w + 70 > kViewWidth ? p.x - w - 70 : p.x + 10,
                             p.y + h + 50 > kViewHeight ? p.y - h - 50 : p.y));
  if (tipFrame.IsShown() && !tipArmed) tipFrame.Close();

  auto nearCentre = [&p](Widget* w) {
    if (!w) return false;
    const float cx = w->x + w->width / 2.0f, cy = w->y + w->height / 2.0f;
    // Near means within a quarter of width plus height from the centre: a 100 x 40 widget gives
    // 35.
    return std::hypot(p.x - cx, p.y - cy) <= (w->width + w->height) / 4.0f;
  };
  int kind = -1, argument = 0;
  // The first match wins: icons, the focused book, a bookmark, z_Continue, then 1_LevelStart.
  const bool menu = openBook < 0 && bookState == 0;
  for (size_t i = 0; menu && kind < 0 && i < icons.size(); ++i)
    if (InRect(icons[i].rect, p)) {
      // An inactive icon gives kind 1 with argument 0; an active one gives kind 0 with its index.
      kind = icons[i].active ? 0 : 1;
      argument = icons[i].active ? static_cast<int>(i) : 0;
    }
  if (kind < 0 && menu && focusedBook >= 0 && focusedBook < static_cast<int>(books.size())) {
    kind = books[focusedBook].available ? 2 : 3;
    argument = focusedBook;
  }
  if (kind < 0 && hoveredBookmark >= 0 && openBook >= 0) {
    kind = 4;
    // The bookmark tip takes the card number, four per book.
    argument = hoveredBookmark + openBook * 4;
  }
  if (kind < 0 && bookState == 1 && bookmarkMode == 2 &&
      nearCentre(FindWidget("BooksLayer", "z_Continue"))) {
    kind = 5;
    // Argument 1 when the level is the fifth of its group.
    argument = GetGameInfo().getLevel() % 5 == 4 ? 1 : 0;
  }
  if (kind < 0 && menu && nearCentre(FindWidget("BooksLayer", "1_LevelStart"))) kind = 6;
  // With nothing under the pointer the tip is disarmed.
  if (kind < 0)
    tipArmed = false;
  else
    ShowTip(kind, argument);
  if (!tipArmed) return;
  tipClock += dt;
  // An armed tip opens once its clock passes kTipDelay.
  if (!tipFrame.IsShown() && tipClock > kTipDelay) tipFrame.Open();
}

// ---------------------------------------------------------------- hints and the menu button

bool Books::NeedFaerieSitHint(int n) {
  GameInfo& info = GetGameInfo();
  const int level = info.getLevel();
  bool due = true;
  // Each hint number is due at its own level; number 9 never is, and numbers outside 0..13 always
  // are: number 3 is due at level 7.
  switch (n) {
    case 0: due = level == 1; break;
    case 1: due = level == 4; break;
    case 2: due = level == 5; break;
    case 3: due = level >= 6; break;
    case 4: due = level == 3; break;
    case 5: due = level >= 10; break;
    case 6: due = level == 0; break;
    case 7: due = level == 20; break;
    case 8: due = level == 40; break;
    case 9: due = false; break;
    case 10: due = level == 80; break;
    case 11: due = level == 10; break;
    case 12: due = level == 70; break;
    case 13: due = level == 50; break;
    default: break;
  }
  // A due hint is needed only until BooksFaerieSit followed by its number has been shown.
  return due && !info.isHintShowed("BooksFaerieSit" + IntToString(n));
}

void Books::SendToHint(const Message& message) {
  // Without the Hint widget the message is dropped.
  if (Widget* hint = FindWidget("Hint", "Hint")) hint->AcceptMessage(message);
}

// Names 1_BackToMenu in BooksLayer to the hint as its menu button.
void Books::SetMenuButton() {
  Message message("SetMenuButton");
  message.getVariables().setString("Layer", "BooksLayer");
  message.getVariables().setString("Widget", "1_BackToMenu");
  SendToHint(message);
}

void Books::ResetMenuButton() { SendToHint(Message("ResetMenuButton")); }
