#include "foundation/json/JsonValue.h"

#include <charconv>
#include <cstddef>
#include <new>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <utility>
#include <limits>
#include <stdexcept>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "foundation/json/JsonArena.h"
#include "foundation/json/JsonNumberText.h"
#include "foundation/utils/Utf16.h"
#include "platform/Log.h"

namespace Engine {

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

// A text longer than fits in place: shared by the copies of its value, never changed. A parsed document's
// long texts lie in its arena, the arena's address right in front of each: a reference beyond the first pins
// the document, and the last one counts the text off as one of the arena's live parts.
struct JsonValue::Text {
  static constexpr std::uint32_t kInArena = 0x8000'0000u;  // in `refs`, beside the count
  mutable std::atomic<std::uint32_t> refs;
  std::uint32_t size;
  char bytes[1];  // `size` bytes follow

  static Text* Make(std::string_view s) { return Build(::operator new(offsetof(Text, bytes) + s.size()), s, 1); }
  static Text* MakeIn(detail::JsonArena* arena, std::string_view s) {
    auto* memory = static_cast<std::byte*>(arena->TakeText(sizeof arena + offsetof(Text, bytes) + s.size()));
    std::memcpy(memory, &arena, sizeof arena);
    return Build(memory + sizeof arena, s, 1 | kInArena);
  }
  static Text* Build(void* memory, std::string_view s, std::uint32_t refs) {
    Text* text = static_cast<Text*>(memory);
    new (&text->refs) std::atomic<std::uint32_t>(refs);
    text->size = static_cast<std::uint32_t>(s.size());
    std::memcpy(text->bytes, s.data(), s.size());
    return text;
  }
  bool InArena() const { return (refs.load(std::memory_order_relaxed) & kInArena) != 0; }
  detail::JsonArena* Arena() const {
    detail::JsonArena* arena;
    std::memcpy(&arena, reinterpret_cast<const std::byte*>(this) - sizeof arena, sizeof arena);
    return arena;
  }
  void AddRef() const {
    if (refs.fetch_add(1, std::memory_order_relaxed) & kInArena) detail::JsonArena::Pin(Arena());
  }
  void DropRef() const {
    // The arena is read while this reference still holds the text.
    detail::JsonArena* arena = InArena() ? Arena() : nullptr;
    const std::uint32_t before = refs.fetch_sub(1, std::memory_order_acq_rel);
    if (arena == nullptr) {
      if (before == 1) ::operator delete(const_cast<Text*>(this));
    } else if ((before & ~kInArena) == 1) {
      detail::JsonArena::EndPart(arena);
    } else {
      detail::JsonArena::Unpin(arena);
    }
  }
};

void JsonValue::SetText(std::string_view s) {
  if (s.size() <= kInlineText) {
    SetKind(JsonValueType::String, static_cast<std::uint8_t>(s.size()));
    if (!s.empty()) std::memcpy(payload_, s.data(), s.size());
    return;
  }
  if (s.size() > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("JsonValue: text too long");
  SetPayload(JsonValueType::String, Text::Make(s));
  aux_ = kHeapText;
}

void JsonValue::PlaceArenaText(JsonValue* slot, detail::JsonArena* arena, std::string_view s) {
  if (s.size() > std::numeric_limits<std::uint32_t>::max() / 2) throw std::length_error("JsonValue: text too long");
  slot->SetPayload(JsonValueType::String, Text::MakeIn(arena, s));
  slot->aux_ = kHeapText;
}

JsonValue JsonValue::Detached() const {
  if (Type() == JsonValueType::String && aux_ == kHeapText && Pointer<Text>()->InArena()) return JsonValue(StrView());
  return *this;
}

std::string_view JsonValue::StrView() const noexcept {
  if (Type() != JsonValueType::String || aux_ == kAbsent) return {};
  if (aux_ == kHeapText) {
    const Text* text = Pointer<Text>();
    return {text->bytes, text->size};
  }
  return {reinterpret_cast<const char*>(payload_), aux_};
}

void JsonValue::Retain() const noexcept {
  switch (Type()) {
    case JsonValueType::String:
      if (aux_ == kHeapText) Pointer<Text>()->AddRef();
      break;
    case JsonValueType::Object:
      if (auto* o = Pointer<JsonObject>()) o->AddRef();
      break;
    case JsonValueType::Array:
      if (auto* a = Pointer<JsonArray>()) a->AddRef();
      break;
    default: break;
  }
}

void JsonValue::Drop() noexcept {
  switch (Type()) {
    case JsonValueType::String:
      if (aux_ == kHeapText) Pointer<Text>()->DropRef();
      break;
    case JsonValueType::Object:
      if (auto* o = Pointer<JsonObject>(); o && o->DropRef()) detail::Destroy(o);
      break;
    case JsonValueType::Array:
      if (auto* a = Pointer<JsonArray>(); a && a->DropRef()) detail::Destroy(a);
      break;
    default: break;
  }
}

JsonValue JsonValue::DeepCopy() const {
  if (const JsonObject* o = ObjectPtr()) return JsonValue(JsonObjectPtr::Adopt(new JsonObject(*o)));
  if (const JsonArray* a = ArrayPtr()) return JsonValue(JsonArrayPtr::Adopt(new JsonArray(*a)));
  return Detached();
}

std::string JsonValue::ToString() const {
  std::string out;
  AppendTo(out, 0);
  return out;
}

void JsonValue::AppendTo(std::string& out, int depth) const { PrintTree(out, this, nullptr, nullptr, depth); }

namespace {

constexpr char kHex[] = "0123456789abcdef";

// The printer's output: bytes are written straight into the string's room, which grows geometrically, and
// the string is cut to what was written when the writer goes. Room(n) makes n bytes writable at the
// returned place; Advance(to) keeps what was written up to `to`.
class PrintOut {
 public:
  // `first` is the room asked for at once.
  PrintOut(std::string& out, std::size_t first) : out_(out) {
    const std::size_t used = out.size();
    out_.resize(used + first);
    p_ = out_.data() + used;
    end_ = out_.data() + out_.size();
  }
  PrintOut(const PrintOut&) = delete;
  PrintOut& operator=(const PrintOut&) = delete;
  ~PrintOut() { out_.resize(static_cast<std::size_t>(p_ - out_.data())); }

  char* Room(std::size_t n) {
    if (static_cast<std::size_t>(end_ - p_) < n) Grow(n);
    return p_;
  }
  void Advance(char* to) { p_ = to; }
  void Put(char c) {
    *Room(1) = c;
    ++p_;
  }

 private:
  void Grow(std::size_t n) {
    const auto at = static_cast<std::size_t>(p_ - out_.data());
    out_.resize(std::max(2 * out_.size(), at + n + 256));
    p_ = out_.data() + at;
    end_ = out_.data() + out_.size();
  }

  std::string& out_;
  char* p_;
  char* end_;
};

inline char* WriteUnitEscape(char* p, unsigned unit) {
  const char e[6] = {'\\', 'u', kHex[(unit >> 12) & 0xF], kHex[(unit >> 8) & 0xF], kHex[(unit >> 4) & 0xF], kHex[unit & 0xF]};
  std::memcpy(p, e, 6);
  return p + 6;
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

#if defined(__SSE2__)
// One bit per byte of `v` that needs an escape of kind `mask`.
inline unsigned EscapeBits(__m128i v, unsigned char mask) {
  __m128i bad = _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('"')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\\')));
  if (mask == 1) {
    // Signed, the bytes from 0x80 on are below 0x20 as well.
    bad = _mm_or_si128(bad, _mm_or_si128(_mm_cmplt_epi8(v, _mm_set1_epi8(0x20)), _mm_cmpeq_epi8(v, _mm_set1_epi8(0x7F))));
  } else {
    const __m128i low = _mm_set1_epi8(0x1F);
    bad = _mm_or_si128(bad, _mm_cmpeq_epi8(_mm_max_epu8(v, low), low));
  }
  return static_cast<unsigned>(_mm_movemask_epi8(bad));
}
#endif

// Copies s[0, n) to p up to the first byte that needs an escape of kind `mask` and gives the count copied;
// p has room for max(n, 16) bytes, some of which may be written past the count. `padded` says that 16 bytes
// can be read at s whatever n is (a text held inside its value, a std::string's buffer). Sixteen bytes are
// looked at and copied at a time, the last sixteen of a longer text overlapping those before.
inline std::size_t CopyPlain(char* p, const char* s, std::size_t n, unsigned char mask, bool padded) {
#if defined(__SSE2__)
  if (n >= 16) {
    std::size_t pos = 0;
    for (; pos + 16 <= n; pos += 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + pos));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(p + pos), v);
      if (const unsigned bits = EscapeBits(v, mask)) return pos + static_cast<std::size_t>(__builtin_ctz(bits));
    }
    if (pos < n) {
      const std::size_t last = n - 16;
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + last));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(p + last), v);
      if (const unsigned bits = EscapeBits(v, mask) >> (pos - last))
        return pos + static_cast<std::size_t>(__builtin_ctz(bits));
    }
    return n;
  }
  if (padded) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
    return static_cast<std::size_t>(__builtin_ctz(EscapeBits(v, mask) | (1u << n)));
  }
