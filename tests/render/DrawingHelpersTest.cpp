/*
 * Covers three drawing helpers. Frame pieces are laid along segments, outlines and rings with a
 * shared piece texture. A ribbon mesh is built from keyed path points and carries a fade window. A
 * textured grid holds movable vertices. The ForEach functions only report piece positions, scales
 * and alphas to a callback, while the Draw functions turn each piece into one quad on the
 * recording device. SetFramePieceTexture installs a program-wide texture, so tests that set a
 * local one reset it to nullptr before it goes away; after that reset, FramePieceTexture answers
 * the resource with id FramePiece.
 */
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cmath>
#include <vector>

#include "RenderTestSupport.h"
#include "render/DrawingHelpers.h"
#include "render/ResourceManager.h"
#include "render/Texture.h"

namespace {

TEST(FramePieceTest, PieceCountsFollowTheLength) {
  struct Case {
    int x0, y0, x1, y1, pieces;
  };
  const Case cases[] = {
      {0, 0, 40, 0, 11},  // 4 pixels apart, both ends
      {0, 0, 24, 32, 11},
      {5, 5, 7, 5, 1},    // shorter than 4 pixels: one piece
      {5, 5, 5, 5, 1},
  };
  for (const Case& c : cases) {
    std::vector<int> xs;
    // Pieces are spaced 4 pixels apart with one at each end. A 40-pixel segment, straight or the
    // 24 x 32 diagonal, gives 40 / 4 + 1 = 11.
    const int n = ForEachSegmentPiece(c.x0, c.y0, c.x1, c.y1, 0.0f,
                                      [&](int x, int, float) { xs.push_back(x); });
    EXPECT_EQ(c.pieces, n);
    EXPECT_EQ(size_t(c.pieces), xs.size());
  }
  std::vector<int> xs;
  ForEachSegmentPiece(0, 0, 40, 0, 0.0f, [&](int x, int y, float scale) {
    xs.push_back(x);
    EXPECT_EQ(0, y);
    EXPECT_FLOAT_EQ(0.4f, scale);  // shorter than 128 pixels: no wave
  });
  // Pieces run from x 0 to x 40 in steps of 4.
  for (size_t i = 0; i < xs.size(); ++i) EXPECT_EQ(int(4 * i), xs[i]);
}

TEST(FramePieceTest, RingOf23PixelsHas37PiecesWithTheLastOnTheFirst) {
  std::vector<std::pair<float, float>> at;
  const int n = ForEachRingPiece(100, 200, 23, 0.0f, [&](float x, float y, float scale, int alpha) {
    at.emplace_back(x, y);
    EXPECT_GE(scale, 0.25f);
    EXPECT_LE(scale, 0.4f);
    EXPECT_GE(alpha, 16);
    EXPECT_LE(alpha, 192);
  });
  // The circumference 2 pi x 23 is about 144.5 pixels, which is 36 steps of 4, plus one more piece
  // placed back on the first.
  EXPECT_EQ(37, n);
  ASSERT_EQ(37u, at.size());
  // The first piece sits at angle zero, one radius to the right of the centre.
  EXPECT_NEAR(123.0f, at.front().first, 1e-3f);
  EXPECT_NEAR(200.0f, at.front().second, 1e-3f);
  EXPECT_NEAR(at.front().first, at.back().first, 1e-3f);
  EXPECT_NEAR(at.front().second, at.back().second, 1e-3f);
  // A ring of radius 0 still yields one piece.
  EXPECT_EQ(1, ForEachRingPiece(0, 0, 0, 0.0f, [](float, float, float, int) {}));
}

class DrawingHelpersTest : public render_test::RecordingDevice {};

TEST_F(DrawingHelpersTest, SegmentAndOutlineDrawOneQuadPerPiece) {
  Texture2D piece;
  // The image is smaller than the padded texture, and placement follows the image size.
  piece.imageWidth = 12, piece.imageHeight = 10;
  piece.paddedWidth = 16, piece.paddedHeight = 16;
  SetFramePieceTexture(&piece);
  DrawPieceSegment(0, 0, 40, 0, 0.25f);
  device.Flush();
  EXPECT_EQ(11u, recorder->QuadCount());
  // The piece is centred on its point and scaled by 0.4 + 0.1 sin(pi / 2) = 0.5.
  const auto& draw = recorder->draws.back();
  float x, y, z;
  // The quad's corner lies half the scaled image away from the point: 12 x 0.5 / 2 = 3 and 10 x
  // 0.5 / 2 = 2.5.
  draw.WorldPosition(0, x, y, z);
  EXPECT_NEAR(-3.0f, x, 1e-3f);
  EXPECT_NEAR(-2.5f, y, 1e-3f);

  recorder->ClearRecords();
  DrawPieceOutline({Point(0, 0), Point(40, 0), Point(40, 40)}, 0.0f);
  // An empty point list draws nothing.
  DrawPieceOutline({}, 0.0f);
  device.Flush();
  // 11 + 11 + (trunc(56.57 + 0.5) = 57: 14 + 1) pieces.
  EXPECT_EQ(37u, recorder->QuadCount());
  // The world matrix stack is back at depth zero, so every push made while drawing was popped.
  EXPECT_EQ(0u, device.StackDepth(RenderDevice::kWorld));
  // Reset so the global stops pointing at this local texture.
  SetFramePieceTexture(nullptr);
}

TEST_F(DrawingHelpersTest, RingIsAdditiveAndRestoresColourAndBlending) {
  Texture2D piece;
  piece.imageWidth = piece.imageHeight = 8;
  piece.paddedWidth = piece.paddedHeight = 8;
  SetFramePieceTexture(&piece);
  DrawPieceRing(100, 100, 23, 0.0f);
  device.Flush();
  EXPECT_EQ(37u, recorder->QuadCount());
  ASSERT_FALSE(recorder->draws.empty());
  // Ring pieces are drawn with an additive destination blend.
  EXPECT_EQ(Blend::One, recorder->draws[0].renderStates[size_t(RenderState::DestBlend)]);
  EXPECT_EQ(0xFFu, (recorder->draws[0].vertices[0].colour >> 16) & 0xFF);  // warm colour
  EXPECT_EQ(0x80u, recorder->draws[0].vertices[0].colour & 0xFF);
  // After the ring, the destination blend and the colour are back to InvSrcAlpha and opaque white.
  EXPECT_EQ(Blend::InvSrcAlpha, device.GetRenderState(RenderState::DestBlend));
  EXPECT_EQ(0xFFFFFFFFu, device.GetColor());
  SetFramePieceTexture(nullptr);
}

// A straight path along +x, half width 5, built of 10 segments.
void BuildLine(SplineRibbon& ribbon) {
  ribbon.AddKey(0, 0, 5);
  ribbon.AddKey(100, 0, 5);
  ribbon.AddKey(200, 0, 5);
  // Ten segments over three keys give 11 pairs of vertices across the path.
  ribbon.Build(10);
}

TEST(SplineRibbonTest, BuildMakesPairsAcrossThePath) {
  SplineRibbon ribbon;
  BuildLine(ribbon);
  const Mesh& strip = ribbon.Strip();
  // A strip of 22 vertices makes 22 - 2 = 20 triangles.
  ASSERT_EQ(22u, strip.vertices.size());
  EXPECT_EQ(20, strip.primitiveCount);
  // Along +x the normal is (0, -1): the first vertex of a pair lies below the path.
  EXPECT_NEAR(0.0f, strip.vertices[0].x, 1e-3f);
  EXPECT_NEAR(-5.0f, strip.vertices[0].y, 1e-3f);
  EXPECT_NEAR(5.0f, strip.vertices[1].y, 1e-3f);
  EXPECT_EQ(0.0f, strip.vertices[0].v);
  // v is 0 on the lower side and 1 on the upper side.
  EXPECT_EQ(1.0f, strip.vertices[1].v);
  // The last pair lies at the parameter 0.99, not 1.
  EXPECT_FLOAT_EQ(0.99f, strip.vertices[20].u);
  // 0.99 of the 200-pixel path is 198.
  EXPECT_NEAR(198.0f, strip.vertices[20].x, 0.5f);
}

TEST(SplineRibbonTest, FadeWindowIsOpaqueInTheMiddleAndClearAtTheEnds) {
  SplineRibbon ribbon;
  BuildLine(ribbon);
  ribbon.SetFadePosition(0.5f);
  // Alpha is the top byte of the colour of a pair's first vertex.
  const auto alpha = [&](int pair) { return ribbon.Strip().vertices[2 * pair].colour >> 24; };
  EXPECT_EQ(0u, alpha(0));
  // With the window centred at 0.5, the pairs at both ends are fully transparent and the middle
  // pair is nearly opaque.
  EXPECT_EQ(0u, alpha(10));
  EXPECT_GT(alpha(5), 200u);
  EXPECT_EQ(alpha(5), ribbon.Strip().vertices[11].colour >> 24);  // both sides alike
  ribbon.SetFadePosition(0.0f);
  // At fade position 0 every pair is transparent.
  for (int i = 0; i <= 10; ++i) EXPECT_EQ(0u, alpha(i)) << i;
}

TEST(SplineRibbonTest, NormalAtZeroGradientReusesThePreviousOne) {
  SplineRibbon ribbon;
  ribbon.AddKey(0, 0, 4);
  ribbon.AddKey(0, 100, 4);  // straight up: normal (1, 0)
  ribbon.AddKey(0, 100, 4);  // a stop: the path has no direction at its end
  ribbon.Build(4);
  for (const DrawVertex& v : ribbon.Strip().vertices) {
    EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
    // Every vertex lies 4 pixels left or right of the vertical path, none of them NaN.
    EXPECT_NEAR(4.0f, std::fabs(v.x), 1e-3f);
  }
  SplineRibbon empty;
  empty.Build(0);
  // A ribbon with no keys builds an empty strip.
  EXPECT_TRUE(empty.Strip().vertices.empty());
}

TEST_F(DrawingHelpersTest, RibbonDrawsAStripAndScrolledDrawResetsTheTextureMatrix) {
  SplineRibbon ribbon;
  BuildLine(ribbon);
  ribbon.SetFadePosition(0.5f);
  ribbon.DrawScrolled();
  ASSERT_EQ(1u, recorder->draws.size());
  EXPECT_EQ(PrimitiveType::TriangleStrip, recorder->draws[0].type);
  EXPECT_EQ(22u, recorder->draws[0].vertices.size());
  EXPECT_FLOAT_EQ(6.0f, recorder->draws[0].texture0.m[0][0]);  // repeated six times
  EXPECT_EQ(Matrix::Identity(), device.GetTransform(TransformKind::Texture0));
  // After the draw the texture matrix is identity again and the matrix mode is back to world.
  EXPECT_EQ(RenderDevice::kWorld, device.GetMatrixMode());
}

TEST(TexturedGridTest, VerticesStartAtZeroAndMoveByMode) {
  TexturedGrid grid;
  grid.Create(4, 3);
  // Create(4, 3) makes 4 columns and 3 rows, so (3, 2) is the last vertex.
  ASSERT_NE(nullptr, grid.Vertex(3, 2));
  EXPECT_EQ(0.0f, grid.Vertex(3, 2)->x);
  EXPECT_EQ(0xFFFFFFFFu, grid.Vertex(3, 2)->colour);
  EXPECT_EQ(0, grid.originX);

  grid.cellWidth = 10.0f;
  grid.cellHeight = 20.0f;
  grid.originX = 100;
  grid.SetVertexPosition(2, 1, 1.0f, 2.0f, 0);  // from its cell corner
  // Mode 0 adds the offset to the cell corner: 100 + 2 x 10 + 1 = 121, and 1 x 20 + 2 = 22.
  EXPECT_FLOAT_EQ(121.0f, grid.Vertex(2, 1)->x);
  EXPECT_FLOAT_EQ(22.0f, grid.Vertex(2, 1)->y);
  grid.SetVertexPosition(0, 0, 1.0f, 2.0f, 1);  // from the grid's centre
  // Mode 1 measures from the grid centre: 100 + (4 - 1) x 10 / 2 + 1 = 116, and (3 - 1) x 20 / 2 +
  // 2 = 22.
  EXPECT_FLOAT_EQ(116.0f, grid.Vertex(0, 0)->x);
  EXPECT_FLOAT_EQ(22.0f, grid.Vertex(0, 0)->y);
  grid.SetVertexPosition(1, 1, 7.0f, 8.0f, 5);  // as given
  // Any other mode adds only the origin: 100 + 7 = 107.
  EXPECT_FLOAT_EQ(107.0f, grid.Vertex(1, 1)->x);

  const DrawVertex before = *grid.Vertex(3, 2);
  grid.SetVertexPosition(4, 0, 50.0f, 50.0f, 0);
  grid.SetVertexPosition(0, 3, 50.0f, 50.0f, 0);
  // A column or row index outside the grid, negative ones included, is ignored.
  grid.SetVertexPosition(-1, 0, 50.0f, 50.0f, 0);
  grid.SetVertexColor(4, 0, 0x12345678u);
  EXPECT_EQ(before.x, grid.Vertex(3, 2)->x);
  // Vertex answers nullptr outside the grid.
  EXPECT_EQ(nullptr, grid.Vertex(4, 0));
  grid.SetVertexColor(3, 2, 0x80FF0000u);
  EXPECT_EQ(0x80FF0000u, grid.Vertex(3, 2)->colour);
}

TEST_F(DrawingHelpersTest, GridOverARectangleDrawsOneQuadPerCell) {
  TexturedGrid grid;
  grid.Create(4, 3);
  grid.SetRect(IntRect(10, 20, 100, 50), 0.0f, 1.0f, 0.0f, 0.5f);
  EXPECT_FLOAT_EQ(50.0f, grid.cellWidth);   // 100 / (4 - 2)
  EXPECT_FLOAT_EQ(50.0f, grid.cellHeight);  // 50 / (3 - 2)
  EXPECT_FLOAT_EQ(1.0f, grid.Vertex(3, 2)->u);
  EXPECT_FLOAT_EQ(0.5f, grid.Vertex(3, 2)->v);
  // The last column starts past the rectangle's right edge: 10 + 3 x 50 = 160.
  EXPECT_FLOAT_EQ(160.0f, grid.Vertex(3, 0)->x);
  grid.Draw();
  device.Flush();
  // Each cell between neighbouring rows and columns is one quad: 3 x 2 = 6.
  EXPECT_EQ(6u, recorder->QuadCount());

  TexturedGrid thin;
  thin.Create(2, 1);
  thin.SetRect(IntRect(0, 0, 10, 10), 0.0f, 1.0f, 0.0f, 1.0f);  // no division by zero
  EXPECT_TRUE(std::isfinite(thin.cellWidth));
  EXPECT_TRUE(std::isfinite(thin.Vertex(1, 0)->u));
}

}  // namespace

