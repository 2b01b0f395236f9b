/*
 * Looks up the graphic on first use and keeps it for both reading and writing the colour; without
 * a graphic, a write has no effect.
 */
#include "presentation/ui/TweenColor.h"

#include "platform/ui/Graphic.h"

namespace Engine {

platform::Graphic* TweenColor::Target() const {
  if (!graphic_) graphic_ = GetComponent<platform::Graphic>();
  return graphic_.get();
}

platform::Color TweenColor::value() const {
  const platform::Graphic* graphic = Target();
  return graphic != nullptr ? graphic->color : platform::Color::white;
}

void TweenColor::SetValue(const platform::Color& color) {
  if (platform::Graphic* graphic = Target()) graphic->color = color;
}

}  // namespace Engine
