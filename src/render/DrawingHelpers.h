#pragma once
#include <cmath>
#include <cstdint>
#include <vector>

#include "kernel/Point.h"
#include "kernel/Spline.h"
#include "kernel/Vec3.h"
#include "render/Mesh.h"
#include "render/RenderTypes.h"

class Texture2D;

// ---- Frame pieces: rows of small pulsing "#FramePiece" pictures ----
// All draw in the render device's current world transform, with integer pixel positions.

// Pieces from (x0, y0) toward (x1, y1), four pixels apart; a wave of one period per 128
// pixels of length travels with phase. A segment shorter than 4 pixels draws one piece.
void DrawPieceSegment(int x0, int y0, int x1, int y1, float phase);
// Segments from each point to the next and from the last back to the first.
void DrawPieceOutline(const std::vector<Point>& points, float phase);
// Pieces on a circle, additive, in a warm colour whose brightness runs round the ring.
void DrawPieceRing(int cx, int cy, int radius, float phase);
// Four segments one pixel outside the rectangle.
void DrawPieceRect(int x, int y, int width, int height, float phase);

// Where the pieces go, without drawing: f(x, y, scale) for a segment, f(x, y, scale, alpha)
// for a ring. Answers the number of pieces.
template <class F>
int ForEachSegmentPiece(int x0, int y0, int x1, int y1, float phase, F f);
template <class F>
int ForEachRingPiece(int cx, int cy, int radius, float phase, F f);

// The picture the pieces use: "#FramePiece" of the resource lists, fetched on first use
// (linear filtering switched on then). Tests may put their own in place (nullptr: look it
// up again).
Texture2D* FramePieceTexture();
void SetFramePieceTexture(Texture2D* texture);

// ---- A textured strip of varying width along a 2-D spline ----
// Energy streams and lava: a transparency window moves along it and the texture scrolls.
class SplineRibbon {
 public:
  SplineRibbon() = default;

  // Appends a key to the x, y and half-width splines.
  void AddKey(float x, float y, float halfWidth);
  // The strip of n segments: 2 (n + 1) vertices, 2 n triangles. The last pair lies at the
  // parameter 0.99. Where the path has no direction the previous normal is kept.
  void Build(int n);
  // Moves the window: 0 puts its centre before the strip, 1 past its end.
  void SetFadePosition(float p);
  void Draw();
  // Draw with the texture repeated along the strip and scrolled with the fade position.
  void DrawScrolled();
  // Colours the vertex pair i (both sides of the strip).
  void SetPairColour(int pair, uint8_t r, uint8_t g, uint8_t b, uint8_t a);
  // The point of the path at the head of the window; z is 1 when the head ran past the end.
  Vec3 FadeHead() const;

  const Mesh& Strip() const { return strip_; }
  int Segments() const { return segments_; }

  float fadePosition = 0.0f;
  float textureScroll = -16.0f;
  float textureRepeat = 6.0f;
  float fadeWidth = 0.25f;

 private:
  SplinePath<float> xs_, ys_, widths_;
  Mesh strip_;
  int segments_ = 0;
};

// ---- A grid of coloured, textured vertices that can be moved one by one ----
class TexturedGrid {
 public:
  // columns x rows vertices at (0, 0), opaque white, uv (0, 0). Counts below 1 give an
  // empty grid.
  void Create(int columns, int rows);
  // Mode 0: (x, y) relative to the vertex's cell corner; mode 1: relative to the grid's
  // centre; other modes: as given. Then offset by the grid's origin. Outside the grid:
  // nothing.
  void SetVertexPosition(int column, int row, float x, float y, int mode);
  void SetVertexColor(int column, int row, uint32_t argb);
  // Places the grid over the rectangle with the texture range (the cell size is the width
  // over columns - 2 and the height over rows - 2, in whole pixels).
  void SetRect(const IntRect& rect, float uFrom, float uTo, float vFrom, float vTo);
  // Every vertex back to its grid place, with one colour.
  void Reset(uint32_t argb);
  void CopyFrom(const TexturedGrid& other);
  // Every cell as a quad with the texture bound and the current world transform.
  void Draw();
  void DrawCell(int column, int row);

  const DrawVertex* Vertex(int column, int row) const;
  int Columns() const { return columns_; }
  int Rows() const { return rows_; }

  float cellWidth = 0.0f, cellHeight = 0.0f;
  int originX = 0, originY = 0, width = 0, height = 0;
  float uFrom = 0.0f, uTo = 0.0f, vFrom = 0.0f, vTo = 0.0f;

 private:
  bool Inside(int column, int row) const {
    return column >= 0 && row >= 0 && column < columns_ && row < rows_;
  }
  std::vector<DrawVertex> vertices_;
  int rows_ = 0;
  int columns_ = 0;
};

// ---- template definitions ----

constexpr float kPieceTwoPi = 6.28318f;

template <class F>
int ForEachSegmentPiece(int x0, int y0, int x1, int y1, float phase, F f) {
  const int dx = x1 - x0;
  const int dy = y1 - y0;
  const int length = static_cast<int>(std::sqrt(static_cast<float>(dx * dx + dy * dy)) + 0.5f);
  const int k = length / 128;
  const int count = length / 4;
  for (int i = 0; i <= count; ++i) {
    const float g = count > 0 ? static_cast<float>(i) / static_cast<float>(count) : 0.0f;
    const float scale = 0.4f + 0.1f * std::sin(kPieceTwoPi * (g * k + phase));
    f(x0 + static_cast<int>(dx * g), y0 + static_cast<int>(dy * g), scale);
  }
  return count + 1;
}

template <class F>
int ForEachRingPiece(int cx, int cy, int radius, float phase, F f) {
  const int length = static_cast<int>(radius * kPieceTwoPi);
  const int k = length / 128;
  const int count = length > 0 ? length / 4 : 0;
  for (int i = 0; i <= count; ++i) {
    const float g = count > 0 ? static_cast<float>(i) / static_cast<float>(count) : 0.0f;
    const float s = (std::sin(kPieceTwoPi * (g * k + phase)) + 1.0f) / 2.0f;
    const float x = cx + radius * std::cos(kPieceTwoPi * g + phase / 4.0f);
    const float y = cy + radius * std::sin(kPieceTwoPi * g + phase / 4.0f);
    f(x, y, 0.25f + 0.15f * s, 16 + static_cast<int>(176.0f * s));
  }
  return count + 1;
}