namespace {

class FramePieceResourceTest : public render_test::RecordingDevice {};

TEST_F(FramePieceResourceTest, PieceComesFromTheResourceListsWithLinearFiltering) {
  const temp_test::TempFolder tempFolder("render");
  const std::string folder = tempFolder.Path();
  render_test::WritePng(folder + "/piece.png", render_test::Flat(8, 8, 0, 200, 255, 255),
                        PNG_COLOR_TYPE_RGBA);
  TiXmlDocument list;
  list.Parse(("<Resources><Textures2D><texture2D id=\"FramePiece\" path=\"" + folder +
              "/piece.png\"/></Textures2D></Resources>")
                 .c_str());
  ResourceManager& resources = GetResourceManager();
  resources.LoadElement(list.RootElement());
  // Clearing the installed texture makes FramePieceTexture fall back to the loaded resource.
  SetFramePieceTexture(nullptr);

  Texture2D* piece = FramePieceTexture();
  ASSERT_NE(nullptr, piece);
  EXPECT_EQ(piece, resources.FindTexture2D("FramePiece"));
  EXPECT_NE(0, piece->linearFilter);
  DrawPieceSegment(0, 0, 8, 0, 0.0f);
  device.Flush();
  ASSERT_FALSE(recorder->draws.empty());
  EXPECT_EQ(piece->deviceTexture, recorder->draws.back().texture);
  // An 8-pixel segment gives 8 / 4 + 1 = 3 pieces.
  EXPECT_EQ(3u, recorder->QuadCount());
  // Loading and drawing raised no message box.
  EXPECT_TRUE(Boxes().empty());

  SetFramePieceTexture(nullptr);
  // Releases what this test loaded into the program-wide resource manager.
  resources.ReleaseAll();
}

}  // namespace
