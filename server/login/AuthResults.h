#pragma once
// The answers of the login ("rest/authorize") and the registration ("rest/register"): a result by name and,
// optionally, a task tree. They may come as JSON text or in the binary format; the decode routers serve both.
//
// The result travels by its member name only: a decimal number is not a name and reads as an unknown
// result (logged), like any other text no member declares.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/binary/DecodeRouter.h"
#include "foundation/binary/Deserializable.h"
#include "foundation/core/TypeName.h"
#include "foundation/json/ITovValue.h"
#include "foundation/json/JsonValue.h"
#include "foundation/utils/EnumNames.h"

class Task;

enum class LoginResult : std::int32_t { Unknown = 0, Ok = 1, UnknownPlayer = 2, BannedPlayer = 3, ServerError = 4 };
ENUM_NAMES(LoginResult, Unknown, Ok, UnknownPlayer, BannedPlayer, ServerError)

enum class RegisterResult : std::int32_t {
  OK = 0,
  ERROR = 1,
  LOGIN_USED = 2,
  EMAIL_USED = 3,
  SERVER_FULL = 4,
  LOGIN_INVALID = 5
};
ENUM_NAMES(RegisterResult, OK, ERROR, LOGIN_USED, EMAIL_USED, SERVER_FULL, LOGIN_INVALID)

// The common shape of both answers: "result" (the name; left out when 0) and "task".
template <class Self, class Result>
class AuthResponse : public Engine::TypedObject, public Engine::Deserializable<Self> {
 public:
  Result result{};
  std::shared_ptr<Task> task;

  // Null for a null source. "result" is read by name after its "\u" escapes are decoded; the empty text
  // leaves 0, a text that names no member logs "Enum parse error " with the reason and leaves 0.
  static std::shared_ptr<Self> DeserializeJson(const Engine::ITovObjectPtr& source);
  // "result" with the name (non-ASCII written as "\u" escapes) when not 0, then "task" when present. Nothing
  // in the client writes an answer; it keeps the two forms symmetrical for tests and tools.
  Engine::JsonObjectPtr SerializeJson() const;
  std::string Serialize() const;
};

class LoginResponse : public AuthResponse<LoginResponse, LoginResult> {
 public:
  ENGINE_TYPE_NAME(LoginResponse)
  static constexpr Engine::DecodeRouter<LoginResponse> decodeRouter{&LoginResponse::DeserializeJson};
};

class RegisterResponse : public AuthResponse<RegisterResponse, RegisterResult> {
 public:
  ENGINE_TYPE_NAME(RegisterResponse)
  static constexpr Engine::DecodeRouter<RegisterResponse> decodeRouter{&RegisterResponse::DeserializeJson};
};

// Both instantiations live in AuthResults.cpp.
extern template class AuthResponse<LoginResponse, LoginResult>;
extern template class AuthResponse<RegisterResponse, RegisterResult>;
