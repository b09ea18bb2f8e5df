/*
 * Records one frame of what the program's render device hands its back end, then replays it
 * through bare OpenGL so the replay can be timed and each draw's written pixels counted.
 * TapTheDevice installs a RecordingTap as the device's back end before the program starts. The tap
 * forwards every call to a GlRenderBackend and mirrors the latest states, transforms, texture and
 * viewport. After Record() it copies the draws from the next Clear to the next Present into a
 * Frame. A FloorPlayer built on that Frame uploads the vertices once, and on each Draw sends only
 * the state that differs from the draw before; Restore must then resend the mirrored state to the
 * back end. PixelFloor times a bare pixel count, and TextureNames labels texture handles for the
 * fill report.
 */
#pragma once
// The floor of a frame: what the render device handed its back end for one frame (every
// draw with its vertices, texture, states, transforms and viewport), recorded in front of
// the real back end, then drawn again through the plainest OpenGL path there is: all the
// frame's vertices in one buffer, one draw call per recorded draw, only the states that
// change between them set. The same pixels with the same textures and blend states, without
// the program's own work; its time is what a screen's frame cannot go below on this renderer
// without drawing fewer pixels. Also counts the pixels each draw writes (an occlusion query
// a draw), to show where a frame's fill goes.
#include <GL/gl.h>
#include <GL/glext.h>
#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "kernel/Application.h"
#include "render/GlRenderBackend.h"
#include "render/RenderBackend.h"
#include "render/RenderDevice.h"
#include "render/ResourceManager.h"

namespace frame_floor {

// User plus system CPU time of the whole process, in seconds; the microsecond parts are summed
// before dividing, so a sum above one million still comes out right.
inline double ProcessCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Either a draw, whose vertices are frame.vertices[first, first + count) with a full copy of the
// states at draw time, or a viewport copy marked by a nonzero copyTo, which keeps count 0.
struct RecordedDraw {
  GLenum mode = GL_TRIANGLES;  // quads arrive as triangles
  int first = 0, count = 0;    // in the frame's vertex list
  TextureHandle texture = 0;
  std::array<uint32_t, size_t(RenderState::Count)> render{};
  std::array<uint32_t, size_t(StageState::Count)> stage{};
  // Already combined for fixed-function OpenGL: modelView is world times view, projection carries
  // the depth remap, and textureMatrix stays identity unless a two-coordinate texture transform
  // was on.
  Matrix modelView, projection, textureMatrix;
  // The viewport as OpenGL holds it (x, y, width, height), read back from GL rather than taken
  // from the device's Viewport.
  std::array<int, 4> viewport{};
  // Not a draw: the viewport's pixels copied into this texture (the device draws them again).
  TextureHandle copyTo = 0;
};

// clearColour is the ARGB value given to the Clear that started the recording; vertices holds
// every recorded draw's vertices end to end, with quads already split into triangles.
struct Frame {
  uint32_t clearColour = 0;
  float clearDepth = 1.0f;
  std::vector<DrawVertex> vertices;
  std::vector<RecordedDraw> draws;
};

// Passes every call on to the program's OpenGL back end, made over the main window when the
// device is created; between Record() and the next Present it also keeps what the frame
// drew.
class RecordingTap : public RenderBackend {
 public:
  // Identity transforms, so that Restore sends usable matrices even if the program never set one.
  RecordingTap() { world_ = view_ = projection_ = texture_ = Matrix::Identity(); }

  // The next whole frame (from its clear to its present) is kept.
  void Record() { armed_ = true, recorded_ = false; }
  bool Recorded() const { return recorded_; }
  const Frame& LastFrame() const { return frame_; }
  // Valid only after Create has made the inner back end; before that inner_ is null.
  RenderBackend& Inner() { return *inner_; }

