// Job buttons: shown, hidden and marked by the job the current view's model offers; a click sends the job
// click with the GUI state's context (and without the key when the state has none); a view without a
// model root leaves the button as placed.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/models/ArmiesGuiContext.h"
#include "data/models/IServerModelRoot.h"
#include "data/models/JobButtonDetails.h"
#include "data/models/ids/ModelIds.h"
#include "presentation/buttons/ServerJobButton.h"
#include "presentation/states/GuiState.h"
#include "presentation/views/IViewWithServerModelRoot.h"
#include "data/events/EventManager.h"
#include "presentation/views/View.h"
#include "presentation/views/ViewManager.h"
#include "tests/presentation/GuiServerFixture.h"
#include "tests/support/LogCapture.h"

using namespace gui_test;
using platform::GameObject;
using testing_support::LocalServerFixture;
using testing_support::LogCapture;

namespace {

// A model root with plain fields. The job list is a shared handle, so jobs added later are seen
// through the view that already holds this root.
class JobRoot : public IServerModelRoot {
 public:
  Wire::List<std::shared_ptr<JobButtonDetails>> jobs;
  std::shared_ptr<ModelId> id;
  Wire::List<std::shared_ptr<JobButtonDetails>> GetJobs() const override { return jobs; }
  std::shared_ptr<ModelId> GetModelId() const override { return id; }
};

// A view that offers a model root, which is the interface a job button looks for on the current
// view.
class JobView : public View, public IViewWithServerModelRoot {
 public:
  ENGINE_TYPE_NAME(JobView)
  std::shared_ptr<IServerModelRoot> root;
  ViewKind GetViewKind() const override { return ViewKind::Menu; }
  std::shared_ptr<IServerModelRoot> GetModel() override { return root; }
};

// A view without the model root interface, for the case where the button finds nothing to ask.
class PlainView : public View {
 public:
  ENGINE_TYPE_NAME(PlainView)
  ViewKind GetViewKind() const override { return ViewKind::Menu; }
};

// A state whose context can be swapped or set to null between clicks.
class ArmyState : public GuiState {
 public:
  ENGINE_TYPE_NAME(ArmyState)
  std::shared_ptr<GuiContext> context;
  bool debug() const override { return false; }
  std::shared_ptr<GuiContext> GetContext() override { return context; }
};

class ServerJobButtonTest : public GuiServerTest {
 protected:
  // The base set-up comes first because it provides the server and the scene nodes. The click
  // address gets a scripted answer, so that requests complete and can be awaited.
  void SetUp() override {
    GuiServerTest::SetUp();
    fixture.server().Script("rest/ui/jobClick", localserver::ScriptedAnswer::Json(R"({"_t":"TaskOk"})"));
    root = std::make_shared<JobRoot>();
    auto id = std::make_shared<CityModelId>();
    id->id = 1;
    root->id = id;
    root->jobs = Wire::NewList<std::shared_ptr<JobButtonDetails>>();
    view = Node(nullptr, "View")->AddComponent<JobView>();
    view->root = root;
  }
  // Jobs have to be offered before Button is called, since the button looks up its job when it
  // starts.
  void Offer(const std::string& jobId, CityServiceState state, int events) {
    auto job = std::make_shared<JobButtonDetails>(jobId);
    job->state = state;
    job->eventCount = events;
    root->jobs->push_back(job);
  }
  // A started job button with its marker.
  ServerJobButton* Button(const std::string& jobId) {
    GameObject* object = Node(nullptr, jobId);
    object->AddComponent<platform::Button>();
    auto* button = object->AddComponent<ServerJobButton>();
    // The id and the marker are set before the frame step, because the button's start runs in that
    // step and reads them.
    button->_jobId = jobId;
    button->activated = Node(object, "marker");
    pump.Step();
    return button;
  }
  std::shared_ptr<JobRoot> root;
  JobView* view = nullptr;
};

TEST_F(ServerJobButtonTest, TheJobDecidesVisibilityAndMarker) {
  struct Case {
    const char* jobId;
    CityServiceState state;
    int events;
    bool shown;
    bool marked;
  };
  // Visibility and marker are independent. Just the Disabled state hides the button, while None
  // still shows it, and the marker depends on the event count alone: raid has one event, so its
  // marker is active on a hidden button.
  const Case cases[] = {{"build", CityServiceState::Enabled, 2, true, true},
                        {"trade", CityServiceState::Default, 0, true, false},
                        {"raid", CityServiceState::Disabled, 1, false, true},
                        {"none", CityServiceState::None, 0, true, false}};
  for (const Case& c : cases) Offer(c.jobId, c.state, c.events);
  for (const Case& c : cases) {
    ServerJobButton* button = Button(c.jobId);
    EXPECT_EQ(button->gameObject()->activeSelf(), c.shown) << c.jobId;
    EXPECT_EQ(button->activated->activeSelf(), c.marked) << c.jobId;
    EXPECT_EQ(button->GetButtonId(), c.jobId);
  }
  ServerJobButton* missing = Button("absent");
  EXPECT_FALSE(missing->gameObject()->activeSelf()) << "a job the model does not offer hides its button";
  EXPECT_FALSE(missing->activated->activeSelf());
}

TEST_F(ServerJobButtonTest, AClickCarriesTheStatesContextOrNone) {
  Offer("build", CityServiceState::Enabled, 0);
  auto state = std::make_shared<ArmyState>();
  view->SetGuiState(state);
  auto context = std::make_shared<ArmiesGuiContext>();
  auto army = std::make_shared<CityModelId>();
  army->id = 5;
  context->selectedArmies = Wire::NewList<std::shared_ptr<ModelId>>();
  context->selectedArmies->push_back(army);
  // The context is put into the state after the view has received it, and replaced again between
  // the clicks, so it must be read at the moment of each click.
  state->context = context;
  ServerJobButton* button = Button("build");
  std::vector<std::string> signals;
  EventManager::OnSignal().Subscribe(nullptr, [&signals](const std::string& s) { signals.push_back(s); });

  button->GetComponent<platform::Button>()->onClick.Invoke();
  // The first request has to be answered before the context is cleared, which keeps the two
  // requests in a known order.
  ASSERT_TRUE(AwaitAnswered(1));
  state->context = nullptr;
  button->GetComponent<platform::Button>()->onClick.Invoke();
  ASSERT_TRUE(AwaitAnswered(2));
  const auto sent = Sent();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].target, "/rest/ui/jobClick");
  EXPECT_EQ(sent[0].BodyText(),
            wire_test::Printed(R"({"jobId":"build","modelId":{"_t":"CityModelId","id":1},)"
                               R"("context":{"_t":"ArmiesGuiContext","selectedArmies":[{"_t":"CityModelId","id":5}]}})"));
  // Without a context the key is missing altogether; it is not sent as null.
  EXPECT_EQ(sent[1].BodyText(), wire_test::Printed(R"({"jobId":"build","modelId":{"_t":"CityModelId","id":1}})"));
  EXPECT_EQ(signals, (std::vector<std::string>{"build.click", "build.click"}));
  // The listener refers to the local signals vector, so the event manager is reset before that
  // goes out of scope.
  EventManager::ResetForTesting();
}

TEST_F(ServerJobButtonTest, AViewWithoutModelRootLeavesTheButtonAsPlacedAndClicksSendNothing) {
  LogCapture log;
  // Destroy takes effect at the end of a frame, so a step is needed before the plain view can take
  // the place of the old one.
  platform::Object::Destroy(view->gameObject());
  pump.Step();
  Node(nullptr, "Plain")->AddComponent<PlainView>();
  ServerJobButton* button = Button("build");
  EXPECT_TRUE(log.Contains("ServerJobButton.Start: we have button build, but current View doesn't implement "
                           "IViewWithServerModelRoot"));
  EXPECT_TRUE(button->gameObject()->activeSelf());
  button->GetComponent<platform::Button>()->onClick.Invoke();
  // Sending is asynchronous, so the test lets 150 milliseconds pass. An empty list right after the
  // click would prove nothing.
  LocalServerFixture::PumpFor(pump, std::chrono::milliseconds(150));
  EXPECT_TRUE(Sent().empty());
}

}  // namespace
