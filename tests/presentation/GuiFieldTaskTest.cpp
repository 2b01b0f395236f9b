// A task field opens the popup its value describes, at once and outside the task manager, and logs the
// value; no value opens nothing.

#include <gtest/gtest.h>

#include "presentation/gui/GuiFieldTask.h"
#include "server/tasks/TaskManager.h"
#include "tests/presentation/PopupFixture.h"
#include "tests/support/LogCapture.h"

using namespace popup_test;

namespace {

class GuiFieldTaskTest : public PopupTest {};

TEST_F(GuiFieldTaskTest, AValueOpensItsPopupAtOnce) {
  Settings();
  GameObject* holder = GameObject::Create("holder");
  auto* field = holder->AddComponent<GuiFieldTask>();
  field->entityId = "details";
  field->SetValueToField(nullptr);
  EXPECT_EQ(manager->GetPopupInstanceCount(), 0);

  testing_support::LogCapture log;
  field->SetValueToField(gui_test::JsonValue(R"({"popupType":"POPUP_MESSAGE","popupId":"D","v":"hi"})"));
  ASSERT_EQ(manager->GetPopupInstanceCount(), 1);
  auto* popup = static_cast<GenericGuiPopup*>(manager->GetExistingPopup("POPUP_MESSAGE"));
  EXPECT_EQ(Received(popup->GetComponent<GuiPanel>()), "\"hi\"");
  EXPECT_TRUE(log.Contains("\"popupId\""));
  EXPECT_EQ(The::taskManager().Count(), 0) << "not handed to the task manager";
}

}  // namespace
