/*
 * Gives popup tests a PopupManager whose templates are built in code. SetUp makes the manager, the
 * hub, the canvas and the popups' parent, and lists four templates with Define. A test may list
 * more, then calls Settings, which creates the GuiSettings that maps the list; a template added
 * later stays unknown until Settings runs again. Open then takes the server road with a form,
 * while Received and Inner read back what the panels took. TearDown resets the static popup and
 * GUI state that would otherwise pass from one test to the next.
 */
#pragma once
// Popups in a scene with the scripted local server behind the server manager: the hub with a popup manager,
// a canvas with the GUI template holder and the popups' parent, test templates built in code, a view with a
// GUI state that records its calls, and a recorder of signals.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/assets/SO_Debug.h"
#include "data/events/EventManager.h"
#include "data/core/AppService.h"
#include "foundation/core/The.h"
#include "platform/input/Input.h"
#include "platform/render/Canvas.h"
#include "platform/render/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiFactory.h"
#include "presentation/gui/GuiBase.h"
#include "presentation/gui/GuiSettings.h"
#include "presentation/popups/GenericGuiPopup.h"
#include "presentation/popups/IngamePopup.h"
#include "presentation/popups/PopupManager.h"
#include "presentation/states/GuiStatePopup.h"
#include "presentation/views/View.h"
#include "presentation/views/ViewManager.h"
#include "tests/presentation/GuiServerFixture.h"

namespace popup_test {

using platform::GameObject;

// A view of a kind no configuration starts.
class PopupTestView : public View {
 public:
  ENGINE_TYPE_NAME(PopupTestView)
  ViewKind GetViewKind() const override { return ViewKind::Menu; }
};

// A world state that counts its initialisations and taps.
class WorldState : public GuiState {
 public:
  ENGINE_TYPE_NAME(WorldState)
  bool debug() const override { return false; }
  void OnInit() override {
    GuiState::OnInit();
    ++inits;
  }
  using GuiState::Tap;
  void Tap(const platform::Vector2&) override { ++taps; }
  // Reads 2 after popups opened and closed over this state: one for setting it, one for the return
  // to it.
  int inits = 0;
  int taps = 0;
};

// A popup whose template has no popup parent.
class NoParentPopup : public GenericGuiPopup {
 public:
  // Leaves the manager nowhere to place the copy, so the server road returns false and logs, yet
  // the copy stays registered.
  ENGINE_TYPE_NAME(NoParentPopup)
  platform::RectTransform* GetPopupParent() override { return nullptr; }
};

// A popup of the chain that is no server popup.
class LocalOnlyPopup : public CustomPopup {
 public:
  // Refused by the overload that takes a GenericGuiPopup pointer, accepted by the one that takes
  // an IngamePopupGeneral pointer.
  ENGINE_TYPE_NAME(LocalOnlyPopup)
};

// Tests fill this with designated initialisers, which must follow the order of declaration, so
// moving a field breaks their calls.
struct TemplateRecipe {
  std::string name{};
  std::string subType{};
  std::vector<std::string> aliases{};
  // When false, the popup counts as not shown until a test calls StartAnimation.
  bool startBinding = true;
  bool active = true;
  bool fullscreen = false;
  // When false, closing just deactivates the popup: it stays registered and sends no closing
  // report.
  bool destroyOnClose = true;
  bool refreshOnActivate = false;
  // Steps between the start of the show and its movement: 0 moves within StartAnimation, 4 in the
  // fourth step.
  int maxTicks = 4;
  // Nested panels keyed by these names (each with a probe field "v").
  std::vector<std::string> innerPanels{};
};

class PopupTest : public gui_test::GuiServerTest {
 protected:
  void SetUp() override {
    GuiServerTest::SetUp();
    IngamePopupGeneral::ResetForTesting();
    GuiBase::ResetForTesting();
    // Closing and reactivating popups send these requests by themselves, so both paths need an
    // answer in any test.
    for (const char* path : {"rest/ui/popupClosed", "rest/ui/panelRefresh"})
      fixture.server().Script(path, localserver::ScriptedAnswer::Json(R"({"_t":"TaskOk"})"));

    manager = platform::ScriptableObject::CreateInstance<PopupManager>();
    {
      // The fields are set inside the scope so that the hub has its manager and debug object when
      // it wakes at the end.
      platform::detail::BuildScope dormant;
      hub = GameObject::Create("AppService")->AddComponent<AppService>();
      hub->_popupManager = manager;
      hub->_debug = std::make_shared<SO_Debug>();
    }

    platform::Canvas* canvas = platform::ui::CreateCanvas("Canvas", {720.0f, 1280.0f});
    popupsParent = platform::ui::CreateRect("Popups", canvas->transform());
    platform::ui::Stretch(popupsParent);
    {
      platform::detail::BuildScope dormant;
      auto* templates = GameObject::Create("GuiBaseTemplates")->AddComponent<GuiBaseTemplates>();
      templates->_popupsParent = popupsParent;
    }

    Define({.name = "TestMessage", .subType = "POPUP_MESSAGE"});
    Define({.name = "TestHost", .subType = "POPUP_HOST", .aliases = {"POPUP_HOST_ALIAS"}, .innerPanels = {"POPUP_INNER"}});
    Define({.name = "TestFull", .subType = "POPUP_FULL", .fullscreen = true});
    Define({.name = "TestRefresh", .subType = "POPUP_REFRESH", .fullscreen = true, .refreshOnActivate = true});
    signals = EventManager::OnSignal().Subscribe(this, [this](const std::string& signal) { seen.push_back(signal); });
  }

