#pragma once
// The transport's settings that the server must share: the fixed texts of the request signature "sig" and
// of the answer signature "SIG", the AES key and vector of enciphered bodies, and the limits of the HTTP
// exchanges and of the web socket's frames. They
// are read from the "ProjectConfig" data file on first use; Override (the command line) replaces single
// values, now and on every later load.
//
// Keys of the data file and of Override:
//   requestSignaturePrefix (7 characters), requestSignatureInfix (5),
//   answerSignaturePrefix (4), answerSignatureInfix (3),
//   requestAesKey, requestAesIv (16 bytes each, as 32 hexadecimal digits),
//   httpConnectTimeoutSeconds (default 15), httpStallTimeoutSeconds (default 60),
//   httpMaxAnswerBytes (default 64 MiB: a larger answer is a transport failure),
//   webSocketMaxFrameBytes (default 16 MiB: a larger pushed message closes the socket, which reconnects).
// A missing text is empty (and logged once); a malformed key or vector is empty, which the cipher refuses.
// Main thread.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TransportSettings {
 public:
  std::string requestSignaturePrefix;
  std::string requestSignatureInfix;
  std::string answerSignaturePrefix;
  std::string answerSignatureInfix;
  std::vector<std::uint8_t> requestAesKey;
  std::vector<std::uint8_t> requestAesIv;
  double httpConnectTimeoutSeconds = 15.0;
  double httpStallTimeoutSeconds = 60.0;
  std::uint64_t httpMaxAnswerBytes = 64ull * 1024 * 1024;
  std::uint64_t webSocketMaxFrameBytes = 16ull * 1024 * 1024;

  // The settings in force (loaded on first use).
  static const TransportSettings& Current();
  // Parses the keys above from JSON text (other keys are ignored); problems are logged, never thrown.
  static TransportSettings FromJson(std::string_view text);
  // Sets one key; false (logged) for an unknown key or a malformed value.
  bool Set(std::string_view key, std::string_view value);

  // A value that replaces the data file's, now and on every later load; false for a bad key or value.
  static bool Override(std::string_view key, std::string_view value);
  // "key=value", as the command line gives it.
  static bool OverrideFromArgument(std::string_view argument);

  // Tests: use exactly these settings until ResetForTesting, which also forgets the overrides.
  static void SetForTesting(TransportSettings settings);
  static void ResetForTesting();
};
