#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "kernel/Handle.h"

namespace {

struct Thing {
  Handle<Thing> GetHandle() { return slot.Of(this); }
  int value = 0;
  HandleSlot<Thing> slot;
};
struct Other {};

TEST(Handle, AnswersTheObjectUntilItDiesAndNeverAnotherOne) {
  const size_t before = handles::LiveCount();
  auto thing = std::make_unique<Thing>();
  thing->value = 7;
  const Handle<Thing> handle = thing->GetHandle();
  EXPECT_FALSE(handle.IsNone());
  EXPECT_EQ(handle, thing->GetHandle());  // one number per object
  EXPECT_EQ(handle.Get(), thing.get());
  // The number travels as a plain integer (a message parameter) and comes back.
  EXPECT_EQ(Handle<Thing>::FromId(handle.Id()).Get()->value, 7);
  // A number of one class never reaches an object of another.
  EXPECT_EQ(Handle<Other>::FromId(handle.Id()).Get(), nullptr);
  EXPECT_EQ(handles::LiveCount(), before + 1);

  thing.reset();
  EXPECT_EQ(handle.Get(), nullptr);
  EXPECT_FALSE(handle.IsAlive());
  EXPECT_EQ(handles::LiveCount(), before);
  // A new object, perhaps at the same address, gets a new number.
  auto next = std::make_unique<Thing>();
  EXPECT_NE(next->GetHandle(), handle);
  EXPECT_EQ(handle.Get(), nullptr);
}

TEST(Handle, NoneAndUnknownNumbersAnswerNothing) {
  EXPECT_TRUE(Handle<Thing>().IsNone());
  EXPECT_EQ(Handle<Thing>().Get(), nullptr);
  EXPECT_EQ(Handle<Thing>::FromId(-5).Get(), nullptr);
  handles::Invalidate(0);  // harmless
}

TEST(Handle, ACopiedObjectHasAHandleOfItsOwn) {
  Thing original;
  const Handle<Thing> first = original.GetHandle();
  std::vector<Thing> copies(1, original);  // copies the slot
  EXPECT_NE(copies[0].GetHandle(), first);
  EXPECT_EQ(copies[0].GetHandle().Get(), &copies[0]);
  copies[0] = original;  // assignment keeps the target's own number
  EXPECT_EQ(copies[0].GetHandle().Get(), &copies[0]);
  EXPECT_EQ(first.Get(), &original);
}

TEST(Handle, ALateRequestOnlyRegistersOnce) {
  Thing thing;
  const size_t before = handles::LiveCount();
  thing.slot.Release();  // never registered: nothing to do
  EXPECT_EQ(handles::LiveCount(), before);
  const Handle<Thing> handle = thing.GetHandle();
  thing.slot.Release();
  EXPECT_EQ(handle.Get(), nullptr);
  EXPECT_NE(thing.GetHandle(), handle);  // asked again after release: a fresh number
}

}  // namespace