#endif
  const auto* u = reinterpret_cast<const unsigned char*>(s);
  std::size_t pos = 0;
  while (pos < n && !(kEscape.flags[u[pos]] & mask)) {
    p[pos] = s[pos];
    ++pos;
  }
  return pos;
}

// The character of a valid two- or three-byte UTF-8 sequence at s[pos] (pos moved past it), else of
// whatever Utf16::DecodeUtf8 makes of the bytes there.
inline char32_t DecodeCharacter(std::string_view text, std::size_t& pos) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  const unsigned c = s[pos];
  if (c >= 0xC2 && c <= 0xDF && pos + 1 < n && (s[pos + 1] & 0xC0) == 0x80) {
    pos += 2;
    return static_cast<char32_t>(((c & 0x1F) << 6) | (s[pos - 1] & 0x3F));
  }
  if (c >= 0xE0 && c <= 0xEF && pos + 2 < n && (s[pos + 2] & 0xC0) == 0x80) {
    const unsigned c1 = s[pos + 1];
    const unsigned lowest = c == 0xE0 ? 0xA0 : 0x80, highest = c == 0xED ? 0x9F : 0xBF;
    if (c1 >= lowest && c1 <= highest) {
      pos += 3;
      return static_cast<char32_t>(((c & 0x0F) << 12) | ((c1 & 0x3F) << 6) | (s[pos - 1] & 0x3F));
    }
  }
  return Utf16::DecodeUtf8(text, pos);
}

