#include "platform/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <limits>
#include <map>
#include <memory>
#include <mutex>

#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/Text.h"

namespace platform {

namespace {

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

struct Transfer {
  int id = 0;
  std::string url;
  CURL* easy = nullptr;
  curl_slist* headerList = nullptr;
  std::vector<std::uint8_t> upload;
  HttpResponse response;
  HttpClient::Completion completion;
  char errorBuffer[CURL_ERROR_SIZE] = {};
  // The stall time-out: libcurl's low-speed check does not watch the wait for an answer after an upload.
  std::chrono::steady_clock::time_point lastActivity = std::chrono::steady_clock::now();
  curl_off_t lastDown = 0;
  curl_off_t lastUp = 0;
  double stallSeconds = 60.0;
  // The stall clock starts with the first frame that drives the transfer, not with the send.
  bool driven = false;
  std::uint64_t maxAnswerBytes = 0;
  // The body outgrew maxAnswerBytes: the transfer was stopped.
  bool tooLarge = false;
  // The blank line that ends the last header block arrived. libcurl takes a connection closed inside the
  // header block for the end of a whole answer; without the blank line nothing of it counts.
  bool headerBlockEnded = false;

  ~Transfer() {
    if (headerList) curl_slist_free_all(headerList);
    if (easy) curl_easy_cleanup(easy);
  }
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const size_t bytes = size * count;
  // Checked as it arrives: an answer without a length, or with a false one, must not fill the memory.
  if (transfer->response.body.size() + bytes > transfer->maxAnswerBytes) {
    transfer->tooLarge = true;
    return 0;  // libcurl stops the transfer with a write error
  }
  transfer->response.body.insert(transfer->response.body.end(), data, data + bytes);
  return bytes;
}

// A failed exchange carries its error text and nothing of what arrived before the failure.
void Fail(Transfer& transfer, std::string text) {
  transfer.response = HttpResponse{};
  transfer.response.error = std::move(text);
}

int OnProgress(void* user, curl_off_t, curl_off_t downNow, curl_off_t, curl_off_t upNow) {
  auto* transfer = static_cast<Transfer*>(user);
  if (downNow != transfer->lastDown || upNow != transfer->lastUp) {
    transfer->lastDown = downNow;
    transfer->lastUp = upNow;
    transfer->lastActivity = std::chrono::steady_clock::now();
  }
  return 0;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  transfer->lastActivity = std::chrono::steady_clock::now();
  std::string_view line(data, size * count);
  // A new status line starts a new header block (an interim 100 answer): keep only the last block.
  if (line.starts_with("HTTP/")) {
    transfer->response.headers.clear();
    transfer->headerBlockEnded = false;
  } else if (line == "\r\n" || line == "\n") {
    transfer->headerBlockEnded = true;
  } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
    transfer->response.headers.push_back(
        {std::string(Trim(line.substr(0, colon))), std::string(Trim(line.substr(colon + 1)))});
  }
  return size * count;
}

struct Client {
  CURLM* multi = nullptr;
  std::map<CURL*, std::unique_ptr<Transfer>> transfers;
  int nextId = 1;
  int hookId = 0;
  HttpLimits limits;

  Client() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi = curl_multi_init();
  }
  // Process end: the transfers go with the process; cleaning up libcurl here could race its atexit users.
  ~Client() = default;

  void EnsureHook() {
    // Re-added on each send from idle, so a runtime reset (which clears hooks) never strands a transfer.
    if (hookId != 0) Runtime::RemoveHook(hookId);
    hookId = Runtime::AddHook(FramePhase::Http, [] { HttpClient::Poll(); });
  }
  void DropHookWhenIdle() {
    if (transfers.empty() && hookId != 0) {
      Runtime::RemoveHook(hookId);
      hookId = 0;
    }
  }
  void Remove(CURL* easy) {
    curl_multi_remove_handle(multi, easy);
    transfers.erase(easy);
  }
};

Client& C() {
  static Client* client = new Client();  // never destroyed: see ~Client
  return *client;
}

}  // namespace

std::optional<std::string> HttpResponse::Header(std::string_view name) const {
  for (const auto& header : headers) {
    if (SameName(header.name, name)) return header.value;
  }
  return std::nullopt;
}

std::vector<std::string> HttpResponse::HeaderValues(std::string_view name) const {
  std::vector<std::string> values;
  for (const auto& header : headers) {
    if (SameName(header.name, name)) values.push_back(header.value);
  }
  return values;
}

