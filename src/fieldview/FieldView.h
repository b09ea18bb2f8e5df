#pragma once
#include <cstddef>
#include <vector>

#include "fieldmodel/ChainInProgress.h"
#include "fieldmodel/EnergyNetwork.h"
#include "fieldmodel/EnergyReceiver.h"
#include "fieldmodel/FieldBoard.h"
#include "fieldmodel/FieldCamera.h"
#include "fieldmodel/FieldRecords.h"
#include "fieldmodel/LevelRun.h"
#include "fieldview/FieldArt.h"
#include "fieldview/FieldGuide.h"
#include "fieldview/FieldPictures.h"
#include "kernel/Color.h"
#include "kernel/Point.h"
#include "kernel/Vec3.h"

class Texture2D;

// What the drawing needs of the field beyond its parts: the running controllers, which draw
// themselves in three passes among the field's layers.
class FieldViewSource {
 public:
  // The running controllers' pass (0 under the chips, 1 over them, 2 the overlay) for their
  // draw layers 1, 2, 3.
  virtual void DrawControllerPass(int pass) const = 0;

 protected:
  ~FieldViewSource() = default;
};

// The drawing of the field, one frame (FieldDraw.cpp, ChipDrawing.cpp, PanelAndMap.cpp) and
// the view's geometry (FieldView.cpp). It only reads the model parts it is given; what it
// changes is the art's own (the frame's collected bonus pictures, the running effects).
class FieldView {
 public:
  static constexpr int fieldViewX = 0;
  static constexpr int fieldViewY = 44;
  static constexpr int fieldViewWidth = 800;
  static constexpr int fieldViewHeight = 554;
  // The overview map's units of a cell.
  static constexpr float mapCellUnits = 32.0f;

  FieldView(const FieldBoard& board, const EnergyNetwork& network, const ChainInProgress& chainRun,
            const LevelRun& run, const FieldCamera& camera, const FieldGuide& guide,
            const FieldPictures& pictures, const FieldArt& art, const FieldViewSource& source);
  FieldView(const FieldView&) = delete;
  FieldView& operator=(const FieldView&) = delete;

  void DrawFrame() const;

  // ---- View geometry (FieldView.cpp) ----
  // 1-based slot block that the drawing visits.
  void GetVisibleCellRange(int& firstColumn, int& firstRow, int& columnSpan, int& rowSpan) const;
  // 0-based cells that count as seen by the chain and move searches.
  void GetVisibleCellRect(int& column, int& row, int& columns, int& rows) const;
  // The cell under a screen point (no range check); answers the row.
  int ScreenToCell(const Point& p, int& column, int& row) const;
  static void GetTileUV(const Texture2D& texture, int n, float& uLeft, float& uRight,
                        float& vBottom, float& vTop, int margin);
  void UpdateReceiverUV(EnergyReceiver& receiver) const;
  // The lower-left corner of the map picture on the screen; false without the picture.
  bool MapPictureCorner(int& a, int& b) const;
  // The map's scale of a cell's 32 units and the used area's origin for the map picture at
  // (a, b); false when there is nothing to lay out (no used area, no picture).
  bool MapLayout(float a, float b, float& scale, float& x0, float& y0) const;

  // ---- Drawing (FieldDraw.cpp, ChipDrawing.cpp) ----
  // The visible slot block of the frame being drawn (GetVisibleCellRange).
  struct SlotBlock {
    int column = 1, row = 1, columns = 0, rows = 0;
  };
  void DrawBackdrop(float parallax) const;
  void DrawRyushki(int fromLevel, int toLevel) const;
  void DrawGround(const SlotBlock& block) const;
  void DrawEnergyLayer(float alpha, bool withParticles) const;
  void DrawEnergyHighlight(float alpha) const;
  void DrawEdges(const SlotBlock& block) const;
  void DrawWalls(const SlotBlock& block) const;
  // The crack stages of a breaking wall or ice at value 0..1 on the square (-22, -22, 44,
  // 44), with the cracks' texture bound; the variant from the seed's remainder by 4.
  void DrawCracks(float value, int variantSeed, const Color& colour) const;
  void DrawScopeDecals() const;
  void DrawStrata(const SlotBlock& block) const;
  void DrawChips(int layer) const;
  void DrawBonusTargetRings() const;
  void DrawBonusPictures() const;
  // The icon of a cell bonus kind (none for a kind outside the table), charged 0..1, at the
  // animation clock `clock` (the field's, or a caller's).
  void DrawBonusIcon(int kind, float value, float clock) const;
  void DrawChainHighlight(const ChainCells& entries) const;
  // The links between the first `count` entries (every entry by default).
  void DrawChainArrows(float alpha, float speed, const ChainCells& entries,
                       size_t count = static_cast<size_t>(-1)) const;
  void DrawReceivers() const;
  void DrawReceiver(const EnergyReceiver& receiver) const;
  void DrawReceiverGlow() const;
  void DrawRevealStrip(float fade, int alpha, Texture2D* texture, int x, int y) const;
  // A quad of four corners (lower-left, lower-right, upper-left, upper-right) with a colour
  // each, with the bound texture; nothing when every alpha is 0.
  void DrawQuad4(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, const Color& c0,
                 const Color& c1, const Color& c2, const Color& c3, float uLeft, float uRight,
                 float vBottom, float vTop) const;
  void DrawFirstLevelDemo() const;
  // The first-level demonstration's ghost pointer and mouse pictures.
  void DrawDemoPointer() const;
  // "DrawBonus": bonus picture n (negative: none) at the current transform, animated at
  // the clock `timer`.
  void DrawBonusPicture(int n, float timer) const;
  void DrawOverlays() const;

  // ---- Panel, test tube and map (PanelAndMap.cpp) ----
  void DrawPanel() const;
  void DrawBonusSlots() const;
  // The test-tube timer at fraction (0 empty .. 1 full).
  void DrawProbirka(float fraction) const;
  void DrawMapScreen() const;
  void DrawMap(int x, int y) const;
  void DrawMapQuads(const std::vector<MapQuad>& quads) const;
  void DrawTipArrow() const;
  // The direction (0 up, 1 right, 2 down, 3 left) of the map's arrow at the energy source.
  int MapSourceDirection() const;

 private:
  const FieldBoard& board;
  const EnergyNetwork& network;
  const ChainInProgress& chainRun;
  const LevelRun& run;
  const FieldCamera& camera;
  const FieldGuide& guide;
  const FieldPictures& pictures;
  const FieldArt& art;
  const FieldViewSource& source;
};
