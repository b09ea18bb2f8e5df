#include "gui/PendingMessages.h"

#include "gui/Widget.h"
#include "kernel/HtmlLog.h"

void PendingMessages::Post(Deliver deliver, const Message& message) {
  if (!deliver) return;
  entries_.push_back(Entry{std::move(deliver), message});
}

void PendingMessages::Post(Handle<Widget> target, const Message& message) {
  if (target.IsNone()) return;
  Post(Deliver([target](const Message& m) {
         if (Widget* widget = target.Get()) {
           widget->AcceptMessage(m);
         } else {
           Log().Print("Pending message " + m.getName() + " dropped: its widget is gone");
         }
       }),
       message);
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

PendingMessages& GetPendingMessages() {
  static PendingMessages messages;
  return messages;
}
