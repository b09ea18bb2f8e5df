/*
 * Implements the render backend on fixed-function OpenGL. Render and stage states are stored in
 * two arrays indexed by enum, and Apply helpers turn them into GL state, so each helper re-sends
 * every value it depends on. Textures and vertex buffers live in maps keyed by their GL names. A
 * frame runs Clear, then draws that pass through PrepareDraw, then Present, which swaps and limits
 * the frames in flight. Create must succeed before Release deletes anything, and Create and Reset
 * both end in ApplyDefaults.
 */
#include "render/GlRenderBackend.h"

#include <cstdint>
#include <cstring>

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/GlSurface.h"
#include "platform/Letterbox.h"

namespace {

// The device's batches hold at most this many quads (longer lists are drawn in parts), so
// that every index fits in 16 bits.
constexpr int kMaxQuadsPerDraw = 4096;

// Turns a state enum into its index in render_ or stage_.
size_t I(RenderState s) { return static_cast<size_t>(s); }
size_t I(StageState s) { return static_cast<size_t>(s); }

// Leaves the matrix mode at mode, so callers that load another stack switch back to GL_MODELVIEW.
// glLoadMatrixf reads the 16 floats column by column, so the rows of m become OpenGL's columns: a
// row-vector matrix (v' = v M) keeps its meaning.
void LoadMatrix(GLenum mode, const Matrix& m) {
  glMatrixMode(mode);
  glLoadMatrixf(&m.m[0][0]);
}

}  // namespace

// Any factor code without a case becomes GL_ONE.
unsigned GlBlend(uint32_t factor) {
  switch (factor) {
    case Blend::Zero: return GL_ZERO;
    case Blend::One: return GL_ONE;
    case Blend::SrcAlpha: return GL_SRC_ALPHA;
    case Blend::InvSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
    case Blend::DestColor: return GL_DST_COLOR;
    default: return GL_ONE;
  }
}

// Any code without a case becomes GL_ALWAYS.
unsigned GlCompare(uint32_t cmp) {
  switch (cmp) {
    case Cmp::Never: return GL_NEVER;
    case Cmp::Less: return GL_LESS;
    case Cmp::Equal: return GL_EQUAL;
    case Cmp::LessEqual: return GL_LEQUAL;
    case Cmp::Greater: return GL_GREATER;
    case Cmp::NotEqual: return GL_NOTEQUAL;
    case Cmp::GreaterEqual: return GL_GEQUAL;
    default: return GL_ALWAYS;
  }
}

// The quad index table is built once here and shared by every QuadList draw.
GlRenderBackend::GlRenderBackend(Platform::GlSurface* surface)
    : surface_(surface),
      world_(Matrix::Identity()),
      view_(Matrix::Identity()),
      projection_(Matrix::Identity()),
      texture_(Matrix::Identity()) {
  // Two triangles per quad in the order a strip of (LL, LR, UL, UR) draws them.
  quadIndices_.resize(size_t(kMaxQuadsPerDraw) * 6);
  // Quad q uses vertices 4q..4q+3. For q = 1, b = 4 gives 4,5,6 and 6,5,7. The largest index,
  // 4*4095+3 = 16383, fits in uint16_t.
  for (uint32_t q = 0; q < uint32_t(kMaxQuadsPerDraw); ++q) {
    uint16_t* i = &quadIndices_[q * 6];
    const auto b = static_cast<uint16_t>(q * 4);
    i[0] = b, i[1] = b + 1, i[2] = b + 2;
    i[3] = b + 2, i[4] = b + 1, i[5] = b + 3;
  }
}

// The window's context may be gone by now: objects are deleted by Release, while it lives.
GlRenderBackend::~GlRenderBackend() = default;

