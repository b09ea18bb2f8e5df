#pragma once
#include <list>
#include <string>

#include "kernel/Message.h"

namespace Core {

// The two message queues. A message whose name begins with "post:" waits in the deferred
// queue until the end of the frame, loses that prefix and joins the immediate queue; the
// current layer takes the immediate queue newest first.
class MessageManagerImpl {
 public:
  static const char* const kDeferPrefix;  // "post:"

  ~MessageManagerImpl();

  // To the deferred queue when the name begins with "post:", else to the immediate one.
  void putMessage(const Message& message);
  // Empties the immediate queue, then the deferred one.
  void ClearAll();
  // End of every frame: each deferred message loses one "post:" and is put again. A name
  // that still begins with "post:" after that stays deferred (one prefix per frame).
  void DispatchDeferred();

  bool HasMessages() const { return !immediate_.empty(); }
  // Removes the newest immediate message into out; false when there is none.
  bool PopNewestMessage(Message& out);
  // A change of the current layer drops what it has not handled; deferred messages stay.
  void ClearImmediate() { immediate_.clear(); }

  // Read access for tests and diagnostics: oldest first.
  const std::list<Message>& Immediate() const { return immediate_; }
  const std::list<Message>& Deferred() const { return deferred_; }

 private:
  static bool IsDeferred(const std::string& name);

  std::list<Message> immediate_;
  std::list<Message> deferred_;
};

// The one message manager (Lua global "messageManager").
MessageManagerImpl& GetMessageManager();

}  // namespace Core
