/*
 * Dressed loads the given level with the receiver from ReceiverXml(0, 0, 1, 1). It then fills
 * every picture slot the drawing reads with a Picture texture and sets known colours and state.
 * Draw tests can therefore tell each layer apart by texture handle and check vertex colours
 * against set values. Raw Texture2D* slots are filled through Keep, which holds the owning
 * TextureRef in kept, while TextureRef slots take ownership directly. TearDown clears the fields
 * before kept, so no field outlives the textures its raw pointers name.
 */
#pragma once
#include <string>
#include <vector>

#include "fieldview/FieldDrawSupport.h"

namespace field_test {

// A loaded level with every picture the drawing reads, each a texture of its own on the
// recording device, a style with known colours, dealt chips, a receiver with half its time
// left, one bonus slot, one energy particle, one rim decal and the tube's bubbles.
class DressedFieldTest : public FieldDrawTest {
 protected:
  GameField& Dressed(const std::vector<std::string>& lines) {
    GameField& f = FieldWithLevel(lines, ReceiverXml(0, 0, 1, 1));
    // Style 8 gets distinct colours so each one can be recognised in the recorded vertices. For
    // example, the crack test reads bgEmptyColour back as 0xA0B0C0.
    FieldStyle& style = f.styles[8];
    style.name = "GroundGnome";
    style.bgEmptyColour = Color(0xA0, 0xB0, 0xC0);
    style.transhColour = Color(0xD0, 0xD1, 0xD2);
    style.strataColour = Color(0xE0, 0xE1, 0xE2);
    style.bgBottomColour = Color(0x10, 0x11, 0x12);
    style.bgMiddleColour = Color(0x20, 0x21, 0x22);
    style.bgTopColour = Color(0x30, 0x31, 0x32);
    f.styleIndex = 8;
    f.fonTexture = Keep(Picture(256, 256));
    f.groundTexture = Keep(Picture(256, 256));
    // At 484x132 the rim atlas holds 11 by 3 tiles of 44 pixels, and TileOf reads it with 11 tiles
    // a row.
    f.edgeTexture = Keep(Picture(484, 132));
    for (auto& wall : f.wallTextures) wall = Keep(Picture(256, 256));
    f.scopeTexture = Keep(Picture(256, 256));
    f.strataTexture = Picture(256, 256);
    f.energyTextures[0][0] = Picture(256, 256);
    f.energyPartTexture = Picture(32, 32);
    f.chipsTexture = Picture(256, 256);
    f.chipsBlikTexture = Picture(1024, 1024);
    f.squareExternsTexture = Picture(220, 396);
    f.iceTexture = Picture(256, 256);
    f.breakingsTexture = Picture(256, 256);
    f.arrowsTexture = Picture(256, 128);
    f.ringTexture = Picture(128, 128);
    f.rayTexture = Picture(64, 16);
    f.receiversTexture = Picture(512, 512);
    f.receiverSymbols = Picture(1024, 512);
    f.recTreeGlowTexture = Picture(214, 200);
    for (auto& tree : f.recTreeTextures) tree = Picture(214, 200);
    f.recWaterFallTexture = Picture(146, 512);
    f.panelDownTexture = Picture(800, 44);
    f.panelUpTexture = Picture(800, 6);
    f.panelLeftTexture = Picture(6, 550);
    f.panelRightTexture = Picture(6, 550);
    f.probirkaTexture = Picture(25, 600);
    f.probRamkaTexture = Picture(25, 600);
    f.probFillTexture = Picture(25, 560);
    f.probUpTexture = Picture(25, 24);
    f.probFillBlurTexture = Picture(25, 64);
    f.bubbleTexture = Picture(64, 64);
    f.mapTexture = Picture(640, 480);
    f.mapEarthTexture = Picture(256, 256);
    f.mapScopeTexture = Picture(256, 256);
    f.mapSymbolsTexture = Picture(256, 256);
    f.mapImagesTexture = Picture(256, 128);
    f.recArrowTexture = Picture(256, 128);
    // Chips of kinds 0 to 2 where a chip may stand.
    for (Chip& chip : f.chips) {
      // Stones and bonus cells keep what the level gave them.
      if (chip.stone || chip.bonusKind >= 0) continue;
      // The kind cycles through 0 to 2. For example, (1, 1) gets (1 + 2) % 3 = 0 and (2, 0) gets
      // 2. UpdateUV follows so the texture coordinates match the new kind.
      chip.kind = (chip.column + 2 * chip.row) % 3;
      chip.UpdateUV();
    }
    f.chipSetCount = 3;
    // The chip set lists exactly the three kinds that were dealt.
    f.chipSet[0] = 0, f.chipSet[1] = 1, f.chipSet[2] = 2;
    f.chips.front().energyValue = 0.5f;
    f.chips.back().ice = 1;
    FieldParticle& p = f.particles[0];
    p.active = true;
    p.x = p.y = 30.0f;
    p.subColumn = p.subRow = 7;
    // The particle is tied to the first chip, which also carries the energy value.
    p.cell = &f.chips.front();
    p.energy = 200.0f;
    ScopeDecal decal;
    // The decal sits one cell to the left of the field's origin.
    decal.x = -44, decal.y = 0, decal.width = decal.height = 44;
    decal.uMax = decal.vMax = 0.17f;
    f.scopeDecals.push_back(decal);
    for (EnergyReceiver& r : f.receivers) {
      // The UV is set up for every receiver, and each is left with half of its 60 seconds.
      f.view.UpdateReceiverUV(r);
      r.initTime = 60.0f;
      r.timeLeft = 30.0f;
    }
    BonusSlot slot;
    slot.emptyTexture = Keep(Picture(72, 72));
    slot.filledTexture = Keep(Picture(64, 64));
    slot.activeTexture = Keep(Picture(64, 64));
    slot.smallTexture = Keep(Picture(48, 48));
    slot.x = 254, slot.y = 42;
    slot.shownCharge = 0.5f;
    slot.glow = 0.5f;
    f.bonusSlots = {slot};
    // All kinds map to the single bonus slot 0.
    f.kindBonusSlot.fill(0);
    f.look.ResetTubeBubbles();
    return f;
  }

  Texture2D* Keep(TextureRef texture) {
    kept.push_back(std::move(texture));
    // The returned pointer stays valid until TearDown clears kept.
    return kept.back().get();
  }
  void TearDown() override {
    fields.clear();
    kept.clear();
    FieldDrawTest::TearDown();
  }

  std::vector<TextureRef> kept;
};

}  // namespace field_test
