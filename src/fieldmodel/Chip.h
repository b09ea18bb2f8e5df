#pragma once
#include <array>
#include <cstdint>

#include "fieldmodel/FieldTypes.h"
#include "kernel/Vec3.h"

// One existing cell of the field: its earth, ice and energy, the chip it holds and how
// that chip is drawn and animated. The field keeps the records in its `chips` list and the
// grid points into it. The fields stand in the order the saved game writes them.
struct Chip {
  // The texture rectangle of the chip picture on the chip atlas.
  struct UV {
    float uMin = 0, uMax = 0, vMin = 0, vMax = 0;
  };

  // Both constructors give every field its starting value and draw `accentTimer`; neither
  // decides the chip kind: whoever creates a chip sets `kind` and calls UpdateUV.
  Chip();
  Chip(int32_t column, int32_t row);

  // The atlas rectangle of a kind: 44-pixel tiles, five a row on a 256-pixel atlas, rows
  // from the top.
  static UV AtlasTile(int32_t kind);
  // `uv` from `kind`.
  void UpdateUV() { uv = AtlasTile(kind); }
  // Starts a fall from start (in pixels above the cell) unless one is running.
  void StartFall(float start);
  // Later: the per-frame fall, pop-in and knock of the chip.
  void Update(float dt);

  // What the cell holds, in one place: a colour chip (kinds 0..31) joins chains, rubbish
  // (kind 32) does not; either is a chip that a strike or a bomb takes away. A plain cell can
  // hold a colour: no bonus cell, no stone, no rubbish (kind -1, nothing dealt yet, counts).
  static bool IsColourKind(int32_t k) { return k >= 0 && k < FieldGeometry::kChipKinds; }
  bool HoldsColour() const { return IsColourKind(kind); }
  bool HoldsRubbish() const { return kind == FieldGeometry::kRubbishKind; }
  bool HoldsChip() const { return kind >= 0; }
  bool IsPlain() const { return !noColour && !stone && !HoldsRubbish(); }

  int32_t wall = 0;                      // 1 earth level; 0 open, 1..3 earth (a stone has 1)
  int32_t ice = 0;                       // 2 above 0: frozen
  bool pressMark = false;                // 3
  bool rubbishCell = false;              // 4 starts with the rubbish chip
  bool stone = false;                    // 5
  bool energised = false;                // 6 the cell holds energy
  std::array<bool, 4> energySide{};      // 7 full flag per quadrant
  int32_t energyPercent = 0;             // 8 saturated particles, 0..100
  std::array<int32_t, 4> energySideProgress{};  // 9 per quadrant, 0..25
  float energyValue = 0;                 // 10 fill animation 0..1
  std::array<float, 4> energySideValue{};  // 11
  std::array<bool, 4> sideFlags{{true, true, true, true}};  // 12 sides open to the energy
  Vec3 position;                         // 13 lower-left corner in field pixels
  int32_t column = 0;                    // 14
  int32_t row = 0;                       // 15
  bool hit = false;                      // 16 earth breaking
  float hitValue = 0;                    // 17
  float hitScale = 2.0f;                 // 18
  bool hitDone = false;                  // 19
  bool noColour = false;                 // 20 joins no chain, is not refilled
  int32_t bonusKind = -1;                // 21 a row of kCellBonusKinds (CellBonusKinds.h), -1 none
  int32_t bonusValue = 3;                // 22
  float energyPhase = 0;                 // 23
  float energySpeed = 0;
  bool pulse = false;                    // 24
  float pulseTime = 0;                   // 25
  float accentTimer = 0;                 // 26 seconds to the next "BonusAccent"
  int32_t kind = -1;                     // 27 -1 none, 0..31 colours, 32 rubbish
  UV uv;                                 // 28
  Vec3 offset;                           // 29 drawing offset while moving
  std::array<float, 2> wobble{};         // 30
  float alpha = 255.0f;                  // 31
  int32_t drawAlpha = 255;               // 32
  int32_t drawValue = 255;               // 33
  bool falling = false;                  // 34
  float fallStart = 0;                   // 35
  bool raised = false;                   // 36
  float fallStep = 0;                    // 37
  float fallAcceleration = 0;            // 38
  bool highlighted = false;              // 39
  bool wobbling = false;                 // 40
  float iceTime = 0;                     // 41
  float iceScale = 2.0f;                 // 42
  bool iceBreaking = false;              // 43
  bool iceDone = false;                  // 44
  float scale = 1.0f;                    // 45
  bool hover = false;                    // 46
  float hoverTime = 0;                   // 47
  float removalCount = 0;                // 48 seconds near the energy front (play log)
};
