// The messages the fairy parks until the last hint closes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gui/PendingMessages.h"
#include "gui/Widget.h"

namespace {

struct JournalWidget : Widget {
  JournalWidget(std::vector<std::string>* journal, const std::string& widgetName,
                PendingMessages* list)
      : Widget(widgetName), log(journal), pending(list) {}
  std::vector<std::string>* log;
  PendingMessages* pending;
  void AcceptMessage(const Message& m) override {
    log->push_back(name + ":" + m.getName());
    // A message that makes the widget post another while the list is delivered.
    if (m.is("chain")) pending->Post(GetHandle(), Message("late"));
  }
};

TEST(PendingMessagesTest, ArriveInOrderAndSkipWidgetsThatAreGone) {
  PendingMessages pending;
  std::vector<std::string> log;
  JournalWidget a(&log, "a", &pending), b(&log, "b", &pending);
  auto gone = std::make_unique<JournalWidget>(&log, "gone", &pending);
  pending.Post(a.GetHandle(), Message("one"));
  pending.Post(gone->GetHandle(), Message("lost"));
  pending.Post(b.GetHandle(), Message("two"));
  pending.Post(a.GetHandle(), Message("chain"));
  pending.Post(HandleOf(nullptr), Message("none"));
  gone.reset();  // its layer went away before the hint closed
  EXPECT_TRUE(log.empty());
  pending.DeliverAll();
  EXPECT_EQ(log, (std::vector<std::string>{"a:one", "b:two", "a:chain", "a:late"}));
  EXPECT_EQ(pending.Size(), 0u);
  pending.DeliverAll();
  EXPECT_EQ(log.size(), 4u);
}

}  // namespace
