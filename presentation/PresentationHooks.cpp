#include "presentation/PresentationHooks.h"

#include <string>

#include "foundation/core/The.h"
#include "presentation/views/View.h"
#include "presentation/views/ViewManager.h"
#include "server/tasks/TaskError.h"

void InstallPresentationHooks() {
  // A server error shows on the view of the scene shown now, if there is one.
  TaskError::ShowOnCurrentView = [](const std::string& text) {
    if (View* view = The::viewManager().currentView()) view->ShowError(text);
  };
}
