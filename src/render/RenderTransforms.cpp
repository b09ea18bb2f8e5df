// The matrix stacks, the 2D set-up, the current colour and the quads of the render device.
#include <cmath>
#include <cstring>

#include "render/RenderDevice.h"

namespace {
// π/180, used by Rotate to turn degrees into radians.
constexpr float kDegreesToRadians = 0.017453292f;
}  // namespace

// Any mode other than projection or texture, including an unknown one, falls back to the world
// matrix; StackOf follows the same rule.
Matrix& RenderDevice::TransformOf(int mode) {
  switch (mode) {
    case kProjection:
      return projection_;
    case kTexture:
      return texture_;
    default:
      return world_;
  }
}

// One stack per matrix mode, separate from the current matrices themselves; the view has no stack.
std::vector<Matrix>& RenderDevice::StackOf(int mode) {
  switch (mode) {
    case kProjection:
      return projectionStack_;
    case kTexture:
      return textureStack_;
    default:
      return worldStack_;
  }
}

size_t RenderDevice::StackDepth(int mode) const {
  // The const_cast only reuses StackOf for a read; nothing is changed.
  return const_cast<RenderDevice*>(this)->StackOf(mode).size();
}

// The view matrix is reachable only by kind here, never through a matrix mode.
const Matrix& RenderDevice::GetTransform(TransformKind kind) const {
  switch (kind) {
    case TransformKind::View:
      return view_;
    case TransformKind::Projection:
      return projection_;
    case TransformKind::Texture0:
      return texture_;
    default:
      return world_;
  }
}

// Batched quads were built under the old view, projection or texture matrix, so they are flushed
// before any of these changes; an equal matrix skips the flush. The world matrix is neither
// flushed nor sent, because AddQuad applies it on the CPU to each quad as it is added, so world
// changes between quads do not split a batch.
void RenderDevice::SetTransform(TransformKind kind, const Matrix& matrix) {
  switch (kind) {
    case TransformKind::World:
      world_ = matrix;  // quads are moved on the CPU; meshes send it when they draw
      return;
    case TransformKind::View:
      if (view_ == matrix) return;
      Flush();
      view_ = matrix;
      break;
    case TransformKind::Projection:
      if (projection_ == matrix) return;
      Flush();
      projection_ = matrix;
      break;
    case TransformKind::Texture0:
      if (texture_ == matrix) return;
      Flush();
      texture_ = matrix;
      break;
  }
  SendTransform(kind);
}

void RenderDevice::SendTransform(TransformKind kind) {
  // Before the device is ready only the stored matrix changes; it is not resent later from here.
  if (Ready()) backend_->SetTransform(kind, GetTransform(kind));
}

void RenderDevice::SetMatrixMode(int mode) {
  // An unknown mode is ignored and the previous mode stays active.
  if (mode == kWorld || mode == kProjection || mode == kTexture) matrixMode_ = mode;
}

static TransformKind KindOf(int mode) {
  return mode == RenderDevice::kProjection ? TransformKind::Projection
         : mode == RenderDevice::kTexture  ? TransformKind::Texture0
                                           : TransformKind::World;
}

// Copies the current matrix of the active mode; PopMatrix restores it through SetTransform, so the
// back end and flushing follow the same rules as any other change.
void RenderDevice::PushMatrix() { StackOf(matrixMode_).push_back(TransformOf(matrixMode_)); }

void RenderDevice::PopMatrix() {
  std::vector<Matrix>& stack = StackOf(matrixMode_);
  // Popping an empty stack does nothing, so an unpaired End2D leaves the matrices as they are.
  if (stack.empty()) return;
  Matrix top = stack.back();
  stack.pop_back();
  SetTransform(KindOf(matrixMode_), top);
}

void RenderDevice::LoadIdentity() { SetTransform(KindOf(matrixMode_), Matrix::Identity()); }

void RenderDevice::Translate(const Vec3& v) {
  // In texture mode the matrix is replaced by a pure offset, not composed. Translate(0.5, 0.25)
  // gives offsets 0.5 and 0.25 whatever scale was set before.
  if (matrixMode_ == kTexture) {
    // Two-component texture coordinates take their offset from the third row.
    Matrix m = Matrix::Identity();
    m.m[2][0] = v.x;
    m.m[2][1] = v.y;
    SetTransform(TransformKind::Texture0, m);
    return;
  }
  // Multiplied on the left, the new step acts in the current local space: after ScaleXYZ(2, 2, 1),
  // a Translate of 10 in x moves points 20 units.
  SetTransform(KindOf(matrixMode_),
               Matrix::Translation(v.x, v.y, v.z) * TransformOf(matrixMode_));
}

