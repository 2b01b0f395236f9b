#pragma once
// The facade onto the game server: one operation per kind of request. Stand-in: the constructor's effect and
// the operations used so far. Until the request classes and the request sender exist, an operation answers
// the request it would send (address and JSON body) and keeps it in requestsMade(); the server manager's
// issue replaces both with the real requests and the sender.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/json/JsonValue.h"

struct PendingRequest {
  std::string url;
  Engine::JsonObjectPtr body;
};

class ServerManager {
 public:
  // Switches request encryption off: bodies travel as plain JSON text over the (TLS) transport.
  ServerManager();

  // "rest/dev/unknownTranslation" with {"key", "lang"}, each left out when absent.
  std::shared_ptr<const PendingRequest> InformUnknownTranslation(const std::optional<std::string>& key,
                                                                 const std::optional<std::string>& lang);
  // "rest/commander/selectLanguage" with {"language"}, left out when absent.
  std::shared_ptr<const PendingRequest> SelectLanguage(const std::optional<std::string>& language);

  const std::vector<std::shared_ptr<const PendingRequest>>& requestsMade() const { return requestsMade_; }
  void ClearRequestsMade() { requestsMade_.clear(); }

 private:
  std::shared_ptr<const PendingRequest> Make(std::string url, Engine::JsonObjectPtr body);

  std::vector<std::shared_ptr<const PendingRequest>> requestsMade_;
};
