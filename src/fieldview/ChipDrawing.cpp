// Drawing the chips in their three layers (at rest, falling, raised), the stones, rubbish,
// ice and glints, the bonus pictures collected on the way with their satellites and rays,
// and the chain being built with its rings and arrows.
#include <algorithm>
#include <cmath>

#include "fieldmodel/CellBonusKinds.h"
#include "fieldview/FieldView.h"
#include "fieldview/FieldDrawing.h"
#include "kernel/Input.h"
#include "render/DrawingHelpers.h"

using namespace field_draw;
using FieldGeometry::kCellSize;

namespace {

constexpr float kChipTile = 0.171875f;  // 44 / 256
// Tile numbers in the externs texture, turned into windows by GetTileUV.
constexpr int kStoneTile = 41;
constexpr int kRubbishTile = 3;

// The ice cover's window: the 52-pixel block at (172, 92) from the picture's lower left.
void DrawIceCover(const Texture2D& ice, int x, int y) {
  const float tw = static_cast<float>(ice.paddedWidth), th = static_cast<float>(ice.paddedHeight);
  // The window is a fraction of the padded size, so a zero or negative size draws nothing rather
  // than divide by it.
  if (tw <= 0 || th <= 0) return;
  // With a 512 x 512 padded texture, uLeft = 172/512 ≈ 0.336, vBottom = 1 − 92/512 ≈ 0.820, and
  // the window spans 52/512 ≈ 0.102 on each axis.
  const float uLeft = 172.0f / tw, vBottom = 1.0f - 92.0f / th;
  // The 52-pixel quad is drawn at the caller's offset; callers pass (−4, −4), so it overhangs the
  // 44-pixel cell by 4 pixels on each side.
  Device().DrawRectRegion(IntRect(x, y, 52, 52), uLeft, uLeft + 52.0f / tw, vBottom, vBottom + 52.0f / th);
}

void DrawTile(const Texture2D& texture, int tile, const IntRect& rect, int margin = 0) {
  float uLeft, uRight, vBottom, vTop;
  // The margin is handed on unchanged; the stone pass gives −4 for its 52-pixel quad.
  FieldView::GetTileUV(texture, tile, uLeft, uRight, vBottom, vTop, margin);
  Device().DrawRectRegion(rect, uLeft, uRight, vBottom, vTop);
}

// The additive shimmer of a highlighted or wobbling chip: 32 to 128 with the field's clock.
int ShimmerAlpha(float t, float fieldAlpha) {
  // (sin + 1) / 2 runs 0..1, so at fieldAlpha 1, t = 0 gives 32 + 48 = 80 and the peak gives 128;
  // a lower fieldAlpha only lowers the top.
  return 32 + static_cast<int>((std::sin(6.0f * t) + 1.0f) * 0.5f * fieldAlpha * 96.0f);
}

}  // namespace

namespace {

// Which chip pass draws a cell: 0 at rest, 1 falling, 2 falling and raised; -1 none.
int ChipLayerOf(const Chip& cell) {
  if (!cell.falling && !cell.raised) return 0;
  if (cell.falling && !cell.raised) return 1;
  if (cell.falling && cell.raised) return 2;
  // A raised chip that is not falling matches no layer, so no pass draws it.
  return -1;
}

}  // namespace

