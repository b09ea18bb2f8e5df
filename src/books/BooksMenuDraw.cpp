// The book menu screen: the menu's fixed drawing order and its closed books, icons, motes,
// progress marker, pieces, dark mask and veils.
#include <algorithm>

#include "books/Books.h"
#include "books/BooksDrawing.h"
#include "books/MenuMath.h"
#include "gameinfo/GameInfo.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "gui/Screen.h"
#include "kernel/ErrorReport.h"
#include "kernel/Faerie.h"
#include "render/ParticleEffect.h"
#include "render/RenderDevice.h"

namespace {

constexpr uint32_t kOpaqueBlack = 0xFF000000u;

// The screen rectangle that the open book, at rest in the middle, covers with opaque
// pixels whatever its page, bookmarks or page turn: the covers and the page block.
const IntRect kOpenBookCover(64, 64, 692, 472);

// Clamps the level to 0..255 and repeats it in red, green and blue under full alpha, so Grey(300)
// gives 0xFFFFFFFF and Grey(-5) gives 0xFF000000.
uint32_t Grey(int level) {
  const uint32_t g = static_cast<uint32_t>(std::clamp(level, 0, 255));
  return 0xFF000000u | g << 16 | g << 8 | g;
}

// Puts the clamped alpha in the top byte with zero colour channels, so BlackWithAlpha(192) gives
// 0xC0000000 and BlackWithAlpha(400) gives 0xFF000000.
uint32_t BlackWithAlpha(int alpha) {
  return static_cast<uint32_t>(std::clamp(alpha, 0, 255)) << 24;
}

// Rotation about z in degrees.
void RotateZ(RenderDevice& device, float degrees) {
  device.Rotate(Vec3(0.0f, 0.0f, 1.0f), degrees);
}

}  // namespace

// Draws back to front, so each step covers the ones before it: the menu, its pieces, the dark mask
// and the flight veil first, then the open book over the veil, the white veil over the book, the
// tip, and the fairy last of all after a return to normal blending.
void Books::Draw() {
  EndTourIfLeft();
  {
    // The HiddenArea object lives only to the end of this block, so whatever it sets up from
    // MenuHiddenByOpenBook applies to the four menu calls inside and never to the open book drawn
    // after it.
    const bookdraw::HiddenArea underTheBook(MenuHiddenByOpenBook());
    DrawMenuSteps();
    DrawEffectsAndPieces();
    DrawDarkMask();
    DrawFlightVeil();
  }
  DrawOpenBookInFlight();
  SendDrawLayerAppear();
  DrawWhiteVeil();
  tipFrame.Draw(1.0f);
  bookdraw::NormalBlending();
  DrawFairy();
}

// Draws the menu without the dark mask, the open book, the white veil, the tip or the fairy.
// Pieces come after the layer-appear message here, and both layer widgets are drawn last with
// their visibility put back as it was.
void Books::DrawMenuOnly() {
  DrawMenuSteps();
  DrawFlightVeil();
  SendDrawLayerAppear();
  DrawEffectsAndPieces();
  DrawLayerWidget("BooksLayer", "1_LevelStart", AfterDraw::kAsBefore);
  DrawLayerWidget("BooksLayer", "1_BackToMenu", AfterDraw::kAsBefore);
}

// Draws the open book over its flight veil without the menu steps, with the pieces over the book
// and the white veil on top.
void Books::DrawOpenBookOnly() {
  bookdraw::NormalBlending();
  DrawFlightVeil();
  DrawOpenBookInFlight();
  SendDrawLayerAppear();
  DrawEffectsAndPieces();
  DrawWhiteVeil();
}

// The icons go down first and the background is drawn over them, then the back-to-menu widget, the
// ring, icon shadows, the front picture, motes, closed books and the marker last, each over the
// one before.
void Books::DrawMenuSteps() {
  bookdraw::NormalBlending();
  DrawIcons();
  bookdraw::AtTextureSize(background.get(), 0, 0);
  DrawLayerWidget("BooksLayer", "1_BackToMenu");
  if (Texture2D* ring = centreRing.get())
    bookdraw::AtTextureSize(ring, 400 - ring->imageWidth / 2, 300 - ring->imageHeight / 2);
  DrawIconShadows();
  bookdraw::AtTextureSize(front.get(), 0, 0);
  DrawMotes();
  DrawClosedBooks();
  DrawMarker();
}

