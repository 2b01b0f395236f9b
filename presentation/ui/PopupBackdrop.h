#pragma once
// Dims the screen under the popups while any popup is shown, so the HUD below reads as covered: a
// full-screen image, the first child of the popups' parent, that is on exactly while another child of that
// parent is active. It takes no taps; the popups decide what reaches the screen below.

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class Image;
}  // namespace platform

class PopupBackdrop : public platform::Component {
 public:
  platform::Ref<platform::Image> dim;

 protected:
  void LateUpdate() override;
};
