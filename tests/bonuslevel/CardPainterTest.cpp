// Cards drawn for the level and the book: the order and places of plate, picture, layers and
// border, and the flying card's camera, which must lay the card on its copy's place.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bonuslevel/CardPainter.h"
#include "platform/Files.h"
#include "render/ImageFiles.h"
#include "render/RenderDevice.h"
#include "render/RenderTestSupport.h"
#include "render/Texture.h"

namespace {

// Fixture that builds on the recording device a card with a 236 x 350 background and three 100 x
// 60 layers. It also builds a frame of one plate, one shadow, and a border and a back for each of
// realms 0 to 3, all of opaque white pixels.
class CardPainterTest : public render_test::RecordingDevice {
 protected:
  // An uploaded picture of that image size (padded to powers of two).
  Texture2D* Picture(int width, int height) {
    // Each picture lives in its own unique_ptr, so the raw pointers handed out stay valid as the
    // vector grows.
    pictures.push_back(std::make_unique<Texture2D>());
    Texture2D& t = *pictures.back();
    t.imageWidth = width, t.imageHeight = height;
    // Sizes are padded to powers of two: the 236 x 350 background becomes 256 x 512, the span the
    // flight test measures on screen.
    t.paddedWidth = NextPowerOfTwo(width), t.paddedHeight = NextPowerOfTwo(height);
    t.image.width = t.paddedWidth, t.image.height = t.paddedHeight;
    t.image.bytesPerPixel = 4;
    std::vector<uint8_t> pixels(size_t(t.paddedWidth) * t.paddedHeight * 4, 0xFF);
    EXPECT_TRUE(device.UploadTextureFrom(t, pixels.data()));
    return &t;
  }
  void SetUp() override {
    RecordingDevice::SetUp();
    card.background = TextureRef::Borrowed(Picture(236, 350));
    for (Point place : {Point(9, 9), Point(60, 80), Point(30, 200)}) {
      CardLayer layer;
      layer.picture = TextureRef::Borrowed(Picture(100, 60));
      layer.x = place.x, layer.y = place.y;
      card.layers.push_back(std::move(layer));
    }
    frame.plate = Picture(296, 410);
    frame.shadow = Picture(256, 256);
    for (int realm = 0; realm < 4; ++realm) {
      frame.borders[realm] = Picture(256, 370);
      frame.backs[realm] = Picture(296, 410);
    }
    // Dropping the uploads' records leaves a test seeing only what it draws itself.
    recorder->ClearRecords();
  }
  // Every quad drawn: its texture, lower-left corner and alpha.
  struct Quad {
    TextureHandle texture;
    float x, y;
    uint32_t alpha;
  };
  std::vector<Quad> Quads() {
    device.Flush();
    std::vector<Quad> quads;
    for (const auto& draw : recorder->draws)
      for (size_t v = 0; v + 3 < draw.vertices.size(); v += 4) {
        float x, y, z;
        draw.WorldPosition(v, x, y, z);
        quads.push_back({draw.texture, x, y, draw.vertices[v].colour >> 24});
      }
    return quads;
  }

  // The game folder's flight from the book to the right place.
  static bool ShippedToRight(CardFlight& flight) {
    // The flight's files are read relative to the current folder, so the game folder is made
    // current and the old one is restored whether the load worked or not.
    const std::string before = Files::CurrentFolder();
    if (!Files::SetCurrentFolder(GLIMMER_GAME_DIR)) return false;
    const bool loaded = flight.Load(FlightDirection::ToRight);
    Files::SetCurrentFolder(before);
    return loaded;
  }

