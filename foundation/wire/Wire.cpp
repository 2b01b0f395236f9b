/*
 * Helpers for reading and writing enum texts and map keys on the wire. A bad enum text is logged
 * and answered with false, whereas a bad map key raises DecodeError.
 */
#include "foundation/wire/Wire.h"

#include "foundation/json/FormValue.h"
#include "foundation/utils/Utils.h"
#include "platform/Log.h"

namespace Wire::detail {

bool DecodeEnumText(std::string_view text, std::string& decoded) {
  try {
    // When decoding throws, the assignment does not happen and decoded keeps its earlier value.
    decoded = Engine::Utils::DecodeEncodedNonAsciiCharacters(text);
    return true;
  } catch (const Engine::FormatError& error) {
    LogEnumParseError(error.what());
    return false;
  }
}

void LogEnumParseError(std::string_view failure) {
  std::string message = "Enum parse error ";
  message += failure;
  platform::Log::Error(message);
}

std::string EncodeEnumName(std::string_view name) { return Engine::Utils::EncodeNonAsciiCharacters(name); }

// Reads a member name that is itself JSON text, for object keys; null when it does not parse.
Engine::ITovObjectPtr ParseKeyObject(std::string_view name) {
  auto json = Engine::JsonObject::Parse(name);
  if (!json) return nullptr;
  return std::make_shared<Engine::FormObject>(std::move(json));
}

void ThrowBadKey(std::string_view name) {
  std::string message = "Map member name gives no key: ";
  message += name;
  throw DecodeError(message);
}

Engine::JsonValuePtr NullValue() { return std::make_shared<Engine::JsonValue>(Engine::JsonValueType::Null); }

}  // namespace Wire::detail
