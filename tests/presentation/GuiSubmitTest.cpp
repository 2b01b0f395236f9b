// Submits against the scripted local server: the exact path, query and body of panel submits and button
// clicks, bubbling to the panel with a server id, the root's empty id, a container-less button, the shared
// anticipant that blocks every panel until the answer (also after a failed or timed-out exchange), and a
// panel filled from a server answer that submits back while the fill itself sends nothing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/json/FormValue.h"
#include "server/ServerManager.h"
#include "server/net/TransportSettings.h"
#include "server/net/WWWRequest.h"
#include "server/requests/PanelRequests.h"
#include "tests/presentation/GuiServerFixture.h"
#include "tests/support/LogCapture.h"

using namespace gui_test;
using localserver::ScriptedAnswer;
using platform::GameObject;
using testing_support::LocalServerFixture;

namespace {

// Builds small panel trees, submits them by button click or direct call, and compares what the
// local server received with exact strings. Where a click drives the submit, the order matters:
// build the tree, initialise the root panel, step the pump so the button hooks its control, click,
// then wait for the answer before reading the requests. One anticipant is shared by the panels and
// stays up while an exchange runs, so a test has to see one submit answered before the next can go
// out.
class GuiSubmitTest : public GuiServerTest {};

TEST_F(GuiSubmitTest, SubmitsCarryTheirExactPathQueryAndBody) {
  struct Case {
    const char* name;
    // Takes the test as a parameter because the lambdas capture nothing, yet need the fixture's
    // SubmitButton. It returns the button to click, which need not sit on the root.
    std::function<GuiButtonSubmit*(GuiSubmitTest&)> build;
    const char* target;
    const char* body;
  };
  // The last argument of SubmitButton picks the route inside a panel: false posts to buttonClick
  // with both ids in the body, true posts to panelSubmit with the ids in the query and again after
  // the collected values.
  const Case cases[] = {
      {"a button click in a popup panel",
       [](GuiSubmitTest& t) {
         GameObject* top = Node(nullptr, "Popup");
         Add<GuiPanel>(top, "POPUP_A")->serverId = "P";
         return t.SubmitButton(top, "ok", false);
       },
       "/rest/ui/buttonClick", R"({"popupId":"P","buttonId":"ok"})"},
      {"a panel submit with its values, the query percent-encoded",
       [](GuiSubmitTest& t) {
         GameObject* top = Node(nullptr, "Popup");
         // The space and the ampersand would break the query if sent raw, so they arrive there as
         // %20 and %26, while the JSON body keeps "P 1&" unchanged.
         Add<GuiPanel>(top, "POPUP_A")->serverId = "P 1&";
         Field<EditableProbe>(top, "name")->give = Text("Ann");
         return t.SubmitButton(top, "ok", true);
       },
       "/rest/ui/panelSubmit?popupId=P%201%26&buttonId=ok",
       R"({"name":"Ann","popupId":"P 1&","buttonId":"ok"})"},
      {"bubbling from a nested panel without id to the one with an id",
       [](GuiSubmitTest& t) {
         GameObject* top = Node(nullptr, "Popup");
         Add<GuiPanel>(top, "POPUP_A")->serverId = "P";
         GameObject* nested = Node(top, "Nested");
         Add<GuiPanel>(nested, "army");
         // The value is collected under its own panel's name, giving "army":{"size":"12"},
         // although the id in the request comes from the outer panel.
         Field<EditableProbe>(nested, "size")->give = Text("12");
         return t.SubmitButton(nested, "go", true);
       },
       "/rest/ui/panelSubmit?popupId=P&buttonId=go",
       R"({"army":{"size":"12"},"popupId":"P","buttonId":"go"})"},
      {"a root panel without id, nothing collected",
       [](GuiSubmitTest& t) {
         GameObject* top = Node(nullptr, "Popup");
         Add<GuiPanel>(top, "POPUP_A");
         // No value is given to this field, so its name is missing from the body instead of
         // appearing as null or empty.
         Field<EditableProbe>(top, "silent");
         return t.SubmitButton(top, "ok", true);
       },
       "/rest/ui/panelSubmit?popupId=&buttonId=ok", R"({"popupId":"","buttonId":"ok"})"},
      {"a button renamed by its value",
       [](GuiSubmitTest& t) {
         GameObject* top = Node(nullptr, "Popup");
         Add<GuiPanel>(top, "POPUP_A")->serverId = "P";
         GuiButtonSubmit* button = t.SubmitButton(top, "ok", false);
         button->SetValueToField(Text("accept"));
         return button;
       },
       "/rest/ui/buttonClick", R"({"popupId":"P","buttonId":"accept"})"},
      {"a button without container",
       [](GuiSubmitTest& t) { return t.SubmitButton(Node(nullptr, "Loose"), "solo", false); },
       "/rest/ui/panelSubmit?popupId=&buttonId=solo", R"({"buttonId":"solo"})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this the requests of earlier cases would still count, and both the wait for one
    // answer and sent[0] would refer to the wrong case.
    fixture.server().ClearRequests();
    GuiButtonSubmit* button = c.build(*this);
    GameObject* root = button->transform()->root()->gameObject();
    // The "Loose" root carries no panel, hence the check. That case also asks for false but still
    // ends at panelSubmit, with an empty popupId in the query and none in the body.
    if (auto* panel = root->GetComponent<GuiPanel>()) panel->Init(nullptr);
    pump.Step();  // the button starts and hooks its control
    button->GetComponent<platform::Button>()->onClick.Invoke();
    ASSERT_TRUE(AwaitAnswered(1));
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].target, c.target);
    EXPECT_EQ(sent[0].BodyText(), wire_test::Printed(c.body));
    platform::Object::DestroyImmediate(root);
  }
}

