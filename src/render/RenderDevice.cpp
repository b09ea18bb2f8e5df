/*
 * Implements the one render device between the drawing code and a RenderBackend. Every render and
 * stage state is kept twice: the value callers set and the value last sent. This keeps repeated
 * values away from the back end and lets a batch be drawn with cheaper states without losing the
 * ones that were set. Quads are collected in a fixed batch and sent as one draw by Flush. Setters
 * that change a state, the texture or the viewport call Flush first, so the collected quads draw
 * with the states they were collected under. Each device texture keeps a coverage record measured
 * at upload, and the pixel shortcuts consult it to choose cheaper filtering and blending.
 */
#include "render/RenderDevice.h"

#include <cmath>
#include <cstdio>

#include "kernel/ErrorReport.h"
#include "kernel/HtmlLog.h"
#include "platform/Cp1251.h"
#include "render/GlRenderBackend.h"
#include "platform/GlSurface.h"
#include "render/ImageFiles.h"
#include "render/Mesh.h"
#include "render/Texture.h"

namespace {
// Quads collected before they are sent as one draw.
constexpr int kBatchQuads = 4096;
}  // namespace

// Made on first call and destroyed at exit. Its destructor frees the fonts through the back end it
// still owns.
RenderDevice& GetRenderDevice() {
  static RenderDevice device;
  return device;
}

// The batch is sized once to 4096 quads × 4 = 16384 vertices and never grows.
RenderDevice::RenderDevice()
    : world_(Matrix::Identity()),
      view_(Matrix::Identity()),
      projection_(Matrix::Identity()),
      texture_(Matrix::Identity()),
      batch_(kBatchQuads * 4) {
  worldStack_.reserve(8);
  projectionStack_.reserve(8);
  textureStack_.reserve(8);
}

// Fonts hold glyph textures that the back end must free: they go while it still exists.
RenderDevice::~RenderDevice() { ClearFonts(); }

// A created device is released on its old back end before the swap, so that back end frees what it
// made. The new back end starts uncreated and needs CreateDevice.
void RenderDevice::SetBackend(std::unique_ptr<RenderBackend> backend) {
  if (backend_ && created_) Release();
  backend_ = std::move(backend);
  created_ = false;
}

bool RenderDevice::CreateDevice(Platform::GlSurface* surface, bool windowed) {
  surface_ = surface;
  windowed_ = windowed;
  // An installed back end is used whatever the surface. A surface is required only to build the
  // OpenGL back end.
  if (!backend_) {
    if (!surface) {
      ShowError("Can't create the render device: no window.");
      return false;
    }
    backend_ = std::make_unique<GlRenderBackend>(surface);
  }
  std::string error;
  if (!backend_->Create(windowed, error)) {
    ShowError("Can't create the render device: " + error);
    created_ = false;
    return false;
  }
  created_ = true;
  // Quads collected while no device existed are dropped, not drawn.
  DiscardBatch();
  // Measured before any frame, so the texel-exact check is right from the first draw.
  MeasureView();
  backend_->SetLazyDepthClear(pixelShortcuts_);
  ApplyStandardState();
  ResetTransforms();
  SetViewport(Viewport());
  // Runs on every creation, including a later re-creation, in the order the listeners were added,
  // after the state and transforms are in place.
  for (auto& listener : creationListeners_) listener();
  return true;
}

void RenderDevice::AddCreationListener(std::function<void()> listener) {
  creationListeners_.push_back(std::move(listener));
}

bool RenderDevice::IsDeviceLost() {
  if (!Ready()) return false;
  // NotReset is reset here and reported as not lost, so the caller still draws this frame. The
  // default CooperativeLevel answers Ok.
  switch (backend_->CooperativeLevel()) {
    case RenderBackend::Cooperation::Lost:
      return true;
    case RenderBackend::Cooperation::NotReset:
      Reset();
      return false;
    default:
      return false;
  }
}

void RenderDevice::Reset() {
  if (!Ready()) return;
  // A reset is a mode switch to the mode already in use.
  SetWindowed(windowed_);
}

void RenderDevice::SetWindowed(bool windowed) {
  // Stored even when the device is not ready, so a later Reset uses it. A failed back-end reset
  // leaves the states and transforms as they were.
  windowed_ = windowed;
  if (!Ready()) return;
  // Quads collected under the old mode are dropped, not drawn.
  DiscardBatch();
  std::string error;
  if (!backend_->Reset(windowed, error)) {
    ShowError("Can't reset the render device: " + error);
    return;
  }
  ApplyStandardState();
  ResetTransforms();
  SetViewport(Viewport());
}

