/*
 * Runs the server's popup and notice tasks against the popup manager and the notice list. A
 * TaskPopup first lets its onCreate task finish, then offers its form to the open popups, and
 * turns to the manager only when none accepts it. The closing tasks go straight to the manager.
 * Without a manager the popup tasks still end as done, so they do not hold up whatever runs them.
 */
#include "presentation/popups/PopupTasks.h"

#include <vector>

#include "data/events/EventManager.h"
#include "data/core/AppService.h"
#include "foundation/core/Logger.h"
#include "foundation/core/The.h"
#include "foundation/json/FormValue.h"
#include "foundation/json/JsonValue.h"
#include "foundation/utils/Format.h"
#include "foundation/translations/TextPack.h"
#include "presentation/popups/GenericGuiPopup.h"
#include "presentation/popups/PopupManager.h"
#include "presentation/ui/UI_Notifications.h"

// ---- TaskPopup ----------------------------------------------------------------------------------------

TaskPopup::TaskPopup(std::string_view json) {
  Engine::JsonObjectPtr parsed = Engine::JsonObject::Parse(json);
  // Text that does not parse leaves the task empty: no type, no id and no form data.
  if (parsed == nullptr) return;
  auto form = std::make_shared<Engine::FormObject>(parsed);
  popupType = form->GetString("popupType");
  // The id must be read before OnDeserialized, which removes it from this same object.
  popupId = form->GetString("popupId");
  OnDeserialized(form);
}

TaskPopup::TaskPopup(const Engine::ITovValuePtr& json) {
  Engine::ITovObjectPtr object = json ? json->Obj() : nullptr;
  if (object == nullptr) return;
  popupType = object->GetString("popupType");
  popupId = object->GetString("popupId");
}

void TaskPopup::OnDeserialized(const Engine::ITovObjectPtr& obj) {
  if (obj) obj->Remove("popupId");
  formData = obj;
}

TaskResult TaskPopup::Update() {
  if (onCreate) {
    // While onCreate continues, the popup waits. Once it finishes it is dropped, and the popup
    // opens in the same update.
    if (onCreate->Update() == TaskResult::Continue) return TaskResult::Continue;
    onCreate = nullptr;
  }
  const std::string type = popupType.value_or(std::string());
  if (TryToUpdateCurrentPopup()) {
    Engine::Logger::Log("updated existing popup");
  } else {
    PopupManager* manager = AppService::PopupManager();
    GenericGuiPopup* popup = nullptr;
    // A failed opening is not retried: the task is done, and the show signal below is not raised.
    if (manager == nullptr || !manager->GetOrCreatePopup(type, popup, popupId, formData)) return TaskResult::Done;
  }
  // A refill raises the signal as well as a new popup: the type "shop" gives "shop.show" both
  // times.
  EventManager::OnSignal().Trigger(type + ".show");
  return TaskResult::Done;
}

bool TaskPopup::TryToUpdateCurrentPopup(IngamePopupGeneral* popup) {
  auto* server = dynamic_cast<GenericGuiPopup*>(popup);
  if (server == nullptr) return false;
  // The popup itself decides whether it takes the form; a false answer makes the caller try the
  // next one.
  return server->InitInnerPopupByFormData(popupType.value_or(std::string()), popupId, formData, true);
}

bool TaskPopup::TryToUpdateCurrentPopup() {
  PopupManager* manager = AppService::PopupManager();
  if (manager == nullptr) return false;
  IngamePopupGeneral* current = manager->GetLastVisiblePopup();
  if (current != nullptr) {
    platform::Ref<IngamePopupGeneral> held(current);
    if (TryToUpdateCurrentPopup(current)) {
      // Accepting the form can destroy the popup, so it is activated only if the Ref still holds
      // it. The offer counts as accepted either way.
      if (held.get() != nullptr) current->gameObject()->SetActive(true);
      return true;
    }
  }
  bool accepted = false;
  // The top popup is in this pass too, so one that refused above is asked again in its turn.
  // Returning true moves on to the next popup, and false stops at the one that accepted.
  manager->ForEachInstance([this, &accepted](IngamePopupGeneral* popup) {
    platform::Ref<IngamePopupGeneral> held(popup);
    if (!TryToUpdateCurrentPopup(popup)) return true;
    if (held.get() != nullptr) popup->gameObject()->SetActive(true);
    accepted = true;
    return false;
  });
  return accepted;
}

// ---- TaskClosePopup, TaskClosePopups ------------------------------------------------------------------

TaskResult TaskClosePopup::Update() {
  // The checks for absent values come before each empty() and before popupType is dereferenced
  // below.
  if (!popupType || popupType->empty() || !popupId || popupId->empty()) {
    Engine::Logger::LogWarning("Trying to close popup with incorrect params! Type:[" + popupType.value_or("") +
                               "] Id:[" + popupId.value_or("") + "]");
    return TaskResult::Done;
  }
  if (PopupManager* manager = AppService::PopupManager()) manager->ClosePopup(*popupType, popupId);
  return TaskResult::Done;
}

TaskResult TaskClosePopups::Update() {
  if (PopupManager* manager = AppService::PopupManager()) manager->CloseAll();
  return TaskResult::Done;
}

// ---- TaskUINotification -------------------------------------------------------------------------------

std::string TaskUINotification::Message() const {
  const std::string text = message.value_or(std::string());
  if (!localize) return text;
  TextPack& pack = The::localization();
  const std::string format = pack.Get(text);
  // Without an argument list the translation is returned unformatted, with its placeholders as
  // written. An empty list still goes through FormatArgs.
  if (!arguments) return format;
  std::vector<Engine::Variant> values;
  values.reserve(arguments->size());
  // With the translation "{0} of {1}" and the arguments "2" and "5" the notice reads "2 of 5";
  // with translateArgs on, both would first be looked up as keys.
  for (const std::string& argument : *arguments) values.emplace_back(translateArgs ? pack.Get(argument) : argument);
  return Engine::FormatArgs(format, values);
}

TaskResult TaskUINotification::Update() {
  const std::string text = Message();
  if (UI_Notifications::Exists()) {
    UI_Notifications::Singleton()->AddNotification(text);
  } else {
    Engine::Logger::Log("TaskUINotification: " + text);
  }
  return TaskResult::Done;
}
