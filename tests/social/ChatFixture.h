/*
 * Sets up the scene the chat window tests run in: a loaded test scene, a server object whose
 * requests go to a local server, and short translations that make expected texts easy to write.
 * Tests build channels and lines from JSON text, so these pass through the same decoding,
 * registering and task update as data from a server. A test opens the panel with OpenWindow and
 * then reads tabs and lines back as plain strings. SetUp opens no window, so channels and lines
 * can also be filed before the panel exists.
 */
#pragma once
// The city screen's chat panel in a test scene, with the scripted local server behind the server manager:
// channels and lines are registered and filed as the server's tasks would, sends travel the real road.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "city/CityView.h"
#include "city/TaskCityView.h"
#include "content/Chat.h"
#include "foundation/core/GlobalSetup.h"
#include "data/config/ProjectConfig.h"
#include "data/models/ChatModel.h"
#include "data/models/ModelManager.h"
#include "content/RegisterAllDecoders.h"
#include "foundation/core/SingletonSlot.h"
#include "foundation/core/The.h"
#include "foundation/json/FormValue.h"
#include "foundation/json/JsonValue.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiFactory.h"
#include "presentation/views/ViewManager.h"
#include "server/net/Server.h"
#include "server/requests/RequestSender.h"
#include "server/tasks/TaskManagerUpdater.h"
#include "social/ChatContainer.h"
#include "social/ChatViews.h"
#include "social/CombatPanel.h"
#include "tests/support/FramePump.h"
#include "tests/support/LocalServerFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Translations.h"

namespace chat_test {

inline Engine::ITovObjectPtr Json(const std::string& text) {
  return std::make_shared<Engine::FormObject>(Engine::JsonObject::Parse(text));
}

// A channel as the server registers it.
inline std::shared_ptr<ChatModel> Channel(std::int64_t chatId, const std::string& settingsId,
                                          const std::string& title = "") {
  // The texts are pasted in unescaped, so a quote or backslash in them would break the JSON.
  // Channel(1, "GLOBAL", "World") gives
  // {"settingsId":"GLOBAL","title":"World","modelId":{"_t":"ChatModelId","chatId":1}}.
  std::string json = R"({"settingsId":")" + settingsId + "\"";
  // Without a title the key is left out, and the tab then shows the translation for the settings
  // id: CITY_TACTICS reads "Tactics".
  if (!title.empty()) json += R"(,"title":")" + title + "\"";
  json += R"(,"modelId":{"_t":"ChatModelId","chatId":)" + std::to_string(chatId) + "}}";
  auto chat = ChatModel::DeserializeJson(Json(json));
  chat->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  return chat;
}

// Runs a line task as the task engine does.
inline void File(const std::string& json) {
  auto task = Task::DeserializeJson(Json(json));
  // A failed assertion here returns from this helper only; the calling test runs on.
  ASSERT_TRUE(task) << json;
  task->Update();
}

// The JSON of a SAY line. The message is pasted in unescaped, and the edit key is written only
// when true, so a plain line has no such key.
inline std::string Say(std::int64_t id, std::int64_t chatId, const std::string& msg, bool edit = false) {
  return R"({"_t":"TaskChatMessage","type":"SAY","msg":")" + msg + R"(","id":)" + std::to_string(id) +
         R"(,"chatId":)" + std::to_string(chatId) + (edit ? R"(,"edit":true})" : "}");
}

class ChatWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes before the server address is written to the config, so that the address lands on this
    // test's state and not on state left from an earlier test.
    The::ResetForTesting();
    Engine::RegisterAllDecoders();
    RegisterChatTemplates();
    // Keeps request bodies as plain JSON, so that a test can compare what the local server
    // received.
    Engine::GlobalSetup::encryptRequests = false;
    RequestSender::ResetForTesting();
    The::config()->lobbyServerAddress = fixture.BaseUrl();
    platform::SceneManager::RegisterScene("ChatTest", [] {});
    auto load = platform::SceneManager::LoadSceneAsync("ChatTest");
    ASSERT_NE(load, nullptr);
    // The load finishes over pumped frames; ten are allowed before the test gives up.
    for (int i = 0; i < 10 && !load->isDone(); ++i) pump.Step();
    ASSERT_TRUE(load->isDone());
    platform::GameObject* object = platform::GameObject::Create("Server");
    platform::Object::DontDestroyOnLoad(object);
    Server::SetInstance(object->AddComponent<Server>());
    object->AddComponent<TaskManagerUpdater>();
    // SAY is translated to the bare text, so a shown line equals the msg it was filed with; PLAYER
    // adds the author in front.
    testing_support::Translate("en", R"({"chat.msg.SAY":"[TEXT]","chat.msg.PLAYER":"[AUTHOR]: [TEXT]",
        "chat.CITY_TACTICS":"Tactics","chat.GLOBAL":"Everyone","chat.report.ATTACK":"Attack",
        "chat.report.LEAVE":"[COMMANDER] left","chat.report.BUILDING_DEMOLISH":"[COMMANDER] razed",
        "killed":"Killed","lost":"Lost"})");
  }
  void TearDown() override {
    Server::SetInstance(nullptr);
    RequestSender::ResetForTesting();
    // The flag is static and outlives the test, so it is switched on again here.
    Engine::GlobalSetup::encryptRequests = true;
    The::ResetForTesting();
    Engine::ResetSingletonSlots();
  }

  // The panel under a fresh canvas, started.
  ChatContainer* OpenWindow() {
    platform::ui::EnsureEventSystem();
    canvas = platform::ui::CreateCanvas("ChatCanvas", {1280.0f, 720.0f});
    window = AddChatPanel(canvas->transform(), {-330.0f, -55.0f});
    // This frame starts the panel; tests read its tabs and lines as soon as this method returns.
    pump.Step();
    return window;
  }
  // This and the two accessors below dereference the window, so OpenWindow must have run.
  ChatMessageContainer& list() const { return *window->uiChat.get(); }
  UIDynamicTabsForChat& tabs() const { return *window->uiTabs.get(); }
  CombatPanelContainer& stats() const { return *window->uiCombatPanelContainer.get(); }

  // The text of every label of each line view, in display order ("|" between labels).
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    platform::Transform* content = list()._scrollContent.get();
    for (int i = 0; i < content->childCount(); ++i) {
      std::string line;
      for (platform::Text* text : content->GetChild(i)->gameObject()->GetComponentsInChildren<platform::Text>(true)) {
        // The separator goes in only once the line has text: labels "", "a", "" give "a|".
        if (!line.empty()) line += "|";
        line += text->text;
      }
      lines.push_back(line);
    }
    return lines;
  }
  std::vector<std::string> TabTitles() const {
    std::vector<std::string> titles;
    tabs().ForEachButton([&](UIDynamicTabsButtonForChat* b) { titles.push_back(b->uiText->text); });
    return titles;
  }
  UIDynamicTabsButtonForChat* Tab(std::int64_t chatId) const {
    return tabs().GetButton([chatId](const ChatModelPtr& chat) { return chat->GetChatId() == chatId; });
  }
  // Calls the tab's handlers directly, without pointer events, so the new list can be read at
  // once.
  void Click(UIDynamicTabsButtonForChat* tab) { tab->uiButton->onClick.Invoke(); }

  // A city view showing the city of that id, made the current view.
  static CityView* ShowCity(std::int64_t cityId) {
    if (CityView::IsCurrent()) platform::Object::DestroyImmediate(CityView::View()->gameObject());
    auto city = std::make_shared<CityModel>();
    auto id = std::make_shared<CityModelId>();
    id->id = cityId;
    city->modelId = id;
    // The context is stored before the view is created, so that it is in place when the view looks
    // for its city.
    The::viewManager().GetViewConfig(ViewKind::City)->context = std::make_shared<CityViewContext>(city, nullptr);
    return platform::GameObject::Create("CityView")->AddComponent<CityView>();
  }

  testing_support::FramePump pump;
  testing_support::LocalServerFixture fixture;
  testing_support::LogCapture log;
  platform::Canvas* canvas = nullptr;
  ChatContainer* window = nullptr;
};

}  // namespace chat_test
