#pragma once
// The book menu's test layer: the widget built from the game's own data files in a
// temporary game folder, its pictures and meshes from a fake asset source that makes one
// small texture per name on the recording device (so every draw can be named), the layer
// "BooksLayer" with recorders for the buttons the menu draws, and the layer "BonusLevel"
// with a recorder for the card messages.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "books/Books.h"
#include "gui/GuiTestSupport.h"
#include "platform/Files.h"
#include "platform/Random.h"
#include "render/RecordingRenderBackend.h"
#include "render/RenderDevice.h"
#include "render/RenderTestSupport.h"
#include "gameinfo/GameInfo.h"

namespace books_test {

inline int PowerOfTwo(int n) {
  int p = 1;
  while (p < n) p <<= 1;
  return p;
}

inline std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// One texture per name, uploaded (a single pixel is enough: the quads take their sizes from
// the picture and texture sizes). Sizes default to 64 x 64; names in `missing` do not load.
class FakeAssets : public BooksAssets {
 public:
  FakeAssets() {
    sizes["#bookBG1"] = {800, 600};
    sizes["#booksFront"] = {800, 600};
    sizes["#DarkMask"] = {1024, 1024};
    sizes["#BooksCenterRing"] = {256, 256};
    sizes["#bookLight"] = {256, 256};
    sizes["#LeftPage"] = {347, 471};
    sizes["#bookmarkPaper"] = {93, 134};
    sizes["#bookmarkShadow"] = {68, 125};
    sizes["#BookShadow"] = {176, 228};
    for (const char* realm : {"Earth", "Fire", "Air", "Water"}) {
      sizes[std::string("#Book") + realm] = {150, 202};
      sizes[std::string("#Book") + realm + "Light"] = {150, 202};
    }
  }

  TextureRef Texture(const std::string& name) override {
    asked.push_back(name);
    if (missing.count(name)) return TextureRef();
    std::unique_ptr<Texture2D>& texture = textures[name];
    if (!texture) {
      texture = std::make_unique<Texture2D>();
      const auto size = sizes.count(name) ? sizes[name] : std::make_pair(64, 64);
      texture->imageWidth = size.first;
      texture->imageHeight = size.second;
      texture->paddedWidth = PowerOfTwo(size.first);
      texture->paddedHeight = PowerOfTwo(size.second);
      texture->image.width = texture->image.height = 1;
      texture->image.bytesPerPixel = 4;
      texture->image.hasAlpha = true;
      const uint8_t pixel[4] = {255, 255, 255, 255};
      GetRenderDevice().UploadTextureFrom(*texture, pixel);
      byHandle[texture->deviceTexture] = name;
    }
    return TextureRef::Borrowed(texture.get());
  }

  // A single triangle, uploaded; its buffer names the mesh.
  bool LoadMesh(const std::string& path, Mesh& mesh) override {
    meshes.push_back(path);
    if (!mesh.SetVertexCount(3)) return false;
    mesh.vertices[1].x = 10.0f;
    mesh.vertices[2].y = 10.0f;
    GetRenderDevice().UploadVertices(mesh);
    return true;
  }

  std::string NameOf(TextureHandle handle) const {
    auto found = byHandle.find(handle);
    return found == byHandle.end() ? std::string() : found->second;
  }

