/*
 * Collects the transport's settings from defaults, the data file and single overrides, and caches
 * the result for the process. One function-local state holds the cached settings and the list of
 * accepted overrides. Current fills the cache on first use through Load, which parses the data
 * file and then replays the overrides over it. Set is the common entry for key and value texts:
 * FromJson uses it for the signature texts and the cipher keys, Override for whatever it is given.
 * Override tries a value on a scratch object before recording it, so a refused value never reaches
 * the shared state.
 */
#include "server/net/TransportSettings.h"

#include <charconv>
#include <memory>
#include <utility>

#include "foundation/json/JsonValue.h"
#include "platform/Log.h"
#include "platform/resources/Resources.h"

namespace {

// The overrides are kept apart from the loaded settings because ResetForTesting or a first load
// after Override needs them as a separate list, in the order given.
struct State {
  std::optional<TransportSettings> current;
  std::vector<std::pair<std::string, std::string>> overrides;
};

// Constructed on the first call, so an Override made before anything else has used the settings
// already finds its list.
State& S() {
  static State state;
  return state;
}

// Takes exactly 32 digits, two for each byte: "0aff" at the start gives the bytes 10 and 255. A
// "0x" prefix, a sign or a space is not skipped and makes the whole text invalid.
std::optional<std::vector<std::uint8_t>> ParseHex16(std::string_view text) {
  if (text.size() != 32) return std::nullopt;
  std::vector<std::uint8_t> bytes(16);
  for (std::size_t i = 0; i < 16; ++i) {
    auto [end, error] = std::from_chars(text.data() + 2 * i, text.data() + 2 * i + 2, bytes[i], 16);
    // The end is compared as well, because from_chars stops quietly at the first foreign
    // character: "1g" would otherwise be read as 1 without an error.
    if (error != std::errc() || end != text.data() + 2 * i + 2) return std::nullopt;
  }
  return bytes;
}

std::optional<double> ParseSeconds(std::string_view text) {
  double value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The test is written as !(value > 0) so that "nan", which from_chars accepts, is refused along
  // with zero and negative numbers. The end comparison refuses trailing text such as "15s".
  if (error != std::errc() || end != text.data() + text.size() || !(value > 0)) return std::nullopt;
  return value;
}

std::optional<std::uint64_t> ParseByteCount(std::string_view text) {
  std::uint64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // "64k" fails because reading ends before the k, "-1" because an unsigned number takes no sign,
  // and a number of 2^64 or more with an out-of-range error.
  if (error != std::errc() || end != text.data() + text.size() || value == 0) return std::nullopt;
  return value;
}

// Any key other than "httpMaxAnswerBytes" selects the frame limit, so callers must have checked
// the key first.
std::uint64_t& ByteLimit(TransportSettings& settings, std::string_view key) {
  return key == "httpMaxAnswerBytes" ? settings.httpMaxAnswerBytes : settings.webSocketMaxFrameBytes;
}

constexpr std::string_view kTextKeys[] = {"requestSignaturePrefix", "requestSignatureInfix",
                                          "answerSignaturePrefix", "answerSignatureInfix"};
// Matched by index with kTextKeys and with the pointer list in Load; the three must keep the same
// order.
constexpr std::size_t kTextLengths[] = {7, 5, 4, 3};

TransportSettings Load() {
  TransportSettings settings;
  if (auto asset = platform::Resources::Load("ProjectConfig")) {
    settings = TransportSettings::FromJson(asset->text);
  } else {
    platform::Log::Error("TransportSettings: no ProjectConfig data file");
  }
  // Replayed in the order given, so the last override of a key wins. The result of Set can be
  // ignored, since Override recorded values that had already passed it.
  for (const auto& [key, value] : S().overrides) settings.Set(key, value);
  // The lengths are checked after the overrides, so the warning concerns the text that will really
  // be used.
  for (std::size_t i = 0; i < std::size(kTextKeys); ++i) {
    const std::string* text[] = {&settings.requestSignaturePrefix, &settings.requestSignatureInfix,
                                 &settings.answerSignaturePrefix, &settings.answerSignatureInfix};
    if (text[i]->size() != kTextLengths[i]) {
      // Used as it stands: only the server knows the right value.
      platform::Log::Warning("TransportSettings: " + std::string(kTextKeys[i]) + " should have " +
                             std::to_string(kTextLengths[i]) + " characters, not " +
                             std::to_string(text[i]->size()));
    }
  }
  return settings;
}

}  // namespace

const TransportSettings& TransportSettings::Current() {
  State& state = S();
  // The returned reference points into the shared state: a later Override changes the values seen
  // through it, and ResetForTesting ends its life.
  if (!state.current) state.current = Load();
  return *state.current;
}