// The layer's cells are visited once per texture (pictures, stones and rubbish, shimmer,
// glints, ice), each visit in the cells' order, so that the device sends each texture's
// quads together instead of switching textures cell by cell. Only the 4-pixel margins of
// stones and ice covers over a neighbour can stack differently from a cell-by-cell order.
void FieldView::DrawChips(int layer) const {
  RenderDevice& device = Device();
  Texture2D* chipsAtlas = pictures.chipsTexture.get();
  Texture2D* externs = pictures.squareExternsTexture.get();
  const float t = run.fieldTime;
    int c = 1, r = 1, nc = 0, nr = 0;
  // forEachCell reads cells at s − 1 and q − 1, so c and r are taken as one-based.
  GetVisibleCellRange(c, r, nc, nr);
  // Every pass walks the same cells in the same column-then-row order, dropping the noCell
  // sentinel, colourless cells without a bonus and cells with nothing to show, then keeping only
  // the asked layer.
  auto forEachCell = [&](auto&& draw) {
    for (int s = c; s < c + nc; ++s)
      for (int q = r; q < r + nr; ++q) {
        const Chip& cell = *board.CellAt(s - 1, q - 1);
        if (&cell == board.noCell) continue;
        if (cell.noColour && cell.bonusKind < 0) continue;
        if (!cell.HoldsChip() && cell.bonusKind < 0 && !cell.stone) continue;
        if (ChipLayerOf(cell) == layer) draw(cell);
      }
  };
  auto isChip = [](const Chip& cell) { return !cell.stone && cell.bonusKind < 0; };
  auto isGem = [&](const Chip& cell) { return isChip(cell) && !cell.HoldsRubbish(); };
  // drawAlpha scaled by the field's alpha and truncated: 200 at fieldAlpha 0.5 gives 100.
  auto cellAlpha = [&](const Chip& cell) { return static_cast<int>(cell.drawAlpha * art.fieldAlpha); };
  // A chip moves with its offset and wobble; a gem pops in by its scale.
  auto toChip = [&](const Chip& cell) {
    Translate(cell.position.x + cell.offset.x + cell.wobble[0], cell.position.y + cell.offset.y + cell.wobble[1]);
  };
  auto toGem = [&](const Chip& cell) {
    toChip(cell);
    // The scale works about the cell's centre (22, 22): scale 0 gives 1 − cos 0 = 0, invisible;
    // 0.5 gives about 0.29; 1 gives full size.
    if (art.chipsPopIn) {
      Translate(22.0f, 22.0f);
      Scale(1.0f - std::cos(cell.scale * 1.570795f));
      Translate(-22.0f, -22.0f);
    }
  };
  const IntRect square(0, 0, kCellSize, kCellSize);
  auto gemPicture = [&](const Chip& cell) {
    device.DrawRectRegion(square, cell.uv.uMin, cell.uv.uMax, cell.uv.vMin, cell.uv.vMax);
  };

  // 1. The bonus pictures queued, the highlights and the gems.
  const bool atlas = Bind(chipsAtlas);
  forEachCell([&](const Chip& cell) {
    const Vec3 centre(cell.position.x + 22.0f, cell.position.y + 22.0f, 0.0f);
    // Stones are left to the second pass.
    if (cell.stone) return;
    // A pulsing cell without a bonus queues its pulse time as the extra, a bonus cell queues 0;
    // energyPercent 75 becomes value 0.75.
    if (cell.bonusKind >= 0 || cell.pulse)
      art.bonusPictures.Add(centre, cell.bonusKind, cell.energyPercent * 0.01f, cell.energyPhase, cell.energySpeed,
                        cell.drawAlpha, cell.bonusKind >= 0 ? 0.0f : cell.pulseTime);
    if (!isChip(cell) || !atlas) return;
    Push();
    toChip(cell);
    // The highlight is an untextured additive square drawn before the gem, so the gem lands on
    // top; blending and texturing are restored first.
    if (cell.highlighted) {
      NoTexture();
      Additive();
      SetWhite(ShimmerAlpha(t, art.fieldAlpha));
      device.DrawRect(0, 0, kCellSize, kCellSize);
      AlphaBlending();
      TextureBack();
    }
    Pop();
    // Rubbish chips stop here and are drawn by the second pass.
    if (!isGem(cell)) return;
    SetWhite(cellAlpha(cell));
    Push();
    toGem(cell);
    gemPicture(cell);
    Pop();
  });
  // 2. Stones and rubbish.
  if (externs && Bind(externs))
    forEachCell([&](const Chip& cell) {
      // isChip requires no bonus kind, so rubbish on a bonus cell is not drawn here.
      if (!cell.stone && !(isChip(cell) && cell.HoldsRubbish())) return;
      SetWhite(cellAlpha(cell));
      Push();
      if (cell.stone) {
        // A stone sits on its cell without offset or wobble; its 52-pixel quad from −26 overhangs
        // the cell by 4 pixels each side.
        Translate(cell.position.x + 22.0f, cell.position.y + 22.0f);
        DrawTile(*externs, kStoneTile, IntRect(-26, -26, 52, 52), -4);
      } else {
        toChip(cell);
        DrawTile(*externs, kRubbishTile, square);
      }
      Pop();
    });
  // 3. The shimmer of wobbling gems.
  if (atlas && Bind(chipsAtlas)) {
    Additive();
    // One alpha serves the whole pass, since the shimmer depends only on the clock.
    SetWhite(ShimmerAlpha(t, art.fieldAlpha));
    forEachCell([&](const Chip& cell) {
      // The gem picture is drawn a second time, additively, under the same pop-in transform as the
      // first.
      if (!isGem(cell) || !cell.wobbling) return;
      Push();
      toGem(cell);
      gemPicture(cell);
      Pop();
    });
    AlphaBlending();
  }
  // 4. The glints of the gems under the pointer.
  if (Bind(pictures.chipsBlikTexture.get())) {
    Additive();
    forEachCell([&](const Chip& cell) {
      if (!isGem(cell) || !cell.hover) return;
      SetWhite(cellAlpha(cell));
      // Twenty frames per second of hover time: 0.35 s gives frame 7.
      const int frame = static_cast<int>(20.0f * cell.hoverTime);
      // Frames are 44-pixel columns starting 1 pixel in on a 1024-pixel sheet; 0.041015625 is
      // 42/1024, matching the 42-pixel quad at (1, 1).
      const float uLeft = (1.0f + kCellSize * frame) / 1024.0f;
      // Each chip kind has its own 44-pixel row: kind 2 gives vBottom = 1 − 131/1024 ≈ 0.872.
      const float vBottom = 1.0f - (kCellSize * cell.kind + 43.0f) / 1024.0f;
      Push();
      toGem(cell);
      device.DrawRectRegion(IntRect(1, 1, 42, 42), uLeft, uLeft + 0.041015625f, vBottom, vBottom + 0.041015625f);
      Pop();
    });
    AlphaBlending();
  }
  // 5. Ice and its cracks, on the cell's square where the chip stands.
  Texture2D* ice = pictures.iceTexture.get();
  if (ice && Bind(ice))
    forEachCell([&](const Chip& cell) {
      if (cell.ice <= 0) return;
      SetWhite(cellAlpha(cell));
      Push();
      // The cover follows a moving chip; on other cells it stays on the bare square.
      if (isChip(cell))
        toChip(cell);
      else
        Translate(cell.position.x, cell.position.y);
      DrawIceCover(*ice, -4, -4);
      if (cell.iceBreaking) {
        // Cracks are drawn about the cell's centre, timed by iceTime.
        Translate(22.0f, 22.0f);
        DrawCracks(cell.iceTime, cell.kind + cell.row + cell.column, Color());
      }
      Pop();
    });
  // Leaves the colour at opaque white for the next drawer.
  SetOpaqueWhite();
}