int HttpClient::Send(HttpRequestData request, Completion completion) {
  Client& client = C();
  auto transfer = std::make_unique<Transfer>();
  transfer->id = client.nextId++;
  transfer->url = request.url;
  transfer->stallSeconds = client.limits.stallSeconds;
  transfer->maxAnswerBytes = client.limits.maxAnswerBytes;
  transfer->completion = std::move(completion);
  CURL* easy = curl_easy_init();
  if (!easy) {
    // Reported like any exchange without an answer, on a later frame.
    Log::Error("HttpClient: no transfer handle");
  }
  transfer->easy = easy;
  if (easy) {
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(client.limits.connectSeconds * 1000));
    // Refuses at once an answer whose declared length is too large; the body callback checks the rest.
    const auto declaredLimit = std::min<std::uint64_t>(client.limits.maxAnswerBytes,
                                                       static_cast<std::uint64_t>(std::numeric_limits<curl_off_t>::max()));
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(declaredLimit));
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, transfer.get());
    // A connection of its own, closed after the exchange: on a fresh connection libcurl never sends the
    // request a second time by itself, so the server receives it once per Send, and the caller's own retry
    // rule alone decides how often it is tried.
    curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
    curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
    if (request.body) {
      transfer->upload = std::move(*request.body);
      curl_easy_setopt(easy, CURLOPT_POST, 1L);
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer->upload.size()));
      curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->upload.empty() ? "" : reinterpret_cast<const char*>(transfer->upload.data()));
    } else {
      curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }
    // The last value of a name wins, whatever the case of the name.
    std::vector<HttpHeader> headers;
    for (auto& header : request.headers) {
      auto same = std::find_if(headers.begin(), headers.end(),
                               [&](const HttpHeader& h) { return SameName(h.name, header.name); });
      if (same != headers.end()) {
        same->value = std::move(header.value);
      } else {
        headers.push_back(std::move(header));
      }
    }
    // libcurl would otherwise wait for "100 Continue" before larger bodies.
    if (std::none_of(headers.begin(), headers.end(), [](const HttpHeader& h) { return SameName(h.name, "Expect"); })) {
      headers.push_back({"Expect", ""});
    }
    for (const auto& header : headers) {
      // "Name;" sends an empty value; "Name:" would remove the header.
      std::string line = header.value.empty() && !SameName(header.name, "Expect") ? header.name + ";"
                                                                                   : header.name + ": " + header.value;
      transfer->headerList = curl_slist_append(transfer->headerList, line.c_str());
    }
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headerList);
  }
  int id = transfer->id;
  if (client.transfers.empty()) client.EnsureHook();
  if (easy && curl_multi_add_handle(client.multi, easy) != CURLM_OK) {
    Log::Error("HttpClient: could not start the transfer");
  }
  // A transfer without a handle is keyed by a unique fake pointer so it still completes (with an error).
  CURL* key = easy ? easy : reinterpret_cast<CURL*>(transfer.get());
  client.transfers.emplace(key, std::move(transfer));
  return id;
}

void HttpClient::Cancel(int id) {
  Client& client = C();
  for (auto& [easy, transfer] : client.transfers) {
    if (transfer->id == id) {
      client.Remove(easy);
      break;
    }
  }
  client.DropHookWhenIdle();
}

int HttpClient::InFlight() { return static_cast<int>(C().transfers.size()); }

void HttpClient::SetLimits(HttpLimits limits) { C().limits = limits; }
HttpLimits HttpClient::limits() { return C().limits; }

std::string HttpClient::WithoutQuery(std::string_view url) { return std::string(url.substr(0, url.find_first_of("?#"))); }

void HttpClient::Poll() {
  Client& client = C();
  if (client.transfers.empty()) {
    client.DropHookWhenIdle();
    return;
  }
  for (auto& [easy, transfer] : client.transfers) {
    if (!transfer->driven) {
      transfer->driven = true;
      transfer->lastActivity = std::chrono::steady_clock::now();
    }
  }
  int running = 0;
  curl_multi_perform(client.multi, &running);
  // Collect first, complete after: a completion may send (a resend), which must wait for a later frame.
  std::vector<std::unique_ptr<Transfer>> finished;
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(client.multi, &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    auto found = client.transfers.find(message->easy_handle);
    if (found == client.transfers.end()) continue;
    std::unique_ptr<Transfer> transfer = std::move(found->second);
    client.transfers.erase(found);
    curl_multi_remove_handle(client.multi, transfer->easy);
    CURLcode result = message->data.result;
    long status = 0;
    curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &status);
    transfer->response.status = status;
    if (transfer->tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
      const std::string limit = std::to_string(transfer->maxAnswerBytes);
      Log::Error("HttpClient: the answer from " + HttpClient::WithoutQuery(transfer->url) + " is larger than " +
                 limit + " bytes; the exchange failed");
      Fail(*transfer, "the answer is larger than " + limit + " bytes");
    } else if (result != CURLE_OK || status == 0) {
      std::string text = curl_easy_strerror(result);
      if (transfer->errorBuffer[0] != '\0') text += ": " + std::string(transfer->errorBuffer);
      Fail(*transfer, std::move(text));
    } else if (!transfer->headerBlockEnded) {
      Fail(*transfer, "the connection closed inside the answer's header block");
    }
    finished.push_back(std::move(transfer));
  }
  // Transfers that never got a handle, and those stalled too long, fail here.
  const auto now = std::chrono::steady_clock::now();
  for (auto it = client.transfers.begin(); it != client.transfers.end();) {
    Transfer& transfer = *it->second;
    const bool stalled = std::chrono::duration<double>(now - transfer.lastActivity).count() > transfer.stallSeconds;
    if (transfer.easy == nullptr || stalled) {
      if (transfer.easy) curl_multi_remove_handle(client.multi, transfer.easy);
      Fail(transfer, transfer.easy ? "Timeout was reached: no data for " +
                                         std::to_string(static_cast<int>(transfer.stallSeconds)) + " s"
                                   : "no transfer handle");
      finished.push_back(std::move(it->second));
      it = client.transfers.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& transfer : finished) {
    if (!transfer->completion) continue;
    try {
      transfer->completion(std::move(transfer->response));
    } catch (const std::exception& failure) {
      Log::Error(std::string("HttpClient: a completion threw: ") + failure.what());
    }
  }
  client.DropHookWhenIdle();
}

void HttpClient::ResetForTesting() {
  Client& client = C();
  for (auto& [easy, transfer] : client.transfers) {
    if (transfer->easy) curl_multi_remove_handle(client.multi, transfer->easy);
  }
  client.transfers.clear();
  if (client.hookId != 0) Runtime::RemoveHook(client.hookId);
  client.hookId = 0;
  client.limits = HttpLimits{};
}

}  // namespace platform