// The boolean argument is not read.
bool GlRenderBackend::Create(bool, std::string& error) {
  if (!surface_ || !surface_->MakeCurrent()) {
    error = "the OpenGL context cannot be made current.";
    return false;
  }
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  int major = 0, minor = 0;
  // Versions compare as major*10+minor: "2.1" gives 21 and passes, "1.5" gives 15 and fails. A
  // version text that sscanf cannot read as two numbers also fails.
  if (!version || std::sscanf(version, "%d.%d", &major, &minor) != 2 ||
      major * 10 + minor < 21) {
    error = std::string("OpenGL 2.1 is required, the driver offers ") +
            (version ? version : "none") + ".";
    return false;
  }
  // Vertex colours are read as the bytes B, G, R, A of each ARGB word.
  const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  std::string list = extensions ? extensions : "";
  // From 3.2 on the extension is not looked for. Below 3.2 the substring search accepts any
  // prefix, such as GL_ARB_ or GL_EXT_.
  if (major * 10 + minor < 32 && list.find("_vertex_array_bgra") == std::string::npos) {
    error = "the driver cannot read BGRA vertex colours (GL_ARB_vertex_array_bgra).";
    return false;
  }
  // Set before ApplyDefaults, so Release deletes whatever is created from here on.
  created_ = true;
  ApplyDefaults();
  return true;
}

// Unlike Create, it does not check the version again. It makes the context current, re-applies
// defaults and re-reads the drawable size, and leaves created_ unchanged.
bool GlRenderBackend::Reset(bool, std::string& error) {
  if (!surface_ || !surface_->MakeCurrent()) {
    error = "the OpenGL context cannot be made current.";
    return false;
  }
  ApplyDefaults();
  return true;
}

void GlRenderBackend::ApplyDefaults() {
  // 4-byte alignment matches the rows of 32-bit BGRA pixels that CreateTexture uploads.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  // These three client arrays are the ones SetPointers fills for every draw.
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisable(GL_LIGHTING);
  glDisable(GL_DITHER);
  glShadeModel(GL_SMOOTH);
  glDisable(GL_DEPTH_TEST);
  // glDepthTestOn_ mirrors the GL switch, so PrepareDraw only toggles it on a change.
  glDepthTestOn_ = false;
  // Until the next Clear the depth content is unknown, so PrepareDraw may not skip the test.
  depthUntouched_ = false;
  glFrontFace(GL_CCW);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
  // Cached for ApplyViewport and for Clear's resize check.
  surface_->DrawableSize(drawableWidth_, drawableHeight_);
}

void GlRenderBackend::Release() {
  if (!created_) return;
  // The context is made current so that the deletions below go to it.
  if (surface_) surface_->MakeCurrent();
  ForgetFrameFences();
  for (auto& t : textures_) glDeleteTextures(1, &t.second.name);
  for (auto& b : buffers_) glDeleteBuffers(1, &b.second);
  textures_.clear();
  buffers_.clear();
  // With bound_ at 0, ApplySampling finds no record until SetTexture binds again. A second call
  // returns at once because created_ is false.
  bound_ = 0;
  created_ = false;
}

RenderBackend::DriverInfo GlRenderBackend::GetDriverInfo() {
  DriverInfo info;
  auto text = [](GLenum name) {
    const char* s = reinterpret_cast<const char*>(glGetString(name));
    return std::string(s ? s : "");
  };
  info.driver = text(GL_VENDOR);
  info.description = text(GL_RENDERER);
  // The first four numbers of the version text (for example "4.5 (Compatibility Profile)
  // Mesa 23.2.1" gives 4.5.23.2).
  std::string version = text(GL_VERSION);
  uint32_t numbers[4] = {0, 0, 0, 0};
  int found = 0;
  // Each run of digits is read by strtoul and then skipped, and any other character is skipped.
  // Numbers that are absent stay 0: "2.1" gives 2.1.0.0.
  for (size_t i = 0; i < version.size() && found < 4;) {
    if (version[i] >= '0' && version[i] <= '9') {
      numbers[found++] = uint32_t(std::strtoul(version.c_str() + i, nullptr, 10));
      while (i < version.size() && version[i] >= '0' && version[i] <= '9') ++i;
    } else {
      ++i;
    }
  }
  info.product = numbers[0], info.version = numbers[1];
  info.subversion = numbers[2], info.build = numbers[3];
  return info;
}

// ---- States ----

