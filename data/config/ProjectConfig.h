#pragma once
// The project configuration: the settings of one build (server addresses, version, quality cap), a component
// on an object made from the resource "ProjectConfig". Stand-in: the configuration issue gives it its fields
// and reads them from the resource.

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace Engine {

class ProjectConfig : public platform::Component {
 public:
  // The configuration made from the resource "ProjectConfig", on an object that survives scene loads; none
  // when there is no such resource.
  static platform::Ref<ProjectConfig> LoadResource();

  // Prepares the configuration for use; the work runs once per configuration however often it is called.
  void Prepare();
  bool prepared() const { return prepared_; }

 private:
  bool prepared_ = false;
};

}  // namespace Engine
