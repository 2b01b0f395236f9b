#pragma once
// An error record sent by the server under the type key "Error": a code, a text and a result code. It is
// also the exception of server errors and of failed answer checks ("Signature is wrong").

#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "foundation/core/TypeName.h"
#include "foundation/json/ITovValue.h"

class ErrorException : public std::runtime_error, public Engine::TypedObject {
 public:
  ENGINE_TYPE_NAME(ErrorException)

  explicit ErrorException(std::int32_t code = 0, std::string error = {}, std::int32_t hResult = 0);

  // Null for a null object; otherwise "code" (an integer kept to 32 bits), "error" (text) and "HResult".
  static std::shared_ptr<ErrorException> DeserializeJson(const Engine::ITovObjectPtr& json);
  // The text as a JSON object; null when it is none.
  static std::shared_ptr<ErrorException> Deserialize(std::string_view text);
  // A binary schema message; the reader's decoding errors pass through.
  static std::shared_ptr<ErrorException> Deserialize(std::span<const std::uint8_t> data);

  // "Code: <code>, Error: <error>".
  std::string ToString() const override;

  std::int32_t code = 0;
  std::string error;
  std::int32_t HResult = 0;
};
