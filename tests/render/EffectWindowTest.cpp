// Effects and the page mesh from the generated game folder, drawn in a real (hidden) window
// and read back.
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "GlTestWindow.h"
#include "RenderTestSupport.h"
#include "platform/Files.h"
#include "platform/Random.h"
#include "render/AseMesh.h"
#include "render/Effects.h"
#include "render/Texture.h"

namespace {

class EffectWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    char cwd[4096];
    ASSERT_NE(nullptr, getcwd(cwd, sizeof cwd));
    previousFolder = cwd;
    ASSERT_EQ(0, chdir(GLIMMER_GAME_DIR));  // particle pictures are found from here
    ASSERT_TRUE(window.Open()) << window.error;
    device.SetBackend(nullptr);
    ASSERT_TRUE(device.CreateDevice(&window, true));
    CreateParticleVertexBuffer();
    ResetShownErrorReports();
    Boxes().clear();
    Random::SetOverride(nullptr);
    Random::Seed(7);
  }
  void TearDown() override {
    if (device.IsCreated()) {
      device.Release();
      device.SetBackend(nullptr);
    }
    if (!previousFolder.empty()) chdir(previousFolder.c_str());
  }
  static std::vector<Platform::RecordedMessageBoxes::Box>& Boxes() {
    return Platform::DefaultRecordedMessageBoxes().boxes;
  }
  // The brightest channel sum in a square around (x, y), (0, 0) the lower-left.
  int Brightest(int x, int y, int half) {
    device.Flush();
    std::vector<uint8_t> rgba(size_t(4 * (2 * half + 1) * (2 * half + 1)));
    glReadBuffer(GL_BACK);
    glReadPixels(x - half, y - half, 2 * half + 1, 2 * half + 1, GL_RGBA, GL_UNSIGNED_BYTE,
                 rgba.data());
    int best = 0;
    for (size_t k = 0; k < rgba.size(); k += 4) best = std::max(best, rgba[k] + rgba[k + 1] + rgba[k + 2]);
    return best;
  }

  render_test::GlTestWindow window;
  RenderDevice& device = GetRenderDevice();
  std::string previousFolder;
};

TEST_F(EffectWindow, GeneratedEffectsRunAndDraw) {
  ParticleLibrary& library = GetParticleLibrary();
  library.LoadParticles("Particles.xml");
  library.LoadEffects("Effects.xml");
  ASSERT_TRUE(Boxes().empty()) << Boxes()[0].text;
  for (const char* name : {"Magic", "ActiveMagic", "Glow", "Sparks", "Iskra", "RingFlash"})
    EXPECT_TRUE(library.HasEffect(name)) << name;

  EffectManager& manager = GetEffectManager();
  EffectList list;
  ParticleEffect* glow = list.CreateEffect("Glow");
  glow->x = 200.0f, glow->y = 300.0f;
  glow->Reset();
  ParticleEffect* sparks = list.CreateEffect("Sparks");
  sparks->x = 600.0f, sparks->y = 300.0f;
  sparks->Reset();
  ASSERT_NE(nullptr, glow->emitters[0].texture);
  EXPECT_TRUE(glow->emitters[0].texture->IsUploaded());

  const int background = 3 * 0x3C;
  bool sparksShown = false;
  for (int frame = 0; frame < 150; ++frame) {
    manager.Update(1.0f / 60.0f);
    device.BeginFrame();
    device.Begin2D();
    device.SetAlphaBlend(true);
    list.DrawAll();
    if (frame == 10) sparksShown = Brightest(600, 300, 40) > background + 60;
    if (frame == 149) {
      EXPECT_GT(Brightest(200, 300, 30), background + 20);  // the glow
    }
    device.End2D();
    device.EndFrame();
  }
  EXPECT_TRUE(sparksShown);
  EXPECT_EQ(1, list.Count());  // the burst ended by itself; the glow runs on
  EXPECT_TRUE(Boxes().empty());
  list.FinishAll();
  manager.Update(0.0f);
}

TEST_F(EffectWindow, PageMeshMorphsInPerspective) {
  std::string text;
  ASSERT_TRUE(Files::ReadWholeFile("meshes/page.ase", text));
  const temp_test::TempFolder tempFolder("render");
  const std::string folder = tempFolder.Path();
  render_test::WriteBytes(folder + "/page.ase", text);
  AseMesh page;
  ASSERT_TRUE(page.Load(folder + "/page.ase"));

  // The page at a distance of 1000 fills the view's right half when it lies flat: one
  // pixel per unit, the spine on the centre line.
  auto drawAt = [&](float phase) {
    device.BeginFrame();
    device.SetMatrixMode(RenderDevice::kProjection);
    device.PushMatrix();
    device.SetPerspective(-0.4f, 0.4f, -0.3f, 0.3f, 1.0f, 5000.0f);
    device.SetMatrixMode(RenderDevice::kWorld);
    device.PushMatrix();
    device.LoadIdentity();
    device.Translate(Vec3(0.0f, 0.0f, -1000.0f));
    device.EnableTexture(false);
    page.DrawAtPhase(phase);
    device.PopMatrix();
    device.SetMatrixMode(RenderDevice::kProjection);
    device.PopMatrix();
    device.SetMatrixMode(RenderDevice::kWorld);
  };
  drawAt(0.0f);
  EXPECT_EQ(3 * 255, Brightest(573, 300, 0));  // flat and fully lit
  EXPECT_EQ(3 * 0x3C, Brightest(227, 300, 0));  // nothing left of the spine
  device.EndFrame();

  drawAt(0.5f);
  const int halfway = Brightest(573, 300, 0);
  device.EndFrame();
  drawAt(1.0f);
  EXPECT_EQ(3 * 0x3C, Brightest(573, 300, 0));  // upright: seen edge-on
  device.EndFrame();
  EXPECT_NE(3 * 255, halfway);  // lifted and curling: darker or moved away
}

}  // namespace
