#pragma once
#include <functional>
#include <vector>

#include "kernel/Message.h"

// Messages parked by the fairy until the player closes the last hint box, then handed to
// their target widgets in the order posted.
class PendingMessages {
 public:
  using Deliver = std::function<void(const Message&)>;

  void Post(Deliver deliver, const Message& message);
  // Any target with AcceptMessage(const Message&) (a widget); a null target is ignored.
  template <class Target>
  void Post(Target* target, const Message& message) {
    if (target) Post(Deliver([target](const Message& m) { target->AcceptMessage(m); }), message);
  }

  // Delivers every entry, those posted while delivering included, then empties the list.
  void DeliverAll();
  size_t Size() const { return entries_.size(); }
  void Clear() { entries_.clear(); }

 private:
  struct Entry {
    Deliver deliver;
    Message message;
  };
  std::vector<Entry> entries_;
  bool delivering_ = false;
};
