// The look of a style: its textures by role, the caustic frames, the rim decals, the earth
// corner pieces and the overview map. Not built yet: a style only becomes current.
#include "field/GameField.h"

void GameField::SetStyle(int style) { styleIndex = style; }

void GameField::BuildEdgePieces() {}
