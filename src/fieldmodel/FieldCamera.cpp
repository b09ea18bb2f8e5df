/*
 * Eases the view's anchor toward the camera target, averaging recent integer-truncated samples of
 * the target while following and snapping to it otherwise.
 */
#include "fieldmodel/FieldCamera.h"

void FieldCamera::SmoothTarget(float dt, bool following) {
  if (following) {
    cameraSampleTimer += 10.0f * dt;
    if (cameraSampleTimer >= 1.0f) {
      cameraSampleTimer = 0.0f;
      cameraSamples.emplace_back(static_cast<int>(cameraTarget.x), static_cast<int>(cameraTarget.y));
      // Erasing the front at 11 keeps only the ten newest samples.
      if (cameraSamples.size() == 11) cameraSamples.erase(cameraSamples.begin());
    }
    if (!cameraSamples.empty()) {
      int sumX = 0, sumY = 0;
      for (const Point& sample : cameraSamples) {
        sumX += sample.x;
        sumY += sample.y;
      }
      const int count = static_cast<int>(cameraSamples.size());
      // Integer division truncates, so samples at x 3 and 4 average to 3, not 3.5.
      cameraAnchor = Vec3(static_cast<float>(sumX / count), static_cast<float>(sumY / count), 0.0f);
      return;
    }
  }
  cameraAnchor = cameraTarget;
}
