// Views and the view manager: the current view across both orders of creation and destruction, the context
// carried across a scene load, the typed lookups and their error texts, and the GUI state setter.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "city/CityGuiStates.h"
#include "city/CityView.h"
#include "city/TaskCityView.h"
#include "data/models/ids/ModelIds.h"
#include "data/events/EventManager.h"
#include "foundation/core/The.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "presentation/input/InputController.h"
#include "server/net/Server.h"
#include "presentation/views/ViewManager.h"
#include "presentation/views/ViewManagerSkarde.h"
#include "tests/support/FramePump.h"
#include "tests/support/LogCapture.h"
#include "worldmap/WorldMapView.h"

using platform::GameObject;
using platform::LogType;
using testing_support::LogCapture;

namespace {

// Stand-alone context with an id, so a test can check that the very object it stored comes back.
// Its registered name appears in the error for a context of the wrong class.
class CityContext : public Engine::TypedObject {
 public:
  ENGINE_TYPE_NAME(CityContext)
  explicit CityContext(int id = 0) : id(id) {}
  int id;
};

// Exists to be asked for by its base class: the pop has to accept derived classes, not just an
// equal type name.
class HarbourCityContext : public CityContext {
 public:
  ENGINE_TYPE_NAME(HarbourCityContext)
  using CityContext::CityContext;
};

// Shares only TypedObject with CityContext, so a pop that asks for CityContext has to refuse it.
class OtherContext : public Engine::TypedObject {
 public:
  ENGINE_TYPE_NAME(OtherContext)
};

// A view of a kind that no configuration starts.
class MenuView : public View {
 public:
  ENGINE_TYPE_NAME(MenuView)
  ViewKind GetViewKind() const override { return ViewKind::Menu; }
};

// Writes down the calls it gets from the view's setter, into a list the test shares.
class TracedState : public GuiState {
 public:
  ENGINE_TYPE_NAME(TracedState)
  TracedState(std::string name, std::vector<std::string>& trace) : name(std::move(name)), trace(trace) {}
  bool debug() const override { return false; }
  // The base runs first and the note is written after it, so the list shows when the whole step is
  // done. Release follows the same order.
  void OnInit() override {
    GuiState::OnInit();
    trace.push_back("init " + name);
  }
  void OnRelease() override {
    GuiState::OnRelease();
    trace.push_back("release " + name);
  }
  std::string ToString() const override { return name; }

  std::string name;
  // Shared by reference between the states and the event listener, so the order across them can be
  // read from one list. It has to outlive the states.
  std::vector<std::string>& trace;
};

// The view manager is reached through The, and the input controller is shared by the GuiState
// classes, so both outlive a single test and are reset before and after each one.
class Views : public ::testing::Test {
 protected:
  Views() {
    The::ResetForTesting();
    GuiState::ResetInputControllerForTesting();
  }
  // The listeners go first: the one in the state setter test refers to locals of its test body,
  // which are already gone when this runs.
  ~Views() override {
    EventManager::OnGuiStateChanged().RemoveAllForTesting();
    GuiState::ResetInputControllerForTesting();
    The::ResetForTesting();
  }

  template <class T>
  static T* MakeView(const char* name) {
    return GameObject::Create(name)->AddComponent<T>();
  }

  ViewManager& manager() { return The::viewManager(); }

  testing_support::FramePump pump;
  LogCapture log;
};

// A component of the test's city scene: on creation, once the city view before it has taken its context,
// writes down the id of the city the view was opened with (-1 for none).
std::vector<int> gPopped;

// Reads the model in Awake, that is while the component is being added, so the city view must
// already be on the object and have taken its context.
class ContextProbe : public platform::Component {
 protected:
  void Awake() override {
    auto* view = gameObject()->GetComponent<CityView>();
    gPopped.push_back(view != nullptr && view->model() ? static_cast<int>(view->model()->GetCityId()) : -1);
  }
};

// Builds the smallest context the probe can read: a city whose model id carries the number that
// GetCityId gives back.
std::shared_ptr<CityViewContext> CityOf(int id) {
  auto city = std::make_shared<CityModel>();
  auto modelId = std::make_shared<CityModelId>();
  modelId->id = id;
  city->modelId = modelId;
  return std::make_shared<CityViewContext>(city, nullptr);
}

// Drops itself from the view in the middle of a call and then reads its own members. That works
// only if the caller holds a shared reference until the call returns; with the view's reference
// alone, the name would be read after destruction.
class SelfReplacing : public GuiState {
 public:
  ENGINE_TYPE_NAME(SelfReplacing)
  explicit SelfReplacing(View* view) : view(view) {}
  bool debug() const override { return false; }
  void OnPopup(const std::string& popupType) override {
    view->SetGuiState(nullptr);
    seen = popupType + " " + name;  // still readable: the state is alive until this call returns
  }
  View* view;
  std::string name = "alive";
  std::string seen;
};

}  // namespace

