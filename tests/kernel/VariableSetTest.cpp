/*
 * Checks VariableSet, a store of named entries that each hold one kind of value, along with the
 * Color, Point, Rect and Vec3 helpers. A typed getter on a missing name inserts that kind's zero,
 * a getter of another kind throws VariableKindError, and a setter replaces both the value and the
 * kind.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "kernel/Color.h"
#include "kernel/Point.h"
#include "kernel/Rect.h"
#include "kernel/VariableSet.h"
#include "kernel/Vec3.h"

namespace {

// Each of the seven getters inserts one entry, so Size ends at 7 and KindOf reports the kind of
// the getter that made the entry.
TEST(VariableSet, GettersOnAMissingNameInsertTheZeroOfTheirKind) {
  VariableSet set;
  EXPECT_FALSE(set.getBool("b"));
  EXPECT_EQ(set.getInt("i"), 0);
  EXPECT_EQ(set.getFloat("f"), 0.0f);
  EXPECT_EQ(set.getString("s"), "");
  EXPECT_EQ(set.getColor("c"), Color(0, 0, 0, 0));
  EXPECT_EQ(set.getPoint("p"), Point(0, 0));
  EXPECT_EQ(set.getWidget("w"), nullptr);
  const struct {
    const char* name;
    VariableSet::Kind kind;
  } inserted[] = {{"b", VariableSet::kBool},   {"i", VariableSet::kInt},
                  {"f", VariableSet::kFloat},  {"s", VariableSet::kString},
                  {"c", VariableSet::kColor},  {"p", VariableSet::kPoint},
                  {"w", VariableSet::kWidget}};
  for (const auto& entry : inserted) EXPECT_EQ(set.KindOf(entry.name), entry.kind) << entry.name;
  // The inserted entry keeps its kind: a later get of another kind fails.
  EXPECT_THROW(set.getInt("c"), VariableKindError);
  EXPECT_EQ(set.Size(), 7u);
}

TEST(VariableSet, LookupInsertsFalseAndGettersCopyOut) {
  VariableSet set;
  // Lookup on its own also inserts an entry, and that entry is a bool holding false.
  set.Lookup("missing");
  EXPECT_FALSE(set.getBool("missing"));
  EXPECT_EQ(set.KindOf("missing"), VariableSet::kBool);

  // Any non-null address serves here because the pointer is only stored and compared, never
  // dereferenced.
  Widget* const widget = reinterpret_cast<Widget*>(&set);
  set.setInt("i", -5);
  set.setFloat("f", 1.5f);
  set.setString("s", "text");
  set.setColor("c", Color(1, 2, 3, 4));
  set.setPoint("p", Point(7, -8));
  set.setWidget("w", widget);
  EXPECT_EQ(set.getInt("i"), -5);
  EXPECT_FLOAT_EQ(set.getFloat("f"), 1.5f);
  EXPECT_EQ(set.getString("s"), "text");
  EXPECT_EQ(set.getColor("c"), Color(1, 2, 3, 4));
  EXPECT_EQ(set.getPoint("p"), Point(7, -8));
  EXPECT_EQ(set.getWidget("w"), widget);

  // A copy owns its own entries, so setting one in the copy leaves the source at -5.
  VariableSet copy = set;
  copy.setInt("i", 9);
  EXPECT_EQ(set.getInt("i"), -5);
}

TEST(VariableSet, WrongKindThrowsItsOwnErrorAndSetChangesTheKind) {
  VariableSet set;
  set.setFloat("x", 2.0f);
  EXPECT_THROW(set.getInt("x"), VariableKindError);
  EXPECT_THROW(set.getWidget("x"), VariableKindError);
  try {
    set.getString("x");
  } catch (const VariableKindError& e) {
    // The message names the entry, then the kind it holds, then the kind asked for.
    EXPECT_STREQ(e.what(), "VariableSet: \"x\" holds float, not string");
  }
  set.setInt("x", 3);
  EXPECT_EQ(set.getInt("x"), 3);
  EXPECT_EQ(set.KindOf("x"), VariableSet::kInt);
}

TEST(ValueTypes, ColorAndPointConstructors) {
  // Color() is opaque white, a three-argument Color gets alpha 255, and a single argument sets
  // only alpha.
  EXPECT_EQ(Color(), Color(255, 255, 255, 255));
  EXPECT_EQ(Color(1, 2, 3), Color(1, 2, 3, 255));
  EXPECT_EQ(Color(9), Color(255, 255, 255, 9));
  // Each channel keeps its low eight bits: 300 becomes 44, -1 becomes 255, 256 becomes 0 and 511
  // becomes 255.
  EXPECT_EQ(Color(300, -1, 256, 511), Color(44, 255, 0, 255));
  EXPECT_EQ(Color(0x10, 0x20, 0x30, 0x40).Argb(), 0x40102030u);
  EXPECT_EQ(Color::FromArgb(0x40102030u), Color(0x10, 0x20, 0x30, 0x40));
  EXPECT_EQ(LerpColorByte(10, 20, 0.55f), 15);
  EXPECT_EQ(LerpColorByte(20, 10, 0.55f), 15);

  EXPECT_EQ(PointAdd(Point(1, 2), Point(3, -4)), Point(4, -2));
  EXPECT_EQ(PointSub(Point(1, 2), Point(3, -4)), Point(-2, 6));
  // The far edge counts as inside, so (10, 10) lies in Rect(0, 0, 10, 10).
  EXPECT_TRUE(RectContains(Rect(0, 0, 10, 10), Point(10, 10)));
  EXPECT_TRUE(RectContains(Rect(0, 0, 10, 10), Point(0, 0)));
  EXPECT_FALSE(RectContains(Rect(0, 0, 10, 10), Point(11, 5)));
  EXPECT_FALSE(RectContains(Rect(0, 0, 10, 10), Point(5, -1)));
}

TEST(ValueTypes, AngleBetweenVectorsCountsCounterClockwise) {
  const float kPi = 3.14159265f;
  // Angles are measured counter-clockwise from a to b, so turning from +x to -y gives 3π/2, not
  // -π/2.
  const struct { Vec3 a, b; float angle; } cases[] = {
      {{1, 0, 0}, {0, 1, 0}, kPi / 2},
      {{1, 0, 0}, {0, -1, 0}, 3 * kPi / 2},
      {{2, 0, 0}, {5, 0, 0}, 0},
      {{1, 0, 0}, {-3, 0, 0}, kPi},
      {{0, 0, 0}, {0, 1, 0}, 0},  // a zero vector has no direction: 0, not NaN
  };
  for (const auto& c : cases) {
    const float angle = AngleBetweenVectors(c.a, c.b);
    EXPECT_FALSE(std::isnan(angle));
    EXPECT_NEAR(angle, c.angle, 1e-5f);
  }
  // Normalising a zero vector and dividing by zero both give the zero vector rather than NaN or
  // infinity.
  EXPECT_EQ(Vec3Normalize(Vec3()), Vec3());
  EXPECT_EQ(Vec3(1, 2, 3) / 0.0f, Vec3());
  EXPECT_FLOAT_EQ(Vec3Length(Vec3Normalize(Vec3(3, 4, 12))), 1.0f);
  EXPECT_EQ(Vec3Cross(Vec3(1, 0, 0), Vec3(0, 1, 0)), Vec3(0, 0, 1));
}

}  // namespace
