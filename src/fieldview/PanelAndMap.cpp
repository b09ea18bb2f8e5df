// The field's frame in screen space: the bottom panel with the bonus slots and texts, the
// test-tube timer at the right edge with its bubbles, surface and low-time warning, the
// overview map that slides up over the field, and the guide arrow.
#include <algorithm>
#include <cmath>

#include "fieldview/FieldView.h"
#include "fieldview/FieldDrawing.h"
#include "kernel/Input.h"
#include "kernel/Interpolation.h"
#include "kernel/Xml.h"

using namespace field_draw;

namespace {

constexpr float kMapUnitsPerPixel = 0.72727275f;  // 32 map units per 44-pixel cell
constexpr int kMapFrameInset = 20;  // the map picture's border, which the view's frame keeps off

// The window of chip kind k on the 256-pixel chip atlas (five 44-pixel tiles a row).
void DrawChipPicture(int kind) {
  // uLeft picks the tile's column, and rows count down from the top of the atlas because v grows
  // upward. For example, kind 7 is column 2 and row 1, so uLeft = 88/256 and vBottom = 1 - 88/256
  // = 0.65625.
  const float uLeft = 44.0f * (kind % 5) / 256.0f;
  const float vBottom = 1.0f - (44.0f * (kind / 5) + 44.0f) / 256.0f;
  // 0.171875 is 44/256, one tile's width in texture space. The quad is centred on the origin, so
  // callers place and scale it with the current matrix.
  Device().DrawRectRegion(IntRect(-22, -22, 44, 44), uLeft, uLeft + 0.171875f, vBottom, vBottom + 0.171875f);
}

}  // namespace

// Draws the panel back to front: frame pictures, the tube, the chip kinds of each slot, the slots
// and the flying bonus, then the texts. The colour goes back to opaque white after each tinted
// draw.
void FieldView::DrawPanel() const {
  RenderDevice& device = Device();
  SetOpaqueWhite();
  // 1. The frame pictures.
  const int downHeight = pictures.panelDownTexture ? pictures.panelDownTexture->imageHeight : 0;
  if (Bind(pictures.panelDownTexture.get())) DrawAtTextureSize(*pictures.panelDownTexture.get(), 0, 0);
  // The screen is 800 by 600 with y going up, so the up piece is placed its own height below the
  // top edge.
  if (Bind(pictures.panelUpTexture.get())) DrawAtTextureSize(*pictures.panelUpTexture.get(), 0, 600 - pictures.panelUpTexture->imageHeight);
  if (Bind(pictures.panelLeftTexture.get())) DrawAtTextureSize(*pictures.panelLeftTexture.get(), 0, downHeight);
  if (Bind(pictures.panelRightTexture.get()))
    DrawAtTextureSize(*pictures.panelRightTexture.get(), 800 - pictures.panelRightTexture->imageWidth, downHeight);
  // 2. The tube shows the last receiver's time; an empty tube without one.
  DrawProbirka(board.ShownTubeFraction());
  // 3. The chip kinds each slot charges from, at half size, lit while a chain charges it.
  if (Bind(pictures.chipsTexture.get())) {
    // Each slot scans the current chip set and draws only the kinds that kindBonusSlot maps to
    // that slot. A slot that no kind maps to shows no chip.
    for (size_t i = 0; i < run.bonusSlots.size(); ++i) {
      const BonusSlot& slot = run.bonusSlots[i];
      // A slot without its own light entry counts as unlit. That keeps glow at 0 and skips the
      // additive pass.
      const float g = i < art.bonusChipLight.size() ? art.bonusChipLight[i].brightness : 0.0f;
      const int glow = static_cast<int>(255.0f * g);
      for (int n = 0; n < board.chipSetCount; ++n) {
        const int kind = board.chipSet[n];
        // Kinds outside kindBonusSlot's range are passed over, not looked up.
        if (kind < 0 || kind >= static_cast<int>(run.kindBonusSlot.size()) ||
            run.kindBonusSlot[kind] != static_cast<int>(i))
          continue;
        Push();
        // The chip sits 40 to the right of the slot centre and 20 below it. At half scale the
        // 44-pixel tile covers 22 pixels.
        Translate(slot.x + 40.0f, slot.y - 20.0f);
        Scale(0.5f);
        DrawChipPicture(kind);
        // The glow pass redraws the same chip additively, up to 10% larger, with alpha scaled by
        // the field's fade. For example, brightness 0.5 and fieldAlpha 1 give alpha 127 and scale
        // 1.05.
        if (glow > 0) {
          Additive();
          SetWhite(static_cast<int>(glow * art.fieldAlpha));
          Push();
          Scale(1.0f + 0.1f * g);
          DrawChipPicture(kind);
          Pop();
          // Blending and colour are restored before Pop, so the next kind draws opaque.
          AlphaBlending();
          SetOpaqueWhite();
        }
        Pop();
      }
    }
  }
  // 4.
  DrawBonusSlots();
  // 5. Chapter, level and score.
  SetOpaqueWhite();
  device.BindFont(kPanelSmallFont);
  device.DrawString(132, 25, art.panelChapterText, 1.0f, 2, false);
  device.DrawString(136, 9, art.panelLevelText, 1.0f, 0, false);
  // The small font serves the chapter and level lines. The score uses the larger font, with its
  // label and shownScore joined by one space.
  device.BindFont(kPanelFont);
  device.DrawString(630, 17, art.scoreText + " " + IntToString(run.shownScore), 1.0f, 0, false);
  SetOpaqueWhite();
}

