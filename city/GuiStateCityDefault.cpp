#include "city/GuiStateCityDefault.h"

#include <utility>

#include "city/BuildingRenderers.h"
#include "city/CityComponents.h"
#include "city/CityView.h"
#include "data/assets/SO_Audio.h"
#include "data/assets/SO_Buildings.h"
#include "data/assets/SO_Debug.h"
#include "data/models/CityBuildingModel.h"
#include "foundation/core/AppService.h"
#include "foundation/core/Logger.h"
#include "foundation/core/The.h"
#include "foundation/utils/Format.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/ValueAnimation.h"
#include "presentation/selection/DefaultSelectionButtons.h"
#include "presentation/selection/SelectionButtons.h"
#include "presentation/selection/SelectionMarker.h"
#include "presentation/views/ViewManager.h"
#include "server/ServerManager.h"

namespace {

// The selected building lives beyond any one state object.
platform::Ref<CityObjectBuilding>& Selected() {
  static platform::Ref<CityObjectBuilding> selected;
  return selected;
}

// The scene's menu, also before it has woken (the view may wake first); none outside a scene with one.
SelectionButtons* Menu() {
  return SelectionButtons::Exists() ? SelectionButtons::Singleton()
                                    : platform::Object::FindObjectOfType<SelectionButtons>(true);
}

void CloseMenu() {
  if (SelectionButtons* menu = Menu()) menu->Close();
}

bool DebugOn() {
  if (AppService::Singleton() == nullptr) return false;
  SO_Debug* switches = AppService::Debug();
  return switches != nullptr && switches->debugGuiStateCityDefault();
}

}  // namespace

// ---- GuiStateCityDefault ----

bool GuiStateCityDefault::debug() const { return DebugOn(); }

std::string GuiStateCityDefault::FormatLog(const std::string& message) const {
  return AppService::ColorString("(GUISTATE - DEFAULT) " + message, platform::Color32(55, 136, 206, 255));
}

void GuiStateCityDefault::OnInit() {
  GuiStateCity::OnInit();
  if (debug()) Engine::Logger::Log(FormatLog("<<init>>"));
  if (SelectionButtons* menu = Menu()) {
    // The handler holds the state, so a state replaced during a click still runs it to the end.
    std::shared_ptr<GuiStateCityDefault> self = std::static_pointer_cast<GuiStateCityDefault>(shared_from_this());
    beforeClick_ = menu->onBeforeClick.AddListener([self](BaseSelectionButton* b) { self->OnSelectionButtonBeforeClick(b); });
  }
  DeselectBuilding();
  GuiStateCityArmySelected::DeselectAllArmies(false);
}

void GuiStateCityDefault::OnRelease() {
  if (SelectionButtons* menu = Menu(); menu != nullptr && beforeClick_ != 0) menu->onBeforeClick.RemoveListener(beforeClick_);
  beforeClick_ = 0;
  if (debug()) Engine::Logger::Log(FormatLog("<<released>>"));
  GuiStateCity::OnRelease();
}

std::shared_ptr<GuiStateCityDefault> GuiStateCityDefault::GetState() {
  CityView* view = CityView::IsCurrent() ? CityView::View() : nullptr;
  if (view != nullptr) {
    if (auto current = std::dynamic_pointer_cast<GuiStateCityDefault>(view->guiState())) return current;
  }
  auto state = std::make_shared<GuiStateCityDefault>();
  if (view != nullptr) view->SetGuiState(state);
  return state;
}

CityObjectBuilding* GuiStateCityDefault::selectedBuilding() { return Selected().get(); }

bool GuiStateCityDefault::IsBuildingSelected(const CityObjectBuilding* building) {
  return building != nullptr && building == Selected().get();
}

void GuiStateCityDefault::ResetForTesting() { Selected() = nullptr; }

