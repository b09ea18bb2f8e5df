/*
 * Checks RenderDevice and Texture against a recording back end, which keeps the states,
 * transforms, viewport, draws, uploads and live handles the device hands on. Most tests take the
 * fixture's device and recorder, set state through the device, call Flush or end a frame so queued
 * quads reach the recorder, and then compare recorder fields with tables of expected values. The
 * tables cover the standard state, blend modes, bind flags, quad corners and texture coordinates,
 * and the filter and blend shortcuts. Error paths are checked through the recorded message boxes
 * and the HTML log.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "RenderTestSupport.h"
#include "kernel/HtmlLog.h"
#include "platform/Cp1251.h"
#include "platform/Files.h"
#include "platform/GlSurface.h"
#include "render/ImageFiles.h"
#include "render/Mesh.h"
#include "render/Texture.h"

namespace {

using render_test::RecordingDevice;

// Counts matches that may overlap, because each search resumes one character after the previous
// match start: "aa" in "aaa" counts 2.
size_t CountOf(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

struct StateCase {
  RenderState state;
  uint32_t value;
};

// The state that creation, Reset and a mode switch must all leave. FogStart and FogEnd are held as
// the raw bits of their floats.
const StateCase kStandardState[] = {
    {RenderState::CullMode, Cull::None},
    {RenderState::Lighting, 0},
    {RenderState::ZEnable, 1},
    {RenderState::ZWriteEnable, 0},
    {RenderState::AlphaRef, 1},
    {RenderState::AlphaTestEnable, 1},
    {RenderState::AlphaFunc, Cmp::GreaterEqual},
    {RenderState::FogEnable, 0},
    {RenderState::FogStart, FloatBits(0.0f)},
    {RenderState::FogEnd, FloatBits(1.0f)},
    {RenderState::FogTableMode, FogMode::Linear},
    {RenderState::FogColor, 0xFF012F8D},
};

// Each value is compared both in the device's cache and in what the back end last received, so a
// cached value that never reached the back end fails. The viewport and the world, projection and
// first texture matrices must also be back at their defaults.
void ExpectStandardState(const RenderDevice& device, const RecordingRenderBackend& recorder) {
  for (const StateCase& c : kStandardState) {
    EXPECT_EQ(c.value, device.GetRenderState(c.state)) << int(c.state);
    EXPECT_EQ(c.value, recorder.State(c.state)) << int(c.state);
  }
  EXPECT_EQ(Viewport(), recorder.viewport);
  EXPECT_EQ(Matrix::Identity(), recorder.world);
  EXPECT_EQ(Matrix::Identity(), recorder.projection);
  EXPECT_EQ(Matrix::Identity(), recorder.texture0);
}

TEST_F(RecordingDevice, StandardStateAfterCreationResetAndModeSwitch) {
  ExpectStandardState(device, *recorder);
  // Disturbs render states, the viewport and the projection matrix, then returns to world mode, so
  // restoring takes more than resetting render states.
  auto disturb = [&] {
    device.SetCulling(true);
    device.SetDepthTest(false);
    device.SetRenderState(RenderState::AlphaRef, 7);
    device.SetRenderState(RenderState::FogEnable, 1);
    device.SetViewport(Viewport{10, 10, 100, 100, 0.0f, 1.0f});
    device.SetMatrixMode(RenderDevice::kProjection);
    device.Translate(Vec3(1, 2, 3));
    device.SetMatrixMode(RenderDevice::kWorld);
  };
  disturb();
  device.Reset();
  ExpectStandardState(device, *recorder);
  disturb();
  device.SetWindowed(false);
  EXPECT_FALSE(device.IsWindowed());
  ExpectStandardState(device, *recorder);
  // Two resets reached the back end: the explicit Reset and the one done by the mode switch.
  EXPECT_EQ(2, recorder->resets);
}

// A Lost back end reports the device as lost. NotReset instead makes the device reset itself and
// report it usable, which counts one reset.
TEST_F(RecordingDevice, LostDeviceSkipsAndResettableDeviceResets) {
  recorder->cooperation = RenderBackend::Cooperation::Lost;
  EXPECT_TRUE(device.IsDeviceLost());
  recorder->cooperation = RenderBackend::Cooperation::NotReset;
  EXPECT_FALSE(device.IsDeviceLost());
  EXPECT_EQ(1, recorder->resets);
}

// Uses the global device with its own recorder and no creation, so Reset has nothing to reset and
// sends nothing. The recorder is detached at the end because it dies with the test.
TEST(RenderDeviceLife, ResetBeforeCreationAndFailedCreationTouchNothing) {
  RenderDevice& device = GetRenderDevice();
  auto backend = std::make_unique<RecordingRenderBackend>();
  RecordingRenderBackend* recorder = backend.get();
  device.SetBackend(std::move(backend));
  device.Reset();
  EXPECT_EQ(0, recorder->resets);

  // The recorded boxes and shown reports are cleared first, so that exactly one box is counted for
  // the failed creation.
  recorder->failCreate = true;
  Platform::DefaultRecordedMessageBoxes().boxes.clear();
  ResetShownErrorReports();
  EXPECT_FALSE(device.CreateDevice(nullptr, true));
  EXPECT_FALSE(device.IsCreated());
  EXPECT_EQ(1u, Platform::DefaultRecordedMessageBoxes().boxes.size());
  // Nothing reaches the missing device.
  device.BeginFrame();
  device.Begin2D();
  device.DrawRect(0, 0, 10, 10);
  device.End2D();
  device.EndFrame();
  // None of the frame or 2D calls reached the back end: no draw and no clear.
  EXPECT_TRUE(recorder->draws.empty());
  EXPECT_TRUE(recorder->clears.empty());
  device.SetBackend(nullptr);
}

// A frame without arguments clears to 0xFF3C3C3C at depth 1.0 and presents once at EndFrame.
TEST_F(RecordingDevice, FrameClearsAndPresents) {
  device.BeginFrame();
  device.EndFrame();
  ASSERT_EQ(1u, recorder->clears.size());
  EXPECT_EQ(0xFF3C3C3Cu, recorder->clears[0].first);
  EXPECT_EQ(1.0f, recorder->clears[0].second);
  EXPECT_EQ(1, recorder->presents);
}

// The four parts are joined by dots, and one more dot ends the line.
TEST(RenderDeviceLife, DriverVersionLineEndsWithADot) {
  EXPECT_EQ("Version: 6.14.10.6681.", RenderDevice::DriverVersionLine(6, 14, 10, 6681));
}

// Mode 0 is standard alpha blending, 1 multiplies by the destination colour, and 2 adds. For 3 and
// -1 the factors left by mode 2 stay. Setting factors never turns blending on.
TEST_F(RecordingDevice, BlendModeTable) {
  const struct {
    int mode;
    uint32_t src, dest;
  } cases[] = {{0, Blend::SrcAlpha, Blend::InvSrcAlpha},
               {1, Blend::DestColor, Blend::Zero},
               {2, Blend::SrcAlpha, Blend::One},
               {3, Blend::SrcAlpha, Blend::One},  // unknown: the previous factors stay
               {-1, Blend::SrcAlpha, Blend::One}};
  for (const auto& c : cases) {
    device.SetBlendMode(c.mode);
    EXPECT_EQ(c.src, recorder->State(RenderState::SrcBlend)) << c.mode;
    EXPECT_EQ(c.dest, recorder->State(RenderState::DestBlend)) << c.mode;
  }
  EXPECT_EQ(0u, recorder->State(RenderState::AlphaBlendEnable));  // never switched on
  device.SetAlphaBlend(true);
  EXPECT_EQ(1u, recorder->State(RenderState::AlphaBlendEnable));
  device.SetCulling(true);
  // Culling switched on culls clockwise faces.
  EXPECT_EQ(uint32_t(Cull::CW), recorder->State(RenderState::CullMode));
}

// A texture uploaded from a 4 x 4 picture.
void UploadSmall(Texture& texture) {
  texture.image.width = texture.image.height = 4;
  texture.image.bytesPerPixel = 4;
  // 64 bytes are the 4 x 4 pixels at 4 bytes each, read from the scratch buffer by Upload.
  std::memset(ImageScratch().Reserve(64), 0x7F, 64);
  ASSERT_TRUE(texture.Upload(false));
}

// A nonzero linearFilter gives linear filtering, clampAddress clamps only when it is exactly 1,
// and modulate 0 turns the colour op to Add. Every bind also sets texture as colour argument 1,
// alpha op Modulate and two-coordinate texture transforms.
TEST_F(RecordingDevice, BindFlagTable) {
  const struct {
    int linear, clamp, modulate;
    uint32_t address, filter, colourOp;
  } cases[] = {
      {0, 0, 1, TexAddress::Wrap, TexFilter::Point, TexOp::Modulate},
      {1, 1, 1, TexAddress::Clamp, TexFilter::Linear, TexOp::Modulate},
      {5, 2, 0, TexAddress::Wrap, TexFilter::Linear, TexOp::Add},  // only exactly 1 clamps
  };
  for (const auto& c : cases) {
    Texture texture;
    UploadSmall(texture);
    texture.linearFilter = c.linear, texture.clampAddress = c.clamp, texture.modulate = c.modulate;
    texture.Bind();
    EXPECT_EQ(texture.deviceTexture, recorder->boundTexture);
    EXPECT_EQ(c.address, recorder->Stage(StageState::AddressU));
    EXPECT_EQ(c.address, recorder->Stage(StageState::AddressV));
    EXPECT_EQ(c.filter, recorder->Stage(StageState::MagFilter));
    EXPECT_EQ(c.filter, recorder->Stage(StageState::MinFilter));
    EXPECT_EQ(c.colourOp, recorder->Stage(StageState::ColorOp));
    EXPECT_EQ(uint32_t(TexArg::Texture), recorder->Stage(StageState::ColorArg1));
    EXPECT_EQ(uint32_t(TexOp::Modulate), recorder->Stage(StageState::AlphaOp));
    EXPECT_EQ(uint32_t(TexTransform::Count2), recorder->Stage(StageState::TextureTransformFlags));
  }
}

TEST_F(RecordingDevice, BindAlphaTakesColourFromVertexAndKeepsOpAndAddressing) {
  Texture plain, alphaOnly;
  UploadSmall(plain);
  UploadSmall(alphaOnly);
  plain.clampAddress = 1;
  plain.modulate = 0;
  plain.Bind();
  alphaOnly.linearFilter = 1;
  // Op Add and clamping are what the earlier Bind of plain left. Only the filter comes from
  // alphaOnly's own flag.
  alphaOnly.BindAlpha();
  EXPECT_EQ(alphaOnly.deviceTexture, recorder->boundTexture);
  EXPECT_EQ(uint32_t(TexArg::Diffuse), recorder->Stage(StageState::ColorArg1));
  EXPECT_EQ(uint32_t(TexOp::Add), recorder->Stage(StageState::ColorOp));
  EXPECT_EQ(uint32_t(TexAddress::Clamp), recorder->Stage(StageState::AddressU));
  EXPECT_EQ(uint32_t(TexFilter::Linear), recorder->Stage(StageState::MagFilter));
}

// A texture bound without an upload is reported once per texture, not once per bind. The log gets
// one line and one box is shown, and no texture is bound, so draws take the vertex colour alone.
TEST_F(RecordingDevice, BindOfATextureWithNothingToUploadIsReportedOncePerTexture) {
  Texture first, second;
  first.id = "first";
  second.id = "second";
  const temp_test::TempFolder tempFolder("render");
  const std::string logPath = tempFolder.Path() + "/log.htm";
  Log().Open(logPath, true);
  // Three binds stand for three frames.
  for (int frame = 0; frame < 3; ++frame) first.Bind();
  std::string log;
  ASSERT_TRUE(Files::ReadWholeFile(logPath, log));
  EXPECT_EQ(1u, CountOf(log, W("Не вызван Upload")));  // not a line per frame
  Log().Open("", false);
  ASSERT_EQ(1u, Boxes().size());
  EXPECT_EQ(W("Ошибка Bind"), Boxes()[0].caption);
  EXPECT_EQ(W("Не вызван Upload текстуры #first"), Boxes()[0].text);
  EXPECT_EQ(0u, recorder->boundTexture);  // the vertex colour alone
  second.Bind();
  // A second texture gets its own report even though the first was already reported.
  EXPECT_EQ(2u, Boxes().size());
}

// Upload copies width x height x bytesPerPixel bytes from the scratch buffer: 2 x 2 x 4 = 16.
// Release frees the device texture and zeroes the handle, and a second Upload then takes a new
// handle.
TEST_F(RecordingDevice, UploadReadsTheScratchAndReleaseFreesTheDeviceTexture) {
  TextureHandle handle = 0;
  {
    Texture texture;
    texture.image.width = 2, texture.image.height = 2, texture.image.bytesPerPixel = 4;
    texture.image.hasAlpha = false;
    // Byte i holds i, so the last uploaded byte must read 15.
    for (int i = 0; i < 16; ++i) ImageScratch().Reserve(16)[i] = uint8_t(i);
    ASSERT_TRUE(texture.Upload(true));
    handle = texture.deviceTexture;
    const auto& upload = recorder->uploads.back();
    EXPECT_FALSE(upload.hasAlpha);
    EXPECT_EQ(15, upload.pixels[15]);
    EXPECT_EQ(1u, recorder->liveTextures.count(handle));
    texture.Release();
    EXPECT_EQ(0u, texture.deviceTexture);
    EXPECT_EQ(0u, recorder->liveTextures.count(handle));
    ASSERT_TRUE(texture.Upload(true));
    handle = texture.deviceTexture;
  }
  // The destructor released what was still on the device.
  EXPECT_EQ(0u, recorder->liveTextures.count(handle));

  // A texture with no image set uploads nothing and keeps handle 0.
  Texture unloaded;
  EXPECT_FALSE(unloaded.Upload(true));
  EXPECT_EQ(0u, unloaded.deviceTexture);
}

// When the back end refuses to create textures, Upload fails and one message box is shown.
TEST_F(RecordingDevice, FailedTextureCreationIsReported) {
  recorder->failTextures = true;
  Texture texture;
  texture.image.width = texture.image.height = 4;
  texture.image.bytesPerPixel = 4;
  EXPECT_FALSE(texture.Upload(false));
  EXPECT_EQ(1u, Boxes().size());
}

// ---- Transforms ----

void ExpectPoint(const RecordingRenderBackend::Draw& draw, size_t i, float x, float y) {
  float ox, oy, oz;
  draw.WorldPosition(i, ox, oy, oz);
  // A 90-degree turn through sine and cosine is not exact in floats, hence the tolerance.
  EXPECT_NEAR(x, ox, 1e-4) << "vertex " << i;
  EXPECT_NEAR(y, oy, 1e-4) << "vertex " << i;
}

// Transforms are given outermost first: translate, rotate, scale, so scaling applies to the
// vertices first. They are applied when a quad is queued, so both rects, one inside and one
// outside the push, share one draw of 8 vertices.
TEST_F(RecordingDevice, LastGivenTransformAppliesFirst) {
  device.PushMatrix();
  device.Translate(Vec3(100, 50, 0));
  device.Rotate(Vec3(0, 0, 1), 90);
  device.Scale(2);
  device.DrawRect(1, 0, 1, 1);
  device.PopMatrix();
  device.DrawRect(1, 0, 1, 1);
  device.Flush();
  ASSERT_EQ(1u, recorder->draws.size());
  const auto& draw = recorder->draws[0];
  ASSERT_EQ(8u, draw.vertices.size());
  // (1, 0) scaled to (2, 0), turned counter-clockwise to (0, 2), moved to (100, 52).
  ExpectPoint(draw, 0, 100, 52);
  ExpectPoint(draw, 3, 98, 54);  // (2, 1) -> (4, 2) -> (-2, 4)
  ExpectPoint(draw, 4, 1, 0);    // after the pop: untransformed
}

// Pop restores the projection bit for bit, both in the device and in the back end, after
// LoadIdentity and SetPerspective changed it.
TEST_F(RecordingDevice, PopRestoresExactlyAndIgnoresAnEmptyStack) {
  device.SetMatrixMode(RenderDevice::kProjection);
  device.Rotate(Vec3(1, 1, 0), 33);
  Matrix before = device.GetTransform(TransformKind::Projection);
  device.PushMatrix();
  device.LoadIdentity();
  device.SetPerspective(-1, 1, -1, 1, 1, 100);
  device.PopMatrix();
  EXPECT_EQ(before, device.GetTransform(TransformKind::Projection));
  EXPECT_EQ(before, recorder->projection);
  device.PopMatrix();  // empty: nothing happens
  EXPECT_EQ(before, device.GetTransform(TransformKind::Projection));
  device.SetMatrixMode(RenderDevice::kWorld);
}

// In texture mode, Translate replaces the offset rather than adding to it, and drops z. The offset
// sits in row 2, as a two-coordinate texture transform expects: (0.5, 0.25) then (0.1, 0.2) leaves
// (0.1, 0.2).
TEST_F(RecordingDevice, TextureModeTranslateReplacesAndScaleKeepsTheOffset) {
  device.SetMatrixMode(RenderDevice::kTexture);
  device.Translate(Vec3(0.5f, 0.25f, 9));
  device.Translate(Vec3(0.1f, 0.2f, 0));
  Matrix offset = Matrix::Identity();
  offset.m[2][0] = 0.1f, offset.m[2][1] = 0.2f;
  EXPECT_EQ(offset, recorder->texture0);

  // Scale overwrites the diagonal and keeps the offset row. 3 then 2 leaves 2.
  device.Scale(3);
  device.Scale(2);  // the earlier scaling does not survive
  Matrix scaled = Matrix::Identity();
  for (int i = 0; i < 4; ++i) scaled.m[i][i] = 2;
  scaled.m[2][0] = 0.1f, scaled.m[2][1] = 0.2f;
  EXPECT_EQ(scaled, recorder->texture0);
  device.LoadIdentity();
  device.SetMatrixMode(RenderDevice::kWorld);
}

// Begin2D makes world mode current and maps the screen rect 0..800 x 0..600 to clip space -1..1.
// End2D brings back the world and projection matrices set before it, including the projection
// scale and the world translation.
TEST_F(RecordingDevice, Begin2DMapsTheScreenAndEnd2DRestores) {
  device.SetMatrixMode(RenderDevice::kProjection);
  device.Scale(0.5f);
  Matrix projection = device.GetTransform(TransformKind::Projection);
  device.SetMatrixMode(RenderDevice::kWorld);
  device.Translate(Vec3(3, 4, 5));
  Matrix world = device.GetTransform(TransformKind::World);

  device.Begin2D();
  EXPECT_EQ(RenderDevice::kWorld, device.GetMatrixMode());
  device.DrawRect(0, 0, 800, 600);
  device.Flush();
  const auto& draw = recorder->draws.back();
  // Through world and projection the screen's corners reach the clip-space corners.
  for (size_t i : {0u, 3u}) {
    float x, y, z;
    draw.WorldPosition(i, x, y, z);
    Matrix p = draw.projection;
    // Only the diagonal and the translation row are used, which suffices for an orthographic
    // projection without rotation: clip x = x * m00 + m30.
    float cx = x * p.m[0][0] + p.m[3][0], cy = y * p.m[1][1] + p.m[3][1];
    EXPECT_FLOAT_EQ(i == 0 ? -1.0f : 1.0f, cx);
    EXPECT_FLOAT_EQ(i == 0 ? -1.0f : 1.0f, cy);
  }
  device.End2D();
  EXPECT_EQ(world, device.GetTransform(TransformKind::World));
  EXPECT_EQ(projection, device.GetTransform(TransformKind::Projection));
  EXPECT_EQ(RenderDevice::kWorld, device.GetMatrixMode());
}

// Begin2DViewport sets the viewport to the given rect. It shifts world by (-100, -51), one pixel
// more in y than the viewport's top, and projects orthographically over the rect's size with depth
// -100..100.
TEST_F(RecordingDevice, SubViewportSitsOnePixelLower) {
  device.Begin2DViewport(100, 50, 200, 100);
  EXPECT_EQ((Viewport{100, 50, 200, 100, 0.0f, 1.0f}), recorder->viewport);
  EXPECT_EQ(Matrix::Translation(-100.0f, -51.0f, 0.0f), device.GetTransform(TransformKind::World));
  EXPECT_EQ(Matrix::OrthoLH(200, 100, -100, 100), recorder->projection);
  device.End2D();
}

// ---- Colour and quads ----

TEST_F(RecordingDevice, ColourWords) {
  // Color(r, g, b, a) packs to the word 0xAARRGGBB, so alpha 0x78 leads. SetAlpha sets white with
  // that alpha rather than keeping the earlier colour.
  device.SetColor(Color(0x12, 0x34, 0x56, 0x78));
  EXPECT_EQ(0x78123456u, device.GetColor());
  device.SetAlpha(0x40);
  EXPECT_EQ(0x40FFFFFFu, device.GetColor());
}

// At alpha 0, all three quad calls are dropped. Alpha 1 already draws, and the colour word is
// copied into every vertex.
TEST_F(RecordingDevice, QuadsAreSkippedAtAlphaZeroOnly) {
  device.SetColorWord(0x00FFFFFF);
  device.DrawRect(0, 0, 10, 10);
  device.DrawRectUV(0, 0, 10, 10, 1, 1);
  device.DrawTextureOriented(IntRect(0, 0, 10, 10), 1);
  device.Flush();
  EXPECT_EQ(0u, recorder->QuadCount());
  device.SetColorWord(0x01FFFFFF);
  device.DrawRect(0, 0, 10, 10);
  device.Flush();
  ASSERT_EQ(1u, recorder->QuadCount());
  for (const DrawVertex& v : recorder->draws.back().vertices) EXPECT_EQ(0x01FFFFFFu, v.colour);
}

// One quad call, its expected left, bottom, right and top, and texture coordinates at the four
// corners in vertex order.
struct QuadCase {
  const char* name;
  std::function<void(RenderDevice&)> draw;
  float l, b, r, t;
  float uv[8];  // LL, LR, UL, UR
};

// DrawRect's third and fourth arguments are width and height: (10, 20, 30, 40) spans 10..40 by
// 20..60. DrawRectRegion takes its u pair, then its v pair. DrawRectInset trims 0.125 from each
// edge of the texture.
TEST_F(RecordingDevice, QuadVariantTable) {
  const QuadCase cases[] = {
      {"DrawRect", [](RenderDevice& d) { d.DrawRect(10, 20, 30, 40); }, 10, 20, 40, 60,
       {0, 0, 1, 0, 0, 1, 1, 1}},
      {"DrawRectRegion",
       [](RenderDevice& d) { d.DrawRectRegion(IntRect(1, 2, 3, 4), .1f, .2f, .3f, .4f); }, 1, 2,
       4, 6, {.1f, .3f, .2f, .3f, .1f, .4f, .2f, .4f}},
      {"DrawRectUV", [](RenderDevice& d) { d.DrawRectUV(.5f, 1, 2, 3, .25f, .75f); }, .5f, 1,
       2.5f, 4, {0, 0, .25f, 0, 0, .75f, .25f, .75f}},
      {"DrawColouredRect", [](RenderDevice& d) { d.DrawColouredRect(0, 0, 8, 8, .5f, .5f); }, 0,
       0, 8, 8, {0, 0, .5f, 0, 0, .5f, .5f, .5f}},
      {"DrawRectInset", [](RenderDevice& d) { d.DrawRectInset(0, 0, 4, 4, .125f); }, 0, 0, 4, 4,
       {.125f, .125f, .875f, .125f, .125f, .875f, .875f, .875f}},
      {"DrawQuad",
       [](RenderDevice& d) {
         d.DrawQuad(Vec3(0, 0, 0), Vec3(5, 0, 0), Vec3(0, 6, 0), Vec3(5, 6, 0), 0, 1, 0, 1);
       },
       0, 0, 5, 6, {0, 0, 1, 0, 0, 1, 1, 1}},
      // A 30 x 10 rectangle turned by a quarter covers 10 x 30.
      {"kind 0",
       [](RenderDevice& d) { d.DrawRectOriented(IntRect(0, 0, 30, 10), .1f, .9f, .2f, .8f, 0); },
       0, 0, 30, 10, {.1f, .2f, .9f, .2f, .1f, .8f, .9f, .8f}},
      {"kind 1",
       [](RenderDevice& d) { d.DrawRectOriented(IntRect(0, 0, 30, 10), .1f, .9f, .2f, .8f, 1); },
       0, 0, 10, 30, {.9f, .2f, .9f, .8f, .1f, .2f, .1f, .8f}},
      {"kind 2",
       [](RenderDevice& d) { d.DrawRectOriented(IntRect(0, 0, 30, 10), .1f, .9f, .2f, .8f, 2); },
       0, 0, 30, 10, {.9f, .8f, .1f, .8f, .9f, .2f, .1f, .2f}},
      {"kind 3",
       [](RenderDevice& d) { d.DrawRectOriented(IntRect(0, 0, 30, 10), .1f, .9f, .2f, .8f, 3); },
       0, 0, 10, 30, {.1f, .8f, .1f, .2f, .9f, .8f, .9f, .2f}},
      {"whole texture kind 3",
       [](RenderDevice& d) { d.DrawTextureOriented(IntRect(0, 0, 30, 10), 3); }, 0, 0, 10, 30,
       {0, 1, 0, 0, 1, 1, 1, 0}},
  };
  // Orientation kinds take u .1..9 and v .2..8. Kind 0 keeps them, kinds 1 and 3 swap width and
  // height, and kind 2 flips both axes, so its lower-left corner gets (.9, .8). The whole-texture
  // variant uses 0..1.
  for (const QuadCase& c : cases) {
    recorder->ClearRecords();
    c.draw(device);
    device.Flush();
    ASSERT_EQ(1u, recorder->QuadCount()) << c.name;
    const auto& v = recorder->draws.back().vertices;
    // Vertices come out lower-left, lower-right, upper-left, upper-right, all at z 0.
    const float xs[4] = {c.l, c.r, c.l, c.r}, ys[4] = {c.b, c.b, c.t, c.t};
    for (int i = 0; i < 4; ++i) {
      EXPECT_FLOAT_EQ(xs[i], v[i].x) << c.name << " vertex " << i;
      EXPECT_FLOAT_EQ(ys[i], v[i].y) << c.name << " vertex " << i;
      EXPECT_FLOAT_EQ(0.0f, v[i].z) << c.name;
      EXPECT_FLOAT_EQ(c.uv[2 * i], v[i].u) << c.name << " vertex " << i;
      EXPECT_FLOAT_EQ(c.uv[2 * i + 1], v[i].v) << c.name << " vertex " << i;
    }
  }
  // Orientation 4 is outside 0..3 and gives no quad.
  recorder->ClearRecords();
  device.DrawRectOriented(IntRect(0, 0, 30, 10), 0, 1, 0, 1, 4);
  device.Flush();
  EXPECT_EQ(0u, recorder->QuadCount());
}

// The outline is four one-pixel strips: the top row at y 20, the bottom row at 20 + 40 - 1 = 59,
// and sides at x 10 and 39 that span the 38 rows between. They draw untextured, yet the next rect
// draws with the texture bound before.
TEST_F(RecordingDevice, OutlineDrawsFourStripsWithoutTextureThenRebinds) {
  Texture texture;
  UploadSmall(texture);
  texture.Bind();
  device.DrawRectOutline(IntRect(10, 20, 30, 40));
  device.DrawRect(0, 0, 1, 1);
  device.Flush();
  ASSERT_EQ(2u, recorder->draws.size());
  const auto& outline = recorder->draws[0];
  EXPECT_EQ(0u, outline.texture);
  ASSERT_EQ(16u, outline.vertices.size());
  const IntRect strips[] = {{10, 20, 30, 1}, {10, 59, 30, 1}, {10, 21, 1, 38}, {39, 21, 1, 38}};
  for (int s = 0; s < 4; ++s) {
    EXPECT_EQ(strips[s].x, outline.vertices[4 * s].x);
    EXPECT_EQ(strips[s].y, outline.vertices[4 * s].y);
    EXPECT_EQ(strips[s].x + strips[s].width, outline.vertices[4 * s + 3].x);
    EXPECT_EQ(strips[s].y + strips[s].height, outline.vertices[4 * s + 3].y);
  }
  EXPECT_EQ(texture.deviceTexture, recorder->draws[1].texture);
}

// Quads go out in queue order, and they share one draw while texture and states match. A
// translation or a rebind of the same texture keeps the batch, while a new texture or a blend-mode
// change starts a new one: 3 draws, the first with 12 vertices, its second quad moved to x 10.
TEST_F(RecordingDevice, QuadsSharingStateGoOutTogetherInOrder) {
  Texture a, b;
  UploadSmall(a);
  UploadSmall(b);
  a.Bind();
  device.DrawRect(0, 0, 1, 1);
  device.PushMatrix();
  device.Translate(Vec3(10, 0, 0));  // moving does not split a batch
  device.DrawRect(0, 0, 1, 1);
  device.PopMatrix();
  a.Bind();  // binding the same texture again changes nothing
  device.DrawRect(2, 0, 1, 1);
  b.Bind();
  device.DrawRect(3, 0, 1, 1);
  device.SetBlendMode(2);
  device.DrawRect(4, 0, 1, 1);
  device.Flush();
  ASSERT_EQ(3u, recorder->draws.size());
  EXPECT_EQ(12u, recorder->draws[0].vertices.size());
  EXPECT_EQ(a.deviceTexture, recorder->draws[0].texture);
  EXPECT_EQ(10.0f, recorder->draws[0].vertices[4].x);
  EXPECT_EQ(2.0f, recorder->draws[0].vertices[8].x);
  EXPECT_EQ(b.deviceTexture, recorder->draws[1].texture);
  EXPECT_EQ(uint32_t(Blend::One), recorder->draws[2].renderStates[size_t(RenderState::DestBlend)]);
}

// A window surface of a given drawable size.
class SizedSurface : public Platform::GlSurface {
 public:
  bool MakeCurrent() override { return true; }
  void SwapBuffers() override {}
  void DrawableSize(int& width, int& height) const override { width = w, height = h; }
  int w = 800, h = 600;
};

// With shortcuts on, a linear texture drawn texel for pixel goes out point-sampled, even when
// turned or mirrored. Enlarging any quad of the batch, a drawable that is not 800 wide, or
// shortcuts off keep linear. The device's own stage state stays Linear in every case.
TEST_F(RecordingDevice, LinearQuadsDrawnTexelForPixelAreSampledByPoint) {
  static SizedSurface surface;
  ASSERT_TRUE(device.CreateDevice(&surface, true));
  Texture smooth;
  smooth.image.width = smooth.image.height = 16;
  smooth.image.bytesPerPixel = 4;
  smooth.image.hasAlpha = true;
  std::memset(ImageScratch().Reserve(16 * 16 * 4), 0x7F, 16 * 16 * 4);
  ASSERT_TRUE(smooth.Upload(false));
  smooth.linearFilter = 1;
  const struct {
    const char* name;
    int drawableWidth;
    bool shortcuts;
    std::function<void()> draw;
    uint32_t filter;
  } cases[] = {
      {"one to one", 800, true, [&] { device.DrawRect(10, 20, 16, 16); }, TexFilter::Point},
      {"turned and mirrored", 800, true,
       [&] {
         device.DrawRectOriented(IntRect(10, 20, 16, 16), 0, 1, 0, 1, 1);
         device.DrawRectRegion(IntRect(40, 20, 16, 16), 1, 0, 0, 1);
       },
       TexFilter::Point},
      {"enlarged", 800, true, [&] { device.DrawRect(10, 20, 32, 16); }, TexFilter::Linear},
      {"one exact, one enlarged", 800, true,
       [&] {
         device.DrawRect(10, 20, 16, 16);
         device.DrawRect(40, 20, 17, 16);
       },
       TexFilter::Linear},
      {"view scaled into the window", 1024, true, [&] { device.DrawRect(10, 20, 16, 16); },
       TexFilter::Linear},
      {"shortcuts off", 800, false, [&] { device.DrawRect(10, 20, 16, 16); }, TexFilter::Linear},
  };
  device.Begin2D();
  for (const auto& c : cases) {
    // A drawable wider than 800 means the view is scaled into the window, so no texel maps to one
    // pixel.
    surface.w = c.drawableWidth;
    device.SetPixelShortcuts(c.shortcuts);
    device.BeginFrame();  // the view's size is taken at a frame's start
    recorder->ClearRecords();
    smooth.Bind();
    c.draw();
    device.Flush();
    ASSERT_EQ(1u, recorder->draws.size()) << c.name;
    EXPECT_EQ(c.filter, recorder->draws[0].stageStates[size_t(StageState::MagFilter)]) << c.name;
    EXPECT_EQ(c.filter, recorder->draws[0].stageStates[size_t(StageState::MinFilter)]) << c.name;
    EXPECT_EQ(uint32_t(TexFilter::Linear), device.GetStageState(StageState::MagFilter)) << c.name;
  }
  device.End2D();
  device.SetPixelShortcuts(true);
  surface.w = 800;
}

// With shortcuts on, a draw loses blending when the texture is fully opaque and the colour's alpha
// is 0xFF. It loses the alpha test only when no texel is transparent. A white colour turns
// Modulate into SelectArg1. With shortcuts off, the set states go out as they are.
TEST_F(RecordingDevice, OpaqueAndWhiteQuadsDrawWithCheaperEquivalentStates) {
  Texture opaque, soft, cutout;
  for (Texture* t : {&opaque, &soft, &cutout}) {
    uint8_t* pixels = ImageScratch().Reserve(64);
    std::memset(pixels, t == &soft ? 0x7F : 0xFF, 64);
    if (t == &cutout) pixels[3] = 0;  // one transparent texel, the rest opaque
    t->image.width = t->image.height = 4;
    t->image.bytesPerPixel = 4;
    t->image.hasAlpha = true;
    ASSERT_TRUE(t->Upload(false));
  }
  device.SetAlphaBlend(true);
  device.SetBlendMode(0);
  const struct {
    const char* name;
    Texture* texture;
    uint32_t colour;
    bool shortcuts, blended, tested;
    uint32_t colourOp;
  } cases[] = {
      {"opaque white", &opaque, 0xFFFFFFFF, true, false, false, TexOp::SelectArg1},
      {"opaque tinted", &opaque, 0xFFFF8040, true, false, false, TexOp::Modulate},
      {"opaque translucent", &opaque, 0x80FFFFFF, true, true, true, TexOp::Modulate},
      {"soft white", &soft, 0xFFFFFFFF, true, true, true, TexOp::SelectArg1},
      {"cut-out tinted", &cutout, 0xFFFF8040, true, false, true, TexOp::Modulate},
      {"cut-out translucent", &cutout, 0x80FFFFFF, true, true, true, TexOp::Modulate},
      {"opaque white, shortcuts off", &opaque, 0xFFFFFFFF, false, true, true, TexOp::Modulate},
  };
  for (const auto& c : cases) {
    device.SetPixelShortcuts(c.shortcuts);
    recorder->ClearRecords();
    c.texture->Bind();
    device.SetColorWord(c.colour);
    device.DrawRect(0, 0, 4, 4);
    device.Flush();
    ASSERT_EQ(1u, recorder->draws.size()) << c.name;
    const auto& draw = recorder->draws[0];
    EXPECT_EQ(c.blended, draw.renderStates[size_t(RenderState::AlphaBlendEnable)] != 0) << c.name;
    EXPECT_EQ(c.tested, draw.renderStates[size_t(RenderState::AlphaTestEnable)] != 0) << c.name;
    EXPECT_EQ(c.colourOp, draw.stageStates[size_t(StageState::ColorOp)]) << c.name;
    // What the drawing code set stays set.
    EXPECT_EQ(1u, device.GetRenderState(RenderState::AlphaBlendEnable)) << c.name;
    EXPECT_EQ(uint32_t(TexOp::Modulate), device.GetStageState(StageState::ColorOp)) << c.name;
  }
  device.SetPixelShortcuts(true);
  // A mesh after an opaque batch draws with the set states again.
  opaque.Bind();
  // A mesh drawn after such a batch gets the set states again: blending on and Modulate.
  device.SetWhite();
  device.DrawRect(0, 0, 4, 4);
  Mesh mesh;
  ASSERT_TRUE(mesh.SetVertexCount(3));
  device.DrawTriangles(mesh);
  EXPECT_EQ(1u, recorder->draws.back().renderStates[size_t(RenderState::AlphaBlendEnable)]);
  EXPECT_EQ(uint32_t(TexOp::Modulate),
            recorder->draws.back().stageStates[size_t(StageState::ColorOp)]);
}

// DrawTriangles draws from the mesh's vertex buffer under the current world transform: vertex 1 at
// (1, 0), moved by 5, lands at (6, 0). A strip draw turns depth testing on with LessEqual even
// after SetDepthTest(false). ReleaseBuffer frees the back end's buffer.
TEST_F(RecordingDevice, MeshesDrawWithTheWorldTransformAndStripsKeepDepthOn) {
  Mesh mesh;
  ASSERT_TRUE(mesh.SetVertexCount(3));
  mesh.vertices[1].x = 1;
  mesh.vertices[2].y = 1;
  device.UploadVertices(mesh);
  device.Translate(Vec3(5, 0, 0));
  device.DrawTriangles(mesh);
  ASSERT_EQ(1u, recorder->draws.size());
  EXPECT_EQ(mesh.vertexBuffer, recorder->draws[0].buffer);
  ExpectPoint(recorder->draws[0], 1, 6, 0);

  device.SetDepthTest(false);
  mesh.primitiveCount = 1;
  device.DrawTriangleStrip(mesh);
  EXPECT_EQ(PrimitiveType::TriangleStrip, recorder->draws.back().type);
  EXPECT_EQ(1u, recorder->State(RenderState::ZEnable));
  EXPECT_EQ(uint32_t(Cmp::LessEqual), recorder->State(RenderState::ZFunc));

  VertexBufferHandle buffer = mesh.vertexBuffer;
  mesh.ReleaseBuffer();
  EXPECT_EQ(0u, recorder->buffers.count(buffer));
}

}  // namespace