// Each slot draws up to three layers: the empty frame, the filled icon, and the active highlight
// at the slot's glow alpha. The filled icon is whole when the slot is full and cut by the charge
// otherwise. The bonus in hand is drawn last, over all slots.
void FieldView::DrawBonusSlots() const {
  RenderDevice& device = Device();
  const float p = run.selectionGlow;
  for (size_t i = 0; i < run.bonusSlots.size(); ++i) {
    const BonusSlot& slot = run.bonusSlots[i];
    const int x = slot.x, y = slot.y;
    SetOpaqueWhite();
    if (Bind(slot.emptyTexture)) DrawAtTextureSize(*slot.emptyTexture, x - 36, y - 36);
    if (Bind(slot.filledTexture)) {
      if (slot.full) {
        // The full icon of the glowing bonus fades as selectionGlow rises. For example, p = 0.4
        // gives alpha 255 - 102 = 153.
        SetWhite(static_cast<int>(i) == run.glowingBonus ? 255 - static_cast<int>(p * 255.0f) : 255);
        device.DrawRect(x - 32, y - 32, 64, 64);
      } else {
        // The icon fills from the bottom with the charge.
        const int f = static_cast<int>(slot.shownCharge * 42.0f);
        if (f > 0) device.DrawRectRegion(IntRect(x - 32, y - 32, 64, f + 6), 0.0f, 1.0f, 0.0f, (f + 7) / 64.0f);
      }
    }
    if (Bind(slot.activeTexture)) {
      SetWhite(AlphaOf(slot.glow));
      device.DrawRect(x - 32, y - 32, 64, 64);
    }
    SetOpaqueWhite();
  }
  // The bonus in hand flies from its slot to the pointer.
  const int flying = run.selectedBonus >= 0 ? run.selectedBonus : run.glowingBonus;
  if (flying < 0 || flying >= static_cast<int>(run.bonusSlots.size())) return;
  const BonusSlot& slot = run.bonusSlots[flying];
  Texture2D* cursor = slot.smallTexture;
  if (!Bind(cursor)) return;
  // e is the eased selection glow. At e = 0 the icon sits on the slot, and at e = 1 it sits 20
  // pixels right of the pointer and 30 below it. The mouse y is flipped because the screen's y
  // goes up.
  const float e = ease(p, 0.1f, 0.9f);
  const float px = Mouse().x + 20.0f, py = 600.0f - Mouse().y - 30.0f;
  Push();
  Translate(slot.x + e * (px - slot.x), slot.y + e * (py - slot.y));
  device.DrawRect(-cursor->imageWidth / 2, -cursor->imageHeight / 2, cursor->paddedWidth, cursor->paddedHeight);
  Pop();
  SetOpaqueWhite();
}

