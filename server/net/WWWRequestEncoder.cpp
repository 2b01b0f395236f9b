/*
 * Turns a request into a signed HTTP exchange and an answer into text or an object for the router.
 * On the way out, the JSON text is signed with a fresh nonce, which travels in the header "r" and
 * stays in the exchange as outsig. On the way back, PrepareResponse chooses the decoding by
 * content type, and CheckSignature mixes the same outsig into its digest. Both signatures cover
 * the plain text, so an enciphered answer has to be deciphered before it can be checked.
 */
#include "server/net/WWWRequestEncoder.h"

#include <algorithm>
#include <stdexcept>

#include "foundation/core/GlobalSetup.h"
#include "data/config/Setup.h"
#include "foundation/binary/NetworkDebug.h"
#include "foundation/binary/TovSerializer.h"
#include "foundation/core/Logger.h"
#include "foundation/core/The.h"
#include "foundation/json/DataValue.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/crypto/Crypto.h"
#include "server/net/Encryption.h"
#include "server/net/TransportSettings.h"
#include "server/requests/AbstractRequest.h"

namespace {

std::string Where(const WWWRequest& exchange) { return HTTP::Request::WithoutQuery(exchange.request->uri); }

// An empty answer adds nothing, not even the line break.
std::string WithBody(std::string message, const std::string& text) {
  if (!text.empty()) message += "\n" + text;
  return message;
}

bool IsAbsoluteHttp(std::string_view url) {
  return (url.starts_with("http://") || url.starts_with("https://")) && url.find("://") + 3 < url.size();
}

}  // namespace

std::shared_ptr<WWWRequest> WWWRequestEncoder::EncodeRequestWWWPost(const AbstractRequest& request) {
  return EncodeRequestToUrl(request, The::setup().LobbyServerAddress());
}

std::shared_ptr<WWWRequest> WWWRequestEncoder::EncodeRequestToUrl(const AbstractRequest& request,
                                                                  const std::optional<std::string>& lobbyServerAddress) {
  // Serialized once, so that the body and the signature are made from the very same text.
  const std::string plainText = request.Serialize();
  std::vector<std::uint8_t> body;
  if (Engine::GlobalSetup::encryptRequests) {
    body = Engine::Encryption::EncryptStringToBytesAES(plainText);
  } else {
    body.assign(plainText.begin(), plainText.end());
  }
  std::string r = GetRandomData();
  // Signs the plain text even when the body is enciphered.
  std::string sig = GetSig(plainText, r);
  WWWRequest::HeaderList headers{{"Content-Type", "application/json"}, {"r", r}, {"sig", sig}};
  if (request.additionalHeaders) {
    for (const auto& [key, value] : *request.additionalHeaders) {
      // Names are compared exactly, including case. A match keeps its place in the list and takes
      // the new value, so a request can replace even the standard headers.
      auto same = std::find_if(headers.begin(), headers.end(), [&](const auto& h) { return h.first == key; });
      if (same != headers.end()) {
        same->second = value;
      } else {
        headers.emplace_back(key, value);
      }
    }
  }
  // A missing address counts as empty, so a request whose own url is already absolute still passes
  // the check below, while a bare path is refused.
  std::string url = lobbyServerAddress.value_or(std::string()) + request.url();
  if (!IsAbsoluteHttp(url)) {
    throw std::invalid_argument("WWWRequestEncoder: no absolute address for " +
                                HTTP::Request::WithoutQuery(request.url()) + " (is the lobby server address set?)");
  }
  // The nonce is moved only here, after the header list has taken its own copy.
  return std::make_shared<WWWRequest>(std::move(url), std::move(body), headers, std::move(r));
}

// The loop condition draws a new bound from 10 to 15 at each step. The first ten characters always
// come, since i is at most 9; at i = 10 the loop goes on only for a bound of 11 or more, and at i
// = 15 no bound is large enough. The length therefore lies between 10 and 15, with no single draw
// deciding it.
std::string WWWRequestEncoder::GetRandomData() {
  std::string text;
  // Bound and character are drawn alternately, a fresh bound before every character.
  for (int i = 0; i < platform::Random::Range(10, 16); ++i) {
    text += static_cast<char>(platform::Random::Range(26, 65));
  }
  // The characters include control codes, which do not belong in a header value, so the text is
  // sent as hexadecimal: code 26 becomes "1a" and code 64 becomes "40".
  return platform::crypto::ToHex(platform::crypto::AsBytes(text));
}

std::string WWWRequestEncoder::GetSig(std::string_view body, std::string_view randomData) {
  const TransportSettings& settings = TransportSettings::Current();
  // The order prefix, body, infix, nonce is part of the agreement with the server; changing it
  // changes the digest.
  std::string text = settings.requestSignaturePrefix;
  text += body;
  text += settings.requestSignatureInfix;
  text += randomData;
  return ByteArrayToHexString(Engine::Encryption::Md5(text));
}