// A text in quotes, escaped as a value (mask 1) or as a key (mask 2). Room is asked for the whole text at
// once, the usual case of a text without escapes, and again after each escape for what is left.
void WriteQuoted(PrintOut& out, std::string_view text, unsigned char mask, bool padded) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  std::size_t pos = 0;
  // No byte needs more than six of the output (an escape of a one-byte character, a surrogate pair for a
  // four-byte one): a text of the usual size asks for its room once.
  constexpr std::size_t kRoomedAtOnce = 512;
  const bool roomed = n <= kRoomedAtOnce;
  char* p = out.Room((roomed ? 6 * n : n) + 18);
  *p++ = '"';
  for (;;) {
    const std::size_t copied = CopyPlain(p, text.data() + pos, n - pos, mask, padded);
    padded = false;
    p += copied;
    pos += copied;
    if (pos >= n) break;
    // An escape is at most 12 bytes (a surrogate pair) for the bytes it stands for.
    if (!roomed) {
      out.Advance(p);
      p = out.Room(12 + (n - pos) + 18);
    }
    const unsigned char c = s[pos];
    if (c < 0x80 || mask == 2) {
      if (const char e = ShortEscape(c)) {
        p[0] = '\\';
        p[1] = e;
        p += 2;
      } else {
        p = WriteUnitEscape(p, c);
      }
      ++pos;
      continue;
    }
    char32_t cp = DecodeCharacter(text, pos);
    if (cp > 0xFFFF) {
      cp -= 0x10000;
      p = WriteUnitEscape(p, 0xD800 + static_cast<unsigned>(cp >> 10));
      p = WriteUnitEscape(p, 0xDC00 + static_cast<unsigned>(cp & 0x3FF));
    } else {
      p = WriteUnitEscape(p, static_cast<unsigned>(cp));
    }
  }
  *p++ = '"';
  out.Advance(p);
}

}  // namespace

