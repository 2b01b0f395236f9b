// The JSON text reader: one pass over the text, a state machine with an explicit stack of open containers
// (never recursion, so nesting depth costs heap, not stack), no allocation per character, number or short
// text. It works on the UTF-8 bytes; only the error path converts byte offsets into the UTF-16 positions that
// messages show.
//
// The entries and items of the open containers wait on two shared lists until their container closes, and
// are then moved into storage of exactly their count: no growth copies while parsing, no spare capacity left
// in the tree. An array's items move bitwise into the room right behind the array. Containers, their storage,
// the long texts and the long keys come from the document's arena (JsonArena.h). Values are built in place (numbers,
// booleans, short texts) or as one block of the arena (a long text): a plain ASCII text without escapes is
// taken from the document as it stands.

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "foundation/json/JsonArena.h"
#include "foundation/json/JsonValue.h"
#include "foundation/utils/Utf16.h"
#include "platform/Log.h"

namespace Engine {

namespace {

inline bool IsPlainByte(unsigned char c) { return c > ' ' && c != '/' && c < 0x80; }

}  // namespace

class JsonParser {
 public:
  explicit JsonParser(std::string_view text)
      : s_(text.data()), n_(text.size()), text_(text), arena_(new detail::JsonArena(text.size())) {}
  // Containers still on the open lists go after the settling, each then counted off as it goes; a document
  // that was not read to its end is never whole, so its arena never goes at once.
  ~JsonParser() {
    if (!finished_) arena_->MarkChanged();
    detail::JsonArena::Settle(arena_);
    for (Staged& item : items_) std::launder(reinterpret_cast<JsonValue*>(item.bytes))->~JsonValue();
  }
  JsonParser(const JsonParser&) = delete;
  JsonParser& operator=(const JsonParser&) = delete;

  JsonObjectPtr Run();
  // Keeps the failure's message here instead of logging it.
  void ReportTo(std::string* failure) { failure_ = failure; }
  static std::size_t SkipWhitespace(const char* s, std::size_t n, std::size_t pos);

 private:
  enum class State { Object, Array, Key, KeyValueSeparator, Value, String, Number, Boolean, Null, ValueSeparator,
                     EndObject, EndArray };

  struct Frame {
    bool isObject;
    std::size_t start;  // the container's first entry in entries_ (object) or items_ (array)
  };
  using Entry = JsonObject::Map::Entry;
  // A staged item: a value's bytes, which move into its array bitwise when the array closes.
  struct Staged {
    alignas(JsonValue) unsigned char bytes[sizeof(JsonValue)];
  };

  // The text is a view into the document when it has no escapes and only ASCII, else into `scratch`.
  bool ReadString(std::size_t& pos, std::string& scratch, std::string_view& text) const;
  bool ReadEscapedString(std::size_t& pos, std::string& out) const;
  // The rest of a string after its opening quote, from `pos` (left on the closing quote), appended to `out`.
  bool ReadEscapedTail(std::size_t& pos, std::string& out) const;
  bool ReadNumber(std::size_t start, std::size_t end, JsonValue& out) const;
  bool ReadNumberInPlace(std::size_t start, std::size_t& end, JsonValue& out) const;
  // The place of the value being read: the pending entry's value or a new staged item. It holds a value
  // without resources (a Null or an empty text), so a value is built over it without destroying it.
  JsonValue& Slot();
  template <class... Args>
  void Store(Args&&... args) {
    new (&Slot()) JsonValue(std::forward<Args>(args)...);
  }
  JsonObjectPtr Fail(std::string_view expected, std::size_t pos, std::string_view shown = {}) const;
  JsonObjectPtr UnexpectedEnd() const;
  bool Holds(std::size_t pos, std::string_view word) const {
    return n_ - pos >= word.size() && std::memcmp(s_ + pos, word.data(), word.size()) == 0;
  }

  const char* s_;
  std::size_t n_;
  std::string_view text_;
  detail::JsonArena* arena_;
  std::string* failure_ = nullptr;
  bool finished_ = false;  // the root was made
  JsonObjectPtr CloseObject(std::size_t start);
  JsonArrayPtr CloseArray(std::size_t start);

