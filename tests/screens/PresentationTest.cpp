// The presentation of the play modes with stub target widgets at fixed time steps: its
// states, the veil and step timing, what each step sends and presses, the titles, a missing
// target, and the load screen's pictures made again for the last step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <tinyxml.h>

#include "gui/GUIManager.h"
#include "gui/GuiTextures.h"
#include "gui/Layer.h"
#include "gui/Screen.h"
#include "gui/WidgetFactory.h"
#include "kernel/ErrorReport.h"
#include "kernel/Faerie.h"
#include "kernel/HtmlLog.h"
#include "platform/Files.h"
#include "platform/TempFolderTestSupport.h"
#include "kernel/MessageManager.h"
#include "render/RecordingRenderBackend.h"
#include "render/RenderTestSupport.h"
#include "render/RenderDevice.h"
#include "render/ResourceManager.h"
#include "render/TextTestSupport.h"
#include "render/Texture.h"
#include "screens/LoadScreen.h"
#include "screens/Presentation.h"
#include "screens/PresentationSteps.h"

namespace {

constexpr float kFrame = 1.0f / 64.0f;  // exact in binary: the thresholds fall on frames

// A target widget that writes what reaches it into one shared journal: messages as
// "Widget.Name value", presses as "Widget.down x,y"; updates and draws are counted.
class Stub : public Widget {
 public:
  Stub(const std::string& name, const TiXmlElement& /*element*/) : Widget(name) {}
  bool MouseDown(const Point& p) override {
    Journal().push_back(name + ".down " + std::to_string(p.x) + "," + std::to_string(p.y));
    return true;
  }
  void Update(float /*dt*/) override { ++Updates()[name]; }
  void Draw() override { ++Draws()[name]; }
  void AcceptMessage(const Message& m) override {
    std::string line = name + "." + m.getName() + " " + std::to_string(m.getIntegerParam());
    if (!m.getData().empty()) line += " " + m.getData();
    Journal().push_back(line);
  }
  static std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
  }
  static std::map<std::string, int>& Updates() {
    static std::map<std::string, int> updates;
    return updates;
  }
  static std::map<std::string, int>& Draws() {
    static std::map<std::string, int> draws;
    return draws;
  }
};

// A picture the device holds, 64 x 64.
std::unique_ptr<Texture2D> UploadedPicture() {
  auto picture = std::make_unique<Texture2D>();
  picture->image.width = picture->image.height = 64;
  picture->image.bytesPerPixel = 4;
  picture->image.hasAlpha = true;
  picture->imageWidth = picture->imageHeight = 64;
  picture->paddedWidth = picture->paddedHeight = 64;
  std::vector<uint8_t> pixels(64 * 64 * 4, 0xFF);
  GetRenderDevice().UploadTextureFrom(*picture, pixels.data());
  return picture;
}

const char* const kAllLayers[] = {"ISpyLevel", "BooksLayer", "BonusLevel", "LoadScreen", "Hint"};

class PresentationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto backend = std::make_unique<RecordingRenderBackend>();
    recorder = backend.get();
    device.SetBackend(std::move(backend));
    ASSERT_TRUE(device.CreateDevice(nullptr, true));
    device.ClearFonts();
    glyphs = text_test::RegisterSmallFont(device, "small");
    cursor = UploadedPicture();
    SetGuiTextureFinder([this](const std::string& id, bool) -> Texture2D* {
      return id == "PresentationCursor" ? cursor.get() : nullptr;
    });
    Core::GetGUIManager().Clear();
    Core::GetScreen().Reset();
    Core::GetMessageManager().ClearAll();
    WidgetFactory::Clear();
    RegisterGuiFactories();
    RegisterScreenFactories();
    WidgetFactory::Register("Stub", &CreateNamedWidget<Stub>);
    SetFaerie(&faerie);
    ResetShownErrorReports();
    PresentationTargets::ForgetReports();
    Stub::Journal().clear();
    Stub::Updates().clear();
    Stub::Draws().clear();
    // A folder of its own: the test processes run side by side and write the same names.
    folder = tempFolder.Path();
  }
  void TearDown() override {
    SetFaerie(nullptr);
    SetGuiTextureFinder(nullptr);
    Core::GetScreen().Reset();
    Core::GetGUIManager().Clear();
    Core::GetMessageManager().ClearAll();
    device.ClearFonts();
    device.SetBackend(nullptr);
  }

  // Loads the presentation's layer and the target layers named (each with a stub of the
  // name the presentation looks for); the load screen may be the real one.
  void LoadLayers(const std::vector<std::string>& targets, bool realLoadScreen = false) {
    static const std::map<std::string, std::string> widgetOf = {
        {"ISpyLevel", "ISpyLevel"}, {"BooksLayer", "Books"}, {"BonusLevel", "BonusLevel"},
        {"LoadScreen", "LoadScreen"}, {"Hint", "Hint"}};
    std::string body =
        "<Layer name=\"Presentation\"><Controls><Presentation name=\"Presentation\" />"
        "<SolidRect name=\"ZeroScreen\"><color r=\"255\" g=\"255\" b=\"255\" a=\"0\" />"
        "<rectangle x=\"0\" y=\"0\" width=\"800\" height=\"600\" /></SolidRect>"
        "</Controls></Layer>";
    for (const std::string& layer : targets) {
      const std::string type =
          realLoadScreen && layer == "LoadScreen" ? "LoadScreenWidget" : "Stub";
      body += "<Layer name=\"" + layer + "\"><Controls><" + type + " name=\"" +
              widgetOf.at(layer) + "\" /></Controls></Layer>";
    }
    const std::string path = folder + "/presentation_layers.xml";
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(nullptr, f);
    const std::string text = "<Layers>" + body + "</Layers>";
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    Core::GetGUIManager().LoadLayers(path);
    presentation = dynamic_cast<Presentation*>(
        Core::GetGUIManager().getLayer("Presentation")->getWidget("Presentation"));
    ASSERT_NE(nullptr, presentation);
  }
  void LoadAllLayers() { LoadLayers({std::begin(kAllLayers), std::end(kAllLayers)}); }

  // One frame of the loop: update, then draw (a layer drawn is updated the next frame).
  void Frame() {
    presentation->Update(kFrame);
    presentation->Draw();
  }
  void RunUntil(const std::function<bool()>& done, int maxFrames = 64 * 120) {
    for (int i = 0; i < maxFrames && !done(); ++i) Frame();
  }
  bool ClosePosted() const {
    for (const Message& m : Core::GetMessageManager().Immediate())
      if (m.is("ClosePresentation")) return true;
    return false;
  }
  // The journal's lines that begin with prefix, in order.
  static std::vector<std::string> Lines(const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& line : Stub::Journal())
      if (line.compare(0, prefix.size(), prefix) == 0) out.push_back(line);
    return out;
  }
  static int Count(const std::string& line) {
    return int(std::count(Stub::Journal().begin(), Stub::Journal().end(), line));
  }
  int VeilAlphaOfWidget() const {
    return Core::GetGUIManager().getLayer("Presentation")->getWidget("ZeroScreen")->color.a;
  }

  RenderDevice& device = GetRenderDevice();
  RecordingRenderBackend* recorder = nullptr;
  std::shared_ptr<Texture> glyphs;
  std::unique_ptr<Texture2D> cursor;
  RecordingFaerie faerie;
  Presentation* presentation = nullptr;
  temp_test::TempFolder tempFolder{"presentation"};
  std::string folder;
};

TEST_F(PresentationTest, ActivateAsksWithTheYesNoPairAndStartsEveryStepAtOnce) {
  LoadAllLayers();
  presentation->AcceptMessage(Message("Activate"));
  EXPECT_EQ(Presentation::kAsking, presentation->state);
  EXPECT_EQ(0, presentation->stepIndex);
  ASSERT_EQ(7u, presentation->steps.size());
  EXPECT_EQ(0, VeilAlphaOfWidget());
  // The fairy hovers at (250, 300) and asks; the bubble will carry the second yes/no pair.
  EXPECT_EQ(250.0f, faerie.GetPosition().x);
  EXPECT_EQ(300.0f, faerie.GetPosition().y);
  EXPECT_NE(faerie.calls.end(),
            std::find(faerie.calls.begin(), faerie.calls.end(), "AddJobPreset(Idle)"));
  EXPECT_EQ("PresentationAsking", faerie.CurrentStep().hintText);
  EXPECT_FLOAT_EQ(0.2f, faerie.CurrentStep().hintAt);
  EXPECT_TRUE(faerie.CurrentStep().hintLeftToRight);
  EXPECT_EQ(Faerie::kShown, faerie.VisibilityState());
  // Every step was started while she asks: the levels are set up before the answer.
  EXPECT_EQ((std::vector<std::string>{"Hint.SetYesNoButtonSet 1", "ISpyLevel.InitPresentation 0",
                                      "BonusLevel.StartLevel 6 Presentation",
                                      "BonusLevel.InitPresentation 0"}),
            Stub::Journal());
  // Nothing runs while she asks.
  for (int i = 0; i < 64; ++i) Frame();
  EXPECT_EQ(0, presentation->stepIndex);
  EXPECT_TRUE(Lines("Books.").empty());
  EXPECT_FALSE(ClosePosted());
}