  // Sends the states as they stand again: after the floor drew with OpenGL directly.
  void Restore() {
    // Values never set are the zero-initialised mirrors, and those are what get sent.
    for (size_t i = 0; i < render_.size(); ++i)
      inner_->SetRenderState(RenderState(i), render_[i]);
    for (size_t i = 0; i < stage_.size(); ++i) inner_->SetStageState(StageState(i), stage_[i]);
    inner_->SetTexture(texture0_);
    inner_->SetTransform(TransformKind::World, world_);
    inner_->SetTransform(TransformKind::View, view_);
    inner_->SetTransform(TransformKind::Projection, projection_);
    inner_->SetTransform(TransformKind::Texture0, texture_);
    inner_->SetViewport(viewport_);
  }

  // The real back end is built here rather than in the constructor, because the tap is installed
  // before the application and its window exist; with no main window, creation fails with a
  // message and inner_ stays null.
  bool Create(bool windowed, std::string& error) override {
    Application* app = TheApplication();
    if (!app || !app->MainWindow()) {
      error = "no main window.";
      return false;
    }
    inner_ = std::make_unique<GlRenderBackend>(app->MainWindow());
    return inner_->Create(windowed, error);
  }
  // These forwarding calls assume Create succeeded; only Release checks inner_.
  bool Reset(bool windowed, std::string& error) override { return inner_->Reset(windowed, error); }
  Cooperation CooperativeLevel() override { return inner_->CooperativeLevel(); }
  void Release() override {
    if (inner_) inner_->Release();
  }
  DriverInfo GetDriverInfo() override { return inner_->GetDriverInfo(); }

  // Each setter updates its mirror first and then forwards, so the mirrors hold the last values
  // the back end was given.
  void SetRenderState(RenderState s, uint32_t v) override {
    render_[size_t(s)] = v;
    inner_->SetRenderState(s, v);
  }
  void SetStageState(StageState s, uint32_t v) override {
    stage_[size_t(s)] = v;
    inner_->SetStageState(s, v);
  }
  void SetTexture(TextureHandle t) override {
    texture0_ = t;
    inner_->SetTexture(t);
  }
  void SetTransform(TransformKind kind, const Matrix& m) override {
    switch (kind) {
      case TransformKind::World: world_ = m; break;
      case TransformKind::View: view_ = m; break;
      case TransformKind::Projection: projection_ = m; break;
      case TransformKind::Texture0: texture_ = m; break;
    }
    inner_->SetTransform(kind, m);
  }
  void SetViewport(const Viewport& v) override {
    viewport_ = v;
    inner_->SetViewport(v);
    // The inner back end turns the device viewport into GL numbers, so the resulting GL viewport
    // is read back and kept for the draws that follow.
    glGetIntegerv(GL_VIEWPORT, glViewport_.data());
  }

  void Clear(uint32_t argb, float depth) override {
    inner_->Clear(argb, depth);
    // Read again after the clear, so draws recorded before any SetViewport in the frame still
    // carry the GL viewport in force.
    glGetIntegerv(GL_VIEWPORT, glViewport_.data());
    // Only an armed Clear starts a fresh Frame; a second Clear in the same frame finds armed_
    // already false and does not restart the recording.
    if (armed_) {
      armed_ = false;
      recording_ = true;
      frame_ = Frame{};
      frame_.clearColour = argb;
      frame_.clearDepth = depth;
    }
  }
  void SetLazyDepthClear(bool on) override { inner_->SetLazyDepthClear(on); }
  void BeginScene() override { inner_->BeginScene(); }
  void EndScene() override { inner_->EndScene(); }
  void Present() override {
    // Recorded() stays true from this Present until Record() is called again.
    if (recording_) recording_ = false, recorded_ = true;
    inner_->Present();
  }

  TextureHandle CreateTexture(int w, int h, bool alpha, const uint8_t* pixels, int row) override {
    return inner_->CreateTexture(w, h, alpha, pixels, row);
  }
  void ReleaseTexture(TextureHandle t) override { inner_->ReleaseTexture(t); }

