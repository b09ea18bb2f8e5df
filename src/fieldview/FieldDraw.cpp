// Drawing the field, one frame: the backdrop with its fish, the ground, the energy, the
// rim, the earth with its cracks, the rim decals, the cut rims of the earth, then (in
// ChipDrawing.cpp) the chips, bonus pictures and the chain, the receivers, and in screen
// space the map, the panel, the guide arrow and the overlays. Every step leaves the colour
// opaque white, alpha blending on and the matrix stacks as it found them.
#include <algorithm>
#include <cmath>

#include "fieldview/FieldView.h"
#include "fieldview/FieldDrawing.h"
#include "fieldview/Fish.h"
#include "fieldview/LetterTexts.h"
#include "fieldview/LevelStatsPanel.h"
#include "fieldview/LoseLifeText.h"
#include "fieldview/Ryushka.h"
#include "gameinfo/GameInfo.h"
#include "gui/Fades.h"
#include "kernel/Faerie.h"
#include "render/DrawingHelpers.h"

using namespace field_draw;
using FieldGeometry::kCellSize;

namespace {

// The view rectangle's size in pixels, used by the backdrop window, the rim and strata loop bounds
// and the culling margins of decals and particles.
constexpr int kViewWidth = FieldView::fieldViewWidth;
constexpr int kViewHeight = FieldView::fieldViewHeight;

// The rim tiles of each corner mask (1, 2, 4, 8: the four slots around the corner that are
// not open ground); -1 none.
constexpr int kEdgeTiles[16][2] = {{-1, -1}, {5, -1},  {3, -1},  {23, -1}, {27, -1}, {16, -1},
                                   {2, 22},  {22, -1}, {25, -1}, {0, 24},  {14, -1}, {24, -1},
                                   {26, -1}, {0, -1},  {2, -1},  {-1, -1}};

// The style name picks the backdrop's branch: air draws three drifting layers, deep water uses
// 512-pixel caustics with a gradient and fish, shallow water uses 256-pixel caustics plus a
// swaying layer and bubbles, and any other name draws the plain picture.
bool IsDeepWater(const std::string& name) { return name == "WaterDragon" || name == "WaterUndine"; }
bool IsAir(const std::string& name) {
  return name == "AirDragon" || name == "AirPegas" || name == "AirKnight";
}
bool IsShallowWater(const std::string& name) { return name == "WaterTurtle" || name == "WaterKnight"; }

// Used by the energy highlight and the demo frame. It is true while the hint box is either on
// screen or still opening and its shown id matches.
bool HintShowing(const char* id) {
  const HintWidgetState& hint = GetGameInfo().HintState();
  return (hint.hintOnScreen || hint.hintOpening) && hint.shownHintId == id;
}

// Both picture sizes of a texture are known (a missing picture has none).
bool HasPicture(const Texture2D* t) {
  // Bind only rejects a null texture. This check also rejects zero sizes, because the callers
  // divide by the padded sizes to build texture coordinates.
  return t && t->imageWidth > 0 && t->imageHeight > 0 && t->paddedWidth > 0 && t->paddedHeight > 0;
}

// The view rectangle's window on a 256-pixel picture offset by (ox, oy), shifted by
// (du, dv) and scaled by 1 / size.
void DrawViewWindow(float ox, float oy, float size, float du = 0.0f, float dv = 0.0f) {
  // Each texture coordinate is the pixel offset divided by the picture size, plus a drift. For
  // example, ox = 128 with size 256 starts u at 0.5 before du is added.
  Device().DrawRectRegion(IntRect(0, FieldView::fieldViewY, kViewWidth, kViewHeight),
                          ox / size + du, (ox + kViewWidth) / size + du, oy / size + dv,
                          (oy + kViewHeight) / size + dv);
}

// In C++, % keeps the sign of the dividend, so adding b once makes the result non-negative. For
// example, a = -5 and b = 4 gives -1, then 3, then 3.
int NonNegativeModulo(int a, int b) { return ((a % b) + b) % b; }

}  // namespace

