#include "presentation/views/ViewManager.h"

#include <utility>

#include "platform/Log.h"
#include "presentation/views/View.h"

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

View* ViewManager::currentView() const { return currentView_.get(); }

void ViewManager::SetCurrentView(View* view) { currentView_ = view; }

void ViewManager::UnsetCurrentView(const View* view) {
  if (view != nullptr && currentView_.get() == view) currentView_.reset();
}
