#pragma once
#include <cstddef>
#include <cstdint>

// Handles: a small integer that stands for an object which may die before whoever keeps
// the reference (a widget a fairy step will message, a texture an effect draws, an object
// an editor picker names in a message's integer parameter). The registry maps the number
// to the object until the object dies; from then on the number answers none. Numbers are
// never reused, so a stale handle can never reach a newer object.
//
// A handle is typed by the class the object was registered as (a widget of any kind is
// registered as Widget), and it works with that class only declared, not defined.

using HandleId = std::int32_t;  // 0: none

namespace handles {

// Enters an object under a fresh number.
HandleId Register(void* object, const void* kind);
// The object dies: its number answers none from now on. 0 and unknown numbers are ignored.
void Invalidate(HandleId id);
// The live object of that number and kind, or nullptr.
void* Find(HandleId id, const void* kind);
// Objects registered and not yet dead (for tests and leak checks).
std::size_t LiveCount();

// One address per type, so that a handle of one class never resolves to another.
template <class T>
const void* KindOf() {
  static const char tag = 0;
  return &tag;
}

}  // namespace handles

template <class T>
class Handle {
 public:
  Handle() = default;
  // A number carried elsewhere (a message's integer parameter, a saved pick).
  static Handle FromId(HandleId id) { return Handle(id); }

  HandleId Id() const { return id_; }
  bool IsNone() const { return id_ == 0; }
  // The object, or nullptr once it died (or for none).
  T* Get() const {
    return static_cast<T*>(handles::Find(id_, handles::KindOf<T>()));
  }
  bool IsAlive() const { return Get() != nullptr; }

  friend bool operator==(Handle a, Handle b) { return a.id_ == b.id_; }
  friend bool operator!=(Handle a, Handle b) { return a.id_ != b.id_; }

 private:
  explicit Handle(HandleId id) : id_(id) {}
  HandleId id_ = 0;
};

// Kept inside an object: gives the object its handle on first request and invalidates it
// when the object dies. A copied object gets a handle of its own.
template <class T>
class HandleSlot {
 public:
  HandleSlot() = default;
  HandleSlot(const HandleSlot&) {}
  HandleSlot& operator=(const HandleSlot&) { return *this; }
  ~HandleSlot() { Release(); }

  Handle<T> Of(T* self) {
    if (id_ == 0) id_ = handles::Register(self, handles::KindOf<T>());
    return Handle<T>::FromId(id_);
  }
  // Invalidates early, for owners that want their handle dead before their members go.
  void Release() {
    handles::Invalidate(id_);
    id_ = 0;
  }

 private:
  HandleId id_ = 0;
};
