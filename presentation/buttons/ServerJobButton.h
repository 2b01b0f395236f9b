#pragma once
// A fixed button for one job of the current view's model: when it starts it finds the job on the model
// (hidden when the model lacks it or the job is Disabled, with its marker while the job has events), and a
// click sends the job click with the current GUI state's context. It reads the model once and does not
// wait for the answer.

#include <memory>
#include <string>

#include "presentation/buttons/ButtonListener.h"

class JobButtonDetails;
class ModelId;

class ServerJobButton : public ButtonListener {
 public:
  ENGINE_TYPE_NAME(ServerJobButton)

  std::string _jobId;
  platform::Ref<platform::GameObject> activated;  // shown while the job has events
  std::shared_ptr<JobButtonDetails> job;
  std::shared_ptr<ModelId> modelId;

  void Show(bool active);
  void OnButtonClick() override;
  // The job's id once found, else the one set in the scene.
  std::string GetButtonId() override;

 protected:
  void Start() override;
};