// Returns an empty rectangle unless hiding is switched on and openBook names a book in the list.
IntRect Books::MenuHiddenByOpenBook() const {
  if (!leaveOutHiddenMenu || openBook < 0 || openBook >= static_cast<int>(books.size()))
    return IntRect();
  // Only the book at rest: flown in, open and at its own size.
  if (flightProgress < 1.0f || books[openBook].openProgress < 1.0f || appearScale != 1.0f)
    return IntRect();
  // Reached only by a book fully flown in, fully open and drawn at scale 1, which is when
  // kOpenBookCover is covered for certain.
  return kOpenBookCover;
}

// An openBook of -1 or past the end draws nothing; otherwise the book's pose is read from the
// flight path at the current progress, with pivot on.
void Books::DrawOpenBookInFlight() {
  if (openBook >= 0 && openBook < static_cast<int>(books.size()))
    DrawOpenBook(books[openBook], flightPath.At(flightProgress), true);
}

// ---------------------------------------------------------------- icons and motes

// The buttons never overlap one another, so each picture is drawn for every button in
// turn: the same image as button by button, with one texture switch a picture, which lets
// the device batch them.
void Books::DrawIcons() {
  RenderDevice& device = GetRenderDevice();
  // Every button's substrate is drawn, active or not; only active buttons get their icon in the
  // second loop.
  for (const IconButton& icon : icons)
    bookdraw::Region(icon.substratePicture.get(), icon.rect, icon.iconRegion);
  for (const IconButton& icon : icons) {
    if (!icon.active) continue;
    device.PushMatrix();
    // The press offset is scaled by the glow: with pressOffset (2, -2) and glow 0.5 the icon moves
    // by (1, -1), and the push and pop keep that shift to this one icon.
    device.Translate(Vec3(icon.pressOffset.x * icon.glow, icon.pressOffset.y * icon.glow, 0.0f));
    bookdraw::Region(icon.iconsPicture.get(), icon.rect, icon.iconRegion);
    device.PopMatrix();
  }
}

// Cross-fades two 64 x 64 shadows by each icon's glow: the resting one at alpha 255 * (1 - glow)
// and the pressed one at 255 * glow, so glow 0.25 gives 191 and 63. Each kind is drawn for all
// icons in its own loop.
void Books::DrawIconShadows() {
  RenderDevice& device = GetRenderDevice();
  for (const IconButton& icon : icons) {
    const IntRect& r = icon.rect;
    device.SetColorWord(WhiteWithAlpha(static_cast<int>(255.0f * (1.0f - icon.glow))));
    bookdraw::Region(icon.shadowPicture.get(), IntRect(r.x - 2, r.y - 1, 64, 64), icon.iconRegion);
  }
  for (const IconButton& icon : icons) {
    const IntRect& r = icon.rect;
    device.SetColorWord(WhiteWithAlpha(static_cast<int>(255.0f * icon.glow)));
    bookdraw::Region(icon.pressedShadowPicture.get(), IntRect(r.x + 1, r.y - 2, 64, 64),
                     icon.iconRegion);
  }
  // Puts the colour back to white so the next picture is not tinted with the last shadow's alpha.
  device.SetWhite();
}

