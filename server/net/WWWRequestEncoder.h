#pragma once
// The wire form of requests and the reading of answers.
//
// A request is a POST to the lobby server address followed directly by the request's path. Its body is the
// request's JSON text (enciphered while GlobalSetup::encryptRequests is on), with the headers
// "Content-Type: application/json", the nonce "r" and the signature "sig" (MD5 over the settings' fixed
// texts, the plain body and the nonce), then the request's own headers, a later one replacing an earlier one
// of the same name. An answer is read by its "Content-Type": JSON text ("application/json", "text/html") or
// the binary schema format ("application/tovformat"); enciphered answers also carry the signature "SIG".
//
// Every decoding failure is an exception for the request's answer handler. Messages name the request's
// address without its query, which may carry the player's account id.

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/binary/DecodeRouter.h"
#include "foundation/json/ITovValue.h"
#include "server/net/WWWRequest.h"
#include "server/requests/ErrorException.h"

class AbstractRequest;

class WWWRequestEncoder {
 public:
  WWWRequestEncoder() = delete;

  // EncodeRequestToUrl with the setup's lobby server address.
  static std::shared_ptr<WWWRequest> EncodeRequestWWWPost(const AbstractRequest& request);
  // Throws std::invalid_argument when the address and path make no absolute http(s) address (no address).
  static std::shared_ptr<WWWRequest> EncodeRequestToUrl(const AbstractRequest& request,
                                                        const std::optional<std::string>& lobbyServerAddress);

  // A new nonce: 10 to 15 characters with codes 26 to 64, as 20 to 30 lower-case hexadecimal digits.
  static std::string GetRandomData();
  // 32 lower-case hexadecimal digits.
  static std::string GetSig(std::string_view body, std::string_view randomData);
  static std::string ByteArrayToHexString(std::span<const std::uint8_t> bytes);
  // True for an empty text; false without a "SIG" header; else whether "SIG" is the answer's signature
  // (a mismatch is logged).
  static bool CheckSignature(std::string_view responseText, const WWWRequest& exchange);
  // The answer deciphered (despite the name).
  static std::optional<std::string> DecodeRequest(const WWWRequest& exchange);

  // The answer decoded by its content type through the router; null where the router gives null.
  template <class T>
  static std::shared_ptr<T> DecodeResponseDirect(const WWWRequest& exchange, const Engine::DecodeRouter<T>& router);
  template <class T>
  static std::shared_ptr<T> DecodeResponse(const WWWRequest& exchange, const Engine::DecodeRouter<T>& router) {
    return DecodeResponseDirect(exchange, router);
  }

  // What DecodeResponseDirect hands to the router: nothing, JSON text or a binary object.
  struct Prepared {
    enum class Kind { None, Text, Object } kind = Kind::None;
    std::string text;
    Engine::ITovObjectPtr object;
    bool encrypted = false;
  };
  // Every check before the router runs; throws what the decoding throws.
  static Prepared PrepareResponse(const WWWRequest& exchange);
  // The log line of a router failure on a deciphered answer (a warning for an ErrorException).
  static void LogParseFailure(const std::string& plain, const std::exception& failure, bool isErrorException,
                              const WWWRequest& exchange);
};

template <class T>
std::shared_ptr<T> WWWRequestEncoder::DecodeResponseDirect(const WWWRequest& exchange,
                                                           const Engine::DecodeRouter<T>& router) {
  Prepared prepared = PrepareResponse(exchange);
  switch (prepared.kind) {
    case Prepared::Kind::None:
      return nullptr;
    case Prepared::Kind::Object:
      return router.Deserialize(prepared.object);
    case Prepared::Kind::Text:
      break;
  }
  if (!prepared.encrypted) return router.Deserialize(std::string_view(prepared.text));
  try {
    return router.Deserialize(std::string_view(prepared.text));
  } catch (const ErrorException& failure) {
    LogParseFailure(prepared.text, failure, true, exchange);
    throw;
  } catch (const std::exception& failure) {
    LogParseFailure(prepared.text, failure, false, exchange);
    throw;
  }
}
