#include "kernel/Handle.h"

#include <limits>
#include <unordered_map>

namespace handles {
namespace {

struct Entry {
  void* object;
  const void* kind;
};

struct Registry {
  std::unordered_map<HandleId, Entry> live;
  HandleId next = 1;
};

// Never destroyed: objects with static lifetime may die after every other static.
Registry& TheRegistry() {
  static Registry* registry = new Registry;
  return *registry;
}

}  // namespace

HandleId Register(void* object, const void* kind) {
  Registry& registry = TheRegistry();
  // Two thousand million registrations before the count wraps; past that, numbers still
  // in use are skipped.
  HandleId id = registry.next;
  while (registry.live.count(id)) id = id == std::numeric_limits<HandleId>::max() ? 1 : id + 1;
  registry.next = id == std::numeric_limits<HandleId>::max() ? 1 : id + 1;
  registry.live[id] = Entry{object, kind};
  return id;
}

void Invalidate(HandleId id) {
  if (id != 0) TheRegistry().live.erase(id);
}

void* Find(HandleId id, const void* kind) {
  if (id == 0) return nullptr;
  const Registry& registry = TheRegistry();
  const auto found = registry.live.find(id);
  if (found == registry.live.end() || found->second.kind != kind) return nullptr;
  return found->second.object;
}

std::size_t LiveCount() { return TheRegistry().live.size(); }

}  // namespace handles
