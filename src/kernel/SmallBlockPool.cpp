#include "kernel/SmallBlockPool.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// A free block starts with the link to the next free block of the same size.
struct FreeBlock {
  FreeBlock* next;
};

FreeBlock* g_lists[SmallBlockPool::kListCount] = {};
std::size_t g_chunkCount = 0;

constexpr std::size_t kAlignment = alignof(std::max_align_t);

// Cuts a fresh chunk into blocks and pushes them onto the list of their size.
void RefillList(std::size_t size) {
  const std::size_t stride = SmallBlockPool::BlockStride(size);
  // malloc answers memory aligned for any object, so every stride-aligned block is too.
  char* chunk = static_cast<char*>(std::malloc(stride * SmallBlockPool::kBlocksPerChunk));
  if (!chunk) throw std::bad_alloc();
  ++g_chunkCount;
  for (std::size_t i = SmallBlockPool::kBlocksPerChunk; i-- > 0;) {
    FreeBlock* block = reinterpret_cast<FreeBlock*>(chunk + i * stride);
    block->next = g_lists[size];
    g_lists[size] = block;
  }
}

}  // namespace

std::size_t SmallBlockPool::BlockStride(std::size_t size) {
  if (size < sizeof(FreeBlock)) size = sizeof(FreeBlock);
  return (size + kAlignment - 1) / kAlignment * kAlignment;
}

void* SmallBlockPool::Allocate(std::size_t size) {
  void* block;
  if (size >= kListCount) {
    block = ::operator new(size);
  } else {
    if (!g_lists[size]) RefillList(size);
    FreeBlock* head = g_lists[size];
    g_lists[size] = head->next;
    block = head;
  }
  // Blocks below the link size were given a whole stride; clear what the caller may use.
  std::memset(block, 0, size < kListCount ? BlockStride(size) : size);
  return block;
}

void SmallBlockPool::Free(void* block, std::size_t size) {
  if (!block) return;
  if (size >= kListCount) {
    std::memset(block, kReleasedByte, size);
    ::operator delete(block);
    return;
  }
  std::memset(block, kReleasedByte, BlockStride(size));
  FreeBlock* freed = static_cast<FreeBlock*>(block);
  freed->next = g_lists[size];
  g_lists[size] = freed;
}

const void* SmallBlockPool::ListHead(std::size_t size) {
  return size < kListCount ? g_lists[size] : nullptr;
}

std::size_t SmallBlockPool::ChunkCount() { return g_chunkCount; }