void GlRenderBackend::SetRenderState(RenderState state, uint32_t value) {
  // Stored before applying, because the Apply helpers read the arrays. States without a case are
  // only stored.
  render_[I(state)] = value;
  switch (state) {
    case RenderState::CullMode: ApplyCull(); break;
    case RenderState::Lighting:
      if (value) glEnable(GL_LIGHTING); else glDisable(GL_LIGHTING);
      break;
    // ApplyDepth sets only the mask and function. Whether the depth test is on is decided at draw
    // time by PrepareDraw.
    case RenderState::ZEnable:
    case RenderState::ZWriteEnable:
    case RenderState::ZFunc: ApplyDepth(); break;
    case RenderState::AlphaRef:
    case RenderState::AlphaTestEnable:
    case RenderState::AlphaFunc: ApplyAlphaTest(); break;
    case RenderState::AlphaBlendEnable:
    case RenderState::SrcBlend:
    case RenderState::DestBlend: ApplyBlend(); break;
    case RenderState::FogEnable:
    case RenderState::FogStart:
    case RenderState::FogEnd:
    case RenderState::FogTableMode:
    case RenderState::FogColor: ApplyFog(); break;
    default: break;
  }
}

void GlRenderBackend::ApplyCull() {
  // The cull modes name the turn a triangle makes as the viewer sees it on the screen. A
  // triangle that turns counter-clockwise on the screen does so in OpenGL's window space too
  // (y up there as on the screen): OpenGL's front faces. Clockwise ones are its back faces.
  uint32_t mode = render_[I(RenderState::CullMode)];
  // With glFrontFace(GL_CCW) from ApplyDefaults, CW culls GL_BACK and CCW culls GL_FRONT. Any
  // other mode turns culling off.
  if (mode == Cull::CW || mode == Cull::CCW) {
    glEnable(GL_CULL_FACE);
    glCullFace(mode == Cull::CW ? GL_BACK : GL_FRONT);
  } else {
    glDisable(GL_CULL_FACE);
  }
}

void GlRenderBackend::ApplyDepth() {
  glDepthMask(render_[I(RenderState::ZWriteEnable)] ? GL_TRUE : GL_FALSE);
  glDepthFunc(GlCompare(render_[I(RenderState::ZFunc)]));
}

void GlRenderBackend::ApplyAlphaTest() {
  if (!render_[I(RenderState::AlphaTestEnable)]) {
    glDisable(GL_ALPHA_TEST);
    return;
  }
  glEnable(GL_ALPHA_TEST);
  // Alpha is compared as a byte: "alpha >= ref" is "alpha > ref - 1/2" on 8-bit values.
  float ref = float(render_[I(RenderState::AlphaRef)] & 0xFF) / 255.0f;
  float half = 0.5f / 255.0f;
  switch (render_[I(RenderState::AlphaFunc)]) {
    case Cmp::GreaterEqual: glAlphaFunc(GL_GREATER, ref - half); break;
    case Cmp::Greater: glAlphaFunc(GL_GREATER, ref + half); break;
    case Cmp::Less: glAlphaFunc(GL_LESS, ref - half); break;
    case Cmp::LessEqual: glAlphaFunc(GL_LESS, ref + half); break;
    default: glAlphaFunc(GlCompare(render_[I(RenderState::AlphaFunc)]), ref); break;
  }
}

void GlRenderBackend::ApplyBlend() {
  if (render_[I(RenderState::AlphaBlendEnable)]) glEnable(GL_BLEND); else glDisable(GL_BLEND);
  // The factors are set even while blending is off, so they are in place once it is enabled.
  glBlendFunc(GlBlend(render_[I(RenderState::SrcBlend)]),
              GlBlend(render_[I(RenderState::DestBlend)]));
}

