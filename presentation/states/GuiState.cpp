/*
 * Routes world input to the current state through one process-wide controller. The controller is
 * given a weak reference, so that reference never keeps a state alive. A state must already be
 * owned by a shared_ptr when OnInit runs, or the reference is empty.
 */
#include "presentation/states/GuiState.h"

#include "foundation/core/The.h"
#include "platform/Log.h"
#include "presentation/input/InputController.h"
#include "presentation/states/GuiStatePopup.h"
#include "presentation/views/ViewManager.h"

namespace {

std::unique_ptr<InputController>& SharedController() {
  static std::unique_ptr<InputController> controller;
  return controller;
}

}  // namespace

void GuiState::OnInit() {
  std::unique_ptr<InputController>& controller = SharedController();
  if (controller == nullptr) {
    controller = std::make_unique<InputController>(weak_from_this());
  } else {
    controller->SetHandler(weak_from_this());
  }
}

void GuiState::OnRelease() {
  // The handler is cleared whichever state set it, so an outgoing state has to be released before
  // its successor's OnInit.
  if (InputController* controller = SharedController().get()) controller->SetHandler({});
}

void GuiState::Update() {
  InputController* controller = SharedController().get();
  if (controller == nullptr) {
    platform::Log::Error("inputController is null; did you forget to call base.OnInit()?");
    return;
  }
  controller->Update();
}

void GuiState::OnPopup(const std::string& /*popupType*/) {
  View* view = The::viewManager().currentView();
  if (view == nullptr) return;
  // The popup state holds a strong reference, which keeps this state alive while the view no
  // longer owns it.
  view->SetGuiState(std::make_shared<GuiStatePopup>(shared_from_this()));
}

InputController* GuiState::inputController() {
  return SharedController().get();
}

void GuiState::ResetInputControllerForTesting() {
  SharedController().reset();
}
