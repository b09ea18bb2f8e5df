// Drawing the field on the recording device: the order of the steps and the states between
// them, the rim tiles, the cracks, the chip layers and the bonus pictures.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "fieldview/FieldDrawSupport.h"
#include "fieldview/FieldTestDressing.h"

namespace {

using field_test::DressedFieldTest;

// Tile t of an atlas of 44-pixel tiles, n a row, from a window's lower-left corner.
int TileOf(const field_test::RecordedQuad& q, const Texture2D& atlas, int perRow) {
  // The smallest u and v over the four corners give the tile's left and bottom edges in the atlas.
  const float u = std::min(std::min(q.v[0].u, q.v[1].u), std::min(q.v[2].u, q.v[3].u));
  const float v = std::min(std::min(q.v[0].v, q.v[1].v), std::min(q.v[2].v, q.v[3].v));
  const int column = int(std::lround(u * atlas.paddedWidth / 44.0f));
  // (1 - v) counts down from the atlas top to the tile's bottom edge, so one is subtracted to get
  // the row. For the 484x132 rim atlas, padded to 512x256, row 2 has its bottom 132 pixels down:
  // (1 - v)·256/44 = 3, which gives row 2. With u = 0 that makes tile 2·11 + 0 = 22.
  const int row = int(std::lround((1.0f - v) * atlas.paddedHeight / 44.0f)) - 1;
  return row * perRow + column;
}

TEST_F(DressedFieldTest, AFrameDrawsItsStepsInOrderWithBlendingOn) {
  GameField& field = Dressed({"1S0", "0R0", "000"});
  field.chain = {{2, 0}, {2, 1}};
  // Blending is off in the device's resting state.
  ASSERT_EQ(0u, device.GetRenderState(RenderState::AlphaBlendEnable));
  // The stack depths are taken before the frame so they can be compared once it is drawn.
  const size_t worldDepth = device.StackDepth(RenderDevice::kWorld);
  const size_t projectionDepth = device.StackDepth(RenderDevice::kProjection);
  field.Draw();
  const std::vector<Quad> quads = Quads();
  ASSERT_FALSE(quads.empty());
  // The resting state has blending off, yet the first quad is drawn with it on, so Draw itself
  // switches blending on.
  EXPECT_EQ(1u, quads.front().blending);
  EXPECT_EQ(Blend::SrcAlpha, quads.front().srcBlend);
  EXPECT_EQ(Blend::InvSrcAlpha, quads.front().destBlend);
  // Each layer's first quad comes after the layer before it.
  const std::vector<std::pair<const char*, Texture2D*>> order = {
      {"backdrop", field.fonTexture},          {"ground", field.groundTexture},
      {"energy", field.energyTextures[0][0].get()}, {"edge", field.edgeTexture},
      {"walls", field.wallTextures[0]},         {"decals", field.scopeTexture},
      {"strata", field.strataTexture.get()},    {"chips", field.chipsTexture.get()},
      {"bonus pictures", field.squareExternsTexture.get()}, {"arrows", field.arrowsTexture.get()},
      {"receiver", field.receiversTexture.get()}, {"symbol", field.receiverSymbols.get()},
      {"panel", field.panelDownTexture.get()},  {"tube", field.probirkaTexture.get()},
      {"tube frame", field.probRamkaTexture.get()}};
  // For each layer, the index of the first quad using its texture must not fall before the
  // previous layer's first index. Each Picture has a handle of its own, so textures are never
  // confused.
  size_t last = 0;
  for (const auto& step : order) {
    size_t first = quads.size();
    for (size_t i = 0; i < quads.size(); ++i)
      if (quads[i].texture == step.second->deviceTexture) {
        first = i;
        break;
      }
    // ASSERT stops the test here, since a layer with no quads leaves no index to order.
    ASSERT_LT(first, quads.size()) << step.first << " drew nothing";
    EXPECT_GE(first, last) << step.first;
    last = first;
  }
  // The frame leaves what it found: opaque white, alpha blending, the stacks, the viewport.
  EXPECT_EQ(0xFFFFFFFFu, device.GetColor());
  EXPECT_EQ(Blend::SrcAlpha, device.GetRenderState(RenderState::SrcBlend));
  EXPECT_EQ(Blend::InvSrcAlpha, device.GetRenderState(RenderState::DestBlend));
  // Depth writes must also be off once the frame is done.
  EXPECT_EQ(0u, device.GetRenderState(RenderState::ZWriteEnable));
  EXPECT_EQ(worldDepth, device.StackDepth(RenderDevice::kWorld));
  EXPECT_EQ(projectionDepth, device.StackDepth(RenderDevice::kProjection));
  // The viewport must be back to a default-constructed Viewport.
  EXPECT_TRUE(device.GetViewport() == Viewport());
}

TEST_F(DressedFieldTest, EveryStepLeavesWhiteAlphaBlendingAndTheStacks) {
  GameField& field = Dressed({"1S0", "0R0", "000"});
  field.chain = {{0, 1}, {1, 1}, {2, 1}, {2, 0}};
  // These settings give every step below something to draw: target rings, a selected bonus, the
  // map half faded, the receiver arrow, the tip arrow, the veil and the level-end fade.
  field.ringAlpha = field.ringScale = 1.0f;
  field.selectedBonus = 2;
  field.bonusTargetColumn = 0;
  field.mapShown = true;
  field.mapFade = 0.5f;
  field.receiverArrowShown = true;
  field.tipArrowAlpha = 1.0f;
  field.veilOn = true;
  field.veilAlpha = 0.5f;
  field.levelEndFadeOn = true;
  field.levelEndFade = 0.6f;
  // The map geometry is built before DrawMapScreen reads it.
  field.look.BuildMapGeometry();
  FieldView::SlotBlock block;
  // The visible range fills the block that the ground, edge, wall and strata steps take.
  field.view.GetVisibleCellRange(block.column, block.row, block.columns, block.rows);
  const std::vector<std::pair<const char*, std::function<void()>>> steps = {
      {"backdrop", [&] { field.view.DrawBackdrop(1.0f); }},
      {"ground", [&] { field.view.DrawGround(block); }},
      {"energy", [&] { field.view.DrawEnergyLayer(1.0f, true); }},
      {"energy highlight", [&] { field.view.DrawEnergyHighlight(0.25f); }},
      {"edges", [&] { field.view.DrawEdges(block); }},
      {"walls", [&] { field.view.DrawWalls(block); }},
      {"decals", [&] { field.view.DrawScopeDecals(); }},
      {"strata", [&] { field.view.DrawStrata(block); }},
      {"chips", [&] { field.view.DrawChips(0); }},
      {"target rings", [&] { field.view.DrawBonusTargetRings(); }},
      {"bonus pictures", [&] { field.view.DrawBonusPictures(); }},
      {"chain", [&] { field.view.DrawChainHighlight(field.chain); }},
      {"arrows", [&] { field.view.DrawChainArrows(1.0f, 5.0f, field.chain); }},
      {"receivers", [&] { field.view.DrawReceivers(); }},
      {"map", [&] { field.view.DrawMapScreen(); }},
      {"panel", [&] { field.view.DrawPanel(); }},
      {"tip arrow", [&] { field.view.DrawTipArrow(); }},
      {"overlays", [&] { field.view.DrawOverlays(); }},
  };
  // Blending is switched on and blend mode 0 is set before the first step. Each step is then
  // judged on its own, against the state it began from.
  device.SetRenderState(RenderState::AlphaBlendEnable, 1);
  device.SetBlendMode(0);
  for (const auto& step : steps) {
    const size_t world = device.StackDepth(RenderDevice::kWorld);
    const size_t projection = device.StackDepth(RenderDevice::kProjection);
    step.second();
    EXPECT_EQ(0xFFFFFFFFu, device.GetColor()) << step.first;
    EXPECT_EQ(Blend::SrcAlpha, device.GetRenderState(RenderState::SrcBlend)) << step.first;
    EXPECT_EQ(Blend::InvSrcAlpha, device.GetRenderState(RenderState::DestBlend)) << step.first;
    EXPECT_EQ(world, device.StackDepth(RenderDevice::kWorld)) << step.first;
    EXPECT_EQ(projection, device.StackDepth(RenderDevice::kProjection)) << step.first;
    // The matrix mode must also be back to the world stack after each step.
    EXPECT_EQ(RenderDevice::kWorld, device.GetMatrixMode()) << step.first;
  }
}

TEST_F(DressedFieldTest, RimTilesByCornerMask) {
  struct Case {
    std::vector<std::string> lines;
    std::vector<std::pair<IntRect, int>> tiles;  // corner square, tile
  };
  const Case cases[] = {
      // One ground cell in the open: masks 7, 11, 13, 14 at its corners.
      {{"...", ".0.", "..."},
       {{IntRect(22, 22, 44, 44), 22}, {IntRect(66, 22, 44, 44), 24}, {IntRect(22, 66, 44, 44), 0},
        {IntRect(66, 66, 44, 44), 2}}},
      // Two cells touching at a corner: mask 9 draws tiles 0 and 24, mask 6 tiles 2 and 22.
      {{"0.", ".0"}, {{IntRect(22, 22, 44, 44), 0}, {IntRect(22, 22, 44, 44), 24}}},
      {{".0", "0."}, {{IntRect(22, 22, 44, 44), 2}, {IntRect(22, 22, 44, 44), 22}}},
  };
  for (const Case& c : cases) {
    GameField& field = Dressed(c.lines);
    // Clearing the draws drops whatever was recorded while the field was dressed, so only
    // DrawEdges is counted.
    recorder->draws.clear();
    FieldView::SlotBlock block;
    field.view.GetVisibleCellRange(block.column, block.row, block.columns, block.rows);
    field.view.DrawEdges(block);
    std::vector<std::pair<IntRect, int>> drawn;
    for (const Quad& q : QuadsWith(field.edgeTexture)) {
      // Quad bounds are truncated to whole pixels and paired with the atlas tile read through
      // TileOf, with 11 tiles a row.
      drawn.push_back({IntRect(int(q.Left()), int(q.Bottom()), int(q.Width()), int(q.Height())),
                       TileOf(q, *field.edgeTexture, 11)});
      // Every rim tile is drawn at alpha 180.
      EXPECT_EQ(180, q.Alpha());
    }
    // Every tile wanted, the two of a shared corner in order; the single cell nothing else.
    std::vector<int> atFirst;
    // These are the tiles drawn at the first wanted corner square, kept in draw order.
    for (const auto& got : drawn)
      if (got.first.x == c.tiles[0].first.x && got.first.y == c.tiles[0].first.y) atFirst.push_back(got.second);
    if (c.tiles.size() == 4) {
      EXPECT_EQ(4u, drawn.size());
      // The lone cell draws exactly four tiles, and only tile 22 at its lower-left corner.
      EXPECT_EQ(std::vector<int>{22}, atFirst);
    } else {
      // A shared corner draws both of its tiles at one square, in the order listed.
      EXPECT_EQ((std::vector<int>{c.tiles[0].second, c.tiles[1].second}), atFirst) << c.lines[0];
    }
    for (const auto& want : c.tiles) {
      bool found = false;
      for (const auto& got : drawn)
        found |= got.first.x == want.first.x && got.first.y == want.first.y && got.second == want.second &&
                 got.first.width == 44 && got.first.height == 44;
      EXPECT_TRUE(found) << c.lines[0] << ": tile " << want.second << " at " << want.first.x << ", "
                         << want.first.y;
    }
  }
}

TEST_F(DressedFieldTest, CracksFadeFromStageToStage) {
  GameField& field = Dressed({"1"});
  Chip& wall = *field.CellAt(0, 0);
  wall.hit = true;
  struct Case {
    float hitValue;
    std::vector<std::pair<int, int>> stages;  // stage, alpha
  };
  // At 0.3, stage 0 fades to 235 while stage 1 comes in at 20. At 1.0 only stage 2 is drawn, fully
  // opaque. At 0.1 only stage 0 is drawn, at 91.
  const Case cases[] = {{0.3f, {{0, 255 - 20}, {1, 20}}}, {1.0f, {{2, 255}}}, {0.1f, {{0, 91}}}};
  for (const Case& c : cases) {
    wall.hitValue = c.hitValue;
    recorder->draws.clear();
    FieldView::SlotBlock block;
    field.view.GetVisibleCellRange(block.column, block.row, block.columns, block.rows);
    field.view.DrawWalls(block);
    const std::vector<Quad> cracks = QuadsWith(field.breakingsTexture);
    // There is one crack quad for each expected stage.
    ASSERT_EQ(c.stages.size(), cracks.size()) << c.hitValue;
    for (size_t i = 0; i < cracks.size(); ++i) {
      const float u = std::min(cracks[i].v[0].u, cracks[i].v[1].u);
      // The crack atlas is 256 wide with 44-pixel stages, so u·256/44 gives the stage index.
      EXPECT_EQ(c.stages[i].first, int(std::lround(u * 256 / 44))) << c.hitValue;
      EXPECT_EQ(c.stages[i].second, cracks[i].Alpha()) << c.hitValue;
      // The ground's colour tints the cracks.
      EXPECT_EQ(0x00A0B0C0u, cracks[i].v[0].colour & 0x00FFFFFFu);
    }
  }
}

TEST_F(DressedFieldTest, ChipsDrawInThreeLayersByFallingAndRaised) {
  GameField& field = Dressed({"0000"});
  // Columns 0 to 3: at rest, falling, falling and raised, raised alone (drawn by none).
  const bool flags[4][2] = {{false, false}, {true, false}, {true, true}, {false, true}};
  for (int c = 0; c < 4; ++c) {
    field.CellAt(c, 0)->falling = flags[c][0];
    field.CellAt(c, 0)->raised = flags[c][1];
  }
  for (int layer = 0; layer < 3; ++layer) {
    recorder->draws.clear();
    field.view.DrawChips(layer);
    const std::vector<Quad> chips = QuadsWith(field.chipsTexture);
    ASSERT_EQ(1u, chips.size()) << layer;
    // Layer n draws only the chip in column n, at x = 44n.
    EXPECT_EQ(44.0f * layer, chips[0].Left()) << layer;
  }
}

TEST_F(DressedFieldTest, APulsingChipQueuesOnlyItsRays) {
  GameField& field = Dressed({"00"});
  Chip& chip = *field.CellAt(0, 0);
  chip.pulse = true;
  chip.pulseTime = 0.25f;
  chip.energySpeed = 0.5f;    // the entry's glow
  chip.energyPhase = 1.0f;    // its length
  chip.energyPercent = 100;   // its value
  // The picture queue is emptied first so only this chip's entry is counted.
  field.bonusPictures.Clear();
  field.view.DrawChips(0);
  ASSERT_EQ(1u, field.bonusPictures.Size());
  // A pulse is queued as kind -1, with the pulse time carried as its extra.
  EXPECT_EQ(-1, field.bonusPictures.kinds[0]);
  EXPECT_FLOAT_EQ(0.25f, field.bonusPictures.extras[0]);
  recorder->draws.clear();
  field.view.DrawBonusPictures();
  // A kind -1 entry draws no bonus picture, only its eight rays.
  EXPECT_TRUE(QuadsWith(field.squareExternsTexture).empty());
  const std::vector<Quad> rays = QuadsWith(field.rayTexture);
  ASSERT_EQ(8u, rays.size());
  // Rays glow additively in their blue, fading as the pulse runs: 255 - trunc(255 sin(45°)).
  EXPECT_EQ(Blend::One, rays[0].destBlend);
  EXPECT_EQ(0x0069AEB7u, rays[0].v[0].colour & 0x00FFFFFFu);
  // The expected alpha uses the pulse time 0.25 scaled by π/2, so the rays fade as the pulse runs.
  EXPECT_EQ(255 - int(255 * std::sin(1.570795f * 0.25f)), rays[0].Alpha());
  // A cell bonus (kind 2) draws its base, four satellites and the cap.
  chip.pulse = false;
  Chip& bonus = *field.CellAt(1, 0);
  bonus.bonusKind = 2;
  field.bonusPictures.Clear();
  // The chips are queued again so the bonus cell's entry is present.
  field.view.DrawChips(0);
  // The draws are cleared after DrawChips so only the bonus pictures are counted.
  recorder->draws.clear();
  field.view.DrawBonusPictures();
  EXPECT_EQ(6u, QuadsWith(field.squareExternsTexture).size());
}

TEST_F(DressedFieldTest, AChipLayerSendsEachTextureOnce) {
  // Every chip glints, shimmers and lies under ice: drawn cell by cell this would switch
  // textures several times a cell.
  GameField& field = Dressed({"0000", "0000", "0000"});
  // Every chip hovers, wobbles and lies under ice, so each chip texture is needed in every cell.
  for (Chip& chip : field.chips) chip.hover = chip.wobbling = true, chip.ice = 1;
  field.CellAt(1, 1)->stone = true;
  field.CellAt(2, 1)->kind = FieldGeometry::kRubbishKind;
  recorder->draws.clear();
  field.view.DrawChips(0);
  // Flush sends the device's collected quads as draws before they are counted.
  device.Flush();
  // Gems; stones and rubbish; shimmer; glints; ice.
  EXPECT_EQ(5u, recorder->draws.size());
  // Twelve cells, less the stone and the rubbish, leave 10 gems. Each gem also gets a shimmer
  // quad.
  EXPECT_EQ(20u, QuadsWith(field.chipsTexture).size());  // 10 gems, 10 shimmers
  // Ice covers all 12 cells, the stone and the rubbish included.
  EXPECT_EQ(12u, QuadsWith(field.iceTexture).size());
  // Only the stone and the rubbish draw from the bonus-picture atlas.
  EXPECT_EQ(2u, QuadsWith(field.squareExternsTexture).size());
}

}  // namespace
