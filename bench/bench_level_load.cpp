// Milliseconds to load a fully open 200 x 200 level (its cells, grids and both distance
// grids) and to compute the distance grids alone, the largest level "level.xml" can hold.
// Run in the game folder, it also times the field's construction with the game's files
// (the resource lists are not loaded, so the named pictures are only looked up).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "BenchTiming.h"
#include "field/GameField.h"
#include "platform/MessageBox.h"

namespace {

using bench::Median;
using bench::Milliseconds;

constexpr int kRuns = 20;

std::string OpenLevel() {
  std::string xml = "<Levels><Level name=\"open\"><Chips><Chip n=\"0\"/><Chip n=\"6\"/></Chips>";
  for (int row = 0; row < 200; ++row) xml += "<Line>" + std::string(200, '0') + "</Line>";
  xml +=
      "<EnergyReceivers><Texture name=\"#Receivers_1\"/><EnergyReceiver>"
      "<Rect x=\"98\" y=\"98\" width=\"3\" height=\"3\"/><UV u=\"0\" v=\"0\"/>"
      "<Timer initTime=\"60\"/></EnergyReceiver></EnergyReceivers></Level></Levels>";
  return xml;
}

}  // namespace

int main() {
  Platform::SetMessageBoxes(nullptr);  // the missing pictures are only recorded
  std::unique_ptr<GameField> field;
  const double construction = Milliseconds([&] { field = std::make_unique<GameField>("GameField"); });
  const std::string level = OpenLevel();
  field->levelFile.levelDocument.Clear();
  field->levelFile.levelDocument.Parse(level.c_str(), nullptr, TIXML_ENCODING_LEGACY);

  std::vector<double> loads, grids;
  for (int run = 0; run < kRuns; ++run) {
    loads.push_back(Milliseconds([&] { field->levelFile.LoadLevel("open"); }));
    grids.push_back(Milliseconds([&] { field->levelStatistics.ComputeFieldLength(); }));
  }
  std::printf("bench_level_load: 200 x 200 open level, %zu cells, median of %d runs\n",
              field->chips.size(), kRuns);
  std::printf("  LoadLevel (with its distance grids): %.2f ms\n", Median(loads));
  std::printf("  ComputeFieldLength (both grids):     %.2f ms\n", Median(grids));
  std::printf("  together:                            %.2f ms\n", Median(loads) + Median(grids));
  std::printf("  construction of the field:           %.2f ms\n", construction);
  return 0;
}
