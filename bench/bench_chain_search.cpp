// Milliseconds per chain search over the largest visible area (18 x 12 cells) with every
// chip of one kind and with two kinds in stripes, and how many search steps each takes.
// With one kind every simple path is a chain: the search's step budget bounds it; the
// same search without the budget is timed on a smaller block to show the growth.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "field/GameField.h"
#include "platform/MessageBox.h"

namespace {

constexpr int kColumns = 18;
constexpr int kRows = 12;

std::unique_ptr<GameField> FieldOf(int columns, int rows) {
  auto field = std::make_unique<GameField>("GameField");
  // A blank bottom Line: the view never counts row 0.
  std::string xml = "<Levels><Level name=\"area\"><Chips><Chip n=\"0\"/><Chip n=\"1\"/></Chips>";
  for (int row = 0; row < rows; ++row) xml += "<Line>" + std::string(static_cast<size_t>(columns), '0') + "</Line>";
  xml += "<Line>" + std::string(static_cast<size_t>(columns), '.') + "</Line>";
  xml += "<EnergyReceivers><Texture name=\"#Receivers_1\"/></EnergyReceivers></Level></Levels>";
  field->levelFile.levelDocument.Parse(xml.c_str(), nullptr, TIXML_ENCODING_LEGACY);
  field->levelFile.LoadLevel("area");
  field->scrollY = 22.0f;  // half a row lower the view holds 12 whole rows
  return field;
}

// Kind by cell: one kind, or stripes of two kinds two rows wide.
void Paint(GameField& field, bool stripes) {
  for (Chip& chip : field.chips) {
    chip.kind = stripes ? (chip.row / 2) % 2 : 0;
    chip.UpdateUV();
  }
}

struct Figures {
  double milliseconds = 0;
  int64_t steps = 0;
  size_t chains = 0;
};

Figures Time(GameField& field, int64_t budget, int runs) {
  field.chainSearchStepLimit = budget;
  std::vector<double> times;
  for (int run = 0; run < runs; ++run) {
    const auto start = std::chrono::steady_clock::now();
    field.chains.SearchChains();
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  Figures f;
  f.milliseconds = times[times.size() / 2];
  f.steps = budget - field.chainSearchStepsLeft;
  f.chains = field.foundChains.size();
  return f;
}

void Print(const char* what, const Figures& f) {
  std::printf("  %-44s %8.3f ms  %9lld steps  %8zu chains\n", what, f.milliseconds,
              static_cast<long long>(f.steps), f.chains);
  std::fflush(stdout);
}

}  // namespace

// An argument replaces the field's budget (to size it).
int main(int argc, char** argv) {
  Platform::SetMessageBoxes(nullptr);
  const int64_t budget = argc > 1 ? std::atoll(argv[1]) : GameField::kDefaultChainSearchSteps;
  std::printf("bench_chain_search: median of the runs; budget %lld steps and recorded cells\n",
              static_cast<long long>(budget));
  auto field = FieldOf(kColumns, kRows);
  int c0, r0, w, h;
  field->view.GetVisibleCellRect(c0, r0, w, h);
  std::printf("  visible area searched: %d x %d cells\n", std::min(w, kColumns), std::min(h, kRows));

  Paint(*field, false);
  Print("18 x 12, one kind (budget)", Time(*field, budget, 21));
  Paint(*field, true);
  Print("18 x 12, two kinds in stripes (budget)", Time(*field, budget, 21));

  // Without the budget one kind grows beyond any frame: blocks of 3, 4 and 5 cells a side.
  if (argc > 1) return 0;
  for (int side : {3, 4, 5}) {
    auto block = FieldOf(side, side);
    Paint(*block, false);
    const std::string what = std::to_string(side) + " x " + std::to_string(side) + ", one kind (no budget)";
    Print(what.c_str(), Time(*block, INT64_MAX, 3));
  }
  return 0;
}
