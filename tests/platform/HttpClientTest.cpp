// The HTTP client against the scripted local server on loopback: what goes on the wire, what comes back,
// when completions run, and which outcomes count as failures (only those without an HTTP answer).

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/HttpClient.h"
#include "tests/support/FramePump.h"
#include "tests/support/LocalServerFixture.h"

using localserver::ScriptedAnswer;
using platform::HttpClient;
using platform::HttpRequestData;
using platform::HttpResponse;
using testing_support::FramePump;
using testing_support::LocalServerFixture;

namespace {

class HttpClientTest : public testing::Test {
 protected:
  // Signatures are the transport's business, not the bare client's.
  LocalServerFixture fixture{false, false};
  FramePump pump;

  // Sends and pumps until the completion has run.
  std::optional<HttpResponse> Exchange(HttpRequestData outgoing) {
    std::optional<HttpResponse> result;
    HttpClient::Send(std::move(outgoing), [&](HttpResponse response) { result = std::move(response); });
    LocalServerFixture::PumpUntil(pump, [&] { return result.has_value(); });
    return result;
  }
  std::string Url(std::string_view path) const { return fixture.BaseUrl() + std::string(path); }
};

TEST_F(HttpClientTest, PostsRawBytesWithTheLastValueOfEachHeader) {
  ScriptedAnswer answer = ScriptedAnswer::Json(R"({"ok":true})", 201);
  answer.headers.push_back({"Set-Cookie", "a=1"});
  answer.headers.push_back({"Set-Cookie", "b=2"});
  fixture.server().Script("plain/echo", answer);

  HttpRequestData outgoing;
  outgoing.url = Url("plain/echo?x=1");
  outgoing.body = std::vector<std::uint8_t>{'{', 0, 0xFF, '}'};
  outgoing.headers = {{"X-Kind", "first"}, {"Cookie", "JSESSIONID=old"}, {"x-kind", "second"},
                  {"Cookie", "JSESSIONID=new"}};
  auto response = Exchange(outgoing);
  ASSERT_TRUE(response);

  auto requests = fixture.server().Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].target, "/plain/echo?x=1");
  EXPECT_EQ(requests[0].body, *outgoing.body);
  EXPECT_EQ(requests[0].HeaderCount("X-Kind"), 1u);
  EXPECT_EQ(requests[0].Header("x-kind"), "second");
  EXPECT_EQ(requests[0].Header("Cookie"), "JSESSIONID=new");
  EXPECT_EQ(requests[0].HeaderCount("Expect"), 0u);

  EXPECT_FALSE(response->error);
  EXPECT_EQ(response->status, 201);
  EXPECT_EQ(response->Text(), R"({"ok":true})");
  EXPECT_EQ(response->Header("content-type"), "application/json; charset=utf-8");
  EXPECT_EQ(response->HeaderValues("set-cookie"), (std::vector<std::string>{"a=1", "b=2"}));
  EXPECT_FALSE(response->Header("X-Missing"));
}

TEST_F(HttpClientTest, GetsWithoutABodyAndAnErrorStatusIsAnAnswer) {
  fixture.server().Script("servers", ScriptedAnswer::Text("text/plain", "list"));
  auto list = Exchange({Url("servers"), std::nullopt, {}});
  ASSERT_TRUE(list);
  EXPECT_EQ(list->Text(), "list");
  EXPECT_EQ(fixture.server().Requests().at(0).method, "GET");

  // Nothing scripted: the server answers 404, which is no transport failure.
  auto missing = Exchange({Url("nothing/here"), std::nullopt, {}});
  ASSERT_TRUE(missing);
  EXPECT_FALSE(missing->error);
  EXPECT_EQ(missing->status, 404);
}

TEST_F(HttpClientTest, CompletesOnALaterFrameNeverInsideSend) {
  fixture.server().Script("servers", ScriptedAnswer::Text("text/plain", "list"));
  bool done = false;
  HttpClient::Send({Url("servers"), std::nullopt, {}}, [&](HttpResponse) { done = true; });
  EXPECT_FALSE(done);
  // Without frames nothing moves and nothing completes.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(done);
  EXPECT_TRUE(LocalServerFixture::PumpUntil(pump, [&] { return done; }));
}

TEST_F(HttpClientTest, ExchangesWithoutAnAnswerCarryAnErrorText) {
  fixture.server().Script("rest/drop", ScriptedAnswer::CloseWithoutAnswer());
  auto dropped = Exchange({Url("rest/drop"), std::vector<std::uint8_t>{'x'}, {}});
  ASSERT_TRUE(dropped);
  ASSERT_TRUE(dropped->error);
  EXPECT_FALSE(dropped->error->empty());
  EXPECT_EQ(dropped->status, 0);

  // A port where nothing listens: the fixture's server, stopped.
  std::string url = Url("servers");
  fixture.server().Stop();
  auto refused = Exchange({url, std::nullopt, {}});
  ASSERT_TRUE(refused);
  EXPECT_TRUE(refused->error);
}

TEST_F(HttpClientTest, AStalledAnswerTimesOut) {
  HttpClient::SetTimeouts({5.0, 1.0});
  ScriptedAnswer slow = ScriptedAnswer::Text("text/plain", "late");
  slow.delay = std::chrono::milliseconds(4000);
  fixture.server().Script("servers", slow);
  auto start = std::chrono::steady_clock::now();
  auto response = Exchange({Url("servers"), std::nullopt, {}});
  ASSERT_TRUE(response);
  EXPECT_TRUE(response->error);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(3500));
}

TEST_F(HttpClientTest, SeveralExchangesCompleteInTheOrderTheyFinish) {
  ScriptedAnswer slow = ScriptedAnswer::Text("text/plain", "slow");
  slow.delay = std::chrono::milliseconds(300);
  fixture.server().Script("slow", slow);
  fixture.server().Script("fast", ScriptedAnswer::Text("text/plain", "fast"));
  std::vector<std::string> order;
  HttpClient::Send({Url("slow"), std::nullopt, {}}, [&](HttpResponse r) { order.push_back(r.Text()); });
  HttpClient::Send({Url("fast"), std::nullopt, {}}, [&](HttpResponse r) { order.push_back(r.Text()); });
  ASSERT_TRUE(LocalServerFixture::PumpUntil(pump, [&] { return order.size() == 2; }));
  EXPECT_EQ(order, (std::vector<std::string>{"fast", "slow"}));
  EXPECT_EQ(HttpClient::InFlight(), 0);
}

TEST_F(HttpClientTest, ACancelledExchangeNeverCompletes) {
  fixture.server().Script("servers", ScriptedAnswer::Text("text/plain", "list"));
  bool done = false;
  int id = HttpClient::Send({Url("servers"), std::nullopt, {}}, [&](HttpResponse) { done = true; });
  HttpClient::Cancel(id);
  LocalServerFixture::PumpFor(pump, std::chrono::milliseconds(200));
  EXPECT_FALSE(done);
  EXPECT_EQ(HttpClient::InFlight(), 0);
}

TEST_F(HttpClientTest, OnlyHttpAddressesAreFetched) {
  auto response = Exchange({"file:///etc/hostname", std::nullopt, {}});
  ASSERT_TRUE(response);
  EXPECT_TRUE(response->error);
}

}  // namespace
