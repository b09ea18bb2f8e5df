// The bonus level's picture: the book menu or the frame with the marks, both copies with
// the patches and sparks, the twin cursor, the veil and the flying card, the completion
// text, the fairy and the help's tips; and the cards it draws on the book menu's pages.
#include <cmath>

#include "bonuslevel/BonusLevel.h"
#include "kernel/Faerie.h"
#include "kernel/Input.h"
#include "render/RenderDevice.h"

namespace {

constexpr float kPi = 3.14159265f;
// Mouse y is counted from the other edge, so the twin cursor flips it by this height: a pointer at
// y 100 is taken as 500.
constexpr int kScreenHeight = 600;

// Ornament positions in the order of the ornament pictures (the circle is drawn twice).
const Point kOrnamentAt[6] = {Point(111, 221), Point(6, 524),   Point(642, 528),
                              Point(26, 1),    Point(633, 0),   Point(260, 5)};
// The second place of ornament 0, the circle drawn twice.
const Point kSecondCircle(487, 221);
// Where the twin cursor's picture lies against the pointer.
const Point kCursorOffset(-21, -45);

// A picture of the level's own that was read and has not failed to come to the device.
bool Drawable(Texture2D& picture) {
  // The width is tested first, so a picture that was never read returns false without
  // UploadOnDemand being called.
  return picture.imageWidth > 0 && picture.UploadOnDemand();
}

// Blend mode 0 and white are restored after every drawing that changes mode or alpha, so the next
// picture is not tinted.
void NormalBlending(RenderDevice& device) {
  device.SetBlendMode(0);
  device.SetWhite();
}

// Callers scale a 0..1 fraction by 255 before passing it here.
void SetAlpha(RenderDevice& device, int alpha) { device.SetColor(Color(alpha)); }

}  // namespace

// Draws back to front: the background and both copies, the twin cursor, and the veil with the
// flying card while not playing. Above those come the completion text, the fairy and the help
// tips.
void BonusLevel::Draw() {
  RenderDevice& device = GetRenderDevice();
  DrawBackground();
  DrawCopies();
  DrawTwinCursor();
  if (state_ != kPlaying) DrawMoving();
  if (completing_) {
    completionText_.Draw();
    NormalBlending(device);
  }
  Faerie& faerie = GetFaerie();
  faerie.EnableWingSound(true);
  faerie.Draw();
  helpTips_.DrawAll();
  NormalBlending(device);
}

void BonusLevel::DrawBackground() {
  const bool bookBehind = (state_ == kAppearing && veilRising_) ||
                          (state_ == kLeaving && !veilRising_ && kind_ != 1);
  Widget* books = books_.Get();
  if (bookBehind && books) {
    // The book menu draws its page's card by asking back: this draw must not add another.
    drawGuard_ = false;
    books->Draw();
    // Set back before returning so the level's own copies draw again; DrawCardAt returns early
    // while it is false.
    drawGuard_ = true;
    NormalBlending(GetRenderDevice());
    return;
  }
  DrawFrameAndMarks();
  DrawButtons();
}

void BonusLevel::DrawButtons() {
  // Each button is visible only during its own Draw and hidden again afterwards; a button whose
  // handle is empty is skipped.
  for (const Handle<Widget>& button : {hintButton_, exitButton_}) {
    Widget* w = button.Get();
    if (!w) continue;
    w->visible = true;
    w->Draw();
    w->visible = false;
    NormalBlending(GetRenderDevice());
  }
}

void BonusLevel::DrawFrameAndMarks() {
  RenderDevice& device = GetRenderDevice();
  device.SetWhite();
  // Ornaments 1 to 5 come first, then the circle at both its places.
  for (size_t i = 1; i < ornaments_.size(); ++i) DrawPicture(ornaments_[i], kOrnamentAt[i]);
  DrawPicture(ornaments_[0], kOrnamentAt[0]);
  DrawPicture(ornaments_[0], kSecondCircle);
  DrawPicture(table_, Point(0, 0));
  const Card* card = CurrentCard();
  // One mark per difference, 36 apart in y from kMarks: with three differences they sit at
  // kMarks.y, +36 and +72.
  const int marks = card ? static_cast<int>(card->differences.size()) : 0;
  for (int k = 0; k < marks; ++k) {
    const Point at(kMarks.x, kMarks.y + 36 * k);
    // Example with flightsArrived_ 2: mark 0 is green, mark 1 is the flashing newest, and marks 2
    // and up stay red.
    if (k >= flightsArrived_) {
      DrawPicture(markRed_, at);
    } else if (k < flightsArrived_ - 1) {
      DrawPicture(markGreen_, at);
    } else {
      // The newest mark turns green with a flash.
      DrawPicture(markRed_, at);
      // Green fades in over red as newestMarkFade_ grows to 1 in Update. A second mode-2 pass
      // follows sin(fade·π), peaking at fade 0.5 and gone at 1.
      SetAlpha(device, static_cast<int>(newestMarkFade_ * 255.0f));
      DrawPicture(markGreen_, at);
      device.SetBlendMode(2);
      SetAlpha(device, static_cast<int>(std::sin(newestMarkFade_ * kPi) * 255.0f));
      DrawPicture(markGreen_, at);
      NormalBlending(device);
    }
  }
}

