/*
 * Wraps one HTTP request that the caller sends: the constructors prepare a GET or a form POST, and
 * the readers report from the request object. An empty address leaves request_ null, and so does
 * Dispose, which is why the readers test it before use.
 */
#include "server/net/GetWWW.h"

#include "foundation/core/Logger.h"

namespace {

// Touches blanks only, so an address that is already encoded is not encoded twice: "a b%20c"
// becomes "a%20b%20c".
std::string Unblanked(std::string url) {
  std::string out;
  out.reserve(url.size());
  for (char c : url) {
    if (c == ' ')
      out += "%20";
    else
      out.push_back(c);
  }
  return out;
}

void AppendEncoded(std::string& out, const std::string& text) {
  static const char kHex[] = "0123456789ABCDEF";
  // Unsigned matters: a negative char would index kHex out of bounds. Each byte is escaped by
  // itself, so the two UTF-8 bytes C3 A9 become "%C3%A9".
  for (unsigned char c : text) {
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                            c == '-' || c == '_' || c == '.' || c == '~';
    if (unreserved) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0x0F]);
    }
  }
}

}  // namespace

std::string WWWForm::Encoded() const {
  std::string out;
  for (const auto& [name, value] : fields_) {
    // After the first field the text holds at least "=", so this test works even for an empty name
    // and value.
    if (!out.empty()) out.push_back('&');
    AppendEncoded(out, name);
    out.push_back('=');
    AppendEncoded(out, value);
  }
  return out;
}

GetWWW::GetWWW(std::string url) : url_(std::move(url)) {
  if (url_.empty()) {
    Engine::Logger::LogError("Trying to open empty link");
    return;
  }
  request_ = std::make_shared<HTTP::Request>("get", Unblanked(url_));
}

GetWWW::GetWWW(std::string url, const WWWForm& form) : url_(std::move(url)) {
  if (url_.empty()) {
    Engine::Logger::LogError("Trying to open empty link");
    return;
  }
  const std::string body = form.Encoded();
  request_ = std::make_shared<HTTP::Request>("post", Unblanked(url_), std::vector<std::uint8_t>(body.begin(), body.end()));
  request_->AddHeader("Content-Type", "application/x-www-form-urlencoded");
}

void GetWWW::LogMissing(const std::string& what) const { Engine::Logger::LogError("WWW was null, while " + what + ": " + url_); }

std::string GetWWW::GetError() const {
  if (!request_) {
    const std::string message = "WWW was null, while getting error: " + url_;
    Engine::Logger::LogError(message);
    // Returns the message, not an empty text, so a caller that tests only the error sees a
    // failure.
    return message;
  }
  return request_->exception.value_or(std::string());
}

std::string GetWWW::GetText() const {
  if (!request_) {
    LogMissing("getting text");
    return std::string();
  }
  return request_->ResponseText();
}

bool GetWWW::IsDone() const {
  if (!request_) {
    LogMissing("checking done");
    return true;
  }
  // Also false before the first sending, so a loop waiting on it needs Send to have been called.
  return request_->HasResponse();
}

void GetWWW::Dispose() {
  if (!request_) {
    LogMissing("disposing");
    return;
  }
  request_.reset();
}

std::map<std::string, std::string> GetWWW::GetResponseHeaders() const {
  std::map<std::string, std::string> headers;
  if (!request_) return headers;
  // emplace keeps an existing entry, so the first of several equal names wins. Names differing in
  // case stay separate entries.
  for (const auto& header : request_->response().headers) headers.emplace(header.name, header.value);
  return headers;
}