void RenderDevice::Release() {
  if (!backend_) return;
  DiscardBatch();
  if (created_) backend_->Release();
  created_ = false;
  // The back end's texture handles no longer exist, so the bound handle, the current handle and
  // the coverage keyed by them are forgotten.
  boundTexture_ = currentTexture_ = 0;
  coverage_.clear();
  boundCoverage_ = nullptr;
}

std::string RenderDevice::DriverVersionLine(uint32_t product, uint32_t version,
                                            uint32_t subversion, uint32_t build) {
  // The longest line, four 10-digit numbers with its text, is 53 characters, within the 96. For
  // example, (4, 2, 0, 1) gives "Version: 4.2.0.1.".
  char line[96];
  std::snprintf(line, sizeof line, "Version: %u.%u.%u.%u.", product, version, subversion, build);
  return line;
}

void RenderDevice::LogDriverInfo() {
  if (!Ready()) return;
  RenderBackend::DriverInfo info = backend_->GetDriverInfo();
  Log().WritePlain("D3D Driver: " + info.driver);
  Log().WritePlain("Description: " + info.description);
  Log().WritePlain(DriverVersionLine(info.product, info.version, info.subversion, info.build));
}

void RenderDevice::ApplyStandardState() {
  // Everything the device draws with, in a known state after creation, reset and mode switch.
  renderStates_[Index(RenderState::CullMode)] = Cull::None;
  renderStates_[Index(RenderState::Lighting)] = 0;
  renderStates_[Index(RenderState::ZEnable)] = 1;
  renderStates_[Index(RenderState::ZWriteEnable)] = 0;
  renderStates_[Index(RenderState::ZFunc)] = Cmp::LessEqual;
  renderStates_[Index(RenderState::AlphaRef)] = 1;
  renderStates_[Index(RenderState::AlphaTestEnable)] = 1;
  renderStates_[Index(RenderState::AlphaFunc)] = Cmp::GreaterEqual;
  renderStates_[Index(RenderState::AlphaBlendEnable)] = 0;
  renderStates_[Index(RenderState::SrcBlend)] = Blend::One;
  renderStates_[Index(RenderState::DestBlend)] = Blend::Zero;
  renderStates_[Index(RenderState::FogEnable)] = 0;
  // Float states travel as their bit pattern in the uint32_t slot.
  renderStates_[Index(RenderState::FogStart)] = FloatBits(0.0f);
  renderStates_[Index(RenderState::FogEnd)] = FloatBits(1.0f);
  renderStates_[Index(RenderState::FogTableMode)] = FogMode::Linear;
  renderStates_[Index(RenderState::FogColor)] = 0xFF012F8D;
  stageStates_[Index(StageState::ColorOp)] = TexOp::Modulate;
  stageStates_[Index(StageState::ColorArg1)] = TexArg::Texture;
  stageStates_[Index(StageState::AlphaOp)] = TexOp::SelectArg1;
  stageStates_[Index(StageState::AddressU)] = TexAddress::Wrap;
  stageStates_[Index(StageState::AddressV)] = TexAddress::Wrap;
  stageStates_[Index(StageState::MagFilter)] = TexFilter::Point;
  stageStates_[Index(StageState::MinFilter)] = TexFilter::Point;
  stageStates_[Index(StageState::MipFilter)] = TexFilter::None;
  stageStates_[Index(StageState::TextureTransformFlags)] = TexTransform::Disable;
  // Binds no texture, so ApplyAllStates sends 0 as the texture.
  boundTexture_ = 0;
  ApplyAllStates();
}

void RenderDevice::ApplyAllStates() {
  // The sent copies are overwritten before the loop so later Send* calls compare against what the
  // back end now holds. Every slot is sent regardless of its previous value.
  sentRenderStates_ = renderStates_;
  sentStageStates_ = stageStates_;
  for (size_t i = 0; i < renderStates_.size(); ++i)
    backend_->SetRenderState(static_cast<RenderState>(i), renderStates_[i]);
  for (size_t i = 0; i < stageStates_.size(); ++i)
    backend_->SetStageState(static_cast<StageState>(i), stageStates_[i]);
  backend_->SetTexture(boundTexture_);
  auto it = coverage_.find(boundTexture_);
  boundCoverage_ = it == coverage_.end() ? nullptr : &it->second;
}