// Everything except the frame is drawn inside a viewport over the lower 564 screen rows, shifted
// 36 down, so those layers stay within it. The frame is drawn after the whole-screen viewport is
// restored.
void FieldView::DrawProbirka(float fraction) const {
  RenderDevice& device = Device();
  fraction = std::clamp(fraction, 0.0f, 1.0f);
  const float t = run.fieldTime;
  Texture2D* fill = pictures.probFillTexture.get();
  // 1. The upper 564 pixels, one viewport of their own.
  device.Begin2DViewport(0, 0, 800, 564);
  Push();
  Translate(0.0f, -36.0f);
  // The liquid's height is 26 pixels for an empty tube and 553 for a full one. For example,
  // fraction 0.5 gives 289.5.
  const float h = 527.0f * fraction + 26.0f;
  // Without a fill picture the tube counts as 25 pixels wide, so the glass still lands at x = 775.
  const int fillWidth = fill ? fill->imageWidth : 25;
  const int x = 800 - fillWidth;
  // 2. - 3. The glass and the liquid.
  if (Bind(pictures.probirkaTexture.get())) DrawAtTextureSize(*pictures.probirkaTexture.get(), x, 0);
  // The fill is cut at height h and its v range is scaled to match, so the liquid picture is
  // cropped, not stretched.
  if (fill && fill->paddedWidth > 0 && fill->paddedHeight > 0 && Bind(fill))
    device.DrawRectRegion(IntRect(x, 0, fillWidth, static_cast<int>(h)), 0.0f,
                          static_cast<float>(fill->imageWidth) / fill->paddedWidth, 0.0f,
                          h / fill->paddedHeight);
  // 4. The bubbles, half as bright below 0.1 and fading in from an empty tube.
  Push();
  Translate(800.0f - 0.5f * fillWidth + 4.0f, 40.0f);
  Texture2D* bubble = pictures.bubbleTexture.get();
  if (Bind(bubble)) {
    Additive();
    // Below a quarter the bubbles fade with the liquid. Fraction 0.1 gives factor 0.5, 0 gives
    // nothing, and 0.2 or more gives full brightness.
    const float factor = fraction < 0.25f ? std::min(1.0f, 5.0f * fraction) : 1.0f;
    for (const TubeBubble& b : art.tubeBubbles) {
      Push();
      device.SetMatrixMode(RenderDevice::kWorld);
      // Each bubble sways by sin(phase), and smaller bubbles sway further. A bubble of size 10
      // swings up to 4 pixels either way.
      device.Translate(Vec3(b.x + std::sin(b.phase) * (18 - b.size) * 0.5f, b.y, b.z));
      RotateZ(b.angle);
      Scale(b.size / 64.0f);
      SetWhite(static_cast<int>(factor * b.alpha * 255.0f));
      device.DrawRect(-bubble->imageWidth / 2, -bubble->imageHeight / 2, bubble->paddedWidth,
                      bubble->paddedHeight);
      Pop();
    }
  }
  Pop();
  AlphaBlending();
  SetOpaqueWhite();
  // 5. The surface: two wobbling layers, the back one mirrored and translucent; near an
  // empty tube it widens.
  Texture2D* up = pictures.probUpTexture.get();
  if (up && up->paddedWidth > 0 && up->paddedHeight > 0 && Bind(up)) {
    const float pw = static_cast<float>(up->imageWidth), ph = static_cast<float>(up->imageHeight);
    const float uWidth = pw / up->paddedWidth, vTop = ph / up->paddedHeight;
    // The widening is a half sine over fractions 0..0.0775, since 12.903226 is 1/0.0775. It is 0
    // at both ends and 6 pixels at fraction 0.03875.
    const float widen = fraction < 0.0775f ? 6.0f * std::sin(12.903226f * 3.14159f * fraction) : 0.0f;
    const float middle = h - 31.0f + 0.5f * ph;
    // depth breathes between 1.0 and 1.2 times half the picture's height.
    const float depth = static_cast<float>(up->imageHeight / 2) * (1.1f + 0.1f * std::sin(3.0f * t + 15.0f));
    // The base of the low edges is kept at 15 or above, which holds the surface up when the liquid
    // is nearly gone.
    const float low = std::max(middle - depth, 15.0f);
    const float left = 775.0f - widen;
    auto layer = [&](float tau, float right, bool mirrored) {
      // e moves the two edges on each side apart and together. Each corner also adds its own pair
      // of sines of up to 0.75, so all four corners wobble independently.
      const float e = 0.75f * (std::sin(2.6f * tau + 6.0f) + std::sin(3.2f * tau));
      const float h1 = middle + depth - e + 0.375f * (std::sin(2.6f * tau + 6.0f) + std::sin(1.7f * tau - 3.0f));
      const float h2 = middle + depth + e + 0.375f * (std::sin(2.0f * tau + 3.0f) + std::sin(3.8f * tau + 3.0f));
      const float h3 = low - e + 0.375f * (std::sin(2.5f * tau - 4.0f) + std::sin(3.3f * tau + 11.0f));
      const float h4 = low + e + 0.375f * (std::sin(1.5f * tau - 4.0f) + std::sin(2.7f * tau + 1.0f));
      // The u = 0 side stands low at h4, high at h2; the other side low at h3, high at h1.
      if (mirrored)
        device.DrawQuad(Vec3(left, h3, 0), Vec3(right, h4, 0), Vec3(left, h1, 0), Vec3(right, h2, 0), uWidth,
                        0.0f, 0.0f, vTop);
      else
        device.DrawQuad(Vec3(left, h4, 0), Vec3(right, h3, 0), Vec3(left, h2, 0), Vec3(right, h1, 0), 0.0f,
                        uWidth, 0.0f, vTop);
    };
    // The back layer runs at 1.1 times the clock, is one pixel narrower, and uses alpha 192 in the
    // top byte. It is drawn before the front layer at full opacity, so the front covers it.
    device.SetColorWord(0xC0FFFFFF);
    layer(1.1f * t, 775.0f + pw - 1.0f + widen, true);
    SetOpaqueWhite();
    layer(t, 775.0f + pw + widen, false);
  }
  // 6. The warning below 30 s, stronger the lower the liquid; none after a win, and none
  // without a receiver's time to measure.
  const bool timed = !board.receivers.empty() && board.receivers.back().initTime > 0.0f;
  // threshold is the fraction equal to 30 seconds of the receiver's initial time. For example,
  // initTime 120 gives 0.25.
  const float threshold = timed ? 30.0f / board.receivers.back().initTime : 0.0f;
  Texture2D* blur = pictures.probFillBlurTexture.get();
  if (timed && fraction < threshold && !run.levelWon && blur && blur->paddedWidth > 0 && Bind(blur)) {
    // q rises from 0 once the fraction passes 60% of the threshold, and it lowers the red's peak
    // alpha from 210. For example, fraction/threshold = 0.8 gives q = 0.2 and a peak of 168,
    // pulsing with tubePhase.
    const float q = std::max(0.0f, fraction / threshold - 0.6f);
    Additive();
    device.SetColorWord(ColourWord(Color(255, 0, 0),
                                   static_cast<int>((std::sin(art.tubePhase) + 1.0f) *
                                                    (210 - static_cast<int>(210.0f * q)) * 0.5f)));
    // The glow is built from three strips of one texture. The bottom cap uses v 0..0.25, the cap
    // at the surface uses 0.75..1, and the column between uses the 0.5..0.75 band, stretched. The
    // surface cap needs a level of at least 24 and the column at least 40, so a level of 26 draws
    // no column.
    const int bw = blur->imageWidth, xb = 800 - bw, level = static_cast<int>(h);
    const float uRight = static_cast<float>(bw) / blur->paddedWidth;
    device.DrawRectRegion(IntRect(xb, 20, bw, 16), 0.0f, uRight, 0.0f, 0.25f);
    if (level - 24 >= 0) device.DrawRectRegion(IntRect(xb, level - 4, bw, 16), 0.0f, uRight, 0.75f, 1.0f);
    if (level - 8 >= 32) device.DrawRectRegion(IntRect(xb, 36, bw, level - 40), 0.0f, uRight, 0.5f, 0.75f);
    AlphaBlending();
    SetOpaqueWhite();
  }
  // 7. Back to the whole screen.
  Pop();
  // This restores the whole-screen viewport before the frame is drawn.
  device.SetViewport(Viewport());
  device.End2D();
  // 8. The frame over it all.
  if (Bind(pictures.probRamkaTexture.get())) DrawAtTextureSize(*pictures.probRamkaTexture.get(), x, 0);
  SetOpaqueWhite();
}

