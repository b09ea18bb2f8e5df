#pragma once
#include <string>
#include <vector>

#include "gui/Widget.h"
#include "kernel/Spline.h"

class TiXmlElement;

// One line of the high-score table as a row of texts that pops up with a bounce and a glow.
struct HighScoreRow {
  float fade = 0.0f;  // drawn from 0 on, at rest at 1
  SplinePath<float> bob;
  SplinePath<float> pop;
  std::string rank, playerName, levelText, journeyText, scoreText;

  // The row of table line index, standing at base height y.
  static HighScoreRow FromLine(int index, float y);
  void Update(float dt);
  void Draw(int alpha) const;
};

// The high-score screen: "Start" turns the store's ten lines into rows that appear one after
// another; "Finish" shows them all at rest; "Clear" empties the list. Takes no mouse input.
class HighscoresWidget : public PointerlessWidget {
 public:
  static constexpr int kRows = 10;

  HighscoresWidget(const std::string& name, const TiXmlElement& element);
  explicit HighscoresWidget(const std::string& name) : PointerlessWidget(name) {}

  void Update(float dt) override;
  void Draw() override;
  void AcceptMessage(const Message& message) override;

  const std::vector<HighScoreRow>& Rows() const { return rows_; }

 private:
  void Start();

  std::vector<HighScoreRow> rows_;
};

// The level text of a table line: "LevelName" + level div 4, " - ", "Level", the number.
std::string HighScoreLevelText(int level);