void RenderDevice::ResetTransforms() {
  // The device's transforms go back to the identity; the stacks keep their copies.
  world_ = view_ = projection_ = texture_ = Matrix::Identity();
  // Records that the back end holds the identity world matrix, so the mesh draws can skip sending
  // it.
  backendWorldIdentity_ = true;
  backend_->SetTransform(TransformKind::World, world_);
  backend_->SetTransform(TransformKind::View, view_);
  backend_->SetTransform(TransformKind::Projection, projection_);
  backend_->SetTransform(TransformKind::Texture0, texture_);
}

void RenderDevice::BeginFrame(uint32_t argb, float depth) {
  if (!Ready()) return;
  // Quads collected since the last frame are sent before the clear.
  Flush();
  MeasureView();
  backend_->Clear(argb, depth);
  backend_->BeginScene();
  // Panels, texts and pictures rely on blending: a mode switch or whatever the last frame
  // drew (the custom cursor or none) must not decide it.
  SetAlphaBlend(true);
  // Blend mode 0: source alpha, inverse source alpha.
  SetBlendMode(0);
}

void RenderDevice::EndFrame() {
  // EndScene flushes, so the flush in Present finds nothing left.
  EndScene();
  Present();
}

void RenderDevice::EndScene() {
  if (!Ready()) return;
  Flush();
  backend_->EndScene();
}

void RenderDevice::Present() {
  if (!Ready()) return;
  Flush();
  backend_->Present();
}

void RenderDevice::Flush() {
  // Without a device the batch is still discarded, so quads never carry over into a later device.
  if (batchVertices_ == 0) return;
  if (Ready()) {
    // The batch's summary flags choose the cheaper states every quad in it allows.
    SendDrawStates(batchWhite_, batchPixels_, batchTexelExact_);
    backend_->DrawVertices(PrimitiveType::QuadList, batch_.data(), batchVertices_);
  }
  DiscardBatch();
}

void RenderDevice::SetPixelShortcuts(bool on) {
  if (pixelShortcuts_ == on) return;
  // Flushed first because the quads already collected had their batch flags decided under the old
  // setting.
  Flush();
  pixelShortcuts_ = on;
  if (Ready()) backend_->SetLazyDepthClear(on);
}

void RenderDevice::SetFillCuts(bool on) {
  // Flushes even when the value is unchanged.
  Flush();
  fillCuts_ = on;
}

const TextureCoverage* RenderDevice::CoverageOf(TextureHandle texture) const {
  auto it = coverage_.find(texture);
  return it == coverage_.end() ? nullptr : &it->second;
}

void RenderDevice::SendDrawStates(bool white, QuadPixels pixels, bool texelExact) {
  uint32_t magFilter = stageStates_[Index(StageState::MagFilter)];
  uint32_t minFilter = stageStates_[Index(StageState::MinFilter)];
  // With texel centres on pixel centres, linear filtering reads each texel alone, so point
  // sampling gives the same pixels. This holds only in an unscaled view. Only the sent copy
  // changes; the set filter stays linear.
  if (pixelShortcuts_ && fillCuts_ && texelExact &&
      (magFilter == TexFilter::Linear || minFilter == TexFilter::Linear) &&
      LogicalPixelsAreDrawable())
    magFilter = minFilter = TexFilter::Point;
  SendStageState(StageState::MagFilter, magFilter);
  SendStageState(StageState::MinFilter, minFilter);
  uint32_t blend = renderStates_[Index(RenderState::AlphaBlendEnable)];
  uint32_t alphaTest = renderStates_[Index(RenderState::AlphaTestEnable)];
  uint32_t colourOp = stageStates_[Index(StageState::ColorOp)];
  uint32_t alphaOp = stageStates_[Index(StageState::AlphaOp)];
  if (pixelShortcuts_) {
    // Every texel drawn has alpha 255 and the colour alpha is 255: blending would give the
    // source and the alpha test would pass it.
    if (pixels == QuadPixels::Opaque) blend = alphaTest = 0;
    if (pixels == QuadPixels::Cutout) blend = 0;
    // Texture times white is the texture.
    if (white && colourOp == TexOp::Modulate && alphaOp == TexOp::Modulate &&
        stageStates_[Index(StageState::ColorArg1)] == TexArg::Texture)
      colourOp = alphaOp = TexOp::SelectArg1;
  }
  // Each substitute reaches the back end only when it differs from what was last sent.
  SendRenderState(RenderState::AlphaBlendEnable, blend);
  SendRenderState(RenderState::AlphaTestEnable, alphaTest);
  SendStageState(StageState::ColorOp, colourOp);
  SendStageState(StageState::AlphaOp, alphaOp);
}

