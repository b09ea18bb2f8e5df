#include "gameinfo/PendingMessages.h"

void PendingMessages::Post(Deliver deliver, const Message& message) {
  if (!deliver) return;
  entries_.push_back(Entry{std::move(deliver), message});
}

void PendingMessages::DeliverAll() {
  // A delivery that closes another hint may ask for delivery again: the running pass
  // already covers everything, entries added meanwhile included.
  if (delivering_) return;
  delivering_ = true;
  for (size_t i = 0; i < entries_.size(); ++i) {
    // A copy: delivering may append and move the list.
    Entry entry = entries_[i];
    entry.deliver(entry.message);
  }
  entries_.clear();
  delivering_ = false;
}