// Depth writes are off, so each step simply paints over the earlier ones. Reordering these calls
// changes what lies on top.
void FieldView::DrawFrame() const {
  RenderDevice& device = Device();
  // The device's resting state has blending off: the field sets what it draws with. Depth
  // writes stay off, so the depth test that a strip leaves on never hides a later quad.
  device.SetRenderState(RenderState::AlphaBlendEnable, 1);
  AlphaBlending();
  device.SetRenderState(RenderState::ZWriteEnable, 0);
  SetOpaqueWhite();
  // 1.
  Push();
  // The two translations cancel out, so everything inside this push uses the matrix as the caller
  // left it.
  Translate(400.0f, 300.0f);
  Translate(-400.0f, -300.0f);
  SlotBlock block;
  // Fills the first visible column and row and their counts. The ground, rim, wall and strata
  // passes read this block, and the slots in it are numbered from 1.
  GetVisibleCellRange(block.column, block.row, block.columns, block.rows);
  // 2.
  const FieldStyle* style = pictures.CurrentStyle();
  // Drawn before the field-space push, so the backdrop moves only by its own parallax share of the
  // scroll.
  DrawBackdrop(BackdropParallax(style));
  // 3. Field space.
  Push();
  // Below the view's top offset and against the scroll, field coordinates land on screen.
  // Everything up to the matching Pop draws in field space.
  Translate(0.0f, static_cast<float>(fieldViewY));
  Translate(-camera.scrollX, -camera.scrollY);
  // Only z levels -4 to -1 are drawn here, under the ground. Levels 1 to 4 follow after the
  // strata, over the earth.
  DrawRyushki(-4, -1);
  DrawGround(block);
  // Full strength, with the moving particles included.
  DrawEnergyLayer(1.0f, true);
  if (HintShowing("THIS_IS_ENERGY")) {
    Additive();
    // The pulse ranges over 0 to 0.25 of the field alpha. For example, sin = 1 gives 0.125 x 2 =
    // 0.25. The highlight is drawn additively, and blending goes back to alpha right after.
    DrawEnergyHighlight(0.125f * (std::sin(4.0f * run.fieldTime) + 1.0f));
    AlphaBlending();
  }
  DrawEdges(block);
  DrawWalls(block);
  DrawScopeDecals();
  DrawStrata(block);
  DrawRyushki(1, 4);
  // This is the first of the source's three controller passes: 0 here under the chips, 1 after the
  // receivers, 2 among the overlays.
  source.DrawControllerPass(0);
  // 14.
  art.bonusPictures.Clear();
  // An effect list may change blending or colour, so both are reset after every list to keep the
  // next layer's state known.
  auto drawEffects = [](EffectList& list) {
    list.Draw();
    AlphaBlending();
    SetOpaqueWhite();
  };
  // The four lists interleave with the chip layers: list 0 goes under every chip, list 1 between
  // layers 1 and 2, list 2 over the bonus pictures, and list 3 over the receivers.
  drawEffects(art.effectLists[0]);
  DrawChips(0);
  DrawChips(1);
  drawEffects(art.effectLists[1]);
  DrawChips(2);
  DrawBonusTargetRings();
  DrawBonusPictures();
  drawEffects(art.effectLists[2]);
  DrawChainHighlight(chainRun.chain);
  DrawChainArrows(1.0f, 5.0f, chainRun.chain);
  DrawReceivers();
  source.DrawControllerPass(1);
  drawEffects(art.effectLists[3]);
  DrawFirstLevelDemo();
  DrawDemoPointer();
  // 21. Screen space.
  Pop();
  DrawMapScreen();
  DrawPanel();
  art.mapButtons.Draw(Point(0, 0), 1.0f);
  AlphaBlending();
  SetOpaqueWhite();
  DrawTipArrow();
  DrawOverlays();
  // Matches the outer Push at the top of the frame.
  Pop();
}

void FieldView::DrawBackdrop(float parallax) const {
  // The parallax factor scales the scroll into the backdrop's offset. The clock drives every drift
  // and animation below.
  const float ox = parallax * camera.scrollX, oy = parallax * camera.scrollY, t = run.fieldTime;
  // With no current style the name is empty, which falls through to the plain picture.
  const std::string name = pictures.CurrentStyle() ? pictures.CurrentStyle()->name : std::string();
  RenderDevice& device = Device();

  if (IsAir(name)) {
    if (Bind(pictures.fonTexture)) {
      // The first layer is opaque and drifts sideways with a small wobble. The next two are drawn
      // at alpha 0xC0 and 0x80 (the top byte of the ARGB word), each drifting at its own rate in
      // both directions.
      DrawViewWindow(ox, oy, 256.0f, (t + 0.5f * std::sin(t)) * 0.03f);
      device.SetColorWord(0xC0FFFFFF);
      DrawViewWindow(ox, oy, 256.0f, 0.0334f * t, 0.4f - 0.0012f * t);
      device.SetColorWord(0x80FFFFFF);
      DrawViewWindow(ox, oy, 256.0f, 0.01467f * t, 0.6f + 0.0112f * t);
    }
    SetOpaqueWhite();
    return;
  }
  if (!IsShallowWater(name) && !IsDeepWater(name)) {
    // The colour is never changed on this path, so no reset is needed.
    if (Bind(pictures.fonTexture)) DrawViewWindow(ox, oy, 256.0f);
    return;
  }

  // The water styles: two caustic frames blended by the clock's fraction.
  float speed = 0.1f;
  // The defaults serve WaterDragon. The turtle style animates fastest, at a stronger overlay
  // alpha, and the knight style is faster than the default with the same alpha.
  int alpha = 96;
  if (name == "WaterTurtle") speed = 0.35f, alpha = 128;
  if (name == "WaterKnight") speed = 0.25f;
  if (name == "WaterUndine") alpha = 80;
  // g lies in [0, 32): a is the frame and b is how far toward the next frame. For example, speed
  // 0.1 at t = 13 gives fraction 0.3, so g = 9.6, a = 9 and b = 0.6. The clamp keeps a float
  // rounding up to 32 inside the 32 frames.
  const float g = Fraction(speed * t) * 32.0f;
  const int a = std::clamp(static_cast<int>(g), 0, 31);
  const float b = g - static_cast<float>(a);
  // The deep styles divide by 512, so the same pixels cover half as much of the picture and the
  // caustics look twice as large.
  const float size = IsDeepWater(name) ? 512.0f : 256.0f;
  if (Texture2D* frame = pictures.styleTextures[a].get(); HasPicture(frame) && Bind(frame))
    DrawViewWindow(ox, oy, size);
  // The index wraps 31 to 0, so the loop of frames has no seam. This frame is laid over frame a
  // with alpha 255 x b, which is 153 in the example above, making a crossfade.
  if (Texture2D* next = pictures.styleTextures[(a + 1) % 32].get(); HasPicture(next) && Bind(next)) {
    SetWhite(static_cast<int>(255.0f * b));
    DrawViewWindow(ox, oy, size);
  }
  if (IsShallowWater(name)) {
    if (Bind(pictures.fonTexture)) {
      SetWhite(alpha);
      // The offsets are products of slow sines, so the overlay sways back and forth instead of
      // scrolling away.
      DrawViewWindow(ox, oy, 256.0f, 0.27f * std::cos(0.032f * t) * std::sin(0.05f * t),
                     0.32f * std::cos(0.0387f * t + 1.0f) * std::sin(0.078f * t + 2.0f));
    }
    SetOpaqueWhite();
    // The bubbles the update lets rise from the screen's foot (the fifth list, which the
    // deep water draws among its fish).
    Push();
    // Effects are drawn at the backdrop's parallax offset, so they move with the water and not
    // with the field.
    Translate(-ox, -oy);
    art.effectLists[4].Draw();
    AlphaBlending();
    SetOpaqueWhite();
    Pop();
    return;
  }
  // The deep water: a gradient over the whole screen, then the fish, deepest first, with
  // the fifth effect list halfway through.
  NoTexture();
  const Color deep(2, 28, 63, 255), shallow(6, 91, 145, 230);
  // p0 and p1 (the y = 0 edge) take the deep colour, and p2 and p3 (the y = 600 edge) take the
  // shallow one. The quad spans an 800 x 600 screen.
  DrawQuad4(Vec3(0, 0, 0), Vec3(800, 0, 0), Vec3(0, 600, 0), Vec3(800, 600, 0), deep, deep, shallow,
            shallow, 0.0f, 1.0f, 0.0f, 1.0f);
  TextureBack();
  SetOpaqueWhite();
  // The update keeps the fish deepest first.
  Push();
  Translate(-ox, -oy);
  // The fifth list is drawn right after the fish at index half. For example, with 5 fish, half is
  // 2, so the list goes after the third fish. With no fish the loop never runs and the list is not
  // drawn.
  const size_t half = art.fishes.size() / 2;
  for (size_t i = 0; i < art.fishes.size(); ++i) {
    art.fishes[i]->Draw();
    if (i == half) {
      art.effectLists[4].Draw();
      AlphaBlending();
      SetOpaqueWhite();
    }
  }
  Pop();
}

