// The book menu on the real device with the generated art, fonts and texts of the game
// folder, read back from a hidden window: the dark mask by level, the progress marker, the
// open book's page pixels landing one to one, the left page, the menu left out under the
// open book, and the veils.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>

#include "books/Books.h"
#include "books/BooksPreview.h"
#include "books/MenuMath.h"
#include "gameinfo/GameInfo.h"
#include "gui/GUIManager.h"
#include "gui/Screen.h"
#include "kernel/ErrorReport.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "platform/Random.h"
#include "books/OpenBookMath.h"
#include "support/GameFolderDevice.h"
#include "render/RenderDevice.h"
#include "render/ResourceManager.h"
#include "render/TexturePageWriter.h"

namespace {

struct Rgb {
  int r = 0, g = 0, b = 0;
  int Sum() const { return r + g + b; }
};

class BooksWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    gameFolderDevice.Open();
    if (HasFatalFailure() || !std::getenv("DISPLAY")) return;
    GetResourceManager().Load("Resources\\Common.xml");
    GetResourceManager().Load("BooksResource.xml");
    Core::GetGUIManager().LoadText("BooksTexts.xml");
    GetResourceManager().UploadResourceGroup("BooksLayerRes");
    for (int i = 1; i <= 4; ++i) GetResourceManager().UploadResourceGroup("Book" + std::to_string(i));
    if (!GetGameInfo().AddNewPlayer("Books tester")) GetGameInfo().setActivePlayer("Books tester");
    Random::SetOverride(nullptr);
    Random::Seed(5);
    books = new Books("Books");
  }
  static void TearDownTestSuite() {
    delete books;
    books = nullptr;
    GetResourceManager().ReleaseAll();
    Core::GetGUIManager().Clear();
    gameFolderDevice.Close();
  }
  void SetUp() override {
    if (!books) GTEST_SKIP() << "no display";
    ResetShownErrorReports();
    Platform::DefaultRecordedMessageBoxes().boxes.clear();
    Books& b = *books;
    b.openBook = -1;
    b.bookState = 0;
    b.flightProgress = 0.0f;
    b.whiteVeil = 0.0f;
    b.focusedBook = -1;
    b.turning = false;
    b.lettersPending = false;
  }

  void Frame() {
    RenderDevice& device = GetRenderDevice();
    device.BeginFrame(0xFF000000, 1.0f);
    device.Begin2D();
    device.SetAlphaBlend(true);
    device.SetBlendMode(0);
    books->Draw();
    device.End2D();
    device.Flush();
  }
  // A pixel of the 800 x 600 view, (0, 0) the lower left.
  static Rgb Pixel(int x, int y) {
    uint8_t rgba[4] = {};
    glReadBuffer(GL_BACK);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return Rgb{rgba[0], rgba[1], rgba[2]};
  }
  // The whole view, RGBA rows from the bottom.
  static std::vector<uint8_t> View() {
    std::vector<uint8_t> rgba(size_t(800) * 600 * 4);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, 800, 600, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
  }
  // The mean brightness of a square round (x, y).
  static int Brightness(int x, int y, int half = 20) {
    std::vector<uint8_t> rgba(size_t(4 * (2 * half) * (2 * half)));
    glReadBuffer(GL_BACK);
    glReadPixels(x - half, y - half, 2 * half, 2 * half, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    long sum = 0;
    for (size_t k = 0; k < rgba.size(); k += 4) sum += rgba[k] + rgba[k + 1] + rgba[k + 2];
    return int(sum / long(rgba.size() / 4));
  }
  void ShowLevel(int level, float reveal) {
    BooksPreview::ShowLevel(*books, level);
    books->revealProgress = reveal;
  }
  // The centre of book i's flat picture.
  static Point BookCentre(int i) {
    const BookElement& book = books->books[size_t(i)];
    return Point(book.position.x + book.picture->imageWidth / 2,
                 book.position.y + book.picture->imageHeight / 2);
  }

  static GameFolderDevice gameFolderDevice;
  static Books* books;
};

GameFolderDevice BooksWindow::gameFolderDevice;
Books* BooksWindow::books = nullptr;

