/*
 * Turns the field's requests into steps for the fairy and messages for the hint box, going through
 * the game info, the GUI manager and the kernel's fairy. A flight throws away every job she had
 * before it, so a caller starts with StartFlight and then appends presets with AddPreset.
 */
#include "field/FairyDirections.h"

#include "field/GameField.h"
#include "gameinfo/GameInfo.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "kernel/Faerie.h"
#include "kernel/HintRequest.h"
#include "kernel/Message.h"

namespace fairy_directions {

bool HintBoxOpen() { return GetGameInfo().HintState().hintOnScreen; }

void SendToHintBox(const Message& message) {
  Layer* layer = Core::GetGUIManager().getLayer("Hint");
  if (Widget* box = layer ? layer->getWidget("Hint") : nullptr) box->AcceptMessage(message);
}

void StartFlight(float fromX, float fromY, float toX, float toY, bool wand) {
  Faerie& fairy = GetFaerie();
  fairy.SetWand(wand);
  fairy.EnableWingSound(true);
  HintRequest step;
  step.type = HintRequest::kMove;
  step.time = 0.5f;
  step.AddPoint(fromX, fromY);
  step.AddPoint(toX, toY);
  // Her position jumps to the target now, and the move step itself animates the flight from the
  // start point.
  fairy.SetPosition(toX, toY);
  fairy.ClearJobs();
  fairy.Jobs().push_back(step);
}

void AddPreset(GameField& field, const std::string& preset, const std::string& message, float at) {
  Faerie& fairy = GetFaerie();
  fairy.AddJobPreset(preset);
  if (message.empty()) return;
  // When the fairy has no last job, the end message is dropped.
  if (HintRequest* last = fairy.LastJob()) last->SetEndMessage(Message(message), at, HandleOf(&field));
}

}  // namespace fairy_directions