void FieldView::DrawBonusTargetRings() const {
  // Rings show only while bonus 2 is selected: one on the first picked cell, if any, and one under
  // the pointer.
  if (run.selectedBonus != 2) return;
  if (run.bonusTargetColumn >= 0)
    DrawPieceRing(kCellSize * run.bonusTargetColumn + 22, kCellSize * run.bonusTargetRow + 22, 23, run.fieldTime);
  // Pointer to cell: scroll added, view origin taken off; scrollX 100, fieldViewX 20, pointer x
  // 150 gives 230 / 44 = column 5.
  const int column = (static_cast<int>(camera.scrollX) - fieldViewX + Mouse().x) / kCellSize;
  // y is measured down from 600, so a larger pointer y gives a lower row.
  const int row = (static_cast<int>(camera.scrollY) - fieldViewY + 600 - Mouse().y) / kCellSize;
  // The hovered cell gets no second ring when it is already the picked first cell.
  if (column >= 0 && column < board.columnCount && row >= 0 && row < board.rowCount && board.HasCell(column, row) &&
      !(column == run.bonusTargetColumn && row == run.bonusTargetRow))
    DrawPieceRing(kCellSize * column + 22, kCellSize * row + 22, 23, run.fieldTime);
  AlphaBlending();
  SetOpaqueWhite();
}

