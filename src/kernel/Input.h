#pragma once

// The pointer state: the position in window coordinates of the 800 x 600 view (y down, as
// the last mouse move gave it), whether a button is held, and which one went down (0 left,
// 1 right; buttons ignore presses of the right one). GUI coordinates have y up, so every
// dispatch passes (x, 600 - y). Button events act at the last move's position.
struct MouseState {
  int x = 0;
  int y = 0;
  bool pressed = false;
  unsigned char button = 0;

  void Move(int newX, int newY);
  // Dispatched only when no button is held already.
  void ButtonDown();
  void ButtonUp();
  void DoubleClick();
};

// The global pointer state.
MouseState& Mouse();

// A key code to the widgets of the current layer ("KeyPress"; key-downs arrive negated,
// typed characters as their code page 1251 byte). The characters 27 and 13 also queue the
// messages "Escape" and "Enter".
void OnKeyInput(int code);
