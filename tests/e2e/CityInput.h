#pragma once
// What the end-to-end tests that play the city by mouse share: the popups after login closed as a player
// would, and a click; the login that waits for the welcome popup to be gone.

#include <gtest/gtest.h>

#include <memory>

#include "city/CityView.h"
#include "data/core/AppService.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/math/Vector2.h"
#include "presentation/popups/IngamePopup.h"
#include "presentation/popups/PopupManager.h"
#include "tests/e2e/ClientScript.h"
#include "tests/support/FramePump.h"
#include "tests/support/LocalServerFixture.h"
#include "tests/support/SourceTree.h"

namespace e2e_test {

// Closes each popup that shows until the welcome's closing report is out and the city's gui state is a
// CityState again; false when that is not reached in time.
template <class CityState>
bool CloseThePopupsUntilTheCityTakesInput(testing_support::FramePump& pump, testing_support::LocalServerFixture& fixture) {
  return testing_support::LocalServerFixture::PumpUntil(pump, [&fixture] {
    PopupManager* popups = AppService::PopupManager();
    if (IngamePopupGeneral* last = popups != nullptr ? popups->GetLastVisiblePopup() : nullptr) {
      last->ClosePopup();
      return false;
    }
    return fixture.server().RequestsTo("/rest/ui/popupClosed").size() >= 1 && CityView::IsCurrent() &&
           std::dynamic_pointer_cast<CityState>(CityView::View()->guiState()) != nullptr;
  });
}

// Logs in with the login script and waits until the welcome popup is gone and the city is on screen; false
// when that is not reached (the script's own failure is fatal to the test).
inline bool LogInToTheCity(testing_support::FramePump& pump) {
  PlayLoginScript(pump, testing_support::SourceRoot());
  if (::testing::Test::HasFatalFailure()) return false;
  return testing_support::LocalServerFixture::PumpUntil(
             pump, [] { return platform::InputScript::FindActive("CloseButton") == nullptr; }) &&
         CityView::IsCurrent();
}

// A press and release of the left button without moving.
inline void Click(testing_support::FramePump& pump, const platform::Vector2& at) {
  platform::InputEvents::MoveMouse(at);
  pump.Step();
  platform::InputEvents::PressMouseButton(0);
  pump.Step();
  platform::InputEvents::ReleaseMouseButton(0);
  pump.Step(2);
}

}  // namespace e2e_test