  std::map<std::string, std::pair<int, int>> sizes;
  std::set<std::string> missing;
  std::vector<std::string> asked, meshes;
  std::map<std::string, std::unique_ptr<Texture2D>> textures;
  std::map<TextureHandle, std::string> byHandle;
};

// The book menu on the recording device, in a temporary game folder holding the game's data
// files, small page pictures and the generated page mesh.
class BooksHarness : public gui_test::GuiFixture {
 protected:
  void SetUp() override {
    GuiFixture::SetUp();
    auto backend = std::make_unique<RecordingRenderBackend>();
    recorder = backend.get();
    device.SetBackend(std::move(backend));
    ASSERT_TRUE(device.CreateDevice(nullptr, true));
    device.ClearFonts();
    while (device.StackDepth(RenderDevice::kWorld)) device.PopMatrix();
    device.SetMatrixMode(RenderDevice::kWorld);
    device.SetTransform(TransformKind::World, Matrix::Identity());
    device.SetWhite();
    Random::SetOverride(nullptr);
    Random::Seed(11);

    previousFolder = Files::CurrentFolder();
    ASSERT_TRUE(Files::SetCurrentFolder(folder));
    const std::string data = GLIMMER_SOURCE_DATA_DIR;
    gui_test::WriteFile(folder + "/BooksData.xml", ReadText(data + "/BooksData.xml"));
    gui_test::WriteFile(folder + "/BooksIcons.xml", ReadText(data + "/BooksIcons.xml"));
    Files::CreateFolderPath(folder + "/meshes");
    gui_test::WriteFile(folder + "/meshes/page.ase",
                        ReadText(std::string(GLIMMER_GAME_DIR) + "/meshes/page.ase"));
    Files::CreateFolderPath(folder + "/textures/Books/Pages");
    for (int i = 0; i < 4; ++i)
      render_test::WritePng(folder + "/textures/Books/Pages/right" + std::to_string(i) + ".png",
                            render_test::Flat(16, 16, 200, 220, 240), PNG_COLOR_TYPE_RGBA);
    Core::GetGUIManager().LoadLayers(LayerFile("books.xml", R"(
      <Layer name="BooksLayer"><Controls>
        <Recorder name="1_BackToMenu"/><Recorder name="1_LevelStart"/><Recorder name="z_Continue"/>
      </Controls></Layer>
      <Layer name="BonusLevel"><Controls><Recorder name="BonusLevel"/></Controls></Layer>)"));
    if (!GetGameInfo().AddNewPlayer("Books tester")) GetGameInfo().setActivePlayer("Books tester");
    GetGameInfo().setLevel(0);
    // The player lives on between tests: no hidden-object level won yet.
    GetGameInfo().ActivePlayer()->variables.setInt(PlayerVar::kCompleteISpyLevels, 0);
    GetGameInfo().ClearShowedHints();  // the fairy's stories are told once per player
  }
  void TearDown() override {
    books.reset();
    assets.textures.clear();
    if (!previousFolder.empty()) Files::SetCurrentFolder(previousFolder);
    device.SetBackend(nullptr);
    GuiFixture::TearDown();
  }

  // The widget; the tip frame's picture is not among the fake's, so its report is dropped.
  Books& Make() {
    books = std::make_unique<Books>("Books", assets);
    DropBoxesAbout("RamkaDialog");
    return *books;
  }
  static void DropBoxesAbout(const std::string& word) {
    auto& boxes = Boxes();
    boxes.erase(std::remove_if(boxes.begin(), boxes.end(),
                               [&](const Platform::RecordedMessageBoxes::Box& box) {
                                 return box.text.find(word) != std::string::npos;
                               }),
                boxes.end());
  }

  // The pictures the recorded draws used, in order, each once per run of draws.
  std::vector<std::string> DrawnNames() const {
    std::vector<std::string> names;
    for (const RecordingRenderBackend::Draw& draw : recorder->draws) {
      const std::string name = draw.texture ? assets.NameOf(draw.texture) : "(none)";
      if (names.empty() || names.back() != name) names.push_back(name);
    }
    return names;
  }
  // The recorded draws of one picture.
  std::vector<const RecordingRenderBackend::Draw*> DrawsOf(const std::string& name) const {
    std::vector<const RecordingRenderBackend::Draw*> found;
    for (const RecordingRenderBackend::Draw& draw : recorder->draws)
      if (draw.texture && assets.NameOf(draw.texture) == name) found.push_back(&draw);
    return found;
  }
  // Draws the menu as a frame would, between the 2D set-up's push and pop.
  void DrawFrame() {
    recorder->ClearRecords();
    device.Begin2D();
    books->Draw();
    device.End2D();
    device.Flush();
  }

  RenderDevice& device = GetRenderDevice();
  RecordingRenderBackend* recorder = nullptr;
  FakeAssets assets;
  std::unique_ptr<Books> books;
  std::string previousFolder;
};

}  // namespace books_test
