#include "tools/fuzz/reference/ReferenceJson.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "foundation/utils/Utf16.h"
#include "platform/Log.h"

namespace ReferenceJson {

std::string_view ToString(JsonValueType type) {
  switch (type) {
    case JsonValueType::String: return "String";
    case JsonValueType::Number: return "Number";
    case JsonValueType::Ulong: return "Ulong";
    case JsonValueType::Long: return "Long";
    case JsonValueType::Object: return "Object";
    case JsonValueType::Array: return "Array";
    case JsonValueType::Boolean: return "Boolean";
    case JsonValueType::Null: return "Null";
  }
  return "Unknown";
}

// ---- JsonValue ----

JsonValue::JsonValue(const JsonValue& other) : Type(other.Type) {
  switch (other.Type) {
    case JsonValueType::String:
    case JsonValueType::Number:
    case JsonValueType::Ulong:
    case JsonValueType::Long:
    case JsonValueType::Boolean:
      Str = other.Str;
      Boolean = other.Boolean;
      Number = other.Number;
      Ulong = other.Ulong;
      Long = other.Long;
      break;
    case JsonValueType::Object:
      if (other.Obj) Obj = std::make_shared<JsonObject>(*other.Obj);
      break;
    case JsonValueType::Array:
      if (other.Array) Array = std::make_shared<JsonArray>(*other.Array);
      break;
    case JsonValueType::Null: break;
  }
}

std::string JsonValue::ToString() const {
  std::string out;
  AppendTo(out, 0);
  return out;
}

void JsonValue::AppendTo(std::string& out, int depth) const { PrintTree(out, this, nullptr, nullptr, depth); }

namespace {

constexpr char kHex[] = "0123456789abcdef";

void AppendUnitEscape(std::string& out, unsigned unit) {
  char e[6] = {'\\', 'u', kHex[(unit >> 12) & 0xF], kHex[(unit >> 8) & 0xF], kHex[(unit >> 4) & 0xF], kHex[unit & 0xF]};
  out.append(e, 6);
}

// The short escape of an ASCII unit, or 0 when it has none.
inline char ShortEscape(unsigned char c) {
  switch (c) {
    case '"': return '"';
    case '\\': return '\\';
    case 0x08: return 'b';
    case 0x09: return 't';
    case 0x0A: return 'n';
    case 0x0C: return 'f';
    case 0x0D: return 'r';
    default: return 0;
  }
}

// Per byte: 1 when a value text cannot copy it as it stands (outside U+0020..U+007E, the quote, the
// backslash), 2 when a key cannot (below U+0020, the quote, the backslash). One lookup per byte keeps the
// copy loops of plain runs short.
struct EscapeTable {
  unsigned char flags[256] = {};
  constexpr EscapeTable() {
    for (int c = 0; c < 256; ++c) {
      if (c < 0x20 || c > 0x7E || c == '"' || c == '\\') flags[c] |= 1;
      if (c < 0x20 || c == '"' || c == '\\') flags[c] |= 2;
    }
  }
};
constexpr EscapeTable kEscape;

// The end of the run from `pos` whose bytes need no escape of kind `mask`.
inline std::size_t PlainRunEnd(const unsigned char* s, std::size_t pos, std::size_t n, unsigned char mask) {
  while (pos + 4 <= n && !((kEscape.flags[s[pos]] | kEscape.flags[s[pos + 1]] | kEscape.flags[s[pos + 2]] |
                            kEscape.flags[s[pos + 3]]) & mask))
    pos += 4;
  while (pos < n && !(kEscape.flags[s[pos]] & mask)) ++pos;
  return pos;
}

}  // namespace

std::string JsonValue::SerializeString(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  AppendSerializedString(out, text);
  return out;
}

void JsonValue::AppendSerializedString(std::string& out, std::string_view text) {
  out += '"';
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  std::size_t pos = 0;
  while (pos < n) {
    // Copy the longest run that needs no escape in one go.
    const std::size_t run = PlainRunEnd(s, pos, n, 1);
    out.append(text.data() + pos, run - pos);
    pos = run;
    if (pos >= n) break;
    const unsigned char c = s[pos];
    if (c < 0x80) {
      if (char e = ShortEscape(c)) {
        const char pair[2] = {'\\', e};
        out.append(pair, 2);
      } else {
        AppendUnitEscape(out, c);
      }
      ++pos;
      continue;
    }
    char32_t cp = Utf16::DecodeUtf8(text, pos);
    if (cp > 0xFFFF) {
      cp -= 0x10000;
      AppendUnitEscape(out, 0xD800 + static_cast<unsigned>(cp >> 10));
      AppendUnitEscape(out, 0xDC00 + static_cast<unsigned>(cp & 0x3FF));
    } else {
      AppendUnitEscape(out, static_cast<unsigned>(cp));
    }
  }
  out += '"';
}

std::string JsonValue::NumberText(double d) {
  std::string out;
  AppendNumberText(out, d);
  return out;
}

void JsonValue::AppendNumberText(std::string& out, double d) {
  if (std::isnan(d)) {
    out += "NaN";
    return;
  }
  if (std::isinf(d)) {
    out += d > 0 ? "Infinity" : "-Infinity";
    return;
  }
  if (d == 0) {
    out += '0';
    return;
  }
  // 15 significant digits in scientific form: "-d.ddddddddddddddde+XX". The shortest round-trip form is
  // much cheaper to make, and when it has at most 15 digits it is exactly the value rounded to 15 digits
  // (a double is closer to it than half a unit of the 15th digit), so the precise form is only made for
  // values that need 16 or 17 digits. Subnormals hold fewer bits, so they always take the precise form.
  char buf[40];
  auto r = std::isnormal(d) ? std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific)
                            : std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific, 14);
  if (std::isnormal(d)) {
    int significant = 0;
    for (const char* q = buf; q < r.ptr && *q != 'e'; ++q) significant += (*q >= '0' && *q <= '9');
    if (significant > 15) r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific, 14);
  }
  const char* p = buf;
  const bool negative = *p == '-';
  if (negative) ++p;
  char digits[16];
  int count = 0;
  for (; p < r.ptr && *p != 'e'; ++p)
    if (*p != '.') digits[count++] = *p;
  int exponent = 0;
  std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), r.ptr, exponent);
  while (count > 1 && digits[count - 1] == '0') --count;

  if (negative) out += '-';
  if (exponent >= 15 || exponent <= -5) {
    out += digits[0];
    if (count > 1) {
      out += '.';
      out.append(digits + 1, static_cast<std::size_t>(count - 1));
    }
    out += 'E';
    out += exponent < 0 ? '-' : '+';
    const int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude < 10) out += '0';
    char eb[8];
    auto er = std::to_chars(eb, eb + sizeof eb, magnitude);
    out.append(eb, er.ptr);
    return;
  }
  if (exponent < 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-exponent - 1), '0');
    out.append(digits, static_cast<std::size_t>(count));
    return;
  }
  const int integerDigits = exponent + 1;
  if (count <= integerDigits) {
    out.append(digits, static_cast<std::size_t>(count));
    out.append(static_cast<std::size_t>(integerDigits - count), '0');
  } else {
    out.append(digits, static_cast<std::size_t>(integerDigits));
    out += '.';
    out.append(digits + integerDigits, static_cast<std::size_t>(count - integerDigits));
  }
}

