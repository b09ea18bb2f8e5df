#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "kernel/Color.h"
#include "kernel/Point.h"
#include "kernel/Vec3.h"
#include "render/DeviceFont.h"
#include "render/RenderBackend.h"
#include "render/RenderTypes.h"
#include "render/TextureCoverage.h"

namespace Platform {
class GlSurface;
}
class Texture;
class Texture2D;
class Mesh;
class BitmapFont;
class FormattedText;

// The one device everything is drawn through: device life, the fixed render state, frames,
// textures, vertex buffers, the matrix stacks with the 2D set-up, the current colour and the
// quads. Quads that share texture and state are collected and reach the back end as one draw,
// in order; any state, texture or projection change sends what was collected first.
//
// Drawing space: 800 x 600, (0, 0) lower-left, y up. Transforms compose in front of the
// current one: the operation given last applies to a vertex first.
class RenderDevice {
 public:
  RenderDevice();
  ~RenderDevice();
  RenderDevice(const RenderDevice&) = delete;
  RenderDevice& operator=(const RenderDevice&) = delete;

  // ---- Device life ----
  // Installs the back end the next CreateDevice uses (tests install a recording one).
  void SetBackend(std::unique_ptr<RenderBackend> backend);
  RenderBackend* Backend() { return backend_.get(); }
  // Makes the device for the window: the OpenGL back end over the surface unless a back end
  // was installed. A failure is reported and leaves the device not created; every later call
  // then does nothing. Applies the standard state and the full viewport.
  bool CreateDevice(Platform::GlSurface* surface, bool windowed);
  bool IsCreated() const { return created_; }
  // True while the device is lost (the caller skips the frame); a device that may be reset
  // is reset. Never lost under OpenGL.
  bool IsDeviceLost();
  void Reset();
  void SetWindowed(bool windowed);
  bool IsWindowed() const { return windowed_; }
  void Release();
  void LogDriverInfo();
  static std::string DriverVersionLine(uint32_t product, uint32_t version, uint32_t subversion,
                                       uint32_t build);
  // Called after every creation (the particle system makes its shared buffer here).
  void AddCreationListener(std::function<void()> listener);

  // ---- Frames ----
  // Clears target and depth (0xFF3C3C3C, 1.0) and begins the scene with alpha blending on
  // (source alpha, inverse source alpha).
  void BeginFrame(uint32_t argb = 0xFF3C3C3C, float depth = 1.0f);
  // Sends what is collected, ends the scene and presents.
  void EndFrame();
  void EndScene();
  void Present();
  // Sends the collected quads now (before reading pixels back, say).
  void Flush();

  // The cheaper-pixel paths, on unless switched off: a quad leaves out the transparent part
  // of its texture, opaque pictures are drawn without blending and alpha test, quads in
  // opaque white take the texture's colour as it is, and a frame clears depth only once
  // something tests or writes it. The picture is the same either way; benchmarks switch
  // them off to show what they save.
  void SetPixelShortcuts(bool on);
  bool PixelShortcuts() const { return pixelShortcuts_; }
  // Two more of them (the fill cuts), on unless switched off alone: a large picture is cut
  // round the middle of its texture, leaving out a transparent hole (a frame's) and drawing
  // an opaque middle without blending, also under linear filtering; and quads that map
  // texels one to one onto whole pixels of an unscaled view are point sampled, which reads
  // the very texels linear filtering would, at a fraction of its cost.
  void SetFillCuts(bool on);
  bool FillCuts() const { return fillCuts_; }
  // Where a device texture holds picture, as measured at its upload (null when unknown).
  const TextureCoverage* CoverageOf(TextureHandle texture) const;

