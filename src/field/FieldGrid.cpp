// The holders of chip pointers outside the board, blocking the field, and the curve
// parameter search of the guide.
#include <cmath>

#include "field/FieldController.h"
#include "field/GameField.h"
#include "kernel/Input.h"

void GameField::ForgetChips() {
  chain.clear();
  ForgetParticleCells();
  for (FieldController* controller : controllers) controller->ForgetChips();
}

void GameField::BlockField() {
  if (chainInProgress) {
    const Point pointer(Mouse().x, 600 - Mouse().y);
    chain.clear();
    MouseUp(pointer);
    chainInProgress = false;  // an empty chain removes nothing, whatever the release did
    MouseMove(pointer);       // the hover marks follow the blocked state
  }
  ++blockCount;
}

float FindSplineParameter(const SplinePath<float>& path, float target) {
  const auto& keys = path.Keys();
  if (keys.empty()) return 0.0f;
  const int n = static_cast<int>(keys.size()) - 1;
  // The path's value at t, its n segments equally long, tangents not scaled.
  auto value = [&](float t) {
    const int i = static_cast<int>(static_cast<float>(n) * t);
    if (i >= n || i < 0) return keys.back().value;
    const float s = static_cast<float>(n) * (t - static_cast<float>(i) / static_cast<float>(n));
    return HermiteValue(keys[i].value, keys[i + 1].value, keys[i].gradient, keys[i + 1].gradient, s);
  };
  float lo = 0.0f, hi = 1.0f;
  for (int pass = 1; pass <= 16; ++pass) {
    const float mid = (lo + hi) / 2.0f;
    const float d = value(mid) - target;
    const float e = value(hi) - target;
    if ((d < 0.0f) != (e < 0.0f))
      lo = mid;
    else
      hi = mid;
    if (pass < 16 && std::fabs(d) < 1.0f) return mid;
  }
  return (lo + hi) / 2.0f;
}
