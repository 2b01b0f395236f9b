/*
 * Ties a scene button to a job of the current view's model. Start looks the job up by _jobId and
 * keeps it with the model's id; Show sets the visibility from the result, and a click sends both
 * to the server manager.
 */
#include "presentation/buttons/ServerJobButton.h"

#include "data/models/IServerModelRoot.h"
#include "data/models/JobButtonDetails.h"
#include "data/models/ids/ModelId.h"
#include "foundation/core/The.h"
#include "platform/Log.h"
#include "data/models/GuiContext.h"
#include "presentation/states/GuiState.h"
#include "presentation/views/IViewWithServerModelRoot.h"
#include "presentation/views/View.h"
#include "presentation/views/ViewManager.h"
#include "server/ServerManager.h"

void ServerJobButton::Start() {
  ButtonListener::Start();
  auto* root = dynamic_cast<IViewWithServerModelRoot*>(The::viewManager().currentView());
  if (root == nullptr) {
    platform::Log::Error("ServerJobButton.Start: we have button " + _jobId +
                         ", but current View doesn't implement IViewWithServerModelRoot");
    // Leaves before Show, so the object keeps its visibility, and with job unset a click sends
    // nothing.
    return;
  }
  const std::shared_ptr<IServerModelRoot> model = root->GetModel();
  if (!model) return;
  modelId = model->GetModelId();
  const auto jobs = model->GetJobs();
  if (!jobs) return;
  for (const auto& offered : *jobs) {
    // An offered job without an id compares as an empty string.
    if (offered && offered->jobId.value_or("") == _jobId) {
      job = offered;
      Show(offered->state != CityServiceState::Disabled);
      return;
    }
  }
  Show(false);
}

void ServerJobButton::Show(bool active) {
  gameObject()->SetActive(active);
  // The marker needs a found job with at least one event, whatever active says.
  if (platform::GameObject* marker = activated.get()) marker->SetActive(job && job->eventCount > 0);
}

void ServerJobButton::OnButtonClick() {
  if (!job) return;
  // Stays null when there is no view or state; the click is sent all the same.
  std::shared_ptr<GuiContext> context;
  if (View* view = The::viewManager().currentView()) {
    if (const std::shared_ptr<::GuiState> state = view->guiState()) context = state->GetContext();
  }
  The::serverManager().ClickJobButton(job->jobId, modelId, context);
}

std::string ServerJobButton::GetButtonId() {
  return job ? job->jobId.value_or("") : _jobId;
}