  std::vector<Frame> stack_;
  std::vector<Entry> entries_;       // the entries of the open objects; the last one without value is the pending key
  std::vector<Staged> items_;          // the items of the open arrays
};

namespace {

inline bool IsAsciiSpace(unsigned char c) { return c == ' ' || (c >= 0x09 && c <= 0x0D); }

// The byte length of a multi-byte Unicode white-space character at s[pos], or 0.
inline std::size_t UnicodeSpaceLength(const unsigned char* s, std::size_t n, std::size_t pos) {
  const unsigned char c = s[pos];
  if (c == 0xC2 && pos + 1 < n && (s[pos + 1] == 0x85 || s[pos + 1] == 0xA0)) return 2;  // U+0085, U+00A0
  if (pos + 2 >= n) return 0;
  const unsigned char c1 = s[pos + 1], c2 = s[pos + 2];
  if (c == 0xE1 && c1 == 0x9A && c2 == 0x80) return 3;  // U+1680
  if (c == 0xE2 && c1 == 0x80 && ((c2 >= 0x80 && c2 <= 0x8A) || c2 == 0xA8 || c2 == 0xA9 || c2 == 0xAF))
    return 3;                                            // U+2000..U+200A, U+2028, U+2029, U+202F
  if (c == 0xE2 && c1 == 0x81 && c2 == 0x9F) return 3;  // U+205F
  if (c == 0xE3 && c1 == 0x80 && c2 == 0x80) return 3;  // U+3000
  return 0;
}

inline bool IsNumberSpace(char c) { return c == ' ' || (c >= 0x09 && c <= 0x0D); }

inline int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

inline void AppendReplacement(std::string& out) { out.append("\xEF\xBF\xBD", 3); }

inline void FlushHigh(std::string& out, char16_t& pendingHigh) {
  if (pendingHigh != 0) {
    AppendReplacement(out);
    pendingHigh = 0;
  }
}

// A valid decimal text that does not fit a double: infinity when its magnitude is large, else zero, with
// the text's sign. The magnitude is the power of ten of its first significant digit: the digits before the
// point (past leading zeros) or the zeros after it, moved by the exponent.
double OutOfRange(std::string_view t) {
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  const std::size_t n = t.size();
  const bool negative = n > 0 && t[0] == '-';
  std::size_t i = negative ? 1 : 0;
  while (i < n && t[i] == '0') ++i;
  const std::size_t whole = i;
  while (i < n && digit(t[i])) ++i;
  std::int64_t power = static_cast<std::int64_t>(i - whole) - 1;
  if (i < n && t[i] == '.') {
    const std::size_t fraction = ++i;
    if (power < 0) {  // no significant digit before the point: the zeros after it place the first one
      while (i < n && t[i] == '0') ++i;
      power = -static_cast<std::int64_t>(i - fraction) - 1;
    }
    while (i < n && digit(t[i])) ++i;
  }
  if (i < n) {  // the exponent, held short of overflow: past 10^15 it decides alone
    const bool minus = ++i < n && t[i] == '-';
    if (i < n && (t[i] == '-' || t[i] == '+')) ++i;
    constexpr std::int64_t kCap = 1'000'000'000'000'000;
    std::int64_t exponent = 0;
    for (; i < n; ++i) exponent = std::min(exponent * 10 + (t[i] - '0'), kCap);
    power += minus ? -exponent : exponent;
  }
  const double magnitude = power >= 0 ? std::numeric_limits<double>::infinity() : 0.0;
  return negative ? -magnitude : magnitude;
}

}  // namespace

std::size_t JsonParser::SkipWhitespace(const char* text, std::size_t n, std::size_t pos) {
  const auto* s = reinterpret_cast<const unsigned char*>(text);
  while (pos < n) {
    const unsigned char c = s[pos];
    if (c == ' ') {
      // Indentation: eight spaces at a time.
      constexpr std::uint64_t kSpaces = 0x2020202020202020ull;
      std::uint64_t word;
      while (pos + 8 <= n && (std::memcpy(&word, s + pos, 8), word == kSpaces)) pos += 8;
      while (pos < n && s[pos] == ' ') ++pos;
    } else if (IsAsciiSpace(c)) {
      ++pos;
    } else if (c == '/' && pos + 1 < n && s[pos + 1] == '*') {
      // A comment without its end runs to the end of the text.
      const void* end = nullptr;
      std::size_t from = pos + 2;
      while (from + 1 < n) {
        end = std::memchr(s + from, '*', n - from - 1);
        if (!end) break;
        const std::size_t star = static_cast<const unsigned char*>(end) - s;
        if (s[star + 1] == '/') {
          from = star + 2;
          break;
        }
        from = star + 1;
        end = nullptr;
      }
      pos = end ? from : n;
    } else if (c >= 0xC2) {
      const std::size_t len = UnicodeSpaceLength(s, n, pos);
      if (len == 0) break;
      pos += len;
    } else {
      break;
    }
  }
  return pos;
}

namespace {

// Per byte: true for the quote, the backslash and every non-ASCII byte, which end a plain run of a string.
struct StringStopTable {
  bool stop[256] = {};
  constexpr StringStopTable() {
    for (int c = 0x80; c < 256; ++c) stop[c] = true;
    stop[static_cast<unsigned char>('"')] = true;
    stop[static_cast<unsigned char>('\\')] = true;
  }
};
constexpr StringStopTable kStringStop;

// The end of the run of plain ASCII from `at` (the first quote, backslash or non-ASCII byte), or n.
inline std::size_t PlainEnd(const unsigned char* s, std::size_t n, std::size_t at) {
#if defined(__SSE2__)
  for (; at + 16 <= n; at += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + at));
    const __m128i stops = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('"')),
                                                    _mm_cmpeq_epi8(v, _mm_set1_epi8('\\'))), v);
    if (const int bits = _mm_movemask_epi8(stops)) return at + static_cast<std::size_t>(__builtin_ctz(bits));
  }