  // ---- States ----
  // 0 alpha blending, 1 multiply, 2 additive; other modes change nothing.
  void SetBlendMode(int mode);
  void SetAlphaBlend(bool on);
  void SetDepthTest(bool on);
  void SetCulling(bool on);
  // On binds the current texture again; off binds none (the current texture is kept).
  void EnableTexture(bool on);
  // Direct state access for drawing code that sets states itself.
  void SetRenderState(RenderState state, uint32_t value);
  uint32_t GetRenderState(RenderState state) const { return renderStates_[Index(state)]; }
  void SetStageState(StageState state, uint32_t value);
  uint32_t GetStageState(StageState state) const { return stageStates_[Index(state)]; }
  void SetTexture(TextureHandle texture);
  TextureHandle BoundTexture() const { return boundTexture_; }
  TextureHandle CurrentTexture() const { return currentTexture_; }
  void SetViewport(const Viewport& viewport);
  const Viewport& GetViewport() const { return viewport_; }

  // ---- Textures ----
  // Creates the texture's device texture from the start of the image scratch buffer (the
  // picture just loaded and padded). A texture whose picture is not loaded is not uploaded.
  bool UploadTexture(Texture& texture);
  // The same from pixels the caller holds (image width x height BGRA rows).
  bool UploadTextureFrom(Texture& texture, const uint8_t* pixels);
  void ReleaseTexture(Texture& texture);
  // Copies what the current viewport shows (after sending the collected quads) into the
  // texture's lower-left corner, rows from the bottom as a picture's: width x height of its
  // padded size, made (black, without alpha) or grown first. False, with nothing copied, on a
  // device that keeps no pixels (the recording one).
  bool CopyViewportToTexture(Texture2D& texture, int& width, int& height);
  bool CanCopyViewport() const;
  // Binding a texture that was never uploaded is reported once per texture, then logged.
  void BindTexture(Texture& texture);
  void BindTextureAlpha(Texture& texture);

  // ---- Vertex buffers ----
  bool CreateVertexBuffer(VertexBufferHandle& buffer, int count);
  void ReleaseVertexBuffer(VertexBufferHandle& buffer);
  void UploadVertices(Mesh& mesh);
  void DrawTriangles(Mesh& mesh);
  // Leaves the depth test on with less-or-equal.
  void DrawTriangleStrip(Mesh& mesh);

  // ---- Matrices ----
  enum MatrixMode { kWorld = 1, kProjection = 2, kTexture = 3 };
  void SetMatrixMode(int mode);
  int GetMatrixMode() const { return matrixMode_; }
  void PushMatrix();
  // A pop of an empty stack is ignored.
  void PopMatrix();
  void LoadIdentity();
  // Texture mode: replaces the texture transform by an offset of (v.x, v.y).
  void Translate(const Vec3& v);
  void Rotate(const Vec3& axis, float degrees);
  // Texture mode: scaling by s that keeps the texture offset.
  void Scale(float s);
  void ScaleXYZ(float x, float y, float z);
  const Matrix& GetTransform(TransformKind kind) const;
  void SetTransform(TransformKind kind, const Matrix& matrix);
  size_t StackDepth(int mode) const;

  // ---- 2D and 3D set-up ----
  void Begin2D();
  void End2D();
  // Viewport from the top-left of the 800 x 600 screen; end with End2D and set it back.
  void Begin2DViewport(int x, int y, int w, int h);
  void SetPerspective(float left, float right, float bottom, float top, float zNear, float zFar);
  // World transform looking from the eye at the target, up (0, 1, 0).
  void LookAt(const Vec3& eye, const Vec3& target);

  // ---- Current colour ----
  void SetColor(const Color& c);
  void SetColorWord(uint32_t argb) { colour_ = argb; }
  void SetAlpha(int a);
  void SetWhite() { colour_ = 0xFFFFFFFF; }
  uint32_t GetColor() const { return colour_; }