void GlRenderBackend::ApplyFog() {
  if (render_[I(RenderState::FogEnable)]) glEnable(GL_FOG); else glDisable(GL_FOG);
  // The mode is always linear. FogTableMode only triggers this refresh; its value is never read.
  glFogi(GL_FOG_MODE, GL_LINEAR);
  // FogStart and FogEnd hold float bit patterns, which BitsFloat turns back into floats.
  glFogf(GL_FOG_START, BitsFloat(render_[I(RenderState::FogStart)]));
  glFogf(GL_FOG_END, BitsFloat(render_[I(RenderState::FogEnd)]));
  uint32_t c = render_[I(RenderState::FogColor)];
  // ARGB word to RGBA floats: 0x80FF0000 gives (1, 0, 0, 0.502).
  GLfloat colour[4] = {float((c >> 16) & 0xFF) / 255.0f, float((c >> 8) & 0xFF) / 255.0f,
                       float(c & 0xFF) / 255.0f, float(c >> 24) / 255.0f};
  glFogfv(GL_FOG_COLOR, colour);
}

void GlRenderBackend::SetStageState(StageState state, uint32_t value) {
  stage_[I(state)] = value;
  switch (state) {
    case StageState::ColorOp:
    case StageState::ColorArg1:
    case StageState::AlphaOp: ApplyTextureEnv(); break;
    case StageState::TextureTransformFlags: ApplyTextureMatrix(); break;
    // Every stage state without its own case, including AddressU, MagFilter and MinFilter,
    // refreshes the bound texture's sampling.
    default: ApplySampling(); break;
  }
}

void GlRenderBackend::ApplyTextureEnv() {
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
  uint32_t colourOp = stage_[I(StageState::ColorOp)];
  // ColorArg1 == Diffuse takes precedence over ColorOp.
  if (stage_[I(StageState::ColorArg1)] == TexArg::Diffuse) {
    // Alpha-only: the colour is the vertex colour.
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_REPLACE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, GL_PRIMARY_COLOR);
  } else if (colourOp == TexOp::Add) {
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_ADD);  // saturated
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, GL_TEXTURE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB, GL_PRIMARY_COLOR);
  } else if (colourOp == TexOp::SelectArg1) {
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_REPLACE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, GL_TEXTURE);
  } else if (colourOp == TexOp::Disable) {
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_REPLACE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, GL_PRIMARY_COLOR);
  } else {
    // Any other colour op multiplies the texture by the vertex colour.
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_MODULATE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, GL_TEXTURE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB, GL_PRIMARY_COLOR);
  }
  glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
  glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB, GL_SRC_COLOR);
  uint32_t alphaOp = stage_[I(StageState::AlphaOp)];
  if (alphaOp == TexOp::Modulate) {
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_MODULATE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA, GL_TEXTURE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_ALPHA, GL_PRIMARY_COLOR);
  } else if (alphaOp == TexOp::Add) {
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_ADD);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA, GL_TEXTURE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_ALPHA, GL_PRIMARY_COLOR);
  } else if (alphaOp == TexOp::Disable) {
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_REPLACE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA, GL_PRIMARY_COLOR);
  } else {
    // Any other alpha op takes the texture's alpha alone.
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_REPLACE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA, GL_TEXTURE);
  }
  glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
  glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_ALPHA, GL_SRC_ALPHA);
}

void GlRenderBackend::ApplySampling() {
  // Sampling lives in the texture object under OpenGL: set it on the bound texture when it
  // differs from what that texture already has.
  auto it = textures_.find(bound_);
  if (it == textures_.end()) return;
  TextureRecord& t = it->second;
  // Only AddressU is read, and it sets both S and T. Each record keeps the last values set, so
  // calls that change nothing skip glTexParameteri.
  int wrap = stage_[I(StageState::AddressU)] == TexAddress::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
  int mag = stage_[I(StageState::MagFilter)] == TexFilter::Linear ? GL_LINEAR : GL_NEAREST;
  int min = stage_[I(StageState::MinFilter)] == TexFilter::Linear ? GL_LINEAR : GL_NEAREST;
  if (t.wrap != wrap) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    t.wrap = wrap;
  }
  if (t.magFilter != mag) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    t.magFilter = mag;
  }
  if (t.minFilter != min) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    t.minFilter = min;
  }
}

