/*
 * A palette of twenty chip cells over a grey panel, with an ordered list of picked cells.
 * MouseMove sets hoveredCell through CellAt, a press toggles that cell in picked, and messages
 * clear, append or read the picks. Draw paints every chip, then each pick's thick outline and
 * pulsing additive copy, then the hover outline and the pick count.
 */
#include "fieldview/ChipSelecter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "kernel/Xml.h"
#include "render/RenderDevice.h"
#include "render/ResourceManager.h"
#include "render/Texture.h"

ChipSelecter::ChipSelecter(const std::string&, const TiXmlElement&) : Widget("ChipSelecter") {
  // When the resource is missing, chips stays null and Draw skips every textured chip and glow.
  chips = GetResourceManager().GetResource("#Chips", true).get();
}

int ChipSelecter::CellAt(const Point& p) const {
  for (int i = 0; i < kCells; ++i) {
    const Point c = CellCentre(i);
    // Cells are 50 px apart with a 22 px reach each way, so a point 25 px from a centre falls in a
    // gap and gives -1.
    if (std::abs(p.x - c.x) <= 22 && std::abs(p.y - c.y) <= 22) return i;
  }
  return -1;
}

void ChipSelecter::MouseMove(const Point& p) { hoveredCell = CellAt(p); }

bool ChipSelecter::MouseDown(const Point&) {
  if (hoveredCell < 0) return false;
  // A second press on a pick removes it; the other picks keep their order.
  const auto found = std::find(picked.begin(), picked.end(), hoveredCell);
  if (found != picked.end())
    picked.erase(found);
  else
    picked.push_back(hoveredCell);
  return false;
}

void ChipSelecter::AcceptMessage(const Message& message) {
  if (message.is("Clear")) picked.clear();
  if (message.is("AddItem")) picked.push_back(message.getIntegerParam());
}

Message ChipSelecter::QueryState(const Message& message) {
  if (message.is("GetNumItems")) return Message(int(picked.size()));
  if (message.is("GetItem")) {
    const int i = message.getIntegerParam();
    if (i >= 0 && i < int(picked.size())) return Message(picked[size_t(i)]);
  }
  return Message();
}

void ChipSelecter::Draw() {
  RenderDevice& device = GetRenderDevice();
  device.EnableTexture(false);
  device.SetColor(Color(100, 100, 100, 180));
  device.DrawRect(200, 150, 400, 300);
  device.EnableTexture(true);
  auto drawChip = [&](int i) {
    const Point c = CellCentre(i);
    // Tile i is column i%5, row i/5 of 44 px tiles on a 256 px sheet, with v counted from the top:
    // i=7 gives u 88/256 and v 1-88/256.
    const float u = 44.0f * float(i % 5) / 256.0f, v = 1.0f - 44.0f * float(i / 5 + 1) / 256.0f;
    device.DrawRectRegion(IntRect(c.x - 22, c.y - 22, 44, 44), u, u + 44.0f / 256.0f, v, v + 44.0f / 256.0f);
  };
  if (chips) {
    device.SetWhite();
    device.BindTexture(*chips);
    for (int i = 0; i < kCells; ++i) drawChip(i);
  }
  for (int i : picked) {
    if (i < 0 || i >= kCells) continue;
    const Point c = CellCentre(i);
    device.EnableTexture(false);
    device.SetColor(Color(100, 255, 255, 255));
    // Nine outlines, each shifted by one pixel, make a 3 px border.
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy) device.DrawRectOutline(IntRect(c.x - 23 + dx, c.y - 23 + dy, 46, 46));
    device.EnableTexture(true);
    if (!chips) continue;
    // Alpha swings between 70 and 230, and the position term puts each pick's pulse out of step
    // with the others.
    const int alpha = std::clamp(int(150.0f + 80.0f * std::sin(6.0f * glowPhase + float(c.x) - float(c.y / 3))), 0, 255);
    device.SetColor(Color(255, 255, 255, alpha));
    device.SetRenderState(RenderState::SrcBlend, Blend::SrcAlpha);
    device.SetRenderState(RenderState::DestBlend, Blend::One);
    device.BindTexture(*chips);
    drawChip(i);
    device.SetRenderState(RenderState::DestBlend, Blend::InvSrcAlpha);
  }
  if (hoveredCell >= 0) {
    const Point c = CellCentre(hoveredCell);
    device.EnableTexture(false);
    device.SetColor(Color(0, 255, 0, 255));
    device.DrawRectOutline(IntRect(c.x - 23, c.y - 23, 46, 46));
    device.EnableTexture(true);
  }
  device.SetWhite();
  device.BindFont("arial");
  device.DrawString(370, 170, IntToString(int(picked.size())) + " colors", 1.0f, 2, false);
}