std::string JsonValue::SerializeString(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  AppendSerializedString(out, text);
  return out;
}

void JsonValue::AppendSerializedString(std::string& out, std::string_view text) {
  PrintOut writer(out, text.size() + 18);
  WriteQuoted(writer, text, 1, false);
}

std::string JsonValue::NumberText(double d) {
  std::string out;
  AppendNumberText(out, d);
  return out;
}

void JsonValue::AppendNumberText(std::string& out, double d) { AppendJsonNumber(out, d); }

// ---- The printer ----
// One loop over an explicit stack of open containers, so printing a deep tree costs no call stack. Layout:
// an object at depth d writes (when it has entries and d >= 1) a line feed, then d tabs, "{", each entry on
// its own line at d+1 tabs, a line feed, d tabs and "}"; an array writes its items on one line, each at
// the depth of the entry that holds the array.

namespace {

void WriteScalar(PrintOut& out, const JsonValue& v) {
  switch (v.Type()) {
    case JsonValueType::String:
      // A String value without text does not come from this system's writers; "null" keeps the output JSON.
      if (v.HasStr()) {
        // A short text lies inside the value's own 16 bytes.
        const std::string_view text = v.StrView();
        WriteQuoted(out, text, 1, static_cast<const void*>(text.data()) == static_cast<const void*>(&v));
        return;
      }
      break;
    case JsonValueType::Number: out.Advance(WriteJsonNumber(out.Room(kJsonNumberRoom), v.Number())); return;
    case JsonValueType::Ulong: out.Advance(WriteJsonUlong(out.Room(kJsonNumberRoom), v.Ulong())); return;
    case JsonValueType::Long: out.Advance(WriteJsonLong(out.Room(kJsonNumberRoom), v.Long())); return;
    case JsonValueType::Boolean: {
      char* p = out.Room(8);
      if (v.Boolean()) {
        std::memcpy(p, "true", 4);
        out.Advance(p + 4);
      } else {
        std::memcpy(p, "false", 5);
        out.Advance(p + 5);
      }
      return;
    }
    default: break;  // Null, and an Object or Array value without its container
  }
  char* p = out.Room(4);
  std::memcpy(p, "null", 4);
  out.Advance(p + 4);
}

// A line feed followed by `tabs` tab characters at p, which has room for 32 bytes more than that.
constexpr std::size_t kLineRoom = 32;
inline char* WriteLineAndTabs(char* p, std::size_t tabs) {
  static constexpr char kLine[kLineRoom + 1] = "\n\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t";
  if (tabs < kLineRoom) {
    std::memcpy(p, kLine, kLineRoom);
  } else {
    p[0] = '\n';
    std::memset(p + 1, '\t', tabs);
  }
  return p + tabs + 1;
}

inline void WriteTabs(PrintOut& out, std::size_t tabs) {
  char* p = out.Room(tabs);
  std::memset(p, '\t', tabs);
  out.Advance(p + tabs);
}

// Values lie in their containers, but each container and each long key or text is a block of its own: the
// printer requests the container of the value a few entries ahead (and a long key's text), so it arrives
// while the entries between are written.
constexpr std::size_t kPrefetchAhead = 4;

inline void Prefetch(const void* p) { __builtin_prefetch(p, 0, 3); }

inline void PrefetchValue(const JsonValue& v) {
  if (const JsonObject* o = v.ObjectPtr()) {
    Prefetch(o);
  } else if (const JsonArray* a = v.ArrayPtr()) {
    Prefetch(a);
  }
}

struct PrintFrame {
  const JsonObject* obj;
  const JsonArray* arr;
  std::size_t next;
  int depth;
};

void OpenObject(PrintOut& out, std::vector<PrintFrame>& stack, const JsonObject* obj, int depth) {
  const auto& values = obj->values();
  const auto tabs = static_cast<std::size_t>(depth);
  if (!values.empty()) {
    char* p = out.Room(tabs + kLineRoom + 1);
    if (depth >= 1) p = WriteLineAndTabs(p, tabs);
    *p++ = '{';
    out.Advance(p);
    for (std::size_t i = 0; i < kPrefetchAhead && i < values.size(); ++i) PrefetchValue(values.EntryAt(i).second);
  } else {
    WriteTabs(out, tabs);
    out.Put('{');
  }
  stack.push_back({obj, nullptr, 0, depth});
}

void OpenArray(PrintOut& out, std::vector<PrintFrame>& stack, const JsonArray* arr, int depth) {
  out.Put('[');
  const auto& items = std::as_const(arr->values);
  for (std::size_t i = 0; i < kPrefetchAhead && i < items.size(); ++i) PrefetchValue(items[i]);
  stack.push_back({nullptr, arr, 0, depth});
}

// Writes a value at a depth: scalars at once, containers by opening a frame.
inline void WriteNode(PrintOut& out, std::vector<PrintFrame>& stack, const JsonValue& v, int depth) {
  if (const JsonObject* o = v.ObjectPtr()) {
    OpenObject(out, stack, o, depth);
  } else if (const JsonArray* a = v.ArrayPtr()) {
    OpenArray(out, stack, a, depth);
  } else {
    WriteScalar(out, v);
  }
}

// An entry's start: the comma after the entry before, its line, and its key with the colon. A key that
// needs no escape is copied in one go.
inline void WriteEntryStart(PrintOut& out, bool first, std::size_t tabs, const JsonKey& key) {
  const std::size_t n = key.size();
  // A key held in place is 16 bytes long whatever its text.
  const bool padded = key.IsInline();
  char* p = out.Room(1 + tabs + kLineRoom + n + 20);
  *p = ',';
  p += first ? 0 : 1;
  p = WriteLineAndTabs(p, tabs);
  *p = '"';
  if (CopyPlain(p + 1, key.data(), n, 2, padded) == n) {
    p += n + 1;
    p[0] = '"';
    p[1] = ':';
    out.Advance(p + 2);
    return;
  }
  out.Advance(p);
  WriteQuoted(out, key, 2, padded);
  out.Put(':');
}

}  // namespace