void RenderDevice::MeasureView() {
  int width = 0, height = 0;
  if (surface_) surface_->DrawableSize(width, height);
  // Only a drawable of exactly 800 x 600 counts as unscaled. Without a surface the size reads 0 x
  // 0, which does not.
  viewUnscaled_ = width == 800 && height == 600;
}

bool RenderDevice::QuadTexelExact(const DrawVertex* c) const {
  // Unknown coverage, or an active non-identity texture transform, rules the quad out.
  if (!boundCoverage_ || boundCoverage_->width <= 0 || boundCoverage_->height <= 0) return false;
  if (stageStates_[Index(StageState::TextureTransformFlags)] != TexTransform::Disable &&
      !(texture_ == Matrix::Identity()))
    return false;
  // The corners in the view's pixels, through the view and projection the quad is sent with.
  const Matrix m = view_ * projection_;
  float px[4], py[4];
  for (int i = 0; i < 4; ++i) {
    const float x = c[i].x, y = c[i].y, z = c[i].z;
    const float w = x * m.m[0][3] + y * m.m[1][3] + z * m.m[2][3] + m.m[3][3];
    // Only a w of exactly 1 passes, so only affine projections qualify. A perspective projection
    // fails here.
    if (w != 1.0f) return false;
    const float nx = x * m.m[0][0] + y * m.m[1][0] + z * m.m[2][0] + m.m[3][0];
    const float ny = x * m.m[0][1] + y * m.m[1][1] + z * m.m[2][1] + m.m[3][1];
    // Maps -1..1 to 0..viewport width. With a width of 800, nx = 0 gives pixel 400.
    px[i] = (nx + 1.0f) * 0.5f * float(viewport_.width);
    py[i] = (ny + 1.0f) * 0.5f * float(viewport_.height);
  }
  constexpr float kTolerance = 1e-3f;
  auto same = [](float a, float b) { return std::fabs(a - b) <= kTolerance; };
  auto whole = [&same](float a) { return same(a, std::round(a)); };
  // Lower-left, lower-right, upper-left, upper-right: an upright rectangle on whole pixels.
  if (!same(px[0], px[2]) || !same(px[1], px[3]) || !same(py[0], py[1]) || !same(py[2], py[3]))
    return false;
  // The matching corners were already checked as equal, so checking these four edges covers the
  // whole rectangle.
  if (!whole(px[0]) || !whole(px[1]) || !whole(py[0]) || !whole(py[2])) return false;
  const float width = float(boundCoverage_->width), height = float(boundCoverage_->height);
  // Texture coordinates along x and y (or turned a quarter), one texel a pixel, on whole texels.
  float alongX0, alongX1, alongY0, alongY1;
  // The first branch has u running along x. The second is the quarter-turned case, where v runs
  // along x and u along y.
  if (c[0].u == c[2].u && c[1].u == c[3].u && c[0].v == c[1].v && c[2].v == c[3].v) {
    alongX0 = c[0].u * width, alongX1 = c[1].u * width;
    alongY0 = c[0].v * height, alongY1 = c[2].v * height;
  } else if (c[0].v == c[2].v && c[1].v == c[3].v && c[0].u == c[1].u && c[2].u == c[3].u) {
    alongX0 = c[0].v * height, alongX1 = c[1].v * height;
    alongY0 = c[0].u * width, alongY1 = c[2].u * width;
  } else {
    return false;
  }
  // The span in pixels must equal the span in texels, starting on a whole texel. For example, a
  // quad 64 pixels wide with u from 0 to 0.5 on a 128-wide texture spans 64 texels from 0. Quads
  // under half a pixel wide or tall are rejected.
  return same(std::fabs(px[1] - px[0]), std::fabs(alongX1 - alongX0)) &&
         same(std::fabs(py[2] - py[0]), std::fabs(alongY1 - alongY0)) && whole(alongX0) &&
         whole(alongY0) && std::fabs(px[1] - px[0]) > 0.5f && std::fabs(py[2] - py[0]) > 0.5f;
}

