#pragma once
// One exchange of the transport: the HTTP request object and the nonce "r" it was sent with, which the
// answer's signature check needs. The transport may send the request object twice; the exchange sees the
// outcome of the last sending.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "server/net/HTTPRequest.h"

class WWWRequest {
 public:
  using HeaderList = std::vector<std::pair<std::string, std::string>>;

  // A POST of the body with the headers.
  WWWRequest(std::string url, std::vector<std::uint8_t> body, const HeaderList& headers, std::string outsig);
  // A GET.
  WWWRequest(std::string url, std::string outsig);

  std::string outsig;
  std::shared_ptr<HTTP::Request> request;

  // The failure text when the exchange got no answer.
  const std::optional<std::string>& exception() const { return request->exception; }
  std::string ResponseText() const { return request->ResponseText(); }
  const std::vector<std::uint8_t>& ResponseBytes() const { return request->ResponseBytes(); }
};
