#pragma once
// The small generic bases of decodable and encodable wire classes.

#include <memory>
#include <string>
#include <string_view>

#include "foundation/json/ITovValue.h"
#include "foundation/json/JsonValue.h"

namespace Engine {

// Classes that bring their own DeserializeJson(json, typeHint) derive from it; the base reader gives nothing.
template <class T>
class Deserializable {
 public:
  static std::shared_ptr<T> DeserializeJson(const ITovObjectPtr& json, std::string_view typeHint) { return nullptr; }
};

// Writers that a class may override: the base gives the empty text and no object.
template <class T>
class Serializable {
 public:
  virtual ~Serializable() = default;
  virtual std::string Serialize() const { return std::string(); }
  virtual JsonObjectPtr SerializeJson() const { return nullptr; }
};

}  // namespace Engine