TEST_F(PresentationTest, NoClosesFromTheNextFrameWithoutAnyStepRunning) {
  LoadAllLayers();
  presentation->AcceptMessage(Message("Activate"));
  presentation->AcceptMessage(Message("FaerieNo"));
  EXPECT_EQ(Presentation::kClosing, presentation->state);
  EXPECT_FALSE(ClosePosted());
  Frame();
  EXPECT_TRUE(ClosePosted());
  // Posted again in every frame until the script takes the presentation away.
  Core::GetMessageManager().ClearAll();
  Frame();
  EXPECT_TRUE(ClosePosted());
  EXPECT_TRUE(Lines("Books.").empty());
  EXPECT_TRUE(Lines("ISpyLevel.SetMouse").empty());
  EXPECT_EQ(0, Stub::Updates()["LoadScreen"]);
}

TEST_F(PresentationTest, VeilComesInWhileAStepEndsAndGoesOutOverTheNextOne) {
  LoadAllLayers();
  presentation->AcceptMessage(Message("Activate"));
  presentation->AcceptMessage(Message("FaerieYes"));
  EXPECT_EQ(Presentation::kRunning, presentation->state);
  EXPECT_EQ(std::string("Hide(0,0)"), faerie.calls.back());
  EXPECT_FLOAT_EQ(-0.5f, presentation->fadeTimer);

  // The zero-length first step: half a second of veil in; the hidden-object step replaces
  // it when the veil is opaque...
  int lastAlpha = -1;
  while (presentation->stepIndex == 0) {
    Frame();
    EXPECT_GE(VeilAlphaOfWidget(), lastAlpha);
    lastAlpha = VeilAlphaOfWidget();
  }
  EXPECT_EQ(1, presentation->stepIndex);
  EXPECT_EQ(255, presentation->VeilAlpha());
  // ...and does not update while the veil goes out.
  while (presentation->fadeTimer < presentation->fadeTime) {
    EXPECT_TRUE(Lines("ISpyLevel.SetMouseXPosition").empty());
    Frame();
    EXPECT_LE(VeilAlphaOfWidget(), lastAlpha);
    lastAlpha = VeilAlphaOfWidget();
  }
  // From now on the step runs, one pointer position a frame, and the veil is gone.
  EXPECT_EQ(1u, Lines("ISpyLevel.SetMouseXPosition").size());
  EXPECT_EQ(0, VeilAlphaOfWidget());
  Frame();
  EXPECT_EQ(2u, Lines("ISpyLevel.SetMouseXPosition").size());

  // Its 13 s, then the veil comes in while it still updates; the books step follows only
  // once the veil is opaque.
  RunUntil([&] { return presentation->fadeTimer < 0.0f; });
  EXPECT_EQ(1, presentation->stepIndex);
  const size_t before = Lines("ISpyLevel.SetMouseXPosition").size();
  for (int i = 0; i < 31; ++i) Frame();
  EXPECT_EQ(before + 31, Lines("ISpyLevel.SetMouseXPosition").size());
  EXPECT_EQ(1, presentation->stepIndex);
  EXPECT_EQ(0, Count("ISpyLevel.Clear 0"));
  RunUntil([&] { return presentation->stepIndex == 2; }, 4);
  EXPECT_EQ(2, presentation->stepIndex);
  EXPECT_GE(presentation->VeilAlpha(), 247);
  // The scene is let go once its step is replaced.
  EXPECT_EQ(1, Count("ISpyLevel.Clear 0"));
}

