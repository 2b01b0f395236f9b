/*
 * Runs at most one fade coroutine per component, restarted on every enable from whatever alpha the
 * graphic has then.
 */
#include "presentation/ui/GraphicFadeOut.h"

#include "data/core/AppService.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/ui/Graphic.h"

void GraphicFadeOut::Clear() {
  if (_handler.valid()) StopCoroutine(_handler);
  _handler = {};
}

void GraphicFadeOut::OnEnable() {
  Clear();
  _handler = StartCoroutine(Fade());
}

void GraphicFadeOut::OnDisable() {
  Clear();
}

platform::Routine GraphicFadeOut::Fade() {
  if (delay > 0.0f) co_await platform::WaitForSeconds(delay);
  platform::Ref<platform::Graphic> graphic(GetComponent<platform::Graphic>());
  // The reference is tested again each frame because the graphic can be destroyed between frames;
  // without one the fade simply ends.
  while (graphic && graphic->color.a > 0.0f) {
    // At speed 0.5 a frame of 0.02 s lowers alpha by 0.01, so an opaque graphic takes 2 s.
    const float alpha = platform::Mathf::MoveTowards(graphic->color.a, 0.0f, platform::Time::deltaTime() * speed);
    graphic->color = AppService::Color(graphic->color, alpha);
    co_await platform::NextFrame{};
  }
}