  VertexBufferHandle CreateVertexBuffer(int count) override {
    return inner_->CreateVertexBuffer(count);
  }
  bool UploadVertexBuffer(VertexBufferHandle b, const DrawVertex* v, int count) override {
    // A CPU copy of each uploaded buffer lets later DrawVertexBuffer calls be recorded; a buffer
    // drawn without ever being uploaded through the tap is forwarded but left out of the frame.
    buffers_[b].assign(v, v + count);
    return inner_->UploadVertexBuffer(b, v, count);
  }
  void ReleaseVertexBuffer(VertexBufferHandle b) override {
    buffers_.erase(b);
    inner_->ReleaseVertexBuffer(b);
  }
  void DrawVertexBuffer(VertexBufferHandle b, PrimitiveType type, int count) override {
    // The count is capped at the copy's size: drawing 12 from a buffer uploaded with 8 records
    // only 8.
    if (recording_) {
      auto it = buffers_.find(b);
      if (it != buffers_.end())
        Keep(type, it->second.data(), std::min(count, int(it->second.size())));
    }
    inner_->DrawVertexBuffer(b, type, count);
  }
  void DrawVertices(PrimitiveType type, const DrawVertex* v, int count) override {
    if (recording_) Keep(type, v, count);
    inner_->DrawVertices(type, v, count);
  }
  bool CopyableViewportSize(int& width, int& height) const override {
    return inner_->CopyableViewportSize(width, height);
  }
  bool CopyViewportToTexture(TextureHandle t) override {
    // The copy is recorded in draw order with the current GL viewport, so the replay copies the
    // same region at the same point between draws.
    if (recording_) {
      RecordedDraw copy;
      copy.first = int(frame_.vertices.size());
      copy.copyTo = t;
      copy.viewport = glViewport_;
      frame_.draws.push_back(copy);
    }
    return inner_->CopyViewportToTexture(t);
  }

 private:
  // Appends the vertices in a form OpenGL can draw. A quad list of 10 yields two quads, each split
  // into the triangles 0-1-2 and 2-1-3, for 12 vertices, and the trailing 2 are dropped. A
  // triangle list of 7 keeps 6, other types keep all count vertices, and only a triangle strip
  // changes the mode.
  void Keep(PrimitiveType type, const DrawVertex* v, int count) {
    RecordedDraw d;
    d.first = int(frame_.vertices.size());
    if (type == PrimitiveType::QuadList) {
      static const int kCorners[6] = {0, 1, 2, 2, 1, 3};
      for (int q = 0; q + 4 <= count; q += 4)
        for (int c : kCorners) frame_.vertices.push_back(v[q + c]);
    } else {
      const int n = type == PrimitiveType::TriangleList ? count - count % 3 : count;
      frame_.vertices.insert(frame_.vertices.end(), v, v + n);
      if (type == PrimitiveType::TriangleStrip) d.mode = GL_TRIANGLE_STRIP;
    }
    d.count = int(frame_.vertices.size()) - d.first;
    // A draw left with no vertices, such as a quad list of 3, is not recorded.
    if (d.count == 0) return;
    // States and transforms are copied at draw time, so later setter calls do not change this
    // entry.
    d.texture = texture0_;
    d.render = render_;
    d.stage = stage_;
    d.modelView = world_ * view_;
    // The device's depth 0..w becomes OpenGL's -w..w.
    Matrix toGl = Matrix::Identity();
    // With the matrix applied on the right, z becomes 2z − w: z = 0 gives −w and z = w gives w.
    toGl.m[2][2] = 2.0f;
    toGl.m[3][2] = -1.0f;
    d.projection = projection_ * toGl;
    d.textureMatrix = Matrix::Identity();
    // The 2D texture transform keeps its linear part in rows 0 and 1 and its translation in row 2;
    // the translation is moved to row 3, where a 4x4 matrix applies it to a coordinate whose w is
    // 1.
    if (stage_[size_t(StageState::TextureTransformFlags)] == TexTransform::Count2) {
      Matrix& m = d.textureMatrix;
      m.m[0][0] = texture_.m[0][0], m.m[0][1] = texture_.m[0][1];
      m.m[1][0] = texture_.m[1][0], m.m[1][1] = texture_.m[1][1];
      m.m[3][0] = texture_.m[2][0], m.m[3][1] = texture_.m[2][1];
    }
    d.viewport = glViewport_;
    frame_.draws.push_back(d);
  }