TEST_F(BooksWindow, TheDarkMaskCoversTheBooksAheadAndLiftsFromTheNewest) {
  const Point centre[4] = {BookCentre(0), BookCentre(1), BookCentre(2), BookCentre(3)};
  int atLevel0[4], atLevel80[4], atLevel25[4];
  for (auto [level, reveal, out] : {std::make_tuple(0, 1.0f, atLevel0),
                                    std::make_tuple(80, 1.0f, atLevel80),
                                    std::make_tuple(25, 0.5f, atLevel25)}) {
    ShowLevel(level, reveal);
    Frame();
    for (int i = 0; i < 4; ++i) out[i] = Brightness(centre[i].x, centre[i].y);
  }
  EXPECT_NEAR(atLevel0[0], atLevel80[0], 8);  // book 0 is never covered
  for (int i = 1; i < 4; ++i) EXPECT_LT(atLevel0[i] * 2, atLevel80[i]) << i;
  // Level 25: book 1 half revealed, books 2 and 3 dark.
  EXPECT_GT(atLevel25[1], atLevel0[1] + 20);
  EXPECT_LT(atLevel25[1], atLevel80[1] - 10);
  EXPECT_LT(atLevel25[2] * 2, atLevel80[2]);
  EXPECT_LT(atLevel25[3] * 2, atLevel80[3]);
  EXPECT_TRUE(Platform::DefaultRecordedMessageBoxes().boxes.empty());
}

TEST_F(BooksWindow, AtTheEndTheMarkerRestsOnTheLastIconWithEveryQuarterLit) {
  const IconButton& last = books->icons.at(15);
  const float angle = last.progressAngle * 3.14159265f / 180.0f;
  auto brightestQuarter = [&] {
    int best = 0;
    for (int q = 0; q < 4; ++q) {
      const float a = angle + 3.14159265f / 4 + q * 3.14159265f / 2;
      const int x = last.progressPosition.x + 32 + int(std::lround(21 * std::cos(a)));
      const int y = last.progressPosition.y + 32 + int(std::lround(21 * std::sin(a)));
      best = std::max(best, Pixel(x, y).r);
    }
    return best;
  };
  ShowLevel(75, 1.0f);  // the last chapter begun: the marker there, no quarter lit
  Frame();
  const int unlit = brightestQuarter();
  ShowLevel(80, 1.0f);
  Frame();
  const int lit = brightestQuarter();
  EXPECT_GT(lit, unlit + 60) << unlit << " " << lit;
  EXPECT_GT(lit, 200);
}

TEST_F(BooksWindow, TheOpenBookShowsItsPageTexelForPixelAndItsLeftPage) {
  ShowLevel(3, 1.0f);
  Books& b = *books;
  b.FlyAndOpenBook(0);
  b.flightProgress = 1.0f;
  b.books[0].openProgress = 1.0f;
  b.bookState = 1;
  b.bookmarkMode = 3;
  b.ShowPageTexture(b.MakePageTexture(0, 3, true, false));
  // The page as the writer makes it: title at (180, 440), the letters of version 2 at their
  // places at (180, 415).
  TexturePageWriter writer(".\\textures\\Books\\Pages\\right0.png");
  ASSERT_NE(nullptr, FindFormattedText("BooksText1Title"));
  writer.DrawText(180, 440, *FindFormattedText("BooksText1Title"));
  std::vector<FontSpan> spans;
  for (const FlyingLetter& letter : b.PageLetters(0)[openbook::PageVersion(3, false)]) {
    FontSpan span;
    span.x = letter.to.x, span.y = letter.to.y;
    span.character = static_cast<unsigned char>(letter.letter);
    span.font = letter.font;
    spans.push_back(span);
  }
  ASSERT_FALSE(spans.empty());
  writer.DrawSpans(180, 415, spans);
  Frame();
  ASSERT_EQ(512, writer.Width());
  const std::vector<uint8_t>& page = writer.Pixels();
  auto texel = [&](int x, int y) {
    const uint8_t* p = &page[(size_t(y) * 512 + x) * 4];
    return Rgb{p[2], p[1], p[0]};
  };
  // Ink next to parchment, where half a pixel off would show at once.
  int checked = 0;
  for (int y = 300; y < 470 && checked < 40; ++y)
    for (int x = 21; x < 330 && checked < 40; ++x) {
      const Rgb ink = texel(x, y), paper = texel(x - 1, y);
      if (ink.Sum() > 300 || paper.Sum() < 500) continue;
      // Page pixel (x, y) lies at (411 + x, 23 + y): the spine 11 right of the middle, the
      // page's bottom row (41 of the picture) at 64.
      for (const auto& [px, py, expected] : {std::make_tuple(x, y, ink), std::make_tuple(x - 1, y, paper)}) {
        const Rgb seen = Pixel(411 + px, 23 + py);
        EXPECT_NEAR(expected.r, seen.r, 6) << px << "," << py;
        EXPECT_NEAR(expected.g, seen.g, 6) << px << "," << py;
        EXPECT_NEAR(expected.b, seen.b, 6) << px << "," << py;
      }
      ++checked;
    }
  EXPECT_GE(checked, 20);
  // The inside of the cover, mirrored back, shows its parchment left of the spine.
  EXPECT_GT(Brightness(411 - 170, 300, 10), 450);
  b.openBook = -1;
}