void PrintTree(std::string& text, const JsonValue* value, const JsonObject* object, const JsonArray* array, int depth) {
  PrintOut out(text, 256);
  std::vector<PrintFrame> stack;
  stack.reserve(32);
  if (value) {
    WriteNode(out, stack, *value, depth);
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
        const auto tabs = static_cast<std::size_t>(top.depth);
        const bool hasEntries = !values.empty();
        stack.pop_back();
        char* p = out.Room(tabs + kLineRoom + 1);
        if (hasEntries) {
          p = WriteLineAndTabs(p, tabs);
        } else {
          std::memset(p, '\t', tabs);
          p += tabs;
        }
        *p++ = '}';
        out.Advance(p);
        continue;
      }
      if (i + kPrefetchAhead < values.size()) {
        const auto& ahead = values.EntryAt(i + kPrefetchAhead);
        PrefetchValue(ahead.second);
        Prefetch(ahead.first.data());
      }
      const auto& entry = values.EntryAt(i);
      top.next = i + 1;
      const int inner = top.depth + 1;
      WriteEntryStart(out, i == 0, static_cast<std::size_t>(inner), entry.first);
      WriteNode(out, stack, entry.second, inner);  // may invalidate `top`
    } else {
      const auto& items = std::as_const(top.arr->values);
      const std::size_t i = top.next;
      if (i == items.size()) {
        stack.pop_back();
        out.Put(']');
        continue;
      }
      if (i + kPrefetchAhead < items.size()) PrefetchValue(items[i + kPrefetchAhead]);
      const JsonValue& item = items[i];
      top.next = i + 1;
      if (i > 0) out.Put(',');
      WriteNode(out, stack, item, top.depth);
    }
  }
}

// ---- Release of deep trees ----
// A parsed document whose last reference goes while no part of it is pinned and none was changed goes with
// its arena at once, without visiting a value. Otherwise its containers go one by one: dropping a tree would
// then recurse once per nesting level (object -> value -> object ...), which a hostile 100,000-level text
// turns into a stack overflow. The outermost release of a thread keeps a list; containers whose last
// reference goes while it runs only join the list.

