// The admin panel's elements at the local server's recorder: what each button sends from what was typed,
// the number fields that stop a send, the resource caption, the army spawn's fresh random cell, the entity
// dump's lines, the developer switch and the key-input lock.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "data/assets/SO_Debug.h"
#include "data/config/TroopConfig.h"
#include "data/config/TroopsSetup.h"
#include "data/models/PlayerLocalModel.h"
#include "data/models/ids/ModelIds.h"
#include "devtools/AdminPanel.h"
#include "content/RegisterAllDecoders.h"
#include "data/core/AppService.h"
#include "foundation/core/SingletonSlot.h"
#include "foundation/core/The.h"
#include "data/config/ProjectConfig.h"
#include "platform/Random.h"
#include "platform/core/GameObject.h"
#include "platform/render/Canvas.h"
#include "platform/ui/UiFactory.h"
#include "server/net/Server.h"
#include "server/requests/RequestSender.h"
#include "server/tasks/TaskManagerUpdater.h"
#include "tests/support/FramePump.h"
#include "tests/support/LocalServerFixture.h"
#include "tests/support/LogCapture.h"
#include "tools/localserver/demo/DemoWorldAdmin.h"

using testing_support::LocalServerFixture;
using testing_support::LogCapture;

namespace {

// The body as the client prints it.
std::string Printed(const char* json) { return Wire::Print(Engine::JsonObject::Parse(json)); }

// Sets up a local server, the singletons that the panel code reaches for, and a signed-in player.
// A test builds one element while it is inactive, hands it the controls it needs, wakes it,
// presses buttons and then compares the request bodies that arrived at the server.
class AdminPanelTest : public ::testing::Test {
 protected:
  AdminPanelTest() {
    Engine::RegisterAllDecoders();
    // The resets come first, because the address set below lives in the state they clear.
    The::ResetForTesting();
    RequestSender::ResetForTesting();
    // Points the client at this fixture's own server, so requests stay on the local machine.
    The::config()->lobbyServerAddress = fixture.BaseUrl();
    platform::GameObject* object = platform::GameObject::Create("Server");
    platform::Object::DontDestroyOnLoad(object);
    Server::SetInstance(object->AddComponent<Server>());
    object->AddComponent<TaskManagerUpdater>();
    // Admin requests are refused while this switch is off, so without it no test here would see a
    // body. The dump test takes it away again to check the refusal.
    SO_Debug::OverrideSwitch("developerTools", true);
    hub = platform::GameObject::Create("Hub")->AddComponent<AppService>();
    hub->_debug = std::make_shared<SO_Debug>();
    // The grants are static and outlive a fixture; clearing them keeps the amounts of one test out
    // of the next.
    localserver::DemoWorldAdmin::ResetGrants();
    localserver::DemoWorldAdmin::Script(fixture.server());
    canvas = platform::ui::CreateCanvas("Admin")->transform();

    // The name "develop" is what the elements offer in their login fields when they wake, so many
    // expected bodies below contain it without a test having typed it.
    auto player = std::make_shared<PlayerLocalModel>();
    auto id = std::make_shared<PlayerModelId>();
    id->id = 7;
    player->modelId = id;
    player->name = "develop";
    player->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  }
  // Undoes the global state that the constructor changed. The body of a destructor runs before the
  // members are destroyed, so the local server still exists while the sender is being reset.
  ~AdminPanelTest() override {
    SO_Debug::ClearOverrides();
    Server::SetInstance(nullptr);
    RequestSender::ResetForTesting();
    The::ResetForTesting();
    Engine::ResetSingletonSlots();
  }