void RenderDevice::SendRenderState(RenderState state, uint32_t value) {
  uint32_t& sent = sentRenderStates_[Index(state)];
  // Without a device the sent copy is left untouched.
  if (!Ready() || sent == value) return;
  sent = value;
  backend_->SetRenderState(state, value);
}

void RenderDevice::SendStageState(StageState state, uint32_t value) {
  uint32_t& sent = sentStageStates_[Index(state)];
  if (!Ready() || sent == value) return;
  sent = value;
  backend_->SetStageState(state, value);
}

void RenderDevice::SetRenderState(RenderState state, uint32_t value) {
  uint32_t& slot = renderStates_[Index(state)];
  // An unchanged value skips even the flush. Otherwise the collected quads are sent before the
  // slot changes.
  if (slot == value) return;
  Flush();
  slot = value;
  SendRenderState(state, value);
}

void RenderDevice::SetStageState(StageState state, uint32_t value) {
  uint32_t& slot = stageStates_[Index(state)];
  if (slot == value) return;
  Flush();
  slot = value;
  SendStageState(state, value);
}

void RenderDevice::SetTexture(TextureHandle texture) {
  if (boundTexture_ == texture) return;
  Flush();
  boundTexture_ = texture;
  // boundCoverage_ is null for a handle with no coverage, including 0.
  auto it = coverage_.find(texture);
  boundCoverage_ = it == coverage_.end() ? nullptr : &it->second;
  if (Ready()) backend_->SetTexture(texture);
}

void RenderDevice::SetViewport(const Viewport& viewport) {
  // Flushes and stores even when the viewport is unchanged or there is no device. QuadTexelExact
  // reads the stored viewport.
  Flush();
  viewport_ = viewport;
  if (Ready()) backend_->SetViewport(viewport);
}

void RenderDevice::SetBlendMode(int mode) {
  switch (mode) {
    case 0:
      SetRenderState(RenderState::SrcBlend, Blend::SrcAlpha);
      SetRenderState(RenderState::DestBlend, Blend::InvSrcAlpha);
      break;
    case 1:
      SetRenderState(RenderState::SrcBlend, Blend::DestColor);
      SetRenderState(RenderState::DestBlend, Blend::Zero);
      break;
    case 2:
      SetRenderState(RenderState::SrcBlend, Blend::SrcAlpha);
      SetRenderState(RenderState::DestBlend, Blend::One);
      break;
    default:
      break;
  }
}

void RenderDevice::SetAlphaBlend(bool on) { SetRenderState(RenderState::AlphaBlendEnable, on); }

void RenderDevice::SetDepthTest(bool on) {
  // One switch controls both the depth test and depth writes.
  SetRenderState(RenderState::ZEnable, on);
  SetRenderState(RenderState::ZWriteEnable, on);
}

void RenderDevice::SetCulling(bool on) {
  SetRenderState(RenderState::CullMode, on ? Cull::CW : Cull::None);
}

// currentTexture_ is kept when binding none, so turning the texture back on rebinds it.
void RenderDevice::EnableTexture(bool on) { SetTexture(on ? currentTexture_ : 0); }

// ---- Textures ----

bool RenderDevice::UploadTexture(Texture& texture) {
  const ImageInfo& image = texture.image;
  if (!image.IsLoaded()) return false;
  // A picture larger than the scratch buffer holds is refused, with the same message as a wrong
  // pixel size.
  size_t bytes = size_t(image.width) * image.height * 4;
  if (image.bytesPerPixel != 4 || bytes > ImageScratch().Size()) {
    ReportError(W("Ошибка Upload"), "Can't upload texture #" + texture.id + ": the picture is not " +
                                        "4 bytes per pixel.");
    return false;
  }
  return UploadTextureFrom(texture, ImageScratch().Data());
}

