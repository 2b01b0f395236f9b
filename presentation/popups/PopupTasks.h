#pragma once
// The tasks by which the server opens, refills and closes popups and shows short notices. Each finishes in
// its first update, except a TaskPopup whose onCreate task is still continuing.

#include <memory>
#include <string>

#include "foundation/tasks/Task.h"

class GenericGuiPopup;
class IngamePopupGeneral;

// Opens or refills the popup of popupType for the server's popupId, filled from the form data: the task's
// own object less "popupId" (it keeps "_t", "popupType" and "onCreate"), shared with the popup. An open
// popup that accepts the form is refilled; otherwise the popup manager refills the popup with that id or
// makes one. A popup shown raises popupType + ".show" on EventManager::OnSignal.
class TaskPopup : public TaskKind<TaskPopup> {
 public:
  ENGINE_TYPE_NAME(TaskPopup)

  Wire::Text popupType;
  Wire::Text popupId;
  // Run before the popup opens, frame after frame while it continues; then dropped.
  std::shared_ptr<Task> onCreate;
  // Not written, not compared.
  Engine::ITovObjectPtr formData;
  WIRE_FIELDS(TaskPopup, popupType, popupId, onCreate)

  TaskPopup() = default;
  // From JSON text (a data-bound task field): the parsed object is the form data; no onCreate is read.
  explicit TaskPopup(std::string_view json);
  // The type and id of the value's object; no form data.
  explicit TaskPopup(const Engine::ITovValuePtr& json);

  // Takes "popupId" out of the source itself and keeps the source as the form data.
  void OnDeserialized(const Engine::ITovObjectPtr& obj);
  const Engine::ITovObjectPtr& GetFormData() const { return formData; }

  TaskResult Update() override;
  std::string ToString() const override { return "TaskPopup[" + popupType.value_or(std::string()) + "]"; }

  // Offers the form to the open popups: the top one first, then all of them, oldest first.
  bool TryToUpdateCurrentPopup();

 private:
  bool TryToUpdateCurrentPopup(IngamePopupGeneral* popup);
};

// Closes the open server popup with popupId (the type is not compared). Both must be given.
class TaskClosePopup : public TaskKind<TaskClosePopup> {
 public:
  ENGINE_TYPE_NAME(TaskClosePopup)

  Wire::Text popupType;
  Wire::Text popupId;
  WIRE_FIELDS(TaskClosePopup, popupType, popupId)

  TaskResult Update() override;
  std::string ToString() const override { return "TaskClosePopup[" + popupType.value_or(std::string()) + "]"; }
};

// Closes every registered popup.
class TaskClosePopups : public TaskKind<TaskClosePopups> {
 public:
  ENGINE_TYPE_NAME(TaskClosePopups)
  WIRE_FIELDS(TaskClosePopups)

  TaskResult Update() override;
  bool Equals(const Task& other) const override { return dynamic_cast<const TaskClosePopups*>(&other) != nullptr; }
  Wire::HashCode GetHashCode() const override { return 0; }
  std::string ToString() const override { return "TaskClosePopups"; }
};

// A short notice on the scene's notice list, or in the log without one. Arguments compare by identity.
class TaskUINotification : public TaskKind<TaskUINotification> {
 public:
  ENGINE_TYPE_NAME(TaskUINotification)

  // The text, or its translation key when localize is on.
  Wire::Text message;
  bool localize = false;
  // Format arguments of the translated text, in placeholder order; absent when the key is missing.
  Wire::List<std::string> arguments;
  // Each argument is a translation key too.
  bool translateArgs = false;
  WIRE_FIELDS(TaskUINotification, message, localize, arguments, translateArgs)

  // The text to show: message as it is, or its translation with the arguments put into its placeholders.
  // A translation with more placeholders than arguments keeps the missing ones as written (logged).
  std::string Message() const;

  TaskResult Update() override;
  std::string ToString() const override { return "TaskUINotification"; }
};