// Each level scans the whole list, so objects draw by ascending z level and in list order within a
// level. All of them are tinted by the field alpha.
void FieldView::DrawRyushki(int fromLevel, int toLevel) const {
  SetWhite(AlphaOf(art.fieldAlpha));
  for (int level = fromLevel; level <= toLevel; ++level)
    for (const auto& object : art.ryushki)
      if (object->zLevel == level) DrawRyushka(*object);
  SetOpaqueWhite();
}

void FieldView::DrawGround(const SlotBlock& block) const {
  const FieldStyle* style = pictures.CurrentStyle();
  // The ground is tinted with the style's empty colour at the field alpha. With no style, a
  // default Color is used.
  if (HasPicture(pictures.groundTexture) && Bind(pictures.groundTexture)) {
    Device().SetColorWord(ColourWord(style ? style->bgEmptyColour : Color(), AlphaOf(art.fieldAlpha)));
    const float tw = static_cast<float>(pictures.groundTexture->paddedWidth);
    const float th = static_cast<float>(pictures.groundTexture->paddedHeight);
    for (int s = block.column; s < block.column + block.columns; ++s)
      for (int q = block.row; q < block.row + block.rows; ++q) {
        // Slot (s, q) is 1-based, while the board's cells are 0-based. Border and missing slots
        // return the noCell sentinel, and cells with any wall level are left to DrawWalls.
        const Chip* cell = board.CellAt(s - 1, q - 1);
        if (cell == board.noCell || cell->wall != 0) continue;
        // The texture window comes from the cell's own column and row, not the screen slot, so the
        // ground picture stays fixed to the board as the view scrolls. v is counted from the top
        // of the padded picture.
        const float uLeft = kCellSize * cell->column / tw;
        const float vBottom = 1.0f - kCellSize * cell->row / th;
        Device().DrawRectOriented(IntRect(kCellSize * s - kCellSize, kCellSize * q - kCellSize,
                                          kCellSize, kCellSize),
                                  uLeft, uLeft + kCellSize / tw, vBottom, vBottom + kCellSize / th, 0);
      }
  }
  SetOpaqueWhite();
}

namespace {

// The energy's cell squares and quarters over the visible slots: square(s, q, i, j, cell)
// then quarter(s, q, i, j, cell, k) for k = 0..3, i and j the slot's offsets in the block.
template <class Square, class Quarter>
void ForEachEnergyCell(const FieldView& view, const FieldBoard& board, Square square, Quarter quarter) {
  // Gets its own visible range instead of taking the frame's block. i and j count from 0 inside
  // that range and feed the callers' phase offsets.
  int c = 1, r = 1, nc = 0, nr = 0;
  view.GetVisibleCellRange(c, r, nc, nr);
  for (int i = 0; i < nc; ++i)
    for (int j = 0; j < nr; ++j) {
      const Chip* cell = board.CellAt(c + i - 1, r + j - 1);
      if (cell == board.noCell) continue;
      square(c + i, r + j, i, j, *cell);
      for (int k = 0; k < 4; ++k) quarter(c + i, r + j, i, j, *cell, k);
    }
}

// (sin(phase) + 2) x value, at most 1.
float EnergyFactor(float phase, float value) { return std::min((std::sin(phase) + 2.0f) * value, 1.0f); }

}  // namespace

