#pragma once
// A fixed button for one job of the current view's model: when it starts it finds the job on the model
// (hidden when the model lacks it or the job is Disabled, with its marker while the job has events), and a
// click sends the job click with the current GUI state's context. It reads the model once.
//
// Stand-in for its base: it hooks the button on its own object itself and raises the ".click" signal of
// its button id after the click, as every button listener does.

#include <memory>
#include <string>

#include "foundation/core/BaseBehaviour.h"
#include "platform/ui/Selectable.h"

class JobButtonDetails;
class ModelId;

class ServerJobButton : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(ServerJobButton)

  std::string _jobId;
  platform::Ref<platform::GameObject> activated;  // shown while the job has events
  std::shared_ptr<JobButtonDetails> job;
  std::shared_ptr<ModelId> modelId;

  void Show(bool active);
  void OnButtonClick();
  // The job's id once found, else the one set in the scene.
  std::string GetButtonId() const;
  // The click and its signal.
  void OnButtonClickGeneral();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  platform::Ref<platform::Button> button_;
  int clickListener_ = 0;
};
