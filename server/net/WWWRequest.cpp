/*
 * Builds the HTTP request object for a POST with body and headers or for a bare GET, and keeps the
 * nonce beside it; nothing is sent here.
 */
#include "server/net/WWWRequest.h"

WWWRequest::WWWRequest(std::string url, std::vector<std::uint8_t> body, const HeaderList& headers,
                       std::string outsig)
    : outsig(std::move(outsig)),
      request(std::make_shared<HTTP::Request>("post", std::move(url), std::move(body))) {
  for (const auto& [name, value] : headers) request->AddHeader(name, value);
}

WWWRequest::WWWRequest(std::string url, std::string outsig)
    : outsig(std::move(outsig)), request(std::make_shared<HTTP::Request>("get", std::move(url))) {}
