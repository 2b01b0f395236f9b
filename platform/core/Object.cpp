#include "platform/core/Object.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <new>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Lifecycle.h"

#if defined(__linux__)
#include <sys/mman.h>
#endif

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
// Block sizes go up by 16 bytes (the heap's alignment) to one cache line, then by whole lines to 2 KiB;
// larger objects take the heap's blocks. Pages start on a line, so every block past one line does too:
// an object's shared count and first fields then share a line, and each of its later lines holds the same
// fields in every object of its class (what a frame reads of it lies in as few lines as its class allows).
constexpr std::size_t kGranule = 16;
constexpr std::size_t kLargestBlock = 2048;
constexpr std::size_t kSizes = kLargestBlock / kGranule;
constexpr std::size_t kPageBytes = 64 * 1024;
static_assert(kCacheLine % kGranule == 0 && kLargestBlock % kCacheLine == 0);

// The size list of a request: its block's bytes in granules, less one.
std::size_t SizeIndex(std::size_t bytes) {
  const std::size_t step = bytes <= kCacheLine ? kGranule : kCacheLine;
  return (bytes + step - 1) / step * step / kGranule - 1;
}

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

// The pages are cut from regions of 2 MiB on the same boundary, which the system is asked to back with huge
// pages: a large scene's objects then take a few hundred address translations instead of one per 4 KiB, and a
// walk over them out of the cache waits on the memory alone, not on the page tables as well.
constexpr std::size_t kRegionBytes = 2 * 1024 * 1024;

// Every region stays listed for the process's life: the blocks on the free lists live in them.
std::mutex gPagesMutex;
std::vector<void*>& Regions() {
  static auto* regions = new std::vector<void*>();
  return *regions;
}
char* gRegionNext = nullptr;  // the part of the current region not cut into pages yet
char* gRegionEnd = nullptr;

char* NewRegion() {
#if defined(__linux__)
  // Twice the size, so that a boundary lies inside; the ends around the aligned region are given back.
  void* mapped = mmap(nullptr, 2 * kRegionBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  const auto start = reinterpret_cast<std::uintptr_t>(mapped);
  const std::uintptr_t aligned = (start + kRegionBytes - 1) & ~(kRegionBytes - 1);
  if (aligned > start) munmap(mapped, aligned - start);
  const std::uintptr_t tail = aligned + kRegionBytes;
  const std::uintptr_t end = start + 2 * kRegionBytes;
  if (end > tail) munmap(reinterpret_cast<void*>(tail), end - tail);
  auto* region = reinterpret_cast<char*>(aligned);
  madvise(region, kRegionBytes, MADV_HUGEPAGE);  // a hint: without it the region works the same
  return region;
#else
  return static_cast<char*>(::operator new(kRegionBytes, std::align_val_t{kCacheLine}));  // pages start on a line
#endif
}

char* NewPage() {
  std::lock_guard<std::mutex> lock(gPagesMutex);
  if (gRegionNext == gRegionEnd) {
    char* region = NewRegion();
    Regions().push_back(region);
    gRegionNext = region;
    gRegionEnd = region + kRegionBytes;
  }
  char* page = gRegionNext;
  gRegionNext += kPageBytes;
  return page;
}
}  // namespace

void* AllocateObjectBlock(std::size_t bytes) {
  if (bytes == 0 || bytes > kLargestBlock) return ::operator new(bytes);
  const std::size_t size = SizeIndex(bytes);
  Blocks& blocks = tBlocks;
  if (FreeBlock* block = blocks.free[size]) {
    blocks.free[size] = block->next;
    return block;
  }
  const std::size_t blockBytes = (size + 1) * kGranule;
  if (blocks.next[size] == nullptr || static_cast<std::size_t>(blocks.end[size] - blocks.next[size]) < blockBytes) {
    char* page = NewPage();
    blocks.next[size] = page;
    blocks.end[size] = page + kPageBytes / blockBytes * blockBytes;
  }
  void* block = blocks.next[size];
  blocks.next[size] += blockBytes;
  return block;
}

void FreeObjectBlock(void* block, std::size_t bytes) noexcept {
  if (block == nullptr) return;
  if (bytes == 0 || bytes > kLargestBlock) {
    ::operator delete(block, bytes);
    return;
  }
  const std::size_t size = SizeIndex(bytes);
  Blocks& blocks = tBlocks;
  auto* freed = static_cast<FreeBlock*>(block);
  freed->next = blocks.free[size];
  blocks.free[size] = freed;
}
#endif
}  // namespace detail

namespace {
const std::string kNoName;

// The names of objects that keep none themselves (data assets), with their versions: few, and read only on
// demand. An entry stays until its object goes, so a name once read stays where it was read. An object
// never named has version 0. An object may go on any thread (its last owner lets go of it there), so the
// table is locked; its entries are nodes that never move, so a name read stays valid unlocked.
struct NameAside {
  std::string name;
  std::uint64_t version = 0;
};
std::mutex gNamesAsideMutex;
std::unordered_map<const Object*, NameAside>& NamesAside() {
  static auto* names = new std::unordered_map<const Object*, NameAside>();
  return *names;
}
}  // namespace

Object::Object() : instanceId_(gNextInstanceId++) {}
Object::~Object() {
  if (!namedAside_) return;
  std::lock_guard<std::mutex> lock(gNamesAsideMutex);
  NamesAside().erase(this);
}

const std::string& Object::name() const {
  if (!namedAside_) return kNoName;
  std::lock_guard<std::mutex> lock(gNamesAsideMutex);
  return NamesAside().find(this)->second.name;
}

std::uint64_t Object::nameVersion() const {
  if (!namedAside_) return 0;
  std::lock_guard<std::mutex> lock(gNamesAsideMutex);
  return NamesAside().find(this)->second.version;
}

void Object::SetName(std::string name) {
  if (name == Object::name()) return;
  {
    std::lock_guard<std::mutex> lock(gNamesAsideMutex);
    NameAside& aside = NamesAside()[this];
    aside.name = std::move(name);
    aside.version = NextVersion();
  }
  namedAside_ = true;
}

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
#endif
void Object::CheckLayout() {
  using detail::LineOfField;
  // The flags follow the instance id, in the byte a subclass's first field comes after.
  static_assert(offsetof(Object, instanceId_) + sizeof(int) == 28 && sizeof(Object) == 32,
                "the first line keeps 19 bytes for the subclass's hottest fields");
  static_assert(LineOfField(offsetof(Object, instanceId_)) == 0 && LineOfField(sizeof(Object) - 1) == 0,
                "the destroyed flag and the instance id share the first line with the shared count");
}
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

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
