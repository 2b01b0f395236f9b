#pragma once
// An error record sent by the server under the type key "Error": a code, a text and a result code. It is
// also an exception, for the places that raise it.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "foundation/core/TypeName.h"
#include "foundation/json/ITovValue.h"

class ErrorException : public std::runtime_error, public Engine::TypedObject {
 public:
  ENGINE_TYPE_NAME(ErrorException)

  ErrorException(std::int64_t code, std::string error, std::int32_t hResult);

  // Null for a null object; otherwise "code" (GetLong), "error" (GetString) and "HResult" (GetLong, kept to
  // 32 bits).
  static std::shared_ptr<ErrorException> DeserializeJson(const Engine::ITovObjectPtr& json);

  std::int64_t code = 0;
  std::string error;
  std::int32_t HResult = 0;
};