void Books::DrawMotes() {
  Texture2D* picture = moteTexture.get();
  // Without the mote texture nothing is drawn and the blend mode is left untouched.
  if (!picture) return;
  RenderDevice& device = GetRenderDevice();
  // All motes share blend mode 2 and one bound texture; mode 0 comes back after the loop.
  device.SetBlendMode(2);
  picture->Bind();
  for (const LightMote& mote : lightMotes) {
    const float x = mote.X(), y = mote.Y();
    const int opacity = mote.Opacity();
    device.SetColorWord(bookmenu::MoteColour(opacity, y));
    device.PushMatrix();
    device.Translate(Vec3(x, y, 0.0f));
    // Each mote turns 5 degrees per unit of its own t.
    RotateZ(device, 5.0f * mote.t);
    device.Scale(bookmenu::MoteScale(mote, opacity));
    // The quad is centred on the image's visible size but spans the padded size, so the image's
    // centre sits on the mote: a 30 x 30 image in a 32 x 32 texture gives the rectangle (-15, -15,
    // 32, 32).
    const IntRect rect(-(picture->imageWidth / 2), -(picture->imageHeight / 2),
                       picture->paddedWidth, picture->paddedHeight);
    // Motes that bookdraw::Hidden reports are skipped; the push and pop still run, so the matrix
    // stack stays balanced.
    if (!bookdraw::Hidden(rect)) device.DrawRect(rect);
    device.PopMatrix();
  }
  device.SetBlendMode(0);
  device.SetWhite();
}

// ---------------------------------------------------------------- closed books

void Books::DrawClosedBooks() {
  // The open book is left out here because DrawOpenBookInFlight draws it.
  for (int i = 0; i < static_cast<int>(books.size()); ++i)
    if (i != openBook) DrawClosedBook(i);
}

// Builds the book's frame at its picture centre, draws the dark halo, then the shadow and the book
// under shake and wobble, and the lock in the shake frame alone.
void Books::DrawClosedBook(int index) {
  RenderDevice& device = GetRenderDevice();
  BookElement& book = books[index];
  const float T = menuClock;
  Texture2D* picture = book.picture.get();
  // Without a picture the sizes are 0, so the frame sits at the book's position itself.
  const int w = picture ? picture->imageWidth : 0, h = picture ? picture->imageHeight : 0;

  // The book's particle effects take the book's fade as their alpha, so they fade out and in with
  // it.
  bookEffectLists[index].ForEach([&book](ParticleEffect& effect) { effect.SetAlpha(book.fade); });
  device.PushMatrix();
  // A book at (100, 50) with a 200 x 300 picture gets its frame at (200, 200).
  device.Translate(Vec3(float(book.position.x + w / 2), float(book.position.y + h / 2), 0.0f));

  const bookmenu::BookLight light = bookmenu::BookLightAt(T, book.lift, book.fade);
  device.SetColorWord(BlackWithAlpha(light.a2));
  device.PushMatrix();
  // The halo is stretched more in y than in x: at light.w 0 the 256-unit quad covers 448 x 640.
  device.ScaleXYZ(light.w + 1.75f, light.w + 2.5f, 1.0f);
  const IntRect haloRect(-128, -128, 256, 256);
  if (Texture2D* halo = bookLight.get()) {
    halo->Bind();
    if (!bookdraw::Hidden(haloRect)) device.DrawRect(haloRect);
  }
  device.PopMatrix();
  device.SetWhite();

  // The shake turns everything drawn after it in this frame: shadow, book, effects and lock.
  RotateZ(device, bookmenu::ShakeAngle(book.shake));
  // The lift moves the book by +d and the shadow by -(d/2 + 5) on both axes: at lift 1 the book
  // shifts (4, 4), the shadow (-7, -7), and the shadow grows to 1.05.
  const float d = 4.0f * book.lift;
  const float wobble =
      bookmenu::WobbleAngle(index == focusedBook, book.Locked(), book.wobble, book.shake, T);
  device.PushMatrix();
  device.Translate(Vec3(-(d / 2.0f) - 5.0f, -(d / 2.0f) - 5.0f, 0.0f));
  RotateZ(device, wobble);
  device.Scale(book.lift * 0.05f + 1.0f);
  bookdraw::CentredAtPictureSize(shared.shadow.get());
  device.PopMatrix();

  // The lifted, wobbling book; its lock hangs in the frame of the shake alone.
  device.PushMatrix();
  device.Translate(Vec3(d, d, 0.0f));
  RotateZ(device, wobble);
  // A locked or unlocking book is tinted the grey LockedGrey picks from its unlock progress; the
  // light picture then gets its own colour.
  const bool grey = book.Locked() || book.unlocking;
  if (grey) device.SetColorWord(Grey(bookmenu::LockedGrey(book.unlocking, book.unlockProgress)));
  bookdraw::CentredAtPictureSize(picture);
  device.SetColorWord(WhiteWithAlpha(light.a1));
  bookdraw::CentredAtPictureSize(book.lightPicture.get());
  device.SetWhite();
  device.PushMatrix();
  // The effects hang at (5.5, 20) at half size inside the wobble frame, so they wobble with the
  // book.
  device.Translate(Vec3(5.5f, 20.0f, 0.0f));
  device.Scale(0.5f);
  bookEffectLists[index].DrawAll();
  device.PopMatrix();
  device.PopMatrix();
  // Alpha blending and blend mode 0 are set again after the effects, before the straps and lock.
  device.SetAlphaBlend(true);
  device.SetBlendMode(0);

  // The lock is drawn after the wobble frame is popped, so only the shake and the book's centre
  // move it.
  if (book.Locked() || book.unlocking) DrawStrapsAndLock(book);
  device.PopMatrix();
  device.SetWhite();
}