TEST_F(BooksWindow, UnderTheOpenBookTheMenuIsLeftOutWithoutChangingAPixel) {
  // Every book, at rest and while a page turns, over a menu with its dark mask, a lifted
  // book and its halo, motes and icons round the book's edges.
  ShowLevel(25, 0.5f);
  Books& b = *books;
  b.lettersPending = true;
  for (int book = 0; book < 4; ++book) {
    b.FlyAndOpenBook(book);
    b.flightProgress = 1.0f;
    b.books[size_t(book)].openProgress = 1.0f;
    b.bookState = 1;
    b.bookmarkMode = 2;
    b.bookmarkSwing = 1.0f;
    b.focusedBook = (book + 1) % 4;
    b.books[size_t(b.focusedBook)].lift = 1.0f;
    b.StartLetters(book * 4, 2);
    for (float phase : {-1.0f, 0.2f, 0.7f}) {
      b.turning = phase >= 0.0f;
      b.turnPhase = std::max(phase, 0.0f);
      b.AdvanceClocks(0.4f);
      b.leaveOutHiddenMenu = false;
      Frame();
      const std::vector<uint8_t> whole = View();
      b.leaveOutHiddenMenu = true;
      Frame();
      const std::vector<uint8_t> leftOut = View();
      size_t differing = 0;
      for (size_t k = 0; k < whole.size(); ++k) differing += whole[k] != leftOut[k];
      EXPECT_EQ(0u, differing) << "book " << book << ", turn " << phase;
    }
    b.books[size_t(b.focusedBook)].lift = 0.0f;
  }
  b.openBook = -1;
  b.focusedBook = -1;
  b.bookmarkMode = 3;
  b.flyingLetters.clear();
}

TEST_F(BooksWindow, WithTheFillCutsTheMenuAndTheOpenBookKeepEveryPixel) {
  // The menu at rest with its dark mask and a lifted book, and an open book over it.
  ShowLevel(25, 0.5f);
  Books& b = *books;
  RenderDevice& device = GetRenderDevice();
  for (int open : {-1, 2}) {
    if (open >= 0) {
      b.FlyAndOpenBook(open);
      b.flightProgress = 1.0f;
      b.books[size_t(open)].openProgress = 1.0f;
      b.bookState = 1;
    } else {
      b.focusedBook = 1;
      b.books[1].lift = 1.0f;
    }
    b.AdvanceClocks(0.4f);
    device.SetFillCuts(false);
    Frame();
    const std::vector<uint8_t> whole = View();
    device.SetFillCuts(true);
    Frame();
    const std::vector<uint8_t> cut = View();
    size_t differing = 0;
    for (size_t k = 0; k < whole.size(); ++k) differing += whole[k] != cut[k];
    EXPECT_EQ(0u, differing) << (open >= 0 ? "open book" : "menu at rest");
  }
  b.books[1].lift = 0.0f;
  b.openBook = -1;
  b.focusedBook = -1;
}

TEST_F(BooksWindow, TheFlightAndWhiteVeilsBlendByTheirAlphas) {
  ShowLevel(80, 1.0f);
  Frame();
  const Rgb plain = Pixel(60, 300);
  books->flightProgress = 0.5f;  // black at 96
  Frame();
  const Rgb dark = Pixel(60, 300);
  books->flightProgress = 0.0f;
  books->whiteVeil = 0.5f;  // white at 127
  Frame();
  const Rgb white = Pixel(60, 300);
  for (auto [p, d, w] : {std::make_tuple(plain.r, dark.r, white.r),
                         std::make_tuple(plain.g, dark.g, white.g),
                         std::make_tuple(plain.b, dark.b, white.b)}) {
    EXPECT_NEAR(p * (255 - 96) / 255.0, d, 3);
    EXPECT_NEAR(p + (255 - p) * 127 / 255.0, w, 3);
  }
}

}  // namespace
