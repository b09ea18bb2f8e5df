#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "fieldmodel/FieldTypes.h"
#include "kernel/Spline.h"
#include "kernel/Vec3.h"

// The guide of the player: the tutorial and wise tips, the first level's demonstration, the
// arrow toward the receiver with its smoothed path, the tail that follows it and the fairy's
// head while she speaks.
struct FieldGuide {
  // The fairy's pointing pose for a screen point.
  static std::string GetHintArrowName(float x, float y);

  // Tips (field/FieldTips.cpp): one shows, tips are wanted, their texts, the next wise
  // tip, the tips question was asked.
  bool tipActive = false;
  bool tipFlag = true;
  std::vector<std::string> tipTexts;
  int32_t wiseTipIndex = 0;
  bool dontShowAsked = false;
  // The first-level demonstration and its clock.
  std::vector<CellPos> demoSteps;
  std::string demoText;
  float demoClock = 0;
  // The energy guide's arrow: shown, its visibility, its point relative to the view's
  // origin (x below -400: not placed yet) and its heading in radians (field/FieldTips.cpp).
  bool receiverArrowShown = false;
  float tipArrowAlpha = 0;
  std::array<float, 2> guideOffset{{-500.0f, -500.0f}};
  float guideAngle = 0;
  // The guide's fade direction (+1 in, -1 out), whether it still moves, its smoothed path,
  // its last samples (x, y, angle) and their clock; the last tip shown was not the
  // receiver arrow's (the arrow then fades while a box is open).
  float tipArrowFade = -1.0f;
  bool guideMoving = true;
  SplinePath<float> guidePathX, guidePathY;
  std::vector<Vec3> guideSamples;
  float guideSampleTimer = 0;
  bool tipHidesReceiverArrow = false;
  // The tail's two points after the guide and its swing.
  std::array<float, 2> tailPoint{{400.0f, 300.0f}};
  std::array<float, 2> tailLastPoint{{400.0f, 300.0f}};
  float tailSwing = 0;
  float tailSwingSpeed = 0;
  // The fairy's head while she speaks (1 centre, 0 or 2 turned) and its clock.
  int32_t faerieHeadPose = 1;
  float faerieHeadTimer = 0;
};
