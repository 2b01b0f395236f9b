/*
 * Turns the server's error records, from JSON text or a binary message, into exception objects.
 * Both Deserialize forms end in DeserializeJson, so the field names and conversions are kept in
 * one place.
 */
#include "server/requests/ErrorException.h"

#include "foundation/binary/TovSerializer.h"
#include "foundation/json/FormValue.h"
#include "foundation/json/JsonValue.h"

// The base is built first and copies the text before the member takes it by move, so what() and
// error hold the same words.
ErrorException::ErrorException(std::int32_t code, std::string error, std::int32_t hResult)
    : std::runtime_error(error), code(code), error(std::move(error)), HResult(hResult) {}

std::shared_ptr<ErrorException> ErrorException::DeserializeJson(const Engine::ITovObjectPtr& json) {
  if (!json) return nullptr;
  return std::make_shared<ErrorException>(static_cast<std::int32_t>(json->GetLong("code")), json->GetString("error"),
                                          static_cast<std::int32_t>(json->GetLong("HResult")));
}

std::shared_ptr<ErrorException> ErrorException::Deserialize(std::string_view text) {
  auto json = Engine::JsonObject::Parse(text);
  if (!json) return nullptr;
  return DeserializeJson(std::make_shared<Engine::FormObject>(std::move(json)));
}

std::shared_ptr<ErrorException> ErrorException::Deserialize(std::span<const std::uint8_t> data) {
  return DeserializeJson(Engine::TovSerializer::DeserializeBinary(data));
}

std::string ErrorException::ToString() const {
  return "Code: " + std::to_string(code) + ", Error: " + error;
}