#endif
  while (at < n && !kStringStop.stop[s[at]]) ++at;
  return at;
}

inline bool IsContinuationByte(unsigned char c) { return (c & 0xC0) == 0x80; }

// The length of the well-formed UTF-8 sequence at s[at] (Unicode's table: no overlong form, no encoded
// surrogate, nothing above U+10FFFF), 0 when the bytes there are none.
inline std::size_t WellFormedLength(const unsigned char* s, std::size_t n, std::size_t at) {
  const unsigned char c = s[at];
  if (c >= 0xC2 && c <= 0xDF) return at + 1 < n && IsContinuationByte(s[at + 1]) ? 2 : 0;
  unsigned char lo = 0x80, hi = 0xBF;
  if (c >= 0xE0 && c <= 0xEF) {
    if (c == 0xE0) lo = 0xA0;
    if (c == 0xED) hi = 0x9F;
    return at + 2 < n && s[at + 1] >= lo && s[at + 1] <= hi && IsContinuationByte(s[at + 2]) ? 3 : 0;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    if (c == 0xF0) lo = 0x90;
    if (c == 0xF4) hi = 0x8F;
    return at + 3 < n && s[at + 1] >= lo && s[at + 1] <= hi && IsContinuationByte(s[at + 2]) &&
                   IsContinuationByte(s[at + 3])
               ? 4
               : 0;
  }
  return 0;
}

}  // namespace

// Reads a string whose opening quote (any character) is at or after `pos`; leaves `pos` on the closing quote.
bool JsonParser::ReadString(std::size_t& pos, std::string& scratch, std::string_view& text) const {
  std::size_t at = pos;
  while (at < n_ && (s_[at] == ' ' || s_[at] == '\t' || s_[at] == '\n' || s_[at] == '\r')) ++at;
  if (at < n_ && s_[at] == '"') {
    // Most strings are ASCII and well-formed UTF-8 without escapes, which reading keeps as they stand: they
    // are read in place.
    const auto* u = reinterpret_cast<const unsigned char*>(s_);
    std::size_t run = at + 1;
    for (;;) {
      run = PlainEnd(u, n_, run);
      if (run >= n_ || u[run] == '\\') break;
      if (u[run] == '"') {
        text = std::string_view(s_ + at + 1, run - at - 1);
        pos = run;
        return true;
      }
      const std::size_t length = WellFormedLength(u, n_, run);
      if (length == 0) break;
      run += length;
    }
    // The text up to the escape (or the ill-formed byte) reads as it stands; decoding goes on from there.
    scratch.assign(s_ + at + 1, run - at - 1);
    pos = run;
    if (!ReadEscapedTail(pos, scratch)) return false;
    text = scratch;
    return true;
  }
  scratch.clear();
  if (!ReadEscapedString(pos, scratch)) return false;
  text = scratch;
  return true;
}

