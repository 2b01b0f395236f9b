// The login and registration answers decoded by name from either wire form: every result name, escapes,
// numbers and unknown names (logged, read as 0), the task, and the writer that round-trips them.

#include <gtest/gtest.h>

#include <string>

#include "content/RegisterAllDecoders.h"
#include "foundation/core/The.h"
#include "foundation/json/FormValue.h"
#include "server/login/AuthResults.h"
#include "foundation/tasks/Task.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TovWriter.h"

namespace {

// The singletons are reset before and after each test, so nothing set through The carries over
// between tests.
class AuthAnswers : public ::testing::Test {
 protected:
  AuthAnswers() {
    The::ResetForTesting();
    Engine::RegisterAllDecoders();
  }
  ~AuthAnswers() override { The::ResetForTesting(); }
  testing_support::LogCapture log;
};

// The parsed text is wrapped in the same object interface that the binary form offers, so one
// decoder call can take either source.
Engine::ITovObjectPtr JsonForm(const std::string& text) {
  return std::make_shared<Engine::FormObject>(Engine::JsonObject::Parse(text));
}

TEST_F(AuthAnswers, LoginResultsReadByNameInBothForms) {
  struct Case {
    std::string json;
    LoginResult result;
    bool logged;
  };
  // The last column tells whether a parse error is logged. A missing or empty result reads as
  // Unknown silently, and so does the literal name "Unknown". A text that matches no name also
  // gives Unknown, but with a log line.
  const Case cases[] = {
      {R"({"result":"Ok","task":{"_t":"TaskOk"}})", LoginResult::Ok, false},
      {R"({"result":"UnknownPlayer"})", LoginResult::UnknownPlayer, false},
      {R"({"result":"BannedPlayer"})", LoginResult::BannedPlayer, false},
      {R"({"result":"ServerError"})", LoginResult::ServerError, false},
      {R"({"result":"Unknown"})", LoginResult::Unknown, false},
      {R"({"task":{"_t":"TaskOk"}})", LoginResult::Unknown, false},
      {R"({"result":""})", LoginResult::Unknown, false},
      {R"({"result":"\\u0042annedPlayer"})", LoginResult::BannedPlayer, false},
      // Names only: a number is no name, nor is a name in another case.
      {R"({"result":"2"})", LoginResult::Unknown, true},
      {R"({"result":"ok"})", LoginResult::Unknown, true},
      {R"({"result":"Welcome"})", LoginResult::Unknown, true},
  };
  for (const auto& c : cases) {
    for (bool binary : {false, true}) {
      // Without this, an error logged by an earlier case or by the other form would satisfy the
      // log check of this one.
      log.Clear();
      auto source = binary ? testing_support::BinaryFormObject(c.json) : JsonForm(c.json);
      auto response = LoginResponse::DeserializeJson(source);
      ASSERT_NE(response, nullptr) << c.json;
      EXPECT_EQ(response->result, c.result) << c.json << (binary ? " (binary)" : "");
      EXPECT_EQ(log.Contains("Enum parse error "), c.logged) << c.json << (binary ? " (binary)" : "");
      // The expected task is derived from the case's own text, so a case that mentions TaskOk must
      // decode to a task and any other must leave it null.
      EXPECT_EQ(response->task != nullptr, c.json.find("TaskOk") != std::string::npos) << c.json;
    }
  }
  // A null source gives a null response, not one with default values.
  EXPECT_EQ(LoginResponse::DeserializeJson(nullptr), nullptr);
}

TEST_F(AuthAnswers, RegisterResultsReadByName) {
  // "FULL" is not a name of this enum, so it reads as the zero value. Here that is OK, whereas for
  // LoginResult it is Unknown.
  const std::pair<const char*, RegisterResult> cases[] = {
      {"OK", RegisterResult::OK},
      {"ERROR", RegisterResult::ERROR},
      {"LOGIN_USED", RegisterResult::LOGIN_USED},
      {"EMAIL_USED", RegisterResult::EMAIL_USED},
      {"SERVER_FULL", RegisterResult::SERVER_FULL},
      {"LOGIN_INVALID", RegisterResult::LOGIN_INVALID},
      {"FULL", RegisterResult::OK},
  };
  for (const auto& [name, result] : cases) {
    // This goes from text through the router, while the login test above hands an already parsed
    // object to DeserializeJson.
    auto response = RegisterResponse::decodeRouter.Deserialize(std::string(R"({"result":")") + name + R"("})");
    ASSERT_NE(response, nullptr) << name;
    EXPECT_EQ(response->result, result) << name;
  }
}

TEST_F(AuthAnswers, TheWriterLeavesOutTheZeroResultAndReadsBack) {
  auto answer = LoginResponse::DeserializeJson(JsonForm(R"({"result":"BannedPlayer","task":{"_t":"TaskOk"}})"));
  auto json = answer->SerializeJson();
  // The result is written as its name and not as a number, which the reader needs because it
  // accepts names only.
  EXPECT_EQ(json->GetString("result"), "BannedPlayer");
  EXPECT_EQ(json->GetObject("task")->GetString("_t"), "TaskOk");
  auto again = LoginResponse::DeserializeJson(std::make_shared<Engine::FormObject>(json));
  EXPECT_EQ(again->result, LoginResult::BannedPlayer);

  // A default response holds OK, the zero value, and no task, so neither key is written.
  RegisterResponse ok;
  EXPECT_FALSE(ok.SerializeJson()->ContainsKey("result"));
  EXPECT_FALSE(ok.SerializeJson()->ContainsKey("task"));
}

}  // namespace
