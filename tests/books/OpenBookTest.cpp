// The open book: its camera, the flight from the quadrants, the counting rules of bookmarks
// and page versions, and the bookmarks' swing.
#include <gtest/gtest.h>

#include "BooksTestSupport.h"
#include "books/OpenBookMath.h"
#include "kernel/Xml.h"

namespace books_test {
namespace {

using namespace openbook;

TEST(BookCamera, OnePixelPerUnitAtThePixelDepth) {
  const Matrix projection = Matrix::PerspectiveOffCenterRH(-kRight, kRight, -kTop, kTop, kNear, kFar);
  // Clip space to the 800 x 600 screen (y up), the middle of the screen at (0, 0).
  auto project = [&](float x, float y, float z, float& sx, float& sy) {
    float cx = 0, cy = 0, cz = 0;
    const float w = -z;  // the projection's w of a right-handed view
    projection.TransformPoint(x, y, z, cx, cy, cz);
    // TransformPoint drops w; the perspective divides by it.
    sx = 400.0f + 400.0f * cx / w;
    sy = 300.0f + 300.0f * cy / w;
  };
  float sx = 0, sy = 0;
  project(0, 0, kPixelDepth, sx, sy);
  EXPECT_NEAR(400.0f, sx, 1e-3);
  EXPECT_NEAR(300.0f, sy, 1e-3);
  project(347, -236, kPixelDepth, sx, sy);
  EXPECT_NEAR(747.0f, sx, 0.01);
  EXPECT_NEAR(64.0f, sy, 0.01);
  // At the flight's start a 347 x 471 page measures about 150 x 202.
  float lx = 0, ly = 0;
  project(0, 0, kStartDepth, lx, ly);
  project(347, 471, kStartDepth, sx, sy);
  EXPECT_NEAR(149.0f, sx - lx, 1.0);
  EXPECT_NEAR(202.0f, sy - ly, 1.0);
}

TEST(BookFlight, StartsOnItsQuadrantAndEndsInTheMiddleAfterAFullTurn) {
  TiXmlDocument data;
  ASSERT_TRUE(data.LoadFile(std::string(GLIMMER_SOURCE_DATA_DIR) + "/BooksData.xml"));
  std::vector<Point> flatCentres;
  for (const TiXmlElement* e = data.RootElement()->FirstChildElement("BookElements")
                                   ->FirstChildElement("BookElement");
       e; e = e->NextSiblingElement("BookElement")) {
    const Point p = ReadPoint(e->FirstChildElement("position"));
    flatCentres.push_back(Point(p.x + 75, p.y + 101));
  }
  ASSERT_EQ(4u, flatCentres.size());
  const float starts[4][2] = {{-652.5f, 350}, {275, 350}, {275, -316.667f}, {-652.5f, -316.667f}};
  for (int book = 0; book < 4; ++book) {
    FlightPath path;
    path.Build(book);
    const BookPose from = path.At(0.0f), to = path.At(1.0f);
    EXPECT_FLOAT_EQ(starts[book][0], from.x) << book;
    EXPECT_FLOAT_EQ(starts[book][1], from.y) << book;
    EXPECT_FLOAT_EQ(kStartDepth, from.z);
    EXPECT_FLOAT_EQ(0.0f, from.ry);
    EXPECT_FLOAT_EQ(-189.0f, to.x);
    EXPECT_FLOAT_EQ(0.5f, to.y);
    EXPECT_FLOAT_EQ(kPixelDepth, to.z);
    EXPECT_FLOAT_EQ(360.0f, to.ry);
    EXPECT_FLOAT_EQ(0.0f, to.rx);
    EXPECT_FLOAT_EQ(0.0f, to.rz);
    // The covers' middle (x + 175, y - 0.5, less the half pixel) projects onto the middle
    // of the flat book of "BooksData.xml": the flight starts without a jump.
    const float scale = kPixelDepth / kStartDepth;
    EXPECT_NEAR(flatCentres[book].x, 400.0f + (from.x + 175.0f) * scale, 1.0f) << book;
    EXPECT_NEAR(flatCentres[book].y, 300.0f + (from.y - 1.0f) * scale, 1.0f) << book;
  }
}

TEST(Bookmarks, CountTheChaptersReachedInTheOpenBook) {
  struct Case {
    int openBook, displayLevel;
    bool newBookmark;
    int count;
  };
  for (const Case& c : {Case{0, 7, false, 2}, Case{0, 0, false, 1}, Case{0, 25, false, 4},
                        Case{1, 25, false, 2}, Case{0, 7, true, 3}, Case{0, 17, true, 4},
                        Case{0, 40, true, 4}, Case{3, 79, false, 4}})
    EXPECT_EQ(c.count, BookmarkCount(c.openBook, c.displayLevel, c.newBookmark))
        << c.openBook << " " << c.displayLevel << " " << c.newBookmark;
}

TEST(PageVersions, FollowTheLevelsDoneInTheChapter) {
  struct Case {
    int levelInPage;
    bool nextStage;
    int version;
  };
  for (const Case& c : {Case{0, false, 0}, Case{1, false, 0}, Case{2, false, 1}, Case{4, false, 3},
                        Case{0, true, 1}, Case{3, true, 3}, Case{4, true, 4}, Case{9, true, 4}})
    EXPECT_EQ(c.version, PageVersion(c.levelInPage, c.nextStage)) << c.levelInPage;
}

using BookmarkSwing = BooksHarness;

TEST_F(BookmarkSwing, SwingInSelectThePageHighlightAndSwingOutOnlyOnceDark) {
  Books& b = Make();
  b.bookState = 1;
  b.pageInBook = 2;
  b.bookmarkMode = 0;
  b.bookmarkSwing = 0.0f;
  b.UpdateBookmarks(0.3f);
  EXPECT_EQ(0, b.bookmarkMode);
  EXPECT_NEAR(0.6f, b.bookmarkSwing, 1e-5);
  b.UpdateBookmarks(0.3f);
  EXPECT_EQ(2, b.bookmarkMode);
  EXPECT_EQ(1.0f, b.bookmarkSwing);
  EXPECT_EQ(2, b.selectedBookmark);
  EXPECT_NEAR(0.45f, b.bookmarkHighlight[2], 1e-5);  // rose in the same update
  b.UpdateBookmarks(1.0f);
  EXPECT_EQ(1.0f, b.bookmarkHighlight[2]);
  EXPECT_EQ(0.0f, b.bookmarkHighlight[1]);

  // Swinging out waits for the highlights to fade.
  b.bookmarkMode = 1;
  b.UpdateBookmarks(0.5f);
  EXPECT_EQ(-1, b.selectedBookmark);
  EXPECT_EQ(1.0f, b.bookmarkSwing);
  EXPECT_NEAR(0.25f, b.bookmarkHighlight[2], 1e-5);
  b.UpdateBookmarks(0.2f);  // the highlight goes out in this update: the swing waits for it
  EXPECT_EQ(1.0f, b.bookmarkSwing);
  EXPECT_EQ(0.0f, b.bookmarkHighlight[2]);
  b.UpdateBookmarks(0.2f);
  EXPECT_NEAR(0.6f, b.bookmarkSwing, 1e-5);
  EXPECT_EQ(1, b.bookState);
  b.UpdateBookmarks(0.4f);
  EXPECT_EQ(3, b.bookmarkMode);
  EXPECT_EQ(0.0f, b.bookmarkSwing);
  EXPECT_EQ(5, b.bookState);  // the book closes ("CloseAndFlyBook" plays)
  // Out of the open state the highlights are dark at once.
  b.bookmarkHighlight.fill(0.7f);
  b.UpdateBookmarks(0.01f);
  for (float h : b.bookmarkHighlight) EXPECT_EQ(0.0f, h);
}

TEST_F(BookmarkSwing, FlyingOpenResetsTheBookAndItsBookmarks) {
  Books& b = Make();
  b.books[2].openProgress = 1.0f;
  b.bookmarkHighlight.fill(0.5f);
  b.bookmarkSwing = 1.0f;
  b.FlyAndOpenBook(2);
  EXPECT_EQ(2, b.openBook);
  EXPECT_EQ(2, b.bookState);
  EXPECT_EQ(0.0f, b.flightProgress);
  EXPECT_EQ(0.0f, b.books[2].openProgress);
  EXPECT_EQ(0.0f, b.bookmarkSwing);
  EXPECT_EQ(-1, b.selectedBookmark);
  for (float h : b.bookmarkHighlight) EXPECT_EQ(0.0f, h);
  EXPECT_FLOAT_EQ(275.0f, b.flightPath.At(0.0f).x);
  b.FlyAndOpenBook(7);  // no such book: nothing changes
  EXPECT_EQ(2, b.openBook);
}

}  // namespace
}  // namespace books_test