TEST_F(Views, TheGameRegistersItsThreeViewsUnderTheirKindsNames) {
  // On a device the login is the kind's own scene; the editor platforms (the desktop) load the editor's.
  platform::Application::SetPlatform(platform::RuntimePlatform::Android);
  // The platform is set before the manager is built, so both the registration and the lookup see
  // Android.
  ViewManagerSkarde skarde;
  for (auto [kind, scene] :
       {std::pair{ViewKind::Login, "Login"}, {ViewKind::WorldMap, "WorldMap"}, {ViewKind::City, "City"}}) {
    ASSERT_NE(skarde.GetViewConfig(kind), nullptr);
    EXPECT_EQ(skarde.GetViewConfig(kind)->GetViewName(), scene);
    EXPECT_EQ(skarde.GetViewConfig(kind)->GetId(), kind);
  }
  for (auto editor : {platform::RuntimePlatform::LinuxEditor, platform::RuntimePlatform::WindowsEditor,
                      platform::RuntimePlatform::OSXEditor}) {
    platform::Application::SetPlatform(editor);
    // A new manager is built for each editor platform, so no name from the Android one can carry
    // over.
    EXPECT_EQ(ViewManagerSkarde().GetViewConfig(ViewKind::Login)->GetViewName(), "DebugLogin");
  }
  platform::Application::SetPlatform(platform::RuntimePlatform::LinuxEditor);
  // A configuration given its own scene name answers that name instead of the kind's.
  EXPECT_EQ(ViewConfig(ViewKind::City, "CityNight").GetViewName(), "CityNight");

  log.Clear();
  skarde.RegisterViewConfig(std::make_shared<ViewConfig>(ViewKind::City, "Other"));
  EXPECT_EQ(log.Texts(LogType::Error),
            (std::vector<std::string>{"ViewManager: view City is already registered"}));
  EXPECT_EQ(skarde.GetViewConfig(ViewKind::City)->GetViewName(), "City") << "the duplicate is refused";
}

TEST_F(Views, EitherOrderOfCreationAndDestructionEndsWithTheNewViewCurrent) {
  CityView* old = MakeView<CityView>("Old");
  EXPECT_EQ(manager().currentView(), old) << "a view registers itself on creation";
  WorldMapView* next = MakeView<WorldMapView>("New");
  EXPECT_EQ(manager().currentView(), next);
  // A scene switch can create the new view before the old one is destroyed. If the old one cleared
  // the current view regardless, the new scene would be left without one.
  platform::Object::DestroyImmediate(old->gameObject());
  EXPECT_EQ(manager().currentView(), next) << "the old view leaves a newer current view alone";

  platform::Object::DestroyImmediate(next->gameObject());
  EXPECT_EQ(manager().currentView(), nullptr) << "the current view unregisters on destruction";
  // The other order: the old view is gone first, the manager holds none for a while, and the next
  // one registers as usual.
  CityView* last = MakeView<CityView>("Last");
  EXPECT_EQ(manager().currentView(), last);
}

TEST_F(Views, GotoViewLoadsTheSceneWhoseNewViewPopsTheContextAndRunsItsFirstState) {
  gPopped.clear();
  // The builder runs when the scene is loaded, not here. The view is added before the probe,
  // because the probe looks for it while being added.
  platform::SceneManager::RegisterScene("City", [] {
    GameObject* root = GameObject::Create("CityView");
    root->AddComponent<CityView>();
    root->AddComponent<ContextProbe>();
  });
  // A request host, as the start-up scenes leave one: without it the city view takes the editor's shortcut
  // of a scene opened directly and sends the setup.
  GameObject* host = GameObject::Create("Server");
  // The host has to survive the scene loads below, or the city view would find no request host
  // when it is made.
  platform::Object::DontDestroyOnLoad(host);
  Server::SetInstance(host->AddComponent<Server>());
  WorldMapView* shown = MakeView<WorldMapView>("WorldMap");
  pump.Step();  // the world map sets its first state on start

  log.Clear();
  EXPECT_TRUE(manager().GotoView(ViewKind::City, CityOf(1)));
  // This start puts city 2 in place of city 1 before any view has taken the first context, and it
  // still loads the scene a second time.
  EXPECT_TRUE(manager().GetViewConfig(ViewKind::City)->Start(CityOf(2)))
      << "a second start before the pop";
  EXPECT_EQ(log.Texts(LogType::Log),
            (std::vector<std::string>{"Loading scene (City)..", "Loading scene (City).."}));
  EXPECT_EQ(manager().currentView(), shown) << "the old view stays current until the new one is made";

  // Loading takes an unstated number of frames, so the loop runs until both scenes have reported;
  // the limit of 40 turns a load that never comes into a failure instead of a hang.
  for (int frame = 0; frame < 40 && gPopped.size() < 2; ++frame) pump.Step();
  // The first scene's view takes city 2, the later context, and empties the slot; the second
  // scene's view finds nothing, hence -1.
  EXPECT_EQ(gPopped, (std::vector<int>{2, -1}))
      << "each start loads the scene; the later context wins and is "
         "taken once";
  EXPECT_TRUE(log.Texts(LogType::Error).empty()) << "an empty context is no error";

  auto* city = manager().CurrentView<CityView>();
  ASSERT_NE(city, nullptr);
  auto state = city->guiState();
  ASSERT_NE(std::dynamic_pointer_cast<GuiStateCity>(state), nullptr) << "the city's first state";
  EXPECT_EQ(CityView::GuiState(), state);
  // The controller holds its handler weakly: it does not keep a state alive, and lock() gives null
  // once the state has gone.
  ASSERT_NE(GuiState::inputController(), nullptr);
  EXPECT_EQ(GuiState::inputController()->handler.lock(), state) << "the shared controller points at it";
}

