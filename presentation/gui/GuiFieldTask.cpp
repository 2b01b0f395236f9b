#include "presentation/gui/GuiFieldTask.h"

#include "platform/Log.h"
#include "presentation/popups/PopupTasks.h"

void GuiFieldTask::SetValueToFieldImpl(const Engine::ITovValuePtr& value) {
  if (!value) return;
  const std::string json = value->toJson();
  platform::Log::Info(json);
  TaskPopup task(json);
  task.Update();  // one update; the result is not kept
}
