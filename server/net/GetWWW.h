#pragma once
// GetWWW: a small wrapper over one HTTP request object for a plain GET of an address, or a POST of a form.
// It only prepares the request: the caller sends it (Get()->Send(...)) and then reads the outcome through
// the wrapper. An empty address makes no request, and every reading then logs an error naming the address
// and answers a neutral value, so a caller that forgot the check sees it in the log instead of crashing.
// Main thread.

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "server/net/HTTPRequest.h"

// The fields of a POST form, sent URL-encoded (application/x-www-form-urlencoded) in the order added.
class WWWForm {
 public:
  void AddField(std::string name, std::string value) { fields_.emplace_back(std::move(name), std::move(value)); }
  const std::vector<std::pair<std::string, std::string>>& fields() const { return fields_; }
  // "a=1&b=x%20y": every byte but the unreserved ones percent-encoded.
  std::string Encoded() const;

 private:
  std::vector<std::pair<std::string, std::string>> fields_;
};

class GetWWW {
 public:
  // A GET of the address, every blank replaced by "%20"; an empty address logs
  // "Trying to open empty link" and makes no request.
  explicit GetWWW(std::string url);
  // The same as a POST of the form.
  GetWWW(std::string url, const WWWForm& form);

  const std::string& url() const { return url_; }

  // The failure text of the last sending, empty without one.
  std::string GetError() const;
  // The downloaded text; empty before the answer.
  std::string GetText() const;
  // Whether the request has completed; true (after the log) without a request, so a waiting loop ends.
  bool IsDone() const;
  // The request object, to send it; null without one.
  std::shared_ptr<HTTP::Request> Get() const { return request_; }
  // Lets the request go; a sending in flight still completes on its own object.
  void Dispose();
  // The answer's headers by name (the first value of each name); empty without a request.
  std::map<std::string, std::string> GetResponseHeaders() const;

 private:
  void LogMissing(const std::string& what) const;

  std::string url_;
  std::shared_ptr<HTTP::Request> request_;
};
