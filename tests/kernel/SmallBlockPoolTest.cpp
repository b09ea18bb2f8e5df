/*
 * Tests SmallBlockPool, which hands out zeroed blocks of a given size carved from shared chunks,
 * keeps a last-in, first-out free list for each size and serves large sizes from the general heap.
 * It also tests PooledObject, whose new and delete go through that pool. The pool is global state
 * shared by every test, so each test compares chunk counts with the count taken at its own start
 * and frees every block it takes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "kernel/SmallBlockPool.h"

namespace {

// True when each of the size bytes equals value. A size of 0 gives true.
bool AllBytes(const void* block, std::size_t size, unsigned char value) {
  const unsigned char* p = static_cast<const unsigned char*>(block);
  for (std::size_t i = 0; i < size; ++i)
    if (p[i] != value) return false;
  return true;
}

// Sixty-four blocks of one size fill exactly one new chunk, and the 65th opens a second. Filling
// every block with 0x5A and checking them all afterwards shows that no two blocks overlap.
TEST(SmallBlockPool, SixtyFourBlocksShareOneChunk) {
  const std::size_t size = 40;  // a size no other test uses
  const std::size_t chunksBefore = SmallBlockPool::ChunkCount();
  std::vector<void*> blocks;
  std::set<void*> distinct;
  for (int i = 0; i < 64; ++i) {
    void* block = SmallBlockPool::Allocate(size);
    EXPECT_TRUE(AllBytes(block, size, 0));
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignof(std::max_align_t), 0u);
    std::memset(block, 0x5A, size);  // a block never overlaps another
    blocks.push_back(block);
    distinct.insert(block);
  }
  EXPECT_EQ(SmallBlockPool::ChunkCount(), chunksBefore + 1);
  EXPECT_EQ(distinct.size(), 64u);
  for (void* block : blocks) EXPECT_TRUE(AllBytes(block, size, 0x5A));
  blocks.push_back(SmallBlockPool::Allocate(size));
  EXPECT_EQ(SmallBlockPool::ChunkCount(), chunksBefore + 2);
  for (void* block : blocks) SmallBlockPool::Free(block, size);
}

TEST(SmallBlockPool, ReleasedBlocksAreMarkedAndComeBackFirstAndClean) {
  const std::size_t size = 100;
  void* block = SmallBlockPool::Allocate(size);
  std::memset(block, 0x11, size);
  SmallBlockPool::Free(block, size);
  // A freed block becomes the head of its size's list.
  EXPECT_EQ(SmallBlockPool::ListHead(size), block);
  // The link takes the first bytes; the rest shows the release pattern.
  const unsigned char* bytes = static_cast<const unsigned char*>(block);
  EXPECT_TRUE(AllBytes(bytes + sizeof(void*), size - sizeof(void*), SmallBlockPool::kReleasedByte));
  void* again = SmallBlockPool::Allocate(size);
  EXPECT_EQ(again, block);
  // A block handed out again is zeroed over both its link and the release pattern.
  EXPECT_TRUE(AllBytes(again, size, 0));
  SmallBlockPool::Free(again, size);
  SmallBlockPool::Free(nullptr, size);  // ignored
}

TEST(SmallBlockPool, TinyAndOddSizesStillHoldTheLinkAndStayAligned) {
  // Even size 0 gets a stride that holds the free-list link and keeps max_align_t alignment.
  for (std::size_t size : {0u, 1u, 3u, 7u, 13u, 1023u}) {
    EXPECT_GE(SmallBlockPool::BlockStride(size), sizeof(void*));
    EXPECT_EQ(SmallBlockPool::BlockStride(size) % alignof(std::max_align_t), 0u);
    void* a = SmallBlockPool::Allocate(size);
    void* b = SmallBlockPool::Allocate(size);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(b) % alignof(std::max_align_t), 0u);
    SmallBlockPool::Free(a, size);
    SmallBlockPool::Free(b, size);
    EXPECT_EQ(SmallBlockPool::Allocate(size), b);  // last in, first out
    SmallBlockPool::Free(b, size);
  }
}

// 2000 bytes is served outside the pooled sizes: no chunk is added and no list gets a head, yet
// the block still comes back zeroed.
TEST(SmallBlockPool, LargeBlocksUseTheGeneralHeap) {
  const std::size_t chunksBefore = SmallBlockPool::ChunkCount();
  void* block = SmallBlockPool::Allocate(2000);
  EXPECT_TRUE(AllBytes(block, 2000, 0));
  EXPECT_EQ(SmallBlockPool::ChunkCount(), chunksBefore);
  EXPECT_EQ(SmallBlockPool::ListHead(2000), nullptr);
  SmallBlockPool::Free(block, 2000);
}

struct Pooled : PooledObject<Pooled> {
  double value = 1.5;
  int count = 0;
};

// delete puts the object's block at the head of the list for sizeof(Pooled), and the next new
// takes that same block back.
TEST(SmallBlockPool, PooledObjectsComeFromTheirSizesList) {
  Pooled* first = new Pooled;
  EXPECT_EQ(first->value, 1.5);
  delete first;
  EXPECT_EQ(SmallBlockPool::ListHead(sizeof(Pooled)), first);
  Pooled* second = new Pooled;
  EXPECT_EQ(second, first);
  delete second;
}

}  // namespace