void FieldView::DrawBonusPictures() const {
  RenderDevice& device = Device();
  Texture2D* externs = pictures.squareExternsTexture.get();
  Texture2D* ray = pictures.rayTexture.get();
  const float t = run.fieldTime;
  // Walks the batch that DrawChips filled; its parallel lists share the index e.
  for (size_t e = 0; e < art.bonusPictures.Size(); ++e) {
    const float value = art.bonusPictures.values[e];
    const float extra = art.bonusPictures.extras[e];
    const float length = art.bonusPictures.lengths[e];
    SetWhite(static_cast<int>(art.bonusPictures.alphas[e] * art.fieldAlpha));
    Push();
    Translate(art.bonusPictures.positions[e].x, art.bonusPictures.positions[e].y);
    // A failed bind skips only the icon; the rays may still draw.
    if (Bind(externs)) DrawBonusIcon(art.bonusPictures.kinds[e], value, t);
    if (art.bonusPictures.glows[e] > 0.1f && Bind(ray)) {
      Additive();
      // y is value on 0..255, and extra 0 keeps all of it while extra 1 removes it: value 0.8,
      // extra 0.5, fieldAlpha 1 gives y = 204, 204 × 0.707 ≈ 144, rayAlpha 60.
      const int y = static_cast<int>(255.0f * value);
      const int rayAlpha = static_cast<int>((y - static_cast<int>(y * std::sin(1.570795f * extra))) * art.fieldAlpha);
      // Eight rays, each phased by c, stretched by (extra + 1) × length and turned by a slowly
      // varying angle.
      for (int c = 0; c < 8; ++c) {
        const float a = std::sin(0.7f * t + 3.0f - c), b = std::sin(0.54f * t + 4.0f * c + 2.0f);
        const float sx = (0.8f + 0.4f * std::sin(t + c) * a) * (extra + 1.0f) * length;
        const float sy = (0.8f + 0.4f * std::sin(0.34f * t - c) * b) * (extra + 1.0f) * length;
        const float angle = 360.0f * std::sin(0.1f * t + 3.0f * c) * std::sin((0.03f * c + 0.04f) * t) +
                            120.0f * std::sin(0.1f * t + 10.0f * c);
        Push();
        Translate(0.75f * std::sin(t) + 1.5f * std::cos(angle), 1.125f * std::cos(t + 3.0f) * std::sin(angle));
        ScaleXY(sx, sy);
        RotateZ(angle);
        device.SetColorWord(ColourWord(Color(0x69, 0xAE, 0xB7), rayAlpha));
        // The 64 x 20 quad starts at x −8, so most of the ray reaches out from the centre before
        // the rotation.
        device.DrawRect(-8, -10, 64, 20);
        Pop();
      }
      AlphaBlending();
    }
    Pop();
  }
  SetOpaqueWhite();
}

namespace {

// Base, satellites pushed out from the centre by |sin(2t + i)| (2v + 3) + 2v + spread
// (diagonal ones by that times cos 45 on each axis), cap on top; all 44 x 44 squares on the
// current texture.
void DrawCellBonusIcon(const Texture2D* texture, float t, float value, const CellBonusKind& bonus) {
  if (!texture) return;
  const IntRect square(-22, -22, kCellSize, kCellSize);
  DrawTile(*texture, bonus.iconBase, square);
  // The cap is drawn last, over the base and the satellites.
  for (int i = 0; i < bonus.iconSatellites.count; ++i) {
    const CellBonusTile& s = bonus.iconSatellites.items[i];
    // value 0.5, t = 0, i = 1, spread 4: 0.841 × 4 + 1 + 4 ≈ 8.37 pixels.
    float distance = std::fabs(std::sin(2.0f * t + static_cast<float>(i))) * (2.0f * value + 3.0f) + 2.0f * value +
                     bonus.iconSpread;
    // A diagonal satellite at 8.37 moves about 5.9 pixels on each axis.
    if (s.dx != 0 && s.dy != 0) distance *= std::cos(0.7853975f);
    Push();
    // dx and dy pick the direction: dx 1, dy 0 moves the satellite right only.
    Translate(s.dx * distance, s.dy * distance);
    DrawTile(*texture, s.tile, square);
    Pop();
  }
  DrawTile(*texture, bonus.iconCap, square);
}

}  // namespace

