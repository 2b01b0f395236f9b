#include "foundation/binary/DecodeRouter.h"

#include <string>

#include "foundation/core/TovFactoryHolder.h"
#include "foundation/json/FormValue.h"
#include "platform/Log.h"

namespace Engine::decode_router_detail {

ITovObjectPtr ObjectFromText(std::string_view text) {
  auto json = JsonObject::Parse(text);
  if (!json) return nullptr;
  auto object = std::make_shared<FormObject>(std::move(json));
  TovFactoryHolder::Set(std::make_shared<JsonFormFactory>());
  return object;
}

void LogNotObject(std::string_view typeName, TovValueType type) {
  std::string message = "DecodeRouter<";
  message += typeName;
  message += ">.Deserialize: not ITovObject, but ";
  message += ToString(type);
  platform::Log::Error(message);
}

}  // namespace Engine::decode_router_detail
