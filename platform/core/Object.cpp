#include "platform/core/Object.h"

#include <atomic>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

#include "platform/core/Lifecycle.h"

#if defined(__SANITIZE_ADDRESS__)
#define PLATFORM_OBJECT_BLOCKS_FROM_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PLATFORM_OBJECT_BLOCKS_FROM_HEAP 1
#endif
#endif

namespace platform {
namespace {
std::atomic<int> gNextInstanceId{1};
}

namespace detail {
#ifdef PLATFORM_OBJECT_BLOCKS_FROM_HEAP
void* AllocateObjectBlock(std::size_t bytes) { return ::operator new(bytes); }
void FreeObjectBlock(void* block, std::size_t bytes) noexcept { ::operator delete(block, bytes); }
#else
namespace {
// Block sizes go up by 16 bytes (the heap's alignment) to 2 KiB; larger objects take the heap's blocks.
constexpr std::size_t kGranule = 16;
constexpr std::size_t kLargestBlock = 2048;
constexpr std::size_t kSizes = kLargestBlock / kGranule;
constexpr std::size_t kPageBytes = 64 * 1024;

struct FreeBlock {
  FreeBlock* next;
};

// Per thread: a block freed on a thread goes to that thread's list, whichever thread made it (the last
// owner of an object may let go of it anywhere), so no list is ever shared.
struct Blocks {
  FreeBlock* free[kSizes];
  char* next[kSizes];  // the part of the size's current page not handed out yet
  char* end[kSizes];
};
constinit thread_local Blocks tBlocks{};

// Every page stays listed for the process's life: the blocks on the free lists live in them.
std::mutex gPagesMutex;
std::vector<void*>& Pages() {
  static auto* pages = new std::vector<void*>();
  return *pages;
}

char* NewPage() {
  void* page = ::operator new(kPageBytes);
  std::lock_guard<std::mutex> lock(gPagesMutex);
  Pages().push_back(page);
  return static_cast<char*>(page);
}
}  // namespace

void* AllocateObjectBlock(std::size_t bytes) {
  if (bytes == 0 || bytes > kLargestBlock) return ::operator new(bytes);
  const std::size_t size = (bytes + kGranule - 1) / kGranule;
  Blocks& blocks = tBlocks;
  if (FreeBlock* block = blocks.free[size - 1]) {
    blocks.free[size - 1] = block->next;
    return block;
  }
  const std::size_t blockBytes = size * kGranule;
  if (blocks.next[size - 1] == nullptr ||
      static_cast<std::size_t>(blocks.end[size - 1] - blocks.next[size - 1]) < blockBytes) {
    char* page = NewPage();
    blocks.next[size - 1] = page;
    blocks.end[size - 1] = page + kPageBytes / blockBytes * blockBytes;
  }
  void* block = blocks.next[size - 1];
  blocks.next[size - 1] += blockBytes;
  return block;
}

void FreeObjectBlock(void* block, std::size_t bytes) noexcept {
  if (block == nullptr) return;
  if (bytes == 0 || bytes > kLargestBlock) {
    ::operator delete(block, bytes);
    return;
  }
  const std::size_t size = (bytes + kGranule - 1) / kGranule;
  Blocks& blocks = tBlocks;
  auto* freed = static_cast<FreeBlock*>(block);
  freed->next = blocks.free[size - 1];
  blocks.free[size - 1] = freed;
}
#endif
}  // namespace detail

Object::Object() : instanceId_(gNextInstanceId++) {}
Object::~Object() = default;

void Object::SetName(std::string name) {
  if (name == name_) return;
  name_ = std::move(name);
  nameVersion_ = NextVersion();
}

void Object::Destroy(Object* object) {
  detail::Lifecycle::Destroy(object);
}
void Object::DestroyImmediate(Object* object) {
  detail::Lifecycle::DestroyImmediate(object);
}
void Object::DontDestroyOnLoad(Object* object) {
  detail::Lifecycle::DontDestroyOnLoad(object);
}

}  // namespace platform