void FieldView::DrawBonusIcon(int kind, float value, float clock) const {
  // A kind that FindCellBonusKind does not find draws nothing.
  if (const CellBonusKind* bonus = FindCellBonusKind(kind))
    DrawCellBonusIcon(pictures.squareExternsTexture.get(), clock, value, *bonus);
}

// "DrawBonus": one icon for a caller (the help screen) at its own clock.
void FieldView::DrawBonusPicture(int n, float timer) const {
  // Negative numbers draw nothing.
  if (n < 0) return;
  // A caller outside the panel (the help screen) has its own texture bound.
  if (Texture2D* externs = pictures.squareExternsTexture.get()) Device().BindTexture(*externs);
  // A number past the table shows the last kind.
  DrawBonusIcon(std::min(n, kCellBonusKindCount - 1), 0.0f, timer);
}

void FieldView::DrawChainHighlight(const ChainCells& entries) const {
  if (entries.empty()) return;
  RenderDevice& device = Device();
  Texture2D* chipsAtlas = pictures.chipsTexture.get();
  Texture2D* ice = pictures.iceTexture.get();
  // Without the atlas nothing is drawn, the rings included.
  if (!Bind(chipsAtlas)) return;
  const float t = run.fieldTime;
  int c = 1, r = 1, nc = 0, nr = 0;
  GetVisibleCellRange(c, r, nc, nr);
  const size_t n = entries.size();
  // The jitter radius grows with the chain: 5 entries give 1.5 pixels.
  const float w = 0.1f * n + 1.0f;
  Additive();
  device.SetColorWord(0x35FFFFFF);
  for (size_t i = 0; i < n; ++i) {
    const CellPos& e = entries[i];
    // Entries outside the visible range are skipped, using DrawChips' one-based range shifted back
    // by one.
    if (e.column < c - 1 || e.column >= c - 1 + nc || e.row < r - 1 || e.row >= r - 1 + nr) continue;
    const Chip& cell = *board.CellAt(e.column, e.row);
    if (&cell == board.noCell || cell.noColour || !cell.HoldsChip()) continue;
    Additive();
    // Below three entries the ghost is a steady third of drawAlpha; from three on it pulses with a
    // 0.25 lag per entry, so drawAlpha 200 swings between 50 and 100.
    const int alpha = n < 3 ? cell.drawAlpha / 3
                            : static_cast<int>((std::fabs(std::sin(5.0f * t - 0.25f * i)) + 1.0f) *
                                               (cell.drawAlpha / 2) * 0.5f);
    SetWhite(alpha);
    Push();
    // The ghost circles the chip with radius w at 5 radians per unit of time, sine on x and cosine
    // on y.
    Translate(cell.position.x + cell.offset.x + cell.wobble[0] + w * std::sin(5.0f * t),
              cell.position.y + cell.offset.y + cell.wobble[1] + w * std::cos(5.0f * t));
    // A 40-pixel quad inset by 2 pixels, with the chip's own atlas window.
    device.DrawRectRegion(IntRect(2, 2, 40, 40), cell.uv.uMin, cell.uv.uMax, cell.uv.vMin, cell.uv.vMax);
    // The ice goes over the ghost, then the atlas is bound again for the next entry.
    if (cell.ice > 0 && ice && Bind(ice)) {
      DrawIceCover(*ice, -4, -4);
      chipsAtlas->Bind();
    }
    Pop();
  }
  // Rings appear from four entries on, about the last entry's cell.
  if (n >= 4 && Bind(pictures.ringTexture.get())) {
    const Chip& last = *board.CellAt(entries.back().column, entries.back().row);
    const float x = last.position.x, y = last.position.y;
    Push();
    Translate(x + 22.0f, y + 22.0f);
    SetWhite(static_cast<int>(art.ringAlpha * 64.0f));
    for (int k = 0; k < 3; ++k) {
      Push();
      // Each of the three rings turns at 720·sin(13.4k) degrees per unit of time; k = 0 gives sin
      // 0, so the first ring does not turn.
      RotateZ(720.0f * t * std::sin(13.4f * k));
      // The two sines sum within ±2, so the scale wobbles by at most ±4% around ringScale.
      Scale(art.ringScale * (1.0f + 0.02f * (std::sin(53.0f * y + 13.0f * t - 19.0f * k) +
                                         std::sin(173.0f * x + 25.0f * t + 17.0f * k))));
      device.DrawRect(-64, -64, 128, 128);
      Pop();
    }
    Pop();
  }
  SetOpaqueWhite();
  AlphaBlending();
}

