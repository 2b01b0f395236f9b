#pragma once
// Small placing helpers the code-built scenes and templates share.

#include <string>

#include "content/ScreenSafeArea.h"
#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/render/Canvas.h"
#include "platform/render/RectTransform.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiFactory.h"

namespace content_layout {

// The layer of every interface object.
inline constexpr int kUiLayer = 5;

// The size every screen is laid out for, in canvas units.
inline constexpr float kScreenWidth = 1280.0f;
inline constexpr float kScreenHeight = 720.0f;

// A screen canvas laid out for 1280 x 720 units that grows rather than shrinks: on any screen the canvas is at
// least that wide and that high (a taller screen adds height, a wider one width), so panels anchored to its
// edges and corners never leave the screen nor cover each other, whatever the aspect. Its edge-anchored
// panels stand inside the screen's safe area (ScreenSafeArea).
inline platform::Canvas* ScreenCanvas(std::string name) {
  platform::Canvas* canvas = platform::ui::CreateCanvas(std::move(name), {kScreenWidth, kScreenHeight});
  if (auto* scaler = canvas->gameObject()->GetComponent<platform::CanvasScaler>())
    scaler->screenMatchMode = platform::CanvasScaler::ScreenMatchMode::Expand;
  canvas->gameObject()->AddComponent<ScreenSafeArea>();
  return canvas;
}

// Anchors the rectangle (and its pivot) at a point of its parent given as fractions (0,0 bottom left, 1,1 top
// right), then puts it at the offset from there.
inline platform::RectTransform* Anchor(platform::Component* component, platform::Vector2 corner,
                                       platform::Vector2 offset) {
  auto* rect = static_cast<platform::RectTransform*>(component->transform());
  rect->SetAnchorMin(corner);
  rect->SetAnchorMax(corner);
  rect->SetPivot(corner);
  rect->SetAnchoredPosition(offset);
  return rect;
}

// Puts the component's rectangle at the anchored position; answers the rectangle.
inline platform::RectTransform* Place(platform::Component* component, platform::Vector2 at) {
  auto* rect = static_cast<platform::RectTransform*>(component->transform());
  rect->SetAnchoredPosition(at);
  return rect;
}

// A centred label of that colour at the anchored position; it lets clicks through to what lies below it.
inline platform::Text* Label(std::string name, platform::Transform* parent, platform::Vector2 size, std::string text,
                             int fontSize, platform::Color color, platform::Vector2 at) {
  platform::Text* label = platform::ui::CreateLabel(std::move(name), parent, size, std::move(text), fontSize);
  label->alignment = platform::TextAnchor::MiddleCenter;
  label->color = color;
  Place(label, at);
  return label;
}

// An empty label for a text the code fills, left-aligned unless told otherwise.
inline platform::Text* Line(std::string name, platform::Transform* parent, platform::Vector2 size,
                            int fontSize, platform::Color color,
                            platform::Vector2 at = platform::Vector2::zero,
                            platform::TextAnchor anchor = platform::TextAnchor::MiddleLeft) {
  platform::Text* line = Label(std::move(name), parent, size, "", fontSize, color, at);
  line->alignment = anchor;
  return line;
}

// A button on an image of that colour, with its centred label, at the anchored position.
inline platform::Button* Button(std::string name, platform::Transform* parent, platform::Vector2 size,
                                std::string text, platform::Color color, platform::Vector2 at) {
  platform::Button* button =
      platform::ui::CreateButton(std::move(name), parent, size, std::move(text), color);
  Place(button, at);
  return button;
}

// Gives the component's object a layout element of that fixed height, so a layout group keeps it.
inline platform::LayoutElement* FixedHeight(platform::Component* component, float height) {
  auto* element = component->gameObject()->AddComponent<platform::LayoutElement>();
  element->preferredHeight = height;
  element->minHeight = height;
  return element;
}

}  // namespace content_layout
