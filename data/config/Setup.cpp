/*
 * Both lookups read the live configuration at each call and keep no copy; the subclass also folds
 * an empty address into none, so callers test once.
 */
#include "data/config/Setup.h"

#include "data/config/ProjectConfig.h"
#include "foundation/core/The.h"

namespace Engine {

std::optional<std::string> Setup::LobbyServerAddress() const {
  ProjectConfig* config = The::config();
  if (config == nullptr) return std::nullopt;
  return config->lobbyServerAddress;
}

std::optional<std::string> SetupSkarde::LobbyServerAddress() const {
  std::optional<std::string> address = Setup::LobbyServerAddress();
  if (!address || address->empty()) return std::nullopt;
  return address;
}

}  // namespace Engine