void FieldView::DrawMapScreen() const {
  if (!art.mapShown) return;
  RenderDevice& device = Device();
  Texture2D* map = pictures.mapTexture.get();
  if (!map) return;
  // k eases mapFade through two nested quarter sines. The map slides from a full screen below (k =
  // 0) to its place (k = 1). For example, mapFade 0.5 gives about 0.90.
  const float k = std::clamp(std::sin(1.570795f * std::sin(1.570795f * art.mapFade)), 0.0f, 1.0f);
  Push();
  Translate(0.0f, 600.0f * k - 600.0f);
  // The picture is centred horizontally and raised 30 above centre. The map contents and the close
  // buttons use (e, f) as their origin, while the caption and book symbol are placed from top.
  const int e = (800 - map->imageWidth) / 2, top = (600 - map->imageHeight) / 2, f = top + 30;
  if (Bind(map)) DrawAtTextureSize(*map, e, f);
  DrawMap(e, f);
  SetOpaqueWhite();
  device.BindFont(kPanelFont);
  device.DrawString(e + 138, top + 469, art.panelChapterText + ". " + art.panelLevelText + ".", 1.0f, 0, false);
  const int book = run.FieldBook();
  if (Bind(pictures.mapSymbolsTexture.get())) {
    // The book picks a quarter of the symbols texture. For example, book 3 takes u 0.5..1 and v
    // 0.5..1.
    const float u = 0.5f * (book % 2), v = 0.5f * (book / 2);
    device.DrawRectRegion(IntRect(e + 10, top + 395, 128, 128), u, u + 0.5f, v, v + 0.5f);
  }
  // The book's glow at its place on the map.
  static const struct {
    float x, y, scale;
  } kBookPlaces[4] = {{139, 502, 0.685f}, {136, 492, 0.78625f}, {136, 496, 0.785f}, {136, 493, 0.78875f}};
  Push();
  Translate(kBookPlaces[book].x, kBookPlaces[book].y);
  Scale(kBookPlaces[book].scale);
  art.mapEffects.Draw();
  AlphaBlending();
  SetOpaqueWhite();
  Pop();
  Push();
  Translate(static_cast<float>(e), static_cast<float>(f));
  art.closeMapButtons.Draw(Point(e, f), 1.0f);
  AlphaBlending();
  SetOpaqueWhite();
  Pop();
  // This closes the slide translation opened at the top.
  Pop();
}