void FieldView::DrawEnergyLayer(float alpha, bool withParticles) const {
  RenderDevice& device = Device();
  // The book picks the set of 32 frames, and the energy clock's fraction picks one. For example,
  // clock 2.7 gives 0.7 x 32 = 22.4, which is frame 22. The & 31 keeps the index within the set.
  Texture2D* frame = pictures.energyTextures[run.FieldBook()][static_cast<int>(Fraction(network.energyClock) * 32.0f) & 31].get();
  const Color base(255, 255, 255, AlphaOf(alpha * art.fieldAlpha));
  const Color clear(255, 255, 255, 0);
  // A frame without a picture has no size to repeat by: the cells' layer is left out.
  if (HasPicture(frame) && Bind(frame)) {
    // Without particles the squares are drawn untextured, as flat tinted squares. TextureBack
    // below restores the texture either way.
    if (!withParticles) NoTexture();
    const int w = frame->imageWidth, h = frame->imageHeight;
    const float tw = static_cast<float>(frame->paddedWidth), th = static_cast<float>(frame->paddedHeight);
    // The window samples the picture at the square's field position modulo the image size, so
    // adjacent squares continue one tiled pattern instead of each restarting at the picture's
    // corner.
    auto window = [&](int x, int y, int size) {
      const float u = static_cast<float>(x % w) / tw, v = static_cast<float>(y % h) / th;
      device.DrawRectRegion(IntRect(x, y, size, size), u, u + size / tw, v, v + size / th);
    };
    ForEachEnergyCell(
        *this, board,
        [&](int s, int q, int i, int j, const Chip& cell) {
          // The phase depends only on the slot's place in the range, not on time, so neighbouring
          // cells get different strengths at equal energy. Squares whose factor is not positive
          // are skipped.
          const float f = EnergyFactor(4.5f * j + 3.0f * i, cell.energyValue);
          if (f <= 0.0f) return;
          device.SetColor(LerpColor(clear, base, f));
          window(kCellSize * s - 45, kCellSize * q - 45, 46);
        },
        [&](int s, int q, int i, int j, const Chip& cell, int k) {
          const float f = EnergyFactor(3.5f * j + 8.0f * i, cell.energySideValue[k]);
          if (f <= 0.0f) return;
          device.SetColor(LerpColor(clear, base, f));
          // Bit 0 of k picks the right half and bit 1 the lower half. For example, k = 3 gives x =
          // 22 x (2s + 1) - 45. The 24-pixel square is drawn from the matching side value.
          window(22 * (2 * s + k % 2) - 45, 22 * (2 * q + k / 2) - 45, 24);
        });
    TextureBack();
  }
  SetOpaqueWhite();
  // Particles need the texture. If it is missing they are skipped, and the colour is already reset
  // above.
  if (!withParticles || !Bind(pictures.energyPartTexture.get())) return;
  const float left = camera.scrollX - 20.0f, right = camera.scrollX + kViewWidth + 20.0f;
  const float bottom = camera.scrollY - 20.0f, top = camera.scrollY + kViewHeight + 20.0f;
  for (const FieldParticle& p : network.particles) {
    // Only active particles within a 20-pixel margin around the view are drawn.
    if (!p.active || !(p.x > left && p.x < right && p.y > bottom && p.y < top)) continue;
    // Sub positions run 10 to a cell, and 5 splits each half. For example, subColumn 17 and subRow
    // 3 give (3 / 5) x 2 + 7 / 5 = 1, the upper right quarter. The & 3 keeps the index in the side
    // array.
    const int quarter = (p.subRow % 10) / 5 * 2 + (p.subColumn % 10) / 5;
    const float side = p.cell ? p.cell->energySideValue[quarter & 3] : 0.0f;
    // A full quarter hides its particles: side 1 gives 0. For example, energy 200 with side 0.25
    // gives 150, capped at 255.
    const int d = std::min(static_cast<int>(p.energy * (1.0f - std::min(side, 1.0f))), 255);
    // The energy picks the particle's colour from the table, with the index clamped to 0..255.
    const Color rgb = network.colourTable[std::clamp(static_cast<int>(p.energy), 0, 255)];
    Push();
    Translate(p.x, p.y);
    // The spin angle grows with both the energy clock and the particle's own phase, so particles
    // turn at different speeds.
    RotateZ(p.phase * network.energyClock * 80.0f);
    device.SetColorWord(ColourWord(rgb, static_cast<int>(d * art.fieldAlpha)));
    device.DrawRect(-8, -8, 16, 16);
    Pop();
  }
  SetOpaqueWhite();
}

// Covers every cell and quarter with untextured squares, including those with no energy. DrawFrame
// draws it additively, so the squares brighten what lies beneath.
void FieldView::DrawEnergyHighlight(float alpha) const {
  RenderDevice& device = Device();
  const Color base(255, 255, 255, AlphaOf(alpha * art.fieldAlpha));
  const Color clear(255, 255, 255, 0);
  NoTexture();
  ForEachEnergyCell(
      *this, board,
      [&](int s, int q, int i, int j, const Chip& cell) {
        device.SetColor(LerpColor(clear, base, EnergyFactor(4.5f * j + 3.0f * i, cell.energyValue)));
        device.DrawRect(kCellSize * s - kCellSize, kCellSize * q - kCellSize, kCellSize, kCellSize);
      },
      [&](int s, int q, int i, int j, const Chip& cell, int k) {
        device.SetColor(
            LerpColor(clear, base, EnergyFactor(3.5f * j + 8.0f * i, cell.energySideValue[k])));
        device.DrawRect(kCellSize * s - kCellSize + 22 * (k % 2),
                        kCellSize * q - kCellSize + 22 * (k / 2), 22, 22);
      });
  TextureBack();
  SetOpaqueWhite();
}

