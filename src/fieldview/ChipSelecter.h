#pragma once
#include <string>
#include <vector>

#include "gui/Widget.h"

class Texture2D;
class TiXmlElement;

// The level editor's chip palette: the twenty chip pictures of "#Chips" in five columns by
// four rows; a press toggles a chip in the ordered list of picks the field reads on
// "GetColors". Its widget name is always "ChipSelecter".
class ChipSelecter : public Widget {
 public:
  static constexpr int kCells = 20;

  ChipSelecter(const std::string& name, const TiXmlElement& element);

  bool MouseDown(const Point& p) override;
  void MouseDoubleClick(const Point&) override {}
  void MouseMove(const Point& p) override;
  void Draw() override;
  void Update(float dt) override { glowPhase += dt; }
  // "Clear"; "AddItem" with the chip in the integer parameter.
  void AcceptMessage(const Message& message) override;
  // "GetNumItems"; "GetItem" i (an empty answer outside the picks).
  Message QueryState(const Message& message) override;

  // The cell whose centre lies within 22 px of p on both axes, or -1.
  int CellAt(const Point& p) const;
  Point CellCentre(int i) const { return Point(x0 + 50 * (i % 5), y0 + 50 * (i / 5)); }

  Texture2D* chips = nullptr;
  std::vector<int> picked;
  int x0 = 270, y0 = 235;
  float glowPhase = 0.0f;
  int hoveredCell = -1;
};