// MapLayout gives the scale m and origin (x0, y0) that map cells onto the picture. Without a
// layout nothing is drawn. Cells count from the board's used left and bottom edges, 32 map units
// each.
void FieldView::DrawMap(int a, int b) const {
  float m = 0, x0 = 0, y0 = 0;
  if (!MapLayout(static_cast<float>(a), static_cast<float>(b), m, x0, y0)) return;
  RenderDevice& device = Device();
  const float t = run.fieldTime;
  // 1. Earth, energy, border.
  if (Bind(pictures.mapEarthTexture.get())) DrawMapQuads(art.mapQuads[0]);
  // The energy frame steps through 32 textures with the fractional part of energyClock. For
  // example, 0.5 picks frame 16, and & 31 keeps the index in range.
  Texture2D* energy = pictures.energyTextures[run.FieldBook()][static_cast<int>(Fraction(network.energyClock) * 32.0f) & 31].get();
  if (Bind(energy)) DrawMapQuads(art.mapQuads[2]);
  // Only the scope border goes through m and the origin. The earth and energy quads are drawn as
  // given.
  Push();
  Translate(x0, y0);
  Scale(m);
  if (Bind(pictures.mapScopeTexture.get())) DrawMapQuads(art.mapQuads[1]);
  Pop();
  // 2. - 3. The receiver's picture and the arrow at the source.
  Texture2D* images = pictures.mapImagesTexture.get();
  const int book = run.FieldBook();
  if (!board.receivers.empty() && Bind(images)) {
    const EnergyReceiver& r = board.receivers.back();
    Push();
    // The receiver sits at its cell plus 48 units (a cell and a half), and the source arrow at
    // plus 16 (half a cell). Both are scaled by m and shifted by the origin.
    Translate(((r.column - board.usedLeft) * 32 + 48) * m + x0, ((r.row - board.usedBottom) * 32 + 48) * m + y0);
    // The receiver's picture is the book's quarter of the atlas's upper v half. The arrow uses the
    // first quarter of the lower half.
    device.DrawRectRegion(IntRect(-32, -32, 64, 64), 0.25f * book, 0.25f * book + 0.25f, 0.5f, 1.0f);
    Pop();
  }
  if (Bind(images)) {
    Push();
    Translate(((board.energySourceColumn - board.usedLeft) * 32 + 16) * m + x0,
              ((board.energySourceRow - board.usedBottom) * 32 + 16) * m + y0);
    // Directions 0..3 (up, right, down, left, in MapSourceDirection's neighbour order) turn the
    // arrow by 90, 0, -90 and -180 degrees.
    RotateZ(90.0f - 90.0f * MapSourceDirection());
    device.DrawRectRegion(IntRect(-32, -32, 64, 64), 0.0f, 0.25f, 0.0f, 0.5f);
    Pop();
  }
  // 4. The view's frame, blinking. The map of a small level is drawn large, so the frame of
  // the whole view may reach past the map picture: it is kept on the picture's parchment.
  int q = static_cast<int>((camera.scrollX - 44.0f * board.usedLeft) * m * kMapUnitsPerPixel + x0);
  int o = static_cast<int>((camera.scrollY - 44.0f * board.usedBottom) * m * kMapUnitsPerPixel + y0);
  int s = static_cast<int>(fieldViewWidth * m * kMapUnitsPerPixel);
  int v = static_cast<int>(fieldViewHeight * m * kMapUnitsPerPixel);
  if (const Texture2D* map = pictures.mapTexture.get()) {
    const int left = a + kMapFrameInset, bottom = b + kMapFrameInset;
    const int right = a + map->imageWidth - kMapFrameInset, top = b + map->imageHeight - kMapFrameInset;
    // The view's frame is clipped to the map picture minus a 20-pixel border on every side. If
    // nothing is left, no outline is drawn.
    const int x1 = std::min(q + s, right), y1 = std::min(o + v, top);
    q = std::max(q, left);
    o = std::max(o, bottom);
    s = x1 - q;
    v = y1 - o;
    if (s <= 0 || v <= 0) return;
  }
  // The two outlines blink against each other. The inner one is at 128 - blink and the ring one
  // pixel outside it at 128 + blink, so their alphas always sum to 256.
  const int blink = static_cast<int>(127.0f * std::cos(8.0f * t));
  SetWhite(128 - blink);
  device.DrawRectOutline(IntRect(q, o, s, v));
  SetWhite(128 + blink);
  device.DrawRectOutline(IntRect(q - 1, o - 1, s + 2, v + 2));
  SetOpaqueWhite();
}