void FieldView::DrawEdges(const SlotBlock& block) const {
  const FieldStyle* style = pictures.CurrentStyle();
  if (HasPicture(pictures.edgeTexture) && Bind(pictures.edgeTexture)) {
    // The rim is tinted with the style's colour at about 180/255 of the field alpha.
    Device().SetColorWord(ColourWord(style ? style->transhColour : Color(), AlphaOf(art.fieldAlpha * 180.0f / 255.0f)));
    const float tw = static_cast<float>(pictures.edgeTexture->paddedWidth);
    const float th = static_cast<float>(pictures.edgeTexture->paddedHeight);
    // A slot with no cell, or a wall of level 1 or more, counts as closed. Open ground is wall 0.
    auto notGround = [&](int s, int q) {
      const Chip* cell = board.CellAt(s - 1, q - 1);
      return cell == board.noCell || cell->wall > 0;
    };
    // The corners start one slot before the block, so that the rim of column 0 and row 0
    // (whose corners lie on the border slots) is drawn too.
    for (int s = block.column - 1; s < block.column + (kViewWidth + 43) / kCellSize + 1; ++s)
      for (int q = block.row - 1; q < block.row + (kViewHeight + 43) / kCellSize + 1; ++q) {
        // Each corner looks at four slots: this one (1), the right one (2), the one below (4) and
        // the diagonal one (8). For example, closed slots only to the right and below give mask 6,
        // which draws two tiles. A mask of 0 or 15 draws none.
        const int mask = notGround(s, q) + 2 * notGround(s + 1, q) + 4 * notGround(s, q + 1) +
                         8 * notGround(s + 1, q + 1);
        for (int tile : kEdgeTiles[mask]) {
          if (tile < 0) continue;
          // Tiles are numbered 11 to a row. For example, tile 23 is column 1 and row 2, so its v
          // window ends kCellSize x 3 pixels below the top of the picture.
          const float uLeft = kCellSize * (tile % 11) / tw;
          const float vBottom = 1.0f - kCellSize * (tile / 11 + 1) / th;
          // Moved up and left by 22 pixels, so the tile straddles the corner between the four
          // slots.
          Device().DrawRectRegion(IntRect(kCellSize * s - 22, kCellSize * q - 22, kCellSize, kCellSize),
                                  uLeft, uLeft + kCellSize / tw, vBottom, vBottom + kCellSize / th);
        }
      }
  }
  SetOpaqueWhite();
}

void FieldView::DrawWalls(const SlotBlock& block) const {
  RenderDevice& device = Device();
  const FieldStyle* style = pictures.CurrentStyle();
  const Color ground = style ? style->bgEmptyColour : Color();
  // The three wall levels draw in separate passes, each with its own picture and the style's
  // bottom, middle or top colour. Levels above 3 are never drawn.
  const Color passColours[3] = {style ? style->bgBottomColour : Color(),
                                style ? style->bgMiddleColour : Color(),
                                style ? style->bgTopColour : Color()};
  Texture2D* breakings = pictures.breakingsTexture.get();
  for (int level = 1; level <= 3; ++level) {
    Texture2D* wall = pictures.wallTextures[level - 1];
    if (!HasPicture(wall) || !Bind(wall)) continue;
    const Color& colour = passColours[level - 1];
    // The pass colour's own alpha is scaled by the field alpha, and ColourWord clamps the result
    // to a byte.
    const uint32_t passWord = ColourWord(colour, static_cast<int>(colour.a * art.fieldAlpha));
    const float tw = static_cast<float>(wall->paddedWidth), th = static_cast<float>(wall->paddedHeight);
    for (int s = block.column; s < block.column + block.columns; ++s)
      for (int q = block.row; q < block.row + block.rows; ++q) {
        const Chip* cell = board.CellAt(s - 1, q - 1);
        // Cells flagged noColour are skipped, along with noCell and any cell of another level.
        if (cell == board.noCell || cell->noColour || cell->wall != level) continue;
        Push();
        // Translates to the cell's centre, so the wall and its crack stages share the square from
        // -22 to +22.
        Translate(cell->position.x + 22.0f, cell->position.y + 22.0f);
        device.SetColorWord(passWord);
        const float uLeft = kCellSize * cell->column / tw, vBottom = kCellSize * cell->row / th;
        device.DrawRectRegion(IntRect(-22, -22, kCellSize, kCellSize), uLeft, uLeft + kCellSize / tw,
                              vBottom, vBottom + kCellSize / th);
        if (cell->hit && Bind(breakings)) {
          // The seed mixes kind, row and column, so neighbouring hit walls show different crack
          // variants.
          DrawCracks(cell->hitValue, cell->kind + cell->row + cell->column, ground);
          // DrawCracks left the breakings picture bound. The wall picture goes back for the next
          // cells of this pass.
          wall->Bind();
        }
        Pop();
      }
  }
  SetOpaqueWhite();
}

void FieldView::DrawCracks(float value, int variantSeed, const Color& colour) const {
  // Three stages; the older one fades out as the newer one comes.
  const float s = value * 3.6f;
  int n = static_cast<int>(s);
  float f = s - static_cast<float>(n);
  if (n > 2) n = 2, f = 1.0f;
  // The variant picks one of four rows, and the stage picks the column.
  const int variant = NonNegativeModulo(variantSeed, 4);
  const float uLeft = kCellSize * n / 256.0f;
  const float vBottom = 1.0f - kCellSize * (variant + 1) / 256.0f;
  const IntRect square(-22, -22, kCellSize, kCellSize);
  if (n > 0) {
    const int older = static_cast<int>((255 - static_cast<int>(255.0f * f)) * art.fieldAlpha);
    Device().SetColorWord(ColourWord(colour, older));
    // The older stage is the column to the left of the current one.
    Device().DrawRectRegion(square, uLeft - 0.171875f, uLeft, vBottom, vBottom + 0.171875f);
  }
  Device().SetColorWord(ColourWord(colour, static_cast<int>(255.0f * f)));
  Device().DrawRectRegion(square, uLeft, uLeft + 0.171875f, vBottom, vBottom + 0.171875f);
}

