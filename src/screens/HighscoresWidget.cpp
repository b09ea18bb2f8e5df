/*
 * Builds the animated high-score table. A "Start" message reads each table line from the game info
 * into a HighScoreRow, which holds the row's texts and two splines. One spline bobs the row about
 * its base height, and the other scales it past full size and back. Update advances every row's
 * fade, and Draw samples both splines at that fade. Draw shows the row plainly and then again with
 * an additive glow. Rows begin with staggered negative fades, so they appear one after another, in
 * fonts that alternate by row.
 */
#include "screens/HighscoresWidget.h"

#include <algorithm>
#include <cmath>

#include "gameinfo/GameInfo.h"
#include "gui/GUIManager.h"
#include "render/RenderDevice.h"

namespace {

constexpr float kPopCentre = 298.0f;  // rows grow about screen x = 400

void GrowAbout(RenderDevice& device, float k) {
  device.Translate(Vec3(kPopCentre, 0.0f, 0.0f));
  device.ScaleXYZ(k, k, 1.0f);
  device.Translate(Vec3(-kPopCentre, 0.0f, 0.0f));
}

void WhiteWithAlpha(RenderDevice& device, int alpha) {
  device.SetColor(Color(255, 255, 255, std::clamp(alpha, 0, 255)));
}

}  // namespace

std::string HighScoreLevelText(int level) {
  // Four levels share one name: level 9 gives "LevelName2", then " - ", the "Level" text and "9".
  return GetText("LevelName" + std::to_string(level / 4)) + " - " + GetText("Level") + " " +
         std::to_string(level);
}

HighScoreRow HighScoreRow::FromLine(int index, float y) {
  const HighScoreLine line = GetGameInfo().getHighScoreLine(index);
  HighScoreRow row;
  row.rank = std::to_string(index + 1);
  row.playerName = line.playerName;
  row.levelText = HighScoreLevelText(line.level);
  // The table keeps no journey number: every line shows journey 0.
  row.journeyText = GetText("Journey") + " 0";
  row.scoreText = std::to_string(line.score);
  // The keys are base, 5 up, base, 5 down, base, so the row bounces once while fade runs from 0 to
  // 1.
  for (float key : {y, y + 5.0f, y, y - 5.0f, y}) row.bob.addKey(key);
  row.bob.CalculateGradient(false);
  // The scale overshoots to 1.2 before settling at full size 1.
  for (float key : {0.0f, 1.2f, 1.0f}) row.pop.addKey(key);
  row.pop.CalculateGradient(false);
  // Fade rises 2 per second, so row i waits 0.2·i s before it is drawn: row 3 starts at -1.2,
  // shows after 0.6 s and comes to rest at 1 after 1.1 s.
  row.fade = -0.4f * float(index);
  return row;
}

void HighScoreRow::Update(float dt) { fade = std::min(1.0f, fade + 2.0f * dt); }

void HighScoreRow::Draw(int alpha) const {
  if (fade < 0.0f) return;
  RenderDevice& device = GetRenderDevice();
  WhiteWithAlpha(device, int(float(alpha) * fade));
  device.PushMatrix();
  device.Translate(Vec3(102.0f, bob.getGlobalFrame(fade), 0.0f));
  GrowAbout(device, pop.getGlobalFrame(fade));
  device.DrawString(0, 0, rank, 1.0f, 0, false);
  device.DrawString(50, 0, playerName, 1.0f, 0, false);
  device.DrawString(190, 0, levelText, 1.0f, 0, false);
  device.DrawString(497, 0, scoreText, 1.0f, 2, false);
  // The glow: the journey and the score at 550 show only here, brightest halfway.
  GrowAbout(device, 1.01f);
  WhiteWithAlpha(device, int(std::sin(3.14f * fade) * float(alpha)));
  device.SetBlendMode(2);
  device.DrawString(0, 0, rank, 1.0f, 0, false);
  device.DrawString(50, 0, playerName, 1.0f, 0, false);
  device.DrawString(190, 0, levelText, 1.0f, 0, false);
  device.DrawString(440, 0, journeyText, 1.0f, 0, false);
  device.DrawString(550, 0, scoreText, 1.0f, 0, false);
  device.SetBlendMode(0);
  device.PopMatrix();
  device.SetWhite();
}

HighscoresWidget::HighscoresWidget(const std::string& name, const TiXmlElement& /*element*/)
    : PointerlessWidget(name) {}

void HighscoresWidget::AcceptMessage(const Message& message) {
  if (message.is("Start")) {
    Start();
  } else if (message.is("Clear")) {
    rows_.clear();
  } else if (message.is("Finish")) {
    // Jumping to 1 ends the bounce at once, and the glow's alpha becomes int(sin(3.14)·255) = 0.
    for (HighScoreRow& row : rows_) row.fade = 1.0f;
  }
}

void HighscoresWidget::Start() {
  rows_.clear();
  // Row 0 stands at 432 and each later row 30 lower, so row 9 is at 162.
  for (int i = 0; i < kRows; ++i) rows_.push_back(HighScoreRow::FromLine(i, float(432 - 30 * i)));
}

void HighscoresWidget::Update(float dt) {
  for (HighScoreRow& row : rows_) row.Update(dt);
}

void HighscoresWidget::Draw() {
  RenderDevice& device = GetRenderDevice();
  const int alpha = color.a;
  WhiteWithAlpha(device, alpha);
  for (size_t i = 0; i < rows_.size(); ++i) {
    device.BindFont(i % 2 == 0 ? "Windsor_Elongated_25_1" : "Windsor_Elongated_25_2");
    rows_[i].Draw(alpha);
  }
  device.SetWhite();
}
