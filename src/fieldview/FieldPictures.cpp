#include "fieldview/FieldPictures.h"

const FieldStyle* FieldPictures::CurrentStyle() const {
  return styleIndex >= 0 && styleIndex < FieldGeometry::kStyleCount ? &styles[styleIndex] : nullptr;
}

Color FieldPictures::EarthColour(int wall) const {
  const FieldStyle* style = CurrentStyle();
  if (!style) return Color();
  switch (wall) {
    case 1: return style->bgBottomColour;
    case 2: return style->bgMiddleColour;
    case 3: return style->bgTopColour;
    default: return Color();
  }
}

void FieldPictures::ReleaseEnergyTextures() {
  for (auto& element : energyTextures)
    for (TextureRef& frame : element)
      if (frame && frame->IsUploaded()) frame->Release();
}

void FieldPictures::ReleaseStyleTextures() {
  // The slot is emptied and its texture freed with it: nothing else holds it, and the next
  // caustic set makes its frames anew.
  for (auto& slot : styleTextures) {
    if (!slot) continue;
    slot->Release();
    slot.reset();
  }
}
