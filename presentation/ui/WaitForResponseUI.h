#pragma once
// The spinning icon shown while a request marked visible is on its way. There is no count of requests in
// flight: the first visible request to finish hides the icon, even while another is still out.

#include "foundation/events/EventListener.h"
#include "foundation/core/BaseBehaviour.h"

class AbstractRequest;
namespace HTTP {
class Request;
}  // namespace HTTP

class WaitForResponseUI : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(WaitForResponseUI)

  platform::Ref<platform::GameObject> uiWaitingForResponseIcon;
  // Degrees added per frame.
  float rotateSpeed = -1.4f;
  float angle = 0.0f;

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void OnRequestStart(std::shared_ptr<AbstractRequest> request);
  void OnRequestFinish(std::shared_ptr<AbstractRequest> request, std::shared_ptr<HTTP::Request> http);
};