void GlRenderBackend::SetTexture(TextureHandle texture) {
  auto it = textures_.find(texture);
  // An unknown handle, 0 included, turns texturing off.
  if (it == textures_.end()) {
    // No texture: the vertex colour alone.
    bound_ = 0;
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
    return;
  }
  bound_ = texture;
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, it->second.name);
  // Sampling is stored per texture object, so the stage's values are applied again to the texture
  // just bound.
  ApplySampling();
}

void GlRenderBackend::SetTransform(TransformKind kind, const Matrix& matrix) {
  switch (kind) {
    // World and view are combined into one modelview matrix. Only texture stage 0 has a matrix.
    case TransformKind::World: world_ = matrix; ApplyModelView(); break;
    case TransformKind::View: view_ = matrix; ApplyModelView(); break;
    case TransformKind::Projection: projection_ = matrix; ApplyProjection(); break;
    case TransformKind::Texture0: texture_ = matrix; ApplyTextureMatrix(); break;
  }
}

// With row vectors, world applies first and view second.
void GlRenderBackend::ApplyModelView() { LoadMatrix(GL_MODELVIEW, world_ * view_); }

void GlRenderBackend::ApplyProjection() {
  // Clip-space depth 0..w becomes OpenGL's -w..w: z' = 2z - w.
  Matrix toGl = Matrix::Identity();
  // z' = 2z - w maps clip z = 0 to -w and z = w to w. LoadMatrix leaves GL_PROJECTION current,
  // hence the switch back below.
  toGl.m[2][2] = 2.0f;
  toGl.m[3][2] = -1.0f;
  LoadMatrix(GL_PROJECTION, projection_ * toGl);
  glMatrixMode(GL_MODELVIEW);
}

void GlRenderBackend::ApplyTextureMatrix() {
  // Two texture coordinates take their offset from the third row (u' = u m00 + v m10 + m20);
  // OpenGL's (s, t, 0, 1) takes it from the fourth.
  Matrix m = Matrix::Identity();
  // Any other flag leaves the identity, so coordinates pass unchanged. With Count2, an offset of
  // 0.5 in m20 moves to m30 and gives s' = s + 0.5.
  if (stage_[I(StageState::TextureTransformFlags)] == TexTransform::Count2) {
    m.m[0][0] = texture_.m[0][0], m.m[0][1] = texture_.m[0][1];
    m.m[1][0] = texture_.m[1][0], m.m[1][1] = texture_.m[1][1];
    m.m[3][0] = texture_.m[2][0], m.m[3][1] = texture_.m[2][1];
  }
  LoadMatrix(GL_TEXTURE, m);
  glMatrixMode(GL_MODELVIEW);
}

void GlRenderBackend::SetViewport(const Viewport& viewport) {
  viewport_ = viewport;
  ApplyViewport();
}

void GlRenderBackend::ApplyViewport() {
  // Logical top-left rectangle -> letter-boxed drawable pixels, bottom-left origin.
  Platform::ViewRect view = Platform::LetterboxRect(drawableWidth_, drawableHeight_);
  float s = view.scale;
  // The logical viewport is scaled and rounded, then shifted into the letterbox. With scale 1.5,
  // view (0, 60) and viewport (10, 20, 100, 50): x = 15, top = 90, w = 150, h = 75. On a
  // 1080-pixel drawable, y = 1080-165 = 915.
  int x = view.x + int(viewport_.x * s + 0.5f);
  int top = view.y + int(viewport_.y * s + 0.5f);
  int w = int(viewport_.width * s + 0.5f);
  int h = int(viewport_.height * s + 0.5f);
  glViewport(x, drawableHeight_ - (top + h), w, h);
  glDepthRange(viewport_.minZ, viewport_.maxZ);
}

// ---- Frames ----

void GlRenderBackend::BeginScene() {}

