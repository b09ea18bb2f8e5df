#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "fieldmodel/FieldRecords.h"
#include "fieldmodel/FieldTypes.h"
#include "render/RenderTypes.h"

// The chain the player builds, the pointer that builds it, and the search for the chains and
// moves the visible cells allow.
struct ChainInProgress {
  // The long-chain level (0..3) of a chain of that length.
  int GetLongChainLevel(int chainLength) const;
  // Every same-colour path of three cells or more through `chainColours` (filled for the
  // w x h cells from (x0, y0)) into `foundChains`, within the work budget; `searchArea`
  // becomes that block in field pixels.
  void FindChains(int x0, int y0, int w, int h);
  // (i, j): 1-based within the searched area; (x0, y0): its first cell.
  void StartChainSearch(int i, int j, int x0, int y0);
  void ChainSearchStep(int i, int j, int x0, int y0, ChainCells& path);

  // The chain being built.
  bool chainInProgress = false;
  ChainCells chain;
  // The press that started it, and whether a release ends it.
  int32_t pressColumn = 0;
  int32_t pressRow = 0;
  bool chainReleaseArmed = false;
  // Seconds since the last removed chain; the strike sound's timer.
  float timeSinceChain = 0;
  float strikeSoundTimer = 0;
  // Chain-length thresholds of the long-chain levels.
  int32_t longChain1 = 0, longChain2 = 0, longChain3 = 0;
  // The move search (MoveHint.cpp): the possible move shown after a pause, and the clock of
  // a field without moves.
  float maybeMoveTimer = 0;
  bool maybeMoveShown = false;
  float noMovesTime = 0;
  // The chain search's result and its colour grid (ChainRules.cpp).
  std::vector<ChainCells> foundChains;
  bool chainsSearched = false;
  std::array<int32_t, FieldGeometry::kChainColourStride * FieldGeometry::kChainColourStride>
      chainColours{};
  // The searched area in field pixels, and the search's work budget: the walk through the
  // same-kind paths stops after this many steps and recorded cells (a visible area of one
  // kind holds more paths than any frame could list).
  IntRect searchArea;
  // The search's cells on its current path, indexed like `chainColours`.
  std::array<uint8_t, FieldGeometry::kChainColourStride * FieldGeometry::kChainColourStride>
      chainSearchOnPath{};
  static constexpr int64_t kDefaultChainSearchSteps = 250000;
  int64_t chainSearchStepLimit = kDefaultChainSearchSteps;
  int64_t chainSearchStepsLeft = 0;
};