// While unlocking, only the straps are drawn: u reaches 1 at half the unlock progress. At progress
// 0.25, u is 0.5, alpha is 128 and the upper strap moves by (15, 25) while the lower one moves the
// opposite way.
void Books::DrawStrapsAndLock(const BookElement& book) {
  RenderDevice& device = GetRenderDevice();
  const int shift = book.lockShift;
  if (book.unlocking) {
    const float u = std::min(2.0f * book.unlockProgress, 1.0f);
    device.SetColorWord(WhiteWithAlpha(255 - static_cast<int>(255.0f * u)));
    device.PushMatrix();
    device.Translate(Vec3(30.0f * u, 50.0f * u, 0.0f));
    bookdraw::AtTextureSize(strapUp.get(), shift + 8, 50);
    device.PopMatrix();
    device.PushMatrix();
    device.Translate(Vec3(-30.0f * u, -50.0f * u, 0.0f));
    bookdraw::AtTextureSize(strapDown.get(), shift - 76, -121);
    device.PopMatrix();
    device.SetWhite();
    return;
  }
  // A locked book shows the strap, then the lock shadow and the lock squashed by LockSquash about
  // the point (44, -21).
  bookdraw::AtTextureSize(strap.get(), shift - 77, -121);
  const float m = bookmenu::LockSquash(book.lockJiggle);
  device.PushMatrix();
  // The shadow's pivot also moves by -20m on both axes, and the shadow grows in y by m and turns
  // -15m degrees; at m 0.2 it stretches to 1.2 and turns -3 degrees.
  device.Translate(Vec3(44.0f - 20.0f * m, -21.0f - 20.0f * m, 0.0f));
  device.ScaleXYZ(1.0f, 1.0f + m, 1.0f);
  RotateZ(device, -15.0f * m);
  device.Translate(Vec3(-44.0f, 21.0f, 0.0f));
  bookdraw::AtTextureSize(lockShadow.get(), shift + 12, -100);
  device.PopMatrix();
  device.PushMatrix();
  device.Translate(Vec3(44.0f, -21.0f, 0.0f));
  // The lock itself shrinks in y by m and turns the other way, so at m 0.2 it is 0.8 tall and
  // turned 3 degrees.
  device.ScaleXYZ(1.0f, 1.0f - m, 1.0f);
  RotateZ(device, 15.0f * m);
  device.Translate(Vec3(-44.0f, 21.0f, 0.0f));
  bookdraw::AtTextureSize(lock.get(), shift + 17, -95);
  device.PopMatrix();
  // The lock stuff is drawn last, outside both squash frames.
  bookdraw::AtTextureSize(lockStuff.get(), shift + 25, -33);
}

// ---------------------------------------------------------------- progress marker

