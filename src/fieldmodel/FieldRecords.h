#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "fieldmodel/FieldTypes.h"
#include "kernel/Message.h"
#include "kernel/Vec3.h"

class Texture2D;

// The small plain records that the field keeps in its lists.

// A check point of the level file: a cell and a radius in cells.
struct CheckPoint {
  int32_t x = 0, y = 0, r = 0;
};

// One wise-tip trigger: the energy front on a cell (mode 0) or on a cell whose receiver
// distance lies in [low, high) (mode 1) for `period` seconds in all.
struct TimedEvent {
  int32_t kind = 0;
  uint8_t mode = 0;
  int32_t level = 0;
  int32_t column = 0, row = 0;
  float low = 0, high = 0;
  float period = 0;
  float countdown = 0;
  bool active = false;
};

// One use of a panel bonus (used 1) or one bonus slot that became full (used 0).
struct BonusLogEntry {
  int32_t bonus = 0;
  int32_t column = 0, row = 0;
  int32_t column2 = 0, row2 = 0;
  uint8_t flag = 0;
  uint8_t used = 0;
};

// One step of the level-end sequence; a step of duration d has speed 1 / d.
struct LevelEndStep {
  explicit LevelEndStep(int32_t k) : kind(k) {}
  LevelEndStep(int32_t k, float duration) : kind(k), speed(duration > 0 ? 1.0f / duration : 1.0f) {}

  int32_t kind = 0;
  float progress = 0;
  float speed = 1.0f;
  Message message;  // kind 8 only
};

// One slot of the bonus panel (0 spade, 1 bomb, 2 swap, 3 reshuffle).
struct BonusSlot {
  Texture2D* smallTexture = nullptr;
  Texture2D* filledTexture = nullptr;
  Texture2D* activeTexture = nullptr;
  Texture2D* emptyTexture = nullptr;
  float glow = 0;
  bool hovered = false;
  float charge = 0;
  float shownCharge = 0;
  bool full = false;
  int32_t x = 0, y = 0;
};

// 4 rows of 3 values that steer the chip generation; -1 is "unset".
struct GenerationTable {
  std::array<std::array<int32_t, 3>, 4> values{};
  // Every value -1.
  void Reset();
};

// A spawn that waited for a free particle.
struct PendingParticle {
  int32_t subColumn = 0, subRow = 0;
  float energy = 0;
};

// A bubble rising in the test-tube timer.
struct TubeBubble {
  float x = 0, y = 0, z = 0;
  int32_t size = 0;
  float phase = 0, swayRate = 0, angle = 0, turnRate = 0, speed = 0, alpha = 0;
};

// A decal of the scope sheet placed around the field's rim.
struct ScopeDecal {
  float uMin = 0, uMax = 0, vMin = 0, vMax = 0;
  int32_t x = 0, y = 0, width = 0, height = 0;
  int32_t quarterTurns = 0;
};

// A piece of the strata texture drawn at an earth corner.
struct EdgePiece {
  float uMin = 0, uMax = 0, vMin = 0, vMax = 0;
  int32_t x = 0, y = 0, width = 0, height = 0;
};

// A quad of the overview map: its left, right, bottom and top edges and the window of its
// texture (the cell and energy quads in screen pixels, the border tiles in map units).
struct MapQuad {
  float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  float uLeft = 0, uRight = 0, vBottom = 0, vTop = 0;
};

// The light of one panel slot's chip kinds while a chain that will charge it is built.
struct BonusChipLight {
  float brightness = 0;
  bool lit = false;
};

// The bonus pictures the drawing collects in one frame and draws together. Emptying keeps
// the lists' storage, so a steady frame allocates nothing.
struct BonusPictureBatch {
  std::vector<Vec3> positions;
  std::vector<int32_t> kinds;
  std::vector<float> values;
  std::vector<float> lengths;
  std::vector<float> glows;
  std::vector<int32_t> alphas;  // 0..255
  std::vector<float> extras;
  void Clear() {
    positions.clear(), kinds.clear(), values.clear(), lengths.clear();
    glows.clear(), alphas.clear(), extras.clear();
  }
  void Add(const Vec3& position, int32_t kind, float value, float length, float glow,
           int32_t alpha, float extra) {
    positions.push_back(position), kinds.push_back(kind), values.push_back(value);
    lengths.push_back(length), glows.push_back(glow), alphas.push_back(alpha);
    extras.push_back(extra);
  }
  size_t Size() const { return positions.size(); }
};

// A chain of (column, row) entries in the order they were added or found.
using ChainCells = std::vector<CellPos>;
