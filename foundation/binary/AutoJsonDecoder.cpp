/*
 * Maps type names to reader functions and decodes an object by calling the reader found for its
 * hint. Each decoder class has a table of its own, so a key registered in one is unknown to the
 * others.
 */
#include "foundation/binary/AutoJsonDecoder.h"

#include <algorithm>

#include "platform/Log.h"

namespace Engine {

void TypeKeyRegistry::Register(std::string key, Reader reader) { readers_[std::move(key)] = reader; }

bool TypeKeyRegistry::Unregister(std::string_view key) {
  auto it = readers_.find(key);
  if (it == readers_.end()) return false;
  readers_.erase(it);
  return true;
}

std::vector<std::string> TypeKeyRegistry::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(readers_.size());
  for (const auto& [key, reader] : readers_) keys.push_back(key);
  // The hash table has no fixed order, so sorting gives callers a stable list.
  std::sort(keys.begin(), keys.end());
  return keys;
}

std::shared_ptr<TypedObject> TypeKeyRegistry::Decode(const ITovObjectPtr& json, std::string_view typeHint) const {
  auto it = readers_.find(typeHint);
  if (it == readers_.end()) {
    platform::Log::Error("Unknown type hint " + std::string(typeHint));
    return nullptr;
  }
  // The object is passed on unchecked, so a null one reaches the reader.
  return it->second(json);
}

TypeKeyRegistry& AutoJsonDecoderModels::Registry() {
  // Built on first use, so registration works however early it is called.
  static TypeKeyRegistry registry;
  return registry;
}

TypeKeyRegistry& AutoJsonDecoderTasks::Registry() {
  static TypeKeyRegistry registry;
  return registry;
}

TypeKeyRegistry& AutoJsonDecoderSkarde::Registry() {
  static TypeKeyRegistry registry;
  return registry;
}

TypeKeyRegistry& AutoJsonDecoderServices::Registry() {
  static TypeKeyRegistry registry;
  return registry;
}

TypeKeyRegistry& AutoJsonDecoder::Registry() {
  static TypeKeyRegistry registry;
  return registry;
}

}  // namespace Engine
