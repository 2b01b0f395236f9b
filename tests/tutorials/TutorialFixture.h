#pragma once
// A screen for the tutorial's tests: a 1280 x 720 headless screen with an overlay canvas, the tutorial host
// on it, the fade with its focus manager, and the highlight and hint managers with the City scene's
// templates; plus a recorder of every signal raised. Time moves only by the pump's fixed steps.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/CityTutorial.h"
#include "data/events/EventManager.h"
#include "foundation/core/SingletonSlot.h"
#include "foundation/core/The.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Canvas.h"
#include "platform/render/RectTransform.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiFactory.h"
#include "presentation/buttons/ButtonListener.h"
#include "presentation/layers/LayerManager.h"
#include "tests/support/FramePump.h"
#include "tests/support/LogCapture.h"
#include "tutorials/FocusManager.h"
#include "tutorials/Highlight.h"
#include "tutorials/Hint.h"
#include "tutorials/SignalAnticipant.h"
#include "tutorials/Tutorial.h"

namespace tutorial_test {

// Every signal raised while it lives, in order.
class SignalRecorder {
 public:
  SignalRecorder() {
    subscription_ = EventManager::OnSignal().Subscribe(this, EventHandler<std::string>(this, [this](const std::string& s) {
      signals.push_back(s);
    }));
  }
  ~SignalRecorder() { EventManager::OnSignal().UnSubscribe(this, subscription_); }
  SignalRecorder(const SignalRecorder&) = delete;
  SignalRecorder& operator=(const SignalRecorder&) = delete;

  int Count(const std::string& signal) const {
    int n = 0;
    for (const std::string& s : signals) n += s == signal;
    return n;
  }
  std::vector<std::string> signals;

 private:
  Subscription subscription_;
};

// A button that the tutorials find by its id and that raises id + ".click" when clicked.
class KeyedButton : public ButtonListener {
 public:
  ENGINE_TYPE_NAME(KeyedButton)
  std::string id;
  bool hideOnClick = false;
  int clicks = 0;
  void OnButtonClick() override {
    ++clicks;
    if (hideOnClick) gameObject()->SetActive(false);
  }
  std::string GetButtonId() override { return id; }
};

class TutorialScreen : public ::testing::Test {
 protected:
  TutorialScreen() {
    The::ResetForTesting();
    Engine::ResetSingletonSlots();
    EventManager::OnSignal().RemoveAllForTesting();
    Tutorials::SignalAnticipant::idGeneratorForTesting = 0;
    Tutorials::SignalAnticipantMultiple::idGeneratorForTesting = 0;
    RegisterTutorialTemplates();
    platform::ui::EnsureEventSystem();
    canvas = platform::ui::CreateCanvas("Canvas", {1280.0f, 720.0f});
    root = canvas->transform();

    host = platform::GameObject::Create("Tutorial")->AddComponent<Tutorials::Tutorial>();
    host->uiCanvas = canvas;

    platform::RectTransform* faded = platform::ui::CreateRect("Faded", root);
    platform::ui::Stretch(faded);
    auto* fadedCanvas = faded->gameObject()->AddComponent<platform::Canvas>();
    fadedCanvas->overrideSorting = true;
    fadedCanvas->SetSortingLayerName("Faded");
    faded->gameObject()->AddComponent<platform::GraphicRaycaster>();
    fade = platform::ui::CreateImage("Fade", faded, {100.0f, 100.0f}, platform::Color(0, 0, 0, 0));
    platform::ui::Stretch(static_cast<platform::RectTransform*>(fade->transform()));
    fade->gameObject()->AddComponent<Tutorials::FadeLayerClicker>();
    // Fields first, then the creation hooks: as the scene builder does.
    platform::GameObject* focusObject = platform::GameObject::Create("Focus");
    focusObject->SetActive(false);
    focus = focusObject->AddComponent<Tutorials::FocusManager>();
    focus->uiFade = fade;
    focusObject->SetActive(true);

    platform::RectTransform* marks = platform::ui::CreateRect("Highlighted", root);
    platform::ui::Stretch(marks);
    auto* marksCanvas = marks->gameObject()->AddComponent<platform::Canvas>();
    marksCanvas->overrideSorting = true;
    marksCanvas->SetSortingLayerName("Highlighted");
    marks->gameObject()->AddComponent<platform::GraphicRaycaster>();
    highlights = marks->gameObject()->AddComponent<Tutorials::HighlightManager>();
    highlights->templateHighlight = platform::Template("TutorialHighlight");
    hints = marks->gameObject()->AddComponent<Tutorials::HintManager>();
    hints->templateHint = platform::Template("TutorialHint");
  }
  ~TutorialScreen() override {
    EventManager::OnSignal().RemoveAllForTesting();
    Engine::ResetSingletonSlots();
    The::ResetForTesting();
  }

  // A button under the canvas with the id, at a place on the 1280 x 720 screen (its centre).
  KeyedButton* Button(const std::string& id, platform::Vector2 at = {0.0f, 0.0f}, platform::Transform* parent = nullptr) {
    platform::Button* button =
        platform::ui::CreateButton(id + "Button", parent ? parent : root, {160.0f, 60.0f}, id, platform::Color::white);
    static_cast<platform::RectTransform*>(button->transform())->SetAnchoredPosition(at);
    auto* keyed = button->gameObject()->AddComponent<KeyedButton>();
    keyed->id = id;
    return keyed;
  }

  // Runs a routine of the host; answers whether it still runs after each later check.
  platform::RoutineHandle Start(platform::Routine routine) { return host->StartCoroutine(std::move(routine)); }

  testing_support::FramePump pump;
  platform::HeadlessBackend backend{platform::BackendOptions{1280, 720}};
  testing_support::LogCapture log;
  platform::Canvas* canvas = nullptr;
  platform::Transform* root = nullptr;
  Tutorials::Tutorial* host = nullptr;
  platform::Image* fade = nullptr;
  Tutorials::FocusManager* focus = nullptr;
  Tutorials::HighlightManager* highlights = nullptr;
  Tutorials::HintManager* hints = nullptr;
};

}  // namespace tutorial_test