void GlRenderBackend::Clear(uint32_t argb, float depth) {
  int w = 0, h = 0;
  surface_->DrawableSize(w, h);
  // The drawable size is checked on every Clear, so a resize updates the viewport before clearing.
  if (w != drawableWidth_ || h != drawableHeight_) {
    drawableWidth_ = w, drawableHeight_ = h;
    ApplyViewport();
  }
  Platform::ViewRect view = Platform::LetterboxRect(w, h);
  if (view.x > 0 || view.y > 0) {
    // The bars around the letter-boxed view stay black.
    glClearColor(0, 0, 0, 1);
    glDisable(GL_SCISSOR_TEST);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  // The current GL viewport becomes the scissor in ClearView, so only the view gets the clear
  // colour, while the bars stay black.
  glGetIntegerv(GL_VIEWPORT, viewScissor_);
  glClearColor(float((argb >> 16) & 0xFF) / 255.0f, float((argb >> 8) & 0xFF) / 255.0f,
               float(argb & 0xFF) / 255.0f, float(argb >> 24) / 255.0f);
  depthClearValue_ = depth;
  // When lazyDepthClear_ is set, the depth clear waits for the first draw that uses depth (see
  // PrepareDraw).
  depthClearPending_ = lazyDepthClear_;
  ClearView(lazyDepthClear_ ? GL_COLOR_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // A depth of 1 or more is the far value: a fragment compared with LessEqual against it always
  // passes.
  depthUntouched_ = depth >= 1.0f;
}

void GlRenderBackend::ClearView(unsigned mask) {
  glEnable(GL_SCISSOR_TEST);
  glScissor(viewScissor_[0], viewScissor_[1], viewScissor_[2], viewScissor_[3]);
  // glClear respects the depth mask, so writes are enabled for the clear and restored to
  // ZWriteEnable afterwards.
  glDepthMask(GL_TRUE);
  glClearDepth(depthClearValue_);
  glClear(mask);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(render_[I(RenderState::ZWriteEnable)] ? GL_TRUE : GL_FALSE);
}

void GlRenderBackend::Present() {
  surface_->SwapBuffers();
  // Waiting after the swap keeps the CPU at most kMaxFramesInFlight frames ahead.
  WaitForOlderFrames();
}

void GlRenderBackend::WaitForOlderFrames() {
  // Without fences the driver decides; one frame in flight is the safe bound then.
  if (!HasFences()) {
    glFinish();
    return;
  }
  framesInFlight_.push_back(glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0));
  // Each wait is bounded by kFenceWaitNanoseconds. The flush bit sends the fence to the GPU so the
  // wait can end, and the fence is deleted whether or not it signalled.
  while (framesInFlight_.size() > kMaxFramesInFlight) {
    GLsync oldest = framesInFlight_.front();
    framesInFlight_.pop_front();
    glClientWaitSync(oldest, GL_SYNC_FLUSH_COMMANDS_BIT, kFenceWaitNanoseconds);
    glDeleteSync(oldest);
  }
}

bool GlRenderBackend::HasFences() {
  // Probed once per context; ForgetFrameFences makes the next call probe again.
  if (fencesKnown_) return fences_;
  fencesKnown_ = true;
  GLint major = 0, minor = 0;
  glGetIntegerv(GL_MAJOR_VERSION, &major);
  glGetIntegerv(GL_MINOR_VERSION, &minor);
  // Drains any error these queries raise, such as on contexts older than 3.0. There the extension
  // string decides.
  while (glGetError() != GL_NO_ERROR) {
  }
  const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  fences_ = major > 3 || (major == 3 && minor >= 2) ||
            (extensions && std::strstr(extensions, "GL_ARB_sync"));
  return fences_;
}

void GlRenderBackend::ForgetFrameFences() {
  // Pending fences are deleted without waiting for them.
  for (GLsync fence : framesInFlight_) glDeleteSync(fence);
  framesInFlight_.clear();
  fencesKnown_ = false;
}

// ---- Textures ----

TextureHandle GlRenderBackend::CreateTexture(int width, int height, bool hasAlpha,
                                             const uint8_t* pixels, int rowPixels) {
  // Rejects empty sizes, null pixels and any side above the driver's maximum.
  if (width <= 0 || height <= 0 || !pixels) return 0;
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  if (width > maxSize || height > maxSize) return 0;
  // Old errors are drained so the check after the upload sees only this upload's errors.
  while (glGetError() != GL_NO_ERROR) {
  }
  TextureRecord record;
  glGenTextures(1, &record.name);
  glBindTexture(GL_TEXTURE_2D, record.name);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // rowPixels is the source row stride in pixels. It is reset to 0 afterwards so later uploads
  // read tightly packed rows.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, rowPixels);
  // Only level 0 exists, so the texture is complete without mipmaps.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  // Without alpha the texture samples alpha 1.
  glTexImage2D(GL_TEXTURE_2D, 0, hasAlpha ? GL_RGBA8 : GL_RGB8, width, height, 0, GL_BGRA,
               GL_UNSIGNED_BYTE, pixels);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  bool failed = glGetError() != GL_NO_ERROR;
  // Restore the stage's binding.
  auto bound = textures_.find(bound_);
  glBindTexture(GL_TEXTURE_2D, bound == textures_.end() ? 0 : bound->second.name);
  if (failed) {
    glDeleteTextures(1, &record.name);
    return 0;
  }
  // The handle is the GL texture name.
  TextureHandle handle = record.name;
  textures_[handle] = record;
  return handle;
}

void GlRenderBackend::ReleaseTexture(TextureHandle texture) {
  auto it = textures_.find(texture);
  if (it == textures_.end()) return;
  // Unbinding first keeps bound_ from naming a deleted texture.
  if (bound_ == texture) SetTexture(0);
  glDeleteTextures(1, &it->second.name);
  textures_.erase(it);
}

bool GlRenderBackend::CopyableViewportSize(int& width, int& height) const {
  GLint box[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, box);
  // These are the scaled drawable pixels of the GL viewport, not the logical viewport size.
  width = box[2], height = box[3];
  return width > 0 && height > 0;
}

bool GlRenderBackend::CopyViewportToTexture(TextureHandle texture) {
  auto it = textures_.find(texture);
  if (it == textures_.end()) return false;
  while (glGetError() != GL_NO_ERROR) {
  }
  GLint box[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, box);
  glBindTexture(GL_TEXTURE_2D, it->second.name);
  // Copies into level 0 at the origin. A texture smaller than the box raises a GL error, and the
  // function then answers false.
  glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, box[0], box[1], box[2], box[3]);
  const bool copied = glGetError() == GL_NO_ERROR;
  auto bound = textures_.find(bound_);
  glBindTexture(GL_TEXTURE_2D, bound == textures_.end() ? 0 : bound->second.name);
  return copied;
}

