#pragma once
// The City scene opened from a drawn city, with the scripted local server behind the server manager: the
// city's requests travel the real road and the server records them. Notices land on the scene's list.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "foundation/core/GlobalSetup.h"
#include "data/events/EventManager.h"
#include "server/requests/AbstractRequest.h"
#include "data/config/ProjectConfig.h"
#include "foundation/core/SingletonSlot.h"
#include "platform/ui/Graphic.h"
#include "presentation/ui/UI_Notifications.h"
#include "server/net/Server.h"
#include "server/requests/RequestSender.h"
#include "server/tasks/TaskManagerUpdater.h"
#include "tests/city/CityFixture.h"
#include "tests/support/LocalServerFixture.h"

namespace city_test {

class CityServerTest : public CityTest {
 protected:
  CityServerTest() {
    Engine::GlobalSetup::encryptRequests = false;
    RequestSender::ResetForTesting();
    The::config()->lobbyServerAddress = fixture.BaseUrl();
    platform::GameObject* object = platform::GameObject::Create("Server");
    platform::Object::DontDestroyOnLoad(object);
    Server::SetInstance(object->AddComponent<Server>());
    object->AddComponent<TaskManagerUpdater>();
    started_ = EventManager::OnHttpRequestStart().Subscribe(
        this, {this, [this](std::shared_ptr<AbstractRequest> r) { started.push_back(std::string(r->TypeName())); }});
  }
  ~CityServerTest() override {
    EventManager::OnHttpRequestStart().UnSubscribe(this, started_);
    Server::SetInstance(nullptr);
    RequestSender::ResetForTesting();
    Engine::GlobalSetup::encryptRequests = true;
  }

  void Script(const std::string& path, const std::string& json) {
    fixture.server().ScriptOnly(path, localserver::ScriptedAnswer::Json(json));
  }
  std::vector<localserver::RecordedRequest> Sent() { return fixture.server().Requests(); }
  // The requests to the path, in order.
  std::vector<localserver::RecordedRequest> SentTo(const std::string& path) {
    std::vector<localserver::RecordedRequest> out;
    for (auto& request : Sent()) {
      if (request.target == "/" + path) out.push_back(request);
    }
    return out;
  }
  // Runs frames until the server has recorded that many requests and a few frames more, so their answers
  // have been run.
  bool AwaitRequests(std::size_t count) {
    bool got = testing_support::LocalServerFixture::PumpUntil(pump, [&] { return Sent().size() >= count; });
    for (int i = 0; i < 10; ++i) pump.Step();
    return got;
  }
  static std::string Body(const localserver::RecordedRequest& request) {
    std::string text(request.body.begin(), request.body.end());
    text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == '\n' || c == '\t' || c == ' '; }),
               text.end());
    return text;
  }
  // The texts of the notices on the scene's list, in order.
  static std::vector<std::string> Notices() {
    std::vector<std::string> out;
    auto* list = platform::Object::FindObjectOfType<UI_Notifications>(true);
    if (list == nullptr || list->_content.get() == nullptr) return out;
    platform::Transform* content = list->_content->transform();
    for (int i = 0; i < content->childCount(); ++i) {
      platform::GameObject* item = content->GetChild(i)->gameObject();
      if (!item->activeSelf()) continue;
      for (platform::Text* text : item->GetComponentsInChildren<platform::Text>(true)) {
        if (!text->text.empty()) out.push_back(text->text);
      }
    }
    return out;
  }

  testing_support::LocalServerFixture fixture;
  // The class names of the requests sent, in sending order.
  std::vector<std::string> started;

 private:
  Subscription started_;
};

}  // namespace city_test
