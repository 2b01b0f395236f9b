// Answer handling of a request without the network: the anticipators and custom handlers and their
// failures, controls held non-interactable while an answer is out, the errors a tree carries, and the retry
// task (its timing and its wire form).

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/RegisterAllDecoders.h"
#include "foundation/core/The.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Selectable.h"
#include "server/requests/RequestSender.h"
#include "server/requests/TaskRequest.h"
#include "foundation/tasks/Task.h"
#include "server/tasks/TaskManager.h"
#include "tests/server/RequestProbes.h"
#include "tests/support/FramePump.h"
#include "tests/support/LogCapture.h"

using request_test::EmptyAnswer;
using request_test::FailedExchange;
using request_test::FakeTransport;
using request_test::OwnHandlerRequest;

namespace {

using Switch = platform::Button;

// Each test sends a request through RequestSender into the fake transport, which only records the
// sending; the test then hands in the answer itself with Answer(index, ...). Handling therefore
// runs inside that call, and journal and log can be checked straight after it.
class ResponseHandlingTest : public ::testing::Test {
 protected:
  // The members are built before this body runs, so the log capture and the fake transport are
  // already there when the global state is reset.
  ResponseHandlingTest() {
    Engine::RegisterAllDecoders();
    The::ResetForTesting();
    RequestSender::ResetForTesting();
  }
  // This body runs before the members go, so the globals are reset while the pump, the log capture
  // and the transport still exist.
  ~ResponseHandlingTest() override {
    RequestSender::ResetForTesting();
    The::ResetForTesting();
  }
  static std::shared_ptr<Task> Decode(const char* json) { return Task::decodeRouter.Deserialize(std::string_view(json)); }
  // The entry is written before the throw, so a handler that breaks still shows in the journal:
  // "custom 1" is noted, then "custom 1 broke" is thrown. The handler holds a pointer to the
  // fixture and must not run after it is gone.
  ResponsiveRequest::ResponseHandler Journal(std::string entry, bool throws = false) {
    return [this, entry, throws](ResponsiveRequest&, const WWWRequest&) {
      journal.push_back(entry);
      if (throws) throw std::runtime_error(entry + " broke");
    };
  }

