#pragma once
// The standard controls over the recording render device: named in-memory pictures (with
// hit masks when asked), recorded sounds, a cursor and the "small" font of the text tests.
#include <functional>
#include <map>
#include <memory>

#include "GuiTestSupport.h"
#include "gui/ControlSounds.h"
#include "gui/GuiTextures.h"
#include "kernel/ControllerManager.h"
#include "kernel/CustomCursor.h"
#include "render/RecordingRenderBackend.h"
#include "render/RenderDevice.h"
#include "render/TextTestSupport.h"
#include "render/Texture.h"

namespace gui_test {

class ControlsFixture : public GuiFixture {
 protected:
  void SetUp() override {
    GuiFixture::SetUp();
    auto backend = std::make_unique<RecordingRenderBackend>();
    recorder = backend.get();
    device.SetBackend(std::move(backend));
    ASSERT_TRUE(device.CreateDevice(nullptr, true));
    device.ClearFonts();
    device.SetWhite();
    glyphs = std::make_shared<Texture>();
    glyphs->image.width = 64;
    glyphs->image.height = 32;
    glyphs->image.bytesPerPixel = 4;
    std::vector<uint8_t> pixels(64 * 32 * 4, 0xFF);
    device.UploadTextureFrom(*glyphs, pixels.data());
    DeviceFont font = text_test::SmallFont();
    font.glyphTexture = glyphs;
    device.fontMap.Register("small", font);
    SetGuiTextureFinder([this](const std::string& id, bool) -> Texture2D* {
      auto found = textures.find(id);
      return found == textures.end() ? nullptr : found->second.get();
    });
    SetControlSoundPlayer([this](const std::string& sample) { sounds.push_back(sample); });
    cursor.SetNormal();
    SetGuiCursor(&cursor);
    Core::GetControllerManager().DeleteAll();
  }
  void TearDown() override {
    Core::GetControllerManager().DeleteAll();
    SetGuiCursor(nullptr);
    SetControlSoundPlayer(nullptr);
    SetGuiTextureFinder(nullptr);
    textures.clear();
    device.ClearFonts();
    device.SetBackend(nullptr);
    GuiFixture::TearDown();
  }

  // A picture "#id" of w x h on a power-of-two texture; with opaque given, a hit mask that
  // marks the pixels it answers true for (x, y from the lower-left corner).
  Texture2D* AddTexture(const std::string& id, int w, int h,
                        std::function<bool(int, int)> opaque = nullptr) {
    auto texture = std::make_unique<Texture2D>();
    int pw = 1, ph = 1;
    while (pw < w) pw *= 2;
    while (ph < h) ph *= 2;
    texture->imageWidth = w, texture->imageHeight = h;
    texture->paddedWidth = pw, texture->paddedHeight = ph;
    texture->image.width = pw, texture->image.height = ph, texture->image.bytesPerPixel = 4;
    std::vector<uint8_t> pixels(size_t(pw) * ph * 4, 0xFF);
    device.UploadTextureFrom(*texture, pixels.data());
    if (opaque) {
      texture->hasHitMask = true;
      texture->maskRowBytes = (w + 7) / 8;
      texture->maskRows = h;
      texture->hitMask.assign(size_t(texture->maskRowBytes) * h, 0);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          if (opaque(x, y)) texture->hitMask[size_t(y) * texture->maskRowBytes + x / 8] |= 1 << (x % 8);
    }
    Texture2D* result = texture.get();
    textures[id] = std::move(texture);
    return result;
  }

  template <class W>
  std::unique_ptr<W> Make(const std::string& xml) {
    document.Clear();
    document.Parse(xml.c_str());
    std::unique_ptr<Widget> widget = WidgetFactory::Create(*document.RootElement());
    return std::unique_ptr<W>(dynamic_cast<W*>(widget.release()));
  }

  // The messages queued since the last call, oldest first, as "name:data:integer".
  std::vector<std::string> Posted() {
    std::vector<std::string> out;
    for (const Message& m : Core::GetMessageManager().Immediate())
      out.push_back(m.getName() + ":" + m.getData() + ":" + std::to_string(m.getIntegerParam()));
    Core::GetMessageManager().ClearAll();
    return out;
  }
  std::vector<std::string> TakeSounds() {
    std::vector<std::string> out;
    out.swap(sounds);
    return out;
  }
  std::vector<RecordingRenderBackend::Draw> Draws() {
    device.Flush();
    std::vector<RecordingRenderBackend::Draw> out = recorder->draws;
    recorder->ClearRecords();
    return out;
  }
  // Every vertex drawn since the last call.
  std::vector<DrawVertex> Vertices() {
    std::vector<DrawVertex> all;
    for (const auto& draw : Draws()) all.insert(all.end(), draw.vertices.begin(), draw.vertices.end());
    return all;
  }
  // Runs the controller manager for the given time in fixed steps.
  static void RunControllers(float seconds, float step = 0.01f) {
    Core::ControllerManager& manager = Core::GetControllerManager();
    for (float t = 0.0f; t < seconds - 1e-6f; t += step) {
      manager.FlushPending();
      manager.Update(step);
    }
    manager.FlushPending();
  }
  // Places the pointer in GUI coordinates (y up).
  static void PointerAt(const Point& p) {
    Mouse().x = p.x;
    Mouse().y = 600 - p.y;
  }

  TiXmlDocument document;
  RenderDevice& device = GetRenderDevice();
  RecordingRenderBackend* recorder = nullptr;
  std::shared_ptr<Texture> glyphs;
  std::map<std::string, std::unique_ptr<Texture2D>> textures;
  std::vector<std::string> sounds;
  CustomCursor cursor;
};

}  // namespace gui_test
