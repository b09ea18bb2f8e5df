/*
 * Sorts messages into two lists by their name's prefix. Once per frame, DispatchDeferred moves
 * deferred messages that have lost their last prefix into the immediate list, and PopNewestMessage
 * drains that list from the back, newest first.
 */
#include "kernel/MessageManager.h"

#include <cstring>

namespace Core {

const char* const MessageManagerImpl::kDeferPrefix = "post:";

MessageManagerImpl::~MessageManagerImpl() {
  deferred_.clear();
  immediate_.clear();
}

bool MessageManagerImpl::IsDeferred(const std::string& name) {
  return name.compare(0, std::strlen(kDeferPrefix), kDeferPrefix) == 0;
}

void MessageManagerImpl::putMessage(const Message& message) {
  (IsDeferred(message.getName()) ? deferred_ : immediate_).push_back(message);
}

void MessageManagerImpl::ClearAll() {
  immediate_.clear();
  deferred_.clear();
}

void MessageManagerImpl::DispatchDeferred() {
  const size_t prefixLength = std::strlen(kDeferPrefix);
  for (auto it = deferred_.begin(); it != deferred_.end();) {
    Message& stored = *it;
    // Each pass strips one prefix: "post:post:fade" becomes "post:fade" and stays; the next frame
    // it becomes "fade" and moves.
    stored.setName(stored.getName().substr(prefixLength));
    if (IsDeferred(stored.getName())) {
      // Still deferred: it waits one more frame with one prefix fewer.
      ++it;
      continue;
    }
    // splice moves the list node without copying. The iterator is advanced before the node leaves
    // deferred_, so the loop keeps a valid position.
    immediate_.splice(immediate_.end(), deferred_, it++);
  }
}

bool MessageManagerImpl::PopNewestMessage(Message& out) {
  if (immediate_.empty()) return false;
  // The message is moved out before pop_back destroys the emptied element.
  out = std::move(immediate_.back());
  immediate_.pop_back();
  return true;
}

MessageManagerImpl& GetMessageManager() {
  static MessageManagerImpl manager;
  return manager;
}

}  // namespace Core
