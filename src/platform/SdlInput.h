#pragma once
#include <SDL.h>

#include "platform/Events.h"
#include "platform/Letterbox.h"

namespace Platform {

// The Windows virtual-key code of a key, or 0 for keys the program does not know: letters
// 'A'..'Z', digits '0'..'9', Esc 27, Enter 13, Backspace 8, Tab 9, Space 32, Page Up 33,
// Page Down 34, End 35, Home 36, arrows 37..40, Insert 45, Delete 46, Shift 16, Ctrl 17,
// Alt 18, F1..F12 112..123. Keys count by position (scancode), whatever the layout.
int VirtualKeyFromScancode(SDL_Scancode scancode);

// The virtual-key code of a pressed key. Letters follow the current layout, as Windows
// gives them: a key whose symbol is a Latin letter is that letter wherever it sits (the key
// left of S is 'Q' on a French keyboard); a letter key whose symbol is no Latin character
// (a Cyrillic layout, say) keeps its position's letter; a letter key that types punctuation
// is none. Digits and the other keys count by position.
int VirtualKey(SDL_Scancode scancode, SDL_Keycode symbol);

// What the translation needs to know about the main window.
struct InputContext {
  ViewRect view;           // the 800 x 600 view inside the window, in window coordinates
  bool minimised = false;  // the window is minimised now
};

// Turns SDL events into the program's events: mouse positions mapped back through the
// letter-box into the 800 x 600 window (y still down), double clicks Windows style (the
// second press of a double click comes as DoubleClick instead of ButtonDown), keys as
// virtual-key codes with their repeats, typed text as code page 1251 bytes, and the
// characters 27, 13, 8 and 9 after the key-downs of Esc, Enter, Backspace and Tab.
class SdlEventTranslator {
 public:
  void Translate(const SDL_Event& event, const InputContext& context, EventRing& out);

 private:
  void MapMouse(const InputContext& context, int wx, int wy, int& x, int& y) const;

  int lastX_ = -1, lastY_ = -1;
};

}  // namespace Platform