void FieldView::DrawScopeDecals() const {
  if (Bind(pictures.scopeTexture)) {
    SetWhite(AlphaOf(art.fieldAlpha));
    for (const ScopeDecal& d : art.scopeDecals) {
      // Decals lying wholly more than 5 pixels outside the view are skipped.
      if (d.x > camera.scrollX + kViewWidth + 5 || d.x + d.width < camera.scrollX - 5 ||
          d.y > camera.scrollY + kViewHeight + 5 || d.y + d.height < camera.scrollY - 5)
        continue;
      // quarterTurns turns the texture window by whole quarter turns, so one decal picture serves
      // every side.
      Device().DrawRectOriented(IntRect(d.x, d.y, d.width, d.height), d.uMin, d.uMax, d.vMin, d.vMax,
                                d.quarterTurns);
    }
  }
  SetOpaqueWhite();
}

void FieldView::DrawStrata(const SlotBlock& block) const {
  const FieldStyle* style = pictures.CurrentStyle();
  if (Bind(pictures.strataTexture.get())) {
    Device().SetColorWord(ColourWord(style ? style->strataColour : Color(), AlphaOf(art.fieldAlpha)));
    // The level lambda does not check for noCell, so it depends on CellAt returning a readable
    // cell for every slot in the loop.
    auto level = [&](int s, int q) { return board.CellAt(s - 1, q - 1)->wall; };
    for (int s = block.column - 1; s < kViewWidth / kCellSize + block.column + 1; ++s)
      for (int q = block.row - 1; q < kViewHeight / kCellSize + block.row + 1; ++q) {
        // Four 2-bit levels packed base 4. For example, levels 1, 0, 2, 0 give 1 + 32 = 33. The %
        // 256 and the clamp of negatives to 0 keep the code within 0..255 as an index into
        // regionLists.
        int code = (level(s, q) + 4 * level(s + 1, q) + 16 * level(s, q + 1) + 64 * level(s + 1, q + 1)) % 256;
        if (code < 0) code = 0;
        // Each code lists its own precomputed pieces, each with an offset within the slot and a
        // texture window.
        for (const EdgePiece& p : art.regionLists[code])
          Device().DrawRectRegion(IntRect(p.x + kCellSize * s - kCellSize, p.y + kCellSize * q - kCellSize,
                                          p.width, p.height),
                                  p.uMin, p.uMax, p.vMin, p.vMax);
      }
  }
  SetOpaqueWhite();
}

void FieldView::DrawReceivers() const {
  auto centre = [](const EnergyReceiver& r) {
    // Moves to the receiver's centre. For example, a receiver 2 slots wide gets one kCellSize past
    // its left edge.
    Translate(static_cast<float>(kCellSize * r.column + kCellSize * r.width / 2),
              static_cast<float>(kCellSize * r.row + kCellSize * r.height / 2));
  };
  // The pictures all go first and the effects after, so no receiver's picture covers another
  // receiver's effects.
  for (const EnergyReceiver& r : board.receivers) {
    Push();
    centre(r);
    DrawReceiver(r);
    Pop();
  }
  for (const EnergyReceiver& r : board.receivers) {
    if (!r.effects) continue;
    Push();
    centre(r);
    r.effects->Draw();
    Pop();
  }
  // The effects may change blending or colour.
  AlphaBlending();
  SetOpaqueWhite();
}

void FieldView::DrawReceiver(const EnergyReceiver& r) const {
  RenderDevice& device = Device();
  if (Bind(pictures.receiversTexture.get()))
    device.DrawRectOriented(IntRect(-kCellSize * r.width / 2, -kCellSize * r.height / 2,
                                    kCellSize * r.width, kCellSize * r.height),
                            r.uMin, r.uMax, r.vMin, r.vMax, 0);
  // The glow draws only during the level-end fade and comes over the receiver's picture.
  DrawReceiverGlow();
  SetOpaqueWhite();
  // The book's symbol, 40 frames a loop.
  const float e = art.levelEndFadeOn ? std::clamp(art.levelEndFade, 0.0f, 1.0f) : 0.0f;
  // Each book has 40 frames, looping 0.6 times per time unit. For example, book 1 at frame 5 gives
  // m = 45, which is column 7 and row 2 of a 19-wide sheet.
  const int m = 40 * run.FieldBook() + static_cast<int>(Fraction(0.6f * run.fieldTime) * 40.0f);
  if (Bind(pictures.receiverSymbols.get())) {
    SetWhite(static_cast<int>((1.0f - 0.3f * e) * art.fieldAlpha * 255.0f));
    // 52-pixel cells on a 1024 x 512 sheet: 0.05078125 is 52/1024 and 0.1015625 is 52/512.
    const float uLeft = 52.0f * (m % 19) / 1024.0f, vBottom = 52.0f * (m / 19) / 512.0f;
    device.DrawRectRegion(IntRect(-26, -26, 52, 52), uLeft, uLeft + 0.05078125f, vBottom,
                          vBottom + 0.1015625f);
  }
  SetOpaqueWhite();
}