TEST_F(Views, AContextOfAnotherClassIsLoggedAndLostForLaterPops) {
  MakeView<CityView>("City");
  // The context is put straight into the configuration, so the pop can be tested without loading a
  // scene.
  manager().GetViewConfig(ViewKind::City)->context = std::make_shared<OtherContext>();
  EXPECT_EQ(manager().PopCurrentContext<CityContext>(), nullptr);
  // This asks for the right class and still gets null: the failed pop above had already taken the
  // context out. An empty slot is no error, so just one line is logged.
  EXPECT_EQ(manager().PopCurrentContext<OtherContext>(), nullptr);
  EXPECT_EQ(log.Texts(LogType::Error),
            (std::vector<std::string>{
                "ViewManager.PopCurrentContext: context type is not CityContext, but OtherContext"}));

  log.Clear();
  manager().GetViewConfig(ViewKind::City)->context = std::make_shared<HarbourCityContext>(7);
  auto popped = manager().PopCurrentContext<CityContext>();
  ASSERT_NE(popped, nullptr) << "a derived class matches";
  EXPECT_EQ(popped->id, 7);
  EXPECT_TRUE(log.Texts().empty());
}

TEST_F(Views, ViewKindsWithoutConfigurationAndMissingViewsAreLoggedAndAnswerEmpty) {
  // A load that starts by mistake runs one of these builders and fails the test. The five frames
  // stepped below give it time to do so.
  platform::SceneManager::RegisterScene("Menu", [] { ADD_FAILURE() << "nothing loads"; });
  platform::SceneManager::RegisterScene("None", [] { ADD_FAILURE() << "nothing loads"; });
  EXPECT_FALSE(manager().GotoView(ViewKind::Menu, std::make_shared<CityContext>()));
  EXPECT_FALSE(manager().GotoView(ViewKind::None));
  EXPECT_EQ(manager().PopCurrentContext<CityContext>(), nullptr);
  // Now there is a current view, but its kind has no configuration, so the same pop fails at a
  // later point and with another message.
  MakeView<MenuView>("Menu");
  EXPECT_EQ(manager().PopCurrentContext<CityContext>(), nullptr);
  pump.Step(5);
  EXPECT_EQ(log.Texts(LogType::Error),
            (std::vector<std::string>{"ViewManager.GotoView: no ViewConfig for Menu",
                                      "ViewManager.GotoView: no ViewConfig for None",
                                      "ViewManager.PopCurrentContext: currentView is null",
                                      "ViewManager.PopCurrentContext: no ViewConfig for Menu"}));
}