TEST_F(PresentationTest, TheLeavingStepZoomsUpToThreeTimesUnderTheVeil) {
  LoadAllLayers();
  presentation->AcceptMessage(Message("Activate"));
  presentation->AcceptMessage(Message("FaerieYes"));
  RunUntil([&] { return presentation->stepIndex == 1 && presentation->fadeTimer < 0.0f; });
  for (int i = 0; i < 31; ++i) Frame();
  // The last frames of the veil: the cursor picture (64 wide) is drawn nearly 3 times wider.
  device.Flush();
  recorder->ClearRecords();
  presentation->Draw();
  device.Flush();
  float widest = 0.0f;
  for (const auto& draw : recorder->draws) {
    float minX = 1e9f, maxX = -1e9f;
    for (const DrawVertex& v : draw.vertices) {
      minX = std::min(minX, v.x);
      maxX = std::max(maxX, v.x);
    }
    widest = std::max(widest, maxX - minX);
  }
  EXPECT_GT(widest, 64.0f * 2.8f);
  EXPECT_LE(widest, 64.0f * 1.1f * 3.0f + 1.0f);
}

TEST_F(PresentationTest, TheWholeShowSendsEachStepsMessagesInOrderAndCloses) {
  LoadAllLayers();
  presentation->AcceptMessage(Message("Activate"));
  Stub::Journal().clear();
  presentation->AcceptMessage(Message("FaerieYes"));
  RunUntil([&] { return ClosePosted(); });
  ASSERT_TRUE(ClosePosted());
  EXPECT_EQ(Presentation::kClosing, presentation->state);

  // The hidden-object step: six presses, each once, at their points and in their order,
  // each where the drawn pointer stands.
  EXPECT_EQ((std::vector<std::string>{"ISpyLevel.down 659,391", "ISpyLevel.down 605,178",
                                      "ISpyLevel.down 211,90", "ISpyLevel.down 655,242",
                                      "ISpyLevel.down 328,72", "ISpyLevel.down 212,488"}),
            Lines("ISpyLevel.down"));
  {
    // The pointer message just before a press names the press's point (within a pixel).
    const auto& j = Stub::Journal();
    for (size_t i = 0; i < j.size(); ++i) {
      if (j[i].compare(0, 15, "ISpyLevel.down ") != 0) continue;
      const std::string point = j[i].substr(15);
      const int px = std::atoi(point.c_str());
      const int py = std::atoi(point.substr(point.find(',') + 1).c_str());
      ASSERT_LT(i + 2, j.size());
      const int mx = std::atoi(j[i + 1].substr(j[i + 1].find(' ') + 1).c_str());
      const int my = std::atoi(j[i + 2].substr(j[i + 2].find(' ') + 1).c_str());
      EXPECT_NEAR(px, mx, 6) << point;
      EXPECT_NEAR(py, my, 6) << point;
    }
  }
  // The books step breaks the locks with steps 0 to 5, in order, each value a while.
  std::vector<int> books;
  for (const std::string& line : Lines("Books.PresentationUpdate "))
    books.push_back(std::atoi(line.substr(25).c_str()));
  ASSERT_FALSE(books.empty());
  EXPECT_TRUE(std::is_sorted(books.begin(), books.end()));
  EXPECT_EQ(0, books.front());
  EXPECT_EQ(5, books.back());
  // The cards step: opened once, at its first drawing; its values grow past its end while
  // the veil comes in, up to 390 and 5.
  EXPECT_EQ(1, Count("Books.StartCardsPresentation 0"));
  int lastScale = 0, lastCards = 0;
  for (const std::string& line : Lines("Books.Book3DScale "))
    lastScale = std::max(lastScale, std::atoi(line.substr(18).c_str()));
  for (const std::string& line : Lines("Books.CardsPresentationUpdate "))
    lastCards = std::max(lastCards, std::atoi(line.substr(30).c_str()));
  EXPECT_GE(lastScale, 389);
  EXPECT_LE(lastScale, 390);
  EXPECT_EQ(5, lastCards);
  EXPECT_GT(Count("Books.DrawCardsPresentation 0"), 0);
  EXPECT_GT(Count("Books.DrawPresentation 0"), 0);
  EXPECT_GT(Stub::Updates()["Books"], 0);
  // The differences step: two presses, once each, after the level was started.
  EXPECT_EQ((std::vector<std::string>{"BonusLevel.down 196,342", "BonusLevel.down 107,238"}),
            Lines("BonusLevel.down"));
  // The load screen is updated and drawn through its message.
  EXPECT_GT(Stub::Updates()["LoadScreen"], 0);
  EXPECT_GT(Count("LoadScreen.DrawPresentation 0"), 0);
  // The steps' order in the journal.
  auto first = [&](const std::string& prefix) {
    const auto& j = Stub::Journal();
    return std::find_if(j.begin(), j.end(),
                        [&](const std::string& l) { return l.compare(0, prefix.size(), prefix) == 0; }) -
           j.begin();
  };
  EXPECT_LT(first("ISpyLevel.down"), first("Books.PresentationUpdate"));
  EXPECT_LT(first("Books.PresentationUpdate"), first("Books.StartCardsPresentation"));
  // The book and card it opens are asked for ahead, once, when the books step comes.
  EXPECT_EQ(1, Count("Books.PrepareCardsPresentation 0"));
  EXPECT_LT(first("Books.PrepareCardsPresentation"), first("Books.PresentationUpdate"));
  EXPECT_LT(first("Books.StartCardsPresentation"), first("BonusLevel.down"));
  EXPECT_LT(first("BonusLevel.down"), first("LoadScreen.DrawPresentation"));
}