// ---- The printer ----
// One loop over an explicit stack of open containers, so printing a deep tree costs no call stack. Layout:
// an object at depth d writes (when it has entries and d >= 1) a line feed, then d tabs, "{", each entry on
// its own line at d+1 tabs, a line feed, d tabs and "}"; an array writes its items on one line, each at
// the depth of the entry that holds the array.

namespace {

void AppendScalar(std::string& out, const JsonValue& v) {
  switch (v.Type) {
    case JsonValueType::String:
      // A String value without text does not come from this system's writers; "null" keeps the output JSON.
      if (v.Str) {
        JsonValue::AppendSerializedString(out, *v.Str);
      } else {
        out.append("null", 4);
      }
      return;
    case JsonValueType::Number: JsonValue::AppendNumberText(out, v.Number); return;
    case JsonValueType::Ulong: {
      char buf[24];
      auto r = std::to_chars(buf, buf + sizeof buf, v.Ulong);
      out.append(buf, r.ptr);
      return;
    }
    case JsonValueType::Long: {
      char buf[24];
      auto r = std::to_chars(buf, buf + sizeof buf, v.Long);
      out.append(buf, r.ptr);
      return;
    }
    case JsonValueType::Boolean:
      if (v.Boolean) {
        out.append("true", 4);
      } else {
        out.append("false", 5);
      }
      return;
    default: out.append("null", 4); return;  // Null, and an Object or Array value without its container
  }
}

// A line feed followed by `tabs` tab characters, in one append for the usual depths.
void AppendLineAndTabs(std::string& out, std::size_t tabs) {
  static constexpr char kLine[] = "\n\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t";
  if (tabs < sizeof kLine - 1) {
    out.append(kLine, tabs + 1);
  } else {
    out += '\n';
    out.append(tabs, '\t');
  }
}

// The nodes of a tree lie wherever the heap put them, so the printer is bound by the first read of each
// one. While an entry is printed, the node a few entries ahead (and a long key's text) is requested, so it
// arrives while the entries between are written.
constexpr std::size_t kPrefetchAhead = 4;

inline void Prefetch(const void* p) { __builtin_prefetch(p, 0, 3); }

inline void PrefetchNode(const JsonValue* v) {
  if (!v) return;
  Prefetch(v);
  Prefetch(reinterpret_cast<const char*>(v) + 64);
}

struct PrintFrame {
  const JsonObject* obj;
  const JsonArray* arr;
  std::size_t next;
  int depth;
};

void OpenObject(std::string& out, std::vector<PrintFrame>& stack, const JsonObject* obj, int depth) {
  const auto& values = obj->values();
  if (!values.empty()) {
    if (depth >= 1) {
      AppendLineAndTabs(out, static_cast<std::size_t>(depth));
    }
    for (std::size_t i = 0; i < kPrefetchAhead && i < values.size(); ++i) PrefetchNode(values.EntryAt(i).second.get());
  } else {
    out.append(static_cast<std::size_t>(depth), '\t');
  }
  out += '{';
  stack.push_back({obj, nullptr, 0, depth});
}

void OpenArray(std::string& out, std::vector<PrintFrame>& stack, const JsonArray* arr, int depth) {
  out += '[';
  for (std::size_t i = 0; i < kPrefetchAhead && i < arr->values.size(); ++i) PrefetchNode(arr->values[i].get());
  stack.push_back({nullptr, arr, 0, depth});
}

// Writes a value at a depth: scalars at once, containers by opening a frame.
inline void AppendNode(std::string& out, std::vector<PrintFrame>& stack, const JsonValue* v, int depth) {
  if (!v) {
    out.append("null", 4);
  } else if (v->Type == JsonValueType::Object && v->Obj) {
    OpenObject(out, stack, v->Obj.get(), depth);
  } else if (v->Type == JsonValueType::Array && v->Array) {
    OpenArray(out, stack, v->Array.get(), depth);
  } else {
    AppendScalar(out, *v);
  }
}

}  // namespace

