/*
 * Keeps the registry of enabled graphics and two caches built on demand. OnEnable and OnDisable
 * maintain the registry, from which ActiveRaycastTargets filters its list; Text::layout keeps its
 * last result along with the inputs that made it.
 */
#include "platform/ui/Graphic.h"

#include <algorithm>

#include "platform/core/EnabledList.h"
#include "platform/render/Canvas.h"
#include "platform/render/RectTransform.h"

namespace platform {
RectTransform* Graphic::rectTransform() const {
  Transform* t = transform();
  return t != nullptr && t->IsKind(component_kind::kRectTransform) ? static_cast<RectTransform*>(t) : nullptr;
}

Canvas* Graphic::canvas() const {
  const Transform* t = transform();
  return t != nullptr ? static_cast<Canvas*>(t->NearestCanvas()) : nullptr;
}

const std::vector<Graphic*>& Graphic::ActiveGraphics() {
  return EnabledList<Graphic>::Items();
}

// Two counters stand for the list's inputs: registry membership and raycastTarget flags. The same
// static vector is refilled on a change, so a reference held across calls can see its contents
// replaced.
const std::vector<Graphic*>& Graphic::ActiveRaycastTargets() {
  struct Targets {
    bool made = false;
    std::uint64_t registryChanges = 0;
    std::uint64_t flagChanges = 0;
    std::vector<Graphic*> list;
  };
  static Targets targets;
  const std::uint64_t registryChanges = EnabledList<Graphic>::Changes();
  if (targets.made && targets.registryChanges == registryChanges &&
      targets.flagChanges == detail::raycastTargetChanges) {
    return targets.list;
  }
  targets.list.clear();
  for (Graphic* graphic : ActiveGraphics()) {
    if (graphic->raycastTarget) targets.list.push_back(graphic);
  }
  targets.made = true;
  targets.registryChanges = registryChanges;
  targets.flagChanges = detail::raycastTargetChanges;
  return targets.list;
}

void Graphic::OnEnable() {
  EnabledList<Graphic>::Add(this, enabledPlace_);
}

void Graphic::OnDisable() {
  // Removal is given only the place, so enabledPlace_ must stay untouched between Add and Remove.
  EnabledList<Graphic>::Remove(enabledPlace_);
}

}  // namespace platform

namespace platform {

void Image::SetFillAmount(float amount) {
  fillAmount_ = Mathf::Clamp01(amount);
}

const TextLayout& Text::layout() const {
  TextSettings settings;
  settings.fontSize = fontSize;
  settings.fontStyle = fontStyle;
  settings.alignment = alignment;
  settings.richText = supportRichText;
  settings.wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
  settings.truncate = verticalOverflow == VerticalWrapMode::Truncate;
  settings.lineSpacing = lineSpacing;
  if (const RectTransform* rt = rectTransform()) settings.rect = rt->rect();
  // The rectangle is part of the settings, so a resize also causes a new layout. laidOut_ forces
  // the first build even when the text is empty and the settings equal their defaults.
  if (!laidOut_ || settings != laidOutSettings_ || text != laidOutText_) {
    layout_ = TextLayout::Build(text, settings);
    laidOutSettings_ = settings;
    laidOutText_ = text;
    laidOut_ = true;
  }
  return layout_;
}

}  // namespace platform
