/*
 * Tests Message's constructors, its exact name and data matching, and that copies carry their own
 * variables. It then drives the two queues of Core::MessageManagerImpl as the main loop does.
 * RunFrame drains the immediate queue newest first, then calls DispatchDeferred. Names starting
 * with "post:" wait in the deferred queue, and each "post:" prefix costs one frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kernel/Message.h"
#include "kernel/MessageManager.h"

namespace {

TEST(Message, ConstructorsFillTheirFields) {
  // Each case pairs a constructed message with its expected fields; fields a constructor does not
  // take read as empty or 0.
  struct Case {
    Message message;
    std::string name, data;
    int integer;
  } cases[] = {
      {Message(), "", "", 0},
      {Message("Start"), "Start", "", 0},
      {Message("Start", std::string("down")), "Start", "down", 0},
      {Message("Start", 5), "Start", "", 5},
      {Message(7), "", "", 7},
      {Message("Start", "press", -3), "Start", "press", -3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.message.getName(), c.name);
    EXPECT_EQ(c.message.getData(), c.data);
    EXPECT_EQ(c.message.getIntegerParam(), c.integer);
  }
}

TEST(Message, IsComparesNameAndOptionallyDataExactly) {
  const Message press("Start", "press", 0);
  EXPECT_TRUE(press.is("Start"));
  // Name matching is case-sensitive.
  EXPECT_FALSE(press.is("start"));
  EXPECT_TRUE(press.is("Start", "press"));
  EXPECT_FALSE(press.is("Start", "down"));
}

TEST(Message, CopiesCarryTheirOwnVariables) {
  Message original("M");
  original.getVariables().setInt("n", 1);
  // The copy gets its own VariableSet, so changing it leaves the original's value at 1.
  Message copy = original;
  copy.getVariables().setInt("n", 2);
  EXPECT_EQ(original.getVariables().getInt("n"), 1);
  EXPECT_EQ(copy.getVariables().getInt("n"), 2);
}

// One frame of the main loop as the queues see it: the current layer drains the
// immediate queue newest first, then the deferred queue moves on.
std::vector<std::string> RunFrame(Core::MessageManagerImpl& manager) {
  std::vector<std::string> handled;
  Message m;
  while (manager.PopNewestMessage(m)) handled.push_back(m.getName());
  manager.DispatchDeferred();
  return handled;
}

using Names = std::vector<std::string>;

TEST(MessageManager, ImmediateMessagesArriveNewestFirstInTheSameFrame) {
  Core::MessageManagerImpl manager;
  manager.putMessage(Message("Escape"));
  manager.putMessage(Message("Enter"));
  // "Enter" was put last, so it is handled first.
  EXPECT_EQ(RunFrame(manager), (Names{"Enter", "Escape"}));
  EXPECT_EQ(RunFrame(manager), Names{});
}

TEST(MessageManager, PostPrefixWaitsOneFramePerPrefix) {
  Core::MessageManagerImpl manager;
  Message posted("post:PushFaerieBlockFade", "d", 4);
  posted.getVariables().setString("v", "kept");
  manager.putMessage(posted);
  manager.putMessage(Message("post:post:Twice"));
  manager.putMessage(Message("post:"));

  // Frame one handles nothing. DispatchDeferred moves "PushFaerieBlockFade" and "" into the
  // immediate queue with their prefix removed. "post:Twice" stays deferred.
  EXPECT_EQ(RunFrame(manager), Names{});
  ASSERT_EQ(manager.Immediate().size(), 2u);
  // The front of the immediate queue is the older of the two. The moved message keeps its data,
  // integer and variables.
  EXPECT_EQ(manager.Immediate().front().getData(), "d");
  EXPECT_EQ(manager.Immediate().front().getIntegerParam(), 4);
  EXPECT_EQ(Message(manager.Immediate().front()).getVariables().getString("v"), "kept");
  // Frame two pops newest first, so "" comes before "PushFaerieBlockFade"; its dispatch then
  // releases "Twice".
  EXPECT_EQ(RunFrame(manager), (Names{"", "PushFaerieBlockFade"}));
  EXPECT_EQ(RunFrame(manager), Names{"Twice"});
  EXPECT_TRUE(manager.Deferred().empty());
}

TEST(MessageManager, LayerChangeDropsOnlyImmediateMessages) {
  Core::MessageManagerImpl manager;
  manager.putMessage(Message("Escape"));
  manager.putMessage(Message("post:PushFaerieBlockFade"));
  // Only "Escape" is dropped; the deferred message still arrives one frame later.
  manager.ClearImmediate();
  EXPECT_EQ(RunFrame(manager), Names{});
  EXPECT_EQ(RunFrame(manager), Names{"PushFaerieBlockFade"});
}

TEST(MessageManager, ClearAllEmptiesBothQueues) {
  Core::MessageManagerImpl manager;
  manager.putMessage(Message("A"));
  manager.putMessage(Message("post:B"));
  // Both queues are emptied, so the deferred "B" never appears, even in the second frame.
  manager.ClearAll();
  EXPECT_EQ(RunFrame(manager), Names{});
  EXPECT_EQ(RunFrame(manager), Names{});
}

}  // namespace
