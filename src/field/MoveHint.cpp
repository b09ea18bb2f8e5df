// The possible-move hint, the reshuffles (when no move is left, and the panel bonus's
// dealing), the energy guide's arrow, and the field's controllers by name.
#include <algorithm>
#include <cmath>

#include "field/FairyDirections.h"
#include "field/GameField.h"
#include "field/MovementControllers.h"
#include "field/SignalControllers.h"
#include "field/TextControllers.h"
#include "fieldview/FieldSound.h"
#include "gameinfo/GameInfo.h"
#include "kernel/ControllerManager.h"
#include "kernel/Faerie.h"
#include "kernel/Interpolation.h"
#include "platform/Random.h"

using FieldGeometry::kCellSize;

namespace {

void Start(FieldController* controller) { Core::GetControllerManager().addController(controller); }

float Rand() { return static_cast<float>(Random::Next()); }

bool Contains(const ChainCells& chain, const CellPos& cell) {
  return std::any_of(chain.begin(), chain.end(),
                     [&](const CellPos& p) { return p.column == cell.column && p.row == cell.row; });
}

}  // namespace

void GameField::UpdateMoveHint(float dt) {
  if (maybeMoveShown || fairy_directions::HintBoxOpen() || levelWon || levelLost || selectedBonus >= 0 ||
      cameraMoving) {
    maybeMoveTimer = 0;
    return;
  }
  maybeMoveTimer += dt;
  if (maybeMoveTimer < GetGameInfo().getMaybeMoveHintTime(levelNumber)) return;
  maybeMoveTimer = 0;
  const int n = static_cast<int>(foundChains.size());
  if (n < 1) return;
  size_t best = static_cast<size_t>(std::clamp(RandomInt(0, n), 0, n - 1));
  // The longest chain through the drawn chain's first cell; the drawn one wins ties.
  const CellPos first = foundChains[best].front();
  for (size_t i = 0; i < foundChains.size(); ++i)
    if (foundChains[i].size() > foundChains[best].size() && Contains(foundChains[i], first)) best = i;
  FieldSound::Play("MoveHint");
  Start(new ShowMaybeMove(foundChains[best], this));
}

void GameField::UpdateNoMovesTest(float dt) {
  // Only a finished search that found nothing counts as "no moves".
  if (playStarted && !levelWon && chainsSearched && foundChains.empty() && !cameraMoving) {
    noMovesTime += dt;
    if (noMovesTime >= 1.0f) {
      noMovesTime = 0;
      chains.ClearChain();
      ReshuffleNoMoves();
    }
  } else {
    noMovesTime = 0;
  }
}

void GameField::ReshuffleNoMoves() {
  // The last level waits while the energy is still far from its receiver.
  if (levelName == "il64" && CellValue(energyFrontColumn, energyFrontRow) > 340.0f) return;
  Start(new ShowNoMovesReshuffle(this));
  ReshuffleWithFairy("HideFaerieAfterNoMovesReshuffle");
}

void GameField::ReshuffleWithFairy(const std::string& hideMessage) {
  FieldSound::Play("DoBonus4");
  BlockField();
  Reshuffle(0.37f);
  const float fromX = 420.0f + Rand() * 0.004882931f - 80.0f;
  const float fromY = 330.0f + Rand() * 0.004882931f - 80.0f;
  fairy_directions::StartFlight(fromX, fromY, 420.0f, 330.0f, true);
  fairy_directions::AddPreset(*this, "DoReshuffleBonus", "UnblockField", 1.0f);
  fairy_directions::AddPreset(*this, "Idle", hideMessage, 0.4f);
  GetFaerie().Show(false, false);
}

