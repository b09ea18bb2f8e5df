#pragma once
// What the field's bonuses, reshuffles and tips ask of the fairy and the hint box.
#include <string>

class GameField;
class Message;

namespace fairy_directions {

// A hint box is open (or a tip is being set up).
bool HintBoxOpen();
// The widget "Hint" of the layer "Hint" gets the message; nothing while it is not loaded.
void SendToHintBox(const Message& message);
// The fairy's jobs start over with one 0.5 s flight from (fromX, fromY) to (toX, toY); her
// position is the target at once. Her wand shows as asked.
void StartFlight(float fromX, float fromY, float toX, float toY, bool wand);
// Appends a preset, and when a message is named, gives its last step that end message for
// the field at the fraction `at`.
void AddPreset(GameField& field, const std::string& preset, const std::string& message = "", float at = 0.0f);

}  // namespace fairy_directions