TEST_F(PresentationTest, AMissingTargetIsReportedOnceAndItsStepPassedOver) {
  LoadLayers({"BooksLayer", "BonusLevel", "Hint"});  // no hidden-object level, no load screen
  const std::string logPath = folder + "/presentation_log.htm";
  Log().Open(logPath, true);
  auto misses = [&] {
    std::string log;
    Files::ReadWholeFile(logPath, log);
    size_t count = 0;
    for (size_t at = log.find("Presentation: no widget"); at != std::string::npos;
         at = log.find("Presentation: no widget", at + 1))
      ++count;
    return count;
  };
  presentation->AcceptMessage(Message("Activate"));
  presentation->AcceptMessage(Message("FaerieYes"));
  RunUntil([&] { return ClosePosted(); });
  ASSERT_TRUE(ClosePosted());
  // Each miss is one error line; the steps that have their widgets ran.
  EXPECT_EQ(2u, misses());
  EXPECT_FALSE(Lines("Books.PresentationUpdate").empty());
  EXPECT_EQ(2u, Lines("BonusLevel.down").size());
  // A second show reports nothing again.
  presentation->AcceptMessage(Message("Activate"));
  EXPECT_EQ(2u, misses());
  Log().Close();
}

TEST_F(PresentationTest, TitleRowsZoomInOneAfterTheOtherNeverBelowSizeOrAboveFull) {
  LoadAllLayers();
  for (int i = 0; i <= 1000; ++i) {
    const float p = float(i) / 1000.0f;
    EXPECT_GE(presentation->TitleScaleAt(p), 1.0f) << p;
    EXPECT_LE(presentation->TitleAlphaAt(p), 1.0f) << p;
    EXPECT_GE(presentation->TitleAlphaAt(p), 0.0f) << p;
  }
  EXPECT_FLOAT_EQ(10.0f, presentation->TitleScaleAt(0.0f));
  EXPECT_FLOAT_EQ(0.0f, presentation->TitleAlphaAt(0.0f));
  EXPECT_NEAR(1.0f, presentation->TitleScaleAt(1.0f / 30.0f), 1e-4f);
  EXPECT_NEAR(1.0f, presentation->TitleAlphaAt(1.0f / 30.0f), 1e-4f);

  // A two-row title over a running step: at p = 0.02 the second row has not begun (it
  // starts 0.02 later), at p = 0.5 both rows stand at their size, the shadow at half alpha
  // 8 pixels right of and 5 below the text.
  text_test::LayoutFontsScope layout;
  const std::string texts = folder + "/presentation_texts.xml";
  FILE* f = std::fopen(texts.c_str(), "wb");
  ASSERT_NE(nullptr, f);
  const std::string body =
      "<TextResources><text id=\"PresentationISpyTitle\"><string font=\"small\">ab</string>"
      "<string font=\"small\">cd</string></text></TextResources>";
  std::fwrite(body.data(), 1, body.size(), f);
  std::fclose(f);
  Core::GetGUIManager().LoadText(texts);
  ASSERT_NE(nullptr, FindFormattedText("PresentationISpyTitle"));
  FindFormattedText("PresentationISpyTitle")->Layout(true);
  ASSERT_EQ(2u, FindFormattedText("PresentationISpyTitle")->rows.size());
  presentation->AcceptMessage(Message("Activate"));
  presentation->AcceptMessage(Message("FaerieYes"));
  presentation->stepIndex = 1;
  presentation->fadeTimer = 0.5f;
  auto* step = dynamic_cast<ISpyStep*>(presentation->CurrentStep());
  ASSERT_NE(nullptr, step);

  auto glyphQuads = [&](float p) {
    step->t = p * step->d;
    device.Flush();
    recorder->ClearRecords();
    presentation->DrawTitle();
    device.Flush();
    std::vector<DrawVertex> v;
    for (const auto& draw : recorder->draws) v.insert(v.end(), draw.vertices.begin(), draw.vertices.end());
    return v;
  };
  auto alphaOf = [](const DrawVertex& v) { return int(v.colour >> 24); };

  const std::vector<DrawVertex> early = glyphQuads(0.02f);
  ASSERT_FALSE(early.empty());
  // One row only (2 glyphs, shadow and text): the second row is fully transparent.
  for (const DrawVertex& v : early) EXPECT_GT(alphaOf(v), 0);
  const std::vector<DrawVertex> settled = glyphQuads(0.5f);
  ASSERT_GT(settled.size(), early.size());
  int shadowAlpha = -1, textAlpha = -1;
  float shadowMinX = 1e9f, textMinX = 1e9f, shadowMinY = 1e9f, textMinY = 1e9f;
  for (const DrawVertex& v : settled) {
    const bool dark = (v.colour & 0x00FFFFFFu) == 0;
    (dark ? shadowAlpha : textAlpha) = alphaOf(v);
    float& minX = dark ? shadowMinX : textMinX;
    float& minY = dark ? shadowMinY : textMinY;
    minX = std::min(minX, v.x);
    minY = std::min(minY, v.y);
  }
  EXPECT_EQ(128, shadowAlpha);
  EXPECT_EQ(255, textAlpha);
  EXPECT_NEAR(8.0f, shadowMinX - textMinX, 0.5f);
  EXPECT_NEAR(-5.0f, shadowMinY - textMinY, 0.5f);
}

