/*
 * Moves the panels of the city screen. The top and commander panels jump at once through their
 * RectTransform, so inTime matters for the side panel alone, which is handed to TweenPosition. A
 * panel that is missing is skipped, so callers need not check first.
 */
#include "city/CityGuiLogic.h"

#include "city/BuildingRenderers.h"
#include "city/CityComponents.h"
#include "platform/render/RectTransform.h"
#include "presentation/ui/ScreenComponents.h"
#include "presentation/ui/TweenPosition.h"

namespace {

// Null in gives null out, and the cast also gives null when the transform is no RectTransform; the
// callers treat both as nothing to move.
platform::RectTransform* RectOf(platform::Component* component) {
  return component != nullptr ? dynamic_cast<platform::RectTransform*>(component->transform()) : nullptr;
}

}  // namespace

void CityGuiLogic::Show(PanelKind kind, float inTime) {
  switch (kind) {
    case PanelKind::Top:
      if (platform::RectTransform* rect = RectOf(uiTopPanel.get())) rect->SetAnchoredPosition({0.0f, 0.0f});
      break;
    case PanelKind::Side:
      if (platform::GameObject* side = uiSidePanel.get()) {
        platform::Transform* t = side->transform();
        // Home has to be read before the jump: a panel at x = 20 is put at 195 and tweened back to
        // 20.
        platform::Vector3 home = t->localPosition();
        t->SetLocalPosition(home + platform::Vector3(SidePanelSlide, 0.0f, 0.0f));
        Engine::TweenPosition::Begin(side, inTime, home);
      }
      break;
    case PanelKind::Profile:
      if (platform::RectTransform* rect = RectOf(uiCommanderPanel.get())) rect->SetAnchoredPosition({0.0f, 0.0f});
      break;
    case PanelKind::Bottom:
      break;
  }
}

void CityGuiLogic::Hide(PanelKind kind, float inTime) {
  switch (kind) {
    case PanelKind::Top:
      if (platform::RectTransform* rect = RectOf(uiTopPanel.get()))
        rect->SetAnchoredPosition({rect->anchoredPosition().x, -rect->rect().height});
      break;
    case PanelKind::Side:
      if (platform::GameObject* side = uiSidePanel.get())
        Engine::TweenPosition::Begin(side, inTime,
                                     side->transform()->localPosition() +
                                         platform::Vector3(SidePanelSlide, 0.0f, 0.0f));
      break;
    case PanelKind::Bottom:
    case PanelKind::Profile:
      break;
  }
}
