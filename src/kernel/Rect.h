#pragma once
#include <cstdint>

#include "kernel/Point.h"

// x, y, width, height in pixels (the XML readers' rectangle).
struct Rect {
  int32_t x = 0, y = 0, width = 0, height = 0;

  Rect() = default;
  Rect(int32_t rx, int32_t ry, int32_t w, int32_t h) : x(rx), y(ry), width(w), height(h) {}

  bool operator==(const Rect& o) const {
    return x == o.x && y == o.y && width == o.width && height == o.height;
  }
};

// Both edges belong to the rectangle: (0, 0, 10, 10) holds (10, 10).
inline bool RectContains(const Rect& r, const Point& p) {
  return int64_t(p.x) >= r.x && int64_t(p.x) <= int64_t(r.x) + r.width &&
         int64_t(p.y) >= r.y && int64_t(p.y) <= int64_t(r.y) + r.height;
}