  std::unique_ptr<RenderBackend> inner_;
  std::array<uint32_t, size_t(RenderState::Count)> render_{};
  std::array<uint32_t, size_t(StageState::Count)> stage_{};
  TextureHandle texture0_ = 0;
  Matrix world_, view_, projection_, texture_;
  Viewport viewport_;
  std::array<int, 4> glViewport_{};
  std::unordered_map<VertexBufferHandle, std::vector<DrawVertex>> buffers_;
  bool armed_ = false, recording_ = false, recorded_ = false;
  Frame frame_;
};

// Installs a tap as the back end the program's device is made with (before the program
// starts) and answers it.
inline RecordingTap& TapTheDevice() {
  // Created once and handed to the device, which owns it; the static raw pointer makes later calls
  // return the same tap without making another back end.
  static RecordingTap* tap = nullptr;
  if (!tap) {
    auto made = std::make_unique<RecordingTap>();
    tap = made.get();
    GetRenderDevice().SetBackend(std::move(made));
  }
  return *tap;
}

// Draws a recorded frame with OpenGL alone.
// A buffer holding the vertices, as the device's draws read them.
inline GLuint UploadDrawVertices(const std::vector<DrawVertex>& vertices) {
  GLuint buffer = 0;
  glGenBuffers(1, &buffer);
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  // GL_STATIC_DRAW, since the recorded vertices do not change after recording; the binding is
  // cleared so callers bind the buffer themselves.
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(DrawVertex)),
               vertices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  return buffer;
}

// Binds the buffer and points position, colour and texture coordinates into its vertices.
inline void PointAtDrawVertices(GLuint buffer) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  // Offsets into DrawVertex: three position floats at 0, a four-byte colour at 12 read in BGRA
  // byte order, and two texture floats at 16; the stride is the whole vertex.
  glVertexPointer(3, GL_FLOAT, sizeof(DrawVertex), reinterpret_cast<const void*>(0));
  glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, sizeof(DrawVertex), reinterpret_cast<const void*>(12));
  glTexCoordPointer(2, GL_FLOAT, sizeof(DrawVertex), reinterpret_cast<const void*>(16));
}

// Keeps a reference to the Frame, so the frame must outlive the player; it needs a current GL
// context for its whole life, because it creates and deletes a buffer and queries.
class FloorPlayer {
 public:
  explicit FloorPlayer(const Frame& frame) : frame_(frame) {
    // Draw clears the depth buffer if any draw enables depth testing or writing; otherwise it
    // clears only colour.
    for (const RecordedDraw& d : frame.draws)
      if (d.render[size_t(RenderState::ZEnable)] || d.render[size_t(RenderState::ZWriteEnable)])
        usesDepth_ = true;
    buffer_ = UploadDrawVertices(frame.vertices);
    // One query per recorded entry, copies included, so Written() lines up index by index with
    // frame.draws.
    queries_.resize(frame.draws.size());
    if (!queries_.empty()) glGenQueries(GLsizei(queries_.size()), queries_.data());
  }
  ~FloorPlayer() {
    glDeleteBuffers(1, &buffer_);
    if (!queries_.empty()) glDeleteQueries(GLsizei(queries_.size()), queries_.data());
  }