void PrintTree(std::string& out, const JsonValue* value, const JsonObject* object, const JsonArray* array, int depth) {
  std::vector<PrintFrame> stack;
  stack.reserve(16);
  if (value) {
    AppendNode(out, stack, value, depth);
  } else if (object) {
    OpenObject(out, stack, object, depth);
  } else {
    OpenArray(out, stack, array, depth);
  }
  while (!stack.empty()) {
    PrintFrame& top = stack.back();
    if (top.obj) {
      const auto& values = top.obj->values();
      const std::size_t i = top.next;
      if (i == values.size()) {
        const int d = top.depth;
        const bool hasEntries = !values.empty();
        stack.pop_back();
        if (hasEntries) {
          AppendLineAndTabs(out, static_cast<std::size_t>(d));
        } else {
          out.append(static_cast<std::size_t>(d), '\t');
        }
        out += '}';
        continue;
      }
      if (i + kPrefetchAhead < values.size()) {
        const auto& ahead = values.EntryAt(i + kPrefetchAhead);
        PrefetchNode(ahead.second.get());
        Prefetch(ahead.first.data());
      }
      const auto& entry = values.EntryAt(i);
      top.next = i + 1;
      const int inner = top.depth + 1;
      if (i > 0) out += ',';
      AppendLineAndTabs(out, static_cast<std::size_t>(inner));
      JsonObject::AppendKeyText(out, entry.first);
      out += ':';
      AppendNode(out, stack, entry.second.get(), inner);  // may invalidate `top`
    } else {
      const auto& items = top.arr->values;
      const std::size_t i = top.next;
      if (i == items.size()) {
        stack.pop_back();
        out += ']';
        continue;
      }
      if (i + kPrefetchAhead < items.size()) PrefetchNode(items[i + kPrefetchAhead].get());
      const JsonValue* item = items[i].get();
      top.next = i + 1;
      if (i > 0) out += ',';
      AppendNode(out, stack, item, top.depth);
    }
  }
}

