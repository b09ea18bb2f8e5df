/*
 * Keeps the pieces of a split item, each a scene picture with an offset, and works out from their
 * flags whether the item is whole. AddPiece builds the list. Recount and Update derive assembled
 * and piecesLeft from each piece's found, isVisible and flying flags. Once assembled, Update runs
 * the fade when fading is set, and Draw reads ready, fading and the fade timer to place and tint
 * every piece.
 */
#include "ispy/ISpySplitItem.h"

#include <algorithm>

#include "ispy/ISpyObjects.h"
#include "ispy/ISpyPictureData.h"
#include "kernel/Xml.h"
#include "kernel/XmlNumbers.h"
#include "render/RenderDevice.h"
#include "render/Texture.h"

void ISpySplitItem::AddPiece(ISpyPicture* object, ISpyPictureData* record) {
  if (!object || !record) return;
  // Offsets within the screen's range, as the level's other positions.
  const auto offset = [record](const char* name) {
    const std::string* text = record->Attribute(name);  // a missing one is logged at loading
    return text ? BoundedInt(*text, -NumberLimits::kCoordinate, NumberLimits::kCoordinate, 0,
                             "\"" + std::string(name) + "\" of picture \"" +
                                 record->AttributeOr("objectId") + "\"")
                : 0;
  };
  pieces.push_back(Piece{object, offset("offsetx"), offset("offsety")});
  // Only a record with a texture has its mask collect opaque pixels.
  if (record->texture) record->Mask()->CollectOpaquePixels();
}

void ISpySplitItem::Recount() {
  assembled = true;
  for (const Piece& piece : pieces)
    if (!piece.object->found || piece.object->isVisible || piece.object->flying) assembled = false;
  // For example, with 4 pieces of which 3 are found, piecesLeft is 1.
  piecesLeft = int(pieces.size()) - FoundPieces();
  // An empty item counts as assembled, but its alpha is left unchanged.
  if (assembled && !pieces.empty()) SetAlpha(255);
}

void ISpySplitItem::SetAlpha(int alpha) {
  for (Piece& piece : pieces) piece.object->picture->alpha = alpha;
}

int ISpySplitItem::FoundPieces() const {
  int found = 0;
  for (const Piece& piece : pieces) found += piece.object->found ? 1 : 0;
  return found;
}

bool ISpySplitItem::Update(float dt) {
  if (!assembled) {
    // This is the same test as Recount. True comes back only in the frame where assembled turns
    // true, because later calls take the fade branch.
    assembled = true;
    for (const Piece& piece : pieces)
      if (!piece.object->found || piece.object->isVisible || piece.object->flying) assembled = false;
    piecesLeft = int(pieces.size()) - FoundPieces();
    return assembled;
  }
  if (fading) {
    fadeTimer += dt;
    if (fadeTimer > fadeTime) {
      // Capping the timer at fadeTime makes Draw's remaining fraction end at exactly 0.
      fadeTimer = fadeTime;
      SetAlpha(0);
      ready = false;
      fading = false;
    }
  }
  return false;
}

void ISpySplitItem::Draw(const Point& point) const {
  if (!ready) return;
  RenderDevice& device = GetRenderDevice();
  for (const Piece& piece : pieces) {
    const ISpyPictureData& picture = *piece.object->picture;
    if (!picture.texture) continue;
    // The alpha goes into the top byte over white, so alpha 128 gives 0x80FFFFFF.
    if (!piece.object->isVisible) device.SetColorWord(uint32_t(picture.alpha & 0xFF) << 24 | 0xFFFFFF);
    if (fading) {
      // With fadeTime 1.0 and fadeTimer 0.25, left is 0.75 and alpha is 191. A zero fadeTime gives
      // 0 instead of dividing.
      const float left = fadeTime > 0.0f ? 1.0f - fadeTimer / fadeTime : 0.0f;
      device.SetColorWord(uint32_t(std::clamp(int(left * 255.0f), 0, 255)) << 24 | 0xFFFFFF);
    }
    picture.texture->Bind();
    picture.texture->DrawAt(Point(point.x + piece.offsetX, point.y + piece.offsetY));
    // Resetting here makes the next piece and later drawing start opaque white.
    device.SetWhite();
  }
}
