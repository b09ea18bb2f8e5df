#pragma once
#include <cstdint>
#include <vector>

#include "fieldmodel/FieldTypes.h"
#include "kernel/Point.h"
#include "kernel/Vec3.h"

// The camera over the field: the scroll, the parallax offset, the smoothed target and its
// samples, the follow of the energy front and the opening move.
struct FieldCamera {
  // The anchor the view eases to: while following (the play runs), the mean of the target's
  // samples, one per 0.1 s, the last ten; otherwise the target itself.
  void SmoothTarget(float dt, bool following);

  // The view offset.
  float scrollX = 0;
  float scrollY = 0;
  // The drawing offset (the backdrop's parallax).
  float drawOffsetX = 0;
  float drawOffsetY = 0;
  // The target the view eases to and its anchor (FieldCamera.cpp); a view mover is on its
  // way (MovementControllers.cpp); the last targets, one per 0.1 s, at most 10.
  Vec3 cameraTarget;
  Vec3 cameraAnchor;
  bool cameraMoving = false;
  std::vector<Point> cameraSamples;
  float cameraSampleTimer = 0;
  // The energised colour chip nearest the level's first check point, (-1, -1) before any.
  CellPos cameraMark{-1, -1};
  // The front the view last went after (FieldUpdate.cpp).
  int32_t followedFrontColumn = 0;
  int32_t followedFrontRow = 0;
  // The opening camera move runs.
  bool startMoveRunning = false;
};
