/*
 * Drawing helpers built on the render device: frame outlines stamped with a repeated piece
 * texture, a spline ribbon drawn as a triangle strip with a moving alpha fade, and a grid of
 * textured quads whose vertices can be moved and tinted. The segment and ring helpers get their
 * texture through FramePieceTexture, which SetFramePieceTexture can override and which otherwise
 * resolves the default on first use. SplineRibbon needs its keys added, then Build, before fading
 * or drawing; TexturedGrid needs Create before SetRect and any per-vertex change.
 */
#include "render/DrawingHelpers.h"

#include <algorithm>
#include <cmath>

#include "kernel/Color.h"
#include "render/RenderDevice.h"
#include "render/ResourceManager.h"
#include "render/Texture.h"

namespace {

// The piece in use; null until a caller sets one or FramePieceTexture finds the resource entry.
Texture2D* g_piece = nullptr;
bool g_pieceOverridden = false;

// Binds the piece and draws it centred on the current origin.
void DrawPieceCentred(Texture2D& piece) {
  piece.Bind();
  // The offset is half the image size but the quad is the padded size: a 30-wide image padded to
  // 32 spans -15 to 17.
  GetRenderDevice().DrawRect(-piece.imageWidth / 2, -piece.imageHeight / 2, piece.paddedWidth,
                             piece.paddedHeight);
}

}  // namespace

// ---- frame pieces ----

void SetFramePieceTexture(Texture2D* texture) {
  // Passing nullptr clears the override, so the next FramePieceTexture call resolves the default
  // again.
  g_piece = texture;
  g_pieceOverridden = texture != nullptr;
}

void DrawPieceSegment(int x0, int y0, int x1, int y1, float phase) {
  Texture2D* piece = FramePieceTexture();
  if (!piece) return;
  RenderDevice& device = GetRenderDevice();
  device.SetMatrixMode(RenderDevice::kWorld);
  // Each piece gets its own push and pop, so its translate and scale do not build up across
  // pieces.
  ForEachSegmentPiece(x0, y0, x1, y1, phase, [&](int x, int y, float scale) {
    device.PushMatrix();
    device.Translate(Vec3(static_cast<float>(x), static_cast<float>(y), 0.0f));
    device.Scale(scale);
    DrawPieceCentred(*piece);
    device.PopMatrix();
  });
}

void DrawPieceOutline(const std::vector<Point>& points, float phase) {
  const size_t n = points.size();
  // The outline is closed, joining the last point back to the first; one point draws a zero-length
  // segment to itself, and no points draw nothing.
  for (size_t i = 0; i < n; ++i) {
    const Point& a = points[i];
    const Point& b = points[(i + 1) % n];
    DrawPieceSegment(a.x, a.y, b.x, b.y, phase);
  }
}

void DrawPieceRing(int cx, int cy, int radius, float phase) {
  Texture2D* piece = FramePieceTexture();
  if (!piece) return;
  RenderDevice& device = GetRenderDevice();
  piece->Bind();
  device.SetMatrixMode(RenderDevice::kWorld);
  // Ring pieces blend additively, tinted by Color(255, 255, 128) with a per-piece alpha;
  // afterwards the colour goes back to white and blending to SrcAlpha, InvSrcAlpha.
  device.SetRenderState(RenderState::SrcBlend, Blend::SrcAlpha);
  device.SetRenderState(RenderState::DestBlend, Blend::One);
  ForEachRingPiece(cx, cy, radius, phase, [&](float x, float y, float scale, int alpha) {
    device.PushMatrix();
    device.Translate(Vec3(x, y, 0.0f));
    device.Scale(scale);
    device.SetColor(Color(255, 255, 128, alpha));
    DrawPieceCentred(*piece);
    device.PopMatrix();
  });
  device.SetWhite();
  device.SetRenderState(RenderState::SrcBlend, Blend::SrcAlpha);
  device.SetRenderState(RenderState::DestBlend, Blend::InvSrcAlpha);
}

