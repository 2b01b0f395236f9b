// Where scene objects lie in memory (their blocks, one cache line per block line) and the names of objects
// that keep none themselves.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/render/Mesh.h"
#include "platform/ui/SpriteRenderer.h"

#if defined(__SANITIZE_ADDRESS__)
#define OBJECT_BLOCKS_FROM_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OBJECT_BLOCKS_FROM_HEAP 1
#endif
#endif

namespace {

using platform::GameObject;
using platform::detail::kCacheLine;
using platform::detail::kSharedCountBytes;

class Small : public platform::Component {};
class Large : public platform::Component {
  char payload_[700] = {};
};

#ifndef OBJECT_BLOCKS_FROM_HEAP
std::uintptr_t Address(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

// A block past one line starts on a line, blocks of one size never overlap, and a freed block is what the
// next request of its size (rounded as the blocks round it) takes first.
TEST(ObjectBlocksTest, BlocksPastOneLineStartOnALineAndAreTakenAgainBySizeClass) {
  struct Case {
    std::size_t bytes;
    std::size_t alignment;
    std::size_t sameClass;  // another request that takes the same blocks
  };
  const Case cases[] = {
      {16, 16, 1},     {48, 16, 33},    {64, 16, 49},     {65, 64, 128},
      {100, 64, 80},   {192, 64, 129},  {376, 64, 384},   {2048, 64, 1985},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    std::vector<void*> blocks;
    for (int i = 0; i < 16; ++i) blocks.push_back(platform::detail::AllocateObjectBlock(c.bytes));
    std::vector<std::uintptr_t> sorted;
    for (void* b : blocks) {
      EXPECT_EQ(Address(b) % c.alignment, 0u);
      sorted.push_back(Address(b));
    }
    std::sort(sorted.begin(), sorted.end());
    for (std::size_t i = 1; i < sorted.size(); ++i) EXPECT_GE(sorted[i] - sorted[i - 1], c.bytes);
    // Written to the last byte, the blocks keep their neighbours' bytes.
    for (std::size_t i = 0; i < blocks.size(); ++i) std::fill_n(static_cast<unsigned char*>(blocks[i]), c.bytes, i);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
      const auto* bytes = static_cast<const unsigned char*>(blocks[i]);
      EXPECT_EQ(bytes[0], static_cast<unsigned char>(i));
      EXPECT_EQ(bytes[c.bytes - 1], static_cast<unsigned char>(i));
    }
    void* last = blocks.back();
    platform::detail::FreeObjectBlock(last, c.bytes);
    void* again = platform::detail::AllocateObjectBlock(c.sameClass);
    EXPECT_EQ(again, last);
    platform::detail::FreeObjectBlock(again, c.sameClass);
    blocks.pop_back();
    for (void* b : blocks) platform::detail::FreeObjectBlock(b, c.bytes);
  }
}

// An object's shared count lies just before it, on the first line of its block: a handle's read of the
// count and of the object's first fields touches that line.
TEST(ObjectBlocksTest, ObjectsLieTheSharedCountPastALineStart) {
  auto expectPlaced = [](const void* object, std::size_t bytes, const char* what) {
    SCOPED_TRACE(what);
    if (kSharedCountBytes + bytes > kCacheLine) {
      EXPECT_EQ(Address(object) % kCacheLine, kSharedCountBytes);
    }
  };
  GameObject* object = GameObject::Create("Placed");
  expectPlaced(object, sizeof(GameObject), "object");
  expectPlaced(object->transform(), sizeof(platform::Transform), "transform");
  expectPlaced(object->AddComponent<platform::MeshRenderer>(), sizeof(platform::MeshRenderer), "mesh renderer");
  expectPlaced(object->AddComponent<platform::SpriteRenderer>(), sizeof(platform::SpriteRenderer), "sprite renderer");
  expectPlaced(object->AddComponent<Small>(), sizeof(Small), "small component");
  expectPlaced(object->AddComponent<Large>(), sizeof(Large), "large component");
  // The count before the object is the object's own: a handle sees it go.
  platform::Ref<platform::Transform> handle = object->transform();
  EXPECT_EQ(handle.get(), object->transform());
  platform::Object::DestroyImmediate(object);
  EXPECT_EQ(handle.get(), nullptr);
}
#endif

// Objects that keep no name themselves (data assets) keep it aside: each its own, the version moving only
// on a change, none once the object goes.
TEST(ObjectBlocksTest, AnObjectWithoutItsOwnNameKeepsOneAside) {
  auto first = std::make_unique<platform::Object>();
  auto second = std::make_unique<platform::Object>();
  EXPECT_EQ(first->name(), "");
  const std::uint64_t unnamed = first->nameVersion();
  first->SetName("");
  EXPECT_EQ(first->nameVersion(), unnamed);

  first->SetName("Tower");
  second->SetName("Wall");
  const std::string& read = first->name();
  EXPECT_EQ(read, "Tower");
  EXPECT_EQ(second->name(), "Wall");
  const std::uint64_t named = first->nameVersion();
  EXPECT_NE(named, unnamed);
  first->SetName("Tower");
  EXPECT_EQ(first->nameVersion(), named);

  second.reset();
  auto third = std::make_unique<platform::Object>();
  EXPECT_EQ(third->name(), "");
  EXPECT_EQ(first->name(), "Tower");
  first->SetName("Gate");
  EXPECT_EQ(read, "Gate");  // a name read stays where it was read
  EXPECT_NE(first->nameVersion(), named);
}

// A game object keeps its name itself and its components answer it; the version moves only on a change.
TEST(ObjectBlocksTest, AGameObjectsNameIsItsComponentsName) {
  GameObject* object = GameObject::Create("Keep");
  auto* part = object->AddComponent<Small>();
  const std::uint64_t made = object->nameVersion();
  EXPECT_EQ(part->name(), "Keep");
  part->SetName("Keep");
  EXPECT_EQ(object->nameVersion(), made);
  part->SetName("Hall");
  EXPECT_EQ(object->name(), "Hall");
  EXPECT_EQ(static_cast<platform::Object*>(object)->name(), "Hall");
  EXPECT_NE(object->nameVersion(), made);
  platform::Object::DestroyImmediate(object);
}

}  // namespace
