#include "presentation/views/View.h"

#include <utility>

#include "data/events/EventManager.h"
#include "foundation/core/Logger.h"
#include "foundation/core/The.h"
#include "platform/Log.h"
#include "presentation/states/GuiState.h"
#include "presentation/views/ViewManager.h"

std::function<void()> View::InitDebugServer;

void View::ShowError(const std::string& /*error*/) {}

void View::SetGuiState(std::shared_ptr<::GuiState> state) {
  if (applicationQuitting) return;
  if (Engine::Package::LogGuiState) {
    platform::Log::Info(guiState_ ? "View.guiState: " + guiState_->ToString() + " -> " +
                                        (state ? state->ToString() : std::string("null"))
                                  : "View.guiState: initial state " +
                                        (state ? state->ToString() : std::string("null")));
  }
  // Each held by a local copy while it runs: the old state may be the caller, and the new one may replace
  // itself from its OnInit.
  if (const std::shared_ptr<::GuiState> old = guiState_) old->OnRelease();
  guiState_ = std::move(state);
  if (const std::shared_ptr<::GuiState> stored = guiState_) stored->OnInit();
  EventManager::OnGuiStateChanged().Trigger(guiState_);
}

void View::Awake() {
  The::viewManager().SetCurrentView(this);
}

void View::OnDestroy() {
  The::viewManager().UnsetCurrentView(this);
}

void View::OnApplicationQuit() {
  applicationQuitting = true;
}