  // The element on an inactive object, so its controls are in place before it wakes; Wake() activates it.
  template <class T>
  T* Element() {
    platform::GameObject* object = platform::ui::CreateRect("Element", canvas)->gameObject();
    object->SetActive(false);
    // Remembers only the latest element: a second call to Element before Wake would leave the
    // first one inactive.
    pending = object;
    return object->AddComponent<T>();
  }
  void Wake() { pending->SetActive(true); }
  platform::Ref<platform::InputField> Field(std::string text = "") {
    auto* field = platform::ui::CreateRect("Field", canvas)->gameObject()->AddComponent<platform::InputField>();
    field->SetText(text);
    return platform::Ref<platform::InputField>(field);
  }
  platform::Ref<platform::Button> Button() {
    return platform::Ref<platform::Button>(platform::ui::CreateButton("Button", canvas, {10, 10}, "", platform::Color::white));
  }
  platform::Ref<platform::Dropdown> Dropdown() {
    auto* dropdown = platform::ui::CreateRect("Dropdown", canvas)->gameObject()->AddComponent<platform::Dropdown>();
    // The caption is a label of its own, because a test both reads it and overwrites it to see
    // what the element makes of its text.
    dropdown->captionText = platform::Ref<platform::Text>(platform::ui::CreateLabel("Caption", canvas, {10, 10}, ""));
    return platform::Ref<platform::Dropdown>(dropdown);
  }
  // The bodies the server got on the path, after waiting for `count` of them, sorted: requests sent in one
  // frame travel on connections of their own and may arrive in any order.
  std::vector<std::string> Bodies(const std::string& path, std::size_t count) {
    // Waits for at least the expected number, so that a slow connection does not fail the test at
    // once.
    EXPECT_TRUE(LocalServerFixture::PumpUntil(pump, [&] { return fixture.server().RequestsTo(path).size() >= count; }))
        << path;
    // Keeps the frames running a little longer, so that a request that should not have been sent
    // has time to arrive and spoil the comparison. The checks that something sends nothing rest on
    // this wait.
    LocalServerFixture::PumpFor(pump, std::chrono::milliseconds(30));
    std::vector<std::string> bodies;
    for (const auto& request : fixture.server().RequestsTo(path)) bodies.push_back(request.BodyText());
    std::sort(bodies.begin(), bodies.end());
    return bodies;
  }
  // Brings the expected bodies into the same order that Bodies returns.
  static std::vector<std::string> Sorted(std::vector<std::string> bodies) {
    std::sort(bodies.begin(), bodies.end());
    return bodies;
  }

