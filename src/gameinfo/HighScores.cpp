/*
 * Keeps the ten-line high-score table and moves it to and from XML elements. Load always starts
 * from the default table and then overwrites places from the file in order. AddResult keeps one
 * line per id by removing the old line before inserting the new one in score order.
 */
#include "gameinfo/HighScores.h"

#include <tinyxml.h>

#include "kernel/Xml.h"

void HighScoreTable::SetDefault() {
  // The rank i doubles as the id, so the default table holds ids 0..9.
  for (int i = 0; i < kLines; ++i) lines_[i] = HighScoreLine{"Noname", 1, 1, 1000, i};
}

void HighScoreTable::Load(const TiXmlElement& root) {
  SetDefault();
  const TiXmlElement* table = root.FirstChildElement("HighScores");
  if (!table) return;
  int index = 0;
  for (const TiXmlElement* line = table->FirstChildElement("Line"); line && index < kLines;
       line = line->NextSiblingElement("Line"), ++index) {
    const char* id = line->Attribute("id");
    const char* name = line->Attribute("playerName");
    const char* score = line->Attribute("score");
    const char* level = line->Attribute("level");
    const char* levelType = line->Attribute("levelType");
    if (!id || !name || !score || !level || !levelType) continue;
    lines_[index] = HighScoreLine{name, StringToInt(level),
                                  StringToInt(levelType), StringToInt(score),
                                  StringToInt(id)};
  }
}

void HighScoreTable::Save(TiXmlElement& root) const {
  TiXmlElement table("HighScores");
  for (const HighScoreLine& line : lines_) {
    TiXmlElement elem("Line");
    elem.SetAttribute("id", line.id);
    elem.SetAttribute("playerName", line.playerName);
    elem.SetAttribute("score", line.score);
    elem.SetAttribute("level", line.level);
    elem.SetAttribute("levelType", line.levelType);
    table.InsertEndChild(elem);
  }
  root.InsertEndChild(table);
}

void HighScoreTable::AddResult(int id, const std::string& playerName, int level, int score) {
  // Take the profile's old line out; the last place is then free.
  bool hadLine = false;
  for (int i = 0; i < kLines; ++i) {
    if (lines_[i].id != id) continue;
    // Shifts the lines below up by one place. The last place then holds a duplicate of the line
    // before it, which the insertion below overwrites.
    for (int k = i; k + 1 < kLines; ++k) lines_[k] = lines_[k + 1];
    hadLine = true;
    break;
  }
  const HighScoreLine entry{playerName, level, 1, score, id};
  int place = -1;
  for (int j = 0; j < kLines; ++j) {
    // Using <= puts a new score above equal ones. For example, on the default table a score of
    // 1000 finds place 0.
    if (lines_[j].score <= score) {
      place = j;
      break;
    }
  }
  if (place < 0) {
    // Below every line: a profile that had a line keeps one in the freed last place, so no
    // line shows twice.
    if (hadLine) lines_[kLines - 1] = entry;
    return;
  }
  // Pushes lines down from the second-last place, so the old last line drops off when the profile
  // had no earlier line. With an earlier line, only the duplicate left by the removal is lost.
  for (int k = kLines - 2; k >= place; --k) lines_[k + 1] = lines_[k];
  lines_[place] = entry;
}

HighScoreLine HighScoreTable::Line(int index) const {
  if (index < 0 || index >= kLines) return HighScoreLine{};
  return lines_[index];
}