void FieldView::DrawReceiverGlow() const {
  if (!art.levelEndFadeOn) return;
  // Negative fades count as 0. g drives how far the waterfall is revealed and how many trees show.
  const float g = std::max(art.levelEndFade, 0.0f), t = run.fieldTime;
  GameInfo& info = GetGameInfo();
  const int debugStyle = info.getDebugFieldStyle();
  // The debug style's group stands for the book: group 1 the waterfall, group 3 the tree.
  int look = info.getCurrentBook();
  // For example, debugStyle 5 gives 5 / 4 = 1, which is the waterfall. Style 13 gives 3, which is
  // the tree. Any other group gives -1 and draws no glow.
  if (debugStyle > 0) look = debugStyle / 4 == 1 ? 3 : debugStyle / 4 == 3 ? 0 : -1;
  if (look == 3) {
    const float r = (std::sin(9.0f * t) + 1.0f) * 0.5f;
    // The alpha ranges from 160 up to 224 at full field alpha.
    const int alpha = 160 + static_cast<int>(r * art.fieldAlpha * 64.0f);
    // The strip is drawn twice, each copy jittered vertically by its own sine, so the falling
    // water shimmers.
    for (float wave : {std::sin(4.3f * t + 2.0f), std::sin(4.9f * t - 2.0f)}) {
      Push();
      Translate(0.0f, wave);
      DrawRevealStrip(g, alpha, pictures.recWaterFallTexture.get(), -73, -259);
      Pop();
    }
    SetOpaqueWhite();
  } else if (look == 0) {
    // The brightness ranges from 128 to 160.
    const int l = 128 + static_cast<int>((std::sin(7.0f * t + 2.0f) * std::sin(5.0f * t) + 1.0f) * 16.0f);
    if (Bind(pictures.recTreeGlowTexture.get())) {
      Additive();
      SetWhite(static_cast<int>(l * g));
      DrawAtTextureSize(*pictures.recTreeGlowTexture.get(), -107, -11);
      AlphaBlending();
    }
    // Trees appear one after another. For example, g = 0.5 gives o = 2.5, so count is 3: trees 0
    // and 1 are full and tree 2 is at half alpha. From g = 0.8, all five show.
    const float o = 5.0f * g;
    const int count = std::min(static_cast<int>(o) + 1, 5);
    for (int i = 0; i < count; ++i) {
      if (!Bind(pictures.recTreeTextures[i].get())) continue;
      SetWhite(AlphaOf(std::min(o - i, 1.0f)));
      DrawAtTextureSize(*pictures.recTreeTextures[i].get(), -107, -11);
    }
    SetOpaqueWhite();
  }
}

void FieldView::DrawRevealStrip(float fade, int alpha, Texture2D* texture, int x, int y) const {
  // For the waterfall this is the band-by-band reveal. Only the image part of the padded picture
  // is used, through uRight and band.
  if (!HasPicture(texture) || !Bind(texture)) return;
  const float w = static_cast<float>(texture->imageWidth), h = static_cast<float>(texture->imageHeight);
  const float uRight = w / texture->paddedWidth, band = h / 4.0f / texture->paddedHeight;
  auto alphaAt = [&](float heightFraction) {
    // At a band edge, k = clamp(heightFraction - 1 + 2 x fade). For example, fade 0.25 gives edge
    // alphas 0, 0, 0, 0.25 and 0.5, so the strip shows from its far end first. At fade 0 every
    // band is transparent and is skipped by DrawQuad4, and from fade 1 all are full.
    const float k = std::clamp(heightFraction - 1.0f + 2.0f * fade, 0.0f, 1.0f);
    return Color(255, 255, 255, static_cast<int>(alpha * k));
  };
  for (int i = 0; i < 4; ++i) {
    const float y0 = y + h * i / 4.0f, y1 = y + h * (i + 1) / 4.0f;
    const Color low = alphaAt(i / 4.0f), high = alphaAt((i + 1) / 4.0f);
    DrawQuad4(Vec3(float(x), y0, 0), Vec3(x + w, y0, 0), Vec3(float(x), y1, 0), Vec3(x + w, y1, 0), low,
              low, high, high, 0.0f, uRight, band * i, band * (i + 1));
  }
  SetOpaqueWhite();
}

void FieldView::DrawQuad4(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3,
                          const Color& c0, const Color& c1, const Color& c2, const Color& c3,
                          float uLeft, float uRight, float vBottom, float vTop) const {
  // A fully transparent quad is skipped before any vertices are built.
  if (c0.a == 0 && c1.a == 0 && c2.a == 0 && c3.a == 0) return;
  const Vec3* p[4] = {&p0, &p1, &p2, &p3};
  const Color* c[4] = {&c0, &c1, &c2, &c3};
  // p0 and p1 take vBottom, and p2 and p3 take vTop. p0 and p2 take uLeft, and p1 and p3 take
  // uRight.
  const float u[4] = {uLeft, uRight, uLeft, uRight};
  const float v[4] = {vBottom, vBottom, vTop, vTop};
  DrawVertex corners[4];
  for (int i = 0; i < 4; ++i) {
    corners[i].x = p[i]->x;
    corners[i].y = p[i]->y;
    corners[i].z = p[i]->z;
    corners[i].colour = c[i]->Argb();
    corners[i].u = u[i];
    corners[i].v = v[i];
  }
  Device().DrawQuadVertices(corners);
}

