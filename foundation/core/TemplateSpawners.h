#pragma once
// Scene components that put a copy of a template in their own place on creation and then remove their own
// object: a stand-in placed in a scene for something built from a template.

#include "platform/core/Component.h"
#include "platform/core/Template.h"

namespace Engine {

// Logs a warning and does nothing when no template is set.
class AutomaticTemplateSpawner : public platform::Component {
 public:
  platform::Template template_;  // "template" in the scene data (a keyword here)

 protected:
  void Awake() override;
};

// The same without the check: its template must be set.
class AutoTemplateReplacer : public platform::Component {
 public:
  platform::Template template_;

 protected:
  void Awake() override;
};

}  // namespace Engine