namespace detail {

JsonArenaState& JsonCounted::ArenaState() const {
  if (arena_ == kArenaObject) return *JsonArena::Of(*static_cast<const JsonObject*>(this));
  return *JsonArena::Of(*static_cast<const JsonArray*>(this));
}

void JsonCounted::Pin() const { JsonArena::Pin(static_cast<JsonArena*>(&ArenaState())); }

bool JsonCounted::DropPinned() const {
  // The arena is found while this reference still holds the container.
  auto* arena = static_cast<JsonArena*>(&ArenaState());
  if (refs_.fetch_sub(1, std::memory_order_acq_rel) == 1) return true;
  JsonArena::Unpin(arena);
  return false;
}

namespace {

struct Pending {
  JsonObject* object;
  JsonArray* array;
};
thread_local std::vector<Pending>* tReleases = nullptr;

void Release(Pending first) {
  if (tReleases != nullptr) {
    tReleases->push_back(first);
    return;
  }
  std::vector<Pending> releases;
  tReleases = &releases;
  Pending next = first;
  for (;;) {
    if (next.object ? next.object->InArena() && JsonArena::DropAtOnce(JsonArena::Of(*next.object))
                    : next.array->InArena() && JsonArena::DropAtOnce(JsonArena::Of(*next.array))) {
      // The whole document went with it.
    } else if (next.object) {  // its values release their containers onto the list
      if (next.object->InArena()) {
        JsonArena::Free(next.object);
      } else {
        delete next.object;
      }
    } else if (next.array->InArena()) {
      JsonArena::Free(next.array);
    } else {
      delete next.array;
    }
    if (releases.empty()) break;
    next = releases.back();
    releases.pop_back();
  }
  tReleases = nullptr;
}

}  // namespace

void Destroy(JsonObject* object) { Release({object, nullptr}); }
void Destroy(JsonArray* array) { Release({nullptr, array}); }

// ---- Deep copies ----
// Each container met becomes a new empty one in its place in the copy, and a frame that fills it; a
// scalar is copied as it stands (a long text stays shared: it never changes), except that a parsed
// document's long text is copied out, so that the copy does not hold the document.

void CopyTree(JsonObject* toObject, JsonArray* toArray, const JsonObject* fromObject, const JsonArray* fromArray) {
  struct Frame {
    const JsonObject* fromObject;
    const JsonArray* fromArray;
    JsonObject* toObject;
    JsonArray* toArray;
    std::size_t next;
  };
  std::vector<Frame> stack;
  const auto open = [&stack](const JsonObject* fromO, const JsonArray* fromA, JsonObject* toO, JsonArray* toA) {
    if (fromO) {
      toO->values_.reserve(fromO->values_.size());
    } else {
      toA->values.reserve(fromA->values.size());
    }
    stack.push_back({fromO, fromA, toO, toA, 0});
  };
  // The copy of one value; a container's contents follow through its frame.
  const auto copy = [&open](const JsonValue& value) {
    if (const JsonObject* o = value.ObjectPtr()) {
      JsonObjectPtr made = JsonObject::Make();
      open(o, nullptr, made.get(), nullptr);
      return JsonValue(std::move(made));
    }
    if (const JsonArray* a = value.ArrayPtr()) {
      JsonArrayPtr made = JsonArray::Make();
      open(nullptr, a, nullptr, made.get());
      return JsonValue(std::move(made));
    }
    return value.Detached();
  };
  open(fromObject, fromArray, toObject, toArray);
  while (!stack.empty()) {
    Frame& top = stack.back();
    const std::size_t i = top.next++;
    if (top.fromObject) {
      if (i == top.fromObject->values_.size()) {
        stack.pop_back();
        continue;
      }
      JsonObject* to = top.toObject;
      const auto& [key, value] = top.fromObject->values_.EntryAt(i);
      to->values_.Set(key, copy(value));  // `copy` may push a frame: `top` is not used after it
    } else {
      if (i == top.fromArray->values.size()) {
        stack.pop_back();
        continue;
      }
      JsonArray* to = top.toArray;
      const JsonValue& item = top.fromArray->values[i];
      to->values.push_back(copy(item));
    }
  }
}

}  // namespace detail

