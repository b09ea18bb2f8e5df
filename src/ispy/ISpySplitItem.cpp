#include "ispy/ISpySplitItem.h"

#include "ispy/ISpyObjects.h"
#include "ispy/ISpyPictureData.h"
#include "kernel/Xml.h"
#include "render/Texture.h"

void ISpySplitItem::AddPiece(ISpyPicture* object, ISpyPictureData* record) {
  if (!object || !record) return;
  pieces.push_back(Piece{object, StringToInt(record->AttributeOr("offsetx")),
                         StringToInt(record->AttributeOr("offsety"))});
  if (record->texture) record->texture->CollectOpaquePixels();
}

void ISpySplitItem::Recount() {
  assembled = true;
  for (const Piece& piece : pieces)
    if (!piece.object->found || piece.object->isVisible || piece.object->flying) assembled = false;
  piecesLeft = int(pieces.size()) - FoundPieces();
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