void RenderDevice::Rotate(const Vec3& axis, float degrees) {
  SetTransform(KindOf(matrixMode_), Matrix::RotationAxis(axis.x, axis.y, axis.z,
                                                         degrees * kDegreesToRadians) *
                                        TransformOf(matrixMode_));
}

// In texture mode any earlier scale is replaced, not multiplied, while the offset already in the
// texture matrix's third row is carried over.
void RenderDevice::Scale(float s) {
  if (matrixMode_ == kTexture) {
    Matrix m = Matrix::Scaling(s, s, s);
    m.m[3][3] = s;
    m.m[2][0] = texture_.m[2][0];
    m.m[2][1] = texture_.m[2][1];
    SetTransform(TransformKind::Texture0, m);
    return;
  }
  SetTransform(KindOf(matrixMode_), Matrix::Scaling(s, s, s) * TransformOf(matrixMode_));
}

void RenderDevice::ScaleXYZ(float x, float y, float z) {
  SetTransform(KindOf(matrixMode_), Matrix::Scaling(x, y, z) * TransformOf(matrixMode_));
}

// ---- 2D and 3D set-up ----
// Under OpenGL pixel edges lie on whole coordinates, so the 2D translation is a whole number
// of pixels: texels land 1:1 on pixels and (0, 0) is the lower-left corner of the screen.

void RenderDevice::Begin2D() {
  // Projection and world are pushed, so End2D can restore them, and world is left as the active
  // mode; the view is set to identity and End2D does not restore it.
  SetMatrixMode(kProjection);
  PushMatrix();
  SetMatrixMode(kWorld);
  PushMatrix();
  // With the ortho box 800 wide and 600 high centred on the origin, the shift by (-400, -300) puts
  // (0, 0) at the lower-left corner and (800, 600) at the upper-right; (400, 300) lands at the
  // centre.
  SetTransform(TransformKind::Projection, Matrix::OrthoLH(800.0f, 600.0f, -100.0f, 100.0f));
  SetTransform(TransformKind::World, Matrix::Translation(-400.0f, -300.0f, 0.0f));
  SetTransform(TransformKind::View, Matrix::Identity());
}

// Pops in the reverse order of Begin2D and ends in world mode; it also pairs with Begin2DViewport,
// whose viewport it leaves in place.
void RenderDevice::End2D() {
  SetMatrixMode(kWorld);
  PopMatrix();
  SetMatrixMode(kProjection);
  PopMatrix();
  SetMatrixMode(kWorld);
}

void RenderDevice::Begin2DViewport(int x, int y, int w, int h) {
  Viewport vp;
  vp.x = x, vp.y = y, vp.width = w, vp.height = h;
  SetViewport(vp);
  SetMatrixMode(kProjection);
  PushMatrix();
  SetMatrixMode(kWorld);
  PushMatrix();
  SetTransform(TransformKind::Projection,
               Matrix::OrthoLH(float(w), float(h), -100.0f, 100.0f));
  // The sub-viewport set-up sits one pixel lower than the full-screen one.
  SetTransform(TransformKind::World, Matrix::Translation(-w / 2.0f, -h / 2.0f - 1.0f, 0.0f));
  SetTransform(TransformKind::View, Matrix::Identity());
}

void RenderDevice::SetPerspective(float left, float right, float bottom, float top, float zNear,
                                  float zFar) {
  // Replaces the projection without pushing it; callers push first if they need it back.
  SetTransform(TransformKind::Projection,
               Matrix::PerspectiveOffCenterRH(left, right, bottom, top, zNear, zFar));
}

// The camera is written into the world matrix, not the view, with +y as up.
void RenderDevice::LookAt(const Vec3& eye, const Vec3& target) {
  SetTransform(TransformKind::World, Matrix::LookAtRH(eye.x, eye.y, eye.z, target.x, target.y,
                                                      target.z, 0.0f, 1.0f, 0.0f));
}

// ---- Colour ----

void RenderDevice::SetColor(const Color& c) { colour_ = c.Argb(); }