void GuiStateCityDefault::SelectBuilding(CityObject* object) {
  auto* building = object != nullptr ? object->GetBuilding() : nullptr;
  if (building != nullptr && IsBuildingSelected(building)) return;
  DeselectBuilding();
  GetState();
  if (building == nullptr) {
    Engine::Logger::Log("Select building is null skipping..");
    return;
  }
  if (UIDefaultSelectionButtons::Exists()) {
    if (DefaultSelectionButton* pending = UIDefaultSelectionButtons::Singleton()->GetBuildingService(building)) {
      pending->ClickButton();
      return;
    }
  }
  Selected() = building;
  if (std::shared_ptr<SO_Environment_Building> asset = building->so(); asset && asset->audioPickup()) {
    asset->audioPickup()->Play();
  }
  platform::GameObject* looks = building->renderersDynamic()->gameObject();
  // A punch stopped half-way would leave the building taller for good: finish it first.
  platform::ValueAnimation::StopAll(looks, true);
  platform::ValueAnimation::PunchScale(looks->transform(), {0.0f, 0.1f, 0.0f}, 0.8f);
  EnvironmentSelectColorPulse::Play(looks);
  building->FireEventOnSelectionChanged();
  if (SelectionButtons* menu = Menu()) menu->Open(building);
}

void GuiStateCityDefault::DeselectBuilding() {
  if (CityObjectBuilding* building = Selected().get()) {
    EnvironmentSelectColorPulse::Stop(building->renderersDynamic()->gameObject());
    Selected() = nullptr;
    building->FireEventOnSelectionChanged();
  }
  Selected() = nullptr;
  CloseMenu();
}

void GuiStateCityDefault::OnSelectionButtonBeforeClick(BaseSelectionButton* button) {
  Engine::Logger::Log("(GuiStateCityDefault) SelectionButton click");
  if (button == nullptr) return;
  const SelectionButtonDataPtr& data = button->data();
  std::string jobId = data ? data->jobId.value_or("") : std::string();
  if (data && data->modelId) {
    if (debug()) Engine::Logger::Log(FormatLog("OnSelectionButton (building): " + jobId));
    The::serverManager().ClickJobButton(data->jobId, data->modelId, GetContext());
  } else if (debug()) {
    Engine::Logger::Log(FormatLog("OnSelectionButton (non-building): " + jobId));
  }
}

// ---- GuiStateFollowTarget ----

GuiStateFollowTarget::GuiStateFollowTarget(platform::Transform* target) : _target(target) {}
GuiStateFollowTarget::GuiStateFollowTarget(const platform::Vector3& point) : _targetPosition(point) {}

bool GuiStateFollowTarget::ContainsTarget() const { return _target.get() != nullptr || _targetPosition.has_value(); }

platform::Vector3 GuiStateFollowTarget::TargetPosition() const {
  if (platform::Transform* t = _target.get()) return t->position();
  return _targetPosition.value_or(platform::Vector3::zero);
}

void GuiStateFollowTarget::UpdateTarget(platform::Transform* target) {
  _target = target;
  _targetPosition.reset();
}

void GuiStateFollowTarget::UpdateTarget(const platform::Vector3& point) {
  _target = nullptr;
  _targetPosition = point;
}

void GuiStateFollowTarget::AfterUpdate() {
  if (!ContainsTarget()) {
    Quit();
    return;
  }
  platform::Vector3 a = AppService::GetWorldPosition();
  platform::Vector3 b = TargetPosition();
  float distance = platform::Vector3::Distance(a, b);
  if (platform::Camera* camera = platform::Camera::main()) {
    platform::Transform* t = camera->transform();
    t->SetPosition(t->position() + (platform::Vector3::Lerp(a, b, platform::Time::deltaTime() * Speed) - a));
  }
  if (distance <= MinDistance) Quit();
}

void GuiStateFollowTarget::PointerDown(const platform::Vector2& screenPosition) {
  if (!AppService::IsOverUI(screenPosition)) Quit();
}

void GuiStateFollowTarget::Quit() {
  _target = nullptr;
  _targetPosition.reset();
  if (CityView::IsCurrent()) {
    if (CityView* view = CityView::View()) view->SetGuiState(std::make_shared<GuiStateCityDefault>());
  }
}

void GuiStateFollowTarget::SetTarget(platform::Transform* target) {
  View* view = The::viewManager().currentView();
  if (view == nullptr) return;
  if (auto follow = std::dynamic_pointer_cast<GuiStateFollowTarget>(view->guiState())) {
    follow->UpdateTarget(target);
  } else {
    view->SetGuiState(std::make_shared<GuiStateFollowTarget>(target));
  }
}

void GuiStateFollowTarget::SetTarget(const platform::Vector3& point) {
  View* view = The::viewManager().currentView();
  if (view == nullptr) return;
  if (auto follow = std::dynamic_pointer_cast<GuiStateFollowTarget>(view->guiState())) {
    follow->UpdateTarget(point);
  } else {
    view->SetGuiState(std::make_shared<GuiStateFollowTarget>(point));
  }
}