// Draws each quad as a white-tinted rectangle from its corners and uv window, using whatever
// texture the caller has bound.
void FieldView::DrawMapQuads(const std::vector<MapQuad>& quads) const {
  const Color white(255, 255, 255, 255);
  for (const MapQuad& q : quads)
    DrawQuad4(Vec3(q.x0, q.y0, 0), Vec3(q.x1, q.y0, 0), Vec3(q.x0, q.y1, 0), Vec3(q.x1, q.y1, 0), white, white,
              white, white, q.uLeft, q.uRight, q.vBottom, q.vTop);
}

// Picks the neighbour of the source cell whose value is non-negative and strictly below the best
// so far, starting from the source's own value. Ties keep the earlier direction. For example,
// source 5 with up 7, right 3, down 3 and left -1 answers 1 (right). The answer is 0 when the
// source is off the board or no neighbour is lower.
int FieldView::MapSourceDirection() const {
  const int c = board.energySourceColumn, r = board.energySourceRow;
  auto value = [&](int column, int row) { return board.cellValues[column][row]; };
  const bool sourceInside = c >= 0 && r >= 0 && c < board.columnCount && r < board.rowCount &&
                            c < FieldGeometry::kGridSlots && r < FieldGeometry::kGridSlots;
  if (!sourceInside) return 0;
  const int neighbours[4][2] = {{c, r + 1}, {c + 1, r}, {c, r - 1}, {c - 1, r}};
  int direction = 0;
  float best = value(c, r);
  bool found = false;
  for (int d = 0; d < 4; ++d) {
    const int column = neighbours[d][0], row = neighbours[d][1];
    if (column < 0 || row < 0 || column >= board.columnCount || row >= board.rowCount) continue;
    const float v = value(column, row);
    if (v < 0.0f || !(v < best)) continue;
    best = v;
    direction = d;
    found = true;
  }
  return found ? direction : 0;
}