// Only the low 8 bits of a are used as alpha, over white: 128 gives 0x80FFFFFF and 300 gives
// 0x2CFFFFFF.
void RenderDevice::SetAlpha(int a) { colour_ = (uint32_t(a) & 0xFF) << 24 | 0x00FFFFFF; }

// ---- Quads ----

void RenderDevice::DrawQuadVertices(const DrawVertex* corners) { AddQuad(corners, QuadPixels::Blended); }

// A quad under a projective world transform is drawn at once by the back end. Otherwise it is
// transformed on the CPU into the batch, with the back end's world kept at identity;
// backendWorldIdentity_ records which of the two the back end currently holds.
void RenderDevice::AddQuad(const DrawVertex* corners, QuadPixels pixels, bool keepOpaque) {
  if (!Ready()) return;
  if (!world_.IsAffine()) {
    // A projective world transform: the back end transforms this quad itself.
    Flush();
    SendDrawStates(false, QuadPixels::Blended);
    backend_->SetTransform(TransformKind::World, world_);
    backendWorldIdentity_ = false;
    backend_->DrawVertices(PrimitiveType::QuadList, corners, 4);
    return;
  }
  if (!backendWorldIdentity_) {
    Flush();
    backend_->SetTransform(TransformKind::World, Matrix::Identity());
    backendWorldIdentity_ = true;
  }
  // A full batch is flushed first, so four more vertices always fit.
  if (batchVertices_ + 4 > static_cast<int>(batch_.size())) Flush();
  // A quad that must stay unblended and blended quads go in draws of their own.
  if (batchVertices_ > 0 && (keepOpaque ? batchPixels_ != QuadPixels::Opaque
                                        : batchKeepsOpaque_ && pixels != QuadPixels::Opaque))
    Flush();
  // Once a quad that must stay unblended is in the batch, the flag stays set for the rest of this
  // batch.
  batchKeepsOpaque_ = batchKeepsOpaque_ || keepOpaque;
  DrawVertex* out = &batch_[batchVertices_];
  for (int i = 0; i < 4; ++i) {
    // Colour and texture coordinates are copied; only the position is replaced by its
    // world-transformed value.
    out[i] = corners[i];
    world_.TransformPoint(corners[i].x, corners[i].y, corners[i].z, out[i].x, out[i].y, out[i].z);
    batchWhite_ = batchWhite_ && corners[i].colour == 0xFFFFFFFFu;
  }
  // Only linear filtering has anything to gain.
  if (batchTexelExact_ && pixelShortcuts_ && fillCuts_ &&
      (stageStates_[Index(StageState::MagFilter)] == TexFilter::Linear ||
       stageStates_[Index(StageState::MinFilter)] == TexFilter::Linear))
    batchTexelExact_ = QuadTexelExact(out);
  // The batch keeps the lowest QuadPixels value among its quads.
  batchPixels_ = std::min(batchPixels_, pixels);
  batchVertices_ += 4;
}

// Allows clipping a quad to its texture's coverage only when dropping the texture's alpha-0 texels
// cannot change the image. That needs an affine world, no active texture transform, an alpha that
// is the texel's (Modulate or SelectArg1), and either an alpha test that rejects alpha 0 or
// blending that leaves the target as it was. GreaterEqual needs a reference of at least 1, since
// GreaterEqual 0 passes alpha 0; Greater drops 0 at any reference.
bool RenderDevice::QuadClipAllowed() const {
  if (!pixelShortcuts_ || !boundCoverage_ || !world_.IsAffine()) return false;
  auto render = [this](RenderState s) { return renderStates_[Index(s)]; };
  auto stage = [this](StageState s) { return stageStates_[Index(s)]; };
  if (stage(StageState::TextureTransformFlags) != TexTransform::Disable &&
      !(texture_ == Matrix::Identity()))
    return false;
  // The drawn alpha must be 0 wherever the texel's is.
  const uint32_t alphaOp = stage(StageState::AlphaOp);
  if (alphaOp != TexOp::Modulate && alphaOp != TexOp::SelectArg1) return false;
  // And a pixel of alpha 0 must change nothing: the alpha test drops it, or blending keeps
  // the target as it is and no depth is written.
  const uint32_t func = render(RenderState::AlphaFunc);
  const bool testDrops = render(RenderState::AlphaTestEnable) &&
                         ((func == Cmp::GreaterEqual && (render(RenderState::AlphaRef) & 0xFF) >= 1) ||
                          func == Cmp::Greater);
  const uint32_t dest = render(RenderState::DestBlend);
  const bool blendKeeps = render(RenderState::AlphaBlendEnable) &&
                          render(RenderState::SrcBlend) == Blend::SrcAlpha &&
                          (dest == Blend::InvSrcAlpha || dest == Blend::One) &&
                          !(render(RenderState::ZEnable) && render(RenderState::ZWriteEnable));
  return testDrops || blendKeeps;
}