bool JsonParser::ReadEscapedString(std::size_t& pos, std::string& out) const {
  while (pos < n_ && (s_[pos] == ' ' || s_[pos] == '\t' || s_[pos] == '\n' || s_[pos] == '\r')) ++pos;
  if (pos >= n_) return false;
  // The opening "quote" is taken as it stands, whatever it is (a multi-byte character counts as one).
  if (static_cast<unsigned char>(s_[pos]) >= 0x80) {
    Utf16::DecodeUtf8(text_, pos);
  } else {
    ++pos;
  }
  return ReadEscapedTail(pos, out);
}

bool JsonParser::ReadEscapedTail(std::size_t& pos, std::string& out) const {
  const auto* u = reinterpret_cast<const unsigned char*>(s_);
  char16_t pendingHigh = 0;
  while (pos < n_) {
    // The longest run of plain ASCII in one append.
    const std::size_t run = PlainEnd(u, n_, pos);
    if (run > pos) {
      FlushHigh(out, pendingHigh);
      out.append(s_ + pos, run - pos);
      pos = run;
      if (pos >= n_) break;
    }
    const auto c = static_cast<unsigned char>(s_[pos]);
    if (c == '"') {
      FlushHigh(out, pendingHigh);
      return true;
    }
    if (c >= 0x80) {
      FlushHigh(out, pendingHigh);
      const std::size_t start = pos;
      const char32_t cp = Utf16::DecodeUtf8(text_, pos);
      // U+FFFD comes back for an invalid subpart and for the character written out; only the bytes tell
      // them apart (a 4-byte sequence cut after its third byte is three bytes long as well).
      if (cp == Utf16::kReplacement &&
          !(pos - start == 3 && std::memcmp(s_ + start, "\xEF\xBF\xBD", 3) == 0)) {
        AppendReplacement(out);
      } else {
        out.append(s_ + start, pos - start);
      }
      continue;
    }
    // A backslash.
    if (pos + 1 >= n_) return false;
    const char e = s_[pos + 1];
    if (e == 'u') {
      if (n_ - (pos + 2) < 4) return false;
      unsigned unit = 0;
      for (int k = 0; k < 4; ++k) {
        const int h = HexValue(s_[pos + 2 + k]);
        if (h < 0) return false;
        unit = (unit << 4) | static_cast<unsigned>(h);
      }
      pos += 6;
      if (pendingHigh != 0 && Utf16::IsLowSurrogate(unit)) {
        const char32_t cp = 0x10000 + ((static_cast<char32_t>(pendingHigh) - 0xD800) << 10) + (unit - 0xDC00);
        pendingHigh = 0;
        Utf16::AppendUtf8(out, cp);
      } else {
        FlushHigh(out, pendingHigh);
        if (unit < 0x80) {
          out += static_cast<char>(unit);
        } else if (unit < 0x800) {
          const char bytes[2] = {static_cast<char>(0xC0 | (unit >> 6)), static_cast<char>(0x80 | (unit & 0x3F))};
          out.append(bytes, 2);
        } else if (Utf16::IsHighSurrogate(unit)) {
          pendingHigh = static_cast<char16_t>(unit);
        } else {
          Utf16::AppendUtf8(out, unit);  // a lone low surrogate becomes U+FFFD
        }
      }
      continue;
    }
    FlushHigh(out, pendingHigh);
    switch (e) {
      case '"': out += '"'; break;
      case '\\': out += '\\'; break;
      case '/': out += '/'; break;
      case 'b': out += '\b'; break;
      case 'f': out += '\f'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      default: break;  // an unknown escape drops both characters
    }
    // The escaped character may itself be multi-byte: step over all of it.
    pos += 1;
    if (static_cast<unsigned char>(s_[pos]) >= 0x80) {
      Utf16::DecodeUtf8(text_, pos);
    } else {
      pos += 1;
    }
  }
  return false;
}

