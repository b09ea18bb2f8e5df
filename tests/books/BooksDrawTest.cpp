// The book menu's drawing on the recording device: the fixed order of the menu, the left
// page and the turning page of the open book, the lock pictures, page textures, and what
// missing pictures and widgets do.
#include "BooksTestSupport.h"
#include "books/MenuMath.h"

namespace books_test {
namespace {

using BooksDraw = BooksHarness;

// Each name appears in the list after the one before it.
void ExpectInOrder(const std::vector<std::string>& list, const std::vector<std::string>& names) {
  size_t at = 0;
  for (const std::string& name : names) {
    while (at < list.size() && list[at] != name) ++at;
    ASSERT_LT(at, list.size()) << name << " missing or out of order";
    ++at;
  }
}

TEST_F(BooksDraw, TheMenuDrawsInItsFixedOrder) {
  Books& b = Make();
  GetGameInfo().setLevel(9);
  b.reachedBooks = 1;
  b.icons[0].active = true;
  b.icons[0].glow = 0.5f;
  b.focusedBook = 1;
  b.books[1].lift = 1.0f;
  LockPiece clasp;
  clasp.picture = b.claspUp.get();
  LockPiece cell;
  cell.region = IconButton::RegionOf(4);
  b.pieces = {cell, clasp};  // the one with its own picture is drawn first all the same
  b.FlyAndOpenBook(0);
  b.flightProgress = 0.5f;
  b.whiteVeil = 0.5f;
  Journal().clear();
  DrawFrame();
  ExpectInOrder(DrawnNames(),
                {"#IconButtonSubstr", "#IconButtonIcons", "#bookBG1", "#BooksCenterRing",
                 "#IconButtonShadow", "#IconButtonShadowPressed", "#booksFront",
                 "textures\\particles\\light.jpg", "#bookLight", "#BookShadow", "#BookFire",
                 "#BookFireLight", "#bookStrap", "#bookLockShadow", "#bookLock", "#bookLockStuff",
                 "#InBookLayerProgress", "#InBookLayerProgressOff", "#SkobaUp", "#LockPieces",
                 "#DarkMask", "(none)", "#BookShadow", "#BookCoverEarth", "#BookPageEdges",
                 "(none)"});
  // The open book's own picture is not drawn flat while it flies.
  const std::vector<std::string> names = DrawnNames();
  EXPECT_EQ(names.end(), std::find(names.begin(), names.end(), "#BookEarth"));
  EXPECT_EQ((std::vector<std::string>{"1_BackToMenu.draw", "z_Continue.draw",
                                      "BonusLevel.DrawLayerAppear:"}),
            Journal());
  // The back button the menu draws stays invisible to its layer; the start button is the
  // layer's to draw (before the menu, under the background's window).
  Layer* layer = Core::GetGUIManager().getLayer("BooksLayer");
  EXPECT_FALSE(layer->getWidget("1_BackToMenu")->visible);
  EXPECT_TRUE(layer->getWidget("1_LevelStart")->visible);
  // States left behind: normal blending, depth and culling off, opaque white.
  EXPECT_EQ(uint32_t(Blend::SrcAlpha), recorder->State(RenderState::SrcBlend));
  EXPECT_EQ(uint32_t(Blend::InvSrcAlpha), recorder->State(RenderState::DestBlend));
  EXPECT_EQ(0u, recorder->State(RenderState::ZEnable));
  EXPECT_EQ(uint32_t(Cull::None), recorder->State(RenderState::CullMode));
  EXPECT_EQ(0xFFFFFFFFu, device.GetColor());
  EXPECT_EQ(RenderDevice::kWorld, device.GetMatrixMode());
  EXPECT_EQ(0u, device.StackDepth(RenderDevice::kProjection));
  DropBoxesAbout("FlyAndOpenBook");  // the tests load no samples
  for (const auto& box : Boxes()) ADD_FAILURE() << box.caption << ": " << box.text;
}

TEST_F(BooksDraw, TheMenuAloneAndTheOpenBookAloneForThePresentation) {
  Books& b = Make();
  b.FlyAndOpenBook(1);
  b.flightProgress = 1.0f;
  b.books[1].openProgress = 1.0f;
  Journal().clear();
  recorder->ClearRecords();
  b.DrawMenuOnly();
  device.Flush();
  std::vector<std::string> names = DrawnNames();
  EXPECT_EQ(names.end(), std::find(names.begin(), names.end(), "#DarkMask"));
  EXPECT_EQ(names.end(), std::find(names.begin(), names.end(), "#BookCoverFire"));
  // Both buttons come last, over the menu.
  EXPECT_EQ((std::vector<std::string>{"1_BackToMenu.draw", "BonusLevel.DrawLayerAppear:",
                                      "1_LevelStart.draw", "1_BackToMenu.draw"}),
            Journal());
  // The presentation's draw leaves the start button to its layer, shown or hidden as it was:
  // the book menu shown after the presentation still has its start button.
  Layer* layer = Core::GetGUIManager().getLayer("BooksLayer");
  Widget* start = layer->getWidget("1_LevelStart");
  for (bool shown : {true, false, true}) {
    start->visible = shown;
    b.DrawMenuOnly();
    EXPECT_EQ(shown, start->visible);
    EXPECT_FALSE(layer->getWidget("1_BackToMenu")->visible);
  }
  Journal().clear();
  recorder->ClearRecords();
  b.DrawOpenBookOnly();
  device.Flush();
  names = DrawnNames();
  EXPECT_EQ(names.end(), std::find(names.begin(), names.end(), "#bookBG1"));
  ExpectInOrder(names, {"(none)", "#BookCoverFire", "#LeftPage"});
}

TEST_F(BooksDraw, TheLeftPageShowsOnlyOnceTheCoverIsPastUpright) {
  Books& b = Make();
  b.FlyAndOpenBook(0);
  b.flightProgress = 1.0f;
  b.bookState = 1;
  b.bookmarkMode = 2;
  b.bookmarkSwing = 1.0f;
  for (float open : {0.0f, 0.5f, 0.51f, 1.0f}) {
    b.books[0].openProgress = open;
    Journal().clear();
    DrawFrame();
    const bool shown = open > 0.5f;
    EXPECT_EQ(shown, !DrawsOf("#LeftPage").empty()) << open;
    EXPECT_EQ(shown, !DrawsOf("#bookmarkPaper").empty()) << open;
    EXPECT_EQ(shown, std::count(Journal().begin(), Journal().end(), "BonusLevel.DrawCard:") == 1)
        << open;
  }
}

TEST_F(BooksDraw, TheOldPageCurlsOnTheMeshOnlyInTheFirstHalfOfATurn) {
  Books& b = Make();
  b.FlyAndOpenBook(0);
  b.flightProgress = 1.0f;
  b.bookState = 1;
  b.books[0].openProgress = 1.0f;
  b.turning = true;
  ASSERT_TRUE(b.PreviousPage());
  const TextureHandle old = b.previousPageTexture->deviceTexture;
  for (float phase : {0.0f, 0.25f, 0.49f, 0.5f, 0.75f}) {
    b.turnPhase = phase;
    DrawFrame();
    int meshDraws = 0;
    for (const RecordingRenderBackend::Draw& draw : recorder->draws)
      if (draw.buffer != 0 && draw.texture == old) {
        ++meshDraws;
        EXPECT_EQ(uint32_t(Cull::CW), draw.renderStates[size_t(RenderState::CullMode)]);
      }
    EXPECT_EQ(phase < 0.5f ? 1 : 0, meshDraws) << phase;
    // The cover's own left page always shows; the new left page, with its card, once the
    // turning page is past upright (before that the old page curls in plain sight).
    const size_t leftPages = phase >= 0.5f ? 2 : 1;
    EXPECT_EQ(leftPages, DrawsOf("#LeftPage").size()) << phase;
    EXPECT_EQ(long(leftPages), std::count(Journal().begin(), Journal().end(), "BonusLevel.DrawCard:"))
        << phase;
    Journal().clear();
  }
}

TEST_F(BooksDraw, LockShiftMovesTheLockPictures) {
  Books& b = Make();
  auto lockX = [&] {
    DrawFrame();
    const std::vector<const RecordingRenderBackend::Draw*> locks = DrawsOf("#bookLock");
    EXPECT_EQ(3u, locks.size());  // books 1 to 3 are locked
    float x = 0, y = 0, z = 0;
    locks.at(0)->WorldPosition(0, x, y, z);
    return x;
  };
  const float before = lockX();
  b.books[1].lockShift = 10;
  EXPECT_NEAR(before + 10.0f, lockX(), 1e-3);
}

TEST_F(BooksDraw, MissingPicturesAndWidgetsAreLeftOut) {
  assets.missing = {"#DarkMask", "#bookLock", "#BookShadow", "#InBookLayerProgressOn"};
  Books& b = Make();
  Core::GetGUIManager().getLayer("BonusLevel")->RemoveWidget("BonusLevel");
  Core::GetGUIManager().getLayer("BooksLayer")->RemoveWidget("1_BackToMenu");
  b.FlyAndOpenBook(2);
  b.flightProgress = 1.0f;
  b.books[2].openProgress = 1.0f;
  Boxes().clear();
  for (int frame = 0; frame < 2; ++frame) DrawFrame();
  for (const char* name : {"#DarkMask", "#bookLock", "#BookShadow", "#InBookLayerProgress"})
    EXPECT_TRUE(DrawsOf(name).empty()) << name;
  EXPECT_FALSE(DrawsOf("#bookBG1").empty());
  EXPECT_TRUE(Boxes().empty());  // missing widgets are logged once, not boxed
  EXPECT_TRUE(Journal().empty() || Journal().back() == "z_Continue.draw");
}

TEST_F(BooksDraw, EachPageTurnReleasesThePageBeforeThePreviousOnce) {
  Books& b = Make();
  ASSERT_TRUE(b.RightPage() && b.PreviousPage());
  const TextureHandle first = b.previousPageTexture->deviceTexture;
  const TextureHandle second = b.rightPageTexture->deviceTexture;
  EXPECT_EQ(1u, recorder->liveTextures.count(first));
  b.ShowPageTexture(b.MakePageTexture(5, 4, true, true));
  EXPECT_EQ(0u, recorder->liveTextures.count(first));
  EXPECT_EQ(second, b.previousPageTexture->deviceTexture);
  EXPECT_EQ(1, b.rightPageTexture->linearFilter);
  const TextureHandle third = b.rightPageTexture->deviceTexture;
  books.reset();
  EXPECT_EQ(0u, recorder->liveTextures.count(second));
  EXPECT_EQ(0u, recorder->liveTextures.count(third));
}

TEST_F(BooksDraw, PagesWhoseTextsAreMissingArePlain) {
  Books& b = Make();  // the harness loads no texts
  for (int page = 0; page < kPageCount; ++page)
    for (const std::vector<FlyingLetter>& version : b.PageLetters(page))
      EXPECT_TRUE(version.empty());
  Boxes().clear();
  const std::unique_ptr<Texture2D> page = b.MakePageTexture(3, 0, true, false);
  ASSERT_TRUE(page);
  EXPECT_TRUE(page->IsUploaded());
  EXPECT_TRUE(Boxes().empty());
  b.StartLetters(3, 0);
  EXPECT_TRUE(b.flyingLetters.empty());
}

TEST_F(BooksDraw, TheGlowOfABookFadesWithIt) {
  GetParticleLibrary().Clear();
  Books& b = Make();
  ParticleEffect* glow = b.bookEffectLists[0].CreateEffect("NoSuchGlow");
  ASSERT_NE(nullptr, glow);
  ParticleEmitter emitter;
  glow->emitters.push_back(emitter);
  glow->emitters.push_back(emitter);
  b.books[0].fade = 0.25f;
  DrawFrame();
  for (const ParticleEmitter& e : glow->emitters) EXPECT_EQ(0.25f, e.alphaFactor);
}

}  // namespace
}  // namespace books_test