  // ---- Quads (nothing is drawn while the colour's alpha is 0) ----
  void DrawRect(int x, int y, int w, int h);
  void DrawRect(const IntRect& r);
  void DrawRectRegion(const IntRect& r, float uLeft, float uRight, float vBottom, float vTop);
  void DrawRectUV(float x, float y, float w, float h, float u, float v);
  void DrawColouredRect(int x, int y, int w, int h, float u, float v);
  void DrawRectInset(float x, float y, float w, float h, float e);
  void DrawQuad(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, float uLeft,
                float uRight, float vBottom, float vTop);
  // kind 0 as is, 1 quarter turn clockwise, 2 half turn, 3 quarter turn counter-clockwise.
  void DrawRectOriented(const IntRect& r, float uLeft, float uRight, float vBottom, float vTop,
                        int kind);
  void DrawTextureOriented(const IntRect& r, int kind);
  void DrawRectOutline(const IntRect& r);
  // One quad of four vertices in the order lower-left, lower-right, upper-left, upper-right,
  // positions in the current world space, colours as given. Collected with the other quads;
  // no alpha test of its own (text and particles build their vertices with this).
  void DrawQuadVertices(const DrawVertex* corners);

  // ==== Text operations: declared and implemented in RenderDeviceText.cpp ====
  // Fonts by name; every lookup by name is find-or-insert (an unknown name measures 0 and
  // draws nothing). The first font registered under a name stays.
  void RegisterFont(const BitmapFont& font);
  // Select the bound font and bind its glyph texture (BindFontAlpha: the text takes the
  // current colour, the glyph alpha shapes it).
  void BindFont(const std::string& name);
  void BindFontAlpha(const std::string& name);
  // Selects the bound font for measuring only: its glyph picture is neither decoded nor
  // bound, so measuring at load costs no picture memory.
  void SelectFontForMeasuring(const std::string& name);
  // One line of glyph quads at the origin in the bound font, four vertices a glyph
  // (lower-left, lower-right, upper-left, upper-right); sets glyphCount and textWidth.
  void FillStringBuffer(const std::string& text);
  // align 0: left edge at x, 1: right edge at x, 2: centred on x.
  void DrawString(int x, int y, const std::string& text, float scale, int align,
                  bool centreVertically);
  // Rows centred on at.x, the first row's top at at.y.
  void DrawFormattedText(const Point& at, const FormattedText& text);
  void DrawFormattedTextAlpha(const Point& at, const FormattedText& text);
  // Widths in pixels; "#name#" spans measure as the text variable's current text.
  int GetTextWidth(const std::string& text);
  // The bound font's height in pixels; 0 while none is bound.
  int GetFontHeight() const;
  int GetFontTextWidth(const std::string& text, const std::string& fontName);
  int GetSpaceWidth(const std::string& fontName);
  void GetGlyphBoxes(const std::string& text, const std::string& fontName,
                     std::vector<GlyphBox>& out);
  // Splits a text at blanks into lines narrower than width (a longer word stands alone).
  void WrapText(const std::string& text, const std::string& fontName, int width,
                std::vector<std::string>& lines);
  // Forgets every font (tests).
  void ClearFonts();

  FontMap fontMap;
  const DeviceFont* boundFont = nullptr;
  std::vector<DrawVertex> textVertices;  // four a glyph, grown to the longest line
  int glyphCount = 0;
  int textWidth = 0;
  // ==== end of text operations ====

