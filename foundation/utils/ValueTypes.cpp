/*
 * Reads and writes the text pair's wire form. Both Deserialize overloads go through one router
 * built on DeserializeJson, and Serialize prints what SerializeJson builds.
 */
#include "foundation/utils/ValueTypes.h"

#include "foundation/binary/DecodeRouter.h"

namespace Engine {

namespace {
constexpr DecodeRouter<StringToStringPair> kRouter{&StringToStringPair::DeserializeJson};
}  // namespace

std::shared_ptr<StringToStringPair> StringToStringPair::DeserializeJson(const ITovObjectPtr& source) {
  if (!source) return nullptr;
  return std::make_shared<StringToStringPair>(source->GetString("key"), source->GetString("value"));
}

std::shared_ptr<StringToStringPair> StringToStringPair::Deserialize(std::string_view text) {
  return kRouter.Deserialize(text);
}

std::shared_ptr<StringToStringPair> StringToStringPair::Deserialize(std::span<const std::uint8_t> bytes) {
  return kRouter.Deserialize(bytes);
}

// Tests presence, not content: a set but empty text is still written, while an absent one leaves
// its member out.
JsonObjectPtr StringToStringPair::SerializeJson() const {
  auto json = JsonObject::Make();
  if (key) json->Add("key", *key);
  if (value) json->Add("value", *value);
  return json;
}

std::string StringToStringPair::Serialize() const {
  return SerializeJson()->ToString();
}

}  // namespace Engine
