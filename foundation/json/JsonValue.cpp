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

// A text longer than fits in place: shared by the copies of its value, never changed.
struct JsonValue::Text {
  mutable std::atomic<std::uint32_t> refs;
  std::uint32_t size;
  char bytes[1];  // `size` bytes follow

  static Text* Make(std::string_view s) {
    void* memory = ::operator new(offsetof(Text, bytes) + s.size());
    Text* text = static_cast<Text*>(memory);
    new (&text->refs) std::atomic<std::uint32_t>(1);
    text->size = static_cast<std::uint32_t>(s.size());
    std::memcpy(text->bytes, s.data(), s.size());
    return text;
  }
  void AddRef() const { refs.fetch_add(1, std::memory_order_relaxed); }
  void DropRef() const {
    if (refs.fetch_sub(1, std::memory_order_acq_rel) == 1) ::operator delete(const_cast<Text*>(this));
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
  return *this;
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

void JsonValue::AppendNumberText(std::string& out, double d) { AppendJsonNumber(out, d); }

// ---- The printer ----
// One loop over an explicit stack of open containers, so printing a deep tree costs no call stack. Layout:
// an object at depth d writes (when it has entries and d >= 1) a line feed, then d tabs, "{", each entry on
// its own line at d+1 tabs, a line feed, d tabs and "}"; an array writes its items on one line, each at
// the depth of the entry that holds the array.

namespace {

void AppendScalar(std::string& out, const JsonValue& v) {
  switch (v.Type()) {
    case JsonValueType::String:
      // A String value without text does not come from this system's writers; "null" keeps the output JSON.
      if (v.HasStr()) {
        JsonValue::AppendSerializedString(out, v.StrView());
      } else {
        out.append("null", 4);
      }
      return;
    case JsonValueType::Number: JsonValue::AppendNumberText(out, v.Number()); return;
    case JsonValueType::Ulong: AppendJsonUlong(out, v.Ulong()); return;
    case JsonValueType::Long: AppendJsonLong(out, v.Long()); return;
    case JsonValueType::Boolean:
      if (v.Boolean()) {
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

void OpenObject(std::string& out, std::vector<PrintFrame>& stack, const JsonObject* obj, int depth) {
  const auto& values = obj->values();
  if (!values.empty()) {
    if (depth >= 1) {
      AppendLineAndTabs(out, static_cast<std::size_t>(depth));
    }
    for (std::size_t i = 0; i < kPrefetchAhead && i < values.size(); ++i) PrefetchValue(values.EntryAt(i).second);
  } else {
    out.append(static_cast<std::size_t>(depth), '\t');
  }
  out += '{';
  stack.push_back({obj, nullptr, 0, depth});
}

void OpenArray(std::string& out, std::vector<PrintFrame>& stack, const JsonArray* arr, int depth) {
  out += '[';
  for (std::size_t i = 0; i < kPrefetchAhead && i < arr->values.size(); ++i) PrefetchValue(arr->values[i]);
  stack.push_back({nullptr, arr, 0, depth});
}

// Writes a value at a depth: scalars at once, containers by opening a frame.
inline void AppendNode(std::string& out, std::vector<PrintFrame>& stack, const JsonValue& v, int depth) {
  if (const JsonObject* o = v.ObjectPtr()) {
    OpenObject(out, stack, o, depth);
  } else if (const JsonArray* a = v.ArrayPtr()) {
    OpenArray(out, stack, a, depth);
  } else {
    AppendScalar(out, v);
  }
}

}  // namespace

void PrintTree(std::string& out, const JsonValue* value, const JsonObject* object, const JsonArray* array, int depth) {
  std::vector<PrintFrame> stack;
  stack.reserve(16);
  if (value) {
    AppendNode(out, stack, *value, depth);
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
        PrefetchValue(ahead.second);
        Prefetch(ahead.first.data());
      }
      const auto& entry = values.EntryAt(i);
      top.next = i + 1;
      const int inner = top.depth + 1;
      if (i > 0) out += ',';
      AppendLineAndTabs(out, static_cast<std::size_t>(inner));
      JsonObject::AppendKeyText(out, entry.first);
      out += ':';
      AppendNode(out, stack, entry.second, inner);  // may invalidate `top`
    } else {
      const auto& items = top.arr->values;
      const std::size_t i = top.next;
      if (i == items.size()) {
        stack.pop_back();
        out += ']';
        continue;
      }
      if (i + kPrefetchAhead < items.size()) PrefetchValue(items[i + kPrefetchAhead]);
      const JsonValue& item = items[i];
      top.next = i + 1;
      if (i > 0) out += ',';
      AppendNode(out, stack, item, top.depth);
    }
  }
}

// ---- Release of deep trees ----
// Dropping a tree would otherwise recurse once per nesting level (object -> value -> object ...), which a
// hostile 100,000-level text turns into a stack overflow. The outermost release of a thread keeps a list;
// containers whose last reference goes while it runs only join the list.

namespace detail {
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
    // Its values release their containers onto the list.
    if (next.object) {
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
// scalar is copied as it stands (a long text stays shared: it never changes).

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
    return value;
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
  for (const auto& [key, text] : map) values_.Set(key, JsonValue(text));
}

JsonObjectPtr JsonObject::CopyOf(const JsonObjectPtr& other) {
  return JsonObjectPtr::Adopt(other ? new JsonObject(*other) : new JsonObject());
}

std::vector<std::string> JsonObject::GetKeys() const {
  std::vector<std::string> keys;
  keys.reserve(values_.size());
  for (const auto& entry : values_) keys.push_back(entry.first);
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
  if (cap_ & kBehind) return static_cast<JsonArena*>(p_);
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
