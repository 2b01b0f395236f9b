#pragma once
// Requests and a stand-in transport for the request sender's tests: the transport keeps every sending
// (the request, the "Cookie" values it carried then, and the completion) so a test answers it on a later
// frame with an exchange it builds, as the request host would.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "server/net/WWWRequest.h"
#include "server/requests/RequestSender.h"
#include "server/requests/RequestWithTaskResponse.h"
#include "server/requests/ResponsiveRequest.h"

namespace request_test {

// Answered by a task tree, like almost every request of the client.
class TreeRequest : public RequestWithTaskResponse {
 public:
  ENGINE_TYPE_NAME(TreeRequest)
  std::string url() const override { return "rest/tree"; }
  std::string GetStringDescription() const override { return "TreeRequest[]"; }
};

// A handler of its own that reads nothing from the body (as the setup request tests the failure first); it
// journals each call and throws while `throws` is set.
class OwnHandlerRequest : public ResponsiveRequest {
 public:
  ENGINE_TYPE_NAME(OwnHandlerRequest)
  std::string url() const override { return "rest/own"; }
  std::string GetStringDescription() const override { return "OwnHandlerRequest[]"; }
  void ProcessResponse(const WWWRequest& exchange) override {
    if (journal != nullptr) journal->push_back(exchange.exception() ? "handler (failed)" : "handler");
    if (throws) throw std::runtime_error("handler broke");
  }
  std::vector<std::string>* journal = nullptr;
  bool throws = false;
};

// An exchange without an answer, as a refused connection ends.
inline std::shared_ptr<WWWRequest> FailedExchange() {
  auto exchange = std::make_shared<WWWRequest>("http://127.0.0.1:9/rest/x", std::vector<std::uint8_t>{},
                                               WWWRequest::HeaderList{}, "r");
  exchange->request->exception = "Couldn't connect to server";
  return exchange;
}
// An exchange that completed with an empty answer (no content type: a body decoder throws on it).
inline std::shared_ptr<WWWRequest> EmptyAnswer() {
  return std::make_shared<WWWRequest>("http://127.0.0.1:9/rest/x", std::vector<std::uint8_t>{},
                                      WWWRequest::HeaderList{}, "r");
}

// The "Cookie" values a request carries now, in order; the encoder sends the last.
inline std::vector<std::string> Cookies(const AbstractRequest& request) {
  std::vector<std::string> cookies;
  if (request.additionalHeaders) {
    for (const auto& [key, value] : *request.additionalHeaders) {
      if (key == "Cookie") cookies.push_back(value);
    }
  }
  return cookies;
}

class FakeTransport {
 public:
  struct Sending {
    std::shared_ptr<AbstractRequest> request;
    std::optional<std::string> cookie;  // the one the encoder would send
    RequestSender::Completion completion;
  };

  FakeTransport() {
    RequestSender::SetTransportForTesting([this](std::shared_ptr<AbstractRequest> request, RequestSender::Completion done) {
      const std::vector<std::string> cookies = Cookies(*request);
      sendings.push_back({std::move(request), cookies.empty() ? std::nullopt : std::optional(cookies.back()),
                          std::move(done)});
    });
  }
  ~FakeTransport() { RequestSender::SetTransportForTesting(nullptr); }
  FakeTransport(const FakeTransport&) = delete;
  FakeTransport& operator=(const FakeTransport&) = delete;

  // Completes the sending with the exchange (once: a completion runs once).
  void Answer(std::size_t index, const std::shared_ptr<WWWRequest>& exchange) {
    RequestSender::Completion done = std::move(sendings.at(index).completion);
    sendings.at(index).completion = nullptr;
    ASSERT_TRUE(done) << "sending " << index << " was answered already";
    done(exchange);
  }

  std::vector<Sending> sendings;
};

}  // namespace request_test
