#pragma once
// The memory of one parsed JSON document: its containers, their entry lists and indexes, its long texts and
// its long keys are bump-allocated from a few large blocks, an array's items right behind the array. Nothing is freed one
// by one, and dropping a large tree touches memory that lies together.
//
// When the document's last reference goes, the arena goes at once, visiting no value, if nothing of the
// document is kept and nothing was changed: no reference to any of its containers or long texts is held
// beyond the one each is born with (the pins of JsonArenaState::count), and no part was changed, taken out of its
// place or dropped on its own (JsonArenaState::changed, told by every change and every non-const access to
// a parsed array's items); its keys hold nothing to destroy. Otherwise the tree goes part by part: the arena
// counts its live containers and long texts and goes with the last of them, on whatever thread drops it.
//
// While the document is read a large bias keeps the count from reaching 0 (a container dropped mid-read,
// such as the value of a repeated key, must not end the arena); the parser settles the parts it made
// against the bias once at the end, so building costs no atomic operation. After that, memory a changed
// container asks for (an entry added to a parsed object, items that outgrow the room behind their array)
// comes from the heap and goes back to it; the arena's own blocks are never handed out again. A kept part of
// a document keeps the whole arena, so what it holds back is bounded by its document.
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
#include <string>
#include <vector>

#include "foundation/json/ArenaBlocks.h"
#include "foundation/json/JsonValue.h"

namespace Engine::detail {

class JsonArena final : public std::pmr::memory_resource, public JsonArenaState {
 public:
  // `expected` is the document's size in bytes: blocks are sized from it, so a small answer takes one small
  // block and a large one a few hundred kilobytes at a time.
  explicit JsonArena(std::size_t expected)
      : blocks_(std::clamp<std::size_t>(expected / 16, kSmallestBlock, kLargestBlock)) {}
  JsonArena(const JsonArena&) = delete;
  JsonArena& operator=(const JsonArena&) = delete;
  ~JsonArena() override = default;

  // A new empty container in the arena, counted as live.
  JsonObject* NewObject() {
    ++made_;
    auto* object = new (Take(sizeof(JsonObject), alignof(JsonObject))) JsonObject(this);
    object->MarkInArena(JsonObject::kArenaObject);
    return object;
  }
  // Room for a long text, counted as a live part.
  void* TakeText(std::size_t size) {
    ++made_;
    return Take(size, alignof(JsonArena*));
  }
  // A key of the document: a long one's bytes, with their terminating zero, are copied into the arena
  // (a key is no part of its own: it goes with its object).
  JsonKey Key(std::string_view text) {
    if (text.size() <= JsonKey::kInline) return JsonKey::Borrowed(text);
    char* bytes = static_cast<char*>(Take(text.size() + 1, 1));
    std::memcpy(bytes, text.data(), text.size());
    bytes[text.size()] = '\0';
    return JsonKey::Borrowed(std::string_view(bytes, text.size()));
  }
  // A new array in the arena, counted as live, holding the `count` values at `items`, which move into it
  // bitwise: the caller lets go of them without destroying them. They lie right behind the array.
  JsonArray* NewArray(const JsonValue* items, std::size_t count) {
    ++made_;
    void* memory = Take(sizeof(JsonArray) + count * sizeof(JsonValue), alignof(JsonArray));
    auto* array = new (memory) JsonArray();
    array->MarkInArena(JsonArray::kArenaArray);
    JsonItems& list = array->values;
    list.p_ = static_cast<JsonArenaState*>(this);
    list.size_ = static_cast<std::uint32_t>(count);
    list.cap_ = static_cast<std::uint32_t>(count) | JsonItems::kBehind | JsonItems::kFromArena;
    if (count > 0) std::memcpy(static_cast<void*>(list.Behind()), static_cast<const void*>(items), count * sizeof(JsonValue));
    return array;
  }

  // The end of the read: from now on the count is the number of live containers, and new memory comes
  // from the heap. The arena goes here when nothing of the document was kept.
  static void Settle(JsonArena* arena) {
    arena->sealed_.store(true, std::memory_order_relaxed);
    const std::uint64_t delta = static_cast<std::uint64_t>(arena->made_) - kReading;  // wraps to a subtraction
    if (arena->count.fetch_add(delta, std::memory_order_acq_rel) + delta == 0) delete arena;
  }

  // A reference beyond the first taken to a part, and let go.
  static void Pin(JsonArena* arena) { arena->count.fetch_add(kPin, std::memory_order_relaxed); }
  static void Unpin(JsonArena* arena) {
    if (arena->count.fetch_sub(kPin, std::memory_order_acq_rel) == kPin) delete arena;
  }

  // Called as one of the arena's containers loses its last reference: when nothing of the document is
  // pinned and nothing was changed, that container is the document's root and the whole arena goes now,
  // no value visited. False, doing nothing, otherwise.
  static bool DropAtOnce(JsonArena* arena) {
    if (!arena->sealed_.load(std::memory_order_relaxed) || arena->changed.load(std::memory_order_relaxed) ||
        arena->count.load(std::memory_order_acquire) >= kPin)
      return false;
    delete arena;
    wholeDrops_.fetch_add(1, std::memory_order_relaxed);
    return true;
  }
  // How many documents went at once so far (the tests watch it).
  static std::uint64_t WholeDrops() { return wholeDrops_.load(std::memory_order_relaxed); }

  // Ends a container of the arena: its destructor runs, its memory stays with the arena, and the last
  // live part takes the arena with it. A container that goes on its own changes the document.
  template <class Container>
  static void Free(Container* container) {
    JsonArena* arena = Of(*container);
    arena->MarkChanged();
    const std::size_t size = sizeof(Container) + Behind(*container);
    container->~Container();
    arena->Poison(container, size);
    EndPart(arena);
  }
  // One live part (a container or a long text) of the arena went.
  static void EndPart(JsonArena* arena) {
    if (arena->count.fetch_sub(1, std::memory_order_acq_rel) == 1) delete arena;
  }

  // The arena of the state a parsed array's list holds (never null).
  static JsonArena* FromState(void* state) {
    auto* known = static_cast<JsonArenaState*>(state);
    if (known == nullptr) __builtin_unreachable();
    return static_cast<JsonArena*>(known);
  }
  static JsonArena* Of(const JsonObject& object) {
    return static_cast<JsonArena*>(object.values_.get_allocator().resource());
  }
  // An arena array's list always knows its arena: behind the array, or in front of its heap items.
  static JsonArena* Of(const JsonArray& array) {
    const JsonItems& list = array.values;
    if (list.cap_ & JsonItems::kBehind) return FromState(list.p_);
    JsonArena* arena;
    std::memcpy(&arena, static_cast<const std::byte*>(list.p_) - sizeof arena, sizeof arena);
    return arena;
  }

 private:
  static constexpr std::size_t kSmallestBlock = 1024;
  static constexpr std::size_t kLargestBlock = 256 * 1024;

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
    if (!sealed_.load(std::memory_order_relaxed)) return Take(bytes, align);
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
  std::atomic<bool> sealed_{false};
  std::atomic<bool> heapUsed_{false};
  static inline std::atomic<std::uint64_t> wholeDrops_{0};
};

}  // namespace Engine::detail