  std::vector<std::unique_ptr<Texture2D>> pictures;
  Card card;
  CardFrame frame;
};

TEST_F(CardPainterTest, PlatePictureLayersAndTheRealmsBorderInThatOrder) {
  CardLook look;
  look.layers = 2;
  look.withPlate = true;
  look.plateAlpha = 0.5f;
  look.lastLayerAlpha = 0.25f;
  DrawCard(card, 1, frame, Point(95, 116), look);
  const std::vector<Quad> quads = Quads();
  ASSERT_EQ(5u, quads.size());
  const TextureHandle expected[5] = {frame.plate->deviceTexture,
                                     card.background->deviceTexture,
                                     card.layers[0].picture->deviceTexture,
                                     card.layers[1].picture->deviceTexture,
                                     frame.borders[1]->deviceTexture};
  // The card sits at (95, 116). The 296 x 410 plate is centred on the 236 x 350 card, 30 further
  // out on each side, and the 256 x 370 border 10 out. Layers 0 and 1 sit at their offsets (9, 9)
  // and (60, 80) from the card's corner.
  const float places[5][2] = {{65, 86}, {95, 116}, {104, 125}, {155, 196}, {85, 106}};
  // Alphas are truncated to bytes: the plate's 0.5 gives 127, and 0.25 on layer 1, the last one
  // drawn, gives 63. The third layer is not drawn because look.layers is 2.
  const uint32_t alphas[5] = {127, 255, 255, 63, 255};
  for (size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(expected[i], quads[i].texture);
    EXPECT_FLOAT_EQ(places[i][0], quads[i].x);
    EXPECT_FLOAT_EQ(places[i][1], quads[i].y);
    EXPECT_EQ(alphas[i], quads[i].alpha);
  }
  // The painter leaves the device colour back at opaque white.
  EXPECT_EQ(0xFFFFFFFFu, device.GetColor());
}

TEST_F(CardPainterTest, MoreLayersThanTheCardHasDrawsThemAll) {
  CardLook look;
  // Nine layers are asked for but only three exist, and the count of five holds no plate.
  look.layers = 9;
  DrawCard(card, 0, frame, Point(0, 0), look);
  EXPECT_EQ(5u, Quads().size());  // picture, three layers, border
  look.layers = 0;
  recorder->ClearRecords();
  DrawCard(card, 7, frame, Point(0, 0), look);  // no realm 7: no border
  EXPECT_EQ(1u, Quads().size());
}

// Where a world point of the flight lands on the 800 x 600 screen (y upward).
void Project(const RecordingRenderBackend::Draw& draw, size_t vertex, float& sx, float& sy) {
  float x, y, z;
  draw.WorldPosition(vertex, x, y, z);
  const Matrix& p = draw.projection;
  // The world point is a row vector times the projection, with translation in the fourth row.
  // Dividing by w removes the perspective, and clip range -1..1 maps to 0..800 and 0..600.
  const float cx = x * p.m[0][0] + y * p.m[1][0] + z * p.m[2][0] + p.m[3][0];
  const float cy = x * p.m[0][1] + y * p.m[1][1] + z * p.m[2][1] + p.m[3][1];
  const float cw = x * p.m[0][3] + y * p.m[1][3] + z * p.m[2][3] + p.m[3][3];
  sx = (cx / cw + 1.0f) * 400.0f;
  sy = (cy / cw + 1.0f) * 300.0f;
}

TEST_F(CardPainterTest, AtTheEndOfItsFlightTheCardLiesOnTheRightCopyPixelForPixel) {
  CardFlight flight;
  ASSERT_TRUE(ShippedToRight(flight));
  DrawFlyingCard(card, 0, frame, flight, 1.0f, 0, 1.0f);
  device.Flush();
  bool seen = false;
  for (const auto& draw : recorder->draws) {
    if (draw.texture != card.background->deviceTexture) continue;
    seen = true;
    float x0, y0, x1, y1;
    Project(draw, 0, x0, y0);  // the picture's lower-left corner
    Project(draw, 3, x1, y1);  // the padded texture's upper-right corner
    // A 256 x 512 span on screen equals the padded texture size, so the card is drawn one texel to
    // one pixel, with its picture's corner on the right copy at (469, 116).
    EXPECT_NEAR(469.0f, x0, 0.01f);
    EXPECT_NEAR(116.0f, y0, 0.01f);
    EXPECT_NEAR(469.0f + 256.0f, x1, 0.01f);
    EXPECT_NEAR(116.0f + 512.0f, y1, 0.01f);
  }
  EXPECT_TRUE(seen);
  // The flight pops every projection it pushes and leaves culling off.
  EXPECT_EQ(0u, device.StackDepth(RenderDevice::kProjection));
  EXPECT_EQ(uint32_t(Cull::None), device.GetRenderState(RenderState::CullMode));
}

TEST_F(CardPainterTest, ACardSettlingIntoTheBookShowsNeitherShadowNorBack) {
  CardFlight flight;
  ASSERT_TRUE(ShippedToRight(flight));
  // Kind 0 draws one shadow and one back of realm 3; kind 2, a card settling into the book, draws
  // neither.
  for (int kind : {0, 2}) {
    recorder->ClearRecords();
    DrawFlyingCard(card, 3, frame, flight, 0.5f, kind, 1.0f);
    size_t shadows = 0, backs = 0;
    for (const Quad& q : Quads()) {
      shadows += q.texture == frame.shadow->deviceTexture;
      backs += q.texture == frame.backs[3]->deviceTexture;
    }
    EXPECT_EQ(kind == 2 ? 0u : 1u, shadows) << kind;
    EXPECT_EQ(kind == 2 ? 0u : 1u, backs) << kind;
  }
}

}  // namespace