// The token s_[start, end) tried as uint64, int64 and double, in that order; the number is built over `out`,
// which holds a value without resources (a slot of Slot()).
bool JsonParser::ReadNumber(std::size_t start, std::size_t end, JsonValue& out) const {
  std::size_t b = start, e = end;
  while (b < e && IsNumberSpace(s_[b])) ++b;
  while (e > b && IsNumberSpace(s_[e - 1])) --e;
  if (b == e) return false;
  const char* first = s_ + b;
  const char* last = s_ + e;
  // Only digits (after one minus sign) can be an integer; anything else goes straight to the double grammar.
  const char* digits = first + (*first == '-' ? 1 : 0);
  const char* p = digits;
  while (p < last && static_cast<unsigned char>(*p - '0') < 10) ++p;
  if (p == last && p > digits) {
    if (*first != '-') {
      std::uint64_t u;
      auto r = std::from_chars(first, last, u);
      if (r.ec == std::errc() && r.ptr == last) {
        new (&out) JsonValue(u);
        return true;
      }
    } else {
      std::int64_t l;
      auto r = std::from_chars(first, last, l);
      if (r.ec == std::errc() && r.ptr == last) {
        new (&out) JsonValue(l);
        return true;
      }
    }
  }
  // from_chars reads exactly the decimal grammar once the text starts with a digit or a point (after the
  // minus): that keeps out its "inf" and "nan".
  if (digits == last || (static_cast<unsigned char>(*digits - '0') >= 10 && *digits != '.')) return false;
  const std::string_view token(first, static_cast<std::size_t>(last - first));
  double d;
  auto r = std::from_chars(first, last, d, std::chars_format::general);
  if (r.ec == std::errc::result_out_of_range) {
    if (r.ptr != last) return false;
    d = OutOfRange(token);
  } else if (r.ec != std::errc() || r.ptr != last) {
    return false;
  }
  new (&out) JsonValue(d);
  return true;
}

// The usual number, read while it is scanned: digits (after one minus) that a delimiter follows make an
// integer, and a number with a fraction or an exponent goes through from_chars, which stops at its last
// character. Either is taken only when a delimiter follows at once, so the token is exactly what was read
// and ReadNumber would give the same value; anything else (blanks in the token, a value out of range, text
// that is no number) is left to ReadNumber.
bool JsonParser::ReadNumberInPlace(std::size_t start, std::size_t& end, JsonValue& out) const {
  const char* first = s_ + start;
  const char* last = s_ + n_;
  const char* digits = first + (*first == '-' ? 1 : 0);
  const char* p = digits;
  while (p < last && static_cast<unsigned char>(*p - '0') < 10) ++p;
  if (p == digits || p == last) return false;
  const auto delimiter = [](char c) { return c == ',' || c == ']' || c == '}'; };
  if (delimiter(*p)) {
    if (p - digits > 19) return false;  // may not fit 64 bits
    if (*first != '-') {
      std::uint64_t u;
      if (std::from_chars(first, p, u).ec != std::errc()) return false;
      new (&out) JsonValue(u);
    } else {
      std::int64_t l;
      if (std::from_chars(first, p, l).ec != std::errc()) return false;
      new (&out) JsonValue(l);
    }
    end = static_cast<std::size_t>(p - s_);
    return true;
  }
  if (*p != '.' && *p != 'e' && *p != 'E') return false;
  double d;
  const auto r = std::from_chars(first, last, d, std::chars_format::general);
  if (r.ec != std::errc() || r.ptr == last || !delimiter(*r.ptr)) return false;
  new (&out) JsonValue(d);
  end = static_cast<std::size_t>(r.ptr - s_);
  return true;
}

JsonValue& JsonParser::Slot() {
  if (stack_.back().isObject) return entries_.back().second;
  return *new (items_.emplace_back().bytes) JsonValue();
}

namespace {

// After a large container has moved out, the shared list gives back the capacity it grew to for it.
template <class T>
void TrimAfterClose(std::vector<T>& list, std::size_t moved) {
  constexpr std::size_t kLarge = 4096;
  if (moved >= kLarge) list.shrink_to_fit();
}

}  // namespace

