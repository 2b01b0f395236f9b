#include "presentation/views/ViewManager.h"

#include <utility>

#include "platform/Log.h"

ViewConfig::ViewConfig(ViewKind viewKind, std::string viewName)
    : viewKind(viewKind), viewName(viewName.empty() ? Engine::EnumToString(viewKind) : std::move(viewName)) {}

void ViewManager::RegisterViewConfig(std::shared_ptr<ViewConfig> view) {
  if (!view) return;
  const ViewKind kind = view->GetId();
  if (viewConfigs.contains(kind)) {
    platform::Log::Error("ViewManager: view " + Engine::EnumToString(kind) + " is already registered");
    return;
  }
  viewConfigs.emplace(kind, std::move(view));
}

std::shared_ptr<ViewConfig> ViewManager::GetViewConfig(ViewKind viewKind) const {
  auto found = viewConfigs.find(viewKind);
  return found == viewConfigs.end() ? nullptr : found->second;
}
