// The book menu's data files read from small XML strings: the icon list, the books, their
// derived names and lock positions, and what incomplete files do.
#include <tinyxml.h>

#include <regex>

#include "BooksTestSupport.h"
#include "books/BooksFiles.h"
#include "kernel/HtmlLog.h"
#include "support/PngFileSupport.h"

namespace books_test {
namespace {

// Fixture for the loaders: each helper wraps a fragment in the root element that ReadBooksIcons or
// ReadBooksData expects and returns what they read. Boxes() holds the problems they reported.
class BooksFilesTest : public render_test::RecordingDevice {
 protected:
  TiXmlElement& Parse(const std::string& xml) {
    // A fresh document on each call drops the previous tree, so the returned root stays valid only
    // until the next Parse.
    document = TiXmlDocument();
    document.Parse(xml.c_str());
    EXPECT_NE(nullptr, document.RootElement()) << xml;
    return *document.RootElement();
  }
  std::vector<IconButton> Icons(const std::string& body) {
    std::vector<IconButton> icons;
    // The file name passed here is the one a report would name.
    ReadBooksIcons(Parse("<BooksIcons>" + body + "</BooksIcons>"), "BooksIcons.xml", assets, icons);
    return icons;
  }
  std::vector<BookElement> Books(const std::string& bookElements) {
    std::vector<BookElement> books;
    // All the shared meshes and the pictures sit on the roots, so a test only supplies BookElement
    // children; the shared art and the lock positions land in fixture fields for later checks.
    ReadBooksData(Parse(std::string("<BooksData texturePages=\"#Pages\" backMesh=\"b.bin\" ") +
                        "frontMesh=\"f.bin\" backPagesMesh=\"p.bin\" backPaperMesh=\"q.bin\">" +
                        "<BookElements shadow=\"#Shadow\">" + bookElements +
                        "</BookElements></BooksData>"),
                  "BooksData.xml", assets, shared, books, locks);
    return books;
  }
  // Book("#A") gives lockShift 0, position (125, 349) and border offset (3, 4); withPosition false
  // drops the position child to provoke the missing-position report.
  static std::string Book(const std::string& texture2D, int lockShift = 0,
                          bool withPosition = true) {
    return "<BookElement lockShift=\"" + std::to_string(lockShift) + "\" texture2D=\"" +
           texture2D + "\" texture3D=\"#Cover\" ornamentLeft=\"#Left\" ornamentRight=\"#Right\" " +
           "frontMesh=\"front.bin\">" +
           (withPosition ? "<position x=\"125\" y=\"349\"/>" : "") +
           "<border texture2D=\"#Border\"><offset x=\"3\" y=\"4\"/></border></BookElement>";
  }

