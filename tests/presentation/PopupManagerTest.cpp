// The popup manager and the popups: template mapping, the local and the server road, fullscreen hiding and
// reactivation, the show path's ticks, closing and its reports to the server, the back button, the popup
// state of the view, the count listener and the exit-city list.

#include <gtest/gtest.h>

#include "platform/core/Time.h"
#include "platform/ui/Graphic.h"
#include "presentation/gui/GuiList.h"
#include "presentation/input/InputController.h"
#include "presentation/popups/IngamePopupCountListener.h"
#include "presentation/ui/TweenPosition.h"
#include "server/requests/Anticipant.h"
#include "tests/presentation/PopupFixture.h"
#include "tests/support/LogCapture.h"

using namespace popup_test;

namespace {

// Delivers one full key stroke. BeginFrame takes in the queued press, the step lets the popups act
// on it, and the second BeginFrame takes in the release, so that the next call counts as a new
// press.
void PressEscape(testing_support::FramePump& pump) {
  platform::InputEvents::PressKey(platform::KeyCode::Escape);
  platform::Input::BeginFrame();
  pump.Step();
  platform::InputEvents::ReleaseKey(platform::KeyCode::Escape);
  platform::Input::BeginFrame();
}

TEST_F(PopupTest, TemplatesMapBySubTypeAndAliasSkippingInactiveAndDuplicates) {
  // Both extra templates are listed before Settings, because that call does the mapping. The
  // duplicate comes after TestMessage from SetUp, and the order of the list decides which of the
  // two keeps the type.
  Define({.name = "TestInactive", .subType = "POPUP_INACTIVE", .active = false});
  Define({.name = "TestDuplicate", .subType = "POPUP_MESSAGE", .aliases = {"POPUP_DUP_ALIAS"}});
  // Capturing starts before Settings, since the error about the duplicate is logged during the
  // mapping.
  testing_support::LogCapture log;
  Settings();
  EXPECT_TRUE(manager->ContainsPopupTemplate("POPUP_MESSAGE"));
  EXPECT_TRUE(manager->ContainsPopupTemplate("POPUP_HOST_ALIAS"));
  EXPECT_FALSE(manager->ContainsPopupTemplate("POPUP_INACTIVE")) << "an inactive template is skipped";
  EXPECT_FALSE(manager->ContainsPopupTemplate("POPUP_DUP_ALIAS")) << "the duplicate's aliases are not mapped";
  EXPECT_EQ(manager->GetPopupTypeNameFromSupportedOrType("POPUP_HOST_ALIAS"), "POPUP_HOST");
  // A name that no template supports comes back unchanged, so a caller can't tell from the result
  // alone whether it is mapped.
  EXPECT_EQ(manager->GetPopupTypeNameFromSupportedOrType("UNKNOWN"), "UNKNOWN");
  const auto errors = log.Texts(platform::LogType::Error);
  ASSERT_EQ(errors.size(), 1u) << "one error, for the duplicate only";
  // The message must name both the template that kept the type and the one turned away.
  EXPECT_NE(errors[0].find("TestMessage"), std::string::npos);
  EXPECT_NE(errors[0].find("TestDuplicate"), std::string::npos);
  EXPECT_EQ(manager->GetPopupInstanceCount(), 0) << "mapping wakes no popup";

  // The copy of the first template keeps the name.
  IngamePopupGeneral* popup = nullptr;
  // Build gives GuiPopupMessage to TestMessage and a plain GenericGuiPopup to TestDuplicate, so
  // the class of the copy shows which template was used.
  ASSERT_TRUE(manager->GetOrCreatePopup("POPUP_MESSAGE", popup));
  EXPECT_NE(popup->GetComponent<GuiPopupMessage>(), nullptr);
}

TEST_F(PopupTest, TheLocalRoadKeepsOnePopupPerTypeAndAliasesReachTheSubType) {
  Settings();
  auto state = WorldView();
  IngamePopupGeneral* first = nullptr;
  IngamePopupGeneral* second = nullptr;
  // The overload with neither id nor form is the local road. It finds an open popup by type, where
  // the server road goes by id.
  ASSERT_TRUE(manager->GetOrCreatePopup("POPUP_HOST_ALIAS", first));
  EXPECT_EQ(first->GetSubType(), "POPUP_HOST");
  EXPECT_EQ(first->transform()->parent(), popupsParent) << "placed under the popups' parent";
  // The alias and its subtype lead to the same instance, so this call creates nothing and the
  // count stays at 1.
  ASSERT_TRUE(manager->GetOrCreatePopup("POPUP_HOST", second));
  EXPECT_EQ(first, second);
  EXPECT_EQ(manager->GetPopupInstanceCount(), 1);
  // WorldView has to come before the first popup, because opening one replaces the state of the
  // view that exists at that moment.
  EXPECT_NE(std::dynamic_pointer_cast<GuiStatePopup>(view->guiState()), nullptr);

  testing_support::LogCapture log;
  manager->ShowPopup("POPUP_UNKNOWN");
  EXPECT_TRUE(log.Contains("Popup with type <POPUP_UNKNOWN> does not exist!"));
}

TEST_F(PopupTest, TheServerRoadRefillsByIdAndFillsOwnTypeOrAlias) {
  Settings();
  GenericGuiPopup* a = Open("POPUP_HOST", std::string("A"), Form("POPUP_HOST", "one"));
  ASSERT_NE(a, nullptr);
  auto* root = a->GetComponent<GuiPanel>();
  // The form's type equals the key of the root panel, so the root takes both the value and the id.
  EXPECT_EQ(root->serverId, "A") << "opened under its own type: the whole panel";
  EXPECT_EQ(Received(root), "\"one\"");
  // The nested panel has another key than the form's type and stays unfilled; "<nothing>" is what
  // its probe reports in that case.
  EXPECT_EQ(Received(Inner(a, "POPUP_INNER")), "<nothing>");

  EXPECT_EQ(Open("POPUP_HOST", std::string("A"), Form("POPUP_HOST", "two")), a) << "the same id refills";
  EXPECT_EQ(Received(root), "\"two\"");
  EXPECT_EQ(manager->GetPopupInstanceCount(), 1);

  // Opened under its alias, a copy fills only the panels that stand for the alias.
  Define({.name = "TestAliasHost", .subType = "POPUP_ALIASED", .aliases = {"POPUP_INNER"}, .innerPanels = {"POPUP_INNER"}});
  // TestAliasHost joined the list after the first mapping, so its alias POPUP_INNER is unknown
  // until the settings are built again.
  Settings();
  GenericGuiPopup* b = Open("POPUP_INNER", std::string("B"), Form("POPUP_INNER", "inner"));
  ASSERT_NE(b, nullptr);
  // Popup "A" also contains a POPUP_INNER panel, but the id "B" matches no open popup, so a new
  // copy is made from the template that has the alias.
  EXPECT_NE(b, a);
  EXPECT_EQ(Received(Inner(b, "POPUP_INNER")), "\"inner\"");
  // The id goes to the panel that took the form, here the nested one, and not to the root.
  EXPECT_EQ(Inner(b, "POPUP_INNER")->serverId, "B");
  EXPECT_EQ(Received(b->GetComponent<GuiPanel>()), "<nothing>");

  // Two absent ids are equal: the first server popup without id is found, whatever the type.
  GenericGuiPopup* local = Open("POPUP_MESSAGE", std::nullopt);
  EXPECT_EQ(manager->GetExistingPopup("POPUP_FULL", std::nullopt), local);
  EXPECT_EQ(manager->GetExistingPopup("POPUP_MESSAGE", std::string("")), nullptr) << "empty is not absent";
}

TEST_F(PopupTest, ARefusedInnerFillChangesNothing) {
  Settings();
  GenericGuiPopup* popup = Open("POPUP_HOST", std::string("A"), Form("POPUP_HOST", "one"));
  // POPUP_OTHER is neither the type of this popup, nor its alias, nor the key of its nested panel.
  // The call must return false and leave the value "one" and the id "A" in place, with no
  // half-finished change of the id alone.
  EXPECT_FALSE(popup->InitInnerPopupByFormData("POPUP_OTHER", std::string("Z"), Form("POPUP_OTHER", "no"), true));
  EXPECT_EQ(Received(popup->GetComponent<GuiPanel>()), "\"one\"");
  EXPECT_EQ(popup->GetComponent<GuiPanel>()->serverId, "A");
}

TEST_F(PopupTest, CopiesThatCannotBeServerPopupsOrPlacedAreReported) {
  // These two templates are written out by hand because Build attaches no popup class other than
  // GuiPopupMessage and GenericGuiPopup.
  platform::Template::Register("TestLocalOnly", [] {
    GameObject* root = platform::ui::CreateRect("TestLocalOnly", nullptr)->gameObject();
    root->AddComponent<LocalOnlyPopup>()->subTypeName = "POPUP_LOCAL";
    return root;
  });
  platform::Template::Register("TestNoParent", [] {
    GameObject* root = platform::ui::CreateRect("TestNoParent", nullptr)->gameObject();
    root->AddComponent<GuiPanel>()->entityId = "POPUP_ORPHAN";
    root->AddComponent<NoParentPopup>()->subTypeName = "POPUP_ORPHAN";
    return root;
  });
  // Define would build from a recipe, so the names registered above are listed directly. This must
  // happen before Settings, which maps them.
  manager->_templates.emplace_back("TestLocalOnly");
  manager->_templates.emplace_back("TestNoParent");
  Settings();
  testing_support::LogCapture log;

  IngamePopupGeneral* local = nullptr;
  EXPECT_TRUE(manager->GetOrCreatePopup("POPUP_LOCAL", local)) << "the local road takes any popup";
  GenericGuiPopup* server = nullptr;
  // The popup opened by the local road is still there. The server road makes a copy of its own,
  // finds the wrong class and closes that copy, so the count ends at 1 again.
  EXPECT_FALSE(manager->GetOrCreatePopup("POPUP_LOCAL", server, std::string("L"), Form("POPUP_LOCAL")));
  EXPECT_TRUE(log.Contains("Popup is not GenericGuiPopup"));
  EXPECT_EQ(manager->GetPopupInstanceCount(), 1) << "the server copy was closed";

  GenericGuiPopup* orphan = nullptr;
  // GetPopupParent returns null here, so placing fails. Unlike the copy of the wrong class, this
  // one is not closed, and the count goes from 1 to 2.
  EXPECT_FALSE(manager->GetOrCreatePopup("POPUP_ORPHAN", orphan, std::string("O"), Form("POPUP_ORPHAN")));
  EXPECT_TRUE(log.Contains("PopupManager: No UIRoot parent found for popup: TestNoParent"));
  EXPECT_EQ(manager->GetPopupInstanceCount(), 2) << "the orphan copy stays registered";
}

TEST_F(PopupTest, FullscreenPopupsHideEachOtherAndTheLastComesBackWithARefresh) {
  Settings();
  // The popup that refreshes is opened first, so that the later fullscreen popup can hide it and
  // its return can be observed.
  GenericGuiPopup* older = Open("POPUP_REFRESH", std::string("R"));
  GenericGuiPopup* message = Open("POPUP_MESSAGE", std::string("M"));
  EXPECT_TRUE(older->gameObject()->activeSelf()) << "a popup that is not fullscreen hides nothing";
  message->Close();
  EXPECT_TRUE(older->gameObject()->activeSelf()) << "nor does its closing reactivate anything";

  // Both popups are fullscreen, so showing this one switches the older one off without closing it:
  // it stays registered and can come back.
  GenericGuiPopup* newer = Open("POPUP_FULL", std::string("F"));
  EXPECT_FALSE(older->gameObject()->activeSelf());
  EXPECT_TRUE(newer->gameObject()->activeSelf());
  EXPECT_EQ(manager->GetLastVisiblePopup(), newer);
  newer->Close();
  EXPECT_TRUE(older->gameObject()->activeSelf()) << "reactivated";
  // Counts requests with exactly this path and body. Printed brings the expected JSON into the
  // same written form as the request, so spacing in the literals doesn't matter.
  auto count = [&](const std::string& path, const std::string& body) {
    int n = 0;
    for (const auto& request : fixture.server().Requests())
      if (request.Path() == path && request.BodyText() == wire_test::Printed(body)) ++n;
    return n;
  };
  // One refresh when the newer popup's show moved it to the top (before it hid the older one), one when it
  // closed; the exchanges may arrive in any order.
  EXPECT_TRUE(testing_support::LocalServerFixture::PumpUntil(pump, [&] {
    // Four requests are due: the closing reports of "M" and "F", and two refreshes of "R".
    return fixture.server().Requests().size() >= 4 && count("/rest/ui/popupClosed", R"({"popupId":"F"})") == 1 &&
           count("/rest/ui/popupClosed", R"({"popupId":"M"})") == 1 &&
           count("/rest/ui/panelRefresh", R"({"popupId":"R"})") == 2;
  }));
  // A few more frames give a surplus request time to arrive, so the exact count below can catch
  // it.
  pump.Step(5);
  EXPECT_EQ(fixture.server().Requests().size(), 4u);
}

TEST_F(PopupTest, ForEachInstanceWalksACopyAndActiveInstancesAreFoundByClass) {
  Settings();
  EXPECT_FALSE(PopupManager::IsActiveInstance<GuiPopupMessage>());
  Open("POPUP_MESSAGE", std::string("M"));
  Open("POPUP_HOST", std::string("H"));
  // The host was opened after the message, so the message is found although another popup is on
  // top.
  EXPECT_TRUE(PopupManager::IsActiveInstance<GuiPopupMessage>()) << "not only the last popup counts";
  EXPECT_FALSE(PopupManager::IsActiveInstance<GuiPopupExitCity>());

  int visited = 0;
  manager->ForEachInstance([&](IngamePopupGeneral* popup) {
    ++visited;
    // This empties the manager's own list during the walk. Iterating over that list directly would
    // break here; the copy still holds the second popup, so the callback runs twice.
    manager->CloseAll();
    return popup != nullptr;
  });
  EXPECT_EQ(visited, 2) << "every popup of the copy, though the first call closed them all";
  EXPECT_EQ(manager->GetPopupInstanceCount(), 0);
}

TEST_F(PopupTest, TheShowStartsAfterItsTicksAndSlidesInFromOneRootHeightAbove) {
  struct Case {
    int maxTicks;
    // Steps from StartAnimation to the start of the movement; 0 means that it starts within the
    // call.
    int framesBeforeStart;
  };
  Settings();
  // The show begins at y = height and ends at y = 0, the popup's resting place.
  const float height = GuiBase::GetUIRootHeight();
  for (const Case c : {Case{0, 0}, Case{4, 4}}) {
    SCOPED_TRACE(c.maxTicks);
    const std::string name = "TestTicks" + std::to_string(c.maxTicks);
    const std::string type = "POPUP_TICKS" + std::to_string(c.maxTicks);
    // Without the start binding, opening doesn't begin the show, so the test itself chooses the
    // moment from which steps are counted.
    Define({.name = name, .subType = type, .startBinding = false, .maxTicks = c.maxTicks});
    // The template was added inside the loop, so the list is mapped again in each round.
    Settings();
    GenericGuiPopup* popup = Open(type, type);
    EXPECT_FALSE(popup->PopupShown()) << "no start binding";
    popup->StartAnimation();
    EXPECT_TRUE(popup->PopupShown());
    auto* tween = popup->GetComponent<Engine::TweenPosition>();
    if (c.framesBeforeStart == 0) {
      ASSERT_NE(tween, nullptr) << "started within StartAnimation";
      EXPECT_FLOAT_EQ(tween->from.y, height);
    } else {
      EXPECT_FLOAT_EQ(popup->transform()->localPosition().y, height);
      // With 4 ticks, three steps still leave the popup waiting one root height above its place
      // with no tween on it. The step after that adds the tween.
      pump.Step(c.framesBeforeStart - 1);
      EXPECT_EQ(popup->GetComponent<Engine::TweenPosition>(), nullptr);
      pump.Step();
      ASSERT_NE(popup->GetComponent<Engine::TweenPosition>(), nullptr) << "in the fourth step";
    }
    EXPECT_FALSE(popup->canvasGroup()->interactable) << "buttons wait for the end of the movement";
    // Long enough for the whole movement, after which the popup rests at 0 and takes input again.
    pump.StepSeconds(0.4);
    EXPECT_FLOAT_EQ(popup->transform()->localPosition().y, 0.0f);
    EXPECT_TRUE(popup->canvasGroup()->interactable);
    // The tick count is not reset: a second start comes in the next step.
    popup->StartAnimation();
    pump.Step();
    EXPECT_TRUE(popup->tickPassed);
    // Closed and stepped once, so that the next round starts without this popup.
    popup->Close();
    pump.Step();
  }
}

TEST_F(PopupTest, AFastPopupTileMoveAtItsTargetStartsNothing) {
  const float width = GuiBase::GetUIRootWidth();
  // One tile of movement is a full root width to the left, with no vertical part.
  EXPECT_FLOAT_EQ(GuiSettings::GetPopupTilesXMovement(false), -width);
  EXPECT_FLOAT_EQ(GuiSettings::GetPopupTilesYMovement(false), 0.0f);
  GameObject* object = GameObject::Create("Tile");
  GuiSettings::SetStartPosition(object->transform(), 10.0f, 20.0f, 30.0f);
  // The x value is negated, y is measured down from the root height and z is dropped: (10, 20, 30)
  // becomes (-10, height - 20, 0).
  EXPECT_EQ(object->transform()->localPosition(), platform::Vector3(-10.0f, GuiBase::GetUIRootHeight() - 20.0f, 0.0f));

  // Puts the tile where a move by one tile ends, 1 * -width, so the call below has no distance to
  // cover.
  object->transform()->SetLocalPosition({-width, 0.0f, 0.0f});
  GuiSettings::StartTilesMove(object, 1, false, nullptr);
  EXPECT_EQ(object->GetComponent<Engine::TweenPosition>(), nullptr) << "at its target";
  GuiSettings::StartTilesMove(object, 2, false, nullptr);
  auto* tween = object->GetComponent<Engine::TweenPosition>();
  ASSERT_NE(tween, nullptr);
  // The target is the tile count times the movement, counted from zero and not from the present
  // position: 2 * -width, although the tile already stands at -width.
  EXPECT_FLOAT_EQ(tween->to.x, -2.0f * width);
  GuiSettings::StartTilesMove(object, 2, false, nullptr);
  EXPECT_FLOAT_EQ(tween->tweenFactor(), 0.0f) << "already heading there: not restarted";
}

TEST_F(PopupTest, ShownPopupsLieSideBySideWithTilesOn) {
  GuiSettings* settings = Settings();
  // Set before the first popup opens, so that both shows run with tiles on.
  settings->EnablePopupTiles = true;
  GenericGuiPopup* first = Open("POPUP_MESSAGE", std::string("1"));
  // Half a second covers the wait of 4 ticks and the movement, so the first popup is at rest
  // before the second one opens.
  pump.StepSeconds(0.5);
  GenericGuiPopup* second = Open("POPUP_HOST", std::string("2"));
  pump.StepSeconds(0.5);
  EXPECT_FLOAT_EQ(second->transform()->localPosition().x, 0.0f) << "the newest rests in place";
  // One newer popup is shown, so this one lies one tile away, at 1 * -width, while the newest
  // stays at 0.
  EXPECT_FLOAT_EQ(first->transform()->localPosition().x, -GuiBase::GetUIRootWidth());
}

TEST_F(PopupTest, ACloseClickWaitsForTheAnswerOfAnEarlierOne) {
  Settings();
  // The delay of 300 ms keeps the first click unanswered while the second popup is clicked.
  // Without it the answer might come too early for the wait to be seen.
  fixture.server().Script("rest/ui/buttonClick", [] {
    auto late = localserver::ScriptedAnswer::Json(R"({"_t":"TaskOk"})");
    late.delay = std::chrono::milliseconds(300);
    return late;
  }());
  GenericGuiPopup* first = Open("POPUP_MESSAGE", std::string("A"));
  GenericGuiPopup* second = Open("POPUP_HOST", std::string("B"));
  first->OnButtonClose();
  // The anticipant is reached through the class and shared by the popups, which is why a click on
  // "A" can hold back one on "B".
  EXPECT_TRUE(IngamePopup::anticipant()->IsAnticipating());
  second->OnButtonClose();
  EXPECT_TRUE(second->gameObject()->activeSelf()) << "ignored while the first click is unanswered";
  ASSERT_TRUE(testing_support::LocalServerFixture::PumpUntil(pump, [] { return !IngamePopup::anticipant()->IsAnticipating(); }));
  // With the first answer in, a click on "B" is accepted again. The chain button sends its own id,
  // buttonCloseChain, where the plain close sends buttonGoBack.
  second->OnButtonCloseChain();
  ASSERT_TRUE(testing_support::LocalServerFixture::PumpUntil(pump, [&] {
    // The clicks are two of these four requests. Waiting for the anticipant as well makes sure
    // that the last click has been answered before the requests are read.
    return fixture.server().Requests().size() >= 4 && !IngamePopup::anticipant()->IsAnticipating();
  }));
  std::vector<std::string> clicks;
  for (const auto& request : fixture.server().Requests())
    if (request.Path() == "/rest/ui/buttonClick") clicks.push_back(request.BodyText());
  // Two entries and not three: the ignored click on "B" sent nothing to the server.
  EXPECT_EQ(clicks, (std::vector<std::string>{wire_test::Printed(R"({"popupId":"A","buttonId":"buttonGoBack"})"),
                                              wire_test::Printed(R"({"popupId":"B","buttonId":"buttonCloseChain"})")}));
}

TEST_F(PopupTest, ClosingWithoutDestroyKeepsThePopupRegisteredAndSilent) {
  Define({.name = "TestKeep", .subType = "POPUP_KEEP", .destroyOnClose = false});
  Settings();
  GenericGuiPopup* popup = Open("POPUP_KEEP", std::string("K"));
  popup->Close();
  // A few frames give a destruction or a request time to take effect, had the closing started one.
  // The pointer stays usable below because the object is just switched off.
  pump.Step(3);
  EXPECT_FALSE(popup->gameObject()->activeSelf());
  EXPECT_EQ(manager->GetPopupInstanceCount(), 1);
  EXPECT_TRUE(fixture.server().Requests().empty()) << "no closing report";
}

TEST_F(PopupTest, ALocallyOpenedPopupReportsItsClosingWithAnEmptyBody) {
  Settings();
  IngamePopupGeneral* popup = nullptr;
  ASSERT_TRUE(manager->GetOrCreatePopup("POPUP_MESSAGE", popup));
  popup->Close();
  EXPECT_EQ(manager->GetPopupInstanceCount(), 0) << "unregistered at once";
  ASSERT_TRUE(AwaitRequests(1));
  EXPECT_EQ(fixture.server().Requests()[0].Path(), "/rest/ui/popupClosed");
  // The popup was opened without an id, so the report carries no "popupId". One opened by the
  // server as "M" reports {"popupId":"M"} instead.
  EXPECT_EQ(fixture.server().Requests()[0].BodyText(), wire_test::Printed("{}"));
}

TEST_F(PopupTest, OneBackPressClosesTheTopPopupOnly) {
  Settings();
  GenericGuiPopup* lower = Open("POPUP_MESSAGE", std::string("1"));
  GenericGuiPopup* upper = Open("POPUP_HOST", std::string("2"));
  // Six steps go past the default of 4 ticks, so both popups have begun their movement before the
  // key is pressed.
  pump.Step(6);
  // The refs turn null when their object is destroyed, so they can be read after the press, when
  // the raw pointer to the upper popup may dangle.
  platform::Ref<GenericGuiPopup> lowerRef(lower), upperRef(upper);
  PressEscape(pump);
  pump.Step();
  EXPECT_EQ(upperRef.get(), nullptr);
  EXPECT_NE(lowerRef.get(), nullptr);
  EXPECT_EQ(manager->GetPopupInstanceCount(), 1);

  testing_support::LogCapture log;
  lower->Close();
  pump.Step();
  // With both popups closed there is nothing left to act on, and the call logs this instead of
  // failing.
  IngamePopupGeneral::CloseLast();
  EXPECT_TRUE(log.Contains("No popups found!"));
}

TEST_F(PopupTest, TheBackButtonPassesByAPopupNotShownOrWithoutCloseButtons) {
  Define({.name = "TestNoStart", .subType = "POPUP_NOSTART", .startBinding = false});
  Settings();
  GenericGuiPopup* popup = Open("POPUP_NOSTART", std::string("N"));
  // The popup is registered but its show has not begun, so the press must neither close it nor
  // report it.
  PressEscape(pump);
  EXPECT_EQ(manager->GetPopupInstanceCount(), 1) << "never shown: the back button passes it by";

  popup->StartAnimation();
  // Once shown, the popup is a target for the back button. Taking away its close button leaves the
  // press no way to close it, which is logged.
  popup->CloseButton = nullptr;
  testing_support::LogCapture log;
  PressEscape(pump);
  EXPECT_TRUE(log.Contains("Unable to close via-Esc"));
  int escapes = 0;
  // An escape action takes the place of the missing close button, so the same press now runs the
  // action. The popup stays open, as the action doesn't close it.
  popup->SetOnEscapeAction([&] { ++escapes; });
  PressEscape(pump);
  EXPECT_EQ(escapes, 1);
  // The log names the copy, which carries the template's name with "(Clone)" added.
  EXPECT_TRUE(log.Contains("Executing on ESC command for TestNoStart(Clone)"));
}

TEST_F(PopupTest, TwoPopupsShareOneStateAndTheLastClosingBringsThePreviousBack) {
  Settings();
  auto world = WorldView();
  std::vector<std::string> changes;
  // Subscribed after WorldView, so the list starts empty and holds just the changes that the
  // popups cause.
  auto sub = EventManager::OnGuiStateChanged().Subscribe(this, [&](const std::shared_ptr<GuiState>& state) {
    changes.push_back(state ? std::string(state->TypeName()) : "none");
  });
  GenericGuiPopup* first = Open("POPUP_MESSAGE", std::string("1"));
  GenericGuiPopup* second = Open("POPUP_HOST", std::string("2"));
  auto popupState = std::dynamic_pointer_cast<GuiStatePopup>(view->guiState());
  ASSERT_NE(popupState, nullptr);
  // The state set before the first popup is kept here, and the second popup doesn't overwrite it
  // with the popup state itself.
  EXPECT_EQ(popupState->previousState, world);
  // The tap goes through the input controller, as one from the player would, and must not reach
  // the world state while the popup state is in place.
  GuiState::inputController()->Tap(platform::Vector2(10.0f, 10.0f));
  EXPECT_EQ(world->taps, 0) << "world input is blocked";

  first->Close();
  pump.Step();
  EXPECT_EQ(view->guiState(), popupState) << "a popup remains";
  second->Close();
  pump.Step();
  EXPECT_EQ(view->guiState(), world);
  EXPECT_EQ(world->inits, 2) << "initialised again on return";
  // Two changes for four events: the second opening and the first closing add none, because the
  // popup state is already there and still needed.
  EXPECT_EQ(changes, (std::vector<std::string>{"GuiStatePopup", "WorldState"}));
  // The handler refers to the local list of changes, so it must not outlive this test.
  EventManager::OnGuiStateChanged().UnSubscribe(this, sub);
}

TEST_F(PopupTest, AStateSetWhilePopupsAreOpenStaysWhenTheyClose) {
  Settings();
  WorldView();
  GenericGuiPopup* popup = Open("POPUP_MESSAGE", std::string("1"));
  auto taskState = std::make_shared<WorldState>();
  // Replaces the popup state while the popup is still open. The closing below must then leave this
  // state alone and not bring back the one from WorldView.
  view->SetGuiState(taskState);
  popup->Close();
  pump.Step();
  EXPECT_EQ(view->guiState(), taskState);
}

TEST_F(PopupTest, ThePopupListenerFollowsEveryStateChange) {
  WorldView();
  // Created after WorldView, so the setting of the world state isn't among the recorded calls.
  auto* listener = GameObject::Create("Listener")->AddComponent<GuiStateChangeListenerPopups>();
  std::vector<std::string> calls;
  listener->_onActivate = [&] { calls.push_back("on"); };
  listener->_onDeactivate = [&] { calls.push_back("off"); };
  auto world = view->guiState();
  view->SetGuiState(std::make_shared<GuiStatePopup>(world));
  view->SetGuiState(world);
  // A null state counts as one without popups. Repeats are not filtered either: the last three
  // changes all lead to "off", and each of them calls the handler.
  view->SetGuiState(nullptr);
  view->SetGuiState(world);
  EXPECT_EQ(calls, (std::vector<std::string>{"on", "off", "off", "off"}));
}

TEST_F(PopupTest, TheCountListenerMovesItsObjectOutWhilePopupsExist) {
  // Without the start binding the popups exist but never begin their show, which separates the two
  // numbers: 0 visible, 2 in all.
  Define({.name = "TestNoStart", .subType = "POPUP_NOSTART", .startBinding = false});
  Settings();
  GenericGuiPopup* a = Open("POPUP_NOSTART", std::string("1"));
  Open("POPUP_NOSTART", std::string("2"));
  GameObject* moved = GameObject::Create("Moved");
  platform::Text* label = platform::ui::CreateLabel("Counts", nullptr, {100.0f, 20.0f}, "");
  platform::Ref<IngamePopupCountListener> listener;
  {
    // Object and label are set before the listener wakes at the end of the scope. It writes its
    // first text then, so the label can be checked without a step.
    platform::detail::BuildScope dormant;
    listener = GameObject::Create("Listener")->AddComponent<IngamePopupCountListener>();
    listener->enableDisableObject = moved;
    listener->label = label;
  }
  EXPECT_EQ(label->text, "Visible:0 - all:2") << "no popup has begun its show";
  // The flag follows the number of registered popups and not the number shown, so it is false
  // although nothing is visible yet.
  EXPECT_FALSE(listener->visible);
  pump.StepSeconds(0.5);
  EXPECT_FLOAT_EQ(moved->transform()->localPosition().x, GuiBase::GetUIRootWidth()) << "one width to the right";
  a->Close();
  // Gives the object time to move, had the listener wrongly called it back with one popup still
  // open.
  pump.StepSeconds(0.5);
  EXPECT_EQ(label->text, "Visible:0 - all:1");
  EXPECT_FALSE(listener->visible) << "one popup remains";
  manager->CloseAll();
  pump.StepSeconds(0.5);
  EXPECT_TRUE(listener->visible);
  EXPECT_FLOAT_EQ(moved->transform()->localPosition().x, 0.0f);
}

TEST_F(PopupTest, TheExitCityTogglesSwitchItsListAndARefillKeepsTheChoice) {
  platform::Template::Register("TestCityItem", [] {
    GameObject* item = GameObject::Create("City");
    // The probe takes the value of one city, so the rows can be compared as text.
    gui_test::GuiSceneTest::Add<gui_test::ProbeField>(item, "");
    return item;
  });
  platform::Template::Register("TestExitCity", [] {
    GameObject* root = platform::ui::CreateRect("TestExitCity", nullptr)->gameObject();
    root->AddComponent<GuiPanel>()->entityId = "POPUP_EXIT_CITY";
    GameObject* listObject = GameObject::Create("Cities");
    listObject->transform()->SetParent(root->transform(), false);
    auto* list = listObject->AddComponent<GuiList>();
    // The forms below have no "cityList" entry. The popup gives this list either "myCities" or
    // "allyCities", depending on the toggles.
    list->entityId = "cityList";
    list->templateItemSource = platform::Template("TestCityItem");
    auto* popup = root->AddComponent<GuiPopupExitCity>();
    popup->subTypeName = "POPUP_EXIT_CITY";
    popup->cityList = list;
    return root;
  });
  manager->_templates.emplace_back("TestExitCity");
  Settings();
  // Both arguments go into the form as raw JSON, so each must be a complete array.
  auto form = [](const char* mine, const char* allies) {
    return wire_test::WireForms()[0].fromJson(std::string(R"({"popupType":"POPUP_EXIT_CITY","myCities":)") + mine +
                                              R"(,"allyCities":)" + allies + "}");
  };
  auto shown = [](GuiPopupExitCity* popup) {
    std::vector<std::string> out;
    // A row that is null or switched off isn't counted as shown, so the result doesn't depend on
    // how the list handles rows it no longer needs.
    for (const auto& field : popup->cityList->fields)
      if (field.get() != nullptr && field->gameObject()->activeSelf())
        out.push_back(static_cast<gui_test::ProbeField*>(field.get())->last());
    return out;
  };
  auto* popup = static_cast<GuiPopupExitCity*>(Open("POPUP_EXIT_CITY", std::string("E"), form(R"(["a"])", R"(["b","c"])")));
  // A fresh popup begins with the player's own cities.
  EXPECT_EQ(shown(popup), (std::vector<std::string>{"\"a\""}));
  popup->OnAllyCitiesToggle(true);
  EXPECT_EQ(shown(popup), (std::vector<std::string>{"\"b\"", "\"c\""}));
  // Because a call with false changes nothing, it doesn't matter whether a toggle pair reports the
  // one switched off before or after the one switched on.
  popup->OnOwnCitiesToggle(false);
  EXPECT_EQ(shown(popup), (std::vector<std::string>{"\"b\"", "\"c\""})) << "switching off does nothing";
  // The id "E" is already open, so the same popup is refilled and the pointer from above stays
  // valid.
  Open("POPUP_EXIT_CITY", std::string("E"), form(R"(["x"])", R"(["y"])"));
  EXPECT_EQ(shown(popup), (std::vector<std::string>{"\"y\""})) << "the refill keeps the allies' list";
  popup->OnOwnCitiesToggle(true);
  // The new form is kept whole, so switching back shows "x" from the refill and not "a" from the
  // first form.
  EXPECT_EQ(shown(popup), (std::vector<std::string>{"\"x\""}));

  // Opened locally there is no form data: the toggles fill the list with no value.
  popup->formData = nullptr;
  // With no form data the list must end up empty, without rows left over from "x".
  popup->OnAllyCitiesToggle(true);
  EXPECT_TRUE(shown(popup).empty());
}

}  // namespace
