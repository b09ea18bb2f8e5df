#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "render/Effects.h"

struct Chip;
class ParticleEffect;

// One energy receiver of the level: its rectangle of cells, its picture on the receivers
// texture, its shape, its timer and its running effects. Movable, so that `receivers` can
// be a plain vector: the effect list lives behind a pointer.
struct EnergyReceiver {
  EnergyReceiver();

  int32_t column = 0, row = 0;  // lower-left cell
  int32_t width = 0, height = 0;  // at most 5 each
  float uMin = 0, uMax = 0, vMin = 0, vMax = 0;
  int32_t uvColumn = 0, uvRow = 0;  // picture cell on the receivers texture
  // Side bits (1 left, 2 right, 4 bottom, 8 top) per cell, [column * 5 + row], rows upward.
  std::array<uint8_t, 25> map{};
  float initTime = 0;
  float timeLeft = 0;
  int32_t cameraSens = 0;
  bool timerRunning = false;
  bool full = false;
  bool receiverGlowOn = false;
  float receiverGlow = 0;
  float phase = 0;
  std::vector<Chip*> cells;  // the receiver's energy cells (filled at level start)
  std::unique_ptr<EffectList> effects;  // the receiver's own running effects
  ParticleEffect* effect = nullptr;     // "ReceiverEffect" + element, owned by effects

  static constexpr int kMaxSide = 5;
  uint8_t MapAt(int column, int row) const { return map[column * kMaxSide + row]; }
};
