// The chat window: its tabs follow the registered channels, its list follows the selected channel's lines
// (also across a channel the server sends again), sending goes out trimmed and waits for its answer, and
// the drag handle resizes without toggling the panel.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/models/ArmyUnitEntry.h"
#include "platform/Text.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/ui/InputField.h"
#include "presentation/ui/UIRepositioner.h"
#include "presentation/views/View.h"
#include "presentation/ui/ChatResizeButton.h"
#include "tests/data/WireForms.h"
#include "tests/social/ChatFixture.h"
#include "tools/localserver/demo/DemoWorldChat.h"

namespace {

using chat_test::Channel;
using chat_test::File;
using chat_test::Say;
using Texts = std::vector<std::string>;

// Gives these tests their own suite name; set-up and helpers are inherited.
class ChatWindow : public chat_test::ChatWindowTest {};

// A current view whose interface root is the chat's canvas, as the city view's is.
class CanvasView : public View {
 public:
  ENGINE_TYPE_NAME(CanvasView)
  ViewKind GetViewKind() const override { return ViewKind::Menu; }
};

// Covers channels registered before the window opens as well as those that arrive while it is
// open.
TEST_F(ChatWindow, TabsFollowTheChannelsAndTheFirstIsSelected) {
  Channel(1, "GLOBAL", "World");
  Channel(2, "CITY_TACTICS");
  OpenWindow();
  EXPECT_EQ(TabTitles(), (Texts{"World", "Tactics"}));
  EXPECT_EQ(window->SelectedChatId(), 1);

  // A later channel only adds a tab; one sent again with a new title keeps its tab and title.
  Channel(3, "GLOBAL");
  Channel(1, "GLOBAL", "Renamed");
  // Channel 3 has no title and takes the GLOBAL translation, "Everyone". The re-sent channel 1
  // adds no fourth tab, and its new title does not show.
  EXPECT_EQ(TabTitles(), (Texts{"World", "Tactics", "Everyone"}));
  EXPECT_EQ(window->SelectedChatId(), 1);

  // Without tabs, the next channel to appear is selected again.
  window->ClearTabs();
  // An id of 0 stands for no selection.
  EXPECT_EQ(window->SelectedChatId(), 0);
  Channel(4, "GLOBAL", "Guild");
  EXPECT_EQ(window->SelectedChatId(), 4);
}

TEST_F(ChatWindow, TheListShowsOnlyTheSelectedChannelInFilingOrder) {
  Channel(1, "GLOBAL", "World");
  Channel(2, "GLOBAL", "Guild");
  // Filed before there is a window, so it raises its event with no list to hear it. The list can
  // show it only by reading the channel's stored lines on opening.
  File(Say(1, 1, "before the window"));
  OpenWindow();
  EXPECT_EQ(Lines(), (Texts{"before the window"}));

  // Ids count per channel: id 1 is in use in chat 1 already and must not clash with this line in
  // chat 2.
  File(Say(1, 2, "guild one"));
  File(Say(2, 2, "guild two"));
  File(Say(2, 1, "world two"));
  EXPECT_EQ(Lines(), (Texts{"before the window", "world two"}));

  // The guild lines were filed while another tab was selected; the click has to fetch them from
  // their channel.
  Click(Tab(2));
  EXPECT_EQ(Lines(), (Texts{"guild one", "guild two"}));
  Click(Tab(1));
  EXPECT_EQ(Lines(), (Texts{"before the window", "world two"}));
}

// Sending a channel again puts a new object in the registry, so both the stored lines and the
// window's link to the channel must carry over to it.
TEST_F(ChatWindow, AChannelSentAgainKeepsItsHistory) {
  Channel(1, "GLOBAL", "World");
  Channel(2, "GLOBAL", "Guild");
  OpenWindow();
  File(Say(1, 1, "one"));
  // Unchanged and changed re-sends: both replace the registered object.
  Channel(1, "GLOBAL", "World");
  // Filed into the replacement object; it shows only if the window still follows the chat after
  // the swap.
  File(Say(2, 1, "two"));
  Channel(1, "GLOBAL", "World again");
  File(Say(3, 1, "three"));
  EXPECT_EQ(Lines(), (Texts{"one", "two", "three"}));
  // Leaving the tab and coming back rebuilds the list from the stored lines, which shows that the
  // history itself was kept and not just the views already on screen.
  Click(Tab(2));
  Click(Tab(1));
  EXPECT_EQ(Lines(), (Texts{"one", "two", "three"}));
  EXPECT_EQ(TabTitles()[0], "World");
}

TEST_F(ChatWindow, EditsChangeTheirLineInPlace) {
  Channel(1, "GLOBAL", "World");
  OpenWindow();
  File(Say(1, 1, "first"));
  File(Say(2, 1, "second"));
  File(Say(1, 1, "first, edited", true));
  EXPECT_EQ(Lines(), (Texts{"first, edited", "second"}));
  // An edit of a line never stored is filed as a new line, so it shows.
  File(Say(9, 1, "late edit", true));
  EXPECT_EQ(Lines(), (Texts{"first, edited", "second", "late edit"}));
  // The same id twice without edit shows twice; an edit then changes both views of that id.
  File(Say(2, 1, "second again"));
  // Two views now carry id 2. Both take the new text, and neither moves from its place.
  File(Say(2, 1, "second, edited", true));
  EXPECT_EQ(Lines(), (Texts{"first, edited", "second, edited", "late edit", "second, edited"}));
}

TEST_F(ChatWindow, AKindWithoutRecordIsNotShownAndAWrongKindShowsNothing) {
  Channel(1, "GLOBAL", "World");
  OpenWindow();
  // The first template is the one for text lines; the templates for the other kinds stay.
  list()._chatMessageTemplates.erase(list()._chatMessageTemplates.begin());  // no view for text lines
  File(Say(1, 1, "unseen"));
  File(R"({"_t":"TaskChatDemolishBuildingReport","commander":{"name":"Ann"},"id":2,"chatId":1})");
  EXPECT_EQ(Lines(), (Texts{"[12:00:00] <color=#208020FF>Ann</color> razed"}));

  // A view handed a line of another kind names both and keeps its text.
  auto* view = list()._scrollContent->GetChild(0)->gameObject()->GetComponent<UI_Chat_DemolishBuildingReport>();
  // The text line made no view, so the first child is already the demolition report.
  ASSERT_NE(view, nullptr);
  // Both calls must leave the shown text alone and only write to the log.
  view->SetMessage(TaskChatMessageAbstract::DeserializeJson(chat_test::Json(Say(3, 1, "wrong"))));
  view->SetMessage(nullptr);
  EXPECT_EQ(Lines(), (Texts{"[12:00:00] <color=#208020FF>Ann</color> razed"}));
  EXPECT_TRUE(log.Contains("expected chat message of type TaskChatDemolishBuildingReport, but received TaskChatMessage"));
  EXPECT_TRUE(log.Contains("null chat message"));
}

// Follows one message from the input to the shown line, after two attempts that must not reach the
// server. The single request counted near the end covers those two as well.
TEST_F(ChatWindow, SendingGoesOutTrimmedAndTheLineComesBackWithTheAnswer) {
  // Makes the local server answer a sent message with a line for the chat.
  localserver::DemoWorldChat::Script(fixture.server());
  OpenWindow();
  platform::InputField& input = *list()._input.get();
  platform::Button& send = *list()._buttonSubmit.get();

  // No chat selected: an error, nothing sent, the text kept.
  input.SetText("nobody hears");
  send.onClick.Invoke();
  EXPECT_TRUE(log.Contains("Chat.OnButtonSubmit: trying to send a message, but chat is not selected"));
  EXPECT_EQ(input.text(), "nobody hears");

  Channel(1, "GLOBAL", "World");
  // Blanks: nothing sent, the input cleared.
  input.SetText(" \t \n");
  send.onClick.Invoke();
  EXPECT_EQ(input.text(), "");
  // Nothing was sent, so there is no answer to wait for and the button must not be locked.
  EXPECT_TRUE(send.IsInteractable());

  input.SetText("  hello <b>there</b>  ");
  send.onClick.Invoke();
  EXPECT_EQ(input.text(), "");
  // The button stays locked until the answer arrives, which holds back a second send in the
  // meantime.
  EXPECT_FALSE(send.IsInteractable());
  EXPECT_TRUE(Lines().empty());  // nothing is shown before the server files it
  // Pumps frames until the answer has been handled and the button is free again.
  ASSERT_TRUE(testing_support::LocalServerFixture::PumpUntil(pump, [&] { return send.IsInteractable(); }));
  const auto sent = fixture.server().Requests();
  ASSERT_EQ(sent.size(), 1u);
  // Only the outer blanks are gone. The markup travels as typed and is escaped when the line is
  // shown, not when it is sent.
  EXPECT_EQ(sent[0].BodyText(), wire_test::Printed(R"({"chatId":1,"message":"hello <b>there</b>"})"));
  const std::string escaped = platform::RichText::Escape("hello <b>there</b>");
  EXPECT_EQ(Lines(), (Texts{"<color=#208020FF>You</color>: " + escaped}));
}

TEST_F(ChatWindow, TheButtonComesBackAfterATransportFailure) {
  // Two closed connections are scripted, so that a second attempt, if the sender makes one, fails
  // as well.
  for (int i = 0; i < 2; ++i)
    fixture.server().Script("/rest/chat/addText", localserver::ScriptedAnswer::CloseWithoutAnswer());
  Channel(1, "GLOBAL", "World");
  OpenWindow();
  list()._input->SetText("lost");
  list()._buttonSubmit->onClick.Invoke();
  EXPECT_FALSE(list()._buttonSubmit->IsInteractable());
  ASSERT_TRUE(
      testing_support::LocalServerFixture::PumpUntil(pump, [&] { return list()._buttonSubmit->IsInteractable(); }));
  // Lines come only from the server, so a failed send leaves nothing in the list.
  EXPECT_TRUE(Lines().empty());
}

// Files a report with two troops on each side, then an edit with no attacker and a single
// defending troop. Whatever the first version showed and the second lacks must be gone.
TEST_F(ChatWindow, ACombatReportEditReplacesItsTiles) {
  Channel(1, "CITY_TACTICS");
  OpenWindow();
  const std::string army = R"({"name":"<b>Guard","troops":{"knight":{"key":"knight","size":30,"damage":12.5,"lost":4},)"
                           R"("hero":{"key":"hero","size":1,"damage":3,"lost":1}}})";
  File(R"({"_t":"TaskChatCombatReport","date":47109000,"count":2,"attacker":)" + army + R"(,"defender":)" + army +
       R"(,"id":5,"chatId":1})");
  File(R"({"_t":"TaskChatCombatReport","date":47110000,"count":3,"defender":{"name":"Wall","troops":)"
       R"({"archer":{"key":"archer","size":6,"damage":0.5,"lost":2}}},"id":5,"chatId":1,"edit":true})");
  pump.Step();  // replaced tiles are gone at the end of the frame
  auto* view = list()._scrollContent->GetChild(0)->gameObject()->GetComponent<UI_Chat_CombatReport>();
  ASSERT_NE(view, nullptr);
  // The edit reuses the line's view; it does not add a second one.
  EXPECT_EQ(list()._scrollContent->childCount(), 1);
  // 47110000 ms is 13:05:10, one second after the first version.
  EXPECT_EQ(view->uiTextDate->text, "1:05:10");
  EXPECT_EQ(view->uiTextAttack->text, "Attack");
  // The edit has no attacker, so the name "<b>Guard" from the first version must be cleared, not
  // left standing.
  EXPECT_EQ(view->uiArmyNameAttacker->text, "");
  EXPECT_EQ(view->uiArmyNameDefender->text, "Wall");
  EXPECT_EQ(view->uiTextCount->text, "3");
  EXPECT_EQ(view->uiTroopsAttacker->childCount(), 0);
  ASSERT_EQ(view->uiTroopsDefender->childCount(), 1);
  auto* tile = view->uiTroopsDefender->GetChild(0)->gameObject()->GetComponent<TroopsPreview>();
  EXPECT_EQ(tile->uiTextKilledUnitsCount->text, "2");
  EXPECT_EQ(tile->uiTextDamageCount->text, "0.5");
  EXPECT_FALSE(tile->uiTextUnitsCount->gameObject()->activeSelf());
  // Two of six troops were lost, so the mark for a wiped out troop stays hidden.
  EXPECT_FALSE(tile->uiMarkKilledAll->gameObject()->activeSelf());
}

// Gives both sides the same record, so that differences between their tiles come from the side
// alone: the attacker's tile shows the unit count, the defender's shows losses and damage.
TEST_F(ChatWindow, TroopTilesOfBothSides) {
  Channel(1, "CITY_TACTICS");
  OpenWindow();
  struct Case {
    const char* record;
    const char* lost;
    const char* damage;
    bool killedAll;
  };
  // The mark appears when the losses equal the size: 4 of 30 does not show it, 4 of 4 does, and so
  // does 0 of 0. Missing damage reads "0".
  const Case cases[] = {
      {R"({"key":"knight","size":30,"damage":12.5,"lost":4})", "4", "12.5", false},
      {R"({"key":"knight","size":4,"damage":3,"lost":4})", "4", "3", true},
      {R"({"key":"knight","size":0,"lost":0})", "0", "0", true},
  };
  for (const Case& c : cases) {
    const std::string army = std::string(R"({"troops":{"t":)") + c.record + "}}";
    // The id stays the same with edit set, so the first round files a new line and later rounds
    // replace it; child 0 is the report in each round.
    File(R"({"_t":"TaskChatCombatReport","attacker":)" + army + R"(,"defender":)" + army +
         R"(,"id":1,"chatId":1,"edit":true})");
    // Lets the tiles of the round before disappear, so that the first child below is the new one.
    pump.Step();
    auto* view = list()._scrollContent->GetChild(0)->gameObject()->GetComponent<UI_Chat_CombatReport>();
    auto* attacker = view->uiTroopsAttacker->GetChild(0)->gameObject()->GetComponent<TroopsPreview>();
    auto* defender = view->uiTroopsDefender->GetChild(0)->gameObject()->GetComponent<TroopsPreview>();
    EXPECT_TRUE(attacker->uiTextUnitsCount->gameObject()->activeSelf());
    EXPECT_FALSE(attacker->uiTextKilledUnitsCount->gameObject()->activeSelf());
    EXPECT_FALSE(attacker->uiTextDamageCount->gameObject()->activeSelf());
    EXPECT_FALSE(attacker->uiMarkKilledAll->gameObject()->activeSelf());
    EXPECT_EQ(defender->uiTextKilledUnitsCount->text, c.lost) << c.record;
    EXPECT_EQ(defender->uiTextDamageCount->text, c.damage) << c.record;
    EXPECT_EQ(defender->uiMarkKilledAll->gameObject()->activeSelf(), c.killedAll) << c.record;
  }
  // Army names are shown as typed.
  auto* view = list()._scrollContent->GetChild(0)->gameObject()->GetComponent<UI_Chat_CombatReport>();
  EXPECT_FALSE(view->uiArmyNameAttacker->supportRichText);
}

TEST_F(ChatWindow, TheKillFeedLinesAndHeader) {
  platform::GameObject* object = platform::GameObject::Create("KillFeed");
  auto* feed = object->AddComponent<UI_Chat_Element_KillFeed>();
  // The component is created bare, so the test supplies the label and header image it writes to.
  feed->_textContent = platform::ui::CreateLabel("Text", object->transform(), {200, 40}, "");
  feed->_headerBackground = platform::ui::CreateImage("Header", object->transform(), {200, 10});
  auto record = std::make_shared<UnitsKilledModel>();
  record->unitsLost = Wire::NewList<std::shared_ptr<ArmyUnitEntry>>();
  record->unitsLost->push_back(std::make_shared<ArmyUnitEntry>("A", 12));
  // A null entry is skipped and leaves no blank line in the text.
  record->unitsLost->push_back(nullptr);
  record->unitsLost->push_back(std::make_shared<ArmyUnitEntry>("B", 3));
  record->unitsLost->push_back(std::make_shared<ArmyUnitEntry>("long", 123456789));
  struct Case {
    AttitudeKind attitude;
    platform::Color32 colour;
  };
  const platform::Color32 unchanged = platform::Color32(feed->_headerBackground->color);
  // Neutral comes first because it must leave the header's starting colour alone, which can be
  // seen only before another attitude has painted it. Mixed is expected in the same colour as
  // Ally.
  for (const Case& c : {Case{AttitudeKind::Neutral, unchanged}, Case{AttitudeKind::Owner, {51, 2, 2, 255}},
                        Case{AttitudeKind::Enemy, {0, 56, 10, 255}}, Case{AttitudeKind::Ally, {20, 62, 99, 255}},
                        Case{AttitudeKind::Mixed, {20, 62, 99, 255}}}) {
    record->att = c.attitude;
    feed->SetElement(record);
    const platform::Color32 shown(feed->_headerBackground->color);
    EXPECT_EQ(shown.r, c.colour.r) << static_cast<int>(c.attitude);
    EXPECT_EQ(shown.g, c.colour.g) << static_cast<int>(c.attitude);
    EXPECT_EQ(shown.b, c.colour.b) << static_cast<int>(c.attitude);
  }
  // After one space the number is padded to 14 columns, so the names line up: "12" takes 12
  // blanks, "3" takes 13 and "123456789" takes 5.
  EXPECT_EQ(feed->_textContent->text, " 12" + std::string(12, ' ') + "A\n 3" + std::string(13, ' ') + "B\n 123456789" +
                                          std::string(5, ' ') + "long");
  // A null record empties the text instead of leaving the old entries.
  feed->SetElement(nullptr);
  EXPECT_EQ(feed->_textContent->text, "");
}

// First calls the handle's pointer methods directly to find the limit between click and drag, then
// performs a real drag through scripted mouse input.
TEST_F(ChatWindow, TheHandleClicksOnlyOnAShortPressAndADragResizesWithoutToggling) {
  platform::HeadlessBackend backend{platform::BackendOptions{1280, 720}};
  Channel(1, "GLOBAL", "World");
  OpenWindow();
  auto* handle = dynamic_cast<ChatResizeButton*>(canvas->gameObject()->GetComponentInChildren<ChatResizeButton>());
  ASSERT_NE(handle, nullptr);
  UIRepositioner* panel = canvas->gameObject()->GetComponentInChildren<UIRepositioner>();
  ASSERT_NE(panel, nullptr);

  // Released 9 pixels from the press: a click (the panel toggles); 10 pixels: none.
  int releases = 0;
  auto onMouseUp = handle->_onMouseUp;
  // Wraps the handler already set, so that releases are counted while the panel still reacts as
  // before.
  handle->_onMouseUp = [&] { ++releases; if (onMouseUp) onMouseUp(); };
  for (const auto& [distance, toggles] : {std::pair{9.0f, true}, std::pair{10.0f, false}}) {
    const bool wasOpen = panel->isOpen();
    platform::PointerEventData press;
    press.position = {100, 100};
    press.pressPosition = {100, 100};
    handle->OnPointerDown(press);
    platform::PointerEventData release = press;
    release.position = {100 + distance, 100};
    handle->OnPointerUp(release);
    handle->OnPointerClick(release);
    EXPECT_EQ(panel->isOpen() != wasOpen, toggles) << distance;
    // The count is not reset between the two presses: still 1 after the second means that the 10
    // pixel release did not call the handler.
    EXPECT_EQ(releases, 1) << distance;
  }
  if (!panel->isOpen()) panel->Open();
  // Gives the opening panel time to settle, so that the width measured below is not taken halfway.
  for (int i = 0; i < 60; ++i) pump.Step();

  // A drag through the event system: per frame deltas widen the panel; ending on the handle toggles nothing.
  {
    platform::detail::BuildScope scope;
    platform::GameObject::Create("view")->AddComponent<CanvasView>()->uiRoot = canvas;
  }
  pump.Step();
  auto at = platform::InputScript::ScreenCentre(*handle->gameObject());
  ASSERT_TRUE(at);
  const float width = panel->_group->rect().width;
  // The pointer moves in one frame and presses in the next, so that it is already over the handle
  // when the button goes down.
  platform::InputEvents::MoveMouse(*at);
  pump.Step();
  platform::InputEvents::PressMouseButton(0);
  pump.Step();
  EXPECT_TRUE(handle->mousePressed);
  // Three steps of 4 pixels, one per frame, make 12 in all. That is beyond the click limit, so the
  // release must not toggle the panel.
  for (int step = 1; step <= 3; ++step) {
    platform::InputEvents::MoveMouse({at->x + 4.0f * step, at->y});
    pump.Step();
  }
  platform::InputEvents::ReleaseMouseButton(0);
  pump.Step();
  pump.Step();
  EXPECT_TRUE(panel->isOpen());
  // Checks only that the panel grew, not by how much.
  EXPECT_GT(panel->_group->rect().width, width);
}

}  // namespace
