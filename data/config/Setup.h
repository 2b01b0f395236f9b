#pragma once
// The run-time setup: the base address of the game server that the transport puts before every request's
// path. It follows the project configuration's current value (the server selection may overwrite it), so it
// keeps no copy. One SetupSkarde is handed out by The::setup().

#include <optional>
#include <string>

#include "foundation/core/TypeName.h"

namespace Engine {

class Setup : public TypedObject {
 public:
  ENGINE_TYPE_NAME(Setup)
  // The configured lobbyServerAddress; none without a configuration.
  virtual std::optional<std::string> LobbyServerAddress() const;
};

class SetupSkarde : public Setup {
 public:
  ENGINE_TYPE_NAME(SetupSkarde)
  // None when the configured address is none or empty.
  std::optional<std::string> LobbyServerAddress() const override;
};

}  // namespace Engine
