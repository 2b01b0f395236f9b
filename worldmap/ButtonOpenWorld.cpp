/*
 * Asks the server for the map around the current city when its button is clicked. Awake finds or
 * adds the button and hooks Activate to it, and OnDestroy unhooks it again. Activate locks the
 * button only after a request exists, and the response handler restores it.
 */
#include "worldmap/ButtonOpenWorld.h"

#include "city/CityView.h"
#include "data/models/CityModel.h"
#include "foundation/core/Logger.h"
#include "foundation/core/The.h"
#include "platform/ui/Selectable.h"
#include "server/ServerManager.h"
#include "server/requests/WorldMapRequest.h"

void ButtonOpenWorld::Awake() {
  auto* found = gameObject()->GetComponent<platform::Button>();
  if (found == nullptr) found = gameObject()->AddComponent<platform::Button>();
  button = found;
  clickListener_ = found->onClick.AddListener([this] { Activate(); });
}

void ButtonOpenWorld::OnDestroy() {
  // The button can be destroyed before this component, so it is checked before the listener is
  // removed.
  if (platform::Button* alive = button.get(); alive != nullptr && clickListener_ >= 0)
    alive->onClick.RemoveListener(clickListener_);
}

void ButtonOpenWorld::Activate() {
  if (!CityView::IsCurrent()) return;
  auto city = std::dynamic_pointer_cast<CityModel>(CityView::View()->GetModel());
  if (!city) {
    Engine::Logger::LogError("Failed to get cityModel");
    return;
  }
  const std::int32_t x = city->position ? city->position->x : 0;
  const std::int32_t y = city->position ? city->position->y : 0;
  // The area reaches 10 to each side: a city at (100, 40) asks for x 90 to 110 and y 30 to 50.
  // Without a position the centre is (0, 0).
  std::shared_ptr<WorldMapRequest> request = The::serverManager().ViewValley(x - 10, y - 10, x + 10, y + 10);
  platform::Ref<platform::Button> locked = button;
  if (!request || !locked) return;
  // Not interactable until the answer has been handled, whatever it was.
  const bool wasInteractable = locked->interactable();
  locked->SetInteractable(false);
  // Captures the button reference instead of this, because the answer may arrive after the
  // component is gone.
  request->OnResponse([locked, wasInteractable](ResponsiveRequest&, const WWWRequest&) {
    if (platform::Button* alive = locked.get()) alive->SetInteractable(wasInteractable);
  });
}
