/*
 * Collects a request's extra headers and renders the request as text.
 */
#include "server/requests/AbstractRequest.h"

void AbstractRequest::AddHeader(std::string key, std::string value) {
  if (!additionalHeaders) additionalHeaders.emplace();
  additionalHeaders->emplace_back(std::move(key), std::move(value));
}

std::string AbstractRequest::ToString() const {
  std::string text = "Request: ";
  text += TypeName();
  text += ", headers ";
  if (additionalHeaders) {
    // Nothing separates the entries: a with 1 and b with 2 come out as "a:1b:2".
    for (const auto& [key, value] : *additionalHeaders) {
      text += key;
      text += ':';
      text += value;
    }
  }
  text += " url: ";
  text += url();
  return text;
}
