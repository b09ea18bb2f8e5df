// The flying card on the real device with the generated cards and frame pictures, read back
// from a hidden window: at the end of the flight to the right place it lies on the right
// copy pixel for pixel, its back shows only where it has turned over, and at its start it
// lies where the open book's left page shows the card.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bonuslevel/BonusLevel.h"
#include "bonuslevel/BonusLevelBindings.h"
#include "books/Books.h"
#include "gameinfo/GameInfo.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "gui/WidgetFactory.h"
#include "bonuslevel/CardFlight.h"
#include "bonuslevel/CardPainter.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "support/GameFolderDevice.h"
#include "render/RenderDevice.h"
#include "render/ResourceManager.h"

namespace {

struct Rgb {
  int r = 0, g = 0, b = 0;
};

class CardFlightWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    gameFolderDevice.Open();
    if (HasFatalFailure() || !std::getenv("DISPLAY")) return;
    resources = &GetResourceManager();
    resources->Load("Resources\\Common.xml");
    resources->Load("Resources\\BonusLevel.xml");
    resources->UploadResourceGroup("BonusLevelRes");
    cards = new std::vector<Card>();
    ReadDifferences("Differences.xml", *resources, *cards);
    frame.Get(*resources);
  }
  static void TearDownTestSuite() {
    delete cards;
    cards = nullptr;
    delete books;
    books = nullptr;
    Core::GetGUIManager().Clear();
    if (resources) resources->ReleaseAll();
    resources = nullptr;
    gameFolderDevice.Close();
  }
  void SetUp() override {
    if (!cards) GTEST_SKIP() << "no display";
    ASSERT_EQ(16u, cards->size());
  }

  template <class F>
  static void Frame(F draw) {
    RenderDevice& device = GetRenderDevice();
    device.BeginFrame(0xFF000000, 1.0f);
    device.Begin2D();
    device.SetAlphaBlend(true);
    device.SetBlendMode(0);
    draw();
    device.End2D();
    device.Flush();
    glFinish();
  }
  // The pixels of a rectangle of the view ((0, 0) the lower left), RGB.
  static std::vector<Rgb> Pixels(int x, int y, int w, int h) {
    std::vector<uint8_t> rgba(size_t(4 * w * h));
    glReadBuffer(GL_BACK);
    glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    std::vector<Rgb> out;
    for (size_t k = 0; k < rgba.size(); k += 4) out.push_back({rgba[k], rgba[k + 1], rgba[k + 2]});
    return out;
  }
  static int Distance(const Rgb& a, const Rgb& b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
  }
  static Rgb Mean(const std::vector<Rgb>& pixels) {
    long r = 0, g = 0, b = 0;
    for (const Rgb& p : pixels) r += p.r, g += p.g, b += p.b;
    const long n = long(pixels.size());
    return {int(r / n), int(g / n), int(b / n)};
  }

  static GameFolderDevice gameFolderDevice;
  static ResourceManager* resources;
  static std::vector<Card>* cards;
  static CardFrame frame;
  static Books* books;
};
Books* CardFlightWindow::books = nullptr;

GameFolderDevice CardFlightWindow::gameFolderDevice;
ResourceManager* CardFlightWindow::resources = nullptr;
std::vector<Card>* CardFlightWindow::cards = nullptr;
CardFrame CardFlightWindow::frame;

TEST_F(CardFlightWindow, AtTheEndOfItsFlightTheCardLiesOnTheRightCopyPixelForPixel) {
  CardFlight flight;
  ASSERT_TRUE(flight.Load(FlightDirection::ToRight));
  for (int index : {0, 6, 13}) {
    SCOPED_TRACE(index);
    const Card& card = (*cards)[size_t(index)];
    const Point a = BonusLevel::kCopyA;
    CardLook look;
    look.withPlate = true;
    Frame([&] { DrawCard(card, index / 4, frame, a, look); });
    const std::vector<Rgb> flat = Pixels(a.x, a.y, card.Width(), card.Height());
    Frame([&] { DrawFlyingCard(card, index / 4, frame, flight, 1.0f, 0, 1.0f); });
    const std::vector<Rgb> flown = Pixels(a.x, a.y, card.Width(), card.Height());
    ASSERT_EQ(flat.size(), flown.size());
    size_t close = 0;
    for (size_t k = 0; k < flat.size(); ++k) close += Distance(flat[k], flown[k]) <= 12;
    EXPECT_GE(double(close) / double(flat.size()), 0.99);
  }
}