bool GameField::Reshuffle(float delay) {
  FinishControllers("ShowMaybeMove");
  if (chipSetCount <= 0) return false;  // nothing to deal from
  int t = 1, o = 1, columns = 0, rows = 0;
  GetVisibleCellRange(t, o, columns, rows);
  if (columns <= 0 || rows <= 0) return false;
  auto at = [rows](int i, int j) { return static_cast<size_t>(i * rows + j); };
  std::vector<int32_t> kinds(static_cast<size_t>(columns * rows), -1);
  std::vector<CellPos> dealt;  // (i, j) of the cells dealt again
  std::vector<uint8_t> mask(kinds.size(), 0);
  for (int i = 0; i < columns; ++i)
    for (int j = 0; j < rows; ++j) {
      const int c = i + t - 1, r = j + o - 1;
      if (c < 0 || r < 0 || c >= columnCount || r >= rowCount) continue;
      const Chip* chip = CellAt(c, r);
      if (!IsPlainCell(chip)) continue;
      kinds[at(i, j)] = chip->kind;  // iced chips keep theirs
      if (chip->raised || chip->falling || chip->ice != 0) continue;
      dealt.push_back(CellPos{i, j});
      mask[at(i, j)] = 1;
    }
  int c0 = 0, r0 = 0, nc = 0, nr = 0;
  GetVisibleCellRect(c0, r0, nc, nr);
  const int i0 = std::max(c0 - (t - 1), 0), i1 = std::min(c0 - (t - 1) + nc, columns);
  const int j0 = std::max(r0 - (o - 1), 0), j1 = std::min(r0 - (o - 1) + nr, rows);
  auto inTest = [&](int i, int j) { return i >= i0 && i < i1 && j >= j0 && j < j1; };
  auto chainOfThree = [&]() {
    static const int kSides[4][2] = {{-1, 0}, {0, 1}, {1, 0}, {0, -1}};
    for (int i = i0; i < i1; ++i)
      for (int j = j0; j < j1; ++j) {
        const int k = kinds[at(i, j)];
        if (k < 0) continue;
        int same = 0;
        for (const auto& d : kSides)
          if (inTest(i + d[0], j + d[1]) && kinds[at(i + d[0], j + d[1])] == k) ++same;
        if (same >= 2) return true;
      }
    return false;
  };
  bool found = false;
  for (int attempt = 0; attempt < 21 && !found; ++attempt) {
    for (int i = i0; i < i1; ++i)
      for (int j = j0; j < j1; ++j)
        if (mask[at(i, j)]) kinds[at(i, j)] = RandomChipKind();
    found = chainOfThree();
  }
  if (!found) return false;
  for (const CellPos& p : dealt)
    Start(new ReshuffleChipNew(p.column + t - 1, p.row + o - 1, kinds[at(p.column, p.row)], this, delay));
  return true;
}

void GameField::ResetCellCounters() {
  for (Chip& chip : chips) chip.removalCount = 0;
  bonusLog.clear();
}

