// The HTTP client against the scripted local server on loopback: what goes on the wire, what comes back,
// when completions run, which outcomes count as failures (every exchange without a whole answer) and that a
// failure carries nothing of a broken answer, the answer size limit, and that every exchange has its own
// connection.

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/HttpClient.h"
#include "tests/support/FramePump.h"
#include "tests/support/LocalServerFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RawHttpServer.h"

using localserver::ScriptedAnswer;
using platform::HttpClient;
using platform::HttpLimits;
using platform::HttpRequestData;
using platform::HttpResponse;
using testing_support::FramePump;
using testing_support::LocalServerFixture;
using testing_support::LogCapture;

namespace {

// Each test talks to a server owned by its own fixture object. Exchange turns the callback style
// of Send into a plain return value, which works because the frames run on the test's own thread.
class HttpClientTest : public testing::Test {
 protected:
  // Signatures are the transport's business, not the bare client's.
  LocalServerFixture fixture{false, false};
  FramePump pump;

  // Sends and pumps until the completion has run.
  std::optional<HttpResponse> Exchange(HttpRequestData outgoing) {
    // Stays empty if pumping ends before the completion has run, so callers assert on it before
    // they look inside.
    std::optional<HttpResponse> result;
    HttpClient::Send(std::move(outgoing), [&](HttpResponse response) { result = std::move(response); });
    LocalServerFixture::PumpUntil(pump, [&] { return result.has_value(); });
    return result;
  }
  // The base address ends in a slash and the paths start without one: "plain/echo?x=1" reaches the
  // server as "/plain/echo?x=1".
  std::string Url(std::string_view path) const { return fixture.BaseUrl() + std::string(path); }
};

TEST_F(HttpClientTest, PostsRawBytesWithTheLastValueOfEachHeader) {
  ScriptedAnswer answer = ScriptedAnswer::Json(R"({"ok":true})", 201);
  answer.headers.push_back({"Set-Cookie", "a=1"});
  answer.headers.push_back({"Set-Cookie", "b=2"});
  // Scripted by path alone; the query of the request below plays no part in finding the answer.
  fixture.server().Script("plain/echo", answer);

  HttpRequestData outgoing;
  outgoing.url = Url("plain/echo?x=1");
  // The zero byte would end a C string after one byte, and 0xFF cannot occur in UTF-8, so a body
  // handled as text would not arrive equal.
  outgoing.body = std::vector<std::uint8_t>{'{', 0, 0xFF, '}'};
  // The two spellings of X-Kind are one header, since names compare without case. The later value
  // replaces the earlier one instead of being sent beside it.
  outgoing.headers = {{"X-Kind", "first"}, {"Cookie", "JSESSIONID=old"}, {"x-kind", "second"},
                  {"Cookie", "JSESSIONID=new"}};
  // Passed as a copy, because the body is compared with what the server received further down.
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
  // With an Expect header the client could hold the body back until an interim 100 answer came.
  EXPECT_EQ(requests[0].HeaderCount("Expect"), 0u);

  EXPECT_FALSE(response->error);
  EXPECT_EQ(response->status, 201);
  EXPECT_EQ(response->Text(), R"({"ok":true})");
  EXPECT_EQ(response->Header("content-type"), "application/json; charset=utf-8");
  // Repeated answer headers stay separate values in arrival order, unlike the request's, where the
  // last one wins.
  EXPECT_EQ(response->HeaderValues("set-cookie"), (std::vector<std::string>{"a=1", "b=2"}));
  // A missing header tests as false, which keeps it apart from one that is present but empty.
  EXPECT_FALSE(response->Header("X-Missing"));
}

TEST_F(HttpClientTest, GetsWithoutABodyAndAnErrorStatusIsAnAnswer) {
  fixture.server().Script("servers", ScriptedAnswer::Text("text/plain", "list"));
  // The body decides the method: nullopt sends a GET, while a present body sends a POST.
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
  // The completion must not run inside Send, so a caller can still store the returned id or finish
  // its own set-up after the call.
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
  // Status 0 means that no whole answer came; a real error status such as 404 keeps its number and
  // has no error text.
  EXPECT_EQ(dropped->status, 0);

  // A port where nothing listens: the fixture's server, stopped.
  std::string url = Url("servers");
  // The address is taken before the stop, so the request goes to a port that had a listener a
  // moment ago.
  fixture.server().Stop();
  auto refused = Exchange({url, std::nullopt, {}});
  ASSERT_TRUE(refused);
  EXPECT_TRUE(refused->error);
}

// A JSON answer of exactly this many bytes, with a session cookie.
ScriptedAnswer JsonOfSize(std::size_t size) {
  std::string text = R"({"_t":"TaskOk"})";
  // The JSON text is 15 bytes long and is filled up with spaces, which JSON allows after a value.
  // A size below 15 would cut the object itself.
  text.resize(size, ' ');
  ScriptedAnswer answer = ScriptedAnswer::Json(text);
  // Gives each broken answer something worth leaking: a client that kept the headers of a failed
  // exchange would hand this cookie on.
  answer.headers.push_back({"Set-Cookie", "JSESSIONID=from-a-broken-answer"});
  return answer;
}

TEST_F(HttpClientTest, AFailedExchangeCarriesItsErrorAndNothingOfWhatArrived) {
  HttpLimits limits;
  limits.maxAnswerBytes = 1000;
  HttpClient::SetLimits(limits);
  ScriptedAnswer chunked = JsonOfSize(1001);
  // A chunked answer announces no total length, so the limit can only be noticed by counting the
  // bytes as they arrive.
  chunked.chunked = true;
  struct Case {
    const char* name;
    ScriptedAnswer answer;
  };
  // The cases fail at different moments: before any header, in the body with 60 bytes against a
  // declared 400, on the declared length of 1001, and while counting past 1000.
  const Case cases[] = {
      {"closed without an answer", ScriptedAnswer::CloseWithoutAnswer()},
      {"cut short of its declared length", ScriptedAnswer::CutShort(JsonOfSize(60), 400)},
      {"declared larger than the limit", JsonOfSize(1001)},
      {"larger than the limit without a declared length", chunked},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // ScriptOnly drops what was scripted for the path before, so no answer from an earlier case is
    // left in the queue.
    fixture.server().ScriptOnly("rest/broken", c.answer);
    auto response = Exchange({Url("rest/broken"), std::vector<std::uint8_t>{'x'}, {}});
    ASSERT_TRUE(response);
    ASSERT_TRUE(response->error);
    EXPECT_FALSE(response->error->empty());
    // The oversized answers did come with a status and headers, yet the caller sees the same empty
    // response as for a bare close.
    EXPECT_EQ(response->status, 0);
    EXPECT_TRUE(response->headers.empty());
    EXPECT_TRUE(response->body.empty());
  }
}

// Answers written byte for byte and ended by the server's close: a header block that never reaches its blank
// line is no answer, wherever it was cut and whatever it declared, for a GET as for a POST; a block that
// ends just before the close is a whole answer.
TEST_F(HttpClientTest, AHeaderBlockCutBeforeItsBlankLineIsAFailedExchange) {
  // Sends the scripted bytes as they stand, which allows header blocks that a server building
  // proper answers would not produce.
  testing_support::RawHttpServer raw;
  struct Case {
    const char* name;
    const char* bytes;
  };
  // A declared length of 0 is the tricky case, as no body byte is missing and only the absent
  // blank line shows the cut. In the last case the blank line belongs to the 100 answer and must
  // not count for the 200 that follows.
  const Case cut[] = {
      {"inside the status line", "HTTP/1.1 20"},
      {"after the status line", "HTTP/1.1 200 OK\r\n"},
      {"inside a header", "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nSet-Cookie: JSESSI"},
      {"after a whole header line",
       "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nSet-Cookie: JSESSIONID=cut-short\r\n"},
      {"after a whole header line, with a length",
       "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nSet-Cookie: JSESSIONID=cut-short\r\n"},
      {"inside a header, with a length", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nSet-Cook"},
      {"with a length of 0", "HTTP/1.1 200 OK\r\nContent-Length: 0\r\nSet-Cookie: JSESSIONID=cut-short\r\n"},
      {"with bare line ends",
       "HTTP/1.1 200 OK\nContent-Type: text/plain\nSet-Cookie: JSESSIONID=cut-short\n"},
      {"after a whole interim answer",
       "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nSet-Cookie: JSESSIONID=cut-short\r\n"},
  };
  // Without a length the body runs until the close, so a close right after the blank line is a
  // complete answer with an empty body.
  const Case whole[] = {
      {"no length, nothing after the blank line", "HTTP/1.1 200 OK\r\nSet-Cookie: JSESSIONID=whole\r\n\r\n"},
      {"a length of 0", "HTTP/1.1 200 OK\r\nContent-Length: 0\r\nSet-Cookie: JSESSIONID=whole\r\n\r\n"},
      {"after an interim answer",
       "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nSet-Cookie: JSESSIONID=whole\r\n\r\n"},
  };
  for (bool post : {true, false}) {
    auto send = [&] {
      // Cleared for each exchange, so that the count below covers this one alone and a hidden
      // second try would make it 2.
      raw.ClearRequests();
      HttpRequestData outgoing{raw.BaseUrl() + "rest/cut", std::nullopt, {}};
      if (post) outgoing.body = std::vector<std::uint8_t>{'x'};
      auto response = Exchange(outgoing);
      EXPECT_EQ(raw.Requests().size(), 1u) << "sent once, never again by the client itself";
      return response;
    };
    for (const Case& c : cut) {
      SCOPED_TRACE(std::string(post ? "POST, cut " : "GET, cut ") + c.name);
      raw.ScriptOnly(c.bytes);
      auto response = send();
      ASSERT_TRUE(response);
      // value_or lets one check catch both a missing error and an empty error text, without
      // reading an empty optional.
      EXPECT_FALSE(response->error.value_or("").empty());
      EXPECT_EQ(response->status, 0);
      EXPECT_TRUE(response->headers.empty());
      EXPECT_TRUE(response->body.empty());
    }
    for (const Case& c : whole) {
      SCOPED_TRACE(std::string(post ? "POST, whole: " : "GET, whole: ") + c.name);
      raw.ScriptOnly(c.bytes);
      auto response = send();
      ASSERT_TRUE(response);
      EXPECT_FALSE(response->error);
      EXPECT_EQ(response->status, 200);
      EXPECT_EQ(response->Header("Set-Cookie"), "JSESSIONID=whole");
    }
  }
}

TEST_F(HttpClientTest, AnAnswerOverTheLimitIsLoggedWithoutTheQueryAndOneAtTheLimitArrivesWhole) {
  HttpLimits limits;
  limits.maxAnswerBytes = 1000;
  HttpClient::SetLimits(limits);
  // Must exist before the exchange starts, since it is what collects the error logged during it.
  LogCapture log;
  fixture.server().Script("big", JsonOfSize(1001));
  // The query holds a player's id, which must stay out of the log; the expected line below ends
  // the address at "big".
  auto big = Exchange({Url("big?uniqueId=player-secret"), std::nullopt, {}});
  ASSERT_TRUE(big && big->error);
  EXPECT_EQ(*big->error, "the answer is larger than 1000 bytes");
  // Comparing the whole list also proves that the failure is logged once.
  EXPECT_EQ(log.Texts(platform::LogType::Error),
            std::vector<std::string>{"HttpClient: the answer from " + Url("big") +
                                     " is larger than 1000 bytes; the exchange failed"});

  // The limit is inclusive: 1000 bytes pass where 1001 failed, whether the length is declared or
  // counted.
  for (bool chunked : {false, true}) {
    SCOPED_TRACE(chunked ? "chunked" : "with its length");
    ScriptedAnswer answer = JsonOfSize(1000);
    answer.chunked = chunked;
    fixture.server().ScriptOnly("fits", answer);
    auto fits = Exchange({Url("fits"), std::nullopt, {}});
    ASSERT_TRUE(fits);
    EXPECT_FALSE(fits->error);
    EXPECT_EQ(fits->body.size(), 1000u);
  }
}

TEST_F(HttpClientTest, EveryExchangeHasAConnectionOfItsOwn) {
  fixture.server().Script("servers", ScriptedAnswer::Text("text/plain", "list"));
  fixture.server().Script("plain/post", ScriptedAnswer::Text("text/plain", "done"));
  // Repeats each method and then returns to GET, so that reuse between like requests and across a
  // change of method would both show.
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(Exchange({Url("servers"), std::nullopt, {}}));
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(Exchange({Url("plain/post"), std::vector<std::uint8_t>{'x'}, {}}));
  ASSERT_TRUE(Exchange({Url("servers"), std::nullopt, {}}));

  auto requests = fixture.server().Requests();
  ASSERT_EQ(requests.size(), 5u);
  for (std::size_t i = 0; i < requests.size(); ++i) {
    // Compares all pairs, 10 for the five requests, because a connection could also be picked up
    // again after others in between.
    for (std::size_t j = i + 1; j < requests.size(); ++j) {
      EXPECT_NE(requests[i].connection, requests[j].connection) << "exchanges " << i << " and " << j;
    }
  }
}

// An exchange that the server drops after an earlier one reaches it once: the client never sends it again
// by itself (as libcurl does on a kept-alive connection that dies), which would apply a player's action
// twice and give the server more tries than the caller's own retry rule makes.
TEST_F(HttpClientTest, AnExchangeTheServerDropsIsNotSentAgainByTheClient) {
  for (bool post : {true, false}) {
    SCOPED_TRACE(post ? "POST" : "GET");
    fixture.server().ClearRequests();
    fixture.server().ScriptOnly("plain/any", ScriptedAnswer::Text("text/plain", "done"));
    // Answers for one path are used up in the order scripted: the first exchange gets "done", the
    // second is dropped. The "done" after it is bait: a silent resend would receive it, leaving no
    // error and three recorded requests.
    fixture.server().Script("plain/any", ScriptedAnswer::CloseWithoutAnswer());
    fixture.server().Script("plain/any", ScriptedAnswer::Text("text/plain", "done"));
    auto body = [post](char c) {
      return post ? std::optional(std::vector<std::uint8_t>{static_cast<std::uint8_t>(c)}) : std::nullopt;
    };
    // Has to succeed first, as it leaves behind the connection that a client with keep-alive would
    // reuse for the next exchange.
    ASSERT_TRUE(Exchange({Url("plain/any?n=1"), body('1'), {}}));
    auto dropped = Exchange({Url("plain/any?n=2"), body('2'), {}});
    ASSERT_TRUE(dropped);
    EXPECT_TRUE(dropped->error);
    auto requests = fixture.server().RequestsTo("plain/any");
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].target, "/plain/any?n=2");
  }
}

TEST_F(HttpClientTest, AStalledAnswerTimesOut) {
  HttpClient::SetLimits({5.0, 1.0});
  ScriptedAnswer slow = ScriptedAnswer::Text("text/plain", "late");
  // The answer would come after 4 seconds, and the check below demands a failure within 3.5, so
  // waiting for the server cannot pass.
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
  // The slow exchange is sent first but held for 300 ms. A client that ran them one after the
  // other would report "slow" first.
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
  // Frames go on for a while after the cancel, giving a completion that was still pending the
  // chance to show up.
  LocalServerFixture::PumpFor(pump, std::chrono::milliseconds(200));
  EXPECT_FALSE(done);
  EXPECT_EQ(HttpClient::InFlight(), 0);
}

TEST_F(HttpClientTest, OnlyHttpAddressesAreFetched) {
  // libcurl can be built to read file addresses, so the scheme has to be refused. The refusal
  // arrives through the completion like other failures, and callers need no second error path.
  auto response = Exchange({"file:///etc/hostname", std::nullopt, {}});
  ASSERT_TRUE(response);
  EXPECT_TRUE(response->error);
}

}  // namespace
