#pragma once
#include <initializer_list>

#include "kernel/Spline.h"

// A curve through the keys (each key's value is also its tangent), gradients computed: the
// shape of the field's text and panel animations and of its controllers' moves.
inline void SetCurveKeys(SplinePath<float>& curve, std::initializer_list<float> keys) {
  curve.Clear();
  for (float k : keys) curve.addKey(k);
  curve.CalculateGradient(false);
}