// The arrow bobs along its heading: c runs from 10 down to 0 and back as |sin(4t)| rises and
// falls.
void FieldView::DrawTipArrow() const {
  if (!guide.receiverArrowShown) return;
  Texture2D* arrow = pictures.recArrowTexture.get();
  if (!arrow) return;
  RenderDevice& device = Device();
  const float t = run.fieldTime, a = guide.guideAngle;
  const float c = (1.0f - std::fabs(std::sin(4.0f * t))) * 10.0f;
  SetWhite(AlphaOf(guide.tipArrowAlpha));
  Bind(arrow);
  Push();
  Translate(guide.guideOffset[0] + c * std::cos(a) + fieldViewX, guide.guideOffset[1] + c * std::sin(a) + fieldViewY);
  Push();
  // The right half of the texture is drawn first. It is shifted 10 right and 10 down in unrotated
  // screen axes, so it stays offset the same way whatever the angle. The left half is drawn at the
  // bobbing point itself.
  Translate(10.0f, -10.0f);
  RotateZ(57.295826f * a - 90.0f);
  device.DrawRectRegion(IntRect(-64, -64, 128, 128), 0.5f, 1.0f, 0.0f, 1.0f);
  Pop();
  RotateZ(57.295826f * a - 90.0f);
  device.DrawRectRegion(IntRect(-64, -64, 128, 128), 0.0f, 0.5f, 0.0f, 1.0f);
  Pop();
  SetOpaqueWhite();
}