// A font's picture is read when the font is first drawn: the titles' fonts are made resident
// before the show is built, while the fade into it is black.
TEST_F(PresentationTest, PreparingTheShowMakesItsTitleFontsResidentBeforeItsFirstFrame) {
  LoadAllLayers();
  text_test::LayoutFontsScope layout;
  const std::string picture = folder + "/big.tga";
  render_test::WriteBytes(picture, render_test::TgaFile(render_test::Flat(64, 32, 9, 9, 9), 32));
  auto bigGlyphs = std::make_shared<Texture>();
  bigGlyphs->sourcePath = picture;  // not resident: only its size was read
  DeviceFont big = text_test::SmallFont();
  big.glyphTexture = bigGlyphs;
  device.fontMap.Register("big", big);
  const std::string texts = folder + "/presentation_texts.xml";
  render_test::WriteBytes(texts,
                          "<TextResources><text id=\"PresentationBooksTitle\">"
                          "<string font=\"big\">ab</string></text></TextResources>");
  Core::GetGUIManager().LoadText(texts);
  FindFormattedText("PresentationBooksTitle")->Layout(true);

  ResourceManager& resources = GetResourceManager();
  resources.HoldPreparedUploads(true);  // as the fade holds them while the screen darkens
  presentation->AcceptMessage(Message("PreparePresentation"));
  EXPECT_FALSE(bigGlyphs->IsUploaded());
  EXPECT_TRUE(resources.HasPreparedUploads());
  resources.HoldPreparedUploads(false);
  for (int frame = 0; frame < 1000 && resources.HasPreparedUploads(); ++frame) {
    resources.WaitForPreparedDecodes();
    resources.UploadPrepared(12.0);
  }
  EXPECT_TRUE(bigGlyphs->IsUploaded());
  const size_t uploads = recorder->uploads.size();
  presentation->AcceptMessage(Message("Activate"));
  presentation->AcceptMessage(Message("FaerieYes"));
  RunUntil([&] { return Count("Books.DrawPresentation 0") > 0; });
  ASSERT_GT(Count("Books.DrawPresentation 0"), 0);
  EXPECT_EQ(uploads, recorder->uploads.size());  // no picture read while the show runs
  // Already resident: asked again, nothing is queued.
  presentation->AcceptMessage(Message("PreparePresentation"));
  EXPECT_FALSE(resources.HasPreparedUploads());
}