  testing_support::FramePump pump;
  testing_support::LogCapture log;
  FakeTransport transport;
  std::vector<std::string> journal;
};

// In the second case "anticipator 1" notes itself and throws, "anticipator 2" is skipped, and both
// custom handlers still run. In the third, "custom 1" takes only "custom 2" with it.
TEST_F(ResponseHandlingTest, AThrowingHandlerEndsOnlyItsOwnGroupAndIsLoggedOnce) {
  struct Case {
    const char* name;
    bool anticipatorThrows, customThrows;
    std::vector<std::string> ran;
    std::vector<std::string> errors;
  };
  const Case cases[] = {
      {"none throws", false, false, {"anticipator 1", "anticipator 2", "custom 1", "custom 2"}, {}},
      {"an anticipator throws",
       true,
       false,
       {"anticipator 1", "custom 1", "custom 2"},
       {"OwnHandlerRequest in anticipator response handler: anticipator 1 broke"}},
      {"a custom handler throws",
       false,
       true,
       {"anticipator 1", "anticipator 2", "custom 1"},
       {"OwnHandlerRequest in custom response handler: custom 1 broke"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    journal.clear();
    log.Clear();
    auto request = std::make_shared<OwnHandlerRequest>();
    // The custom handlers are added before the anticipators, yet each expected order has the
    // anticipators first: the group decides the order, not the moment of adding.
    request->OnResponse(Journal("custom 1", c.customThrows));
    request->OnResponse(Journal("custom 2"));
    auto anticipators = std::make_shared<ResponsiveRequest::HandlerList>();
    anticipators->push_back(Journal("anticipator 1", c.anticipatorThrows));
    anticipators->push_back(Journal("anticipator 2"));
    // The list is set directly because AnticipateResponse takes anticipants and controls, while
    // this test needs plain handlers that can throw.
    request->onResponseAnticipators = anticipators;
    RequestSender::Send(request);

    // The transport keeps the sendings of earlier rounds, so the newest one is answered: index 0,
    // then 1, then 2.
    transport.Answer(transport.sendings.size() - 1, EmptyAnswer());
    // The request's own journal pointer is left unset, so its main handler adds no "handler" entry
    // here.
    EXPECT_EQ(journal, c.ran);
    EXPECT_EQ(log.Texts(platform::LogType::Error), c.errors);
  }
}

TEST_F(ResponseHandlingTest, AnAnticipantIsStartedAtOnceAndFinishedByTheAnswerEvenAFailedOne) {
  auto shared = std::make_shared<AnticipantSimple>();
  auto first = std::make_shared<OwnHandlerRequest>();
  auto second = std::make_shared<OwnHandlerRequest>();
  RequestSender::Send(first)->AnticipateResponse(shared);
  RequestSender::Send(second)->AnticipateResponse(shared);
  // One anticipant shared by two requests counts both starts, and each answer takes one off: 2,
  // then 1 after the failed exchange, then 0.
  EXPECT_EQ(shared->anticipate, 2);

  transport.Answer(0, FailedExchange());
  EXPECT_TRUE(shared->IsAnticipating()) << "one answer is still out";
  transport.Answer(1, EmptyAnswer());
  EXPECT_FALSE(shared->IsAnticipating());

  log.Clear();
  // The null is given a type so that the anticipant overload is chosen. The call still returns the
  // request itself, so a chain of calls goes on past a null.
  EXPECT_EQ(&first->AnticipateResponse(std::shared_ptr<IAnticipant>()), first.get());
  EXPECT_EQ(log.Texts(platform::LogType::Error),
            std::vector<std::string>{"<color=red>OwnHandlerRequest</color>.ProcessResponse: null anticipant"});
  EXPECT_EQ(first->onResponseAnticipators->size(), 1u) << "nothing added for it";
}

TEST_F(ResponseHandlingTest, AControlIsHeldNonInteractableUntilTheAnswerAndThenGetsItsStateBack) {
  auto* enabled = platform::GameObject::Create("Buy")->AddComponent<Switch>();
  auto* disabled = platform::GameObject::Create("Sell")->AddComponent<Switch>();
  auto* destroyed = platform::GameObject::Create("Close")->AddComponent<Switch>();
  // Switched off before the request is sent, so giving the state back must leave this one off
  // rather than enable every control.
  disabled->SetInteractable(false);
  auto request = std::make_shared<OwnHandlerRequest>();
  RequestSender::Send(request)->AnticipateResponse(enabled).AnticipateResponse(disabled).AnticipateResponse(destroyed);
  // A null control is passed over without an entry, which is why three handlers are expected below
  // and not four.
  request->AnticipateResponse(static_cast<Switch*>(nullptr));
  EXPECT_FALSE(enabled->interactable());
  EXPECT_FALSE(disabled->interactable());
  EXPECT_EQ(request->onResponseAnticipators->size(), 3u);
  // Destroyed while the answer is still out, so the handler that would restore it finds its
  // control gone.
  platform::Object::DestroyImmediate(destroyed->gameObject());

  transport.Answer(0, FailedExchange());
  EXPECT_TRUE(enabled->interactable());
  EXPECT_FALSE(disabled->interactable()) << "a control disabled before stays disabled";
  EXPECT_TRUE(log.Texts(platform::LogType::Error).empty()) << "a destroyed control is passed over";
}

TEST_F(ResponseHandlingTest, OnlyATreeWithErrorsReplacesTheErrorsOfAnEarlierAnswer) {
  auto request = std::make_shared<OwnHandlerRequest>();
  EXPECT_FALSE(request->HasError());
  // The error sits one level down in a sequence and is still found. Only its message is collected,
  // with a line break after it; the "GOLD" type does not show in the text.
  request->CollectErrorMessages(*Decode(R"({"_t":"TaskSequence","tasks":[{"_t":"TaskError","msg":"No gold","type":"GOLD"},{"_t":"TaskOk"}]})"));
  ASSERT_TRUE(request->HasError());
  request->CollectErrorMessages(*Decode(R"({"_t":"TaskOk"})"));
  EXPECT_TRUE(request->HasError()) << "the answer of a retry without errors keeps the old ones";
  EXPECT_EQ(request->errors().GetAll(), "No gold\n");
  request->CollectErrorMessages(*Decode(R"({"_t":"TaskError","msg":"Too far"})"));
  EXPECT_EQ(request->errors().GetAll(), "Too far\n") << "replaced, not appended";
}

TEST_F(ResponseHandlingTest, ARetrySendsTheSameRequestOnceWhenDueAndKeepsItsHandlers) {
  FakeTransport& quiet = transport;
  auto request = std::make_shared<OwnHandlerRequest>();
  request->journal = &journal;
  // The handler retries only on a failed exchange. The good answer to the second sending carries
  // no exception, so the chain ends there.
  RequestSender::Send(false, request)->OnResponse([](ResponsiveRequest& answered, const WWWRequest& exchange) {
    if (exchange.exception()) answered.RetryRequest(1000);
  });
  quiet.Answer(0, FailedExchange());
  EXPECT_TRUE(log.Contains("<color=red>OwnHandlerRequest</color>.ProcessResponse: retry"));
  EXPECT_EQ(The::taskManager().Count(), 1);

  // The retry falls due 1000 ms after the pump's starting clock: at +999 an update sends nothing,
  // at +1000 it sends.
  pump.SetUtc(testing_support::FramePump::kDefaultUtcMilliseconds + 999);
  The::taskManager().Update();
  EXPECT_EQ(quiet.sendings.size(), 1u) << "not due yet";
  pump.SetUtc(testing_support::FramePump::kDefaultUtcMilliseconds + 1000);
  // Three passes instead of one show that the task leaves the queue after sending; a task that
  // stayed would send again on the second pass.
  for (int frame = 0; frame < 3; ++frame) The::taskManager().Update();
  ASSERT_EQ(quiet.sendings.size(), 2u) << "sent once when due";
  EXPECT_EQ(quiet.sendings[1].request, request) << "the same object";
  EXPECT_EQ(The::taskManager().Count(), 0);

  quiet.Answer(1, EmptyAnswer());
  EXPECT_EQ(journal, (std::vector<std::string>{"handler (failed)", "handler"})) << "one handler run per answer";
  EXPECT_EQ(The::taskManager().Count(), 0) << "a good answer retries nothing";
}

TEST_F(ResponseHandlingTest, ARetryTaskTravelsAsItsMomentOnlyAndOneFromTheWireSendsNothing) {
  // The router answers a plain Task, so the cast also checks that "_t" picked the right type.
  auto decoded = std::dynamic_pointer_cast<TaskRequest>(Decode(R"({"_t":"TaskRequest","tillTime":1000})"));
  ASSERT_NE(decoded, nullptr);
  EXPECT_EQ(decoded->tillTime, 1000);
  EXPECT_EQ(decoded->request, nullptr);
  EXPECT_EQ(decoded->ToString(), "TaskRequest[]");

  TaskRequest withRequest(std::make_shared<OwnHandlerRequest>(), 1000);
  EXPECT_EQ(withRequest.ToString(), "TaskRequest[OwnHandlerRequest[]]");
  EXPECT_EQ(withRequest.GetLog(), withRequest.ToString());
  // Equality rests on the moment alone: 1000 with a request equals 1000 without one, while 1001
  // differs even though both lack a request.
  EXPECT_TRUE(withRequest.Equals(*decoded)) << "the request is not compared";
  EXPECT_FALSE(TaskRequest(nullptr, 1001).Equals(*decoded));
  EXPECT_EQ(withRequest.Serialize(), decoded->Serialize()) << "the request is never written";
  EXPECT_EQ(withRequest.Serialize(), "{\n\t\"_t\":\"TaskRequest\",\n\t\"tillTime\":1000\n}");

  // Long past due: it finishes at once, logs, and sends nothing.
  EXPECT_EQ(decoded->Update(), TaskResult::Done);
  // A task read from the wire has no request, so coming due must end in a warning and not in a
  // sending.
  EXPECT_TRUE(transport.sendings.empty());
  EXPECT_EQ(log.Texts(platform::LogType::Warning), std::vector<std::string>{"TaskRequest: no request to send"});
}

}  // namespace