// Point filtering only, then the same colour, blend and test checks as for an opaque middle.
bool RenderDevice::OpaqueDrawAllowed() const {
  // A bilinear sample at the picture's edge mixes in the padding.
  if (stageStates_[Index(StageState::MagFilter)] == TexFilter::Linear ||
      stageStates_[Index(StageState::MinFilter)] == TexFilter::Linear)
    return false;
  return MiddleOpaqueAllowed();
}

// Full alpha in the current colour is required (0xFF000000 and up). With that, source-alpha
// blending writes the source unchanged, and a GreaterEqual test passes alpha 255 at any reference,
// so an opaque texel drawn without blending looks the same.
bool RenderDevice::MiddleOpaqueAllowed() const {
  if (colour_ < 0xFF000000u) return false;
  auto render = [this](RenderState s) { return renderStates_[Index(s)]; };
  if (render(RenderState::AlphaBlendEnable) &&
      !(render(RenderState::SrcBlend) == Blend::SrcAlpha &&
        render(RenderState::DestBlend) == Blend::InvSrcAlpha))
    return false;
  const uint32_t func = render(RenderState::AlphaFunc);
  return !render(RenderState::AlphaTestEnable) || func == Cmp::GreaterEqual ||
         func == Cmp::Always;
}

bool RenderDevice::CutoutDrawAllowed() const {
  if (colour_ < 0xFF000000u) return false;
  auto render = [this](RenderState s) { return renderStates_[Index(s)]; };
  if (stageStates_[Index(StageState::MagFilter)] != TexFilter::Point ||
      stageStates_[Index(StageState::MinFilter)] != TexFilter::Point)
    return false;  // a filtered sample at a cut edge has alpha between 0 and 255
  if (!render(RenderState::AlphaBlendEnable) || render(RenderState::SrcBlend) != Blend::SrcAlpha ||
      render(RenderState::DestBlend) != Blend::InvSrcAlpha)
    return false;
  // The test must drop alpha 0 and keep alpha 255.
  const uint32_t func = render(RenderState::AlphaFunc), ref = render(RenderState::AlphaRef) & 0xFF;
  // GreaterEqual with a reference of at least 1, or Greater with a reference below 255, drops
  // alpha 0 and keeps alpha 255, which is all a cutout texture holds.
  return render(RenderState::AlphaTestEnable) &&
         ((func == Cmp::GreaterEqual && ref >= 1) || (func == Cmp::Greater && ref < 255));
}

// Draws nothing at alpha 0. It then tries to clip the quad to the bound texture's coverage; a
// Hidden result skips it. The quad is drawn as opaque if the texture and states allow it, else as
// a cutout, else blended. A non-opaque quad may then be cut round its middle; otherwise it is
// drawn whole.
void RenderDevice::EmitQuad(float l, float b, float r, float t, const float uv[8]) {
  if (colour_ < 0x01000000u) return;
  TexturedQuad quad{l, b, r, t, {}};
  std::memcpy(quad.uv, uv, sizeof quad.uv);
  QuadPixels pixels = QuadPixels::Blended;
  if (QuadClipAllowed()) {
    const bool linear = stageStates_[Index(StageState::MagFilter)] == TexFilter::Linear ||
                        stageStates_[Index(StageState::MinFilter)] == TexFilter::Linear;
    const QuadClip clip = ClipQuadToCoverage(*boundCoverage_, linear, quad);
    if (clip == QuadClip::Hidden) return;
    if (clip != QuadClip::Unknown && boundCoverage_->opaque && OpaqueDrawAllowed())
      pixels = QuadPixels::Opaque;
    else if (clip != QuadClip::Unknown && boundCoverage_->cutout && CutoutDrawAllowed())
      pixels = QuadPixels::Cutout;
    if (clip != QuadClip::Unknown && pixels != QuadPixels::Opaque && fillCuts_ &&
        EmitCutRoundMiddle(quad, linear, pixels))
      return;
  }
  EmitPiece(quad, pixels, false);
}

