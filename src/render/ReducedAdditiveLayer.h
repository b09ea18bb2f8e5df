#pragma once
#include <functional>

#include "render/Texture.h"

// Soft additive light drawn at a fraction of the view's resolution and added to the frame
// magnified: for large glows whose pixels cost far more than their detail needs (the title's
// light rays while the scene zooms in fill twenty screens a frame). The drawing goes on black
// into a corner of the target, is copied into a texture, the corner is put back as it was, and
// the texture is added over the whole view. The sum is the one drawn directly: additive light
// on black, then added, saturates where the same light added piece by piece would.
class ReducedAdditiveLayer {
 public:
  // Runs `draw` (additive drawing of the 800 x 600 view under the caller's transforms) at
  // 1 / divisor of the view's resolution and adds what it drew to the frame. A divisor of 1,
  // or a device that keeps no pixels, draws it directly. Leaves alpha blending as `draw` left
  // it and the colour white.
  void Draw(int divisor, const std::function<void()>& draw);
  // The same with nothing drawn, which leaves the frame as it is: makes the textures and has
  // the device ready its ways of copying and drawing them (a software rasteriser builds each
  // the first time it is used, some 80 ms in all), so the first frame that shows the layer
  // does not wait.
  void Prepare(int divisor) { Draw(divisor, [] {}); }

 private:
  Texture2D under_;  // the corner of the target as it was
  Texture2D light_;  // what `draw` drew, at the reduced resolution
};
