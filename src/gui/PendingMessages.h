#pragma once
#include <functional>
#include <vector>

#include "kernel/Handle.h"
#include "kernel/Message.h"

class Widget;

// Messages parked by the fairy until the player closes the last hint box, then handed to
// their target widgets in the order posted. Targets are kept by handle: a widget destroyed
// meanwhile gets nothing, and the loss is logged.
class PendingMessages {
 public:
  using Deliver = std::function<void(const Message&)>;

  void Post(Deliver deliver, const Message& message);
  // A target that is none is ignored.
  void Post(Handle<Widget> target, const Message& message);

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

// The game's one list: the fairy posts to it, the hint widget delivers it.
PendingMessages& GetPendingMessages();