void FieldView::DrawFirstLevelDemo() const {
  if (!HintShowing("FIRST_LEVEL_START") || guide.demoSteps.empty()) return;
  Push();
  const CellPos& first = guide.demoSteps.front();
  // With fewer than three steps, the last step stands in as the frame's far end.
  const CellPos& third = guide.demoSteps[std::min<size_t>(2, guide.demoSteps.size() - 1)];
  // The frame runs from the first step's top-left corner to the third step's right side, one slot
  // tall. Its outline is animated by twice the field clock.
  const std::vector<Point> frame = {
      Point(kCellSize * first.column, kCellSize * first.row),
      Point(kCellSize * third.column + kCellSize, kCellSize * third.row),
      Point(kCellSize * third.column + kCellSize, kCellSize * third.row + kCellSize),
      Point(kCellSize * first.column, kCellSize * first.row + kCellSize)};
  DrawPieceOutline(frame, 2.0f * run.fieldTime);
  AlphaBlending();
  SetOpaqueWhite();
  const float d = guide.demoClock;
  size_t arrows = 0;
  // Arrows are added while the demo clock runs from 4 to 5. For example, d = 4 gives 1, d = 4.25
  // gives 2 and d = 4.75 gives 3, and the count holds at 3 until 6.
  if (d >= 4.0f && d < 5.0f) arrows = static_cast<size_t>(2.0f * (d - 4.0f) + 0.5f) + 1;
  if (d >= 5.0f && d < 6.0f) arrows = 3;
  DrawChainArrows(0.5f, 5.0f, guide.demoSteps, arrows);
  Pop();
}

// The first-level demonstration's ghost pointer and mouse, which walk the chain.
void FieldView::DrawDemoPointer() const {
  const HintWidgetState& box = GetGameInfo().HintState();
  // Unlike HintShowing, the pointer waits until the box is fully on screen, not while it is
  // opening.
  if (box.shownHintId != "FIRST_LEVEL_START" || !box.hintOnScreen) return;
  const int c = static_cast<int>(guide.demoClock);
  const float f = guide.demoClock - static_cast<float>(c);
  float dx = 0, dy = 0, u = 0, a = 1;
  // The clock's whole part picks the step. 0 swings in along a quarter circle from (-44, -44) to
  // (0, 0) while fading in. 2 to 5 use the second mouse frame, with 4 sliding 88 to the right. 8
  // arcs out to (132, -44) while fading. Any other value hides the pointer.
  switch (c) {
    case 0:
      dx = (1.0f - std::cos(f * 1.5708f)) * 44.0f - 44.0f;
      dy = std::sin(f * 1.5708f) * 44.0f - 44.0f;
      a = f;
      break;
    case 1: break;
    case 2: case 3: u = 0.25f; break;
    case 4: dx = 88.0f * f; u = 0.25f; break;
    case 5: dx = 88.0f; u = 0.25f; break;
    case 6: case 7: dx = 88.0f; break;
    case 8:
      dx = std::sin(f * 1.5708f) * 44.0f + 88.0f;
      dy = (1.0f - std::cos(f * 1.5708f)) * -44.0f;
      a = 1.0f - f;
      break;
    default: dx = 132.0f; dy = -44.0f; a = 0; break;
  }
  Push();
  // Anchored to the energy source's cell.
  Translate(board.energySourceColumn * 44.0f + 110.0f + dx, board.energySourceRow * 44.0f + 22.0f + dy);
  SetWhite(static_cast<int>(a * 224.0f));
  if (Texture2D* cursor = pictures.demoCursorTexture.get()) {
    cursor->Bind();
    Device().DrawRect(-20, -46, cursor->imageWidth, cursor->imageHeight);
  }
  if (Texture2D* mouse = pictures.demoMouseTexture.get()) {
    mouse->Bind();
    // The mouse's v covers only the image part of the padded picture. A padded height of 0 falls
    // back to the whole texture instead of dividing by zero.
    const float v = mouse->paddedHeight > 0 ? static_cast<float>(mouse->imageHeight) / mouse->paddedHeight : 1.0f;
    // u picks one quarter of the sheet's width as the mouse frame.
    Device().DrawRectRegion(IntRect(16, -40, 32, 32), u, u + 0.25f, 0.0f, v);
  }
  SetOpaqueWhite();
  Pop();
}

void FieldView::DrawOverlays() const {
  RenderDevice& device = Device();
  if (art.veilOn) {
    NoTexture();
    // A black veil over the whole 800 x 600 screen at the veil alpha, under the panels and texts
    // that follow.
    device.SetColorWord(ColourWord(Color(0, 0, 0), AlphaOf(art.veilAlpha)));
    device.DrawRect(0, 0, 800, 600);
    TextureBack();
    SetOpaqueWhite();
  }
  if (art.statsPanelShown) art.statsPanel->Draw();
  source.DrawControllerPass(2);
  if (art.loseLifeTextShown) art.loseLifeText->Draw();
  // Texts that have finished are no longer drawn, even while their shown flag stays set.
  if (art.levelCompleteTextShown && !art.levelCompleteText->IsFinished()) art.levelCompleteText->Draw();
  if (art.levelTitleTextShown && !art.levelTitleText->IsFinished()) art.levelTitleText->Draw();
  AlphaBlending();
  SetOpaqueWhite();
  // The fairy and then the life-loss frame draw last, over everything else. Each reset follows a
  // draw that may change the blend state.
  GetFaerie().Draw();
  AlphaBlending();
  SetOpaqueWhite();
  art.loseLifeFrame.Draw(1.0f);
  AlphaBlending();
  SetOpaqueWhite();
}
