#pragma once
#include <string>

#include "gui/Widget.h"

class Texture2D;
class TiXmlElement;

// A picture over a grid of square cells on which the author drags out a rectangle of cells,
// reported to the target widget as "RectGetterOk". The texture and the target arrive as
// handles in the integer parameter of "SetTexture" and "SetGameField".
class TextureRectGetter : public Widget {
 public:
  TextureRectGetter(const std::string& name, const TiXmlElement& element);

  bool MouseDown(const Point& p) override;
  void MouseUp(const Point& p) override;
  void MouseMove(const Point& p) override;
  void Draw() override;
  void AcceptMessage(const Message& message) override;

  Handle<Texture2D> texture;
  int rectX = 0, rectY = 0, rectWidth = 0, rectHeight = 0;
  int cellSize = 0;
  bool dragging = false;
  int anchorX = 0, anchorY = 0;
  Handle<Widget> target;
  int centreX = 300, centreY = 300;

 private:
  // The cell (column, row from the top) under p; false outside the picture, without a
  // texture or before a cell size.
  bool CellAt(const Point& p, int& column, int& row) const;
};

// The four receiver pictures of "#Receivers_1" in a 2 x 2 grid; any press puts "Ok" for the
// layer's script, which asks "GetRec" for the cell under the pointer. Its widget name is
// always "RecSelecter".
class RecSelecter : public Widget {
 public:
  static constexpr int kCell = 132;

  RecSelecter(const std::string& name, const TiXmlElement& element);

  bool MouseDown(const Point& p) override;
  void MouseDoubleClick(const Point&) override {}
  void MouseMove(const Point& p) override;
  void Draw() override;
  void Update(float dt) override { phase += dt; }
  void AcceptMessage(const Message& message) override;
  Message QueryState(const Message& message) override;

  int CellAt(const Point& p) const;

  Texture2D* sheet = nullptr;
  int x0 = 270, y0 = 235;
  float phase = 0.0f;
  int hoveredCell = -1;
};
