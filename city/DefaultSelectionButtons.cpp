/*
 * Keeps a map from buildings to job buttons cloned from a template and moves the buttons along
 * with the camera. Adding, refreshing and removing all go through that map, so a building has at
 * most one recorded button. A click finds its entry by model id, a refresh by the building's
 * address. The late update first drops dead entries, then places, scales and clamps the rest, so
 * its placement loop can rely on both references.
 */
#include "city/DefaultSelectionButtons.h"

#include <utility>

#include "city/CityComponents.h"
#include "city/CityView.h"
#include "data/models/CityBuildingModel.h"
#include "data/models/JobButtonDetails.h"
#include "data/models/ids/ModelId.h"
#include "data/core/AppService.h"
#include "foundation/core/The.h"
#include "platform/core/Object.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/RectTransform.h"
#include "presentation/ui/KeepOnScreen.h"
#include "presentation/views/ViewManager.h"

using platform::Vector2;
using platform::Vector3;

// ---- DefaultSelectionButton ----

void DefaultSelectionButton::SetButton(SelectionButtonDataPtr data) {
  // The argument is moved into the base here, so everything below reads _data, not data.
  BaseSelectionButton::SetButton(std::move(data));
  // Data without an icon leaves the image's present sprite in place.
  if (_data && _data->icon) {
    if (platform::Image* image = _icon.get()) image->sprite = _data->icon;
  }
  gameObject()->SetName("SelectionButton[" + (_data ? _data->jobId.value_or("") : std::string()) + "]");
}

void DefaultSelectionButton::UpdateText() {
  if (platform::Text* label = _textTitle.get()) label->text = _data ? _data->title.value_or("") : std::string();
  gameObject()->SetName("SelectionButton[" + (_data ? _data->jobId.value_or("") : std::string()) + "]");
}

void DefaultSelectionButton::ClickButton() {
  if (UIDefaultSelectionButtons::Exists()) {
    // The base click still runs on this object after the removal, so the removal must not free the
    // button at once. Without data the id is null and nothing is removed.
    UIDefaultSelectionButtons::Singleton()->RemoveBuilding(_data ? _data->modelId : nullptr);
  }
  BaseSelectionButton::ClickButton();
}

// ---- UIDefaultSelectionButtons ----

void UIDefaultSelectionButtons::AddOrRefreshBuilding(CityObjectBuilding* building,
                                                     const std::shared_ptr<JobButtonDetails>& service) {
  // Removing first means that each early return below leaves the building with no button rather
  // than an outdated one.
  RemoveBuilding(building);
  if (building == nullptr || !service || !_templateButton) return;
  platform::GameObject* copy = platform::Object::Instantiate(_templateButton);
  DefaultSelectionButton* button = copy != nullptr ? copy->GetComponent<DefaultSelectionButton>() : nullptr;
  if (button == nullptr) {
    if (copy != nullptr) platform::Object::DestroyImmediate(copy);
    return;
  }
  std::shared_ptr<ModelId> modelId = building->model() ? building->model()->modelId : nullptr;
  button->SetButton(std::make_shared<SelectionButtonData>(true, modelId, *service, false));
  button->building = building;
  copy->transform()->SetParent(rectTransform(), false);
  buttons_[building] = {platform::Ref<CityObjectBuilding>(building), platform::Ref<DefaultSelectionButton>(button)};
}

void UIDefaultSelectionButtons::RemoveBuilding(CityObjectBuilding* building) {
  if (building == nullptr) return;
  auto it = buttons_.find(building);
  if (it == buttons_.end()) return;
  if (DefaultSelectionButton* button = it->second.button.get()) platform::Object::Destroy(button->gameObject());
  buttons_.erase(it);
}

// Ids are compared by value. The search must stop at the first hit, because the erase invalidates
// the iterator the loop stands on.
void UIDefaultSelectionButtons::RemoveBuilding(const std::shared_ptr<ModelId>& modelId) {
  if (!modelId) return;
  // The city's building of that model id; only a recorded one has anything to remove.
  for (const auto& [address, entry] : buttons_) {
    CityObjectBuilding* building = entry.building.get();
    if (building != nullptr && building->model() && Wire::NullSafeEquals(building->model()->modelId, modelId)) {
      RemoveBuilding(building);
      return;
    }
  }
}

DefaultSelectionButton* UIDefaultSelectionButtons::GetBuildingService(CityObjectBuilding* building) const {
  if (building == nullptr) return nullptr;
  auto it = buttons_.find(building);
  // Keys are bare addresses, which a new building may reuse after an old one is destroyed, so the
  // stored reference must still point to this building.
  if (it == buttons_.end() || it->second.building.get() != building) return nullptr;
  return it->second.button.get();
}

void UIDefaultSelectionButtons::SetButtonsActive(bool active) {
  for (const auto& [address, entry] : buttons_) {
    if (DefaultSelectionButton* button = entry.button.get()) button->gameObject()->SetActive(active);
  }
}

void UIDefaultSelectionButtons::LateUpdate() {
  if (buttons_.empty()) return;
  // A gone building takes its button with it, so no click can send a job for it.
  for (auto it = buttons_.begin(); it != buttons_.end();) {
    if (it->second.building.get() == nullptr || it->second.button.get() == nullptr) {
      if (DefaultSelectionButton* button = it->second.button.get()) platform::Object::Destroy(button->gameObject());
      it = buttons_.erase(it);
    } else {
      ++it;
    }
  }
  platform::Camera* camera = platform::Camera::main();
  platform::Canvas* canvas = gameObject()->GetComponentInParent<platform::Canvas>(true);
  auto* canvasRect =
      canvas != nullptr ? dynamic_cast<platform::RectTransform*>(canvas->rootCanvas()->transform()) : nullptr;
  // Pruning comes before this exit, so dead entries go even in a frame with no camera or canvas.
  if (camera == nullptr || canvasRect == nullptr) return;
  // Stays 1 unless the city view supplies a size for the camera's field of view.
  float s = 1.0f;
  if (CityView::IsCurrent()) {
    if (auto* logic = The::viewManager().GuiLogic<CityGuiLogic>()) s = logic->iconsSize.Evaluate(camera->fieldOfView);
  }
  Vector3 scale{s, s, s};
  for (const auto& [address, entry] : buttons_) {
    platform::RectTransform* rect = entry.button.get()->rectTransform();
    if (rect == nullptr) continue;
    Vector2 p = AppService::WorldToCanvasPosition(*canvasRect, *camera, entry.building.get()->rendererPosition());
    // With the default offset (0, 80), a building projected to (100, 200) puts its button at (100,
    // 280). Position and scale must both be set before the clamp, which works on the resulting
    // rectangle.
    rect->SetAnchoredPosition(p + _buttonOffset);
    rect->SetLocalScale(scale);
    // A building at the screen's edge keeps its whole button in sight.
    KeepInsideCanvas(*canvasRect, *rect);
  }
}
