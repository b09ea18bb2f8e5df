/*
 * Two editor pickers. TextureRectGetter centres a texture on (centreX, centreY), splits it into
 * cellSize squares, and turns a press and drag into a rectangle of cells; on RectGetterEnd it
 * sends that rectangle to the target widget, which needs SetTexture, SetSqSize and SetGameField
 * beforehand. RecSelecter shows four receiver tiles in a 2 x 2 grid and tracks the tile under the
 * pointer. Any press queues "Ok", and the tile is then read back with GetRec.
 */
#include "fieldview/EditorPickers.h"

#include "kernel/HtmlLog.h"
#include "kernel/MessageManager.h"
#include "render/RenderDevice.h"
#include "render/ResourceManager.h"
#include "render/Texture.h"

// ---- TextureRectGetter ----

TextureRectGetter::TextureRectGetter(const std::string& widgetName, const TiXmlElement&) : Widget(widgetName) {}

bool TextureRectGetter::CellAt(const Point& p, int& column, int& row) const {
  const Texture2D* picture = texture.Get();
  if (!picture || cellSize <= 0) return false;
  const int w = picture->imageWidth, h = picture->imageHeight;
  // A 256 x 128 texture centred at (300, 300) spans x 172..427 and y 236..363.
  const int left = centreX - w / 2, bottom = centreY - h / 2;
  if (p.x < left || p.x >= left + w || p.y < bottom || p.y >= bottom + h) return false;
  column = (p.x - left) / cellSize;
  // Rows count from the picture's top: in that example with cellSize 32, y 363 is row 0 and y 236
  // is row 3.
  row = (bottom + h - p.y - 1) / cellSize;
  return true;
}

bool TextureRectGetter::MouseDown(const Point& p) {
  int column = 0, row = 0;
  if (!CellAt(p, column, row)) return false;
  // A press starts a fresh one-cell rectangle and begins a drag.
  rectX = anchorX = column;
  rectY = anchorY = row;
  rectWidth = rectHeight = 1;
  dragging = true;
  return false;
}

void TextureRectGetter::MouseMove(const Point& p) {
  int column = 0, row = 0;
  if (!dragging || !CellAt(p, column, row)) return;
  // The rectangle grows only right and down from its first cell.
  if (column >= rectX) rectWidth = column - rectX + 1;
  if (row >= rectY) rectHeight = row - rectY + 1;
}

void TextureRectGetter::MouseUp(const Point&) { dragging = false; }

void TextureRectGetter::AcceptMessage(const Message& message) {
  const std::string& what = message.getName();
  if (what == "SetTexture") {
    // A dead id still replaces the handle, so Draw then shows only the backdrop and CellAt accepts
    // no cell.
    texture = Handle<Texture2D>::FromId(message.getIntegerParam());
    if (!texture.Get()) Log().Print(name + ": SetTexture names no live texture, ignored");
  } else if (what == "SetSqSize") {
    cellSize = message.getIntegerParam();
  } else if (what == "SetGameField") {
    const Handle<Widget> given = Handle<Widget>::FromId(message.getIntegerParam());
    // Unlike SetTexture, a dead handle here keeps the previous target.
    if (given.Get())
      target = given;
    else
      Log().Print(name + ": SetGameField names no live widget, ignored");
  } else if (what == "RectGetterEnd") {
    Widget* receiver = target.Get();
    if (!receiver) {
      Log().Print(name + ": RectGetterEnd without a live target, ignored");
      return;
    }
    // Column, row from the top, and sizes in cells travel as named integers, delivered directly
    // rather than queued.
    Message ok("RectGetterOk");
    ok.getVariables().setInt("x", rectX);
    ok.getVariables().setInt("y", rectY);
    ok.getVariables().setInt("width", rectWidth);
    ok.getVariables().setInt("height", rectHeight);
    receiver->AcceptMessage(ok);
  }
}

