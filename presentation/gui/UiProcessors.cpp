/*
 * Turns a command id into an action of the GUI. UiProcessorSettings picks the processors
 * registered for the id, a list passes the command to each of its members in order, and the popup
 * processors end at the popup manager. The factory maps each kind to a function that creates a
 * processor of that type.
 */
#include "presentation/gui/UiProcessors.h"

#include "data/core/AppService.h"
#include "foundation/json/FormValue.h"
#include "presentation/popups/PopupManager.h"

namespace {

// Without a popup manager the request is dropped.
void ShowPopup(const std::string& type) {
  if (PopupManager* manager = AppService::PopupManager()) manager->ShowPopup(type);
}

template <typename T>
std::shared_ptr<UiProcessor> Make() {
  return platform::ScriptableObject::CreateInstance<T>();
}

}  // namespace

void UiProcessorShowPopup::ProcessCommand(const std::string& commandId, const UiFormData&) {
  ShowPopup(commandId);
}

void UiProcessorShowPopupCustom::ProcessCommand(const std::string& commandId, const UiFormData&) {
  if (popupId.empty()) popupId = commandId;
  ShowPopup(popupId);
}

void UiProcessorList::ProcessCommand(const std::string& commandId, const UiFormData& formData) {
  for (const auto& processor : processors)
    if (processor != nullptr) processor->ProcessCommand(commandId, formData);
}

UiProcessorFactory::Creators UiProcessorFactory::DefinePolyEntityCreators() {
  return {{UiProcessorKind::OpenPopup, &Make<UiProcessorShowPopup>},
          {UiProcessorKind::OpenPopupCustom, &Make<UiProcessorShowPopupCustom>},
          {UiProcessorKind::OpenPanel, &Make<UiProcessorShowPanel>},
          {UiProcessorKind::ShowTutorialStep, &Make<UiProcessorShowTutorialStep>},
          {UiProcessorKind::List, &Make<UiProcessorList>}};
}

void UiProcessorSettings::ProcessCommand(const std::string& commandId, const UiFormData& formData) {
  bool ran = false;
  for (const auto& entry : builders) {
    // The loop goes on after a match, so several entries may share one id and run in order. An
    // entry without a processor does not count as a match, so the default still runs if it was the
    // only one.
    if (entry.serverCommandId != commandId || entry.processor == nullptr) continue;
    entry.processor->ProcessCommand(commandId, formData);
    ran = true;
  }
  if (!ran && defaultProcessor != nullptr) defaultProcessor->ProcessCommand(commandId, formData);
}