void Books::DrawMarker() {
  Texture2D* base = marker.get();
  Texture2D* on = markerOn.get();
  Texture2D* off = markerOff.get();
  // Nothing is drawn unless all three marker pictures are loaded.
  if (!base || !on || !off) return;
  RenderDevice& device = GetRenderDevice();
  const bookmenu::MarkerPlacement m = bookmenu::PlaceMarker(
      icons, markerLevel, GetGameInfo().getLevel(), markerMove, markerMoveTime);
  // The marker grows with m.s: s 1 gives 1.25.
  const float k = 1.0f + 0.25f * m.s;
  const int W = on->imageWidth, H = on->imageHeight;
  // Turns and scales about the centre of the on picture; both the shadow and the marker use it, so
  // they match.
  auto turnAndScale = [&] {
    device.Translate(Vec3(W / 2.0f, H / 2.0f, 0.0f));
    RotateZ(device, m.angle);
    device.Scale(k);
    device.Translate(Vec3(-W / 2.0f, -H / 2.0f, 0.0f));
  };

  device.PushMatrix();
  device.Translate(Vec3(m.x, m.y, 0.0f));
  // The shadow darkens less and moves further as s grows: s 1 gives alpha 128 and an offset of (5,
  // -7).
  device.SetColorWord(BlackWithAlpha(192 - static_cast<int>(64.0f * m.s)));
  device.PushMatrix();
  device.Translate(Vec3(5.0f * m.s, -7.0f * m.s, 0.0f));
  turnAndScale();
  base->BindAlpha();
  base->DrawAt(Point(0, 0));
  device.PopMatrix();

  device.SetWhite();
  turnAndScale();
  // The white base is drawn in the turned frame kept from the second turnAndScale, which the final
  // pop undoes.
  bookdraw::AtTextureSize(base, 0, 0);
  // Lower-left, upper-left, upper-right, lower-right; halves rounded toward zero.
  const int xs[4][2] = {{0, W / 2}, {0, W / 2}, {W / 2 + 1, W}, {W / 2 + 1, W}};
  // With W 64 the left quarters span columns 0..32 and the right ones 33..64.
  const int ys[4][2] = {{0, H / 2}, {H / 2 + 1, H}, {H / 2 + 1, H}, {0, H / 2}};
  for (int q = 0; q < 4; ++q) {
    const IntRect rect(xs[q][0], ys[q][0], xs[q][1] - xs[q][0], ys[q][1] - ys[q][0]);
    // Converts the quarter's pixel bounds to texture coordinates of the given picture's padded
    // size: columns 33..64 of a 128-wide texture give u 0.258..0.5.
    auto regionOf = [&](const Texture2D& t) {
      return TextureRegion{float(xs[q][0]) / t.paddedWidth, float(xs[q][1]) / t.paddedWidth,
                           float(ys[q][0]) / t.paddedHeight, float(ys[q][1]) / t.paddedHeight};
    };
    // Each quarter shows the off picture, then the on picture at onAlpha, then a blend mode 2
    // flash at flashAlpha, each only when its alpha is above 0.
    bookdraw::Region(off, rect, regionOf(*off));
    const bookmenu::QuarterLook look =
        bookmenu::QuarterOf(q, m.litQuarters, allSegmentsLight, allSegmentsLightTime,
                            newSegmentLight, newSegmentLightTime);
    if (look.onAlpha > 0) {
      device.SetColorWord(WhiteWithAlpha(look.onAlpha));
      bookdraw::Region(on, rect, regionOf(*on));
    }
    if (look.flashAlpha > 0) {
      device.SetBlendMode(2);
      device.SetColorWord(WhiteWithAlpha(look.flashAlpha));
      bookdraw::Region(on, rect, regionOf(*on));
      device.SetBlendMode(0);
    }
    // White is set before the next quarter so its off picture is not tinted.
    device.SetWhite();
  }
  device.PopMatrix();
}

// ---------------------------------------------------------------- pieces, mask, veils

