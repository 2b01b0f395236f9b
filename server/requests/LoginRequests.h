#pragma once
// Logging in and registering: sent without the session cookie, their fields also in the query. The unique
// id is the player's credential: descriptions show it masked.

#include <string>
#include <utility>

#include "server/requests/PlayerRequest.h"

// How the last exchange of a login or a registration ended, for what the player is told: no answer at all
// (the transport failed), an answer that could not be read, or one that was read (refused or not).
enum class AuthExchange { Pending, NoAnswer, Unreadable, Read };

// "rest/authorize?authType=..&uniqueId=..".
class LoginRequest : public PlayerRequest<LoginRequest, ResponsiveRequest> {
 public:
  ENGINE_TYPE_NAME(LoginRequest)

  Wire::Text authType;
  Wire::Text uniqueId;
  WIRE_FIELDS(LoginRequest, authType, uniqueId)

  LoginRequest() = default;
  LoginRequest(Wire::Text authType, Wire::Text uniqueId)
      : authType(std::move(authType)), uniqueId(std::move(uniqueId)) {}

  std::string url() const override;
  // "LoginRequest[" + auth type + the masked unique id + "]".
  std::string GetStringDescription() const override;
  // A LoginResponse: a refusal records its message; any other result starts the keep-alive, hands the
  // task tree and a city update to the task manager and sends the push token when one is held. A failed
  // exchange throws, naming the address (without its query) and why; an unreadable answer is logged with
  // the address and where its text went wrong.
  void ProcessResponse(const WWWRequest& exchange) override;

  AuthExchange exchangeState = AuthExchange::Pending;
};

// "rest/register?username=..&email=..&authType=..&uniqueId=..": the e-mail travels only in the query.
class RegisterRequest : public PlayerRequest<RegisterRequest, ResponsiveRequest> {
 public:
  ENGINE_TYPE_NAME(RegisterRequest)

  Wire::Text login;
  Wire::Text authType;
  Wire::Text uniqueId;
  WIRE_FIELDS(RegisterRequest, login, authType, uniqueId)
  Wire::Text email;

  RegisterRequest() = default;
  RegisterRequest(Wire::Text login, Wire::Text email, Wire::Text authType, Wire::Text uniqueId)
      : login(std::move(login)), authType(std::move(authType)), uniqueId(std::move(uniqueId)), email(std::move(email)) {}

  std::string url() const override;
  std::string GetStringDescription() const override { return "RegisterRequest[" + RequestText::Of(login) + "]"; }
  // A RegisterResponse: a refusal records its message; the answer's task is decoded but not run. Failed
  // exchanges and unreadable answers as for the login.
  void ProcessResponse(const WWWRequest& exchange) override;

  AuthExchange exchangeState = AuthExchange::Pending;
};
