// The generated cards as the game reads them: the sixteen cards load without a report, the
// solution file's points find their own differences only, and card 6 holds the presses of the
// play modes' presentation.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>
#include <vector>

#include "bonuslevel/Card.h"
#include "render/Effects.h"
#include "render/GameFolderResources.h"
#include "render/ParticleEffect.h"

namespace {

// The copies' lower-left corners: the right copy A and the left copy B.
const Point kRightCopy(469, 116);
const Point kLeftCopy(95, 116);

// A left-copy point moved onto the right copy, where the differences are tested.
Point OnRightCopy(int x, int y) {
  return Point(x + kRightCopy.x - kLeftCopy.x, y + kRightCopy.y - kLeftCopy.y);
}

// The differences of the card that a left-copy point finds.
std::vector<size_t> Finds(const Card& card, int x, int y) {
  const Point p = OnRightCopy(x, y);
  std::vector<size_t> found;
  for (size_t k = 0; k < card.differences.size(); ++k)
    if (HitTest(card.differences[k], kRightCopy, p.x, p.y, 5)) found.push_back(k);
  return found;
}

class GeneratedCards : public render_test::GameFolderResources {
 protected:
  void SetUp() override {
    GameFolderResources::SetUp();
    ReadDifferences("Differences.xml", resources, cards);
  }
  std::vector<Card> cards;
};

TEST_F(GeneratedCards, SixteenCardsLoadWithoutAReport) {
  ExpectNoReports();
  ASSERT_EQ(16u, cards.size());
  for (const Card& card : cards) {
    SCOPED_TRACE(card.name);
    EXPECT_EQ(236, card.Width());
    EXPECT_EQ(350, card.Height());
    ASSERT_EQ(4u, card.layers.size());
    for (const CardLayer& layer : card.layers) {
      ASSERT_TRUE(layer.picture);
      EXPECT_GT(layer.picture->imageWidth, 0);
      EXPECT_EQ(1, layer.picture->linearFilter);
      EXPECT_FALSE(layer.effect.empty());
      EXPECT_FALSE(layer.EmitterPoints().points.empty());
      // Layers lie on the card.
      EXPECT_GE(layer.x, 0);
      EXPECT_GE(layer.y, 0);
      EXPECT_LE(layer.x + layer.picture->imageWidth, 236);
      EXPECT_LE(layer.y + layer.picture->imageHeight, 350);
    }
    // The marks column holds 13 marks on the screen.
    EXPECT_GE(card.differences.size(), 6u);
    EXPECT_LE(card.differences.size(), 13u);
    for (const Difference& d : card.differences) {
      EXPECT_GE(std::max(d.width, d.height), 20) << d.texture;
      EXPECT_LE(std::max(d.width, d.height), 80) << d.texture;
      EXPECT_TRUE(d.picture->UploadOnDemand()) << d.texture;
    }
  }
}

TEST_F(GeneratedCards, EverySolutionPointFindsItsOwnDifferenceOnly) {
  ASSERT_EQ(16u, cards.size());
  TiXmlDocument solution;
  ASSERT_TRUE(solution.LoadFile(GLIMMER_BINARY_DIR "/cards-solution.xml"));
  size_t cardsSeen = 0;
  for (const TiXmlElement* c = solution.RootElement()->FirstChildElement("Card"); c;
       c = c->NextSiblingElement("Card"), ++cardsSeen) {
    int index = -1;
    c->QueryIntAttribute("index", &index);
    ASSERT_TRUE(index >= 0 && index < 16);
    const Card& card = cards[size_t(index)];
    size_t points = 0;
    for (const TiXmlElement* p = c->FirstChildElement("Point"); p;
         p = p->NextSiblingElement("Point"), ++points) {
      int difference = -1, x = 0, y = 0;
      p->QueryIntAttribute("difference", &difference);
      p->QueryIntAttribute("x", &x);
      p->QueryIntAttribute("y", &y);
      EXPECT_EQ(std::vector<size_t>{size_t(difference)}, Finds(card, x, y))
          << card.name << " difference " << difference << " at " << x << ", " << y;
    }
    EXPECT_EQ(card.differences.size(), points) << card.name;
  }
  EXPECT_EQ(16u, cardsSeen);
}

TEST_F(GeneratedCards, CardSixHoldsThePresentationPresses) {
  ASSERT_EQ(16u, cards.size());
  const Card& card = cards[6];
  const std::vector<size_t> first = Finds(card, 196, 342);
  const std::vector<size_t> second = Finds(card, 107, 238);
  ASSERT_EQ(1u, first.size());
  ASSERT_EQ(1u, second.size());
  EXPECT_NE(first, second);
  // More than the two pressed, so the presentation never completes the card.
  EXPECT_GT(card.differences.size(), 2u);
}

}  // namespace

namespace {

TEST_F(GeneratedCards, FramePicturesAreListedInTheScreensGroup) {
  // The names the screen asks for, with the sizes its layout counts on (0: any).
  std::vector<std::pair<std::string, std::pair<int, int>>> expected = {{"bonusRed", {24, 24}},
                                                                       {"bonusGreen", {24, 24}},
                                                                       {"bonusShirt1", {296, 410}},
                                                                       {"cardsBG", {800, 600}},
                                                                       {"Shadow", {256, 256}}};
  for (const std::string realm : {"earth", "fire", "air", "water"}) {
    expected.push_back({realm + "Border", {256, 370}});
    expected.push_back({realm + "BackShirt", {296, 410}});
    for (const char* piece :
         {"Circle", "TopLeft", "TopRight", "BottomLeft", "BottomRight", "BottomCenter"})
      expected.push_back({realm + piece, {0, 0}});
  }
  resources.Load("Resources\\BonusLevel.xml");
  resources.UploadResourceGroup("BonusLevelRes");
  for (const auto& [id, size] : expected) {
    Texture2D* texture = resources.FindTexture2D(id);
    ASSERT_TRUE(texture) << id;
    EXPECT_TRUE(texture->IsUploaded()) << id;
    if (size.first) {
      EXPECT_EQ(size.first, texture->imageWidth) << id;
      EXPECT_EQ(size.second, texture->imageHeight) << id;
    }
    EXPECT_EQ("BonusLevelRes", resources.Textures2D().at(id).group) << id;
  }
  ExpectNoReports();
}

TEST_F(GeneratedCards, EffectsOfTheLevelLoadAndEndAsTheirOwnersExpect) {
  ParticleLibrary& library = GetParticleLibrary();
  library.LoadParticles("Particles.xml");
  library.LoadEffects("Effects.xml");
  // The flames are finished by their flight (finishing an effect that ends by itself is
  // reported); the burst at the mark and a layer's dust end by themselves.
  for (const auto& [name, endsByItself] : std::vector<std::pair<const char*, bool>>{
           {"BonusDiffFlame", false}, {"BonusDiffFlameFinish", true}, {"CardLayerAppear", true}}) {
    ASSERT_TRUE(library.HasEffect(name)) << name;
    const ParticleEffect& effect = library.FindEffect(name);
    ASSERT_FALSE(effect.emitters.empty()) << name;
    EXPECT_EQ(endsByItself, effect.endsByItself) << name;
    for (const ParticleEmitter& emitter : effect.emitters) {
      ASSERT_NE(nullptr, emitter.texture) << name;
      EXPECT_TRUE(emitter.texture->IsUploaded()) << name;
    }
  }
  // Every layer names an effect that exists.
  for (const Card& card : cards)
    for (const CardLayer& layer : card.layers) EXPECT_TRUE(library.HasEffect(layer.effect));
  ExpectNoReports();
}

}  // namespace