// Submits made while an answer is outstanding are dropped, not queued: of the first three calls
// one reaches the server, and b gets through when it is called again after the answer.
TEST_F(GuiSubmitTest, ASecondSubmitFromAnotherPanelWaitsForTheAnswer) {
  GameObject* first = Node(nullptr, "First");
  Add<GuiPanel>(first, "POPUP_A")->serverId = "A";
  GuiButtonSubmit* a = SubmitButton(first, "ok", false);
  GameObject* second = Node(nullptr, "Second");
  Add<GuiPanel>(second, "POPUP_B")->serverId = "B";
  GuiButtonSubmit* b = SubmitButton(second, "ok", true);
  first->GetComponent<GuiPanel>()->Init(nullptr);
  second->GetComponent<GuiPanel>()->Init(nullptr);
  pump.Step();

  a->SendData();
  b->SendData();
  a->SendData();
  EXPECT_TRUE(Anticipating());
  ASSERT_TRUE(AwaitAnswered(1));
  b->SendData();
  ASSERT_TRUE(AwaitAnswered(2));
  const auto sent = Sent();
  // A queued b or a repeated a would raise this count above two.
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].target, "/rest/ui/buttonClick");
  EXPECT_EQ(sent[1].target, "/rest/ui/panelSubmit?popupId=B&buttonId=ok");
}

TEST_F(GuiSubmitTest, TheAnticipantComesDownAfterEveryCompletedExchange) {
  struct Case {
    const char* name;
    std::vector<ScriptedAnswer> answers;  // the transport resends once after a failure
    // The scripted delay is 2.5 seconds, so a limit of 1 second expires first; 60 seconds keeps
    // the limit out of the other cases.
    double stallSeconds;
  };
  ScriptedAnswer late = ScriptedAnswer::Json(R"({"_t":"TaskOk"})");
  late.delay = std::chrono::milliseconds(2500);
  const Case cases[] = {
      {"an answer", {ScriptedAnswer::Json(R"({"_t":"TaskOk"})")}, 60.0},
      {"a transport failure",
       {ScriptedAnswer::CloseWithoutAnswer(), ScriptedAnswer::CloseWithoutAnswer()},
       60.0},
      {"a time-out", {late, late}, 1.0},
  };
  testing_support::LogCapture quiet;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TransportSettings settings = LocalServerFixture::TestTransportSettings();
    settings.httpStallTimeoutSeconds = c.stallSeconds;
    // Has to be in place before the submit below, so that the exchange runs under this case's
    // stall limit.
    TransportSettings::SetForTesting(settings);
    // Removes answers an earlier case may have left unused, which would otherwise be served to
    // this one.
    fixture.server().ClearScripts();
    fixture.server().ClearRequests();
    for (const ScriptedAnswer& answer : c.answers) fixture.server().Script("rest/ui/buttonClick", answer);
    GameObject* top = Node(nullptr, "Popup");
    auto* panel = Add<GuiPanel>(top, "POPUP_A");
    panel->serverId = "P";
    panel->Init(nullptr);
    panel->OnSubmit("ok", false);
    // Proves the anticipant went up at all; otherwise the wait below could succeed at once without
    // an exchange.
    EXPECT_TRUE(Anticipating());
    std::shared_ptr<IAnticipant> anticipant = GuiPanel::anticipant();
    // The limit of 30 seconds leaves room for the slowest case, where the first attempt and its
    // resend each have to stall for a second.
    ASSERT_TRUE(LocalServerFixture::PumpUntil(
        pump, [&] { return !anticipant->IsAnticipating(); }, std::chrono::seconds(30)));
    platform::Object::DestroyImmediate(top);
  }
}

