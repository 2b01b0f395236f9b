#pragma once
// Utils: the static helpers of the reusable library.
//   numbers and text    Utils_numbers.cpp, Utils_text.cpp (invariant culture; texts are UTF-8, and where a
//                       helper counts or indexes characters it counts UTF-16 units)
//   encodings           Utils_encoding.cpp (non-ASCII escapes of enum names, hex, Base64, UTF-8)
//   time                Utils_time.cpp (UTC; the current time is the platform's wall clock)
//   conversions         Utils_convert.cpp (lenient: log "Utils.ToInt32: ..." and give a fallback)
//   platform            Utils_platform.cpp (time scale, screen, keys, device, URLs, transforms, files)
// Enumerations, collections and random choice are templates here.
// Nothing keeps state between calls except the web-argument table (built once, under a once-flag), so the
// conversions and the escapes may run on the web socket's receive thread.

#include <cstdint>
#include <array>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "foundation/utils/BuildTargetGroupTovrin.h"
#include "foundation/utils/DateTime.h"
#include "foundation/utils/EnumNames.h"
#include "foundation/utils/Format.h"
#include "foundation/utils/Variant.h"
#include "platform/Random.h"
#include "platform/core/Routine.h"
#include "platform/input/Input.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

namespace Engine {

// A bad argument, raised where the helpers' contract says so.
class ArgumentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
class ArgumentOutOfRangeError : public ArgumentError {
 public:
  using ArgumentError::ArgumentError;
};

namespace utils_detail {
void LogEmptyArray();
void LogIndexTooLarge(int index, std::size_t length);
void LogIndexNegative(int index);
void LogEnumOutOfRange(int64_t number, int bits, bool isSigned);
std::string& AppendFormatLineArgs(std::string& builder, std::string_view format, std::span<const Variant> args);
}  // namespace utils_detail

class Utils {
 public:
  // Origin of every Unix-time conversion: 1970-01-01 00:00:00 UTC.
  static constexpr DateTime UnixStartTime{DateTime::kUnixEpochTicks, DateTimeKind::Utc};
  // Tolerance for a value counting as zero.
  static constexpr float Epsilon = 0.0001f;

  // ---- Numbers ------------------------------------------------------------------------------------------
  // Short form of a count: 150M, 1.23M, 123.5k, 12.34k, 9,999.
  static std::string ShortenNumber(int64_t number);
  // Roman numeral of 0..3999 (0 gives ""); outside, ArgumentOutOfRangeError "insert value betwheen 1 and 3999".
  static std::string ToRoman(int32_t number);
  // Rounded to one decimal, an exact half to the even neighbour.
  static float RoundForUI(float value);
  // The nearest integer, an exact half to the even neighbour, limited to the int32 range; NaN gives 0.
  static int32_t RoundToEven(double value);
  // Toward zero, limited to the int32 or int64 range; NaN gives 0. Amounts and durations from outside go
  // through these, since a plain cast of a value beyond the range is undefined.
  static int32_t TruncateToInt32(double value);
  static int64_t TruncateToInt64(double value);
  // Limited to the int32 range.
  static int32_t ClampToInt32(int64_t value);
  // "+0.###" above Epsilon, "0.###" below -Epsilon, else "0".
  static std::string NormSigned(float value);
  // Bytes in megabytes: "0" from 10 on, else "0.#".
  static std::string ToMb(int64_t bytes);
  // At least two digits: 5 gives 05, -5 gives -05.
  static std::string Format00(int32_t value);

  // ---- Time (UTC) ---------------------------------------------------------------------------------------
  static int64_t UnixTimeMillis();
  // Whole seconds from UnixStartTime to the moment (now when none), its kind not converted; saturates at
  // the 32-bit limits (the 64-bit count is GetUnixTime64).
  static int32_t GetUnixTime(std::optional<DateTime> moment = std::nullopt);
  static int64_t GetUnixTime64(std::optional<DateTime> moment = std::nullopt);
  static DateTime FromUnixTimeMillis(int64_t milliseconds);
  static DateTime FromUnixTimeSeconds(int64_t seconds);
  static std::string FormatUnixTimeMillis(int64_t milliseconds, std::string_view pattern);
  static std::string FormatUnixTimeSeconds(int64_t seconds, std::string_view pattern);
  // Now, as "yyyy-MM-dd HH:mm:ss".
  static std::string GetCurrentStringTime();
  // Whole minutes ":" whole seconds, unpadded: 125.7 gives 2:5.
  static std::string ToStringTime(float seconds);