// ---- Release of deep trees ----
// Dropping a tree would otherwise recurse once per nesting level (object -> value -> object ...), which a
// hostile 100,000-level text turns into a stack overflow. The outermost container destructor of a thread
// keeps a list; nested destructors only move their uniquely held child containers onto it.

namespace detail {
namespace {
thread_local std::vector<std::shared_ptr<void>>* tReleases = nullptr;
}

bool InsideRelease() { return tReleases != nullptr; }

void ReleaseLater(JsonValuePtr& value) {
  if (!value || value.use_count() != 1) return;
  if (value->Obj && value->Obj.use_count() == 1) tReleases->push_back(std::move(value->Obj));
  if (value->Array && value->Array.use_count() == 1) tReleases->push_back(std::move(value->Array));
}

void RunReleases() {
  while (!tReleases->empty()) {
    std::shared_ptr<void> next = std::move(tReleases->back());
    tReleases->pop_back();
    next.reset();  // its destructor appends its own children
  }
}

template <class Body>
void Release(Body&& moveChildren) {
  if (tReleases != nullptr) {
    moveChildren();
    return;
  }
  std::vector<std::shared_ptr<void>> releases;
  tReleases = &releases;
  moveChildren();
  RunReleases();
  tReleases = nullptr;
}

}  // namespace detail

namespace {

// A node made by make_shared lies right after its reference counts: both are read when it is released.
inline void PrefetchRelease(const JsonValuePtr& value) {
  if (!value) return;
  const char* node = reinterpret_cast<const char*>(value.get());
  Prefetch(node - 16);
  Prefetch(node + 48);
}

}  // namespace

JsonObject::~JsonObject() {
  if (values_.empty()) return;
  detail::Release([this] {
    const std::size_t n = values_.size();
    for (std::size_t i = 0; i < n; ++i) {
      if (i + kPrefetchAhead < n) PrefetchRelease(values_.EntryAt(i + kPrefetchAhead).second);
      detail::ReleaseLater(values_.ValueAt(i));
    }
  });
}

JsonArray::~JsonArray() {
  if (values.empty()) return;
  detail::Release([this] {
    const std::size_t n = values.size();
    for (std::size_t i = 0; i < n; ++i) {
      if (i + kPrefetchAhead < n) PrefetchRelease(values[i + kPrefetchAhead]);
      detail::ReleaseLater(values[i]);
    }
  });
}

// ---- JsonObject ----

JsonObject::JsonObject(const JsonObject& other) {
  values_.reserve(other.values_.size());
  for (const auto& [key, value] : other.values_)
    values_.Set(key, value ? std::make_shared<JsonValue>(*value) : nullptr);
}

JsonObject::JsonObject(const std::vector<std::pair<std::string, std::string>>& map) {
  for (const auto& [key, text] : map) values_.Set(key, std::make_shared<JsonValue>(text));
}

JsonObjectPtr JsonObject::CopyOf(const JsonObjectPtr& other) {
  return other ? std::make_shared<JsonObject>(*other) : std::make_shared<JsonObject>();
}

std::vector<std::string> JsonObject::GetKeys() const {
  std::vector<std::string> keys;
  keys.reserve(values_.size());
  for (const auto& entry : values_) keys.push_back(entry.first);
  return keys;
}

std::string JsonObject::GetString(std::string_view key) const {
  const JsonValue* v = FindValue(key);
  return v && v->Str ? *v->Str : std::string();
}

double JsonObject::GetNumber(std::string_view key) const {
  const JsonValue* v = FindValue(key);
  return v ? v->Number : std::numeric_limits<double>::quiet_NaN();
}

std::int64_t JsonObject::GetLong(std::string_view key) const {
  const JsonValue* v = FindValue(key);
  return v ? v->Long : 0;
}

std::uint64_t JsonObject::GetUlong(std::string_view key) const {
  const JsonValue* v = FindValue(key);
  return v ? v->Ulong : 0;
}

bool JsonObject::GetBoolean(std::string_view key) const {
  const JsonValue* v = FindValue(key);
  return v ? v->Boolean : false;
}

JsonObjectPtr JsonObject::GetObject(std::string_view key) const {
  const JsonValue* v = FindValue(key);
  return v ? v->Obj : nullptr;
}

