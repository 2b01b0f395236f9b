// What the login and the registration make of their answers.

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "foundation/core/Logger.h"
#include "foundation/core/The.h"
#include "foundation/translations/TextPack.h"
#include "server/ServerManager.h"
#include "server/analytics/FirebaseManager.h"
#include "server/login/AuthResults.h"
#include "foundation/json/JsonValue.h"
#include "server/net/HTTPRequest.h"
#include "server/net/WWWRequest.h"
#include "server/net/WWWRequestEncoder.h"
#include "server/requests/LoginRequests.h"
#include "server/tasks/TaskCityUpdate.h"
#include "server/tasks/TaskManager.h"
#include "server/tasks/TaskSequence.h"

namespace {

// The player-facing text of a refused login; none for the results that count as a login.
std::optional<std::string> RefusalText(LoginResult result) {
  switch (result) {
    case LoginResult::ServerError:
      return "Server cannot process your request currently, please try again later.";
    case LoginResult::BannedPlayer:
      return "This player is banned.";
    case LoginResult::UnknownPlayer:
      return "Unknown player.";
    default:
      return std::nullopt;
  }
}

std::optional<std::string> RefusalText(RegisterResult result) {
  switch (result) {
    case RegisterResult::ERROR:
      return "unknown error";
    case RegisterResult::LOGIN_USED:
      return "This login is already taken.";
    case RegisterResult::EMAIL_USED:
      return "This email is already taken.";
    case RegisterResult::SERVER_FULL:
      return "Server cannot process your request currently, please try again later.";
    case RegisterResult::LOGIN_INVALID:
      return "invalid characters.";
    default:
      return std::nullopt;
  }
}

std::string Address(const WWWRequest& exchange) {
  return exchange.request ? HTTP::Request::WithoutQuery(exchange.request->uri) : std::string("(no address)");
}

// Before decoding: a failed exchange has no answer to decode, so it ends the handling here with the address
// and the reason (the sender logs it and counts the failure, as for any handler that throws).
void ThrowWhenUnanswered(const WWWRequest& exchange, AuthExchange& state) {
  state = AuthExchange::Unreadable;  // until the answer has been read
  if (!exchange.exception()) return;
  state = AuthExchange::NoAnswer;
  throw std::runtime_error("no answer from " + Address(exchange) + ": " + *exchange.exception());
}

// What the log says of an answer that gave no model: the address and where its text went wrong.
std::string Unreadable(const WWWRequest& exchange) {
  std::string text = exchange.ResponseText();
  std::string why = text.empty() ? std::string("the answer is empty")
                                 : Engine::JsonObject::ParseFailure(text).value_or("the answer is no JSON object");
  return " from " + Address(exchange) + ": " + why;
}

}  // namespace

void LoginRequest::ProcessResponse(const WWWRequest& exchange) {
  ThrowWhenUnanswered(exchange, exchangeState);
  auto response = WWWRequestEncoder::DecodeResponse(exchange, LoginResponse::decodeRouter);
  if (!response) {
    Error("no model for " + ToString() + Unreadable(exchange));
    return;
  }
  exchangeState = AuthExchange::Read;
  if (auto refusal = RefusalText(response->result)) {
    errors().Add(The::localization().GetPlain(*refusal), std::nullopt);
    return;
  }
  // Every other result, an unknown one included, is a login.
  The::serverManager().StartPing();
  if (!response->task) {
    Error("no task, result " + Engine::EnumToString(response->result));
    return;
  }
  if (Engine::Package::LogResponsiveResponse) Info(response->task->GetLog());
  CollectErrorMessages(*response->task);
  The::taskManager().Add(std::make_shared<TaskSequence>(
                             std::initializer_list<std::shared_ptr<Task>>{response->task, std::make_shared<TaskCityUpdate>()}),
                         /*skipFrame=*/false);
  if (FirebaseManager* firebase = FirebaseManager::GetInstance()) {
    const auto& token = firebase->GetToken();
    if (token && !token->empty()) The::serverManager().SaveNotificationToken(*token);
  }
}

void RegisterRequest::ProcessResponse(const WWWRequest& exchange) {
  // The answer's task is read with it but not run: a registration only tells whether it worked.
  ThrowWhenUnanswered(exchange, exchangeState);
  auto response = WWWRequestEncoder::DecodeResponse(exchange, RegisterResponse::decodeRouter);
  if (!response) {
    Error("no model for " + ToString() + Unreadable(exchange));
    return;
  }
  exchangeState = AuthExchange::Read;
  if (auto refusal = RefusalText(response->result)) errors().Add(The::localization().GetPlain(*refusal), std::nullopt);
}
