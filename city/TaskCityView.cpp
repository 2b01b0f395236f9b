/*
 * Runs the prepare sequence to its end, then starts the City view config with a context that
 * carries the model and the after sequence.
 */
#include "city/TaskCityView.h"

#include "foundation/core/Logger.h"
#include "foundation/core/The.h"
#include "presentation/views/ViewManager.h"

TaskResult TaskCityView::Update() {
  if (model == nullptr) {
    Engine::Logger::e("TaskCityView.Update: no model");
    return TaskResult::Done;
  }
  // Continue makes the caller update this task again; a null prepare goes straight to the view.
  if (prepare != nullptr && prepare->Update() == TaskResult::Continue) return TaskResult::Continue;
  if (std::shared_ptr<ViewConfig> config = The::viewManager().GetViewConfig(ViewKind::City)) {
    config->Start(std::make_shared<CityViewContext>(model, after));
  } else {
    Engine::Logger::e("TaskCityView.Update: no ViewConfig for City");
  }
  return TaskResult::Done;
}

std::string TaskCityView::ToString() const {
  return "TaskCityView[" + (model != nullptr ? model->ToString() : std::string("NULL")) + "]";
}