  // ---- Text ---------------------------------------------------------------------------------------------
  // The text repeated count times; a negative count with a non-empty text is an ArgumentOutOfRangeError.
  static std::string Multiply(std::string_view text, int32_t count);
  // Cuts the text to its first `maximum` UTF-16 units (a pair cut in half leaves U+FFFD).
  static void LimitLength(std::string& text, int32_t maximum);
  // The first character upper-cased (invariant case mapping of the Latin, Greek and Cyrillic letters).
  static std::string GetCapitalized(std::string_view text);
  // Every character lower-cased (invariant case mapping of the Latin, Greek and Cyrillic letters, the
  // inverse of GetCapitalized's); the process locale plays no part.
  static std::string ToLowerInvariant(std::string_view text);
  // The pieces between separators, empty pieces kept; with a count, at most count pieces, the last holding
  // the rest (a negative count is an ArgumentOutOfRangeError).
  static std::vector<std::string> Split(std::string_view text, char32_t separator);
  static std::vector<std::string> Split(std::string_view text, char32_t separator, int32_t count);
  // First (last) UTF-16 index at or after (at or before) startIndex of any character of anyOf, or -1.
  static int32_t IndexOfAny(std::string_view text, std::string_view anyOf, int32_t startIndex = 0);
  static int32_t LastIndexOfAny(std::string_view text, std::string_view anyOf, int32_t startIndex);
  static int32_t LastIndexOfAny(std::string_view text, std::string_view anyOf);
  static std::string& AppendLine(std::string& builder, std::string_view text);
  static void AppendSemicolon(std::string& builder, std::string_view text);
  // Appends the formatted text and a line end. On a format error logs "Failed to format:" + the format and
  // the error (information), appends nothing, and raises the FormatError again.
  template <typename... Args>
  static std::string& AppendFormatLine(std::string& builder, std::string_view format, const Args&... args) {
    const std::array<Variant, sizeof...(Args)> values{Variant(args)...};
    return utils_detail::AppendFormatLineArgs(builder, format, values);
  }

  // ---- Encodings ----------------------------------------------------------------------------------------
  // Every UTF-16 unit of 128 or more becomes "\u" and four lower-case hex digits.
  static std::string EncodeNonAsciiCharacters(std::string_view text);
  // "\u" and four ASCII letters or digits become that unit; FormatError when they are not all hex digits.
  static std::string DecodeEncodedNonAsciiCharacters(std::string_view text);
  static std::string ByteArrayToHexString(std::span<const uint8_t> bytes);
  // ArgumentError "The binary key cannot have an odd number of digits" for an odd length.
  static std::vector<uint8_t> HexToByteArray(std::string_view hex);
  static int32_t GetHexVal(char16_t hex);
  static std::string ToBase64String(std::span<const uint8_t> bytes);
  // FormatError for malformed input.
  static std::vector<uint8_t> FromBase64String(std::string_view text);
  // UTF-8 bytes (invalid sequences and unpaired surrogates become U+FFFD).
  static std::vector<uint8_t> UTF8GetBytes(std::string_view text);
  static std::vector<uint8_t> UTF8GetBytes(std::u16string_view characters);
  static std::string GetString(std::span<const uint8_t> bytes);

  // ---- Lenient conversions ------------------------------------------------------------------------------
  // Null or "" gives 0; otherwise the standard conversion (texts parsed in the invariant culture, floating
  // values rounded half to even); any failure logs "Utils.ToInt32: " + the failure and gives 0.
  static int32_t ToInt32(const Variant& value);
  static int64_t ToInt64(const Variant& value);
  static double ToDouble(const Variant& value);
  static Decimal ToDecimal(const Variant& value);
  // Null gives false; "True"/"False" in any case; numbers as non-zero; failures ("" too) log and give false.
  static bool ToBool(const Variant& value);

  // ---- Enumerations -------------------------------------------------------------------------------------
  // The member named exactly `name`; null, empty, a wrong case or a number as text give the default.
  template <NamedEnum E>
  static E ToEnum(std::string_view name, E defaultValue) {
    if (auto value = EnumFromName<E>(name)) return *value;
    return defaultValue;
  }
  // The value with that number, declared or not; a number outside the underlying type logs
  // "Utils.ToEnum(long): ..." and gives the default.
  template <typename E>
    requires std::is_enum_v<E>
  static E ToEnum(int64_t number, E defaultValue) {
    using U = std::underlying_type_t<E>;
    if (!std::in_range<U>(number)) {
      utils_detail::LogEnumOutOfRange(number, static_cast<int>(sizeof(U) * 8), std::is_signed_v<U>);
      return defaultValue;
    }
    return static_cast<E>(static_cast<U>(number));
  }
  template <typename E>
    requires std::is_enum_v<E>
  static E ToEnum(int32_t number, E defaultValue) {
    return ToEnum<E>(static_cast<int64_t>(number), defaultValue);
  }
  // One of the declared members, each position of the declared list equally likely.
  template <NamedEnum E>
  static E GetRandomEnum() {
    const auto entries = EnumEntries<E>();
    return entries[platform::Random::Range(0, static_cast<int>(entries.size()))].value;
  }