  // Declared first and therefore destroyed last, after the pump and the log. All three exist
  // before the constructor's body runs, which already needs the server's address.
  LocalServerFixture fixture;
  testing_support::FramePump pump;
  LogCapture log;
  AppService* hub = nullptr;
  platform::Transform* canvas = nullptr;
  platform::GameObject* pending = nullptr;
};

TEST_F(AdminPanelTest, CoordinatesAreTwoIntegersOrNoPositionAndABadPieceSendsNothing) {
  auto* city = Element<UI_Panel_Admin_Element_City_Actions>();
  city->_inputCommanderLogin = Field();
  city->_coords = Field();
  city->_takeover = Button();
  Wake();
  // The empty login field was filled on waking, from the player set up in the fixture.
  EXPECT_EQ(city->_inputCommanderLogin->text(), "develop");
  EXPECT_EQ(city->_coords->text(), "") << "no city on screen: no position to offer";

  struct Case {
    const char* coords;
    const char* body;  // null: nothing sent
  };
  // A text that does not split into exactly two parts still sends, but without a position. Two
  // parts of which one is no integer stop the send. Spaces around the numbers are accepted, and
  // 0:0 gives an empty position object, because zeros are left out, which is not the same as no
  // position.
  const Case cases[] = {
      {"3:-4", R"({"commanderLogin":"develop","position":{"x":3,"y":-4}})"},
      {" 0 : 0 ", R"({"commanderLogin":"develop","position":{}})"},
      {"1:2:3", R"({"commanderLogin":"develop"})"},
      {"12", R"({"commanderLogin":"develop"})"},
      {"", R"({"commanderLogin":"develop"})"},
      {"a:2", nullptr},
      {"1.5:2", nullptr},
  };
  std::vector<std::string> expected;
  for (const auto& c : cases) {
    // The seven clicks follow each other without waiting, and five of them have a body. The order
    // of arrival is open, hence the sorting on both sides.
    city->_coords->SetText(c.coords);
    city->_takeover->onClick.Invoke();
    if (c.body) expected.push_back(Printed(c.body));
  }
  EXPECT_EQ(Bodies("/rest/admin/takeoverCity", expected.size()), Sorted(expected));
  // The message quotes the piece that failed, not the whole text of the field.
  EXPECT_TRUE(log.Contains("UI_Panel_Admin_Element_City_Actions: 'a' is not an integer"));
  EXPECT_TRUE(log.Contains("UI_Panel_Admin_Element_City_Actions: '1.5' is not an integer"));
}

TEST_F(AdminPanelTest, CommanderActionsGrantGoldAndDiamondsByTheTypedAmount) {
  auto* commander = Element<UI_Panel_Admin_Element_Commander_Actions>();
  commander->_buttonSubmit = Button();
  commander->_login = Field();
  commander->_amount = Field("250");
  commander->_sudoLogin = Field("ana");
  commander->_addDiamonds = Button();
  commander->_sudo = Button();
  Wake();
  EXPECT_EQ(commander->_login->text(), "develop");
  commander->_buttonSubmit->onClick.Invoke();
  // This click must send nothing. Its absence shows below, where grantDiamonds gets exactly one
  // body, the one from the click with 0.
  commander->_amount->SetText("12x");
  commander->_addDiamonds->onClick.Invoke();
  commander->_amount->SetText("0");
  commander->_addDiamonds->onClick.Invoke();
  // Takes the login from the sudo field, "ana", and not from the login field used for the grants.
  commander->_sudo->onClick.Invoke();
  EXPECT_EQ(Bodies("/rest/admin/grantGold", 1), std::vector<std::string>{Printed(R"({"commanderLogin":"develop","amount":250})")});
  EXPECT_EQ(Bodies("/rest/admin/grantDiamonds", 1), std::vector<std::string>{Printed(R"({"commanderLogin":"develop"})")})
      << "12x sent nothing; 0 leaves the amount out";
  EXPECT_EQ(Bodies("/rest/admin/sudo", 1), std::vector<std::string>{Printed(R"({"commanderLogin":"ana"})")});
}

TEST_F(AdminPanelTest, TheResourceGrantTakesTheCaptionsKindAndTheFourthButtonGrantsAHundredThousand) {
  auto* resources = Element<UI_Panel_Admin_Element_Resources>();
  resources->_dropdownResourceKind = Dropdown();
  resources->_add10Button = Button();
  resources->_add10000Button = Button();
  Wake();
  // The list is filled by the element when it wakes; the test supplied an empty dropdown.
  const auto& options = resources->_dropdownResourceKind->options();
  ASSERT_EQ(options.size(), 12u);
  EXPECT_EQ(options.front().text, "NONE");
  EXPECT_EQ(options.back().text, "FOOD");
  EXPECT_EQ(resources->_dropdownResourceKind->captionText->text, "NONE");

  resources->_add10Button->onClick.Invoke();  // NONE: no kind key
  resources->_dropdownResourceKind->SetValue(3);  // WOOD
  resources->_add10000Button->onClick.Invoke();
  // Empties the caption while the selected value stays at 3. The request then says GOLD and not
  // WOOD, which shows that the grant goes by the caption's text and not by the selected index.
  resources->_dropdownResourceKind->captionText->text = "";
  resources->_add10Button->onClick.Invoke();  // an empty caption is GOLD
  EXPECT_EQ(Bodies("/rest/admin/grantResourceCurrentCity", 3),
            Sorted({Printed(R"({"amount":10})"), Printed(R"({"resource":"WOOD","amount":100000})"),
                    Printed(R"({"resource":"GOLD","amount":10})")}));
}

TEST_F(AdminPanelTest, AnArmySpawnSendsTheTypedValuesAndDrawsNoCellWithoutACity) {
  // Makes a troop kind with nothing but its type set, which is what the dropdown lists.
  auto troop = [](const char* type) {
    auto config = std::make_shared<TroopConfig>();
    config->type = type;
    return config;
  };
  The::troopsSetup().Add(troop("knights"));
  The::troopsSetup().Add(troop("Archers"));
  The::troopsSetup().Add(troop("Bowmen"));
  auto* spawn = Element<UI_Panel_Admin_Element_SpawnArmy>();
  spawn->_buttonSubmit = Button();
  spawn->_troopsType = Dropdown();
  spawn->_agression = Dropdown();
  // This dropdown is not filled by the element, so its options have to be in place before it
  // wakes.
  spawn->_agression->SetOptions({{"DEFENSIVE", nullptr}, {"AGGRESSIVE", nullptr}});
  spawn->_troopCount = Field("12");
  spawn->_inputCommanderLogin = Field();
  spawn->_inputCityId = Field();
  spawn->_inputPositionX = Field();
  // One position field is empty and the other unreadable, to show that both end as 0.
  spawn->_inputPositionY = Field("x");
  Wake();
  std::vector<std::string> types;
  for (const auto& option : spawn->_troopsType->options()) types.push_back(option.text);
  EXPECT_EQ(types, (std::vector<std::string>{"Archers", "Bowmen", "knights"})) << "sorted ignoring case";
  EXPECT_EQ(spawn->_inputCommanderLogin->text(), "develop");

  spawn->_buttonSubmit->onClick.Invoke();  // no city id without a city on screen: nothing sent
  EXPECT_TRUE(log.Contains("UI_Panel_Admin_Element_SpawnArmy: '' is not an integer"));
  // With a city id in place the same button sends. The position fields are read more leniently
  // than the id: a bad id stops the request, a bad position only leaves a log line and counts as
  // 0.
  spawn->_inputCityId->SetText("1");
  spawn->_agression->SetValue(1);
  spawn->_buttonSubmit->onClick.Invoke();
  // Expects a single body, so a request from the first click would fail the comparison. The troop
  // type is the first option of the sorted list, as nothing else was chosen.
  EXPECT_EQ(Bodies("/rest/admin/spawn", 1),
            std::vector<std::string>{Printed(
                R"({"commanderLogin":"develop","commanderCityId":1,"pos":{},"homePos":{},"aggression":"AGGRESSIVE","troopsCount":12,"troopsType":"Archers"})")})
      << "an empty and an unreadable position field are 0";
  EXPECT_TRUE(log.Contains("Utils.ToInt32"));
}

TEST_F(AdminPanelTest, ASecondDumpReplacesTheFirstsLinesAndTheSwitchOffStopsEverySend) {
  auto* system = Element<UI_Panel_Admin_Element_System_Actions>();
  system->_entityRef = Field("42");
  auto* holderObject = platform::ui::CreateRect("Dump", canvas)->gameObject();
  auto* holder = holderObject->AddComponent<UI_Panel>();
  // Closed beforehand, so that finding it open later proves that the dump opened it.
  holder->ToggleGroup(false);
  system->_dumpHolder = platform::Ref<UI_Panel>(holder);
  auto* content = platform::ui::CreateRect("Content", canvas, {300, 200});
  system->_content = platform::Ref<platform::RectTransform>(content);
  Wake();

  // Collects the text of each child in order; it relies on each child of the content having a text
  // component.
  auto lines = [&] {
    std::vector<std::string> texts;
    for (int i = 0; i < content->childCount(); ++i)
      texts.push_back(content->GetChild(i)->gameObject()->GetComponent<platform::Text>()->text);
    return texts;
  };
  system->DumpEntity();
  ASSERT_TRUE(LocalServerFixture::PumpUntil(pump, [&] { return content->childCount() == 3; }));
  EXPECT_TRUE(holder->open());
  system->_entityRef->SetText("43");
  system->DumpEntity();
  // Waits for the first line's text and not for the number of lines, which is three for both dumps
  // and so could not tell the new one from the old.
  ASSERT_TRUE(LocalServerFixture::PumpUntil(pump, [&] { return !lines().empty() && lines()[0] == "entity 43"; }));
  // Three lines and not six: the second dump took the place of the first.
  EXPECT_EQ(lines(), (std::vector<std::string>{"entity 43", "kind: ARMY", "owner: develop"}));

  // Stopped by the number check while the developer switch is still on, so the two reasons for not
  // sending are tested apart.
  system->_entityRef->SetText("forty");
  system->DumpEntity();
  SO_Debug::ClearOverrides();
  // Replaces the settings object that was made while the override stood, so that the hub works
  // with the switch off.
  hub->_debug = std::make_shared<SO_Debug>();
  system->_entityRef->SetText("44");
  system->DumpEntity();
  // Nothing is expected to arrive, so there is no condition to wait for and a fixed time has to
  // do.
  LocalServerFixture::PumpFor(pump, std::chrono::milliseconds(100));
  // The two requests are those for 42 and 43; "forty" and 44 add none.
  EXPECT_EQ(fixture.server().RequestsTo("/rest/admin/dumpEntity").size(), 2u);
  EXPECT_TRUE(log.Contains("'forty' is not an integer"));
  EXPECT_TRUE(log.Contains("Admin request RequestDumpEntity refused: the developer tools are off"));
}

TEST_F(AdminPanelTest, ThePanelHoldsTheKeyInputLockWhileEnabled) {
  // The lock has to be free at the start, or the check after adding the panel would prove nothing.
  ASSERT_TRUE(AppService::AllowKeyInput());
  auto* object = platform::ui::CreateRect("Panel", canvas)->gameObject();
  // The object is active, so the panel is enabled at once and takes the lock within this call.
  object->AddComponent<UI_Panel_Admin>();
  EXPECT_FALSE(AppService::AllowKeyInput());
  object->SetActive(false);
  EXPECT_TRUE(AppService::AllowKeyInput());
  object->SetActive(true);
  object->SetActive(false);
  // The panel is already disabled here and has returned its lock, so destroying it must not return
  // the lock a second time. The destruction is carried out with the frame, hence the step that
  // follows.
  platform::Object::Destroy(object);
  pump.Step();
  EXPECT_TRUE(AppService::AllowKeyInput()) << "every lock given back once";
}

}  // namespace
