#pragma once
// The differences level seen from a real window: where the generator put a card's
// differences, and whether the two copies have come to their places.
#include <tinyxml.h>

#include <string>
#include <utility>
#include <vector>

#include "support/RealProgramSupport.h"

namespace real_program {

// Window points (y down) of the card's differences on the left copy, from the generator's
// solution file.
inline std::vector<std::pair<int, int>> SolutionPoints(int card) {
  std::vector<std::pair<int, int>> points;
  TiXmlDocument doc;
  if (!doc.LoadFile(GLIMMER_BINARY_DIR "/cards-solution.xml")) return points;
  for (const TiXmlElement* c = doc.RootElement()->FirstChildElement("Card"); c;
       c = c->NextSiblingElement("Card")) {
    int index = -1;
    c->QueryIntAttribute("index", &index);
    if (index != card) continue;
    for (const TiXmlElement* p = c->FirstChildElement("Point"); p; p = p->NextSiblingElement("Point")) {
      int x = 0, y = 0;
      p->QueryIntAttribute("x", &x);
      p->QueryIntAttribute("y", &y);
      points.push_back({x, 600 - y});
    }
  }
  return points;
}

// The cards are in place when both copies show the same picture at a few points away from
// the differences (while they fly, the left place shows the table).
inline bool CopiesInPlace(const std::string& window) {
  const int probes[][2] = {{30, 60}, {200, 40}, {118, 320}};
  for (const auto& probe : probes) {
    const int x = 95 + probe[0], y = 600 - (116 + probe[1]);
    const auto left = GrabWindow(window, x, y, 1, 1);
    const auto right = GrabWindow(window, x + 374, y, 1, 1);
    // A window not drawn yet is black on both sides.
    if (left.empty() || right.empty() || left[0] != right[0] || (left[0] & 0xFFFFFF) == 0)
      return false;
  }
  return true;
}

}  // namespace real_program