std::string WWWRequestEncoder::ByteArrayToHexString(std::span<const std::uint8_t> bytes) {
  return platform::crypto::ToHex(bytes);
}

bool WWWRequestEncoder::CheckSignature(std::string_view responseText, const WWWRequest& exchange) {
  if (responseText.empty()) return true;
  auto remote = exchange.request->GetResponseHeader("SIG");
  if (!remote || remote->empty()) return false;
  const TransportSettings& settings = TransportSettings::Current();
  std::string text = settings.answerSignaturePrefix;
  text += responseText;
  text += settings.answerSignatureInfix;
  // The nonce this exchange was sent with enters the digest, so the signature of an answer to a
  // request with another nonce does not match.
  text += exchange.outsig;
  std::string local = ByteArrayToHexString(Engine::Encryption::Md5(text));
  // An exact comparison with lower-case digits: the same digest in upper case counts as a
  // mismatch.
  if (local == *remote) return true;
  platform::Log::Info("Signature check failed: local:" + local + " remote:" + *remote);
  platform::Log::Info("Request: " + HTTP::Request::AbsolutePath(exchange.request->uri));
  return false;
}

std::optional<std::string> WWWRequestEncoder::DecodeRequest(const WWWRequest& exchange) {
  // Works on the raw bytes rather than the response text, since enciphered data need not be valid
  // text.
  return Engine::Encryption::DecryptStringFromBytesAES(exchange.ResponseBytes());
}

WWWRequestEncoder::Prepared WWWRequestEncoder::PrepareResponse(const WWWRequest& exchange) {
  Prepared prepared;
  std::string text = exchange.ResponseText();
  std::string contentType = exchange.request->GetResponseHeader("Content-Type").value_or(std::string());
  // A missing header and an empty one are treated alike. The tests below compare only the
  // beginning, so "application/json; charset=utf-8" is read as JSON.
  if (contentType.empty()) {
    throw std::runtime_error(
        WithBody("WWWRequestEncoder.DecodeResponseDirect: no format specified in " + Where(exchange), text));
  }
  if (contentType.starts_with("application/json") || contentType.starts_with("text/html")) {
    // Without encryption even an empty text goes to the router as Kind::Text. The encrypted flag
    // stays false, so DecodeResponseDirect does not log a router failure.
    if (!Engine::GlobalSetup::encryptRequests) {
      prepared.kind = Prepared::Kind::Text;
      prepared.text = std::move(text);
      return prepared;
    }
    std::string plain = DecodeRequest(exchange).value_or(std::string());
    // Thrown before DecodeResponseDirect enters its try block, so LogParseFailure does not run for
    // it.
    if (!CheckSignature(plain, exchange)) throw ErrorException(0, "Signature is wrong");
    // An empty answer leaves the kind at None, and DecodeResponseDirect returns null without
    // calling the router.
    if (text.empty()) return prepared;
    prepared.kind = Prepared::Kind::Text;
    prepared.text = std::move(plain);
    prepared.encrypted = true;
    return prepared;
  }
  if (contentType.starts_with("application/tovformat")) {
    // The binary branch has no deciphering step, so the combination is refused before any bytes
    // are parsed.
    if (Engine::GlobalSetup::encryptRequests) {
      const std::string message = "WWWRequestEncoder.DecodeResponseDirect: unsupported encryption for tovformat, todo";
      Engine::Logger::LogError(message);
      throw std::runtime_error(message);
    }
    const std::vector<std::uint8_t>& bytes = exchange.ResponseBytes();
    if (Engine::NetworkDebug::Receive()) {
      platform::Log::Info("Received " + std::to_string(bytes.size()) + " bytes for " + Where(exchange));
    }
    Engine::DataObjectPtr data = Engine::TovSerializer::DeserializeBinary(bytes);
    // The object's factory is registered before the router sees the object. A null result skips
    // this but is still passed on as Kind::Object, so the router receives the null.
    if (data) The::RegisterFactory(data->GetFactory());
    prepared.kind = Prepared::Kind::Object;
    prepared.object = data;
    return prepared;
  }
  throw std::runtime_error(WithBody(
      "WWWRequestEncoder.DecodeResponseDirect: unsupported format " + contentType + " in " + Where(exchange), text));
}

// Only writes the log line; the caller rethrows the exception afterwards. The line contains the
// whole deciphered text, but the address without its query.
void WWWRequestEncoder::LogParseFailure(const std::string& plain, const std::exception& failure,
                                        bool isErrorException, const WWWRequest& exchange) {
  std::string message = "Failed to parse: " + plain + " exception: " + failure.what() + " url: " + Where(exchange);
  if (isErrorException) {
    Engine::Logger::LogWarning(message);
  } else {
    Engine::Logger::LogError(message);
  }
}
