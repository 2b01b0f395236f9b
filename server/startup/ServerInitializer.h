#pragma once
// The first scene's component that makes sure the request host exists for the whole run: it takes the
// registered Server component, or adds one to its own object, keeps its object across scene loads and
// registers the component as the host.

#include "foundation/core/TypeName.h"
#include "platform/core/Component.h"

class ServerInitializer : public platform::Component, public Engine::TypedObject {
 public:
  ENGINE_TYPE_NAME(ServerInitializer)

 protected:
  void Awake() override;
};

// A component without behaviour, kept so scenes that carry it still build.
class AutoLoginer : public platform::Component, public Engine::TypedObject {
 public:
  ENGINE_TYPE_NAME(AutoLoginer)
};
