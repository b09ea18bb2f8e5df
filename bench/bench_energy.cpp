// Milliseconds of one energy step with the pool full (4000 live particles) and of one whole
// frame of the field on a 40 x 30 level in full flow.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "BenchTiming.h"
#include "field/GameField.h"
#include "platform/MessageBox.h"
#include "platform/Random.h"

namespace {

using bench::Median;
using bench::Milliseconds;

// Each printed figure is the median of this many timed runs.
constexpr int kRuns = 200;

// The level is 30 rows of 40 cells with chip kinds 0, 6 and 12, an energy source 'e' at column 20
// of row 15, and one 2 x 2 receiver in the corner that has a long timer.
std::string OpenLevel() {
  std::string xml = "<Levels><Level name=\"flow\"><Chips><Chip n=\"0\"/><Chip n=\"6\"/><Chip n=\"12\"/></Chips>";
  for (int row = 0; row < 30; ++row) {
    std::string line(40, '0');
    if (row == 15) line[20] = 'e';
    xml += "<Line>" + line + "</Line>";
  }
  xml +=
      "<EnergyReceivers><Texture name=\"#Receivers_1\"/><EnergyReceiver cameraSens=\"2\">"
      "<Rect x=\"0\" y=\"0\" width=\"2\" height=\"2\"/><UV u=\"0\" v=\"0\"/>"
      "<Timer initTime=\"600\"/></EnergyReceiver></EnergyReceivers></Level></Levels>";
  return xml;
}

}  // namespace

int main() {
  Platform::SetMessageBoxes(nullptr);  // the missing pictures are only recorded
  Random::Seed(7);
  auto field = std::make_unique<GameField>("GameField");
  const std::string level = OpenLevel();
  // The document is cleared before parsing, so it holds only this level.
  field->levelFile.levelDocument.Clear();
  field->levelFile.levelDocument.Parse(level.c_str(), nullptr, TIXML_ENCODING_LEGACY);
  field->levelFile.LoadLevel("flow");
  field->levelStart.FillChipsAtRandom();
  field->CellAt(field->energySourceColumn, field->energySourceRow)->wall = 0;
  field->levelStart.ResetReceiverCells(false);
  field->levelStart.PrepareLevel();
  field->levelRunning = true;
  field->playStarted = true;

  // Let the energy spread until the pool is full.
  int warmSteps = 0;
  // Steps of a sixtieth of a second continue until the pool holds 4000 particles; the cap of 20000
  // steps ends the loop on a level that never fills, and the printed count shows where it stopped.
  while (field->particleCount < 4000 && warmSteps < 20000) {
    field->energyFlow.StepEnergy(1.0f / 60.0f);
    ++warmSteps;
  }
  std::vector<double> steps, frames;
  for (int run = 0; run < kRuns; ++run)
    steps.push_back(Milliseconds([&] { field->energyFlow.StepEnergy(1.0f / 60.0f); }));
  for (int run = 0; run < kRuns; ++run) frames.push_back(Milliseconds([&] { field->Update(1.0f / 60.0f); }));
  std::printf("bench_energy: 40 x 30 level, %d live particles after %d warm-up steps, median of %d runs\n",
              field->particleCount, warmSteps, kRuns);
  std::printf("  StepEnergy:        %.3f ms (aim below 1 ms)\n", Median(steps));
  std::printf("  Update (a frame):  %.3f ms (aim below 3 ms)\n", Median(frames));
  // The spawns still queued after all the timed runs are reported alongside the times.
  std::printf("  pending spawns:    %zu\n", field->pendingParticles.size());
  return 0;
}
