/*
 * Keeps the pointer's last position and button state and forwards each event to the GUI, flipping
 * y from window to GUI coordinates.
 */
#include "kernel/Input.h"

#include "kernel/EngineServices.h"
#include "kernel/MessageManager.h"
#include "platform/Letterbox.h"

namespace {
constexpr int kHeight = Platform::kLogicalHeight;
}

void MouseState::Move(int newX, int newY) {
  x = newX;
  y = newY;
  Engine::Gui().DispatchMouseMove(x, kHeight - y);
}

void MouseState::ButtonDown() {
  // Repeated downs without an up are passed on once; an up always dispatches, whether or not a
  // button was held.
  if (!pressed) Engine::Gui().DispatchMouseDown(x, kHeight - y);
  pressed = true;
}

void MouseState::ButtonUp() {
  pressed = false;
  Engine::Gui().DispatchMouseUp(x, kHeight - y);
}

void MouseState::DoubleClick() { Engine::Gui().DispatchDoubleClick(x, kHeight - y); }

MouseState& Mouse() {
  static MouseState state;
  return state;
}

void OnKeyInput(int code) {
  Engine::Gui().DispatchKeyPress(code);
  // Both are also sent to the widgets first, then queued as messages.
  if (code == 27) Core::GetMessageManager().putMessage(Message("Escape"));
  if (code == 13) Core::GetMessageManager().putMessage(Message("Enter"));
}
