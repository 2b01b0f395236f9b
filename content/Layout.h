#pragma once
// Small placing helpers the code-built scenes and templates share.

#include <string>

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/render/RectTransform.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiFactory.h"

namespace content_layout {

// Puts the component's rectangle at the anchored position; answers the rectangle.
inline platform::RectTransform* Place(platform::Component* component, platform::Vector2 at) {
  auto* rect = static_cast<platform::RectTransform*>(component->transform());
  rect->SetAnchoredPosition(at);
  return rect;
}

// A centred label of that colour at the anchored position.
inline platform::Text* Label(std::string name, platform::Transform* parent, platform::Vector2 size, std::string text,
                             int fontSize, platform::Color color, platform::Vector2 at) {
  platform::Text* label = platform::ui::CreateLabel(std::move(name), parent, size, std::move(text), fontSize);
  label->alignment = platform::TextAnchor::MiddleCenter;
  label->color = color;
  Place(label, at);
  return label;
}

}  // namespace content_layout
