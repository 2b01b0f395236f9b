#pragma once
// The type-key decoders: registries from the text under "_t" to the reader of the class it names. Each
// subsystem registers the readers of its own classes through its registration function, all called from
// RegisterAllDecoders() at start-up (RegisterAllDecoders.h), before the first answer is decoded; afterwards
// the tables are only read, from any thread, without a lock.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "foundation/binary/Deserializable.h"
#include "foundation/core/TypeName.h"
#include "foundation/json/ITovValue.h"

namespace Engine {

class TypeKeyRegistry {
 public:
  using Reader = std::shared_ptr<TypedObject> (*)(const ITovObjectPtr& json);

  // Adds or replaces the entry of a key.
  void Register(std::string key, Reader reader);
  // Registers C::DeserializeJson under C's class name.
  template <class C>
  void Register() {
    Register(std::string(C::kTypeName),
             [](const ITovObjectPtr& json) -> std::shared_ptr<TypedObject> { return C::DeserializeJson(json); });
  }
  bool Unregister(std::string_view key);
  bool Contains(std::string_view key) const { return readers_.find(key) != readers_.end(); }
  std::size_t Size() const { return readers_.size(); }
  std::vector<std::string> Keys() const;

  // The entry's reader applied to the object; for a hint that matches no entry exactly (case-sensitive),
  // logs "Unknown type hint " + the hint and gives null.
  std::shared_ptr<TypedObject> Decode(const ITovObjectPtr& json, std::string_view typeHint) const;

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, Reader, Hash, std::equal_to<>> readers_;
};

// Models, model ids, GUI contexts, quest rewards.
class AutoJsonDecoderModels : public Deserializable<TypedObject> {
 public:
  static std::shared_ptr<TypedObject> DeserializeJson(const ITovObjectPtr& json, std::string_view typeHint) {
    return Registry().Decode(json, typeHint);
  }
  static TypeKeyRegistry& Registry();
};

// Tasks, chat message tasks.
class AutoJsonDecoderTasks : public Deserializable<TypedObject> {
 public:
  static std::shared_ptr<TypedObject> DeserializeJson(const ITovObjectPtr& json, std::string_view typeHint) {
    return Registry().Decode(json, typeHint);
  }
  static TypeKeyRegistry& Registry();
};

// Schemas and a few request classes.
class AutoJsonDecoderSkarde {
 public:
  static std::shared_ptr<TypedObject> DeserializeJson(const ITovObjectPtr& json, std::string_view typeHint) {
    return Registry().Decode(json, typeHint);
  }
  static TypeKeyRegistry& Registry();
};

// Job button details; no family reads through it.
class AutoJsonDecoderServices {
 public:
  static std::shared_ptr<TypedObject> DeserializeJson(const ITovObjectPtr& json, std::string_view typeHint) {
    return Registry().Decode(json, typeHint);
  }
  static TypeKeyRegistry& Registry();
};

// The decoder of JsonObject::DeserializeJson: "Error" builds an ErrorException.
class AutoJsonDecoder {
 public:
  static std::shared_ptr<TypedObject> DeserializeJson(const ITovObjectPtr& json, std::string_view typeHint) {
    return Registry().Decode(json, typeHint);
  }
  static TypeKeyRegistry& Registry();
};

// A family reader: null for a null object; otherwise the object that Decoder builds for its "_t" when it is
// a Base (or derives from it), and null without a log when it is of another family.
template <class Base, class Decoder>
std::shared_ptr<Base> ReadFamily(const ITovObjectPtr& json) {
  if (!json) return nullptr;
  return std::dynamic_pointer_cast<Base>(Decoder::DeserializeJson(json, json->GetString("_t")));
}

}  // namespace Engine