// ---- Vertex buffers and drawing ----

VertexBufferHandle GlRenderBackend::CreateVertexBuffer(int vertexCount) {
  // Storage for vertexCount DrawVertex records is allocated without data. The GL name serves as
  // the handle and maps to itself in buffers_.
  if (vertexCount <= 0) return 0;
  while (glGetError() != GL_NO_ERROR) {
  }
  GLuint name = 0;
  glGenBuffers(1, &name);
  glBindBuffer(GL_ARRAY_BUFFER, name);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertexCount) * sizeof(DrawVertex), nullptr,
               GL_DYNAMIC_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  if (glGetError() != GL_NO_ERROR) {
    glDeleteBuffers(1, &name);
    return 0;
  }
  buffers_[name] = name;
  return name;
}

bool GlRenderBackend::UploadVertexBuffer(VertexBufferHandle buffer, const DrawVertex* vertices,
                                         int count) {
  auto it = buffers_.find(buffer);
  if (it == buffers_.end() || count <= 0) return false;
  while (glGetError() != GL_NO_ERROR) {
  }
  glBindBuffer(GL_ARRAY_BUFFER, it->second);
  // Writes from offset 0. A count beyond the allocated size raises a GL error and gives false.
  glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(count) * sizeof(DrawVertex), vertices);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  return glGetError() == GL_NO_ERROR;
}

void GlRenderBackend::ReleaseVertexBuffer(VertexBufferHandle buffer) {
  auto it = buffers_.find(buffer);
  if (it == buffers_.end()) return;
  glDeleteBuffers(1, &it->second);
  buffers_.erase(it);
}

