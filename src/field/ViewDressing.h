#pragma once
#include <string>

class GameField;

// A level shown without being played, for the developer layer "FieldView" and the drawing
// benchmark: what the level start and the per-frame update will do, done plainly (kinds
// dealt at random, decals, map, camera in the middle, a patch of energy round the source),
// so that every layer of the drawing has something to show.
namespace field_view {

// Loads the level and dresses it; false when it has no cells.
bool ShowLevel(GameField& field, const std::string& name);
// Every cell that can hold a chip gets a kind of the level's set (rubbish cells the
// rubbish chip); the receivers' cells stay empty.
void DealKinds(GameField& field);
// The open cells within `reach` steps of the source glow, carrying `particles` particles
// between them; the map's energy follows.
void LightEnergy(GameField& field, int reach, int particles);
// A chain of up to `length` neighbouring chips from the lower left of the used area.
void BuildChain(GameField& field, int length);
// The clocks and motions the drawing reads: field time, energy, fish, tube, map slide,
// receivers' end glow, glints.
void Animate(GameField& field, float dt);

}  // namespace field_view