void GameField::UpdateGuide(float dt) {
  // 1. The fade; another tip's box hides the arrow.
  if (tipArrowFade > 0.5f && tipHidesReceiverArrow && (fairy_directions::HintBoxOpen() || GetFaerie().IsShown()))
    tipArrowAlpha -= 2.0f * dt;
  else
    tipArrowAlpha += 2.0f * dt * tipArrowFade;
  tipArrowAlpha = std::clamp(tipArrowAlpha, 0.0f, 1.0f);
  if (!cameraMoving && !guideMoving) return;
  auto distance = [this](int c, int r) {
    // Cells outside the grid are unusable.
    if (c < 0 || r < 0 || c >= FieldGeometry::kGridSlots || r >= FieldGeometry::kGridSlots) return -1.0f;
    return distanceMap[c][r];
  };
  if ((playStarted && distance(energyFrontColumn, energyFrontRow) < 10.0f) || levelWon) {
    tipArrowFade = -1.0f;
    return;
  }
  const float left = scrollX + 44.0f, right = scrollX + fieldViewWidth - 66.0f;
  const float bottom = scrollY + 66.0f, top = scrollY + fieldViewHeight - 44.0f;
  const float minX = std::max(scrollX, 0.0f), maxX = std::min(right + 44.0f, columnCount * 44.0f);
  const float minY = std::max(bottom - 44.0f, 0.0f), maxY = std::min(top + 44.0f, rowCount * 44.0f);
  int c = energyFrontColumn, r = energyFrontRow;
  float x = c * 44.0f + 22.0f, y = r * 44.0f + 22.0f;
  if (x < scrollX || x > scrollX + fieldViewWidth || y < scrollY || y > scrollY + fieldViewHeight) return;
  SplinePath<float> pathX, pathY;
  pathX.addKey(x);
  pathY.addKey(y);
  static const int kSteps[8][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
  bool leftLimits = false;
  for (int step = 0; step < 50 && !leftLimits; ++step) {
    float best = distance(c, r);
    int bc = c, br = r;
    for (const auto& d : kSteps) {
      const float v = distance(c + d[0], r + d[1]);
      if (v >= 0.0f && v < best && best - v < 5.0f) {
        best = v;
        bc = c + d[0], br = r + d[1];
      }
    }
    c = bc, r = br;
    x = c * 44.0f + 22.0f, y = r * 44.0f + 22.0f;
    pathX.addKey(x);
    pathY.addKey(y);
    leftLimits = x < minX || x > maxX + 1.0f || y < minY - 1.0f || y > maxY + 1.0f;
  }
  if (!leftLimits) {  // the way stays on screen
    tipArrowFade = -1.0f;
    return;
  }
  for (int pass = 0; pass < 2; ++pass) {
    pathX.CalculateGradient(false);
    pathY.CalculateGradient(false);
    SplinePath<float> sx, sy;
    for (int k = 0; k <= 5; ++k) {
      sx.addKey(pathX.getGlobalFrame(k * 0.2f));
      sy.addKey(pathY.getGlobalFrame(k * 0.2f));
    }
    sx.CalculateGradient(false);
    sy.CalculateGradient(false);
    pathX = sx;
    pathY = sy;
  }
  const float lastX = pathX.Keys().back().value, lastY = pathY.Keys().back().value;
  float tx = 2.0f, ty = 2.0f;
  if (lastX < left) tx = FindSplineParameter(pathX, left);
  else if (lastX > right) tx = FindSplineParameter(pathX, right);
  if (lastY < bottom) ty = FindSplineParameter(pathY, bottom);
  else if (lastY > top) ty = FindSplineParameter(pathY, top);
  const float t = std::min(tx, ty);
  guidePathX = pathX;
  guidePathY = pathY;
  const float gx = pathX.getGlobalFrame(t) - scrollX, gy = pathY.getGlobalFrame(t) - scrollY;
  const float at = std::min(t + 0.05f, 1.0f);
  const float a = VectorAngle(pathX.getGlobalGradient(at), pathY.getGlobalGradient(at));
  float targetX = gx, targetY = gy;
  // The turn goes the short way round.
  float nearest = a;
  for (float candidate : {a - 6.28318f, a + 6.28318f})
    if (std::fabs(candidate - guideAngle) < std::fabs(nearest - guideAngle)) nearest = candidate;
  if (guideOffset[0] < -400.0f) {
    guideOffset = {{gx, gy}};
    guideAngle = nearest = a;
  } else {
    guideSampleTimer += 12.0f * dt;
    if (guideSampleTimer >= 1.0f) {
      guideSampleTimer = 0;
      guideSamples.push_back(Vec3(gx, gy, a));
      if (guideSamples.size() > 10) guideSamples.erase(guideSamples.begin());
    }
    if (!guideSamples.empty()) {
      Vec3 sum;
      for (const Vec3& s : guideSamples) sum = sum + s;
      targetX = sum.x / static_cast<float>(guideSamples.size());
      targetY = sum.y / static_cast<float>(guideSamples.size());
    }
    const float k = std::min(5.0f * dt, 1.0f);
    guideOffset[0] += k * (targetX - guideOffset[0]);
    guideOffset[1] += k * (targetY - guideOffset[1]);
    guideAngle += k * (nearest - guideAngle);
  }
  guideMoving = std::fabs(targetX - guideOffset[0]) > 2.0f || std::fabs(targetY - guideOffset[1]) > 2.0f ||
                std::fabs(guideAngle - nearest) > 0.01745328f;
}

void GameField::PauseControllers(const std::string& name) { Core::GetControllerManager().PauseControllers(name); }

void GameField::ResumeControllers(const std::string& name) { Core::GetControllerManager().ResumeControllers(name); }

void GameField::FinishControllers(const std::string& name) { Core::GetControllerManager().FinishControllers(name); }

void GameField::FinishFieldEffects() {
  for (const char* name : {"SequenceDestroyer", "FieldMover", "ChipRemover", "ChipExplodeRemover", "PiecesFly",
                           "ChipPiecesFly", "LineBonus", "MoveFieldOnStart", "ReshuffleChip"})
    FinishControllers(name);
  Core::GetControllerManager().Update(0.0f);
}
