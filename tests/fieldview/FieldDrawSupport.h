#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "field/FieldTestSupport.h"
#include "render/RecordingRenderBackend.h"
#include "render/RenderDevice.h"
#include "render/Texture.h"

namespace field_test {

// One recorded quad: its texture, its four corners and the states it was drawn with.
struct RecordedQuad {
  TextureHandle texture = 0;
  DrawVertex v[4];
  uint32_t srcBlend = 0, destBlend = 0, blending = 0;
  float Left() const { return std::min(std::min(v[0].x, v[1].x), std::min(v[2].x, v[3].x)); }
  float Bottom() const { return std::min(std::min(v[0].y, v[1].y), std::min(v[2].y, v[3].y)); }
  float Width() const { return std::max(std::max(v[0].x, v[1].x), std::max(v[2].x, v[3].x)) - Left(); }
  float Height() const { return std::max(std::max(v[0].y, v[1].y), std::max(v[2].y, v[3].y)) - Bottom(); }
  int Alpha() const { return int(v[0].colour >> 24); }
};

// A field test whose render device records: every quad the field draws can be read back
// with its texture, colour, position and state.
class FieldDrawTest : public FieldTest {
 protected:
  void SetUp() override {
    FieldTest::SetUp();
    auto backend = std::make_unique<RecordingRenderBackend>();
    recorder = backend.get();
    device.SetBackend(std::move(backend));
    ASSERT_TRUE(device.CreateDevice(nullptr, true));
    while (device.StackDepth(RenderDevice::kWorld)) device.PopMatrix();
    device.SetMatrixMode(RenderDevice::kWorld);
    device.SetTransform(TransformKind::World, Matrix::Identity());
    device.SetWhite();
  }
  void TearDown() override {
    fields.clear();
    device.SetBackend(nullptr);
    FieldTest::TearDown();
  }

  // A texture of that picture size (padded to powers of two), resident on the recording
  // device with a handle of its own.
  TextureRef Picture(int width, int height) {
    auto texture = std::make_unique<Texture2D>();
    texture->imageWidth = width;
    texture->imageHeight = height;
    texture->paddedWidth = Padded(width);
    texture->paddedHeight = Padded(height);
    texture->image.width = texture->paddedWidth;
    texture->image.height = texture->paddedHeight;
    texture->image.bytesPerPixel = 4;
    texture->image.hasAlpha = true;
    std::vector<uint8_t> pixels(size_t(texture->paddedWidth) * texture->paddedHeight * 4, 255);
    EXPECT_TRUE(device.UploadTextureFrom(*texture, pixels.data()));
    return TextureRef::Owned(std::move(texture));
  }
  static int Padded(int n) {
    int p = 1;
    while (p < n) p *= 2;
    return p;
  }

  using Quad = RecordedQuad;

  // Every quad recorded so far, in order (the device's collected quads sent first).
  std::vector<Quad> Quads() {
    device.Flush();
    std::vector<Quad> quads;
    for (const auto& draw : recorder->draws) {
      if (draw.type != PrimitiveType::QuadList) continue;
      for (size_t i = 0; i + 3 < draw.vertices.size(); i += 4) {
        Quad q;
        q.texture = draw.texture;
        for (int k = 0; k < 4; ++k) q.v[k] = draw.vertices[i + k];
        q.srcBlend = draw.renderStates[size_t(RenderState::SrcBlend)];
        q.destBlend = draw.renderStates[size_t(RenderState::DestBlend)];
        q.blending = draw.renderStates[size_t(RenderState::AlphaBlendEnable)];
        quads.push_back(q);
      }
    }
    return quads;
  }
  std::vector<Quad> QuadsWith(const Texture2D* texture) {
    std::vector<Quad> out;
    for (const Quad& q : Quads())
      if (texture && q.texture == texture->deviceTexture) out.push_back(q);
    return out;
  }
  std::vector<Quad> QuadsWith(const TextureRef& texture) { return QuadsWith(texture.get()); }

  RenderDevice& device = GetRenderDevice();
  RecordingRenderBackend* recorder = nullptr;
};

}  // namespace field_test
