/*
 * Runs the server choice as one coroutine that ends in the login scene, in a row of buttons or in
 * an error text. GetServerJson polls an Exchange that the HTTP callback fills, and repeats the GET
 * while the answer is a failure. A good answer goes through WithoutNewLinesAndTabs and the JSON
 * parser to MakeButton, whose buttons call ButtonClicked with their own copy of the addresses.
 * ButtonClicked stores these in the shared project configuration before NextScene loads the login
 * scene.
 */
#include "server/startup/ServerSelector.h"

#include <memory>
#include <optional>
#include <utility>

#include "data/config/ProjectConfig.h"
#include "foundation/core/Logger.h"
#include "foundation/core/The.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/net/HttpClient.h"
#include "platform/render/RectTransform.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

namespace Player {

namespace {

// Counts the retries only: with the first request, at most six go out.
constexpr int kMaxRetries = 5;
constexpr double kRetryWaitSeconds = 1.0;
// At or above: the server answered, but with an error status.
constexpr long kFirstErrorStatus = 400;

// Shared by the coroutine and the completion callback; an empty response means that no answer has
// come yet.
struct Exchange {
  std::optional<platform::HttpResponse> response;
};

bool NetworkError(const platform::HttpResponse& response) { return response.error.has_value(); }
// A response with a network error is not an HTTP error as well, so each failure takes one path
// only. Status 399 passes, 400 does not.
bool HttpError(const platform::HttpResponse& response) {
  return !response.error && response.status >= kFirstErrorStatus;
}

// A plain GET of the address: no request encoding, no cookie, no extra header.
std::shared_ptr<Exchange> SendGet(const std::string& address) {
  auto exchange = std::make_shared<Exchange>();
  platform::HttpRequestData request;
  request.url = address;
  // The callback holds its own share of the exchange, so an answer that comes after the coroutine
  // has gone still has a valid place to be written.
  platform::HttpClient::Send(std::move(request), [exchange](platform::HttpResponse response) {
    exchange->response = std::move(response);
  });
  return exchange;
}

// Works on the raw text, string values included: a raw tab inside a name vanishes too, while
// spaces and carriage returns stay.
std::string WithoutNewLinesAndTabs(std::string text) {
  std::erase_if(text, [](char c) { return c == '\n' || c == '\t'; });
  return text;
}

}  // namespace

void ServerSelector::Start() { StartCoroutine(GetServerJson()); }

platform::Routine ServerSelector::GetServerJson() {
  // A server named on the command line is the server: there is nothing to choose.
  if (std::optional<std::string> given = Engine::ProjectConfig::LobbyServerOverride()) {
    Engine::Logger::Log("ServerSelector: going on with the server given on the command line, " +
                        platform::HttpClient::WithoutQuery(*given));
    NextScene();
    co_return;
  }
  Engine::Logger::Log("trying to connect");
  const Engine::ProjectConfig* config = The::config();
  const std::string address = config != nullptr ? config->serverSelector.value_or(std::string()) : std::string();
  auto exchange = SendGet(address);
  {
    auto answered = platform::WaitUntil([exchange] { return exchange->response.has_value(); });
    co_await answered;
  }
  // The response can be read here because the wait above ends only once it is set; the wait inside
  // the loop keeps this true for the next check.
  for (int retries = 0; retries < kMaxRetries && (NetworkError(*exchange->response) || HttpError(*exchange->response));
       ++retries) {
    co_await platform::WaitForSeconds(kRetryWaitSeconds);
    Engine::Logger::Log("retrying connection");
    // Each try needs a new exchange: the old one already has a response, so waiting on it would
    // end at once.
    exchange = SendGet(address);
    auto answered = platform::WaitUntil([exchange] { return exchange->response.has_value(); });
    co_await answered;
  }

  const platform::HttpResponse& last = *exchange->response;
  if (NetworkError(last)) {
    if (platform::Text* label = errorLabel.get()) {
      label->gameObject()->SetActive(true);
      label->text = "no connection";
    }
    Engine::Logger::Log("connection error");
    co_return;
  }
  if (HttpError(last)) {
    Engine::Logger::Log("default server choose");
    NextScene();
    co_return;
  }
  MakeButton(Engine::JsonObject::Parse(WithoutNewLinesAndTabs(last.Text())));
}

void ServerSelector::MakeButton(const Engine::JsonObjectPtr& data) {
  // Null data or a missing "servers" array makes no buttons and shows no error.
  auto servers = data ? data->GetArray("servers") : nullptr;
  if (!servers) return;
  for (const auto& entry : servers->values) {
    auto server = entry.Obj();
    // An entry without one of the keys ends the making; the buttons made so far stay.
    if (!server || !server->ContainsKey("name") || !server->ContainsKey("ip") || !server->ContainsKey("webSock"))
      return;
    std::string name = server->GetString("name");
    ServerInfo info(server->GetString("ip"), server->GetString("webSock"));

    platform::GameObject* copy = platform::Object::Instantiate(button, parentPanel ? parentPanel.get() : nullptr);
    if (copy == nullptr) {
      Engine::Logger::LogError("ServerSelector.MakeButton: no button template");
      return;
    }
    if (auto* label = copy->GetComponentInChildren<platform::Text>(true)) label->text = name;
    if (auto* clickable = copy->GetComponentInChildren<platform::Button>(true)) {
      // Captures info by value, because the local ends with this turn of the loop while the click
      // comes later.
      clickable->onClick.AddListener([info] { ButtonClicked(info); });
    }
  }
}

void ServerSelector::ButtonClicked(const ServerInfo& serverInfo) {
  // Without a configuration the chosen addresses are not kept, yet the login scene still opens.
  if (Engine::ProjectConfig* config = The::config()) {
    config->lobbyServerAddress = serverInfo.Ip;
    config->lobbyServerAddressWebSocket = serverInfo.WebSockIp;
  }
  NextScene();
}

void ServerSelector::NextScene() {
  platform::SceneManager::LoadSceneAsync(platform::Application::isEditor() ? "DebugLogin" : "Login");
}

}  // namespace Player
