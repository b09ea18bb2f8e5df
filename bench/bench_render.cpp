// Milliseconds per frame for 2000 textured, alpha-blended 44 x 44 quads from a few textures
// at 800 x 600 under the OpenGL back end (run it under Xvfb on machines without a display),
// with the device's cheaper-pixel paths and the same scene without them.
#include <GL/gl.h>

#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "BenchWindow.h"
#include "platform/Random.h"
#include "render/ImageFiles.h"
#include "render/RenderDevice.h"
#include "render/Texture.h"

namespace {

constexpr int kQuads = 2000;
constexpr int kTextures = 4;
// BENCH_FRAMES=n measures n frames a run (fewer for valgrind --tool=callgrind).
const int kFrames = std::getenv("BENCH_FRAMES") ? std::atoi(std::getenv("BENCH_FRAMES")) : 200;
// BENCH_SIDE=n draws n x n quads instead (1 shows the cost outside the rasteriser).
const int kSide = std::getenv("BENCH_SIDE") ? std::atoi(std::getenv("BENCH_SIDE")) : 44;

void MakeTexture(Texture& texture, uint8_t shade) {
  // A 64 x 64 picture with a soft round alpha, as a chip sprite has.
  uint8_t* pixels = ImageScratch().Reserve(64 * 64 * 4);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      uint8_t* p = pixels + (y * 64 + x) * 4;
      int dx = x - 22, dy = y - 22;
      int d2 = dx * dx + dy * dy;
      p[0] = shade, p[1] = uint8_t(255 - shade), p[2] = uint8_t(x * 4), p[3] = d2 < 484 ? 255 : 0;
    }
  texture.image.width = texture.image.height = 64;
  texture.image.bytesPerPixel = 4;
  texture.image.hasAlpha = true;
  texture.Upload(true);
}

}  // namespace

int main() {
  render_test::GlTestWindow window;
  if (!bench::OpenDevice(window, "bench_render")) return 1;
  RenderDevice& device = GetRenderDevice();
  std::vector<std::unique_ptr<Texture>> textures;
  for (int i = 0; i < kTextures; ++i) {
    textures.push_back(std::make_unique<Texture>());
    MakeTexture(*textures.back(), uint8_t(60 * i));
  }
  struct Sprite {
    int x, y, texture;
  };
  std::vector<Sprite> sprites;
  Random::Seed(12345);
  for (int i = 0; i < kQuads; ++i)
    // Screens draw sprites of one texture together (a field of chips, a row of buttons).
    sprites.push_back({int(Random::Range(0, 756)), int(Random::Range(0, 556)),
                       i * kTextures / kQuads});

  auto frame = [&] {
    device.BeginFrame();
    device.Begin2D();
    device.SetAlphaBlend(true);
    device.SetBlendMode(0);
    for (const Sprite& s : sprites) {
      textures[s.texture]->Bind();
      device.PushMatrix();
      device.Translate(Vec3(float(s.x), float(s.y), 0));
      device.DrawRect(0, 0, kSide, kSide);
      device.PopMatrix();
    }
    device.End2D();
    device.EndFrame();
  };
  struct Figures {
    double ms = 0, cpuMs = 0;
  };
  auto measure = [&](bool shortcuts) {
    device.SetPixelShortcuts(shortcuts);
    for (int i = 0; i < 10; ++i) frame();  // warm up
    glFinish();
    Figures f;
    auto start = std::chrono::steady_clock::now();
    std::clock_t cpuStart = std::clock();
    for (int i = 0; i < kFrames; ++i) frame();
    glFinish();
    f.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
               .count() / kFrames;
    // Processor time of every thread (the software rasteriser's included): on a busy
    // machine it shows the work itself where the wall-clock figure shows the wait for a
    // processor.
    f.cpuMs = 1000.0 * double(std::clock() - cpuStart) / CLOCKS_PER_SEC / kFrames;
    return f;
  };
  // Alternating runs, so that a change in the machine's load meets both alike.
  Figures fast, plain;
  for (int round = 0; round < 2; ++round) {
    Figures a = measure(true), b = measure(false);
    fast.ms += a.ms / 2, fast.cpuMs += a.cpuMs / 2;
    plain.ms += b.ms / 2, plain.cpuMs += b.cpuMs / 2;
  }
  std::printf("bench_render: renderer %s\n",
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  std::printf("bench_render: %d quads of %d x %d from %d textures, alpha blended, 800 x 600: "
              "%.3f ms per frame\n",
              kQuads, kSide, kSide, kTextures, fast.ms);
  std::printf("bench_render: %.3f ms of processor time per frame, all threads\n", fast.cpuMs);
  std::printf("bench_render: without the cheaper-pixel paths: %.3f ms per frame, %.3f ms of "
              "processor time (%.2f and %.2f times the time with them)\n",
              plain.ms, plain.cpuMs, fast.ms > 0 ? plain.ms / fast.ms : 0.0,
              fast.cpuMs > 0 ? plain.cpuMs / fast.cpuMs : 0.0);
  textures.clear();
  device.Release();
  return 0;
}
