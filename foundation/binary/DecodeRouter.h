#pragma once
// DecodeRouter<T> adapts the input forms (a value, an object, JSON text, a binary message) to the one
// decode function of a class family. The text path leaves a JsonFormFactory in The.tovFactory, so values
// built afterwards through the current factory are of the JSON form; the bytes path leaves it alone (the
// response decoder sets it after a binary answer).

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "foundation/json/ITovValue.h"

namespace Engine {

namespace decode_router_detail {
// Parses the text and wraps it in a FormObject (storing a JsonFormFactory into The.tovFactory); null when
// the text does not parse (the parser has logged why).
ITovObjectPtr ObjectFromText(std::string_view text);
void LogNotObject(std::string_view typeName, TovValueType type);
// The binary schema reader's object for one message; its decoding errors (TovDecodeError) pass through.
ITovObjectPtr ObjectFromBytes(std::span<const std::uint8_t> bytes);
}  // namespace decode_router_detail

template <class T>
class DecodeRouter {
 public:
  using DecodeFunction = std::shared_ptr<T> (*)(const ITovObjectPtr& json);

  constexpr explicit DecodeRouter(DecodeFunction function) : deserialize(function) {}

  // Null for a null value; the decode function of the value's object; else logs
  // "DecodeRouter<T>.Deserialize: not ITovObject, but <Type>" and gives null.
  std::shared_ptr<T> Deserialize(const ITovValuePtr& value) const {
    if (!value) return nullptr;
    if (auto object = value->Obj()) return deserialize(object);
    decode_router_detail::LogNotObject(T::kTypeName, value->Type());
    return nullptr;
  }
  std::shared_ptr<T> Deserialize(const ITovObjectPtr& object) const { return deserialize(object); }
  std::shared_ptr<T> Deserialize(std::string_view text) const {
    auto object = decode_router_detail::ObjectFromText(text);
    if (!object) return nullptr;
    return deserialize(object);
  }
  std::shared_ptr<T> Deserialize(std::span<const std::uint8_t> bytes) const {
    return deserialize(decode_router_detail::ObjectFromBytes(bytes));
  }

  DecodeFunction deserialize;
};

}  // namespace Engine
