#pragma once
#include <cstdint>

// Texels [left, right) x [bottom, top).
struct TexelRect {
  int left = 0, bottom = 0, right = 0, top = 0;
  bool Empty() const { return right <= left || top <= bottom; }
  long Area() const { return Empty() ? 0 : long(right - left) * long(top - bottom); }
};

// Where a texture holds picture: the smallest rectangle of texels outside of which every
// alpha is 0, and whether every texel inside it is fully opaque; inside it, a large rectangle
// of texels all transparent (the hole of a frame) and one of texels all opaque (the middle of
// a picture with soft edges). Measured once at upload; the render device uses it to leave
// transparent padding and holes out of quads and to draw opaque pictures and middles without
// blending.
struct TextureCoverage {
  int width = 0, height = 0;                   // the texture in texels
  int left = 0, bottom = 0, right = 0, top = 0;  // texels [left, right) x [bottom, top)
  bool opaque = false;                         // every texel inside has alpha 255
  bool cutout = false;                         // every texel inside has alpha 0 or 255
  TexelRect clearMiddle;   // every texel inside has alpha 0 (empty: none worth leaving out)
  TexelRect opaqueMiddle;  // every texel inside has alpha 255

  bool Empty() const { return right <= left || top <= bottom; }
};

// pixels: height rows of rowPixels BGRA pixels. Without alpha the whole texture is opaque.
TextureCoverage MeasureCoverage(int width, int height, bool hasAlpha, const uint8_t* pixels,
                                int rowPixels);

// One axis-aligned quad (lower-left, lower-right, upper-left, upper-right corners) with its
// texture coordinates, as the device builds it.
struct TexturedQuad {
  float left, bottom, right, top;
  float uv[8];  // u, v of the four corners
};

enum class QuadClip {
  Kept,     // every texel it samples may show: left as it is
  Clipped,  // shrunk to the part that can show, same coordinates there
  Hidden,   // samples nothing but transparent texels
  Unknown   // not a simple mapping (coordinates outside 0..1, skewed): left as it is
};

// Shrinks the quad to the part whose samples can reach a texel with alpha above 0. Under
// point sampling the cut lies on the covered texels' edges; linear filtering keeps one more
// texel round them (and the far edge where a picture touches a wrapping edge), so every
// pixel that is cut away would have sampled only transparent texels.
QuadClip ClipQuadToCoverage(const TextureCoverage& coverage, bool linearFilter,
                            TexturedQuad& quad);

// A quad as ClipQuadToCoverage leaves it, cut round a middle rectangle of texels: the parts
// round it (below, above, left, right) and the part over it, last. Cut edges are shared
// exactly, so the parts cover the pixels the quad covers, each once, with the same texture
// coordinates there. False (nothing cut) when the quad is not a simple mapping or its part
// over the middle is smaller than minimumArea pixels.
struct QuadParts {
  TexturedQuad parts[5];
  int count = 0;  // the last one is the part over the middle
};
bool CutQuadRound(const TextureCoverage& coverage, const TexelRect& middle,
                  const TexturedQuad& quad, float minimumArea, QuadParts& out);
