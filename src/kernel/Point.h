/*
 * A plain integer pixel position, with equality and component-wise addition and subtraction as
 * free functions.
 */
#pragma once
#include <cstdint>

// A screen or GUI position in whole pixels.
struct Point {
  int32_t x = 0, y = 0;

  Point() = default;
  Point(int32_t px, int32_t py) : x(px), y(py) {}

  bool operator==(const Point& o) const { return x == o.x && y == o.y; }
  bool operator!=(const Point& o) const { return !(*this == o); }
};

inline Point PointAdd(const Point& a, const Point& b) { return Point(a.x + b.x, a.y + b.y); }
// Gives the offset from b to a: (5, 3) minus (2, 1) is (3, 2).
inline Point PointSub(const Point& a, const Point& b) { return Point(a.x - b.x, a.y - b.y); }