JsonObjectPtr JsonParser::CloseObject(std::size_t start) {
  JsonObjectPtr object = JsonObjectPtr::Adopt(arena_->NewObject());
  const std::size_t count = entries_.size() - start;
  object->values_.reserve(count);
  // Set keeps a repeated key in its first place with its last value. A large object's index lies beyond the
  // caches, so the slot a key a few entries on will probe is fetched while this one is set.
  constexpr std::size_t kFetchFrom = 1024;
  constexpr std::size_t kAhead = 8;
  const std::size_t end = entries_.size();
  for (std::size_t i = start; i < end; ++i) {
    if (count >= kFetchFrom && i + kAhead < end) object->values_.PrefetchSlot(entries_[i + kAhead].first);
    object->values_.Set(std::move(entries_[i].first), std::move(entries_[i].second));
  }
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(start), entries_.end());
  TrimAfterClose(entries_, count);
  return object;
}

JsonArrayPtr JsonParser::CloseArray(std::size_t start) {
  const std::size_t count = items_.size() - start;
  JsonArrayPtr array = JsonArrayPtr::Adopt(
      arena_->NewArray(reinterpret_cast<const JsonValue*>(items_.data() + start), count));
  items_.resize(start);  // the values now belong to the array
  TrimAfterClose(items_, count);
  return array;
}

JsonObjectPtr JsonParser::UnexpectedEnd() const {
  if (failure_ != nullptr) {
    *failure_ = "unexpected end of the text at position " + std::to_string(Utf16::UnitIndexOfByte(text_, n_)) +
                " (line " + std::to_string(1 + std::count(text_.begin(), text_.end(), '\n')) + ")";
    return nullptr;
  }
  platform::Log::Error("Unexpected end of string");
  return nullptr;
}

JsonObjectPtr JsonParser::Fail(std::string_view expected, std::size_t pos, std::string_view shown) const {
  std::string got;
  if (!shown.empty()) {
    got = shown;
  } else if (pos < n_) {
    std::size_t end = pos;
    Utf16::AppendUtf8(got, Utf16::DecodeUtf8(text_, end));
  }
  if (failure_ != nullptr) {
    const auto line = 1 + std::count(text_.begin(), text_.begin() + static_cast<std::ptrdiff_t>(std::min(pos, n_)), '\n');
    *failure_ = "expecting \"" + std::string(expected) + "\" at position " +
                std::to_string(Utf16::UnitIndexOfByte(text_, pos)) + " (line " + std::to_string(line) + "), got \"" +
                Utf16::Sanitize(got) + "\"";
    return nullptr;
  }
  std::string message;
  message.reserve(text_.size() + expected.size() + 64);
  message += "Invalid json string, expecting \"";
  message += expected;
  message += "\" at position ";
  message += std::to_string(Utf16::UnitIndexOfByte(text_, pos));
  message += ". Got \"";
  message += got;
  message += "\" in \"";
  message += Utf16::Sanitize(text_);
  message += '"';
  platform::Log::Error(message);
  return nullptr;
}