  // One frame; with counting, the pixels each draw wrote come back in written().
  void Draw(bool count = false) {
    // Pushing all server and client attributes lets Draw restore enables, blending, the texture
    // environment and the pointers; matrices are not among them and stay as the last draw loaded
    // them.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    glDisable(GL_SCISSOR_TEST);
    const uint32_t c = frame_.clearColour;
    // The clear colour is unpacked from ARGB: red from bits 16 to 23, green from 8 to 15, blue
    // from 0 to 7, alpha from 24 to 31.
    glClearColor(float((c >> 16) & 0xFF) / 255.0f, float((c >> 8) & 0xFF) / 255.0f,
                 float(c & 0xFF) / 255.0f, float(c >> 24) / 255.0f);
    glClearDepth(frame_.clearDepth);
    // Depth writes must be on for the depth clear to take effect.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | (usesDepth_ ? GL_DEPTH_BUFFER_BIT : 0));
    glDisable(GL_LIGHTING);
    glDisable(GL_DITHER);
    // The combine mode is set once a frame; ApplyTextureEnv changes only its sources and operands.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    PointAtDrawVertices(buffer_);
    // The caches are reset because the previous Draw's glPopAttrib undid what they describe; the
    // first draw therefore sends every state.
    set_ = Applied{};
    depthWritten_ = false;
    for (size_t i = 0; i < frame_.draws.size(); ++i) {
      const RecordedDraw& d = frame_.draws[i];
      if (d.copyTo) {
        glBindTexture(GL_TEXTURE_2D, d.copyTo);
        // Copies the framebuffer as drawn so far into the texture's corner at 0,0, over the region
        // the recording saw.
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, d.viewport[0], d.viewport[1], d.viewport[2],
                            d.viewport[3]);
        set_.texture = -1;  // bound again by the next draw
        continue;
      }
      Apply(d);
      // The query wraps only the draw call, so each count covers the samples that draw alone
      // passed.
      if (count) glBeginQuery(GL_SAMPLES_PASSED, queries_[i]);
      glDrawArrays(d.mode, d.first, d.count);
      if (count) glEndQuery(GL_SAMPLES_PASSED);
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glPopClientAttrib();
    glPopAttrib();
    if (count) {
      written_.assign(frame_.draws.size(), 0);
      // Results are read only after every draw is issued; GL_QUERY_RESULT waits on each one, so
      // counting stalls once at the end rather than after every draw.
      for (size_t i = 0; i < queries_.size(); ++i) {
        GLuint n = 0;
        glGetQueryObjectuiv(queries_[i], GL_QUERY_RESULT, &n);
        written_[i] = n;
      }
    }
  }
  const std::vector<unsigned>& Written() const { return written_; }

 private:
  // What this Draw last sent to GL, with -1 meaning not yet sent; enable slots hold 0 or 1.
  struct Applied {
    int blend = -1, src = -1, dst = -1, alphaTest = -1, alphaFunc = -1, alphaRef = -1;
    int depthTest = -1, depthWrite = -1, depthFunc = -1, cull = -1, fog = -1;
    int texture = -1, colourOp = -1, colourArg = -1, alphaOp = -1;
    std::array<int, 4> viewport{{-1, -1, -1, -1}};
    Matrix modelView{}, projection{}, textureMatrix{};
    bool matrices = false;
  };

  // Stores the new value and reports whether it differed from the slot.
  template <class T>
  static bool Changed(int& slot, T value) {
    if (slot == int(value)) return false;
    slot = int(value);
    return true;
  }

