#pragma once
// The run-time setup that gives the transport the game server's base address. Stand-in: the setup issue
// gives LobbyServerAddress its answer from the project configuration.

#include <optional>
#include <string>

#include "foundation/core/TypeName.h"

namespace Engine {

class Setup : public TypedObject {
 public:
  ENGINE_TYPE_NAME(Setup)
  virtual std::optional<std::string> LobbyServerAddress() const { return std::nullopt; }
};

class SetupSkarde : public Setup {
 public:
  ENGINE_TYPE_NAME(SetupSkarde)
};

}  // namespace Engine
