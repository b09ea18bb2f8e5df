/*
 * These tests feed hand-built SDL events through a Translation fixture and check the Platform
 * events that come out of its ring. They cover mouse coordinates mapped into the 800x600 view of a
 * letterboxed window, button numbering and double clicks, virtual keys by place and by layout,
 * typed characters in code page 1251, and window events. The translator and context live as long
 * as the fixture, so state carries from one Run to the next; each Run gets a fresh ring, so it
 * returns only that event's output. A last test checks where a windowed client area is placed on
 * desktops of several sizes.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/Cp1251.h"
#include "platform/SdlInput.h"
#include "platform/Window.h"

using Platform::Event;

namespace {

// Translates one SDL event for a window of the given size and answers what came out.
struct Translation {
  // Kept across Run calls, so a test can prepare it with earlier events, such as a move that sets
  // the pointer position a later button compares against.
  Platform::SdlEventTranslator translator;
  Platform::InputContext context;

  explicit Translation(int windowWidth = 800, int windowHeight = 600) {
    // The view is the 800x600 area scaled and centred in the window; mouse coordinates are mapped
    // through it.
    context.view = Platform::LetterboxRect(windowWidth, windowHeight);
  }
  // Drains the ring in order, so index 0 is the first event the translator emitted.
  std::vector<Event> Run(const SDL_Event& sdl) {
    Platform::EventRing ring;
    translator.Translate(sdl, context, ring);
    std::vector<Event> out;
    Event e;
    while (ring.Pop(e)) out.push_back(e);
    return out;
  }
};

SDL_Event Motion(int x, int y) {
  // Zero-initialised, so every field these helpers leave unset is zero.
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

SDL_Event Button(Uint32 type, Uint8 button, int x, int y, Uint8 clicks) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  e.button.clicks = clicks;
  return e;
}

SDL_Event Key(Uint32 type, SDL_Scancode scancode, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = scancode;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

SDL_Event WindowEvent(Uint8 which) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = which;
  return e;
}

// For 1600x900 the scale is 900/600 = 1.5 and the view is 1200 wide, leaving 200-pixel bars at
// each side. So (425, 450) maps to ((425-200)/1.5, 450/1.5) = (150, 300). A point on a bar lands
// on the nearest edge of the view, and fractions truncate: y 10 gives 6.67, which becomes 6.
TEST(InputTranslation, MapsMouseThroughScaledAndLetterboxedViews) {
  const struct {
    int windowWidth, windowHeight, wx, wy, x, y;
  } cases[] = {
      {800, 600, 0, 0, 0, 0},
      {800, 600, 799, 599, 799, 599},
      {1600, 1200, 800, 600, 400, 300},    // scaled by 2
      {1600, 900, 200, 0, 0, 0},           // bars left and right: view starts at x 200
      {1600, 900, 425, 450, 150, 300},     // scale 1.5
      {1600, 900, 100, 10, 0, 6},          // on the left bar: the view's edge
      {1600, 900, 1500, 899, 799, 599},    // on the right bar, bottom row
      {800, 1000, 400, 100, 400, 0},       // bars above and below
  };
  // A new fixture for each case, since the view depends on the window size.
  for (const auto& c : cases) {
    Translation t(c.windowWidth, c.windowHeight);
    std::vector<Event> out = t.Run(Motion(c.wx, c.wy));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].type, Event::Type::MouseMove);
    EXPECT_EQ(out[0].x, c.x) << c.windowWidth << "x" << c.windowHeight << " at " << c.wx;
    EXPECT_EQ(out[0].y, c.y) << c.windowWidth << "x" << c.windowHeight << " at " << c.wy;
  }
}

// The clicks count alternates the result: odd counts give ButtonDown and even counts give
// DoubleClick. Every release gives ButtonUp.
TEST(InputTranslation, DoubleClicksComeInPlaceOfEverySecondPress) {
  Translation t;
  // Puts the pointer at (10, 20) first, so the presses there bring no extra MouseMove and each one
  // yields exactly one event.
  t.Run(Motion(10, 20));
  const struct {
    Uint8 clicks;
    Event::Type type;
  } presses[] = {{1, Event::Type::ButtonDown},
                 {2, Event::Type::DoubleClick},
                 {3, Event::Type::ButtonDown},
                 {4, Event::Type::DoubleClick}};
  for (const auto& p : presses) {
    std::vector<Event> out = t.Run(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20, p.clicks));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].type, p.type) << int(p.clicks);
    EXPECT_EQ(out[0].button, 0);
    std::vector<Event> up = t.Run(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10, 20, p.clicks));
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(up[0].type, Event::Type::ButtonUp);
  }
  // The right button is button 1; the middle one is not the program's.
  std::vector<Event> right = t.Run(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 20, 1));
  ASSERT_EQ(right.size(), 1u);
  EXPECT_EQ(right[0].button, 1);
  // A middle-button press produces no event at all.
  EXPECT_TRUE(t.Run(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 10, 20, 1)).empty());
}

// A fresh translator has seen no move to (30, 40), so the press is preceded by a MouseMove to its
// own position.
TEST(InputTranslation, AButtonAwayFromTheLastMoveBringsItsOwnMove) {
  Translation t;
  std::vector<Event> out = t.Run(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 30, 40, 1));
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].type, Event::Type::MouseMove);
  EXPECT_EQ(out[0].x, 30);
  EXPECT_EQ(out[0].y, 40);
  EXPECT_EQ(out[1].type, Event::Type::ButtonDown);
}

// Keys map by physical place. Keypad Enter shares Return's code, and left and right modifiers
// share one code each. Keys with no mapping, such as F13 and Caps Lock, give 0.
TEST(InputTranslation, VirtualKeyTable) {
  const struct {
    SDL_Scancode scancode;
    int vk;
  } keys[] = {
      {SDL_SCANCODE_A, 'A'},       {SDL_SCANCODE_Z, 'Z'},         {SDL_SCANCODE_0, '0'},
      {SDL_SCANCODE_1, '1'},       {SDL_SCANCODE_9, '9'},         {SDL_SCANCODE_ESCAPE, 27},
      {SDL_SCANCODE_RETURN, 13},   {SDL_SCANCODE_KP_ENTER, 13},   {SDL_SCANCODE_BACKSPACE, 8},
      {SDL_SCANCODE_TAB, 9},       {SDL_SCANCODE_SPACE, 32},      {SDL_SCANCODE_PAGEUP, 33},
      {SDL_SCANCODE_PAGEDOWN, 34}, {SDL_SCANCODE_END, 35},        {SDL_SCANCODE_HOME, 36},
      {SDL_SCANCODE_LEFT, 37},     {SDL_SCANCODE_UP, 38},         {SDL_SCANCODE_RIGHT, 39},
      {SDL_SCANCODE_DOWN, 40},     {SDL_SCANCODE_INSERT, 45},     {SDL_SCANCODE_DELETE, 46},
      {SDL_SCANCODE_LSHIFT, 16},   {SDL_SCANCODE_RSHIFT, 16},     {SDL_SCANCODE_LCTRL, 17},
      {SDL_SCANCODE_RCTRL, 17},    {SDL_SCANCODE_LALT, 18},       {SDL_SCANCODE_RALT, 18},
      {SDL_SCANCODE_F1, 112},      {SDL_SCANCODE_F12, 123},       {SDL_SCANCODE_F13, 0},
      {SDL_SCANCODE_CAPSLOCK, 0},
  };
  for (const auto& k : keys)
    EXPECT_EQ(Platform::VirtualKeyFromScancode(k.scancode), k.vk) << SDL_GetScancodeName(k.scancode);
}

// Letters come from the layout's symbol of the key; digits and other keys from its place.
TEST(InputTranslation, LettersFollowTheKeyboardLayout) {
  // A Latin letter symbol decides the key wherever it sits. A letter key whose symbol is not a
  // letter, such as the comma, gives 0. Cyrillic or unknown symbols fall back to the place, and
  // digits always go by place.
  const struct {
    SDL_Scancode scancode;
    SDL_Keycode symbol;
    int vk;
  } keys[] = {
      {SDL_SCANCODE_Q, SDLK_a, 'A'},           // French: A sits where Q is
      {SDL_SCANCODE_A, SDLK_q, 'Q'},
      {SDL_SCANCODE_SEMICOLON, SDLK_m, 'M'},   // French: M sits beside L
      {SDL_SCANCODE_M, SDLK_COMMA, 0},         // and that key types a comma
      {SDL_SCANCODE_Y, SDLK_z, 'Z'},           // German
      {SDL_SCANCODE_F, 0x430, 'F'},            // Russian: a Cyrillic letter keeps its place
      {SDL_SCANCODE_K, SDLK_UNKNOWN, 'K'},
      {SDL_SCANCODE_1, SDLK_AMPERSAND, '1'},   // digits count by place
      {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 27},
  };
  Translation t;
  for (const auto& k : keys) {
    EXPECT_EQ(Platform::VirtualKey(k.scancode, k.symbol), k.vk) << SDL_GetScancodeName(k.scancode);
    SDL_Event e = Key(SDL_KEYDOWN, k.scancode);
    e.key.keysym.sym = k.symbol;
    std::vector<Event> out = t.Run(e);
    // A key that maps to 0 yields no event, not a KeyDown with key 0.
    if (k.vk == 0) {
      EXPECT_TRUE(out.empty());
    } else {
      ASSERT_FALSE(out.empty());
      EXPECT_EQ(out[0].key, k.vk);
    }
  }
}

// Escape, Return, Backspace and Tab emit KeyDown followed by a Char with the same code. Repeated
// presses do so as well.
TEST(InputTranslation, KeysRepeatAndControlKeysAlsoTypeTheirCharacter) {
  Translation t;
  for (bool repeat : {false, true}) {
    std::vector<Event> out = t.Run(Key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE, repeat));
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].type, Event::Type::KeyDown);
    EXPECT_EQ(out[0].key, 27);
    EXPECT_EQ(out[1].type, Event::Type::Char);
    EXPECT_EQ(out[1].character, 27);
  }
  const struct {
    SDL_Scancode scancode;
    int character;
  } typed[] = {{SDL_SCANCODE_RETURN, 13}, {SDL_SCANCODE_BACKSPACE, 8}, {SDL_SCANCODE_TAB, 9}};
  for (const auto& k : typed) {
    std::vector<Event> out = t.Run(Key(SDL_KEYDOWN, k.scancode));
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[1].character, k.character);
  }
  // Letters type through the text input only; a key up types nothing.
  EXPECT_EQ(t.Run(Key(SDL_KEYDOWN, SDL_SCANCODE_A)).size(), 1u);
  std::vector<Event> up = t.Run(Key(SDL_KEYUP, SDL_SCANCODE_ESCAPE));
  ASSERT_EQ(up.size(), 1u);
  EXPECT_EQ(up[0].type, Event::Type::KeyUp);
}

TEST(InputTranslation, TypedTextBecomesCodePage1251Bytes) {
  Translation t;
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  // Each character that has a byte in code page 1251 becomes one Char event. Characters that do
  // not, like the last one here, are dropped, so three characters give two events.
  std::snprintf(e.text.text, sizeof e.text.text, "%s", "Жa\xE2\x98\x83");  // a snowman has no byte
  std::vector<Event> out = t.Run(e);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].character, 0xC6);
  EXPECT_EQ(out[1].character, 'a');
}

// The cases run in order on one fixture. The state the minimise event reports is still set when
// focus is gained afterwards.
TEST(InputTranslation, WindowEvents) {
  Translation t;
  t.context.minimised = true;
  const struct {
    Uint8 sdl;
    Event::Type type;
    bool active, minimised;
  } cases[] = {
      {SDL_WINDOWEVENT_CLOSE, Event::Type::Close, false, false},
      {SDL_WINDOWEVENT_EXPOSED, Event::Type::Expose, false, false},
      {SDL_WINDOWEVENT_FOCUS_LOST, Event::Type::Activate, false, false},
      {SDL_WINDOWEVENT_MINIMIZED, Event::Type::Activate, false, true},
      {SDL_WINDOWEVENT_FOCUS_GAINED, Event::Type::Activate, true, true},
  };
  for (const auto& c : cases) {
    std::vector<Event> out = t.Run(WindowEvent(c.sdl));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].type, c.type);
    EXPECT_EQ(out[0].active, c.active);
    EXPECT_EQ(out[0].minimised, c.minimised);
  }
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  // A quit request yields exactly one event.
  ASSERT_EQ(t.Run(quit).size(), 1u);
}

}  // namespace

// The 800x600 client area is centred: on 1024x768 that gives ((1024-800)/2, (768-600)/2) = (112,
// 84). It sits at the origin when the desktop is exactly that size.
TEST(WindowPlacement, ClientAreaFillsAnEightHundredWideDesktopElseIsCentred) {
  const struct {
    int desktopWidth, desktopHeight, x, y;
  } cases[] = {{800, 600, 0, 0}, {1024, 768, 112, 84}, {1920, 1080, 560, 240}};
  for (const auto& c : cases) {
    // Starting at -1 shows whether the call wrote both outputs.
    int x = -1, y = -1;
    Platform::WindowedClientPosition(c.desktopWidth, c.desktopHeight, x, y);
    EXPECT_EQ(x, c.x) << c.desktopWidth;
    EXPECT_EQ(y, c.y) << c.desktopWidth;
  }
}