void Books::DrawEffectsAndPieces() {
  RenderDevice& device = GetRenderDevice();
  // Widget effects go under all the pieces.
  widgetEffects.DrawAll();
  device.SetAlphaBlend(true);
  device.SetBlendMode(0);
  // Pieces with a picture of their own first, then the cells of the pieces atlas.
  auto draw = [&](const LockPiece& piece) {
    device.SetColorWord(WhiteWithAlpha(static_cast<int>(piece.opacity)));
    device.PushMatrix();
    device.Translate(Vec3(piece.x, piece.y, 0.0f));
    RotateZ(device, piece.angle);
    if (piece.picture)
      bookdraw::CentredAtPictureSize(piece.picture);
    else
      bookdraw::Region(lockPieces.get(), IntRect(-32, -32, 64, 64), piece.region);
    device.PopMatrix();
  };
  // Pieces with their own picture are drawn in a first loop and the atlas cells in a second, so
  // the atlas texture is drawn in one run.
  for (const LockPiece& piece : pieces)
    if (piece.picture) draw(piece);
  for (const LockPiece& piece : pieces)
    if (!piece.picture) draw(piece);
  device.SetWhite();
}

void Books::DrawDarkMask() {
  Texture2D* mask = darkMask.get();
  // No mask texture, or no quads for the reached books and reveal progress, draws nothing.
  if (!mask) return;
  const std::vector<bookmenu::DarkMaskQuad> quads =
      bookmenu::DarkMaskQuads(reachedBooks, revealProgress);
  if (quads.empty()) return;
  RenderDevice& device = GetRenderDevice();
  device.SetBlendMode(1);
  mask->modulate = 0;  // the mask's colour plus the current colour
  for (const bookmenu::DarkMaskQuad& q : quads) {
    // Each quad's grey sets the colour that blend mode 1 adds to the mask.
    device.SetColorWord(Grey(q.grey));
    bookdraw::Region(mask, q.rect, q.region);
  }
  device.SetBlendMode(0);
  device.SetWhite();
}

void Books::DrawFlightVeil() {
  // Its alpha grows with the flight: progress 0.5 gives 96 and the full flight 192. It is drawn
  // even at alpha 0, unlike the white veil.
  bookdraw::Veil(BlackWithAlpha(static_cast<int>(flightProgress * 192.0f)), IntRect(0, 0, 800, 600));
}

void Books::DrawWhiteVeil() {
  // A whiteVeil of 0.4 gives alpha 102; at 0 nothing is drawn.
  const int alpha = static_cast<int>(whiteVeil * 255.0f);
  if (alpha > 0) bookdraw::Veil(WhiteWithAlpha(alpha), IntRect(0, 0, 800, 600));
}

void Books::DrawFairy() {
  // Turns the wing sound on each frame that the white veil is gone and the FaerieBlockFade layer
  // is current.
  if (whiteVeil <= 0.0f && Core::GetScreen().GetCurrentLayerName() == "FaerieBlockFade")
    GetFaerie().EnableWingSound(true);
  GetFaerie().Draw();
  bookdraw::NormalBlending();
}

// ---------------------------------------------------------------- layer widgets

Widget* Books::FindWidget(const std::string& layerName, const std::string& widgetName) {
  // A missing widget is logged once for each layer and name pair: the set's insert reports true
  // only the first time.
  Widget* widget = Core::GetGUIManager().FindWidget(layerName, widgetName);
  if (!widget && reportedMissing_.insert(layerName + "/" + widgetName).second)
    LogError("Books: no widget " + widgetName + " in layer " + layerName);
  return widget;
}

// The widget is forced visible for its draw. Afterwards kAsBefore brings back its old visibility
// and any other value leaves it hidden, even if it was visible before.
void Books::DrawLayerWidget(const std::string& layer, const std::string& name, AfterDraw after) {
  Widget* widget = FindWidget(layer, name);
  if (!widget) return;
  const bool wasVisible = widget->visible;
  widget->visible = true;
  widget->Draw();
  widget->visible = after == AfterDraw::kAsBefore && wasVisible;
  // Normal blending is set again after the widget draws, for the pictures that follow.
  bookdraw::NormalBlending();
}

void Books::SendDrawLayerAppear() {
  // Without the BonusLevel widget nothing is sent.
  if (Widget* bonus = FindWidget("BonusLevel", "BonusLevel"))
    bonus->AcceptMessage(Message("DrawLayerAppear"));
}
