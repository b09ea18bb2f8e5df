#pragma once
#include <array>
#include <string>

class TiXmlElement;

struct HighScoreLine {
  std::string playerName;
  int level = 0;
  int levelType = 0;  // 1 for every line the program writes
  int score = 0;
  int id = 0;         // the owning profile's high-score id
};

// The ten-line high-score table, best first. Each profile owns at most one line, found by
// its id; a new result replaces the profile's old line and goes above equal scores.
class HighScoreTable {
 public:
  static constexpr int kLines = 10;

  // Reads the root's "HighScores" child; without one, the default table of ten "Noname"
  // lines (score 1000, level 1, type 1, ids 0..9). Lines missing from a short table, or a
  // line with a missing attribute, keep the default line of that place.
  void Load(const TiXmlElement& root);
  // Appends "HighScores" with ten "Line" children to root.
  void Save(TiXmlElement& root) const;
  void SetDefault();

  void AddResult(int id, const std::string& playerName, int level, int score);

  // A copy of line index; an index outside 0..9 gives an empty line.
  HighScoreLine Line(int index) const;
  const std::array<HighScoreLine, kLines>& Lines() const { return lines_; }

 private:
  std::array<HighScoreLine, kLines> lines_{};
};