  // ---- Arrays and lists ---------------------------------------------------------------------------------
  // The element, or the empty value (logging "Empty array", "Index i is greater than array length: n" or
  // "Index is negative: i" when doAssert is set). A null array is an empty one here.
  template <typename T>
  static T GetArrayElement(std::span<const T> array, int32_t index, bool doAssert) {
    if (array.empty()) {
      if (doAssert) utils_detail::LogEmptyArray();
      return T{};
    }
    if (index >= static_cast<int64_t>(array.size())) {
      if (doAssert) utils_detail::LogIndexTooLarge(index, array.size());
      return T{};
    }
    if (index < 0) {
      if (doAssert) utils_detail::LogIndexNegative(index);
      return T{};
    }
    return array[index];
  }
  template <typename T>
  static T GetArrayElement(const std::vector<T>& array, int32_t index, bool doAssert) {
    return GetArrayElement(std::span<const T>(array), index, doAssert);
  }
  template <typename T>
  static T GetListElement(const std::vector<T>& list, int32_t index, bool doAssert) {
    return GetArrayElement(std::span<const T>(list), index, doAssert);
  }
  template <typename T>
  static T GetRandomArrayElement(const std::vector<T>& array, bool doAssert) {
    return GetArrayElement(array, platform::Random::Range(0, static_cast<int>(array.size())), doAssert);
  }
  template <typename T>
  static T GetRandomListElement(const std::vector<T>& list) {
    return GetListElement(list, platform::Random::Range(0, static_cast<int>(list.size())), true);
  }
  // In place, from the end; every permutation equally likely.
  template <typename T>
  static void Shuffle(std::vector<T>& list) {
    int n = static_cast<int>(list.size());
    while (n > 1) {
      const int i = platform::Random::Range(0, n);
      --n;
      std::swap(list[i], list[n]);
    }
  }
  template <typename T>
  static void Swap(T& a, T& b) {
    std::swap(a, b);
  }
  template <typename Range, typename Action>
  static void ForEach(Range&& sequence, Action&& action) {
    for (auto&& element : sequence) action(element);
  }

  // ---- Time, screen and input ---------------------------------------------------------------------------
  static bool IsPaused();
  // Clamped to [0, 100].
  static void SetTimeScale(float scale);
  static bool IsFullscreen();
  static void SetFullscreen(bool on);
  static void ToggleFullscreen();
  // The key went down this frame and each modifier state (either Control; either Alt or AltGr; either
  // Shift) equals its flag.
  static bool GetKeyDown(platform::KeyCode key, bool control, bool alt, bool shift);
  static bool BackButtonWasPressed();
  // Pixels to viewport fractions of the screen.
  static platform::Vector2 PixelToScreen(platform::Vector2 pixel);

  // ---- Platform and application -------------------------------------------------------------------------
  static std::string GetDeviceType();
  static std::string GetDeviceName();
  static BuildTargetGroupTovrin GetPlatform() { return BuildTargetGroupTovrin::Android; }
  static bool IsWebGL() { return false; }
  // Logs "Application Opening URL: " + the address, then asks the platform to open it.
  static void OpenURL(std::string_view url);
  static std::string GetWebArgumentsAsString();
  // The arguments of the start address, built on first use.
  static const std::map<std::string, std::string>& GetWebArguments();
  static std::optional<std::string> GetWebArgument(std::string_view key);
  // The table GetWebArguments builds from an address (split at "?" and "&", the first piece skipped, each
  // piece split at its first "="; no unescaping; a repeated key keeps its first value).
  static std::map<std::string, std::string> ParseWebArguments(std::string_view address);

  // ---- Objects, transforms and files --------------------------------------------------------------------
  static void SetPosition(platform::GameObject& object, platform::Vector2 position);
  static void SetPosition(platform::Transform& transform, platform::Vector2 position);
  static void SetPosition(platform::Transform& transform, platform::Vector3 position);
  static std::string JoinPath(std::initializer_list<std::string_view> pieces);
  // Any failure logs source " -> " target and then the failure; nothing is raised.
  static void Copy(const std::string& source, const std::string& target, bool overwrite);
  // A routine whose first step only yields and whose second (next frame) calls the action when set.
  static platform::Routine InvokeNextFrame(std::function<void()> action);
};

}  // namespace Engine
