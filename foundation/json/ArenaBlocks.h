#pragma once
// The bump allocation that a parsed JSON document and a decoded binary message share: memory is taken from
// a few large blocks and given back only when the blocks go, all at once.

#include <cstddef>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define JSON_ARENA_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define JSON_ARENA_ASAN 1
#endif
#endif
#ifdef JSON_ARENA_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace Engine::detail {

class ArenaBlocks {
 public:
  explicit ArenaBlocks(std::size_t blockSize) : block_(blockSize) {}
  ArenaBlocks(const ArenaBlocks&) = delete;
  ArenaBlocks& operator=(const ArenaBlocks&) = delete;
  ~ArenaBlocks() {
    for (const Block& block : blocks_) {
#ifdef JSON_ARENA_ASAN
      ASAN_UNPOISON_MEMORY_REGION(block.bytes, block.size);  // an owner may have poisoned what it gave back
#endif
      ::operator delete(block.bytes);
    }
  }

  void* Take(std::size_t size, std::size_t align) {
    const std::size_t at = (used_ + align - 1) & ~(align - 1);
    if (at + size > room_ || current_ == nullptr) return TakeNewBlock(size);
    used_ = at + size;
    return current_ + at;
  }

  bool Holds(const void* p) const {
    const auto* b = static_cast<const std::byte*>(p);
    for (const Block& block : blocks_)
      if (b >= block.bytes && b < block.bytes + block.size) return true;
    return false;
  }

 private:
  struct Block {
    std::byte* bytes;
    std::size_t size;
  };
  // Out of line: the usual Take is a few instructions, inlined where it is used.
  [[gnu::noinline]] void* TakeNewBlock(std::size_t size) {
    // A list larger than a quarter block gets a block of its own, so the current block keeps its room.
    const bool own = size > block_ / 4;
    Block block{static_cast<std::byte*>(::operator new(own ? size : block_)), own ? size : block_};
    if (own && !blocks_.empty()) {
      blocks_.insert(blocks_.end() - 1, block);
      return block.bytes;
    }
    blocks_.push_back(block);
    current_ = block.bytes;  // operator new aligns for every fundamental type
    room_ = block.size;
    used_ = size;
    return current_;
  }

  std::vector<Block> blocks_;
  std::size_t block_;
  std::byte* current_ = nullptr;  // the last block, which new memory comes from
  std::size_t room_ = 0;          // its size (0 before the first)
  std::size_t used_ = 0;
};

}  // namespace Engine::detail
