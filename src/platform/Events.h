#pragma once
#include <cstddef>

namespace Platform {

// One input or window event, already in the program's terms: mouse positions in the 800 x
// 600 logical window (y down, as a client area gives them; the kernel flips to y up), keys
// as Windows virtual-key codes, typed characters as code page 1251 bytes.
struct Event {
  enum class Type {
    None,
    Quit,         // the system asks the program to end: the loops stop at once
    Close,        // the user closed the window
    Activate,     // focus changed: active, minimised
    Expose,       // the window needs repainting
    KeyDown,      // key = virtual-key code (repeats while held)
    KeyUp,        // key = virtual-key code
    Char,         // character = code page 1251 byte (27, 13, 8, 9 for Esc, Enter, Backspace, Tab)
    MouseMove,    // x, y
    ButtonDown,   // button: 0 left, 1 right
    ButtonUp,     // button
    DoubleClick,  // button; comes in place of the second press of a double click
    Raise,        // a second start of the program asks for the window to come to the front
  };
  Type type = Type::None;
  bool active = false;
  bool minimised = false;
  int key = 0;
  int character = 0;
  int x = 0, y = 0;
  int button = 0;

  static Event Of(Type type) {
    Event e;
    e.type = type;
    return e;
  }
};

// Where the events come from.
class EventSource {
 public:
  virtual ~EventSource() = default;
  // The next event without waiting; false when there is none.
  virtual bool Poll(Event& event) = 0;
  // Waits for the next event; false only when no event can ever come.
  virtual bool Wait(Event& event) = 0;
};

// A fixed ring of events: queues what one system event turns into, without allocating.
class EventRing {
 public:
  static constexpr std::size_t kCapacity = 64;
  bool Push(const Event& event) {
    if (count_ == kCapacity) return false;
    items_[(first_ + count_) % kCapacity] = event;
    ++count_;
    return true;
  }
  bool Pop(Event& event) {
    if (count_ == 0) return false;
    event = items_[first_];
    first_ = (first_ + 1) % kCapacity;
    --count_;
    return true;
  }
  bool Empty() const { return count_ == 0; }
  std::size_t Size() const { return count_; }

 private:
  Event items_[kCapacity];
  std::size_t first_ = 0, count_ = 0;
};

}  // namespace Platform
