#include "data/config/ProjectConfig.h"

#include "platform/core/GameObject.h"
#include "platform/resources/Resources.h"

namespace Engine {

platform::Ref<ProjectConfig> ProjectConfig::LoadResource() {
  if (!platform::Resources::Load("ProjectConfig")) return nullptr;
  auto* holder = platform::GameObject::Create("ProjectConfig");
  platform::Object::DontDestroyOnLoad(holder);
  return holder->AddComponent<ProjectConfig>();
}

void ProjectConfig::Prepare() {
  if (prepared_) return;
  prepared_ = true;
}

}  // namespace Engine
