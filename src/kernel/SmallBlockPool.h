#pragma once
#include <cstddef>

// Memory for small objects that are made and destroyed in large numbers (running effects,
// field controllers). One free list per exact block size up to 1023 bytes, filled a chunk of
// 64 blocks at a time; chunks are never given back. New blocks are zero-filled, released
// ones are filled with 0xFE so that a use after release shows a recognisable pattern.
// The caller passes the size it asked for to Free: the pool stores no size with a block.
class SmallBlockPool {
 public:
  static constexpr std::size_t kListCount = 1024;      // sizes 0..1023 are pooled
  static constexpr std::size_t kBlocksPerChunk = 64;
  static constexpr unsigned char kReleasedByte = 0xFE;

  // A zero-filled block of at least size bytes, aligned for any object.
  static void* Allocate(std::size_t size);
  // Takes a block back; a null block is ignored.
  static void Free(void* block, std::size_t size);

  // The distance between two blocks of a chunk for a requested size: the size rounded up to
  // the platform's alignment, never smaller than the free-list link.
  static std::size_t BlockStride(std::size_t size);

  // Diagnostics: the head of the free list of a size (null when empty) and the number of
  // chunks taken from the heap so far.
  static const void* ListHead(std::size_t size);
  static std::size_t ChunkCount();
};

// Class-level operators for pooled types: struct Effect : PooledObject<Effect> { ... };
template <class T>
struct PooledObject {
  static void* operator new(std::size_t size) { return SmallBlockPool::Allocate(size); }
  static void operator delete(void* block, std::size_t size) { SmallBlockPool::Free(block, size); }
};
