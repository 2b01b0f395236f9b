#include "server/ServerManager.h"

#include <utility>

#include "data/config/GlobalSetup.h"

ServerManager::ServerManager() {
  Engine::GlobalSetup::encryptRequests = false;
}

std::shared_ptr<const PendingRequest> ServerManager::InformUnknownTranslation(
    const std::optional<std::string>& key, const std::optional<std::string>& lang) {
  auto body = std::make_shared<Engine::JsonObject>();
  if (key) body->Add("key", *key);
  if (lang) body->Add("lang", *lang);
  return Make("rest/dev/unknownTranslation", std::move(body));
}

std::shared_ptr<const PendingRequest> ServerManager::SelectLanguage(
    const std::optional<std::string>& language) {
  auto body = std::make_shared<Engine::JsonObject>();
  if (language) body->Add("language", *language);
  return Make("rest/commander/selectLanguage", std::move(body));
}

std::shared_ptr<const PendingRequest> ServerManager::Make(std::string url, Engine::JsonObjectPtr body) {
  auto request = std::make_shared<const PendingRequest>(PendingRequest{std::move(url), std::move(body)});
  requestsMade_.push_back(request);
  return request;
}