TEST_F(CardFlightWindow, WithTheFillCutsTheTableAndBothCopiesKeepEveryPixel) {
  // The level's table and the two copies on their plates, in their frames, as the level
  // draws them while it is played.
  Texture2D* table = resources->GetResource("#cardsBG", false).get();
  ASSERT_NE(nullptr, table);
  RenderDevice& device = GetRenderDevice();
  const auto view = [&](const Card& card, int realm, bool cuts) {
    device.SetFillCuts(cuts);
    Frame([&] {
      DrawPicture(table, Point(0, 0));
      CardLook look;
      look.withPlate = true;
      DrawCard(card, realm, frame, BonusLevel::kCopyB, look);
      DrawCard(card, realm, frame, BonusLevel::kCopyA, look);
    });
    return Pixels(0, 0, 800, 600);
  };
  for (int index : {0, 6, 13}) {
    const Card& card = (*cards)[size_t(index)];
    const std::vector<Rgb> whole = view(card, index / 4, false), cut = view(card, index / 4, true);
    size_t differing = 0;
    for (size_t k = 0; k < whole.size(); ++k) differing += Distance(whole[k], cut[k]) != 0;
    EXPECT_EQ(0u, differing) << "card " << index;
  }
  // The frames' holes are what the cuts leave out.
  EXPECT_FALSE(device.CoverageOf(frame.borders[0]->deviceTexture)->clearMiddle.Empty());
}

TEST_F(CardFlightWindow, TheBackShowsOnlyWhereTheCardHasTurnedOver) {
  const Card& card = (*cards)[2];
  Texture2D* back = frame.backs[0];
  ASSERT_NE(nullptr, back);
  // The back's own middle, drawn flat.
  Frame([&] { DrawPicture(back, Point(100, 100)); });
  const Rgb backMiddle = Mean(Pixels(100 + back->imageWidth / 2 - 4, 100 + back->imageHeight / 2 - 4, 8, 8));
  CardFlight flight;
  ASSERT_TRUE(flight.Load(FlightDirection::ToRight));
  const auto middleAt = [&](float t) {
    const int x = 400 + int(flight.x.getGlobalFrame(t)), y = 300 + int(flight.y.getGlobalFrame(t));
    Frame([&] { DrawFlyingCard(card, 0, frame, flight, t, 0, 1.0f); });
    return Mean(Pixels(x - 4, y - 4, 8, 8));
  };
  const Rgb front = middleAt(1.0f);
  const Rgb turned = middleAt(0.5f);  // turned half round about y: the back faces the viewer
  EXPECT_LE(Distance(turned, backMiddle), 40);
  EXPECT_GT(Distance(front, backMiddle), 60);
  // Kind 2 (the card shown on the book page) never shows its back or shadow.
  Frame([&] { DrawFlyingCard(card, 0, frame, flight, 0.5f, 2, 1.0f); });
  const int x = 400 + int(flight.x.getGlobalFrame(0.0f)), y = 300 + int(flight.y.getGlobalFrame(0.0f));
  EXPECT_GT(Distance(Mean(Pixels(x - 4, y - 4, 8, 8)), backMiddle), 60);
}

TEST_F(CardFlightWindow, AtItsStartTheCardLiesWhereTheOpenBooksPageShowsIt) {
  // The book menu with its page card drawn by the level widget of the layer "BonusLevel".
  resources->Load("BooksResource.xml");
  Core::GetGUIManager().LoadText("BooksTexts.xml");
  resources->UploadResourceGroup("BooksLayerRes");
  resources->UploadResourceGroup("Book1");
  InstallBonusLevel();
  const std::string layers = std::string(GLIMMER_BINARY_DIR) + "/card-flight-layers.xml";
  Files::WriteFileAtomically(layers, "<Layers><Layer name='BonusLevel'><Controls>"
                                     "<BonusLevel name='BonusLevel'/></Controls></Layer></Layers>");
  Core::GetGUIManager().LoadLayers(layers);
  ASSERT_NE(nullptr, Core::GetGUIManager().getLayer("BonusLevel"));
  if (!GetGameInfo().AddNewPlayer("Card tester")) GetGameInfo().setActivePlayer("Card tester");
  GetGameInfo().setLevel(4);
  books = new Books("Books");
  Books& b = *books;
  b.FlyAndOpenBook(0);
  b.flightProgress = 1.0f;
  b.books[0].openProgress = 1.0f;
  b.bookState = 1;
  b.bookmarkMode = 3;
  b.nextCard = b.shownCard = 0;
  b.nextLayers = b.shownLayers = 4;
  const Card& card = (*cards)[0];
  CardFlight flight;
  ASSERT_TRUE(flight.Load(FlightDirection::ToRight));
  // The card's middle part, away from its border, where the flight puts it at t = 0.
  const int cx = 400 + int(flight.x.getGlobalFrame(0.0f)), cy = 300 + int(flight.y.getGlobalFrame(0.0f));
  const int w = card.Width() - 60, h = card.Height() - 60;
  Frame([&] { b.Draw(); });
  const std::vector<Rgb> onPage = Pixels(cx - w / 2, cy - h / 2, w, h);
  Frame([&] { DrawFlyingCard(card, 0, frame, flight, 0.0f, 2, 0.0f); });
  const std::vector<Rgb> flying = Pixels(cx - w / 2, cy - h / 2, w, h);
  size_t close = 0;
  for (size_t k = 0; k < onPage.size(); ++k) close += Distance(onPage[k], flying[k]) <= 24;
  EXPECT_GE(double(close) / double(onPage.size()), 0.99);
  b.openBook = -1;
}

}  // namespace