JsonArrayPtr JsonObject::GetArray(std::string_view key) const {
  const JsonValue* v = FindValue(key);
  return v ? v->Array : nullptr;
}

namespace {

template <std::size_t N>
std::array<float, N> VectorOf(const JsonValue* v) {
  std::array<float, N> out{};
  if (!v || !v->Array) return out;
  const auto& items = v->Array->values;
  for (std::size_t i = 0; i < N && i < items.size(); ++i)
    if (items[i]) out[i] = static_cast<float>(items[i]->Number);
  return out;
}

}  // namespace

std::array<float, 2> JsonObject::GetVector2(std::string_view key) const { return VectorOf<2>(FindValue(key)); }
std::array<float, 3> JsonObject::GetVector3(std::string_view key) const { return VectorOf<3>(FindValue(key)); }

std::string JsonObject::ToString() const {
  std::string out;
  AppendTo(out, 0);
  return out;
}

void JsonObject::AppendKeyText(std::string& out, std::string_view key) {
  out += '"';
  const auto* s = reinterpret_cast<const unsigned char*>(key.data());
  const std::size_t n = key.size();
  std::size_t pos = 0;
  while (pos < n) {
    const std::size_t run = PlainRunEnd(s, pos, n, 2);
    out.append(key.data() + pos, run - pos);
    pos = run;
    if (pos >= n) break;
    if (char e = ShortEscape(s[pos])) {
      const char pair[2] = {'\\', e};
      out.append(pair, 2);
    } else {
      AppendUnitEscape(out, s[pos]);
    }
    ++pos;
  }
  out += '"';
}

void JsonObject::AppendTo(std::string& out, int depth) const { PrintTree(out, nullptr, this, nullptr, depth); }

// ---- JsonArray ----

JsonArray::JsonArray(const JsonArray& other) {
  values.reserve(other.values.size());
  for (const auto& item : other.values) values.push_back(item ? std::make_shared<JsonValue>(*item) : nullptr);
}

void JsonArray::Remove(int index) {
  if (index < 0 || index >= Length()) {
    platform::Log::Error("index out of range: " + std::to_string(index) + " (Expected 0 <= index < " +
                         std::to_string(Length()) + ")");
    return;
  }
  values.erase(values.begin() + index);
}

std::string JsonArray::ToString() const {
  std::string out;
  AppendTo(out, 0);
  return out;
}

void JsonArray::AppendTo(std::string& out, int depth) const { PrintTree(out, nullptr, nullptr, this, depth); }

JsonArrayPtr JsonArray::Parse(std::string_view text) {
  std::string wrapped;
  wrapped.reserve(text.size() + 16);
  wrapped += "{ \"array\" :";
  wrapped += text;
  wrapped += '}';
  auto object = JsonObject::Parse(wrapped);
  if (!object) return nullptr;
  const JsonValue* v = object->FindValue("array");
  return v && v->Type == JsonValueType::Array ? v->Array : nullptr;
}

JsonArrayPtr operator+(const JsonArrayPtr& left, const JsonArrayPtr& right) {
  if (!left || !right) throw std::invalid_argument("JsonArray operator+: both arrays must be present");
  auto result = std::make_shared<JsonArray>(*left);
  result->values.insert(result->values.end(), right->values.begin(), right->values.end());
  return result;
}

}  // namespace ReferenceJson

// The JSON text reader: one pass over the text, a state machine with an explicit stack of open containers
// (never recursion, so nesting depth costs heap, not stack), no allocation per character. It works on the
// UTF-8 bytes; only the error path converts byte offsets into the UTF-16 positions that messages show.
//
// The open containers live on the parser's own stack rather than behind JsonValue::Parent links: the values
// stored in a parsed tree carry no parent either way, and this saves one node per container. Their entries
// and items wait on two shared lists until the container closes, and are then moved into storage of exactly
// their count: no growth copies while parsing, no spare capacity left in the tree.

#include <charconv>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "tools/fuzz/reference/ReferenceJson.h"
#include "foundation/utils/Utf16.h"
#include "platform/Log.h"

namespace ReferenceJson {

class JsonParser {
 public:
  explicit JsonParser(std::string_view text) : s_(text.data()), n_(text.size()), text_(text) {}

  JsonObjectPtr Run();
  static std::size_t SkipWhitespace(const char* s, std::size_t n, std::size_t pos);

