#pragma once
// The memory of one parsed JSON document: its containers and their entry lists are bump-allocated from a
// few large blocks, an array's items right behind the array, and the blocks go at once with the document's
// last container, on whatever thread drops it. Nothing is freed one by one, and dropping a large tree
// touches memory that lies together.
//
// The arena counts its live containers. While the document is read a large bias keeps the count from
// reaching 0 (a container dropped mid-read, such as the value of a repeated key, must not end the arena);
// the parser settles the containers it made against the bias once at the end, so building costs no atomic
// operation. After that, memory a changed container asks for (an entry added to a parsed object, items
// that outgrow the room behind their array) comes from the heap and goes back to it; the arena's own blocks are never handed out again. A kept part of a document
// keeps the whole arena, so what it holds back is bounded by its document.
//
// Under AddressSanitizer each list and container the tree gives back is poisoned, so a use after free is
// still reported although its memory stays allocated until the arena goes.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <memory_resource>
#include <new>
#include <vector>

#include "foundation/json/ArenaBlocks.h"
#include "foundation/json/JsonValue.h"

namespace Engine::detail {

class JsonArena final : public std::pmr::memory_resource {
 public:
  // `expected` is the document's size in bytes: blocks are sized from it, so a small answer takes one small
  // block and a large one a few hundred kilobytes at a time.
  explicit JsonArena(std::size_t expected)
      : blocks_(std::clamp<std::size_t>(expected / 16, kSmallestBlock, kLargestBlock)) {}
  JsonArena(const JsonArena&) = delete;
  JsonArena& operator=(const JsonArena&) = delete;

  // A new empty container in the arena, counted as live.
  JsonObject* NewObject() {
    ++made_;
    auto* object = new (Take(sizeof(JsonObject), alignof(JsonObject))) JsonObject(this);
    object->MarkInArena();
    return object;
  }
  // A new array in the arena, counted as live, holding the `count` values at `items`, which move into it
  // bitwise: the caller lets go of them without destroying them. They lie right behind the array.
  JsonArray* NewArray(const JsonValue* items, std::size_t count) {
    ++made_;
    void* memory = Take(sizeof(JsonArray) + count * sizeof(JsonValue), alignof(JsonArray));
    auto* array = new (memory) JsonArray();
    array->MarkInArena();
    JsonItems& list = array->values;
    list.p_ = this;
    list.size_ = static_cast<std::uint32_t>(count);
    list.cap_ = static_cast<std::uint32_t>(count) | JsonItems::kBehind | JsonItems::kFromArena;
    if (count > 0) std::memcpy(static_cast<void*>(list.Behind()), static_cast<const void*>(items), count * sizeof(JsonValue));
    return array;
  }

  // The end of the read: from now on the count is the number of live containers, and new memory comes
  // from the heap. The arena goes here when nothing of the document was kept.
  static void Settle(JsonArena* arena) {
    arena->sealed_ = true;
    const std::int64_t delta = arena->made_ - kReading;
    if (arena->live_.fetch_add(delta, std::memory_order_acq_rel) + delta == 0) delete arena;
  }

  // Ends a container of the arena: its destructor runs, its memory stays with the arena, and the last
  // container takes the arena with it.
  template <class Container>
  static void Free(Container* container) {
    JsonArena* arena = Of(*container);
    const std::size_t size = sizeof(Container) + Behind(*container);
    container->~Container();
    arena->Poison(container, size);
    if (arena->live_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete arena;
  }

 private:
  static constexpr std::int64_t kReading = std::int64_t{1} << 62;
  static constexpr std::size_t kSmallestBlock = 1024;
  static constexpr std::size_t kLargestBlock = 256 * 1024;

  static JsonArena* Of(const JsonObject& object) {
    return static_cast<JsonArena*>(object.values_.get_allocator().resource());
  }
  // An arena array's list always knows its arena: behind the array, or in front of its heap items.
  static JsonArena* Of(const JsonArray& array) {
    const JsonItems& list = array.values;
    if (list.cap_ & JsonItems::kBehind) return static_cast<JsonArena*>(list.p_);
    JsonArena* arena;
    std::memcpy(&arena, static_cast<const std::byte*>(list.p_) - sizeof arena, sizeof arena);
    return arena;
  }
  // The bytes of the items that lie behind a container.
  static std::size_t Behind(const JsonObject&) { return 0; }
  static std::size_t Behind(const JsonArray& array) {
    return (array.values.cap_ & JsonItems::kBehind) ? array.values.capacity() * sizeof(JsonValue) : 0;
  }

  void* Take(std::size_t size, std::size_t align) { return blocks_.Take(size, align); }
  bool Holds(const void* p) const { return blocks_.Holds(p); }

  friend class JsonItems;  // poisons the room behind an array whose items moved to the heap
  void Poison([[maybe_unused]] const void* p, [[maybe_unused]] std::size_t size) {
#ifdef JSON_ARENA_ASAN
    ASAN_POISON_MEMORY_REGION(p, size);
#endif
  }

  void* do_allocate(std::size_t bytes, std::size_t align) override {
    if (!sealed_) return Take(bytes, align);
    heapUsed_.store(true, std::memory_order_relaxed);
    return ::operator new(bytes, std::align_val_t(align));
  }
  void do_deallocate(void* p, std::size_t bytes, std::size_t align) override {
    // Until a changed container took heap memory, everything given back lies in the blocks.
    if (!heapUsed_.load(std::memory_order_relaxed) || Holds(p)) {
      Poison(p, bytes);
      return;
    }
    ::operator delete(p, std::align_val_t(align));
  }
  bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }

  ArenaBlocks blocks_;
  std::int64_t made_ = 0;
  bool sealed_ = false;
  std::atomic<bool> heapUsed_{false};
  std::atomic<std::int64_t> live_{kReading};
};

}  // namespace Engine::detail