  void TearDown() override {
    // The lambda captures this, so it must be gone before the fixture is destroyed.
    EventManager::OnSignal().UnSubscribe(this, signals);
    manager->ResetForTesting();
    IngamePopupGeneral::ResetForTesting();
    GuiBase::ResetForTesting();
    GuiServerTest::TearDown();
  }

  // Registers a template and lists it in the manager.
  void Define(const TemplateRecipe& recipe) {
    // The recipe is captured by value because the builder runs later, when the caller's temporary
    // no longer exists.
    platform::Template::Register(recipe.name, [recipe] { return Build(recipe); });
    manager->_templates.emplace_back(recipe.name);
  }

  static GameObject* Build(const TemplateRecipe& recipe) {
    GameObject* root = platform::ui::CreateRect(recipe.name, nullptr, {400.0f, 300.0f})->gameObject();
    root->AddComponent<platform::CanvasGroup>();
    root->AddComponent<GuiPanel>()->entityId = recipe.subType;
    // This must remain the first child, since Received reads the probe of the front child.
    gui_test::GuiSceneTest::Field<gui_test::ProbeField>(root, "v");
    for (const std::string& inner : recipe.innerPanels) {
      // The nested panel has its own "v", which lets a test tell whether the root or the inner
      // panel took a form.
      GameObject* nested = platform::ui::CreateRect(inner, root->transform())->gameObject();
      nested->AddComponent<GuiPanel>()->entityId = inner;
      gui_test::GuiSceneTest::Field<gui_test::ProbeField>(nested, "v");
    }
    // The name decides the class here: TestMessage alone gets GuiPopupMessage, which tests use to
    // recognise its copies.
    GenericGuiPopup* popup = recipe.name == "TestMessage" ? root->AddComponent<GuiPopupMessage>()
                                                        : root->AddComponent<GenericGuiPopup>();
    popup->subTypeName = recipe.subType;
    popup->supportedPopups = recipe.aliases;
    popup->startAnimationOnFirstEnable = recipe.startBinding;
    popup->isFullscreenPopup = recipe.fullscreen;
    popup->_destroyOnClose = recipe.destroyOnClose;
    popup->_refreshOnActivate = recipe.refreshOnActivate;
    popup->MaxTickCount = recipe.maxTicks;
    GameObject* close = platform::ui::CreateRect("CloseButton", root->transform())->gameObject();
    popup->CloseButton = close->AddComponent<platform::Button>();
    if (!recipe.active) root->SetActive(false);
    return root;
  }

  // The GUI settings of the scene: maps the templates.
  GuiSettings* Settings() {
    // Declared outside the scope because the settings map the manager's templates when the scope
    // ends. A further call creates another settings object and maps the list as it then stands.
    platform::Ref<GuiSettings> settings;
    {
      platform::detail::BuildScope dormant;
      settings = GameObject::Create("GuiSettings")->AddComponent<GuiSettings>();
      settings->popupManager = manager;
    }
    return settings.get();
  }

  // A view with a recording world state.
  std::shared_ptr<WorldState> WorldView() {
    view = GameObject::Create("View")->AddComponent<PopupTestView>();
    auto state = std::make_shared<WorldState>();
    view->SetGuiState(state);
    return state;
  }

  // A form for the server road: "popupType" and a value for the probe fields.
  static Engine::ITovObjectPtr Form(const std::string& type, const std::string& v = "x") {
    // Both strings are pasted in unescaped, so they must hold no quotes or backslashes.
    return wire_test::WireForms()[0].fromJson(R"({"_t":"TaskPopup","popupType":")" + type + R"(","v":")" + v + "\"}");
  }

  GenericGuiPopup* Open(const std::string& type, Wire::Text id, const Engine::ITovObjectPtr& form = nullptr) {
    GenericGuiPopup* popup = nullptr;
    // The result is dropped, so tests that expect a refusal call the manager directly.
    manager->GetOrCreatePopup(type, popup, id, form ? form : Form(type));
    return popup;
  }

  static std::string Received(GuiPanel* panel) {
    auto* probe = panel->gameObject()->childObjects().front()->GetComponent<gui_test::ProbeField>();
    return probe != nullptr ? probe->last() : "<no probe>";
  }
  // The root panel is left out even if its key matches, so the result is a nested panel or null.
  static GuiPanel* Inner(GenericGuiPopup* popup, const std::string& key) {
    for (GuiPanel* panel : popup->GetComponentsInChildren<GuiPanel>(true))
      if (panel->entityId == key && panel != popup->GetComponent<GuiPanel>()) return panel;
    return nullptr;
  }

  std::vector<std::string> Paths() {
    std::vector<std::string> out;
    for (const auto& request : fixture.server().Requests()) out.push_back(request.Path());
    return out;
  }
  bool AwaitRequests(std::size_t count) {
    return testing_support::LocalServerFixture::PumpUntil(pump, [&] { return fixture.server().Requests().size() >= count; });
  }

  std::shared_ptr<PopupManager> manager;
  AppService* hub = nullptr;
  platform::RectTransform* popupsParent = nullptr;
  // Null until WorldView is called.
  PopupTestView* view = nullptr;
  std::vector<std::string> seen;
  Subscription signals;
};

}  // namespace popup_test