void DrawPieceRect(int x, int y, int width, int height, float phase) {
  // The left and bottom edges sit one pixel outside the rectangle: x 10 with width 20 puts the
  // vertical segments at x 9 and x 30.
  const int l = x - 1, b = y - 1, r = x + width, t = y + height;
  DrawPieceSegment(l, b, r, b, phase);
  DrawPieceSegment(r, b, r, t, phase);
  DrawPieceSegment(r, t, l, t, phase);
  DrawPieceSegment(l, t, l, b, phase);
}

// ---- SplineRibbon ----

void SplineRibbon::AddKey(float x, float y, float halfWidth) {
  xs_.addKey(x);
  ys_.addKey(y);
  widths_.addKey(halfWidth);
}

void SplineRibbon::Build(int n) {
  // Gradients are recomputed on each Build, so keys added later take effect at the next Build.
  xs_.CalculateGradient(false);
  ys_.CalculateGradient(false);
  widths_.CalculateGradient(false);
  strip_.vertices.clear();
  strip_.primitiveCount = 0;
  segments_ = 0;
  // n <= 0 leaves an empty strip with segments_ 0, which Draw skips.
  if (n <= 0) return;
  // n segments take n + 1 sample pairs of two vertices each.
  strip_.vertices.reserve(2 * static_cast<size_t>(n + 1));
  float nx = 0.0f, ny = -1.0f;  // the normal of a path running along +x
  for (int i = 0; i <= n; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(n);
    // t never goes past 0.99, so the ribbon ends at t 0.99 and not 1; with n 200 the last three
    // samples all sit there.
    if (t >= 0.99f) t = 0.99f;
    const float x = xs_.getGlobalFrame(t);
    const float y = ys_.getGlobalFrame(t);
    const float dx = xs_.getGlobalGradient(t);
    const float dy = ys_.getGlobalGradient(t);
    const float length = std::sqrt(dx * dx + dy * dy);
    // A zero gradient keeps the previous sample's normal, or the initial one, so the edge vertices
    // do not fall onto the path where it stalls.
    if (length > 0.0f) {
      // The normal is the unit tangent turned a quarter: a path along +x (dx 1, dy 0) gives (0,
      // -1), putting a at y - w and b at y + w.
      nx = dy / length;
      ny = -dx / length;
    }
    const float w = widths_.getGlobalFrame(t);
    DrawVertex a, b;
    // u follows t along the ribbon; v is 0 on one edge and 1 on the other.
    a.x = x + w * nx, a.y = y + w * ny, a.u = t, a.v = 0.0f;
    b.x = x - w * nx, b.y = y - w * ny, b.u = t, b.v = 1.0f;
    strip_.vertices.push_back(a);
    strip_.vertices.push_back(b);
  }
  strip_.vertexCount = static_cast<int>(strip_.vertices.size());
  // A strip of 2(n + 1) vertices gives 2n triangles.
  strip_.primitiveCount = 2 * n;
  segments_ = n;
  // Puts the fade back at 0 and colours every pair to match.
  SetFadePosition(0.0f);
}

void SplineRibbon::SetFadePosition(float p) {
  fadePosition = p;
  const float d = fadeWidth;
  // e is the centre of the fade window, swept from -d to 1 + d as p goes from 0 to 1, so the
  // window starts and ends fully off the ribbon.
  const float e = (2.0f * d + 1.0f) * p - d;
  for (int i = 0; i <= segments_; ++i) {
    // Pair i sits at i / (segments_ + 1): with 4 segments the five pairs are at 0, 0.2, 0.4, 0.6
    // and 0.8.
    const float c = static_cast<float>(i) / static_cast<float>(segments_ + 1);
    int alpha;
    if (d > 0.0f) {
      // Alpha falls linearly from 255 at the centre to 0 at distance d: with d 0.2, a pair 0.1
      // away gets 127.
      alpha = static_cast<int>(255.0f - std::fabs(e - c) / d * 255.0f);
    } else {
      alpha = e == c ? 255 : 0;  // a window of no width
    }
    alpha = std::min(255, std::max(0, alpha));
    SetPairColour(i, 255, 255, 255, static_cast<uint8_t>(alpha));
  }
}