 private:
  enum class State { Object, Array, Key, KeyValueSeparator, Value, String, Number, Boolean, Null, ValueSeparator,
                     EndObject, EndArray };

  struct Frame {
    bool isObject;
    std::size_t start;  // the container's first entry in entries_ (object) or items_ (array)
  };
  using Entry = JsonObject::Map::Entry;

  bool ReadString(std::size_t& pos, std::string& out) const;
  bool ReadNumber(std::size_t start, std::size_t end, JsonValuePtr& out) const;
  void Store(JsonValuePtr value);
  JsonObjectPtr Fail(std::string_view expected, std::size_t pos, std::string_view shown = {}) const;
  JsonObjectPtr UnexpectedEnd() const;
  bool Holds(std::size_t pos, std::string_view word) const {
    return n_ - pos >= word.size() && std::memcmp(s_ + pos, word.data(), word.size()) == 0;
  }

  const char* s_;
  std::size_t n_;
  std::string_view text_;
  JsonObjectPtr CloseObject(std::size_t start);
  JsonArrayPtr CloseArray(std::size_t start);

  std::vector<Frame> stack_;
  std::vector<Entry> entries_;       // the entries of the open objects; the last one without value is the pending key
  std::vector<JsonValuePtr> items_;  // the items of the open arrays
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

// The double grammar: sign? (digits ('.' digits*)? | '.' digits) ([eE] sign? digits)?
bool IsDecimalFloat(std::string_view t) {
  std::size_t i = 0;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
  std::size_t intDigits = 0, fracDigits = 0;
  while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++intDigits;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++fracDigits;
  }
  if (intDigits + fracDigits == 0) return false;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
    std::size_t expDigits = 0;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++expDigits;
    if (expDigits == 0) return false;
  }
  return i == t.size();
}

// A valid decimal text that does not fit a double: infinity when its magnitude is large, else zero.
double OutOfRange(std::string_view t) {
  const bool negative = !t.empty() && t[0] == '-';
  const std::size_t e = t.find_first_of("eE");
  const bool hugeExponent = e != std::string_view::npos && e + 1 < t.size() && t[e + 1] != '-';
  const bool big = hugeExponent || e == std::string_view::npos;
  const double magnitude = big ? std::numeric_limits<double>::infinity() : 0.0;
  return negative ? -magnitude : magnitude;
}

}  // namespace