  void Apply(const RecordedDraw& d) {
    auto r = [&d](RenderState s) { return d.render[size_t(s)]; };
    auto st = [&d](StageState s) { return d.stage[size_t(s)]; };
    if (Changed(set_.blend, r(RenderState::AlphaBlendEnable) != 0))
      set_.blend ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
    // The | operator, not ||, makes both slots update even when the first one differs; a short
    // circuit would leave dst stale. The blend function is sent only while blending is on, and GL
    // keeps it across a disable.
    if (set_.blend && (Changed(set_.src, r(RenderState::SrcBlend)) |
                       Changed(set_.dst, r(RenderState::DestBlend))))
      glBlendFunc(GlBlend(set_.src), GlBlend(set_.dst));
    if (Changed(set_.alphaTest, r(RenderState::AlphaTestEnable) != 0))
      set_.alphaTest ? glEnable(GL_ALPHA_TEST) : glDisable(GL_ALPHA_TEST);
    // The reference is cut to its low byte. Alpha comes in steps of 1/255, so half a step turns an
    // inclusive test into a strict one: GreaterEqual with reference 128 becomes GL_GREATER at
    // 127.5/255, which passes alpha 128 and above.
    if (set_.alphaTest && (Changed(set_.alphaFunc, r(RenderState::AlphaFunc)) |
                           Changed(set_.alphaRef, r(RenderState::AlphaRef) & 0xFF))) {
      const float ref = float(set_.alphaRef) / 255.0f, half = 0.5f / 255.0f;
      switch (set_.alphaFunc) {
        case Cmp::GreaterEqual: glAlphaFunc(GL_GREATER, ref - half); break;
        case Cmp::Greater: glAlphaFunc(GL_GREATER, ref + half); break;
        case Cmp::Less: glAlphaFunc(GL_LESS, ref - half); break;
        case Cmp::LessEqual: glAlphaFunc(GL_LESS, ref + half); break;
        default: glAlphaFunc(GlCompare(uint32_t(set_.alphaFunc)), ref); break;
      }
    }
    // Depth is tested only once something wrote it (a test against the cleared buffer
    // passes everywhere).
    const bool zEnable = r(RenderState::ZEnable) != 0;
    const bool zWrite = zEnable && r(RenderState::ZWriteEnable) != 0;
    const uint32_t zFunc = r(RenderState::ZFunc);
    // Example: a draw with ZEnable on, writes off and ZFunc LessEqual runs without the test while
    // nothing has written depth; once an earlier draw has written depth, the same draw tests with
    // its function.
    const bool test = zEnable && (depthWritten_ || zWrite ||
                                  !(zFunc == Cmp::LessEqual || zFunc == Cmp::Always));
    // Set from the draw's own write flag; it resets only at the start of each Draw.
    if (zWrite) depthWritten_ = true;
    if (Changed(set_.depthTest, test)) test ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
    if (Changed(set_.depthWrite, zWrite)) glDepthMask(zWrite ? GL_TRUE : GL_FALSE);
    if (test && Changed(set_.depthFunc, zFunc)) glDepthFunc(GlCompare(zFunc));
    const uint32_t cull = r(RenderState::CullMode);
    // Culling is cached as the raw device value; CW and CCW cull opposite GL faces, and any other
    // value disables culling.
    if (Changed(set_.cull, cull)) {
      if (cull == Cull::CW || cull == Cull::CCW) {
        glEnable(GL_CULL_FACE);
        glCullFace(cull == Cull::CW ? GL_BACK : GL_FRONT);
      } else {
        glDisable(GL_CULL_FACE);
      }
    }
    // Fog parameters are sent as fog turns on: start and end are float bit patterns stored in the
    // state words, and the colour is unpacked from ARGB like the clear colour.
    if (Changed(set_.fog, r(RenderState::FogEnable) != 0)) {
      if (set_.fog) {
        glEnable(GL_FOG);
        glFogi(GL_FOG_MODE, GL_LINEAR);
        glFogf(GL_FOG_START, BitsFloat(r(RenderState::FogStart)));
        glFogf(GL_FOG_END, BitsFloat(r(RenderState::FogEnd)));
        const uint32_t c = r(RenderState::FogColor);
        const GLfloat colour[4] = {float((c >> 16) & 0xFF) / 255.0f, float((c >> 8) & 0xFF) / 255.0f,
                                   float(c & 0xFF) / 255.0f, float(c >> 24) / 255.0f};
        glFogfv(GL_FOG_COLOR, colour);
      } else {
        glDisable(GL_FOG);
      }
    }
    // Runs on every draw, so per-texture sampling is checked even when the binding is unchanged.
    ApplyTexture(d, st(StageState::AddressU), st(StageState::MagFilter), st(StageState::MinFilter));
    // The | operator again keeps all three slots current; the environment is resent whole when any
    // of them changes.
    if (Changed(set_.colourOp, st(StageState::ColorOp)) |
        Changed(set_.colourArg, st(StageState::ColorArg1)) |
        Changed(set_.alphaOp, st(StageState::AlphaOp)))
      ApplyTextureEnv();
    if (set_.viewport != d.viewport) {
      set_.viewport = d.viewport;
      glViewport(d.viewport[0], d.viewport[1], d.viewport[2], d.viewport[3]);
    }
    // set_.matrices is false on the first draw, which forces all three matrices to load; after
    // that each matrix is compared whole.
    if (!set_.matrices || !(set_.projection == d.projection)) {
      glMatrixMode(GL_PROJECTION);
      glLoadMatrixf(&d.projection.m[0][0]);
    }
    if (!set_.matrices || !(set_.textureMatrix == d.textureMatrix)) {
      glMatrixMode(GL_TEXTURE);
      glLoadMatrixf(&d.textureMatrix.m[0][0]);
    }
    if (!set_.matrices || !(set_.modelView == d.modelView)) {
      glMatrixMode(GL_MODELVIEW);
      glLoadMatrixf(&d.modelView.m[0][0]);
    }
    set_.projection = d.projection, set_.textureMatrix = d.textureMatrix;
    set_.modelView = d.modelView, set_.matrices = true;
  }

