/*
 * Makes copies of fallback sprites and remembers them, so that a copy's address alone tells which
 * missing name it was made for. Two maps under one mutex change together: byWanted finds the copy
 * already made for a fallback and name, wantedBy leads from a copy back to its name. Entries are
 * never removed.
 */
#include "data/assets/SpriteStandIns.h"

#include <map>
#include <mutex>
#include <utility>

#include "platform/render/Sprite.h"

namespace SpriteStandIns {
namespace {

struct Entry {
  std::shared_ptr<const platform::Sprite> fallback;  // kept, so its address names no other sprite later
  // Owned here as well, so the raw address used as a key in wantedBy cannot pass to another
  // sprite.
  std::shared_ptr<const platform::Sprite> standIn;
};

struct Store {
  std::mutex mutex;
  std::map<std::pair<const platform::Sprite*, std::string>, Entry, std::less<>> byWanted;
  std::map<const platform::Sprite*, std::string> wantedBy;
};

Store& TheStore() {
  static Store store;
  return store;
}

}  // namespace

std::shared_ptr<const platform::Sprite> For(const std::shared_ptr<const platform::Sprite>& fallback,
                                            std::string_view wanted) {
  if (fallback == nullptr) return nullptr;
  Store& store = TheStore();
  // Held from the lookup to the insertion, so two threads asking for the same pair get one copy.
  std::lock_guard lock(store.mutex);
  auto key = std::make_pair(fallback.get(), std::string(wanted));
  auto found = store.byWanted.find(key);
  if (found != store.byWanted.end()) return found->second.standIn;
  auto standIn = std::make_shared<const platform::Sprite>(*fallback);
  // Must come before the emplace below, which moves the name out of `key`.
  store.wantedBy[standIn.get()] = key.second;
  store.byWanted.emplace(std::move(key), Entry{fallback, standIn});
  return standIn;
}

std::string WantedBy(const platform::Sprite* sprite) {
  if (sprite == nullptr) return {};
  Store& store = TheStore();
  std::lock_guard lock(store.mutex);
  auto found = store.wantedBy.find(sprite);
  return found != store.wantedBy.end() ? found->second : std::string();
}

std::size_t Count() {
  Store& store = TheStore();
  std::lock_guard lock(store.mutex);
  return store.wantedBy.size();
}

}  // namespace SpriteStandIns