std::size_t JsonParser::SkipWhitespace(const char* text, std::size_t n, std::size_t pos) {
  const auto* s = reinterpret_cast<const unsigned char*>(text);
  while (pos < n) {
    const unsigned char c = s[pos];
    if (IsAsciiSpace(c)) {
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

// Reads a string whose opening quote (any character) is at or after `pos`; leaves `pos` on the closing quote.
bool JsonParser::ReadString(std::size_t& pos, std::string& out) const {
  while (pos < n_ && (s_[pos] == ' ' || s_[pos] == '\t' || s_[pos] == '\n' || s_[pos] == '\r')) ++pos;
  if (pos >= n_) return false;
  // The opening "quote" is taken as it stands, whatever it is (a multi-byte character counts as one).
  if (static_cast<unsigned char>(s_[pos]) >= 0x80) {
    Utf16::DecodeUtf8(text_, pos);
  } else {
    ++pos;
  }
  char16_t pendingHigh = 0;
  while (pos < n_) {
    // The longest run of plain ASCII in one append.
    std::size_t run = pos;
    while (run < n_) {
      const auto c = static_cast<unsigned char>(s_[run]);
      if (c == '"' || c == '\\' || c >= 0x80) break;
      ++run;
    }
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
      if (cp == Utf16::kReplacement && pos - start != 3) {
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
        if (Utf16::IsHighSurrogate(unit)) {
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

// The token s_[start, end) tried as uint64, int64 and double, in that order.
bool JsonParser::ReadNumber(std::size_t start, std::size_t end, JsonValuePtr& out) const {
  std::size_t b = start, e = end;
  while (b < e && IsNumberSpace(s_[b])) ++b;
  while (e > b && IsNumberSpace(s_[e - 1])) --e;
  if (b == e) return false;
  const char* first = s_ + b;
  const char* last = s_ + e;
  if (*first != '-') {
    std::uint64_t u;
    auto r = std::from_chars(first, last, u);
    if (r.ec == std::errc() && r.ptr == last) {
      out = std::make_shared<JsonValue>(u);
      return true;
    }
  }
  if (*first == '-' && last - first > 1 && first[1] >= '0' && first[1] <= '9') {
    std::int64_t l;
    auto r = std::from_chars(first, last, l);
    if (r.ec == std::errc() && r.ptr == last) {
      out = std::make_shared<JsonValue>(l);
      return true;
    }
  }
  const std::string_view token(first, static_cast<std::size_t>(last - first));
  if (!IsDecimalFloat(token)) return false;
  const char* from = first + (*first == '+' ? 1 : 0);
  double d;
  auto r = std::from_chars(from, last, d, std::chars_format::general);
  if (r.ec == std::errc::result_out_of_range) {
    d = OutOfRange(token);
  } else if (r.ec != std::errc() || r.ptr != last) {
    return false;
  }
  out = std::make_shared<JsonValue>(d);
  return true;
}

void JsonParser::Store(JsonValuePtr value) {
  if (stack_.back().isObject) {
    entries_.back().second = std::move(value);
  } else {
    items_.push_back(std::move(value));
  }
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
  auto object = std::make_shared<JsonObject>();
  const std::size_t count = entries_.size() - start;
  object->values_.reserve(count);
  // Set keeps a repeated key in its first place with its last value.
  for (std::size_t i = start; i < entries_.size(); ++i)
    object->values_.Set(std::move(entries_[i].first), std::move(entries_[i].second));
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(start), entries_.end());
  TrimAfterClose(entries_, count);
  return object;
}

JsonArrayPtr JsonParser::CloseArray(std::size_t start) {
  auto array = std::make_shared<JsonArray>();
  const auto first = items_.begin() + static_cast<std::ptrdiff_t>(start);
  array->values.assign(std::make_move_iterator(first), std::make_move_iterator(items_.end()));
  const std::size_t count = items_.size() - start;
  items_.erase(first, items_.end());
  TrimAfterClose(items_, count);
  return array;
}

JsonObjectPtr JsonParser::UnexpectedEnd() const {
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
    pos = SkipWhitespace(s_, n_, pos);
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
        scratch.clear();
        if (!ReadString(pos, scratch)) return Fail("key string", at, "?");
        entries_.emplace_back(std::string(scratch), nullptr);  // sized to the key, not to the scratch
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
        scratch.clear();
        if (!ReadString(pos, scratch)) return Fail("string value", at, "?");
        Store(std::make_shared<JsonValue>(std::string(scratch)));
        state = State::ValueSeparator;
        break;
      }
      case State::Number: {
        std::size_t end = pos;
        while (end < n_ && s_[end] != ',' && s_[end] != ']' && s_[end] != '}') ++end;
        JsonValuePtr value;
        std::size_t lastChar = end - 1;
        // The token's last character starts where its continuation bytes end.
        while (lastChar > pos && (static_cast<unsigned char>(s_[lastChar]) & 0xC0) == 0x80) --lastChar;
        if (!ReadNumber(pos, end, value)) return Fail("valid number", lastChar);
        Store(std::move(value));
        pos = end - 1;
        state = State::ValueSeparator;
        break;
      }
      case State::Boolean:
        if (c == 't') {
          if (!Holds(pos, "true")) return Fail("true", pos);
          Store(std::make_shared<JsonValue>(true));
          pos += 3;
        } else {
          if (!Holds(pos, "false")) return Fail("false", pos);
          Store(std::make_shared<JsonValue>(false));
          pos += 4;
        }
        state = State::ValueSeparator;
        break;
      case State::Null:
        if (!Holds(pos, "null")) return Fail("null", pos);
        Store(std::make_shared<JsonValue>(JsonValueType::Null));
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
        if (stack_.empty()) return CloseObject(closed.start);  // the rest of the text is not read
        if (closed.isObject) {
          Store(std::make_shared<JsonValue>(CloseObject(closed.start)));
        } else {
          Store(std::make_shared<JsonValue>(CloseArray(closed.start)));
        }
        state = State::ValueSeparator;
        break;
      }
    }
  }
}

JsonObjectPtr JsonObject::Parse(std::string_view text) {
  if (text.empty()) return std::make_shared<JsonObject>();
  JsonParser parser(text);
  return parser.Run();
}

bool JsonObject::IsArray(std::string_view text) {
  const std::size_t pos = JsonParser::SkipWhitespace(text.data(), text.size(), 0);
  return pos < text.size() && text[pos] == '[';
}

}  // namespace ReferenceJson