void SplineRibbon::SetPairColour(int pair, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  const size_t first = 2 * static_cast<size_t>(pair);
  // Pairs out of range are ignored, which also covers a ribbon not yet built.
  if (pair < 0 || first + 1 >= strip_.vertices.size()) return;
  const uint32_t colour = Color::PackArgb(r, g, b, a);
  strip_.vertices[first].colour = colour;
  strip_.vertices[first + 1].colour = colour;
}

Vec3 SplineRibbon::FadeHead() const {
  // head is the window centre plus d, its leading edge; it is clamped to 0..1 for sampling, and z
  // reports 1 once it has passed the end.
  const float head = (2.0f * fadeWidth + 1.0f) * fadePosition;
  const float h = std::min(1.0f, std::max(0.0f, head));
  return Vec3(xs_.getGlobalFrame(h), ys_.getGlobalFrame(h), head > 1.0f ? 1.0f : 0.0f);
}

void SplineRibbon::Draw() {
  if (segments_ <= 0) return;
  GetRenderDevice().DrawTriangleStrip(strip_);
}

void SplineRibbon::DrawScrolled() {
  RenderDevice& device = GetRenderDevice();
  device.SetMatrixMode(RenderDevice::kTexture);
  // The texture matrix shifts u by textureScroll x fadePosition and repeats the texture
  // textureRepeat times; after drawing it is reset to identity and world mode is restored.
  device.Translate(Vec3(-(textureScroll * fadePosition), 0.0f, 0.0f));
  device.ScaleXYZ(textureRepeat, 1.0f, 1.0f);
  device.SetMatrixMode(RenderDevice::kWorld);
  Draw();
  device.SetMatrixMode(RenderDevice::kTexture);
  device.LoadIdentity();
  device.SetMatrixMode(RenderDevice::kWorld);
}

// ---- TexturedGrid ----

void TexturedGrid::Create(int columns, int rows) {
  // Any side below 1 makes an empty 0 x 0 grid, so every vertex loop runs zero times.
  if (columns < 1 || rows < 1) columns = rows = 0;
  columns_ = columns;
  rows_ = rows;
  cellWidth = cellHeight = 0.0f;
  uFrom = uTo = vFrom = vTo = 0.0f;
  DrawVertex blank;
  blank.x = blank.y = blank.z = 0.0f;
  blank.colour = 0xFFFFFFFF;
  blank.u = blank.v = 0.0f;
  // Vertices are stored row by row: vertex (c, r) sits at c + r x columns.
  vertices_.assign(static_cast<size_t>(columns) * static_cast<size_t>(rows), blank);
}

void TexturedGrid::SetVertexPosition(int column, int row, float x, float y, int mode) {
  if (!Inside(column, row)) return;
  // Mode 0 takes x, y as offsets from the vertex's own grid point, mode 1 as offsets from the
  // grid's centre, any other mode as offsets from the origin; originX and originY are then added.
  if (mode == 0) {
    x += column * cellWidth;
    y += row * cellHeight;
  } else if (mode == 1) {
    x += cellWidth * static_cast<float>(columns_ - 1) / 2.0f;
    y += cellHeight * static_cast<float>(rows_ - 1) / 2.0f;
  }
  DrawVertex& v = vertices_[column + row * columns_];
  v.x = static_cast<float>(originX) + x;
  v.y = static_cast<float>(originY) + y;
}

void TexturedGrid::SetVertexColor(int column, int row, uint32_t argb) {
  if (!Inside(column, row)) return;
  vertices_[column + row * columns_].colour = argb;
}

