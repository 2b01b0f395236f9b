/*
 * Reads advertising identifiers from JSON text or binary data. Both inputs are first turned into
 * the same kind of object, so one creating routine and one merging routine serve either of them.
 */
#include "data/config/AdConfiguration.h"

#include "foundation/binary/TovSerializer.h"
#include "foundation/json/FormValue.h"

namespace Engine {

namespace {
ITovObjectPtr ParseObject(std::string_view text) {
  auto json = JsonObject::Parse(text);
  if (!json) return nullptr;
  return std::make_shared<FormObject>(std::move(json));
}
}  // namespace

std::shared_ptr<AdConfiguration> AdConfiguration::Deserialize(std::string_view text) {
  return DeserializeJson(ParseObject(text));
}

std::shared_ptr<AdConfiguration> AdConfiguration::Deserialize(std::span<const std::uint8_t> bytes) {
  return DeserializeJson(TovSerializer::DeserializeBinary(bytes));
}

void AdConfiguration::DeserializeJsonAppend(const ITovObjectPtr& source) {
  if (!source) return;
  Wire::ForEachField<AdConfiguration>([&](const auto& field) {
    // The key test leaves a member's present text alone when the source lacks its key, so several
    // appends can be layered over one another.
    if (source->ContainsKey(field.key)) Wire::ReadMember(*source, field.key, this->*field.member);
  });
}

void AdConfiguration::DeserializeAppend(std::string_view text) {
  DeserializeJsonAppend(ParseObject(text));
}

void AdConfiguration::DeserializeAppend(std::span<const std::uint8_t> bytes) {
  DeserializeJsonAppend(TovSerializer::DeserializeBinary(bytes));
}

}  // namespace Engine
