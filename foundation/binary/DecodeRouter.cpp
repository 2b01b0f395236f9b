/*
 * Turns JSON text or a binary message into the object that DecodeRouter's decode function reads,
 * and logs values that hold no object.
 */
#include "foundation/binary/DecodeRouter.h"

#include <string>

#include "foundation/binary/TovSerializer.h"
#include "foundation/core/TovFactoryHolder.h"
#include "foundation/json/FormValue.h"
#include "platform/Log.h"

namespace Engine::decode_router_detail {

ITovObjectPtr ObjectFromText(std::string_view text) {
  auto json = JsonObject::Parse(text);
  if (!json) return nullptr;
  auto object = std::make_shared<FormObject>(std::move(json));
  // Reached only after a parse that succeeded, so text that does not parse leaves the current
  // factory in place.
  TovFactoryHolder::Set(std::make_shared<JsonFormFactory>());
  return object;
}

ITovObjectPtr ObjectFromBytes(std::span<const std::uint8_t> bytes) { return TovSerializer::DeserializeBinary(bytes); }

void LogNotObject(std::string_view typeName, TovValueType type) {
  std::string message = "DecodeRouter<";
  message += typeName;
  message += ">.Deserialize: not ITovObject, but ";
  message += ToString(type);
  platform::Log::Error(message);
}

}  // namespace Engine::decode_router_detail