void TexturedGrid::SetRect(const IntRect& rect, float u0, float u1, float v0, float v1) {
  originX = rect.x;
  originY = rect.y;
  width = rect.width;
  height = rect.height;
  uFrom = u0, uTo = u1, vFrom = v0, vTo = v1;
  // Grids of one or two columns (rows) have no divisor: one cell spans the rectangle.
  cellWidth = static_cast<float>(columns_ > 2 ? rect.width / (columns_ - 2) : rect.width);
  cellHeight = static_cast<float>(rows_ > 2 ? rect.height / (rows_ - 2) : rect.height);
  for (int r = 0; r < rows_; ++r) {
    for (int c = 0; c < columns_; ++c) {
      DrawVertex& v = vertices_[c + r * columns_];
      // Texture coordinates spread evenly over columns - 1 steps: 5 columns from u 0 to 1 give 0,
      // 0.25, 0.5, 0.75 and 1.
      v.u = columns_ > 1 ? uFrom + c * (uTo - uFrom) / (columns_ - 1) : uFrom;
      v.v = rows_ > 1 ? vFrom + r * (vTo - vFrom) / (rows_ - 1) : vFrom;
      v.x = c * cellWidth + static_cast<float>(rect.x);
      v.y = r * cellHeight + static_cast<float>(rect.y);
    }
  }
}

// Moves every vertex back to its place on the SetRect layout and recolours it; texture coordinates
// are kept.
void TexturedGrid::Reset(uint32_t argb) {
  for (int r = 0; r < rows_; ++r) {
    for (int c = 0; c < columns_; ++c) {
      DrawVertex& v = vertices_[c + r * columns_];
      v.x = static_cast<float>(originX) + c * cellWidth;
      v.y = static_cast<float>(originY) + r * cellHeight;
      v.colour = argb;
    }
  }
}

void TexturedGrid::CopyFrom(const TexturedGrid& other) {
  if (this == &other) return;
  *this = other;
}

void TexturedGrid::DrawCell(int column, int row) {
  // The opposite corner must be inside too, so the last row and last column start no cell.
  if (!Inside(column, row) || !Inside(column + 1, row + 1)) return;
  // Corners go in the order (c, r), (c + 1, r), (c, r + 1), (c + 1, r + 1).
  const DrawVertex corners[4] = {vertices_[column + row * columns_],
                                 vertices_[column + 1 + row * columns_],
                                 vertices_[column + (row + 1) * columns_],
                                 vertices_[column + 1 + (row + 1) * columns_]};
  GetRenderDevice().DrawQuadVertices(corners);
}

void TexturedGrid::Draw() {
  for (int r = 0; r + 1 < rows_; ++r)
    for (int c = 0; c + 1 < columns_; ++c) DrawCell(c, r);
}

const DrawVertex* TexturedGrid::Vertex(int column, int row) const {
  return Inside(column, row) ? &vertices_[column + row * columns_] : nullptr;
}

Texture2D* FramePieceTexture() {
  if (g_piece || g_pieceOverridden) return g_piece;
  // The resource lists' "#FramePiece" (EffectsResource.xml), fetched on first use with
  // linear filtering and kept.
  if (GetResourceManager().Textures2D().count("FramePiece")) {
    g_piece = GetResourceManager().GetResource("#FramePiece", true).get();
    return g_piece;
  }
  // Without the list entry the same picture is loaded here, once, and kept for the run.
  static Texture2D own;
  static bool tried = false;  // a missing picture is not looked for every frame
  // Waits for the render device: calls before it exists return nullptr and try again later.
  if (!tried && GetRenderDevice().IsCreated()) {
    tried = true;
    if (own.Load("textures\\FramePiece.png")) {
      own.linearFilter = 1;
      own.Upload(true);
    }
  }
  // A failed load leaves own not uploaded, so every later call returns nullptr without loading
  // again.
  return own.IsUploaded() ? &own : nullptr;
}
