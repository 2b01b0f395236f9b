#pragma once
// A city screen for the selection menu: a 1920 x 1080 headless screen, a main camera looking down on the
// ground, the city view with its GUI logic, an overlay canvas carrying the menu (both rings, the
// auto-selector, the title line), the default-button layer and the selection marker, and an asset
// database whose selection button template is a plain button.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "city/CityGrid.h"
#include "city/CityView.h"
#include "data/assets/SO_Buildings.h"
#include "data/assets/SO_Database.h"
#include "data/assets/SO_Environments.h"
#include "data/config/BuildingConfig.h"
#include "foundation/json/FormValue.h"
#include "foundation/json/JsonValue.h"
#include "foundation/core/SingletonSlot.h"
#include "foundation/core/The.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "city/MoveCamOverMap.h"
#include "city/DefaultSelectionButtons.h"
#include "presentation/states/GuiState.h"
#include "presentation/selection/SelectionButtons.h"
#include "presentation/selection/SelectionMarker.h"
#include "tests/data/AssetHub.h"
#include "tests/presentation/SelectionTemplates.h"
#include "tests/support/FramePump.h"
#include "tests/support/LogCapture.h"

namespace selection_test {

// The number of log lines that contain the fragment.
inline int CountLines(const testing_support::LogCapture& log, std::string_view fragment) {
  int count = 0;
  for (const std::string& text : log.Texts()) count += text.find(fragment) != std::string::npos;
  return count;
}

// The menu's scene parts; Build makes them on a running frame loop with an asset hub in place.
class SelectionSceneParts {
 public:
  // keepServices: the test has set up the services (a server address) already.
  void Build(bool keepServices = false) {
    if (!keepServices) The::ResetForTesting();
    GuiState::ResetInputControllerForTesting();
    RegisterButtonTemplates();
    platform::GameObject* cameraObject = platform::GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    camera = cameraObject->AddComponent<platform::Camera>();
    camera->fieldOfView = 20.0f;
    camera->transform()->SetPosition({0, 10, -10});
    camera->transform()->SetEulerAngles({50, 0, 0});

    platform::GameObject* viewObject = platform::GameObject::Create("City");
    logic = viewObject->AddComponent<CityGuiLogic>();
    logic->iconsSize = platform::AnimationCurve::Linear(0.0f, 0.8f, 180.0f, 0.8f);
    logic->borderRad = platform::AnimationCurve::Linear(0.0f, 1000.0f, 1.0f, 1000.0f);
    logic->cameraPan = platform::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 0.0f);
    mover = viewObject->AddComponent<MoveCamOverMap>();
    mover->mainCamera = camera;
    mover->cameras = {camera};
    mover->zoomTarget = 20.0f;
    view = viewObject->AddComponent<CityView>();
    view->uiGuiLogic = logic;
    view->uiMoveCamOverMap = mover;
    // The camera mover's ground is the plane through the grid.
    view->_cityGrid = platform::GameObject::Create("CityGrid")->AddComponent<CityGrid>();

    platform::GameObject* canvasObject = platform::GameObject::Create<platform::RectTransform>("Canvas");
    canvas = canvasObject->AddComponent<platform::Canvas>();
    canvas->PlaceOnScreen();
    canvasRect = dynamic_cast<platform::RectTransform*>(canvasObject->transform());

    menu = platform::Instantiate<SelectionButtons>(platform::Template("TestMenu"), canvasRect);
    upper = menu->_buttonsUpper.get();
    lower = menu->_buttonsLower.get();
    selector = menu->_autoSelector.get();

    platform::GameObject* markerObject = platform::GameObject::Create("Marker");
    marker = markerObject->AddComponent<SelectionMarker>();
    marker->_effect = platform::GameObject::Create("MarkerRing")->transform();

    platform::RectTransform* layer = RectChild(canvasRect, "DefaultButtons");
    defaults = layer->gameObject()->AddComponent<UIDefaultSelectionButtons>();
    defaults->_templateButton = platform::Template("TestDefaultButton");
  }

  // The asset database: the button template and one building kind, "foodfarm", with the jobs HARVEST and
  // UPGRADE.
  static std::shared_ptr<SO_Database> Database() {
    using platform::ScriptableObject;
    auto database = ScriptableObject::CreateInstance<SO_Database>();
    database->_templateSelectionButton = platform::Template("TestSelectionButton");
    auto environment = ScriptableObject::CreateInstance<SO_Environments>();
    environment->_buildings = ScriptableObject::CreateInstance<SO_Buildings>();
    environment->_buildings->_resourcesPath = "No such folder";
    auto config = BuildingConfig::DeserializeJson(std::make_shared<Engine::FormObject>(Engine::JsonObject::Parse(
        R"({"buildingKind":"foodfarm","jobs":[{"jobId":"HARVEST"},{"jobId":"UPGRADE"}]})")));
    auto asset = ScriptableObject::CreateInstance<SO_Environment_Building>();
    asset->_type = "foodfarm";
    asset->SetBuildingConfig(config);
    environment->_buildings->_buildings.push_back(asset);
    database->_environment = environment;
    return database;
  }
  // A button record of the client's own: a title, an id and the flags.
  static SelectionButtonDataPtr Data(const std::string& jobId, bool autoSubmit = false, bool autoClose = false) {
    return std::make_shared<SelectionButtonData>(autoClose, jobId, nullptr, nullptr, jobId, false, autoSubmit);
  }
  // The world point on the ground under a canvas position.
  platform::Vector3 GroundUnderCanvas(platform::Vector2 p) const {
    return AppService::GetWorldPosition({p.x + 960.0f, p.y + 540.0f, 0.0f});
  }
  platform::Vector2 CanvasOf(const platform::Vector3& world) const {
    return AppService::WorldToCanvasPosition(*canvasRect, *camera, world);
  }

  platform::Camera* camera = nullptr;
  CityGuiLogic* logic = nullptr;
  MoveCamOverMap* mover = nullptr;
  CityView* view = nullptr;
  platform::Canvas* canvas = nullptr;
  platform::RectTransform* canvasRect = nullptr;
  SelectionButtons* menu = nullptr;
  SelectionButtonsPacker* upper = nullptr;
  SelectionButtonsPacker* lower = nullptr;
  SelectionButtonAutoSelector* selector = nullptr;
  SelectionMarker* marker = nullptr;
  UIDefaultSelectionButtons* defaults = nullptr;
};

// The parts on a 1920 x 1080 headless screen with their own frame pump and asset hub.
class SelectionScreen : public SelectionSceneParts {
 public:
  SelectionScreen() : hub_(Database()) { Build(); }
  ~SelectionScreen() {
    GuiState::ResetInputControllerForTesting();
    The::ResetForTesting();
  }

  testing_support::FramePump pump;
  platform::HeadlessBackend backend{platform::BackendOptions{1920, 1080}};

 private:
  asset_test::AssetHub hub_;
};

}  // namespace selection_test