void BonusLevel::DrawCopies() {
  const Card* card = CurrentCard();
  if (!card) return;
  RenderDevice& device = GetRenderDevice();
  // Copy B is drawn only while playing; copy A and its patches are also drawn whenever kind_ is 1.
  if (state_ == kPlaying) DrawCardAt(kCopyB, -1, true, 1.0f);
  if (state_ == kPlaying || kind_ == 1) {
    DrawCardAt(kCopyA, -1, true, 1.0f);
    for (const Difference& d : card->differences) {
      // A found patch fades with sin(timer·π/2): 255 at timer 1, 0 at timer 0. Once Update drives
      // the timer below zero it is skipped; unfound patches draw at full white.
      if (d.found && d.fadeTimer < 0.0f) continue;
      if (d.found) SetAlpha(device, static_cast<int>(std::sin(d.fadeTimer * kPi / 2) * 255.0f));
      DrawPicture(d.picture.get(), Point(kCopyA.x + d.x, kCopyA.y + d.y));
      // Resets the alpha so the next patch is not faded.
      device.SetWhite();
    }
  }
  if (state_ == kPlaying && Drawable(dot_)) {
    DrawSparks(sparks_, dot_, clock_, Point(0, 0));
    // The same sparks are drawn a second time, shifted by kCopyB - kCopyA, so both copies show
    // them.
    DrawSparks(sparks_, dot_, clock_, PointSub(kCopyB, kCopyA));
  }
}

// Mirrors the pointer from one copy onto the other by applying the pointer's offset to the other
// copy's corner. Nothing is drawn outside both copies, during help or completion, or in any state
// but playing.
void BonusLevel::DrawTwinCursor() {
  const Card* card = CurrentCard();
  if (state_ != kPlaying || helpStep_ != 0 || completing_ || !card || !Drawable(cursor_))
    return;
  const Point pointer(Mouse().x, kScreenHeight - Mouse().y);
  const auto inside = [&](Point corner) {
    return pointer.x >= corner.x && pointer.x < corner.x + card->Width() &&
           pointer.y >= corner.y && pointer.y < corner.y + card->Height();
  };
  Point at;
  if (inside(kCopyA))
    at = PointAdd(pointer, PointSub(kCopyB, kCopyA));
  else if (inside(kCopyB))
    at = PointAdd(pointer, PointSub(kCopyA, kCopyB));
  else
    return;
  cursor_.Bind();
  // A 64 by 64 rect placed kCursorOffset from the mirrored point.
  GetRenderDevice().DrawRect(at.x + kCursorOffset.x, at.y + kCursorOffset.y, 64, 64);
}

void BonusLevel::DrawMoving() {
  RenderDevice& device = GetRenderDevice();
  // Texturing is off for the plain black veil, whose alpha is veil_·255, and is turned back on
  // before the card.
  device.EnableTexture(false);
  device.SetColor(Color(0, 0, 0, static_cast<int>(veil_ * 255.0f)));
  device.DrawRect(0, 0, 800, 600);
  device.EnableTexture(true);
  device.SetWhite();
  const Card* card = CurrentCard();
  // The flying card is drawn only when its flight paths loaded.
  if (card && flightLoaded_)
    DrawFlyingCard(*card, current_ / 4, frame_, flight_, t_, kind_, plateAlpha_);
  NormalBlending(device);
}

void BonusLevel::DrawCardAt(Point at, int layers, bool withPlate, float lastLayerAlpha) {
  const Card* card = CurrentCard();
  // While drawGuard_ is false, set by DrawBackground around the book menu's own draw, the menu's
  // request for its page card draws nothing.
  if (!drawGuard_ || !card) return;
  CardLook look;
  look.layers = layers;
  look.withPlate = withPlate;
  look.plateAlpha = plateAlpha_;
  look.lastLayerAlpha = lastLayerAlpha;
  DrawCard(*card, current_ / 4, frame_, at, look);
}

void BonusLevel::DrawCardForBook(const Message& m) {
  // Answers the book menu's request for a card on its page, only while playing or while kind_ is
  // 2.
  if (!(state_ == kPlaying || kind_ == 2)) return;
  const int* card = Variable<int>(m, "card");
  const int* layers = Variable<int>(m, "layers");
  const Point* pos = Variable<Point>(m, "pos");
  if (!card || !layers || !pos) {
    ReportOnce("DrawCard without its card, layers or pos");
    return;
  }
  if (!KnownCard(*card, "DrawCard")) return;
  const int count = static_cast<int>(cards_[size_t(*card)].layers.size());
  // A layer count above the card's own is reported and clamped below: layers 7 on a 5-layer card
  // draws 5.
  if (*layers > count)
    ReportOnce("DrawCard: card " + std::to_string(*card) + " has " + std::to_string(count) +
               " layers, not " + std::to_string(*layers));
  float lastLayerAlpha = 1.0f;
  // LastLayerAlphaFactor is optional and defaults to 1.
  if (const float* alpha = Variable<float>(m, "LastLayerAlphaFactor")) lastLayerAlpha = *alpha;
  // current_ switches to the requested card only for this draw and is restored afterwards, so the
  // level's own card stays current.
  const int shown = current_;
  current_ = *card;
  DrawCardAt(*pos, std::min(*layers, count), false, lastLayerAlpha);
  current_ = shown;
}
