/*
 * Decides at each late update, from its children's active flags, whether the dimming image should
 * be on, and touches the image only when that answer changes.
 */
#include "presentation/ui/PopupBackdrop.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Graphic.h"

void PopupBackdrop::LateUpdate() {
  platform::Image* image = dim.get();
  if (image == nullptr) return;
  bool shown = false;
  for (const auto& child : gameObject()->childObjects()) {
    // The image is skipped because, once shown, it would count as an active child and keep itself
    // on.
    if (child.get() != image->gameObject() && child->activeSelf()) {
      shown = true;
      break;
    }
  }
  if (image->gameObject()->activeSelf() != shown) {
    image->gameObject()->SetActive(shown);
    // Under every popup, whichever opened first.
    if (shown) image->transform()->SetAsFirstSibling();
  }
}
