/*
 * Builds UI objects in layers: CreateRect makes the bare rectangle, CreateImage and CreateLabel
 * add a graphic to one, and CreateButton and CreateSlider combine those into wired widgets.
 * Stretch then ties the inner parts to their parent's size. CreateCanvas and EnsureEventSystem
 * stand apart and make the root objects.
 */
#include "platform/ui/UiFactory.h"

#include "platform/core/GameObject.h"
#include "platform/render/Canvas.h"
#include "platform/render/RectTransform.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"

namespace platform::ui {

RectTransform* CreateRect(std::string name, Transform* parent, Vector2 size) {
  GameObject* object = GameObject::Create<RectTransform>(std::move(name));
  auto* rect = static_cast<RectTransform*>(object->transform());
  if (parent != nullptr) {
    rect->SetParent(parent, false);
    // The new object takes its parent's layer, so a whole tree built here stays on the layer of
    // its root.
    object->SetLayer(parent->gameObject()->layer());
  }
  rect->SetSizeDelta(size);
  rect->SetAnchoredPosition(Vector2::zero);
  return rect;
}

void Stretch(RectTransform* rect, float inset) {
  rect->SetAnchorMin(Vector2::zero);
  rect->SetAnchorMax(Vector2::one);
  // With the anchors on the parent's corners, the size delta is added to the parent's size. An
  // inset of 4 gives -8, so a 200 by 40 parent leaves 192 by 32.
  rect->SetSizeDelta({-2.0f * inset, -2.0f * inset});
  rect->SetAnchoredPosition(Vector2::zero);
}

Canvas* CreateCanvas(std::string name, Vector2 referenceResolution) {
  GameObject* object = GameObject::Create<RectTransform>(std::move(name));
  object->SetLayer(5);  // the UI layer
  auto* canvas = object->AddComponent<Canvas>();
  auto* scaler = object->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = referenceResolution;
  scaler->matchWidthOrHeight = 0.5f;
  scaler->Handle();
  object->AddComponent<GraphicRaycaster>();
  canvas->PlaceOnScreen();
  return canvas;
}

void EnsureEventSystem() {
  if (EventSystem::current() != nullptr) return;
  GameObject::Create("EventSystem")->AddComponent<EventSystem>();
}

Image* CreateImage(std::string name, Transform* parent, Vector2 size, Color color) {
  auto* image = CreateRect(std::move(name), parent, size)->gameObject()->AddComponent<Image>();
  image->color = color;
  return image;
}

Text* CreateLabel(std::string name, Transform* parent, Vector2 size, std::string text, int fontSize) {
  auto* label = CreateRect(std::move(name), parent, size)->gameObject()->AddComponent<Text>();
  label->text = std::move(text);
  label->fontSize = fontSize;
  label->alignment = TextAnchor::MiddleCenter;
  label->raycastTarget = false;
  return label;
}

Button* CreateButton(std::string name, Transform* parent, Vector2 size, std::string label, Color color) {
  // Built first, because name is moved away on the next line.
  std::string labelName = name + " Label";
  Image* image = CreateImage(std::move(name), parent, size, color);
  auto* button = image->gameObject()->AddComponent<Button>();
  button->targetGraphic = image;
  // The font size follows the height, cut to a whole number: a height of 50 gives 22.
  Text* text = CreateLabel(std::move(labelName), image->transform(), size, std::move(label),
                           static_cast<int>(size.y * 0.45f));
  Stretch(text->rectTransform());
  return button;
}

Slider* CreateSlider(std::string name, Transform* parent, Vector2 size, Color frame, Color fill) {
  RectTransform* root = CreateRect(name, parent, size);
  Image* background = CreateImage(name + " Background", root, size, frame);
  Stretch(background->rectTransform());
  RectTransform* area = CreateRect(name + " Fill Area", root, size);
  Stretch(area, 4.0f);
  Image* bar = CreateImage(name + " Fill", area, size, fill);
  Stretch(bar->rectTransform());
  // Only the background takes rays, so the fill never covers the slider's target graphic.
  bar->raycastTarget = false;
  auto* slider = root->gameObject()->AddComponent<Slider>();
  slider->targetGraphic = background;
  slider->fillRect = bar->rectTransform();
  // Runs after fillRect is set, so the fill matches the value from the start.
  slider->UpdateVisuals();
  return slider;
}

}  // namespace platform::ui