  void ApplyTexture(const RecordedDraw& d, uint32_t address, uint32_t mag, uint32_t min) {
    // The texture is bound before its parameters are set, because glTexParameteri acts on the
    // bound texture; a null texture disables texturing and needs no sampling.
    if (Changed(set_.texture, d.texture)) {
      if (d.texture) {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, d.texture);
      } else {
        glDisable(GL_TEXTURE_2D);
      }
    }
    if (!d.texture) return;
    // Sampling lives in the texture: set where this draw's differs from the texture's.
    std::array<int, 3> wanted{address == TexAddress::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT,
                              mag == TexFilter::Linear ? GL_LINEAR : GL_NEAREST,
                              min == TexFilter::Linear ? GL_LINEAR : GL_NEAREST};
    // sampling_ lasts across Draw calls and is keyed by texture handle, so parameters are sent
    // only when a draw wants other values than this player last set; AddressU decides both the S
    // and the T wrap.
    auto it = sampling_.find(d.texture);
    if (it != sampling_.end() && it->second == wanted) return;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wanted[0]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wanted[0]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, wanted[1]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, wanted[2]);
    sampling_[d.texture] = wanted;
  }

  // Maps the device's operations onto GL_COMBINE. For colour: a diffuse first argument or a
  // disabled op takes the vertex colour, SelectArg1 takes the texture, Add adds texture to vertex
  // colour, and any other op multiplies them. For alpha: Modulate and Add combine the texture with
  // the vertex alpha, Disable takes the vertex alpha, and anything else takes the texture's.
  void ApplyTextureEnv() {
    if (set_.colourArg == int(TexArg::Diffuse) || set_.colourOp == int(TexOp::Disable)) {
      glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_REPLACE);
      glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, GL_PRIMARY_COLOR);
    } else if (set_.colourOp == int(TexOp::SelectArg1)) {
      glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_REPLACE);
      glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, GL_TEXTURE);
    } else {
      glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB,
                set_.colourOp == int(TexOp::Add) ? GL_ADD : GL_MODULATE);
      glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, GL_TEXTURE);
      glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB, GL_PRIMARY_COLOR);
    }
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB, GL_SRC_COLOR);
    if (set_.alphaOp == int(TexOp::Modulate) || set_.alphaOp == int(TexOp::Add)) {
      glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA,
                set_.alphaOp == int(TexOp::Add) ? GL_ADD : GL_MODULATE);
      glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA, GL_TEXTURE);
      glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_ALPHA, GL_PRIMARY_COLOR);
    } else {
      glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_REPLACE);
      glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA,
                set_.alphaOp == int(TexOp::Disable) ? GL_PRIMARY_COLOR : GL_TEXTURE);
    }
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_ALPHA, GL_SRC_ALPHA);
  }

  const Frame& frame_;
  bool usesDepth_ = false, depthWritten_ = false;
  GLuint buffer_ = 0;
  std::vector<GLuint> queries_;
  std::vector<unsigned> written_;
  std::map<TextureHandle, std::array<int, 3>> sampling_;
  Applied set_;
};

