#include "content/CityTutorial.h"
#include "content/Layout.h"
#include "data/assets/SO_Database.h"
#include "data/core/AppService.h"

#include <string>

#include "foundation/core/The.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/RectTransform.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiFactory.h"
#include "presentation/buttons/ButtonListener.h"
#include "city/MoveCamOverMap.h"
#include "presentation/layers/LayerManager.h"
#include "server/ServerManager.h"
#include "tutorials/FocusManager.h"
#include "tutorials/Highlight.h"
#include "tutorials/Hint.h"
#include "tutorials/Tutorial.h"

namespace {

namespace ui = platform::ui;
using platform::Color;
using platform::GameObject;
using platform::RectTransform;
using platform::Transform;

constexpr Color kArrow{1.0f, 0.82f, 0.2f, 1.0f};
constexpr Color kBubble{0.98f, 0.95f, 0.85f, 1.0f};
constexpr Color kBubbleText{0.2f, 0.14f, 0.08f, 1.0f};

// A screen button that asks the server what its click means ("rest/ui/buttonClick" with its id).
class ButtonServerClick : public ButtonListener {
 public:
  ENGINE_TYPE_NAME(ButtonServerClick)
  std::string buttonId;

  void OnButtonClick() override { The::serverManager().ClickPopupButton(std::nullopt, buttonId); }
  std::string GetButtonId() override { return buttonId; }
};

// A canvas nested in the screen canvas that draws on its own sorting layer and takes its own clicks.
RectTransform* SortingLayerPart(const char* name, Transform* canvas, std::string_view sortingLayer) {
  RectTransform* rect = ui::CreateRect(name, canvas);
  ui::Stretch(rect);
  auto* own = rect->gameObject()->AddComponent<platform::Canvas>();
  own->overrideSorting = true;
  own->SetSortingLayerName(sortingLayer);
  rect->gameObject()->AddComponent<platform::GraphicRaycaster>();
  return rect;
}

GameObject* BuildHighlight() {
  RectTransform* root = ui::CreateRect("TutorialHighlight", nullptr, {10.0f, 10.0f});
  auto* highlight = root->gameObject()->AddComponent<Tutorials::Highlight>();
  // One picture of an arrow pointing down, turned for each side so every arrow points at the element; the
  // corner ones point at its right corners.
  SO_Database* database = AppService::Database();
  auto picture = database != nullptr ? database->GetSpriteCanvasSpace(std::string("tutorial_arrow")) : nullptr;
  auto arrow = [root, &picture](const char* name, Tutorials::ArrowRecord& record, float degrees) {
    platform::Image* image = ui::CreateImage(name, root, {36.0f, 48.0f}, picture ? Color::white : kArrow);
    image->sprite = picture;
    image->raycastTarget = false;
    image->transform()->SetLocalEulerAngles(platform::Vector3(0.0f, 0.0f, degrees));
    record.uiTransform = static_cast<RectTransform*>(image->transform());
  };
  arrow("ArrowTop", highlight->uiArrowTop, 0.0f);
  arrow("ArrowRight", highlight->uiArrowRight, -90.0f);
  arrow("ArrowBottom", highlight->uiArrowBottom, 180.0f);
  arrow("ArrowLeft", highlight->uiArrowLeft, 90.0f);
  arrow("ArrowRightTop", highlight->uiArrowRightTop, -45.0f);
  arrow("ArrowRightBottom", highlight->uiArrowRightBottom, -135.0f);
  return root->gameObject();
}

GameObject* BuildHint() {
  platform::Image* bubble = ui::CreateImage("TutorialHint", nullptr, {640.0f, 160.0f}, kBubble);
  static_cast<RectTransform*>(bubble->transform())->SetAnchoredPosition({0.0f, 140.0f});
  auto* hint = bubble->gameObject()->AddComponent<Tutorials::Hint>();
  platform::Text* text = ui::CreateLabel("HintText", bubble->transform(), {600.0f, 140.0f}, "", 28);
  text->alignment = platform::TextAnchor::MiddleCenter;
  text->color = kBubbleText;
  text->raycastTarget = false;
  hint->uiText = text;
  return bubble->gameObject();
}

}  // namespace

void RegisterTutorialTemplates() {
  platform::Template::Register("TutorialHighlight", BuildHighlight);
  platform::Template::Register("TutorialHint", BuildHint);
}

void AddTutorialSceneParts(Transform* canvas, platform::Camera* mainCamera, MoveCamOverMap* mover) {
  // The building construction button, outside the sliding panels.
  platform::Button* build = ui::CreateButton("BuildingConstructionButton", canvas, {220.0f, 64.0f}, "Build",
                                             Color(0.55f, 0.35f, 0.15f, 1.0f));
  content_layout::Anchor(build, {0.0f, 0.0f}, {240.0f, 18.0f});
  build->gameObject()->AddComponent<ButtonServerClick>()->buttonId = "BUILDING_CONSTRUCTION";

  GameObject* host = GameObject::Create("Tutorial");
  host->AddComponent<Tutorials::Tutorial>()->uiCanvas = canvas->gameObject()->GetComponent<platform::Canvas>();

  // The fade: everything on the screen canvas draws under it; a press on it goes to the focused target.
  RectTransform* faded = SortingLayerPart("TutorialFaded", canvas, LayerManager::CanvasSortingLayerFaded);
  platform::Image* fade = ui::CreateImage("Fade", faded, {100.0f, 100.0f}, Color(0.0f, 0.0f, 0.0f, 0.0f));
  ui::Stretch(static_cast<RectTransform*>(fade->transform()));
  fade->gameObject()->AddComponent<Tutorials::FadeLayerClicker>();
  auto* focus = faded->gameObject()->AddComponent<Tutorials::FocusManager>();
  focus->uiFade = fade;

  // Arrows and the hint bubble above the fade, beside the lifted elements.
  RectTransform* marks = SortingLayerPart("TutorialHighlighted", canvas, LayerManager::CanvasSortingLayerHighlighted);
  auto* highlights = marks->gameObject()->AddComponent<Tutorials::HighlightManager>();
  highlights->templateHighlight = platform::Template("TutorialHighlight");
  auto* hints = marks->gameObject()->AddComponent<Tutorials::HintManager>();
  hints->templateHint = platform::Template("TutorialHint");

  // Lifted world objects draw again after the screen, with the city camera's view.
  GameObject* cameraObject = GameObject::Create("HighlightCamera");
  cameraObject->transform()->SetParent(mainCamera->transform(), false);
  auto* camera = cameraObject->AddComponent<platform::Camera>();
  camera->fieldOfView = mainCamera->fieldOfView;
  camera->depth = mainCamera->depth + 1.0f;
  camera->clearFlags = platform::Camera::ClearFlags::Nothing;
  camera->cullingMask = static_cast<int>(LayerManager::GetLayerMaskForOneLayerId(LayerManager::LayerHighlighted));
  if (mover != nullptr) mover->cameras.emplace_back(camera);
}