void GlRenderBackend::PrepareDraw() {
  bool zEnable = render_[I(RenderState::ZEnable)] != 0;
  // Depth writes count only while ZEnable is on.
  bool zWrite = zEnable && render_[I(RenderState::ZWriteEnable)] != 0;
  uint32_t func = render_[I(RenderState::ZFunc)];
  // Depth still holds the far value from Clear and nothing writes to it, so LessEqual or Always
  // would pass every fragment and the test can stay off. A writing draw always turns the test on,
  // which OpenGL needs for writes.
  bool alwaysPasses = depthUntouched_ && !zWrite && (func == Cmp::LessEqual || func == Cmp::Always);
  bool testOn = zEnable && !alwaysPasses;
  // The deferred depth clear runs at the first draw that tests or writes depth. A 2D pass with
  // writes off and LessEqual after Clear(c, 1) never clears or tests depth.
  if ((testOn || zWrite) && depthClearPending_) {
    depthClearPending_ = false;
    ClearView(GL_DEPTH_BUFFER_BIT);
  }
  if (testOn != glDepthTestOn_) {
    if (testOn) glEnable(GL_DEPTH_TEST); else glDisable(GL_DEPTH_TEST);
    glDepthTestOn_ = testOn;
  }
  if (zWrite) depthUntouched_ = false;
}

void GlRenderBackend::SetPointers(const DrawVertex* base) {
  // With a vertex buffer bound, base is null and the "pointers" are offsets into it: they
  // are summed as integers (an offset added to a null pointer is undefined).
  const uintptr_t p = reinterpret_cast<uintptr_t>(base);
  // DrawVertex layout as read here: three floats for position at 0, four colour bytes at 12 and
  // two floats for texture coordinates at 16. GL_BGRA as the colour size needs the BGRA support
  // that Create checks for.
  glVertexPointer(3, GL_FLOAT, sizeof(DrawVertex), reinterpret_cast<const void*>(p));
  glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, sizeof(DrawVertex),
                 reinterpret_cast<const void*>(p + 12));
  glTexCoordPointer(2, GL_FLOAT, sizeof(DrawVertex), reinterpret_cast<const void*>(p + 16));
}

void GlRenderBackend::DrawVertexBuffer(VertexBufferHandle buffer, PrimitiveType type,
                                       int vertexCount) {
  auto it = buffers_.find(buffer);
  if (it == buffers_.end() || vertexCount <= 0) return;
  PrepareDraw();
  glBindBuffer(GL_ARRAY_BUFFER, it->second);
  SetPointers(nullptr);
  // Every other type is drawn as a triangle list. A trailing partial triangle is dropped: 8
  // vertices draw 6.
  if (type == PrimitiveType::TriangleStrip)
    glDrawArrays(GL_TRIANGLE_STRIP, 0, vertexCount);
  else
    glDrawArrays(GL_TRIANGLES, 0, vertexCount - vertexCount % 3);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void GlRenderBackend::DrawVertices(PrimitiveType type, const DrawVertex* vertices, int count) {
  // Vertices come from client memory, since no array buffer stays bound after the other calls.
  if (!vertices || count <= 0) return;
  PrepareDraw();
  switch (type) {
    case PrimitiveType::TriangleList:
      SetPointers(vertices);
      glDrawArrays(GL_TRIANGLES, 0, count - count % 3);
      break;
    case PrimitiveType::TriangleStrip:
      SetPointers(vertices);
      glDrawArrays(GL_TRIANGLE_STRIP, 0, count);
      break;
    // Leftover vertices are ignored: 10 vertices draw 2 quads. 10000 quads go in parts of 4096,
    // 4096 and 1808. Each part points the arrays at its first vertex, so the shared indices start
    // again at 0.
    case PrimitiveType::QuadList:
      // The shared index list covers kMaxQuadsPerDraw quads: send longer lists in parts.
      for (int first = 0; first < count / 4; first += kMaxQuadsPerDraw) {
        int n = count / 4 - first;
        if (n > kMaxQuadsPerDraw) n = kMaxQuadsPerDraw;
        SetPointers(vertices + first * 4);
        glDrawElements(GL_TRIANGLES, n * 6, GL_UNSIGNED_SHORT, quadIndices_.data());
      }
      break;
  }
}