JsonObjectPtr JsonParser::Run() {
  State state = State::Object;
  std::size_t pos = 0;
  std::string scratch;
  for (;; ++pos) {
    // Most tokens follow their predecessor at once, after one space, or after a line break and indentation.
    if (pos < n_ && !IsPlainByte(static_cast<unsigned char>(s_[pos]))) {
      if (s_[pos] == ' ' && pos + 1 < n_ && IsPlainByte(static_cast<unsigned char>(s_[pos + 1]))) {
        ++pos;
      } else {
        pos = SkipWhitespace(s_, n_, pos);
      }
    }
    if (pos >= n_) return UnexpectedEnd();
    const char c = s_[pos];
    switch (state) {
      case State::Object: {
        if (c != '{') return Fail("{", pos);
        stack_.push_back({true, entries_.size()});
        state = State::Key;
        break;
      }
      case State::Array: {
        if (c != '[') return Fail("[", pos);
        stack_.push_back({false, items_.size()});
        state = State::Value;
        break;
      }
      case State::Key: {
        if (c == '}') {
          --pos;
          state = State::EndObject;
          break;
        }
        const std::size_t at = pos;
        std::string_view key;
        if (!ReadString(pos, scratch, key)) return Fail("key string", at, "?");
        entries_.emplace_back(arena_->Key(key), JsonValue());
        state = State::KeyValueSeparator;
        break;
      }
      case State::KeyValueSeparator:
        if (c != ':') return Fail(":", pos);
        state = State::Value;
        break;
      case State::Value:
        --pos;
        switch (c) {
          case '"': state = State::String; break;
          case '-':
          case '0': case '1': case '2': case '3': case '4':
          case '5': case '6': case '7': case '8': case '9': state = State::Number; break;
          case 't':
          case 'f': state = State::Boolean; break;
          case 'n': state = State::Null; break;
          case '{': state = State::Object; break;
          case '[': state = State::Array; break;
          case ']':
            if (stack_.back().isObject) return Fail("valid array", pos + 1, "]");
            state = State::EndArray;
            break;
          default: return Fail("beginning of value", pos + 1);
        }
        break;
      case State::String: {
        const std::size_t at = pos;
        std::string_view text;
        if (!ReadString(pos, scratch, text)) return Fail("string value", at, "?");
        if (text.size() > JsonValue::kInlineText) {
          JsonValue::PlaceArenaText(&Slot(), arena_, text);
        } else {
          Store(text);
        }
        state = State::ValueSeparator;
        break;
      }
      case State::Number: {
        std::size_t end = pos;
        JsonValue& value = Slot();
        if (!ReadNumberInPlace(pos, end, value)) {
          end = pos;
          while (end < n_ && s_[end] != ',' && s_[end] != ']' && s_[end] != '}') ++end;
          std::size_t lastChar = end - 1;
          // The token's last character starts where its continuation bytes end.
          while (lastChar > pos && (static_cast<unsigned char>(s_[lastChar]) & 0xC0) == 0x80) --lastChar;
          if (!ReadNumber(pos, end, value)) return Fail("valid number", lastChar);
        }
        pos = end - 1;
        state = State::ValueSeparator;
        break;
      }
      case State::Boolean:
        if (c == 't') {
          if (!Holds(pos, "true")) return Fail("true", pos);
          Store(true);
          pos += 3;
        } else {
          if (!Holds(pos, "false")) return Fail("false", pos);
          Store(false);
          pos += 4;
        }
        state = State::ValueSeparator;
        break;
      case State::Null:
        if (!Holds(pos, "null")) return Fail("null", pos);
        Store();
        pos += 3;
        state = State::ValueSeparator;
        break;
      case State::ValueSeparator:
        if (c == ',') {
          state = stack_.back().isObject ? State::Key : State::Value;
        } else if (c == '}') {
          --pos;
          state = State::EndObject;
        } else if (c == ']') {
          --pos;
          state = State::EndArray;
        } else {
          return Fail(", } ]", pos);
        }
        break;
      case State::EndObject:
      case State::EndArray: {
        const bool closesObject = state == State::EndObject;
        if (c != (closesObject ? '}' : ']')) return Fail(closesObject ? "}" : "]", pos);
        // A bracket that does not match the innermost open container is refused.
        if (closesObject != stack_.back().isObject) return Fail(closesObject ? "]" : "}", pos);
        const Frame closed = stack_.back();
        stack_.pop_back();
        if (stack_.empty()) {
          finished_ = true;
          return CloseObject(closed.start);  // the rest of the text is not read
        }
        if (closed.isObject) {
          Store(CloseObject(closed.start));
        } else {
          Store(CloseArray(closed.start));
        }
        state = State::ValueSeparator;
        break;
      }
    }
  }
}

JsonObjectPtr JsonObject::Parse(std::string_view text) {
  if (text.empty()) return JsonObject::Make();
  JsonParser parser(text);
  return parser.Run();
}

std::optional<std::string> JsonObject::ParseFailure(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::string failure;
  JsonParser parser(text);
  parser.ReportTo(&failure);
  if (parser.Run()) return std::nullopt;
  return failure;
}

bool JsonObject::IsArray(std::string_view text) {
  const std::size_t pos = JsonParser::SkipWhitespace(text.data(), text.size(), 0);
  return pos < text.size() && text[pos] == '[';
}

}  // namespace Engine