void FieldView::DrawChainArrows(float alpha, float speed, const ChainCells& entries, size_t count) const {
  // One arrow per consecutive pair of the first count entries, so n entries give n − 1 arrows.
  const size_t n = std::min(count, entries.size());
  if (n < 2) return;
  Texture2D* arrows = pictures.arrowsTexture.get();
  if (!arrows || arrows->paddedWidth <= 0 || arrows->paddedHeight <= 0 || !Bind(arrows)) return;
  RenderDevice& device = Device();
  const int a255 = AlphaOf(alpha);
  const uint32_t c1 = WhiteWord(a255);
  // c1 draws the white arrow, c2 the row below it tinted with the first chip's kind colour; a kind
  // outside chipColours gets a default Color.
  const int firstKind = board.CellAt(entries[0].column, entries[0].row)->kind;
  const Color kindColour = firstKind >= 0 && firstKind < static_cast<int>(art.chipColours.size())
                               ? art.chipColours[firstKind] : Color();
  const uint32_t c2 = ColourWord(kindColour, a255);
  // Two-entry chains do not bob; otherwise the amplitude follows chainRun.chain, not count: a
  // 5-cell chain gives 0.8 × 5 + 3 = 7.
  const float amplitude = n < 3 ? 0.0f : 0.8f * chainRun.chain.size() + 3.0f;
  const float tw = static_cast<float>(arrows->paddedWidth), th = static_cast<float>(arrows->paddedHeight);
  for (size_t l = 0; l + 1 < n; ++l) {
    const CellPos& from = entries[l];
    const CellPos& to = entries[l + 1];
    // Direction 0 right, 1 up, 2 left, 3 down picks a 44-pixel column of the arrows texture; a
    // half-cell shift puts the arrow on the shared edge, and an entry repeating its predecessor
    // lands in the down case.
    int direction = 3, x = kCellSize * from.column, y = kCellSize * from.row, dx = 0, dy = 0;
    if (to.column > from.column) {
      direction = 0, x += 22, dx = 1;
    } else if (to.row > from.row) {
      direction = 1, y += 22, dy = 1;
    } else if (to.column < from.column) {
      direction = 2, x -= 22, dx = -1;
    } else {
      y -= 22, dy = -1;
    }
    // push is 0 where the cosine is ±1 and amplitude / 2 where it is 0; each arrow lags by 0.25,
    // so they ripple along the chain, up to 3.5 pixels for amplitude 7.
    const float push = amplitude / 2.0f * (1.0f - std::fabs(std::cos(speed * run.fieldTime + 0.25f * l)));
    Push();
    Translate(dx * push, dy * push);
    // Direction 2 on a 256-wide texture spans u 88/256 to 132/256.
    const float uLeft = kCellSize * direction / tw, uRight = (kCellSize * direction + kCellSize) / tw;
    const IntRect square(x, y, kCellSize, kCellSize);
    device.SetColorWord(c1);
    // The top 44-pixel row in white, then the row below it in the kind colour, both on the same
    // square.
    device.DrawRectRegion(square, uLeft, uRight, 1.0f - kCellSize / th, 1.0f);
    device.SetColorWord(c2);
    device.DrawRectRegion(square, uLeft, uRight, 1.0f - 2.0f * kCellSize / th, 1.0f - kCellSize / th);
    SetOpaqueWhite();
    Pop();
  }
}
