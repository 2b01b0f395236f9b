#pragma once
// A city screen for the selection menu: a 1920 x 1080 headless screen, a main camera looking down on the
// ground, the city view with its GUI logic, an overlay canvas carrying the menu (both rings, the
// auto-selector, the title line), the default-button layer and the selection marker, and an asset
// database whose selection button template is a plain button.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "city/CityView.h"
#include "data/assets/SO_Database.h"
#include "foundation/core/SingletonSlot.h"
#include "foundation/core/The.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "presentation/camera/MoveCamOverMap.h"
#include "presentation/selection/DefaultSelectionButtons.h"
#include "presentation/states/GuiState.h"
#include "presentation/selection/SelectionButtons.h"
#include "presentation/selection/SelectionMarker.h"
#include "tests/data/AssetHub.h"
#include "tests/support/FramePump.h"
#include "tests/support/LogCapture.h"

namespace selection_test {

// The number of log lines that contain the fragment.
inline int CountLines(const testing_support::LogCapture& log, std::string_view fragment) {
  int count = 0;
  for (const std::string& text : log.Texts()) count += text.find(fragment) != std::string::npos;
  return count;
}

inline platform::RectTransform* RectChild(platform::Transform* parent, const std::string& name) {
  platform::GameObject* object = platform::GameObject::Create<platform::RectTransform>(name);
  object->transform()->SetParent(parent, false);
  return dynamic_cast<platform::RectTransform*>(object->transform());
}

// The button templates: a rectangle with a button, its visual, icon, background and title.
inline void RegisterButtonTemplates() {
  platform::Template::Register("TestSelectionButton", [] {
    platform::GameObject* root = platform::GameObject::Create<platform::RectTransform>("SelectionButton");
    auto* button = root->AddComponent<SelectionButton>();
    button->_button = root->AddComponent<platform::Button>();
    platform::RectTransform* visual = RectChild(root->transform(), "Visual");
    button->_renderer = visual;
    button->_background = visual->gameObject()->AddComponent<platform::Image>();
    button->_icon = RectChild(visual, "Icon")->gameObject()->AddComponent<platform::Image>();
    platform::RectTransform* title = RectChild(root->transform(), "Title");
    button->_titleParent = title->gameObject();
    button->_titleText = title->gameObject()->AddComponent<platform::Text>();
    return root;
  });
  platform::Template::Register("TestDefaultButton", [] {
    platform::GameObject* root = platform::GameObject::Create<platform::RectTransform>("DefaultButton");
    auto* button = root->AddComponent<DefaultSelectionButton>();
    button->_button = root->AddComponent<platform::Button>();
    button->_icon = root->AddComponent<platform::Image>();
    return root;
  });
  platform::Template::Register("TestMenu", [] {
    platform::GameObject* root = platform::GameObject::Create<platform::RectTransform>("SelectionButtons");
    auto* menu = root->AddComponent<SelectionButtons>();
    menu->_target = dynamic_cast<platform::RectTransform*>(root->transform());
    auto* upper = RectChild(root->transform(), "Upper")->gameObject()->AddComponent<SelectionButtonsPacker>();
    upper->_style = SelectionButtonsPacker::RenderStyle::Up;
    auto* lower = RectChild(root->transform(), "Lower")->gameObject()->AddComponent<SelectionButtonsPacker>();
    lower->_style = SelectionButtonsPacker::RenderStyle::Down;
    menu->_buttonsUpper = upper;
    menu->_buttonsLower = lower;
    platform::RectTransform* selectorRect = RectChild(root->transform(), "AutoSelector");
    auto* selector = selectorRect->gameObject()->AddComponent<SelectionButtonAutoSelector>();
    selector->_circle = selectorRect->gameObject()->AddComponent<platform::Image>();
    selector->_selectionTime = 0.5f;
    menu->_autoSelector = selector;
    platform::RectTransform* title = RectChild(root->transform(), "Title");
    menu->_titleParent = title->gameObject();
    menu->_titleText = title->gameObject()->AddComponent<platform::Text>();
    return root;
  });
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

  static std::shared_ptr<SO_Database> Database() {
    auto database = platform::ScriptableObject::CreateInstance<SO_Database>();
    database->_templateSelectionButton = platform::Template("TestSelectionButton");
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
