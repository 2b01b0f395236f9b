// The GET/POST wrapper against the scripted local server: the address's blanks, the form's encoding, the
// outcome read back through it, and the wrapper without a request (empty address, after Dispose).

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "server/net/GetWWW.h"
#include "tests/support/FramePump.h"
#include "tests/support/LocalServerFixture.h"
#include "tests/support/LogCapture.h"

using localserver::ScriptedAnswer;
using testing_support::FramePump;
using testing_support::LocalServerFixture;
using testing_support::LogCapture;

namespace {

// Drives the wrapper through a real exchange: construct it, take its request with Get, send that,
// pump frames until IsDone, and then read text, error and headers. Constructing prepares the
// request without sending it, so the server's recorded requests show what went out and in which
// form. Once the wrapper holds no request, the same readings fall back to fixed values and a
// message naming the address.
class GetWWWTest : public testing::Test {
 protected:
  // Sends the wrapper's request and pumps until it has completed.
  void SendAndWait(GetWWW& www) {
    // A failed ASSERT leaves just this helper; the calling test goes on after it.
    ASSERT_NE(www.Get(), nullptr);
    EXPECT_FALSE(www.IsDone()) << "prepared, not sent";
    www.Get()->Send(nullptr);
    ASSERT_TRUE(LocalServerFixture::PumpUntil(pump, [&] { return www.IsDone(); }));
  }

  // A form POST carries no request signature: the server takes it unchecked.
  LocalServerFixture fixture{false, false};
  FramePump pump;
  LogCapture log;
};

TEST_F(GetWWWTest, AGetOfAnAddressWithBlanksReadsTheAnswerItsErrorAndItsHeaders) {
  ScriptedAnswer answer = ScriptedAnswer::Text("text/plain", "the news");
  answer.headers.push_back({"X-Note", "kept"});
  // Scripted in encoded form, because the blanks are already %20 when the request arrives.
  fixture.server().ScriptOnly("news%20of%20the%20day", answer);
  GetWWW www(fixture.BaseUrl() + "news of the day?who=a b");
  SendAndWait(www);
  const auto requests = fixture.server().Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "GET");
  // The blanks are encoded in path and query alike, while ? and = keep their role as separators.
  EXPECT_EQ(requests[0].target, "/news%20of%20the%20day?who=a%20b");
  EXPECT_EQ(www.GetText(), "the news");
  EXPECT_EQ(www.GetError(), "");
  EXPECT_EQ(www.GetResponseHeaders()["X-Note"], "kept");
  EXPECT_EQ(www.url(), fixture.BaseUrl() + "news of the day?who=a b") << "the address as given";
}

TEST_F(GetWWWTest, APostSendsItsFormUrlEncodedAndAFailureReadsAsTheErrorText) {
  fixture.server().ScriptOnly("form", ScriptedAnswer::Text("text/plain", "taken"));
  WWWForm form;
  form.AddField("name", "Sir Aldric");
  form.AddField("motto", "a&b=c/ü");
  GetWWW www(fixture.BaseUrl() + "form", form);
  SendAndWait(www);
  const auto requests = fixture.server().RequestsTo("/form");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  // Blanks become %20, not plus signs, and ü becomes its two UTF-8 bytes C3 BC. An unescaped & in
  // the motto would start another field.
  EXPECT_EQ(requests[0].BodyText(), "name=Sir%20Aldric&motto=a%26b%3Dc%2F%C3%BC");
  EXPECT_EQ(requests[0].Header("Content-Type").value_or(""), "application/x-www-form-urlencoded");
  EXPECT_EQ(www.GetText(), "taken");

  // The connection closes without any HTTP answer, so the error cannot come from a status line.
  fixture.server().ScriptOnly("gone", ScriptedAnswer::CloseWithoutAnswer());
  GetWWW failed(fixture.BaseUrl() + "gone");
  SendAndWait(failed);
  EXPECT_FALSE(failed.GetError().empty()) << "the transport's failure text";
  EXPECT_EQ(failed.GetText(), "");
}

TEST_F(GetWWWTest, WithoutARequestEveryReadingLogsTheAddressAndAnswersANeutralValue) {
  GetWWW empty("");
  EXPECT_TRUE(log.Contains("Trying to open empty link"));
  EXPECT_EQ(empty.Get(), nullptr);
  EXPECT_TRUE(empty.IsDone()) << "a waiting loop ends";
  EXPECT_TRUE(log.Contains("WWW was null, while checking done: "));
  EXPECT_EQ(empty.GetText(), "");
  EXPECT_TRUE(log.Contains("WWW was null, while getting text: "));
  // The message is returned as the error itself, so a caller that tests for an error text sees
  // one. The address follows the colon and is empty here.
  EXPECT_EQ(empty.GetError(), "WWW was null, while getting error: ");
  EXPECT_TRUE(empty.GetResponseHeaders().empty());

  GetWWW disposed(fixture.BaseUrl() + "anything");
  disposed.Dispose();
  EXPECT_EQ(disposed.Get(), nullptr);
  EXPECT_EQ(disposed.GetError(), "WWW was null, while getting error: " + fixture.BaseUrl() + "anything");
  // Finds no request left to release: it logs the address and returns.
  disposed.Dispose();
  EXPECT_TRUE(log.Contains("WWW was null, while disposing: " + fixture.BaseUrl() + "anything"));
}

}  // namespace
