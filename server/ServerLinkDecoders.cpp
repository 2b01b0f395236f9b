// The decoder entries of the server link and task engine.

#include "foundation/binary/AutoJsonDecoder.h"
#include "foundation/binary/RegisterAllDecoders.h"
#include "server/requests/ErrorException.h"

void RegisterServerLinkDecoders() {
  // The one key that is not a class name.
  Engine::AutoJsonDecoder::Registry().Register(
      "Error", [](const Engine::ITovObjectPtr& json) -> std::shared_ptr<Engine::TypedObject> {
        return ErrorException::DeserializeJson(json);
      });
}