// Corners go bottom-left, bottom-right, top-left, top-right, and each uv array in this file lists
// its pairs in the same order.
void RenderDevice::EmitPiece(const TexturedQuad& quad, QuadPixels pixels, bool keepOpaque) {
  DrawVertex v[4];
  const float xs[4] = {quad.left, quad.right, quad.left, quad.right};
  const float ys[4] = {quad.bottom, quad.bottom, quad.top, quad.top};
  for (int i = 0; i < 4; ++i) {
    v[i].x = xs[i];
    v[i].y = ys[i];
    v[i].z = 0.0f;
    v[i].colour = colour_;
    v[i].u = quad.uv[2 * i];
    v[i].v = quad.uv[2 * i + 1];
  }
  AddQuad(v, pixels, keepOpaque);
}

// Cuts only texel-exact quads, around the larger of the texture's clear middle (left out) or its
// opaque middle (drawn unblended). When both areas are equal, including when the opaque middle is
// not allowed and so counts as empty, the clear hole is chosen. CutQuadRound puts the middle part
// last; returning false sends the caller back to drawing the whole quad.
bool RenderDevice::EmitCutRoundMiddle(const TexturedQuad& quad, bool linear, QuadPixels rim) {
  // Below this many pixels a cut saves less than its extra quads and draws cost.
  constexpr float kMinimumCut = 8192.0f;
  // Only a quad drawn texel for pixel is cut: its parts then sample exactly the texels the
  // whole quad would, however the texture coordinates across them are rounded.
  if (!LogicalPixelsAreDrawable()) return false;
  DrawVertex corners[4];
  const float xs[4] = {quad.left, quad.right, quad.left, quad.right};
  const float ys[4] = {quad.bottom, quad.bottom, quad.top, quad.top};
  for (int i = 0; i < 4; ++i) {
    world_.TransformPoint(xs[i], ys[i], 0.0f, corners[i].x, corners[i].y, corners[i].z);
    corners[i].u = quad.uv[2 * i];
    corners[i].v = quad.uv[2 * i + 1];
  }
  if (!QuadTexelExact(corners)) return false;
  const TextureCoverage& c = *boundCoverage_;
  // A filtered sample reaches into the next texel (across a wrapping edge too): one texel in
  // from the middle's edge every sample stays inside it. An opaque texture is opaque wherever
  // a sample reaches.
  auto inset = [&c, linear](TexelRect r) {
    // With linear filtering a rectangle shrinks by one texel on each side, unless it covers the
    // whole texture: {10, 10, 50, 40} becomes {11, 11, 49, 39}.
    if (!linear || (r.left == 0 && r.bottom == 0 && r.right == c.width && r.top == c.height))
      return r;
    return TexelRect{r.left + 1, r.bottom + 1, r.right - 1, r.top - 1};
  };
  const TexelRect hole = inset(c.clearMiddle);
  const TexelRect middle = MiddleOpaqueAllowed() ? inset(c.opaqueMiddle) : TexelRect{};
  const bool leaveOut = hole.Area() >= middle.Area();
  QuadParts parts;
  if (!CutQuadRound(c, leaveOut ? hole : middle, quad, kMinimumCut, parts)) return false;
  // Every part but the last is the rim and is drawn with the class EmitQuad chose.
  for (int i = 0; i + 1 < parts.count; ++i) EmitPiece(parts.parts[i], rim, false);
  // When the clear hole was chosen, the last part is never drawn.
  if (!leaveOut) EmitPiece(parts.parts[parts.count - 1], QuadPixels::Opaque, true);
  return true;
}

// Edges are summed as floats: a corner far off the screen plus a size stays a number.
void RenderDevice::DrawRect(int x, int y, int w, int h) {
  // Maps the whole texture, 0 to 1 in both directions, onto the rectangle.
  const float uv[8] = {0, 0, 1, 0, 0, 1, 1, 1};
  EmitQuad(float(x), float(y), float(x) + float(w), float(y) + float(h), uv);
}

void RenderDevice::DrawRect(const IntRect& r) { DrawRect(r.x, r.y, r.width, r.height); }

