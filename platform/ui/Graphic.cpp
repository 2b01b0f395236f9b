#include "platform/ui/Graphic.h"

#include <algorithm>

#include "platform/render/Canvas.h"
#include "platform/render/RectTransform.h"

namespace platform {
namespace {

std::vector<Graphic*>& Registry() {
  static std::vector<Graphic*> graphics;
  return graphics;
}

}  // namespace

RectTransform* Graphic::rectTransform() const {
  return dynamic_cast<RectTransform*>(transform());
}

Canvas* Graphic::canvas() const {
  return GetComponentInParent<Canvas>(true);
}

const std::vector<Graphic*>& Graphic::ActiveGraphics() {
  return Registry();
}

void Graphic::OnEnable() {
  auto& graphics = Registry();
  if (std::find(graphics.begin(), graphics.end(), this) == graphics.end()) graphics.push_back(this);
}

void Graphic::OnDisable() {
  std::erase(Registry(), this);
}

}  // namespace platform