TEST_F(GuiSubmitTest, APanelFilledFromAnAnswerSubmitsBackAndTheFillAloneSendsNothing) {
  fixture.server().ClearScripts();
  fixture.server().Script(
      "rest/ui/buttonClick",
      ScriptedAnswer::Json(R"({"_t":"TaskOk","form":{"popupId":"shop-7","agree":true,"name":"Ann"}})"));
  fixture.server().Script("rest/ui/panelSubmit", ScriptedAnswer::Json(R"({"_t":"TaskOk"})"));
  GameObject* top = Node(nullptr, "Popup");
  auto* panel = Add<GuiPanel>(top, "POPUP_SHOP");
  auto* name = Field<EchoField>(top, "name");
  // The agreement toggle is a submit button of its own: switched on, it submits the panel.
  GuiButtonSubmit* agree = SubmitButton(top, "agreed", true);
  auto* toggle = agree->gameObject()->AddComponent<platform::Toggle>();
  Field<ToggleFillField>(top, "agree")->target = toggle;
  int heard = 0;
  toggle->onValueChanged.AddListener([&heard](bool) { ++heard; });
  GuiButtonSubmit* ok = SubmitButton(top, "ok", true);
  panel->Init(nullptr);
  // Lets the buttons hook their controls before the fill; with nothing hooked, the silence checked
  // later would prove nothing.
  pump.Step();

  // The popup asks the server for its content, and fills from the answer as the popup code does.
  std::shared_ptr<ButtonClickRequest> open =
      The::serverManager().ClickPopupButton(std::string("POPUP_SHOP"), std::string("open"));
  open->OnResponse([panel](ResponsiveRequest&, const WWWRequest& exchange) {
    auto answer = std::make_shared<Engine::FormObject>(Engine::JsonObject::Parse(exchange.ResponseText()));
    panel->SetValueToField(answer->GetValue("form"));
  });
  // The id starts out unset and comes from the answer's popupId, so its arrival shows that the
  // fill has run.
  ASSERT_TRUE(LocalServerFixture::PumpUntil(pump, [&] { return panel->GetServerId() == "shop-7"; }));
  EXPECT_EQ(name->last(), R"("Ann")");
  EXPECT_TRUE(toggle->isOn());
  EXPECT_EQ(heard, 1) << "other listeners of the toggle hear the fill";
  // Gives an unwanted submit time to reach the server before the count is read. The one request
  // expected is the opening click.
  LocalServerFixture::PumpFor(pump, std::chrono::milliseconds(200));
  EXPECT_EQ(Sent().size(), 1u) << "the fill sent nothing";

  ok->GetComponent<platform::Button>()->onClick.Invoke();
  ASSERT_TRUE(AwaitAnswered(2));
  const auto sent = Sent();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1].target, "/rest/ui/panelSubmit?popupId=shop-7&buttonId=ok");
  // The toggle's fill field adds nothing to the body, so "agree" is absent although the toggle is
  // on.
  EXPECT_EQ(sent[1].BodyText(), wire_test::Printed(R"({"name":"Ann","popupId":"shop-7","buttonId":"ok"})"));
}

}  // namespace