void RenderDevice::DrawRectRegion(const IntRect& r, float uLeft, float uRight, float vBottom,
                                  float vTop) {
  const float uv[8] = {uLeft, vBottom, uRight, vBottom, uLeft, vTop, uRight, vTop};
  EmitQuad(float(r.x), float(r.y), float(r.x) + float(r.width), float(r.y) + float(r.height), uv);
}

void RenderDevice::DrawRectUV(float x, float y, float w, float h, float u, float v) {
  // The coordinates run from 0 up to u and v: u 2 spans the texture width twice. DrawColouredRect
  // builds the same quad from integer edges.
  const float uv[8] = {0, 0, u, 0, 0, v, u, v};
  EmitQuad(x, y, x + w, y + h, uv);
}

void RenderDevice::DrawColouredRect(int x, int y, int w, int h, float u, float v) {
  const float uv[8] = {0, 0, u, 0, 0, v, u, v};
  EmitQuad(float(x), float(y), float(x) + float(w), float(y) + float(h), uv);
}

void RenderDevice::DrawRectInset(float x, float y, float w, float h, float e) {
  // Insets the coordinates by e on every side: e 0.1 samples from 0.1 to 0.9.
  const float uv[8] = {e, e, 1 - e, e, e, 1 - e, 1 - e, 1 - e};
  EmitQuad(x, y, x + w, y + h, uv);
}

void RenderDevice::DrawQuad(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3,
                            float uLeft, float uRight, float vBottom, float vTop) {
  // Takes 3D corners in the same corner order and goes straight to DrawQuadVertices, so it skips
  // coverage clipping and is always batched as Blended.
  if (colour_ < 0x01000000u) return;
  const Vec3* p[4] = {&p0, &p1, &p2, &p3};
  const float uv[8] = {uLeft, vBottom, uRight, vBottom, uLeft, vTop, uRight, vTop};
  DrawVertex v[4];
  for (int i = 0; i < 4; ++i) {
    v[i].x = p[i]->x;
    v[i].y = p[i]->y;
    v[i].z = p[i]->z;
    v[i].colour = colour_;
    v[i].u = uv[2 * i];
    v[i].v = uv[2 * i + 1];
  }
  DrawQuadVertices(v);
}

void RenderDevice::DrawRectOriented(const IntRect& r, float uL, float uR, float vB, float vT,
                                    int kind) {
  float l = float(r.x), b = float(r.y);
  // Kinds 1 and 3 swap the drawn width and height (quarter turns), so a 100 by 50 rectangle is
  // drawn 50 wide and 100 high; kind 2 keeps the size and flips both texture axes; any other kind
  // draws nothing.
  switch (kind) {
    case 0:
      DrawRectRegion(r, uL, uR, vB, vT);
      return;
    case 1: {
      const float uv[8] = {uR, vB, uR, vT, uL, vB, uL, vT};
      EmitQuad(l, b, l + r.height, b + r.width, uv);
      return;
    }
    case 2: {
      const float uv[8] = {uR, vT, uL, vT, uR, vB, uL, vB};
      EmitQuad(l, b, l + r.width, b + r.height, uv);
      return;
    }
    case 3: {
      const float uv[8] = {uL, vT, uL, vB, uR, vT, uR, vB};
      EmitQuad(l, b, l + r.height, b + r.width, uv);
      return;
    }
    default:
      return;
  }
}

void RenderDevice::DrawTextureOriented(const IntRect& r, int kind) {
  // Kind 0 draws through DrawRect, with the full 0 to 1 texture range.
  if (kind == 0) {
    DrawRect(r);
    return;
  }
  DrawRectOriented(r, 0.0f, 1.0f, 0.0f, 1.0f, kind);
}

void RenderDevice::DrawRectOutline(const IntRect& r) {
  // Draws untextured, then rebinds the texture that was current, so the caller's binding survives.
  SetTexture(0);
  DrawRect(r.x, r.y, r.width, 1);
  DrawRect(r.x, r.y + r.height - 1, r.width, 1);
  // The two side strips skip the top and bottom rows, so no corner pixel is drawn twice. For r =
  // {10, 20, 30, 5} the edge rows are y 20 and 24, and the sides cover y 21 to 23.
  DrawRect(r.x, r.y + 1, 1, r.height - 2);
  DrawRect(r.x + r.width - 1, r.y + 1, 1, r.height - 2);
  SetTexture(currentTexture_);
}