// ---- JsonObject ----

JsonObject::JsonObject(detail::JsonArena* arena) : values_(Map::allocator_type(arena)) {}

JsonObject::JsonObject(const JsonObject& other) : detail::JsonCounted() {
  detail::CopyTree(this, nullptr, &other, nullptr);
}

JsonObject::JsonObject(const std::vector<std::pair<std::string, std::string>>& map) {
  for (const auto& [key, text] : map) values_.Set(JsonKey(key), JsonValue(text));
}

JsonObjectPtr JsonObject::CopyOf(const JsonObjectPtr& other) {
  return JsonObjectPtr::Adopt(other ? new JsonObject(*other) : new JsonObject());
}

std::vector<std::string> JsonObject::GetKeys() const {
  std::vector<std::string> keys;
  keys.reserve(values_.size());
  for (const auto& entry : values_) keys.push_back(entry.first.str());
  return keys;
}

std::string JsonObject::GetString(std::string_view key) const {
  const JsonValue* v = FindValue(key);
  return v ? std::string(v->StrView()) : std::string();
}

double JsonObject::GetNumber(std::string_view key) const {
  const JsonValue* v = FindValue(key);
  return v ? v->Number() : std::numeric_limits<double>::quiet_NaN();
}

std::int64_t JsonObject::GetLong(std::string_view key) const {
  const JsonValue* v = FindValue(key);
  return v ? v->Long() : 0;
}

std::uint64_t JsonObject::GetUlong(std::string_view key) const {
  const JsonValue* v = FindValue(key);
  return v ? v->Ulong() : 0;
}

bool JsonObject::GetBoolean(std::string_view key) const {
  const JsonValue* v = FindValue(key);
  return v ? v->Boolean() : false;
}

JsonObjectPtr JsonObject::GetObject(std::string_view key) const {
  const JsonValue* v = FindValue(key);
  return v ? v->Obj() : nullptr;
}

JsonArrayPtr JsonObject::GetArray(std::string_view key) const {
  const JsonValue* v = FindValue(key);
  return v ? v->Array() : nullptr;
}