bool RenderDevice::UploadTextureFrom(Texture& texture, const uint8_t* pixels) {
  const ImageInfo& image = texture.image;
  if (!Ready() || !image.IsLoaded() || !pixels) return false;
  if (image.bytesPerPixel != 4) {
    ReportError(W("Ошибка Upload"), "Can't upload texture #" + texture.id + ": the picture is not " +
                                        "4 bytes per pixel.");
    return false;
  }
  // The old device texture and its coverage go first. If creation then fails, the texture is left
  // with none.
  ReleaseTexture(texture);
  texture.deviceTexture =
      backend_->CreateTexture(image.width, image.height, image.hasAlpha, pixels, image.width);
  if (texture.deviceTexture == 0) {
    ReportError(W("Ошибка Upload"), "Can't create a " + std::to_string(image.width) + " x " +
                                        std::to_string(image.height) + " texture #" + texture.id +
                                        ".");
    return false;
  }
  texture.uploadFailed = false;
  // Coverage is measured from the same pixels the device texture was made from.
  coverage_[texture.deviceTexture] =
      MeasureCoverage(image.width, image.height, image.hasAlpha, pixels, image.width);
  // boundCoverage_ points into coverage_. Refreshing it when the bound handle is this one lets the
  // shortcuts see the new measurement.
  if (boundTexture_ == texture.deviceTexture) boundCoverage_ = CoverageOf(boundTexture_);
  return true;
}

bool RenderDevice::CopyViewportToTexture(Texture2D& texture, int& width, int& height) {
  if (!Ready()) return false;
  Flush();
  if (!backend_->CopyableViewportSize(width, height)) return false;
  // A texture is remade only when it is missing or too small, so a larger one is kept. Its size is
  // rounded up to powers of two: an 800 x 600 viewport gives 1024 x 1024, and 200 x 150 gives 256
  // x 256.
  if (!texture.IsUploaded() || texture.paddedWidth < width || texture.paddedHeight < height) {
    auto powerOfTwo = [](int n) {
      int p = 1;
      while (p < n) p *= 2;
      return p;
    };
    ImageInfo& image = texture.image;
    image.FreePixels();
    image.width = image.origWidth = texture.paddedWidth = powerOfTwo(width);
    image.height = image.origHeight = texture.paddedHeight = powerOfTwo(height);
    image.bytesPerPixel = 4;
    image.hasAlpha = false;
    // imageWidth and imageHeight record the part the copy fills inside the padded size.
    texture.imageWidth = width, texture.imageHeight = height;
    // The texture is made from zeroed pixels, 1024 × 1024 × 4 bytes for an 800 x 600 viewport.
    const std::vector<uint8_t> black(size_t(image.width) * image.height * 4, 0);
    if (!UploadTextureFrom(texture, black.data())) return false;
  }
  return backend_->CopyViewportToTexture(texture.deviceTexture);
}

bool RenderDevice::CanCopyViewport() const {
  int width = 0, height = 0;
  return Ready() && backend_->CopyableViewportSize(width, height);
}

void RenderDevice::ReleaseTexture(Texture& texture) {
  if (texture.deviceTexture == 0) return;
  // The texture is unbound first, so the device never holds a freed handle. SetTemplate(0) also
  // flushes quads that still use this texture before it is freed.
  if (boundTexture_ == texture.deviceTexture) SetTexture(0);
  if (currentTexture_ == texture.deviceTexture) currentTexture_ = 0;
  if (Ready()) backend_->ReleaseTexture(texture.deviceTexture);
  coverage_.erase(texture.deviceTexture);
  texture.deviceTexture = 0;
}

void RenderDevice::BindCommon(Texture& texture) {
  // A texture that is not resident is uploaded now; only a failed upload is reported, once.
  const bool failedBefore = texture.uploadFailed;
  if (!texture.UploadOnDemand() && !failedBefore)
    ReportError(W("Ошибка Bind"), W("Не вызван Upload текстуры #") + texture.id);
  // Becomes the current texture even when the upload failed and the handle is 0.
  currentTexture_ = texture.deviceTexture;
  SetTexture(currentTexture_);
}

void RenderDevice::BindTexture(Texture& texture) {
  BindCommon(texture);
  // Only a clampAddress of exactly 1 clamps; any other value wraps.
  uint32_t address = texture.clampAddress == 1 ? TexAddress::Clamp : TexAddress::Wrap;
  uint32_t filter = texture.linearFilter ? TexFilter::Linear : TexFilter::Point;
  SetStageState(StageState::AddressU, address);
  SetStageState(StageState::AddressV, address);
  SetStageState(StageState::MagFilter, filter);
  SetStageState(StageState::MinFilter, filter);
  SetStageState(StageState::ColorArg1, TexArg::Texture);
  SetStageState(StageState::MipFilter, TexFilter::None);
  SetStageState(StageState::TextureTransformFlags, TexTransform::Count2);
  SetStageState(StageState::AlphaOp, TexOp::Modulate);
  // A texture that is not modulated adds its colour to the vertex colour instead.
  SetStageState(StageState::ColorOp, texture.modulate ? TexOp::Modulate : TexOp::Add);
}