// The per-pixel floor: a count of pixels written as blended quads of one small picture over
// the 800 x 600 view, all in one buffer and drawn by one call; what writing that many pixels
// costs on this renderer at the least, whatever the draws that wrote them.
class PixelFloor {
 public:
  // Example: 1,000,000 pixels gives two full 800 x 600 quads (960,000), then one quad 800 wide and
  // 50 rows tall for the remaining 40,000. A remainder under 800, or the part of a row left over,
  // is not drawn.
  explicit PixelFloor(double pixels) {
    constexpr float kWidth = 800, kHeight = 600;
    std::vector<DrawVertex> vertices;
    auto quad = [&vertices](float top) {
      const DrawVertex corners[4] = {{0, 0, 0, kColour, 0, 0},
                                     {kWidth, 0, 0, kColour, 1, 0},
                                     {0, top, 0, kColour, 0, 1},
                                     {kWidth, top, 0, kColour, 1, 1}};
      // Each quad becomes two triangles, so the buffer holds six vertices a quad and count_ is
      // their total.
      for (int c : {0, 1, 2, 2, 1, 3}) vertices.push_back(corners[c]);
    };
    for (; pixels >= kWidth * kHeight; pixels -= kWidth * kHeight) quad(kHeight);
    if (pixels >= kWidth) quad(float(int(pixels / kWidth)));
    count_ = GLsizei(vertices.size());
    buffer_ = UploadDrawVertices(vertices);
    // A 64 x 64 picture, half transparent, filtered as the game's pictures are.
    std::vector<uint8_t> texels(64 * 64 * 4);
    // Bytes go B, G, R, A as GL_BGRA reads them: the first byte follows the index, green and red
    // are fixed, and alpha 128 gives the half transparency.
    for (size_t i = 0; i < texels.size(); i += 4)
      texels[i] = uint8_t(i), texels[i + 1] = 90, texels[i + 2] = 160, texels[i + 3] = 128;
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 64, 64, 0, GL_BGRA, GL_UNSIGNED_BYTE, texels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
  }
  ~PixelFloor() {
    glDeleteBuffers(1, &buffer_);
    glDeleteTextures(1, &texture_);
  }
  PixelFloor(const PixelFloor&) = delete;
  PixelFloor& operator=(const PixelFloor&) = delete;

  void Draw() {
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    glDisable(GL_SCISSOR_TEST);
    // Depth, culling, alpha test and fog are off, so blending alone decides each covered pixel;
    // the pops at the end undo all of it.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_FOG);
    glDisable(GL_LIGHTING);
    glDisable(GL_DITHER);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glViewport(0, 0, 800, 600);
    // glPushAttrib does not save matrices, so each of the three stacks is pushed and popped around
    // the draw; the ortho maps 800 x 600 units onto the viewport one to one, so a quad's area
    // equals the pixels it covers.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, 800, 0, 600, -1, 1);
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // With white vertex colour, modulating leaves the texel colours as they are while the texture
    // is still sampled.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    PointAtDrawVertices(buffer_);
    glDrawArrays(GL_TRIANGLES, 0, count_);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glPopClientAttrib();
    glPopAttrib();
  }

 private:
  static constexpr uint32_t kColour = 0xFFFFFFFF;
  GLuint buffer_ = 0, texture_ = 0;
  GLsizei count_ = 0;
};

// The names the resource lists give the device textures (for the fill report).
inline std::map<TextureHandle, std::string> TextureNames() {
  std::map<TextureHandle, std::string> names;
  ResourceManager& resources = GetResourceManager();
  // Where two lists share a handle, the later list overwrites the earlier one; every chunk of a
  // big texture maps to its id with a suffix.
  for (const auto& [id, entry] : resources.Textures())
    if (entry.resource && entry.resource->deviceTexture) names[entry.resource->deviceTexture] = id;
  for (const auto& [id, entry] : resources.Textures2D())
    if (entry.resource && entry.resource->deviceTexture) names[entry.resource->deviceTexture] = id;
  for (const auto& [id, entry] : resources.BigTextures())
    if (entry.resource)
      for (const auto& chunk : entry.resource->chunks)
        if (chunk.texture && chunk.texture->deviceTexture)
          names[chunk.texture->deviceTexture] = id + " (chunk)";
  return names;
}

}  // namespace frame_floor