TransportSettings TransportSettings::FromJson(std::string_view text) {
  TransportSettings settings;
  auto json = Engine::JsonObject::Parse(text);
  if (!json) {
    platform::Log::Error("TransportSettings: the settings text is no JSON object");
    return settings;
  }
  for (std::string_view key : {"requestSignaturePrefix", "requestSignatureInfix", "answerSignaturePrefix",
                               "answerSignatureInfix", "requestAesKey", "requestAesIv"}) {
    // An absent key is skipped, so the default stays. Set logs a malformed value itself, and the
    // remaining keys are still read.
    if (json->ContainsKey(key)) settings.Set(key, json->GetString(key));
  }
  for (std::string_view key : {"httpConnectTimeoutSeconds", "httpStallTimeoutSeconds"}) {
    if (!json->ContainsKey(key)) continue;
    double seconds = json->GetNumber(key);
    // Zero or a negative number is logged and leaves the default: a connect timeout of 0 stays at
    // 15 seconds.
    if (seconds > 0) {
      (key == "httpConnectTimeoutSeconds" ? settings.httpConnectTimeoutSeconds : settings.httpStallTimeoutSeconds) =
          seconds;
    } else {
      platform::Log::Error("TransportSettings: " + std::string(key) + " must be a positive number");
    }
  }
  for (std::string_view key : {"httpMaxAnswerBytes", "webSocketMaxFrameBytes"}) {
    if (!json->ContainsKey(key)) continue;
    // The range is tested before the cast, because converting a double outside the range of the
    // integer type is undefined. The cast back then finds fractions: 1.5 becomes 1, which differs,
    // so it is refused and the default stays.
    const double bytes = json->GetNumber(key);
    // Whole and within what a byte count can hold; 2^64 itself is out.
    const bool whole = bytes >= 1 && bytes < 18446744073709551616.0 &&
                       bytes == static_cast<double>(static_cast<std::uint64_t>(bytes));
    if (whole) {
      ByteLimit(settings, key) = static_cast<std::uint64_t>(bytes);
    } else {
      platform::Log::Error("TransportSettings: " + std::string(key) + " must be a positive whole number of bytes");
    }
  }
  return settings;
}

bool TransportSettings::Set(std::string_view key, std::string_view value) {
  auto fail = [&](std::string_view why) {
    // Never the value: it may be a secret.
    platform::Log::Error("TransportSettings: " + std::string(key) + ": " + std::string(why));
    return false;
  };
  if (key == "requestSignaturePrefix") {
    requestSignaturePrefix = value;
  } else if (key == "requestSignatureInfix") {
    requestSignatureInfix = value;
  } else if (key == "answerSignaturePrefix") {
    answerSignaturePrefix = value;
  } else if (key == "answerSignatureInfix") {
    answerSignatureInfix = value;
  } else if (key == "requestAesKey" || key == "requestAesIv") {
    auto bytes = ParseHex16(value);
    auto& target = key == "requestAesKey" ? requestAesKey : requestAesIv;
    // Assigned before the failure is reported, so a malformed key or vector empties the one held
    // before. A malformed number, in contrast, leaves the old limit or timeout in place.
    target = bytes.value_or(std::vector<std::uint8_t>());
    if (!bytes) return fail("needs 32 hexadecimal digits");
  } else if (key == "httpConnectTimeoutSeconds" || key == "httpStallTimeoutSeconds") {
    auto seconds = ParseSeconds(value);
    if (!seconds) return fail("needs a positive number of seconds");
    (key == "httpConnectTimeoutSeconds" ? httpConnectTimeoutSeconds : httpStallTimeoutSeconds) = *seconds;
  } else if (key == "httpMaxAnswerBytes" || key == "webSocketMaxFrameBytes") {
    auto bytes = ParseByteCount(value);
    if (!bytes) return fail("needs a positive whole number of bytes");
    ByteLimit(*this, key) = *bytes;
  } else {
    return fail("unknown setting");
  }
  return true;
}

bool TransportSettings::Override(std::string_view key, std::string_view value) {
  // The trial run matters because Set empties a key on malformed input; run directly on the
  // current settings, a refused override would destroy a working key.
  TransportSettings probe;
  if (!probe.Set(key, value)) return false;
  State& state = S();
  state.overrides.emplace_back(key, value);
  // Before the first load there is nothing to update; Load will apply the recorded value.
  if (state.current) state.current->Set(key, value);
  return true;
}

bool TransportSettings::OverrideFromArgument(std::string_view argument) {
  // The first equals sign splits the argument, so the value may contain more of them:
  // "requestSignatureInfix=a=b" sets "a=b".
  auto equals = argument.find('=');
  if (equals == std::string_view::npos) {
    platform::Log::Error("TransportSettings: a setting is given as key=value");
    return false;
  }
  return Override(argument.substr(0, equals), argument.substr(equals + 1));
}

// Skips Load, so overrides recorded earlier are not applied to these settings, while a later
// Override still changes them.
void TransportSettings::SetForTesting(TransportSettings settings) { S().current = std::move(settings); }

void TransportSettings::ResetForTesting() {
  S().current.reset();
  S().overrides.clear();
}