void TextureRectGetter::Draw() {
  RenderDevice& device = GetRenderDevice();
  device.EnableTexture(false);
  device.SetColor(Color(32, 32, 64, 128));
  device.DrawRect(25, 25, 550, 550);
  Texture2D* picture = texture.Get();
  if (!picture) {
    device.EnableTexture(true);
    device.SetWhite();
    return;
  }
  const int w = picture->imageWidth, h = picture->imageHeight;
  const int left = centreX - w / 2, bottom = centreY - h / 2;
  device.SetColor(Color(0, 0, 255, 255));
  device.DrawRect(left - 2, bottom - 2, w + 4, h + 4);
  device.EnableTexture(true);
  device.SetWhite();
  device.BindTexture(*picture);
  // The texture may be padded beyond the image, so u and v stop at the image's share, taken from
  // the top: a 200 px image padded to 256 draws u 0..0.78.
  const float tw = float(picture->paddedWidth > 0 ? picture->paddedWidth : 1);
  const float th = float(picture->paddedHeight > 0 ? picture->paddedHeight : 1);
  device.DrawRectRegion(IntRect(left, bottom, w, h), 0.0f, float(w) / tw, 1.0f - float(h) / th, 1.0f);
  // Picked cells are drawn additively, inset 2 px, with row 0 at the picture's top.
  if (rectWidth != 0 && rectHeight != 0 && cellSize > 0) {
    device.EnableTexture(false);
    device.SetColor(Color(255, 128, 255, 96));
    device.SetRenderState(RenderState::SrcBlend, Blend::SrcAlpha);
    device.SetRenderState(RenderState::DestBlend, Blend::One);
    for (int c = rectX; c < rectX + rectWidth; ++c)
      for (int r = rectY; r < rectY + rectHeight; ++r)
        device.DrawRect(left + c * cellSize + 2, bottom + h - (r + 1) * cellSize + 1, cellSize - 4, cellSize - 4);
    device.SetRenderState(RenderState::DestBlend, Blend::InvSrcAlpha);
    device.EnableTexture(true);
  }
  device.SetWhite();
}

// ---- RecSelecter ----

RecSelecter::RecSelecter(const std::string&, const TiXmlElement&) : Widget("RecSelecter") {
  sheet = GetResourceManager().GetResource("#Receivers_1", true).get();
}

int RecSelecter::CellAt(const Point& p) const {
  // Cells 0 and 1 lie on the row at y0, and 2 and 3 on the next row: (x0+140, y0+10) is cell 1.
  if (p.x < x0 || p.x >= x0 + 2 * kCell || p.y < y0 || p.y >= y0 + 2 * kCell) return -1;
  return (p.x - x0) / kCell + 2 * ((p.y - y0) / kCell);
}

void RecSelecter::MouseMove(const Point& p) { hoveredCell = CellAt(p); }

bool RecSelecter::MouseDown(const Point&) {
  // Every press queues Ok and returns true, even off the grid, so GetRec can answer -1.
  Core::GetMessageManager().putMessage(Message("Ok"));
  return true;
}

void RecSelecter::AcceptMessage(const Message& message) {
  if (message.is("Reset")) hoveredCell = -1;
}

Message RecSelecter::QueryState(const Message& message) {
  if (message.is("GetRec")) return Message(hoveredCell);
  return Message();
}

void RecSelecter::Draw() {
  RenderDevice& device = GetRenderDevice();
  device.EnableTexture(false);
  device.SetColor(Color(100, 100, 100, 180));
  device.DrawRect(x0 - 20, y0 - 20, 304, 304);
  device.EnableTexture(true);
  device.SetWhite();
  if (sheet) {
    device.BindTexture(*sheet);
    for (int i = 0; i < 4; ++i) {
      // Tiles are 132 px on a 512 px sheet, with v counted from the top: tile 3 gives u 132/512
      // and v 1-264/512.
      const float u = 132.0f * float(i % 2) / 512.0f, v = 1.0f - 132.0f * float(i / 2 + 1) / 512.0f;
      device.DrawRectRegion(IntRect(x0 + kCell * (i % 2), y0 + kCell * (i / 2), kCell, kCell), u,
                            u + 132.0f / 512.0f, v, v + 132.0f / 512.0f);
    }
  }
  if (hoveredCell >= 0) {
    device.EnableTexture(false);
    device.SetColor(Color(0, 255, 0, 255));
    device.DrawRectOutline(IntRect(x0 + kCell * (hoveredCell % 2) - 1, y0 + kCell * (hoveredCell / 2) - 1, 134, 134));
    device.EnableTexture(true);
  }
  device.SetWhite();
}
