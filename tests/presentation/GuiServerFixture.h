#pragma once
// A GUI scene with the scripted local server behind the server manager: panel submits and button clicks
// travel the real road (sender, transport, answer, task tree) and the server records them.

#include <functional>
#include <string>
#include <vector>

#include "foundation/core/GlobalSetup.h"
#include "data/config/ProjectConfig.h"
#include "content/RegisterAllDecoders.h"
#include "foundation/core/SingletonSlot.h"
#include "platform/ui/Toggle.h"
#include "presentation/gui/GuiButtonSubmit.h"
#include "server/net/Server.h"
#include "server/requests/RequestSender.h"
#include "server/tasks/TaskManagerUpdater.h"
#include "tests/presentation/GuiFixture.h"
#include "tests/support/LocalServerFixture.h"
#include "tools/localserver/WebSocketEndpoint.h"

namespace gui_test {

// Switches its toggle to the boolean it is filled with, as an input field switches its control.
class ToggleFillField : public GuiField {
 public:
  ENGINE_TYPE_NAME(ToggleFillField)
  platform::Ref<platform::Toggle> target;
  void SetValueToFieldImpl(const Engine::ITovValuePtr& value) override {
    if (platform::Toggle* toggle = target.get(); toggle != nullptr && value)
      toggle->SetIsOn(value->Boolean());
  }
};

class GuiServerTest : public GuiSceneTest {
 protected:
  void SetUp() override {
    GuiSceneTest::SetUp();
    Engine::RegisterAllDecoders();
    Engine::GlobalSetup::encryptRequests = false;
    RequestSender::ResetForTesting();
    The::config()->lobbyServerAddress = fixture.BaseUrl();
    The::config()->lobbyServerAddressWebSocket = socketServer.Url();
    platform::GameObject* object = platform::GameObject::Create("Server");
    platform::Object::DontDestroyOnLoad(object);
    Server::SetInstance(object->AddComponent<Server>());
    object->AddComponent<TaskManagerUpdater>();
    for (const char* path : {"rest/ui/panelSubmit", "rest/ui/buttonClick"})
      fixture.server().Script(path, localserver::ScriptedAnswer::Json(R"({"_t":"TaskOk"})"));
  }
  void TearDown() override {
    Server::SetInstance(nullptr);
    RequestSender::ResetForTesting();
    Engine::GlobalSetup::encryptRequests = true;
    GuiSceneTest::TearDown();
    Engine::ResetSingletonSlots();
  }

  bool Anticipating() const { return GuiPanel::anticipant() && GuiPanel::anticipant()->IsAnticipating(); }
  // Runs frames until the server has recorded that many requests and the shared anticipant is down.
  bool AwaitAnswered(std::size_t requests) {
    return testing_support::LocalServerFixture::PumpUntil(
        pump, [&] { return fixture.server().Requests().size() >= requests && !Anticipating(); });
  }
  std::vector<localserver::RecordedRequest> Sent() { return fixture.server().Requests(); }

 public:
  // A submit button with its own button control, started (its hooks are in place).
  GuiButtonSubmit* SubmitButton(platform::GameObject* parent, std::string key, bool submitData) {
    platform::GameObject* object = Node(parent, key);
    object->AddComponent<platform::Button>();
    auto* button = Add<GuiButtonSubmit>(object, std::move(key));
    button->submitData = submitData;
    return button;
  }

 protected:
  testing_support::LocalServerFixture fixture;
  localserver::WebSocketEndpoint socketServer;
};

}  // namespace gui_test