void RenderDevice::BindTextureAlpha(Texture& texture) {
  BindCommon(texture);
  uint32_t filter = texture.linearFilter ? TexFilter::Linear : TexFilter::Point;
  SetStageState(StageState::MagFilter, filter);
  SetStageState(StageState::MinFilter, filter);
  // The colour comes from the vertices and the texture's alpha shapes it. Address modes and
  // ColorOp keep their previous values.
  SetStageState(StageState::ColorArg1, TexArg::Diffuse);
  SetStageState(StageState::MipFilter, TexFilter::None);
  SetStageState(StageState::TextureTransformFlags, TexTransform::Count2);
  SetStageState(StageState::AlphaOp, TexOp::Modulate);
}

// ---- Vertex buffers ----

bool RenderDevice::CreateVertexBuffer(VertexBufferHandle& buffer, int count) {
  // The old buffer is released first, so a failed creation leaves the handle at 0.
  ReleaseVertexBuffer(buffer);
  if (!Ready() || count <= 0) return false;
  buffer = backend_->CreateVertexBuffer(count);
  if (buffer == 0) {
    ReportError(W("Ошибка"), "Can't create a vertex buffer of " + std::to_string(count) +
                                 " vertices.");
    return false;
  }
  return true;
}

void RenderDevice::ReleaseVertexBuffer(VertexBufferHandle& buffer) {
  if (buffer == 0) return;
  if (Ready()) backend_->ReleaseVertexBuffer(buffer);
  buffer = 0;
}

void RenderDevice::UploadVertices(Mesh& mesh) {
  if (!Ready() || mesh.vertexBuffer == 0) return;
  int count = mesh.vertexCount;
  // The count is the smallest of vertexCount, the buffer's capacity and the vertices held. For
  // example, 300, 256 and 200 upload 200.
  if (count > mesh.bufferCapacity) count = mesh.bufferCapacity;
  if (count > static_cast<int>(mesh.vertices.size())) count = static_cast<int>(mesh.vertices.size());
  if (count <= 0) return;
  if (!backend_->UploadVertexBuffer(mesh.vertexBuffer, mesh.vertices.data(), count))
    ReportError(W("Ошибка"), "Can't fill a vertex buffer.");
}

void RenderDevice::DrawTriangles(Mesh& mesh) {
  if (!Ready() || mesh.vertexBuffer == 0) return;
  int count = mesh.vertexCount < mesh.bufferCapacity ? mesh.vertexCount : mesh.bufferCapacity;
  // Rounded down to whole triangles: a count of 256 draws 255 vertices.
  count -= count % 3;
  if (count <= 0) return;
  // Mesh draws bypass the batch, so the collected quads are sent first to keep the drawing order.
  Flush();
  SendDrawStates(false, QuadPixels::Blended);
  // The world matrix is sent only when it, or what the back end last got, is not the identity.
  if (!backendWorldIdentity_ || !(world_ == Matrix::Identity())) {
    backend_->SetTransform(TransformKind::World, world_);
    backendWorldIdentity_ = world_ == Matrix::Identity();
  }
  backend_->DrawVertexBuffer(mesh.vertexBuffer, PrimitiveType::TriangleList, count);
}

void RenderDevice::DrawTriangleStrip(Mesh& mesh) {
  // Set before the device check, so the depth state holds even when nothing is drawn.
  SetRenderState(RenderState::ZEnable, 1);
  SetRenderState(RenderState::ZFunc, Cmp::LessEqual);
  if (!Ready()) return;
  // A strip of n triangles needs n + 2 vertices: 10 triangles use 12, all of which must be
  // present.
  int count = mesh.primitiveCount + 2;
  if (mesh.primitiveCount <= 0 || count > static_cast<int>(mesh.vertices.size())) return;
  Flush();
  SendDrawStates(false, QuadPixels::Blended);
  if (!backendWorldIdentity_ || !(world_ == Matrix::Identity())) {
    backend_->SetTransform(TransformKind::World, world_);
    backendWorldIdentity_ = world_ == Matrix::Identity();
  }
  backend_->DrawVertices(PrimitiveType::TriangleStrip, mesh.vertices.data(), count);
}