  // Owns the parsed tree that the references from Parse point into.
  TiXmlDocument document;
  // Records each requested name in asked and fails the names put in missing.
  FakeAssets assets;
  SharedBookArt shared;
  std::array<Point, kBookCount> locks;
};

TEST_F(BooksFilesTest, EveryElementAfterTheFirstIconButtonIsAnIconWhateverItsName) {
  const std::vector<IconButton> icons = Icons(R"(
      <Other buttonId="9" texId="9" angle="1"/>
      <IconButton buttonId="0" texId="5" angle="12.5">
        <Position x="36" y="370"/><ProgressPos x="-25" y="-9"/></IconButton>
      <Renamed buttonId="1" texId="15" angle="-3"><Position y="40"/><ProgressPos/></Renamed>)");
  ASSERT_EQ(2u, icons.size());
  EXPECT_EQ(0, icons[0].buttonId);
  EXPECT_EQ(IntRect(36, 370, 64, 64), icons[0].rect);
  // The progress point is Position plus ProgressPos: (36 - 25, 370 - 9) = (11, 361).
  EXPECT_EQ(Point(11, 361), icons[0].progressPosition);
  EXPECT_FLOAT_EQ(12.5f, icons[0].progressAngle);
  EXPECT_EQ(Point(2, -2), icons[0].pressOffset);
  EXPECT_EQ("IconButton", icons[0].name);
  EXPECT_FALSE(icons[0].active);
  // The renamed sibling counts; missing attributes read 0.
  EXPECT_EQ(1, icons[1].buttonId);
  EXPECT_EQ(IntRect(0, 40, 64, 64), icons[1].rect);
  // With ProgressPos empty, the offset is (0, 0), so the progress point equals the position (0,
  // 40).
  EXPECT_EQ(Point(0, 40), icons[1].progressPosition);
  for (const IconButton& icon : icons) {
    EXPECT_TRUE(icon.substratePicture && icon.iconsPicture && icon.shadowPicture &&
                icon.pressedShadowPicture);
    EXPECT_EQ(1, icon.iconsPicture->linearFilter);
  }
}

TEST(IconRegion, CellsOfTheAtlasCountFromTheTopLeft) {
  struct Case {
    int texId;
    TextureRegion region;
  };
  // A 4x4 atlas with column texId % 4 and row texId / 4, where row 0 is at the top, v 0.75 to 1.
  // For texId 5 that is column 1 (u 0.25 to 0.5) and row 1 (v 0.5 to 0.75). For texId 15 it is
  // column 3 and row 3 (v 0 to 0.25).
  for (const Case& c : {Case{0, {0.0f, 0.25f, 0.75f, 1.0f}}, Case{5, {0.25f, 0.5f, 0.5f, 0.75f}},
                        Case{15, {0.75f, 1.0f, 0.0f, 0.25f}}})
    EXPECT_EQ(c.region, IconButton::RegionOf(c.texId)) << c.texId;
}

TEST_F(BooksFilesTest, BooksReadTheirPicturesMeshesAndMoveTheirLocksByLockShift) {
  const std::vector<BookElement> books =
      Books(Book("#BookEarth") + Book("textures\\fire.png", 10));
  ASSERT_EQ(2u, books.size());
  EXPECT_EQ(Point(125, 349), books[0].position);
  EXPECT_EQ("#BookEarthLight", books[0].lightPictureName);
  // A plain path gets the word too: it names a file ending in it.
  EXPECT_EQ("textures\\fire.pngLight", books[1].lightPictureName);
  // The derived name was actually requested from the assets, not just stored.
  EXPECT_NE(assets.asked.end(),
            std::find(assets.asked.begin(), assets.asked.end(), "textures\\fire.pngLight"));
  EXPECT_EQ(Point(3, 4), books[0].borderOffset);
  EXPECT_TRUE(books[0].picture && books[0].lightPicture && books[0].coverTexture &&
              books[0].ornamentLeft && books[0].ornamentRight && books[0].borderPicture);
  EXPECT_GT(books[0].frontMesh.vertexCount, 0);
  EXPECT_GT(shared.backMesh.vertexCount, 0);
  EXPECT_TRUE(shared.shadow && shared.pages);
  EXPECT_EQ("f.bin", shared.rootFrontMeshPath);
  EXPECT_FALSE(books[0].available);
  EXPECT_FLOAT_EQ(1.0f, books[0].fade);
  EXPECT_FLOAT_EQ(10.0f, books[0].glowTimer);
  const std::array<Point, kBookCount> fixed = DefaultLockPositions();
  EXPECT_EQ(fixed[0], locks[0]);
  // Only the second book has lockShift 10, so only lock 1 moves right by 10; y never changes.
  EXPECT_EQ(Point(fixed[1].x + 10, fixed[1].y), locks[1]);
  EXPECT_EQ(fixed[2], locks[2]);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(BooksFilesTest, AMissingPictureLeavesTheBookWithoutIt) {
  // Only the cover lookup fails; the book is still read with its other pictures.
  assets.missing.insert("#Cover");
  const std::vector<BookElement> books = Books(Book("#BookEarth"));
  ASSERT_EQ(1u, books.size());
  EXPECT_FALSE(books[0].coverTexture);
  EXPECT_TRUE(books[0].picture);
}

TEST_F(BooksFilesTest, IncompleteListsAreReportedAndNeverIndexedPast) {
  // Five books: the fifth is logged and ignored.
  std::string five;
  for (int i = 0; i < 5; ++i) five += Book("#B" + std::to_string(i), 1);
  // Only four slots exist, so reading stops at four books.
  EXPECT_EQ(4u, Books(five).size());
  // Each book had lockShift 1, so every lock has been moved off x 0.
  for (const Point& lock : locks) EXPECT_NE(0, lock.x);
  // Three books leave the fourth slot empty and its lock where it was.
  EXPECT_EQ(3u, Books(Book("#A") + Book("#B") + Book("#C", 7)).size());
  EXPECT_EQ(DefaultLockPositions()[3], locks[3]);
  // The third book's lockShift 7 moves lock 2 by 7 from its default.
  EXPECT_EQ(DefaultLockPositions()[2].x + 7, locks[2].x);
  EXPECT_TRUE(Boxes().empty());
  // A book without its position is reported once, naming file and element, and kept at 0.
  const std::vector<BookElement> books = Books(Book("#A") + Book("#B", 0, false));
  ASSERT_EQ(2u, books.size());
  EXPECT_EQ(Point(0, 0), books[1].position);
  ASSERT_EQ(1u, Boxes().size());
  // Elements are counted from 1, so the second book is "BookElement 2".
  EXPECT_NE(std::string::npos, Boxes()[0].text.find("BookElement 2"));
  EXPECT_NE(std::string::npos, Boxes()[0].caption.find("BooksData.xml"));
  // Seventeen icons: sixteen are read.
  std::string icons;
  // i % 16 keeps the ids in 0..15, so the seventeenth icon repeats id 0 and is the one dropped.
  for (int i = 0; i < 17; ++i)
    icons += "<IconButton buttonId=\"" + std::to_string(i % 16) +
             "\" texId=\"0\" angle=\"0\"><Position/><ProgressPos/></IconButton>";
  EXPECT_EQ(16u, Icons(icons).size());
}

// The generated picture of a resource id that a resource list of the data folder declares.
png_file::Pixels PictureOf(const std::string& id) {
  // The two lists are searched in order and the first match wins. Backslashes in the stored path
  // become slashes before the file under the game folder is read.
  for (const char* list : {"BooksResource.xml", "Resources/Common.xml"}) {
    const std::string text = ReadText(std::string(GLIMMER_SOURCE_DATA_DIR "/") + list);
    std::smatch found;
    if (!std::regex_search(text, found, std::regex("id=\"" + id + "\" path=\"([^\"]+)\"")))
      continue;
    std::string path = found[1].str();
    std::replace(path.begin(), path.end(), '\\', '/');
    return png_file::ReadPng(std::string(GLIMMER_GAME_DIR "/") + path);
  }
  // An unknown id fails the test and returns empty pixels, which the width check in the caller
  // then stops on.
  ADD_FAILURE() << "no resource " << id;
  return {};
}

// Mean colourfulness (HSV saturation) of the picture's opaque pixels.
double Saturation(const png_file::Pixels& picture) {
  double sum = 0.0;
  int count = 0;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      const uint8_t* p = picture.At(x, y);
      // Pixels with alpha below 200 are neither summed nor counted.
      if (p[3] < 200) continue;
      const int high = std::max({p[0], p[1], p[2]}), low = std::min({p[0], p[1], p[2]});
      // Saturation is (max - min) / max; for instance, (200, 100, 100) gives 0.5. A black pixel
      // counts as 0, which avoids dividing by zero.
      sum += high ? double(high - low) / high : 0.0;
      ++count;
    }
  // A picture without opaque pixels scores 0.
  return count ? sum / count : 0.0;
}

// While the open book's continue button takes no press it shows a picture of its own, a
// grey one, not the enabled button's.
TEST(ContinueButton, LooksOffWhileItTakesNoPress) {
  const std::string layers = ReadText(GLIMMER_SOURCE_DATA_DIR "/Layers/Books.xml");
  std::smatch state;
  ASSERT_TRUE(std::regex_search(
      layers, state,
      std::regex("<Button name=\"z_Continue\">[\\s\\S]*?<state normal=\"#(\\w+)\"[^>]*deactive=\"#(\\w+)\"")));
  const png_file::Pixels enabled = PictureOf(state[1].str());
  const png_file::Pixels off = PictureOf(state[2].str());
  ASSERT_GT(enabled.width, 0);
  // The same size rules out comparing unrelated pictures.
  ASSERT_EQ(enabled.width, off.width);
  ASSERT_EQ(enabled.height, off.height);
  // The disabled picture must have under 60% of the enabled picture's mean saturation; a copy of
  // the enabled picture would fail.
  EXPECT_LT(Saturation(off), Saturation(enabled) * 0.6)
      << Saturation(off) << " against " << Saturation(enabled);
}

}  // namespace
}  // namespace books_test
