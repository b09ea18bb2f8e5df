// "Differences.xml" and the card files read into cards: names of siblings, attributes,
// pictures, patches with their masks, point clouds, and the faults reported.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "CardTestSupport.h"
#include "platform/Cp1251.h"

namespace {

using card_test::Patch;

// Fixture that writes into the temporary folder a 40 x 60 card picture and an 8 x 4 layer picture.
// It also writes two patches under the differences folder: dot.png, 12 x 10 and opaque at (1, 1)
// only, and far.png, 20 x 16 and opaque at (18, 14) only.
class CardReader : public card_test::CardFolder {
 protected:
  void SetUp() override {
    CardFolder::SetUp();
    WritePicture("bg.png", render_test::Flat(40, 60, 10, 20, 30));
    WritePicture("layer.png", render_test::Flat(8, 4, 10, 20, 30));
    WritePatch("dot.png", Patch(12, 10, {{1, 1}}));
    WritePatch("far.png", Patch(20, 16, {{18, 14}}));
  }
  // Reads the list into a fresh vector using the fixture's resource manager; faults show up only
  // as error boxes, which Reports gathers.
  std::vector<Card> Read() {
    std::vector<Card> cards;
    ReadDifferences("Differences.xml", resources, cards);
    return cards;
  }
};

// Only the first element of each list is found by its name, and every sibling after it is then
// read. So <Intro/> before the first <Card> is not a card, while <Other>, <Layer> and <Diff> are
// read as card, layer and difference.
TEST_F(CardReader, SiblingsAfterTheFirstAreReadWhateverTheirNames) {
  WriteText("card.xml",
            "<Card><background texture2D='bg.png'/>"
            "<mapLayer texture2D='layer.png' x='3' y='4' effect='Glow' emitter='pts.bin'/>"
            "<Layer texture2D='layer.png'/></Card>");
  // A cloud of two points around radius 6.
  const std::string cloud("\x06\0\0\0\x02\0\0\0\x01\0\0\0\x02\0\0\0\x03\0\0\0\x04\0\0\0", 24);
  render_test::WriteBytes(folder + "/pts.bin", cloud);
  WriteText("Differences.xml",
            "<Cards><Intro/><Card name='one' fileName='card.xml'><Differences>"
            "<Difference texture='dot.png' x='5' y='7'/><Diff texture='far.png' x='-2' y='30'/>"
            "</Differences></Card>"
            "<Other name='two' fileName='card.xml'><Differences><Difference texture='dot.png' "
            "x='1' y='1'/></Differences></Other></Cards>");
  const std::vector<Card> cards = Read();
  EXPECT_EQ("", Reports());
  ASSERT_EQ(2u, cards.size());
  EXPECT_EQ("two", cards[1].name);
  const Card& card = cards[0];
  EXPECT_EQ("one", card.name);
  EXPECT_EQ("card.xml", card.fileName);
  // A card's size is its background picture's, 40 x 60.
  EXPECT_EQ(40, card.Width());
  EXPECT_EQ(60, card.Height());
  EXPECT_EQ(1, card.background->linearFilter);
  ASSERT_EQ(2u, card.layers.size());
  EXPECT_EQ(3, card.layers[0].x);
  EXPECT_EQ(4, card.layers[0].y);
  EXPECT_EQ("Glow", card.layers[0].effect);
  EXPECT_EQ(1, card.layers[0].picture->linearFilter);
  EXPECT_EQ(2u, card.layers[0].EmitterPoints().points.size());
  EXPECT_EQ(6, card.layers[0].EmitterPoints().radius);
  // A layer without x, effect or emitter gets 0, an empty effect and an empty point cloud, with no
  // report.
  EXPECT_EQ(0, card.layers[1].x);
  EXPECT_EQ("", card.layers[1].effect);
  EXPECT_TRUE(card.layers[1].EmitterPoints().points.empty());
  ASSERT_EQ(2u, card.differences.size());
  const Difference& dot = card.differences[0];
  const Difference& far = card.differences[1];
  EXPECT_EQ(5, dot.x);
  EXPECT_EQ(7, dot.y);
  // A difference's size is its patch picture's unpadded size, and it starts out not found.
  EXPECT_EQ(12, dot.width);
  EXPECT_EQ(10, dot.height);
  EXPECT_FALSE(dot.found);
  // Each patch has its own mask although both were built from the one scratch buffer.
  EXPECT_TRUE(MaskBit(dot.mask, 0, 0));
  EXPECT_FALSE(MaskBit(dot.mask, 18, 14));
  EXPECT_TRUE(MaskBit(far.mask, 18, 14));
  EXPECT_FALSE(MaskBit(far.mask, 0, 0));
  // Negative places within range are kept as written.
  EXPECT_EQ(-2, far.x);
  EXPECT_EQ(20, far.width);
}

// The layer's cloud is read lazily on the first EmitterPoints call and then kept, so later calls
// neither reread nor change it.
TEST_F(CardReader, ALayersPointCloudIsReadOnceWhenFirstAskedFor) {
  WriteText("card.xml",
            "<Card><background texture2D='bg.png'/>"
            "<mapLayer texture2D='layer.png' effect='Glow' emitter='pts.bin'/></Card>");
  WriteText("Differences.xml",
            "<Cards><Card name='one' fileName='card.xml'><Differences>"
            "<Difference texture='dot.png' x='5' y='7'/></Differences></Card></Cards>");
  const std::vector<Card> cards = Read();
  ASSERT_EQ(1u, cards.at(0).layers.size());
  const CardLayer& layer = cards[0].layers[0];
  EXPECT_EQ("pts.bin", layer.emitter);
  // Written after the cards were read: still found when the effect first asks.
  const std::string cloud("\x06\0\0\0\x01\0\0\0\x03\0\0\0\x04\0\0\0", 16);
  render_test::WriteBytes(folder + "/pts.bin", cloud);
  const ParticlePointCloud& points = layer.EmitterPoints();
  ASSERT_EQ(1u, points.points.size());
  EXPECT_EQ(4, points.points[0].y);
  // The file is removed before asking again, so only a kept cloud can still give the same address
  // and one point.
  std::remove((folder + "/pts.bin").c_str());
  EXPECT_EQ(&points, &layer.EmitterPoints());
  EXPECT_EQ(1u, layer.EmitterPoints().points.size());
  EXPECT_EQ("", Reports());
}

TEST_F(CardReader, PatchesComeToTheDeviceFromTheirOwnFilesWhenFirstDrawn) {
  WriteText("card.xml", "<Card><background texture2D='bg.png'/></Card>");
  WriteText("Differences.xml",
            "<Cards><Card name='one' fileName='card.xml'><Differences>"
            "<Difference texture='dot.png' x='5' y='7'/><Difference texture='far.png' x='0' y='0'/>"
            "</Differences></Card></Cards>");
  std::vector<Card> cards = Read();
  ASSERT_EQ(2u, cards.at(0).differences.size());
  Texture2D& dot = *cards[0].differences[0].picture;
  // Read only builds the patch textures; none is uploaded until first bound.
  EXPECT_FALSE(dot.IsUploaded());
  EXPECT_FALSE(cards[0].differences[1].picture->IsUploaded());
  // Drawn after the other patch was decoded last: its own pixels, from its file.
  recorder->uploads.clear();
  device.BindTexture(dot);
  ASSERT_TRUE(dot.IsUploaded());
  ASSERT_EQ(1u, recorder->uploads.size());
  const RecordingRenderBackend::Upload& upload = recorder->uploads[0];
  // The 12 x 10 patch is uploaded padded to 16 x 16.
  EXPECT_EQ(16, upload.width);
  EXPECT_EQ(16, upload.height);
  // Alpha is the fourth byte of each RGBA pixel, with rows of padded width.
  auto alpha = [&](int x, int y) { return upload.pixels[(size_t(y) * upload.width + x) * 4 + 3]; };
  EXPECT_EQ(255, alpha(1, 1));
  EXPECT_EQ(0, alpha(0, 0));
  EXPECT_EQ("", Reports());
}

TEST_F(CardReader, ElementsWithoutTheirAttributesAreReportedAndSkipped) {
  WriteText("card.xml",
            "<Card><background texture2D='bg.png'/><mapLayer x='1'/>"
            "<mapLayer texture2D='layer.png'/></Card>");
  // The first card lacks a name and card b lacks fileName, so only card a is read. Its mapLayer
  // without texture2D is dropped, and of its differences only the last has texture, a numeric x
  // and a y.
  WriteText("Differences.xml",
            "<Cards><Card fileName='card.xml'/>"
            "<Card name='a' fileName='card.xml'><Differences>"
            "<Difference x='1' y='1'/><Difference texture='dot.png' y='1'/>"
            "<Difference texture='dot.png' x='one' y='1'/><Difference texture='dot.png' x='1'/>"
            "<Difference texture='dot.png' x='1' y='2'/></Differences></Card>"
            "<Card name='b'/></Cards>");
  const std::vector<Card> cards = Read();
  ASSERT_EQ(1u, cards.size());
  EXPECT_EQ(1u, cards[0].layers.size());
  ASSERT_EQ(1u, cards[0].differences.size());
  // A y of 2 shows the kept difference is the last one.
  EXPECT_EQ(2, cards[0].differences[0].y);
  const std::string reports = Reports();
  // Each missing attribute's name must appear somewhere in the reports.
  for (const char* missing : {"fileName", "name", "texture2D", "texture", "x", "y"})
    EXPECT_NE(std::string::npos, reports.find(W(" атрибута ") + missing + W(";"))) << missing;
}

TEST_F(CardReader, BadPatchesAndCardsWithoutDifferencesAreReported) {
  // The patch is 257 pixels wide, one past the 256 limit the report names.
  WritePatch("huge.png", Patch(257, 8, {{0, 0}}));
  WriteText("card.xml", "<Card><mapLayer texture2D='missing.png'/></Card>");
  WriteText("Differences.xml",
            "<Cards><Card name='a' fileName='card.xml'><Differences>"
            "<Difference texture='huge.png' x='1' y='1'/>"
            "<Difference texture='none.png' x='1' y='1'/></Differences></Card>"
            "<Card name='b' fileName='nofile.xml'/></Cards>");
  const std::vector<Card> cards = Read();
  // Faulty cards are still kept. Card a has no differences and, with no background, width 0; card
  // b, whose file is missing, has no layers.
  ASSERT_EQ(2u, cards.size());
  EXPECT_TRUE(cards[0].differences.empty());
  EXPECT_EQ(0, cards[0].Width());
  EXPECT_TRUE(cards[1].layers.empty());
  const std::string reports = Reports();
  // The missing patch is reported with its path under the differences folder, where patch names
  // are resolved.
  for (const std::string& expected :
       {W("huge.png больше 256 x 256"),
        W("отличия .\\textures\\BonusLevels\\Differences\\none.png"), W("нет элемента background"),
        W("картинка карточки missing.png"), W("У карточки a нет отличий"),
        W("У карточки b нет отличий"), std::string("nofile.xml")})
    EXPECT_NE(std::string::npos, reports.find(expected)) << expected;
}

// The same patch, named through . and .. and in other letter case in another card, resolves to one
// picture, so each copy shares the first's picture, size and mask. far.png gets its own picture.
TEST_F(CardReader, DifferencesNamingOneFileShareItsPicture) {
  WriteText("card.xml", "<Card><background texture2D='bg.png'/></Card>");
  WriteText("Differences.xml",
            "<Cards><Card name='one' fileName='card.xml'><Differences>"
            "<Difference texture='dot.png' x='5' y='7'/><Difference texture='far.png' x='0' y='0'/>"
            "<Difference texture='dot.png' x='2147483647' y='-2147483648'/></Differences></Card>"
            "<Card name='two' fileName='card.xml'><Differences>"
            "<Difference texture='.\\dot.png' x='1' y='1'/>"
            "<Difference texture='..\\Differences\\none\\..\\DOT.png' x='1' y='1'/>"
            "</Differences></Card></Cards>");
  const std::vector<Card> cards = Read();
  ASSERT_EQ(2u, cards.size());
  ASSERT_EQ(3u, cards[0].differences.size());
  ASSERT_EQ(2u, cards[1].differences.size());
  const Difference& first = cards[0].differences[0];
  for (const Difference* again :
       {&cards[0].differences[2], &cards[1].differences[0], &cards[1].differences[1]}) {
    EXPECT_EQ(first.picture, again->picture);
    EXPECT_EQ(12, again->width);
    EXPECT_EQ(10, again->height);
    EXPECT_TRUE(again->mask.Bit(1, 1));  // the same mask as the first
    EXPECT_EQ(first.mask.ByteCount(), again->mask.ByteCount());
  }
  EXPECT_NE(first.picture, cards[0].differences[1].picture);
  // Places beyond the screen's range read as 0.
  EXPECT_EQ(0, cards[0].differences[2].x);
  EXPECT_EQ(0, cards[0].differences[2].y);
}

TEST_F(CardReader, ListsFarBeyondTheGamesAreReportedAndGiveNoCards) {
  WriteText("card.xml", "<Card><background texture2D='bg.png'/></Card>");
  // Builds a list with the given number of cards, each naming the same card file and holding the
  // given number of dot.png differences.
  const auto list = [](int cards, int differences) {
    std::string text = "<Cards>";
    for (int c = 0; c < cards; ++c) {
      text += "<Card name='c" + std::to_string(c) + "' fileName='card.xml'><Differences>";
      for (int d = 0; d < differences; ++d) text += "<Difference texture='dot.png' x='1' y='1'/>";
      text += "</Differences></Card>";
    }
    return text + "</Cards>";
  };
  // A list exactly at each limit is read, while one card too many, or one difference too many on a
  // single card, rejects the whole list.
  const struct {
    int cards, differences;
    const char* reported;  // nullptr: read
  } cases[] = {
      {kMaxCards, 1, nullptr},
      {1, kMaxCardDifferences, nullptr},
      {kMaxCards + 1, 1, " карточек; карточки не загружены"},
      {2, kMaxCardDifferences + 1, " отличий у карточки; карточки не загружены"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.cards) + " x " + std::to_string(c.differences));
    // Reports are cleared for each case, so each case's report is searched for alone.
    Boxes().clear();
    WriteText("Differences.xml", list(c.cards, c.differences));
    const std::vector<Card> cards = Read();
    if (!c.reported) {
      EXPECT_EQ(size_t(c.cards), cards.size());
      // Every card gets the same number of differences, so the last one stands for all.
      EXPECT_EQ(size_t(c.differences), cards.back().differences.size());
      EXPECT_EQ("", Reports());
      continue;
    }
    // Over a limit, no card at all is returned, not only the ones beyond it.
    EXPECT_TRUE(cards.empty());
    EXPECT_NE(std::string::npos, Reports().find(W(c.reported))) << Reports();
  }
}

TEST_F(CardReader, MissingListLeavesNoCards) {
  // Without Differences.xml there are no cards, and the report names the file.
  EXPECT_TRUE(Read().empty());
  EXPECT_NE(std::string::npos, Reports().find("Differences.xml"));
}

}  // namespace
