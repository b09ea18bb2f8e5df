/*
 * Maps SDL keys to Windows virtual-key codes and turns SDL events into the program's events in an
 * event ring. VirtualKey uses the layout's symbol for letter keys and otherwise falls back to the
 * key's position through VirtualKeyFromScancode. Translate pushes zero, one or several events for
 * each SDL event. The translator remembers the last mouse position it reported, so that every
 * button event follows a move to the place where it happened.
 */
#include "platform/SdlInput.h"

#include <string>

#include "platform/Cp1251.h"

namespace Platform {

int VirtualKeyFromScancode(SDL_Scancode sc) {
  // The ranges rely on SDL numbering A..Z, 1..9 and F1..F12 consecutively. In SDL's order 0 comes
  // after 9, which is why it is a case of its own.
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return 'A' + (sc - SDL_SCANCODE_A);
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return '1' + (sc - SDL_SCANCODE_1);
  // F5, for example, is four scancodes after F1: 112 + 4 = 116.
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return 112 + (sc - SDL_SCANCODE_F1);
  switch (sc) {
    case SDL_SCANCODE_0: return '0';
    case SDL_SCANCODE_ESCAPE: return 27;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return 13;
    case SDL_SCANCODE_BACKSPACE: return 8;
    case SDL_SCANCODE_TAB: return 9;
    case SDL_SCANCODE_SPACE: return 32;
    case SDL_SCANCODE_PAGEUP: return 33;
    case SDL_SCANCODE_PAGEDOWN: return 34;
    case SDL_SCANCODE_END: return 35;
    case SDL_SCANCODE_HOME: return 36;
    case SDL_SCANCODE_LEFT: return 37;
    case SDL_SCANCODE_UP: return 38;
    case SDL_SCANCODE_RIGHT: return 39;
    case SDL_SCANCODE_DOWN: return 40;
    case SDL_SCANCODE_INSERT: return 45;
    case SDL_SCANCODE_DELETE: return 46;
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT: return 16;
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL: return 17;
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT: return 18;
    // Unknown keys give 0, and Translate then pushes no event at all for them.
    default: return 0;
  }
}

int VirtualKey(SDL_Scancode scancode, SDL_Keycode symbol) {
  // A Latin letter symbol wins whatever the key's position. On a French layout the key at Q's
  // position has symbol 'a' and yields 'A'.
  if (symbol >= SDLK_a && symbol <= SDLK_z) return 'A' + (symbol - SDLK_a);
  const bool letterKey = scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z;
  // Symbols of ASCII are the layout's own punctuation and digits; anything beyond is a
  // letter of another script (or unknown), which keeps the key's position.
  if (letterKey && symbol > SDLK_UNKNOWN && symbol < 128) return 0;
  return VirtualKeyFromScancode(scancode);
}

void SdlEventTranslator::MapMouse(const InputContext& context, int wx, int wy, int& x,
                                  int& y) const {
  WindowToLogical(context.view, wx, wy, x, y);
  // Points on the black bars belong to the nearest edge of the view.
  if (x < 0) x = 0;
  if (y < 0) y = 0;
  // Clamping to the size minus one keeps each coordinate on the last column or row. An x of 810
  // from the right-hand bar becomes kLogicalWidth - 1.
  if (x > kLogicalWidth - 1) x = kLogicalWidth - 1;
  if (y > kLogicalHeight - 1) y = kLogicalHeight - 1;
}

void SdlEventTranslator::Translate(const SDL_Event& sdl, const InputContext& context,
                                   EventRing& out) {
  // Each case fills this one event and pushes it. The cases that break early leave the ring as it
  // was.
  Event e;
  switch (sdl.type) {
    case SDL_QUIT:
      out.Push(Event::Of(Event::Type::Quit));
      break;

    case SDL_WINDOWEVENT:
      switch (sdl.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          out.Push(Event::Of(Event::Type::Close));
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          e.type = Event::Type::Activate;
          e.active = true;
          // Regaining focus reports whether the window is still minimised, as read from the
          // context rather than from the SDL event.
          e.minimised = context.minimised;
          out.Push(e);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          e.type = Event::Type::Activate;
          e.active = false;
          out.Push(e);
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          e.type = Event::Type::Activate;
          e.active = false;
          e.minimised = true;
          out.Push(e);
          break;
        case SDL_WINDOWEVENT_EXPOSED:
          out.Push(Event::Of(Event::Type::Expose));
          break;
        default:
          break;
      }
      break;

    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      int vk = VirtualKey(sdl.key.keysym.scancode, sdl.key.keysym.sym);
      // A key with code 0 yields neither a key event nor the extra character below.
      if (vk == 0) break;
      e.type = sdl.type == SDL_KEYDOWN ? Event::Type::KeyDown : Event::Type::KeyUp;
      e.key = vk;
      out.Push(e);
      // These keys type no text through the text input, yet they are characters too.
      if (sdl.type == SDL_KEYDOWN && (vk == 27 || vk == 13 || vk == 8 || vk == 9)) {
        Event c;
        c.type = Event::Type::Char;
        c.character = vk;
        out.Push(c);
      }
      break;
    }

    case SDL_TEXTINPUT: {
      // Each byte of the code page 1251 text becomes one Char event, in the order typed.
      std::string bytes = Cp1251::FromUtf8(sdl.text.text);
      for (unsigned char b : bytes) {
        Event c;
        c.type = Event::Type::Char;
        c.character = b;
        out.Push(c);
      }
      break;
    }

    case SDL_MOUSEMOTION:
      e.type = Event::Type::MouseMove;
      MapMouse(context, sdl.motion.x, sdl.motion.y, e.x, e.y);
      // The position is kept for the button cases, which compare against it before acting.
      lastX_ = e.x;
      lastY_ = e.y;
      out.Push(e);
      break;

    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      int button;
      // Only left and right buttons count. Any other button breaks out before anything is pushed,
      // including the catch-up move.
      if (sdl.button.button == SDL_BUTTON_LEFT) button = 0;
      else if (sdl.button.button == SDL_BUTTON_RIGHT) button = 1;
      else break;
      // Buttons act at the last move's position: make sure there was a move to this one.
      int x, y;
      MapMouse(context, sdl.button.x, sdl.button.y, x, y);
      // lastX_ starts at -1, below any clamped position, so the very first button event is always
      // preceded by a move.
      if (x != lastX_ || y != lastY_) {
        Event move;
        move.type = Event::Type::MouseMove;
        move.x = lastX_ = x;
        move.y = lastY_ = y;
        out.Push(move);
      }
      e.button = button;
      e.x = x;
      e.y = y;
      if (sdl.type == SDL_MOUSEBUTTONUP) {
        e.type = Event::Type::ButtonUp;
      } else {
        // Windows reports every second press of a quick series as a double click.
        bool doubleClick = sdl.button.clicks >= 2 && sdl.button.clicks % 2 == 0;
        // clicks counts the presses in a quick series: 2 and 4 give DoubleClick, while 1 and 3
        // give ButtonDown.
        e.type = doubleClick ? Event::Type::DoubleClick : Event::Type::ButtonDown;
      }
      out.Push(e);
      break;
    }

    // All other SDL event types are dropped.
    default:
      break;
  }
}

}  // namespace Platform