TEST_F(Views, TypedLookupsNameTheExpectedAndActualClassesAndNeverThrow) {
  // No view: the accessors that may be asked during a scene switch stay silent.
  EXPECT_FALSE(CityView::IsCurrent());
  EXPECT_EQ(CityView::View(), nullptr);
  EXPECT_TRUE(log.Texts().empty());
  // Unlike IsCurrent and View, these three log when there is no view, and they give the first
  // three lines of the expected list.
  EXPECT_EQ(CityView::Templates(), nullptr);
  EXPECT_EQ(CityView::GuiLogic(), nullptr);
  EXPECT_EQ(CityView::GuiState(), nullptr);

  WorldMapView* map = MakeView<WorldMapView>("WorldMap");
  // The map exists, but its templates and GUI logic are not set and it has not started, so the
  // error is about a null member and not about a missing view.
  EXPECT_EQ(WorldMapView::Templates(), nullptr);
  EXPECT_EQ(WorldMapView::GuiLogic(), nullptr);
  EXPECT_EQ(WorldMapView::GuiState(), nullptr) << "before its start the world map has no state";
  // Asking is silent even with a view of another class; the single CurrentView line in the list
  // comes from View() below.
  EXPECT_FALSE(CityView::IsCurrent());
  EXPECT_EQ(CityView::View(), nullptr);

  map->uiTemplates = map->gameObject()->AddComponent<WorldMapTemplates>();
  map->uiGuiLogic = map->gameObject()->AddComponent<WorldMapGuiLogic>();
  // The step starts the map, which sets its first state. The state lookup below then fails on its
  // class and no longer on null.
  pump.Step();
  EXPECT_EQ(CityView::Templates(), nullptr);
  EXPECT_EQ(CityView::GuiLogic(), nullptr);
  EXPECT_EQ(CityView::GuiState(), nullptr);
  // The list is compared in call order: three lines without a view, three with unset members, then
  // the mismatches that name the expected and the actual class.
  EXPECT_EQ(log.Texts(LogType::Error),
            (std::vector<std::string>{
                "ViewManager.Templates: currentView is null",
                "ViewManager.GuiLogic: currentView is null",
                "ViewManager.GuiState: currentView is null",
                "ViewManager.Templates: uiTemplates is null",
                "ViewManager.GuiLogic: uiGuiLogic is null",
                "ViewManager.GuiState: guiState is null",
                "ViewManager.CurrentView: currentView is not CityView, but WorldMapView",
                "ValleyView: no valleyData",
                "ViewManager.Templates: uiTemplates is not CityTemplates, but WorldMapTemplates",
                "ViewManager.GuiLogic: uiGuiLogic is not CityGuiLogic, but WorldMapGuiLogic",
                "ViewManager.GuiState: guiState is not GuiStateCity, but GuiStateWorldMapDefault",
            }));

  log.Clear();
  EXPECT_TRUE(WorldMapView::IsCurrent());
  EXPECT_EQ(WorldMapView::View(), map);
  EXPECT_EQ(WorldMapView::Templates(), map->uiTemplates.get());
  EXPECT_EQ(WorldMapView::GuiLogic(), map->uiGuiLogic.get());
  EXPECT_EQ(WorldMapView::GuiState(), map->guiState());
  EXPECT_TRUE(manager().Is<View>());
  EXPECT_TRUE(log.Texts().empty());
}

TEST_F(Views, TheStateSetterReleasesStoresInitialisesThenAnnounces) {
  std::vector<std::string> trace;
  auto* view = MakeView<MenuView>("View");
  // The listener writes into the same list as the states, so its place after "init" shows that the
  // event comes last.
  EventManager::OnGuiStateChanged().Subscribe(
      nullptr, [&trace, view](const std::shared_ptr<GuiState>& state) {
        EXPECT_EQ(view->guiState(), state) << "announced once stored";
        trace.push_back("event " + (state ? state->ToString() : std::string("none")));
      });
  auto a = std::make_shared<TracedState>("A", trace);
  auto b = std::make_shared<TracedState>("B", trace);

  view->SetGuiState(a);
  view->SetGuiState(b);
  // Setting the current state again is not skipped: it is released, initialised and announced once
  // more.
  view->SetGuiState(b);
  view->SetGuiState(nullptr);
  // The first switch has no release, as there was no state before it, and the last has no init, as
  // there is none after it; the event comes either way.
  EXPECT_EQ(trace, (std::vector<std::string>{"init A", "event A", "release A", "init B", "event B",
                                             "release B", "init B", "event B", "release B", "event none"}));
  EXPECT_EQ(view->guiState(), nullptr);
  EXPECT_EQ(GuiState::inputController()->handler.lock(), nullptr) << "the released state left the controller";

  trace.clear();
  view->SetGuiState(a);
  // Quitting raises the view's flag, and from then on the setter ignores new states and null
  // alike, so A stays in place without being released.
  platform::Application::Quit();
  EXPECT_TRUE(view->applicationQuitting);
  view->SetGuiState(b);
  view->SetGuiState(nullptr);
  EXPECT_EQ(trace, (std::vector<std::string>{"init A", "event A"})) << "no switch once quitting";
  EXPECT_EQ(view->guiState(), a);
}

TEST_F(Views, AStateThatReplacesItselfInsideItsOwnCallLivesUntilTheCallReturns) {
  auto* view = MakeView<MenuView>("View");
  auto state = std::make_shared<SelfReplacing>(view);
  std::weak_ptr<SelfReplacing> watched = state;
  // Moving the pointer leaves the test with no owning reference of its own. Keeping a copy here
  // would hold the state alive and make the expiry check fail.
  view->SetGuiState(std::move(state));
  // The call goes through the controller, which has to hold the state for as long as it runs,
  // because the view lets go of it half way through.
  GuiState::inputController()->OnPopup("POPUP_MESSAGE");
  EXPECT_TRUE(watched.expired()) << "released once the call returned";
  EXPECT_EQ(view->guiState(), nullptr);
}
