// The road of a server popup against the local server, with the shipped message popup: an answer's
// TaskPopup opens it over a view with a GUI state (its ".show" raised, world input blocked), its yes button
// sends "rest/ui/buttonClick", the answer's TaskClosePopup closes it, "rest/ui/popupClosed" goes out and
// the world state returns.

#include <gtest/gtest.h>

#include "content/Popups.h"
#include "presentation/input/InputController.h"
#include "server/ServerManager.h"
#include "tests/presentation/PopupFixture.h"

using namespace popup_test;

namespace {

TEST_F(PopupTest, AnAnswersPopupOpensClicksAndClosesThroughTheServer) {
  RegisterPopupTemplates();
  manager->_templates = {platform::Template("PopupMessage")};
  Settings();
  auto world = WorldView();
  fixture.server().ClearScripts();
  fixture.server().Script("rest/ui/panelRefresh", localserver::ScriptedAnswer::Json(
                                                      R"({"_t":"TaskPopup","popupType":"POPUP_MESSAGE",
                                                          "popupId":"welcome","text":{"key":"Welcome back"}})"));
  fixture.server().Script("rest/ui/buttonClick", localserver::ScriptedAnswer::Json(
                                                     R"({"_t":"TaskClosePopup","popupType":"POPUP_MESSAGE",
                                                         "popupId":"welcome"})"));
  fixture.server().Script("rest/ui/popupClosed", localserver::ScriptedAnswer::Json(R"({"_t":"TaskOk"})"));

  // Any request answered by tasks brings the popup: here a refresh of a popup not yet open.
  The::serverManager().RefreshPanel(std::string("welcome"));
  ASSERT_TRUE(testing_support::LocalServerFixture::PumpUntil(
      pump, [&] { return PopupManager::IsActiveInstance<GuiPopupMessage>(); }));
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "POPUP_MESSAGE.show"), 1);
  EXPECT_NE(std::dynamic_pointer_cast<GuiStatePopup>(view->guiState()), nullptr);
  GuiState::inputController()->Tap(platform::Vector2(5.0f, 5.0f));
  EXPECT_EQ(world->taps, 0) << "world input is blocked";
  auto* popup = static_cast<GenericGuiPopup*>(manager->GetLastVisiblePopup());
  auto* text = popup->transform()->Find("MessageScroll/Content/text");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->gameObject()->GetComponent<platform::Text>()->text, "Welcome back");

  pump.Step(4);
  pump.StepSeconds(0.4);  // shown: its buttons take clicks
  platform::Transform* yes = popup->transform()->Find("buttonYes");
  ASSERT_NE(yes, nullptr);
  yes->gameObject()->GetComponent<platform::Button>()->onClick.Invoke();
  ASSERT_TRUE(testing_support::LocalServerFixture::PumpUntil(pump, [&] {
    return manager->GetPopupInstanceCount() == 0 && view->guiState() == world &&
           fixture.server().Requests().size() >= 3;
  }));
  const auto requests = fixture.server().Requests();
  EXPECT_EQ(requests[1].Path(), "/rest/ui/buttonClick");
  EXPECT_EQ(requests[1].BodyText(), wire_test::Printed(R"({"popupId":"welcome","buttonId":"buttonYes"})"));
  EXPECT_EQ(requests[2].Path(), "/rest/ui/popupClosed");
  EXPECT_EQ(requests[2].BodyText(), wire_test::Printed(R"({"popupId":"welcome"})"));
  EXPECT_EQ(world->inits, 2);
}

}  // namespace