namespace {

template <std::size_t N>
std::array<float, N> VectorOf(const JsonValue* v) {
  std::array<float, N> out{};
  const JsonArray* array = v ? v->ArrayPtr() : nullptr;
  if (!array) return out;
  const auto& items = array->values;
  for (std::size_t i = 0; i < N && i < items.size(); ++i) out[i] = static_cast<float>(items[i].Number());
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
  PrintOut writer(out, key.size() + 18);
  WriteQuoted(writer, key, 2, false);
}

void JsonObject::AppendTo(std::string& out, int depth) const { PrintTree(out, nullptr, this, nullptr, depth); }

// ---- JsonItems ----
// Values move bitwise: a JsonValue holds no pointer into itself, so growing, inserting and erasing move
// the bytes of the items and run no constructor on them.

namespace detail {
namespace {

constexpr std::size_t kArenaPrefix = sizeof(JsonArena*);  // in front of an arena array's heap items

void Relocate(JsonValue* to, const JsonValue* from, std::size_t count) {
  if (count > 0) std::memmove(static_cast<void*>(to), static_cast<const void*>(from), count * sizeof(JsonValue));
}

}  // namespace

JsonArena* JsonItems::Arena() const noexcept {
  if (cap_ & kBehind) return JsonArena::FromState(p_);
  if (!(cap_ & kFromArena)) return nullptr;
  JsonArena* arena;
  std::memcpy(&arena, static_cast<const std::byte*>(p_) - kArenaPrefix, sizeof arena);
  return arena;
}

void JsonItems::OutOfRange() { throw std::out_of_range("JsonArray: index out of range"); }

void JsonItems::Grow(std::size_t n) {
  if (n > kCapacity) throw std::length_error("JsonArray: too many items");
  const std::size_t cap = std::max({n, std::min<std::size_t>(kCapacity, 2 * capacity()), std::size_t{4}});
  const bool fromArena = (cap_ & kFromArena) != 0;
  JsonArena* arena = fromArena ? Arena() : nullptr;
  const std::size_t prefix = fromArena ? kArenaPrefix : 0;
  auto* block = static_cast<std::byte*>(::operator new(prefix + cap * sizeof(JsonValue)));
  if (fromArena) std::memcpy(block, &arena, sizeof arena);
  auto* items = reinterpret_cast<JsonValue*>(block + prefix);
  JsonValue* old = Items();
  Relocate(items, old, size_);
  if (cap_ & kBehind) {
    arena->Poison(old, capacity() * sizeof(JsonValue));
  } else if (p_ != nullptr) {
    ::operator delete(static_cast<std::byte*>(p_) - prefix);
  }
  p_ = items;
  cap_ = static_cast<std::uint32_t>(cap) | (fromArena ? kFromArena : 0);
}

void JsonItems::TakeItems(JsonItems& from) noexcept {
  from.Touched();  // items taken out of a parsed array
  if (!(cap_ & (kBehind | kFromArena)) && !(from.cap_ & (kBehind | kFromArena))) {
    if (p_ != nullptr) ::operator delete(p_);
    p_ = std::exchange(from.p_, nullptr);
    size_ = std::exchange(from.size_, 0);
    cap_ = std::exchange(from.cap_, 0);
    return;
  }
  // A list of an arena array keeps its storage, which tells its arena: the items are moved over.
  reserve(from.size_);
  Relocate(Items(), from.Items(), from.size_);
  size_ = std::exchange(from.size_, 0);
}

JsonItems::JsonItems(JsonItems&& other) noexcept { TakeItems(other); }

JsonItems& JsonItems::operator=(const JsonItems& other) {
  if (this != &other) {
    JsonItems copies(other);
    clear();
    TakeItems(copies);
  }
  return *this;
}

JsonItems& JsonItems::operator=(JsonItems&& other) noexcept {
  if (this != &other) {
    clear();
    TakeItems(other);
  }
  return *this;
}

JsonItems& JsonItems::operator=(std::initializer_list<JsonValue> items) {
  assign(items.begin(), items.end());
  return *this;
}

JsonItems::~JsonItems() {
  std::destroy(begin(), end());
  if (!(cap_ & kBehind) && p_ != nullptr)
    ::operator delete(static_cast<std::byte*>(p_) - ((cap_ & kFromArena) ? kArenaPrefix : 0));
}

JsonItems::iterator JsonItems::insert(const_iterator at, JsonValue value) {
  const auto offset = static_cast<std::size_t>(at - begin());
  if (size_ == capacity()) Grow(size_ + 1);
  JsonValue* slot = Items() + offset;
  Relocate(slot + 1, slot, size_ - offset);
  new (slot) JsonValue(std::move(value));
  ++size_;
  return slot;
}

JsonItems::iterator JsonItems::Splice(std::size_t offset, JsonItems& from) {
  reserve(size_ + from.size_);
  JsonValue* slot = Items() + offset;
  Relocate(slot + from.size_, slot, size_ - offset);
  Relocate(slot, from.Items(), from.size_);
  size_ += std::exchange(from.size_, 0);
  return slot;
}

JsonItems::iterator JsonItems::erase(const_iterator first, const_iterator last) {
  JsonValue* from = Items() + (first - begin());
  JsonValue* to = Items() + (last - begin());
  std::destroy(from, to);
  Relocate(from, to, static_cast<std::size_t>(end() - to));
  size_ -= static_cast<std::uint32_t>(to - from);
  return from;
}

void JsonItems::resize(std::size_t n) {
  if (n < size_) {
    erase(begin() + n, end());
    return;
  }
  reserve(n);
  while (size_ < n) emplace_back();
}

}  // namespace detail

// ---- JsonArray ----

JsonArray::JsonArray(const JsonArray& other) : detail::JsonCounted() {
  detail::CopyTree(nullptr, this, nullptr, &other);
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
  return v ? v->Array() : nullptr;
}

JsonArrayPtr operator+(const JsonArrayPtr& left, const JsonArrayPtr& right) {
  if (!left || !right) throw std::invalid_argument("JsonArray operator+: both arrays must be present");
  auto result = JsonArrayPtr::Adopt(new JsonArray(*left));
  result->values.insert(result->values.end(), right->values.begin(), right->values.end());
  return result;
}

}  // namespace Engine