TEST_F(PresentationTest, ActivateMakesTheReleasedLoadScreenPicturesAgainForTheLastStep) {
  const std::string before = Files::CurrentFolder();
  ASSERT_TRUE(Files::SetCurrentFolder(GLIMMER_GAME_DIR));
  LoadLayers({"ISpyLevel", "BooksLayer", "BonusLevel", "LoadScreen", "Hint"}, true);
  auto* loadScreen = dynamic_cast<LoadScreenWidget*>(
      Core::GetGUIManager().getLayer("LoadScreen")->getWidget("LoadScreen"));
  ASSERT_NE(nullptr, loadScreen);
  ResourceManager& resources = GetResourceManager();
  resources.HoldPreparedUploads(false);
  // The show is entered while the click-to-start picture still fades the plain one out, or
  // after it has; its pictures were made in the cross-fade's black frames, or were not yet.
  for (const auto& [crossFade, madeAhead] :
       {std::pair{0.5f, false}, std::pair{1.0f, false}, std::pair{0.5f, true}}) {
    SCOPED_TRACE(std::to_string(crossFade) + (madeAhead ? ", made ahead" : ""));
    loadScreen->crossFade = crossFade;
    ReleaseLoadScreenTextures();
    ASSERT_TRUE(LoadScreenTexturesReleased());
    device.Flush();
    recorder->ClearRecords();
    loadScreen->AcceptMessage(Message("DrawPresentation"));
    device.Flush();
    EXPECT_TRUE(recorder->draws.empty());  // released: nothing left to draw with

    // Decoded ahead while the fade darkens; the show's making takes every one of them.
    loadScreen->AcceptMessage(Message("PreparePresentation"));
    EXPECT_TRUE(resources.HasPreparedPictureFiles());
    const TiledPicture* aheadPicture = nullptr;
    if (madeAhead) {
      for (int frame = 0; resources.HasPreparedUploads() && frame < 1000; ++frame) {
        resources.WaitForPreparedDecodes();
        resources.UploadPrepared(0.0);
      }
      EXPECT_FALSE(resources.HasPreparedPictureFiles());
      ASSERT_FALSE(LoadScreenTexturesReleased());
      aheadPicture = GetLoadScreenTextures().picture2.get();
    }
    presentation->AcceptMessage(Message("Activate"));
    EXPECT_FALSE(resources.HasPreparedPictureFiles());
    EXPECT_FALSE(LoadScreenTexturesReleased());
    const LoadScreenTextures& made = GetLoadScreenTextures();
    if (madeAhead) {
      EXPECT_EQ(aheadPicture, made.picture2.get());  // kept, not made again
    }
    ASSERT_NE(nullptr, made.picture2);
    EXPECT_EQ(800, made.picture2->width);
    EXPECT_NE(nullptr, made.label);
    EXPECT_NE(nullptr, made.name);
    EXPECT_EQ(crossFade < 1.0f, made.picture != nullptr);
    // The last step never shows the loading bar.
    EXPECT_EQ(nullptr, made.panel);
    EXPECT_EQ(nullptr, made.fill);
    EXPECT_EQ(nullptr, made.empty);
    recorder->ClearRecords();
    loadScreen->AcceptMessage(Message("DrawPresentation"));
    device.Flush();
    EXPECT_FALSE(recorder->draws.empty());
  }
  Files::SetCurrentFolder(before);
  ReleaseLoadScreenTextures();
  resources.DropPreparedPictureFiles();
}

}  // namespace

namespace {

TEST(PresentationTimeScale, TheLayerMayPlayTheShowFasterButNotNonsense) {
  struct Case {
    const char* value;
    float expected;
  };
  for (const Case& c : {Case{nullptr, 1.0f}, Case{"3", 3.0f}, Case{"0.5", 0.5f},
                        Case{"0", 1.0f}, Case{"-2", 1.0f}, Case{"nan", 1.0f}, Case{"1e9", 1.0f}}) {
    TiXmlElement element("Presentation");
    element.SetAttribute("name", "Presentation");
    if (c.value) element.SetAttribute("timeScale", c.value);
    Presentation show("Presentation", element);
    EXPECT_FLOAT_EQ(c.expected, show.timeScale) << (c.value ? c.value : "none");
  }
}

}  // namespace
