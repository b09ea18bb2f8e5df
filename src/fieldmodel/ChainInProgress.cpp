#include "fieldmodel/ChainInProgress.h"

using FieldGeometry::kCellSize;
using FieldGeometry::kChainColourStride;

namespace {

constexpr int kDirections[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};  // down, right, up, left

}  // namespace

void ChainInProgress::FindChains(int x0, int y0, int w, int h) {
  chainSearchStepsLeft = chainSearchStepLimit;
  for (int i = 1; i <= w; ++i)
    for (int j = 1; j <= h; ++j) StartChainSearch(i, j, x0, y0);
  searchArea = IntRect(x0 * kCellSize, y0 * kCellSize, w * kCellSize, h * kCellSize);
}

void ChainInProgress::StartChainSearch(int i, int j, int x0, int y0) {
  if (chainColours[static_cast<size_t>(i * kChainColourStride + j)] < 0) return;
  ChainCells path;
  path.reserve(32);
  path.emplace_back(x0 + i - 1, y0 + j - 1);
  chainSearchOnPath.fill(0);
  chainSearchOnPath[static_cast<size_t>(i * kChainColourStride + j)] = 1;
  ChainSearchStep(i, j, x0, y0, path);
}

void ChainInProgress::ChainSearchStep(int i, int j, int x0, int y0, ChainCells& path) {
  // Every step and every recorded cell counts against the budget (on a large area of one
  // kind the copies of long paths cost more than the walk); once it is spent the walk
  // unwinds and the list holds what was found so far, in the usual order.
  if (chainSearchStepsLeft <= 0) return;
  --chainSearchStepsLeft;
  const int kind = chainColours[static_cast<size_t>(i * kChainColourStride + j)];
  for (const auto& d : kDirections) {
    const int ni = i + d[0], nj = j + d[1];
    const size_t at = static_cast<size_t>(ni * kChainColourStride + nj);
    if (chainColours[at] == kind && !chainSearchOnPath[at]) {
      path.emplace_back(x0 + ni - 1, y0 + nj - 1);
      chainSearchOnPath[at] = 1;
      ChainSearchStep(ni, nj, x0, y0, path);
      chainSearchOnPath[at] = 0;
      path.pop_back();
      if (chainSearchStepsLeft <= 0) return;
    } else if (path.size() >= 3) {
      foundChains.push_back(path);
      chainSearchStepsLeft -= static_cast<int64_t>(path.size());
      if (chainSearchStepsLeft <= 0) return;
    }
  }
}

// A threshold of 0 (the settings lack it) is never reached: a missing value would make
// every chain a long one.
int ChainInProgress::GetLongChainLevel(int chainLength) const {
  auto reaches = [chainLength](int threshold) { return threshold > 0 && chainLength >= threshold; };
  if (reaches(longChain3)) return 3;
  if (reaches(longChain2)) return 2;
  if (reaches(longChain1)) return 1;
  return 0;
}