 private:
  template <typename E>
  static size_t Index(E e) { return static_cast<size_t>(e); }
  bool Ready() const { return backend_ && created_; }
  void ApplyStandardState();
  void ApplyAllStates();
  void ResetTransforms();
  void SendTransform(TransformKind kind);
  Matrix& TransformOf(int mode);
  std::vector<Matrix>& StackOf(int mode);
  void EmitQuad(float l, float b, float r, float t, const float uv[8]);
  // How a quad's pixels may be drawn: as the states say, or, where every texel it samples
  // is opaque or fully transparent, without blending (a cut-out keeps its alpha test).
  enum class QuadPixels { Blended, Cutout, Opaque };
  // keepOpaque: the quad must be drawn without blending (the opaque middle of a picture
  // whose texture is not opaque everywhere): it does not share a draw with blended quads.
  void AddQuad(const DrawVertex* corners, QuadPixels pixels, bool keepOpaque = false);
  void DiscardBatch() {
    batchVertices_ = 0;
    batchWhite_ = true;
    batchPixels_ = QuadPixels::Opaque;
    batchKeepsOpaque_ = false;
    batchTexelExact_ = true;
  }
  void EmitPiece(const TexturedQuad& quad, QuadPixels pixels, bool keepOpaque);
  // Cuts a quad round the bound texture's hole or opaque middle and emits the parts; false
  // when it is not worth cutting (the quad is then emitted whole).
  bool EmitCutRoundMiddle(const TexturedQuad& quad, bool linear, QuadPixels rim);
  // OpaqueDrawAllowed for texels whose every filtered sample is opaque.
  bool MiddleOpaqueAllowed() const;
  // Whether the bound texture's coverage may shrink a quad, and whether a quad inside the
  // opaque part may then be drawn without blending, under the current states.
  bool QuadClipAllowed() const;
  bool OpaqueDrawAllowed() const;
  // Whether a quad sampling only texels of alpha 0 or 255 may be drawn unblended: the alpha
  // test drops the transparent ones, and blending would copy the others.
  bool CutoutDrawAllowed() const;
  // The states the back end draws the next primitives with: the set ones, or for a batch
  // of opaque or white quads their cheaper equivalents.
  // texelExact: every quad maps texels one to one onto whole pixels, where point sampling
  // reads what linear filtering would (and costs the software renderer far less).
  void SendDrawStates(bool white, QuadPixels pixels, bool texelExact = false);
  // Whether a quad (its corners as the back end gets them) maps the bound texture's texels
  // one to one onto the view's pixels, texel centres on pixel centres.
  bool QuadTexelExact(const DrawVertex* corners) const;
  // The view's logical pixels are the drawable's (no scaling into a larger window): asked
  // of the window when the device is made and at each frame's start (asking costs a round
  // trip to the window system), remembered between.
  bool LogicalPixelsAreDrawable() const { return viewUnscaled_; }
  void MeasureView();
  void SendRenderState(RenderState state, uint32_t value);
  void SendStageState(StageState state, uint32_t value);
  void BindCommon(Texture& texture);

  std::unique_ptr<RenderBackend> backend_;
  bool created_ = false;
  bool windowed_ = true;
  Platform::GlSurface* surface_ = nullptr;
  std::vector<std::function<void()>> creationListeners_;

  std::array<uint32_t, static_cast<size_t>(RenderState::Count)> renderStates_{};
  std::array<uint32_t, static_cast<size_t>(StageState::Count)> stageStates_{};
  // What the back end was last given (the draw states may differ from the set ones).
  std::array<uint32_t, static_cast<size_t>(RenderState::Count)> sentRenderStates_{};
  std::array<uint32_t, static_cast<size_t>(StageState::Count)> sentStageStates_{};
  TextureHandle boundTexture_ = 0;
  TextureHandle currentTexture_ = 0;
  Viewport viewport_;

  Matrix world_, view_, projection_, texture_;
  std::vector<Matrix> worldStack_, projectionStack_, textureStack_;
  int matrixMode_ = kWorld;
  bool backendWorldIdentity_ = false;
  uint32_t colour_ = 0xFFFFFFFF;

  // Quads collected for one draw (fixed capacity, allocated once).
  std::vector<DrawVertex> batch_;
  int batchVertices_ = 0;
  bool batchWhite_ = true;   // every vertex of the batch is opaque white
  QuadPixels batchPixels_ = QuadPixels::Opaque;  // the most blending a quad of the batch needs
  bool batchKeepsOpaque_ = false;
  bool batchTexelExact_ = true;  // every quad of the batch is texel exact
  bool viewUnscaled_ = false;

  bool pixelShortcuts_ = true;
  bool fillCuts_ = true;
  std::unordered_map<TextureHandle, TextureCoverage> coverage_;
  const TextureCoverage* boundCoverage_ = nullptr;
};

// The program's device.
RenderDevice& GetRenderDevice();
