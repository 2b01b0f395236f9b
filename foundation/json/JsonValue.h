#pragma once
// The JSON tree: JsonObject (keys mapped to values, in the order the keys were added), JsonArray (a list)
// and JsonValue (one value of eight kinds). Integers stay 64-bit exact.
//
// Layout: a JsonValue is 16 bytes and lives inside its container (no node of its own): numbers, booleans and
// texts of up to 14 bytes are held in place, longer texts in one shared immutable block, and objects and
// arrays behind a counted reference. Containers are shared, not copied, when one tree is put into another or
// a value is copied; only DeepCopy and the container copy constructors copy. The containers of a parsed
// document, their entry and item lists, live in one arena of that document (JsonArena.h), which goes with
// its last container, and so do its long texts and long keys (JsonKey.h): a parsed document therefore costs a
// few large allocations, and dropping it walks its containers, not its values.
//
// The printer's output is a wire format (request bodies): objects print with line feeds and tab indentation,
// arrays on one line, numbers invariant ("." decimal point, never the global locale). The indentation depth
// is a parameter of the printing call, so printing keeps no state shared between threads.

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <new>
#include <memory>
#include <memory_resource>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "foundation/core/TypeName.h"
#include "foundation/json/JsonKey.h"
#include "foundation/json/OrderedMap.h"

namespace Engine {

enum class JsonValueType : std::uint8_t {
  String = 0,
  Number = 1,
  Ulong = 2,
  Long = 3,
  Object = 4,
  Array = 5,
  Boolean = 6,
  Null = 7
};

// The kind's name ("String", "Number", ...).
std::string_view ToString(JsonValueType type);

class JsonValue;
class JsonObject;
class JsonArray;
class ITovObject;

namespace detail {

class JsonArena;

// What a parsed document's containers and long texts tell their arena after the read, so that the arena
// can go at once, visiting nothing, when the document's last reference goes and no part of it is kept.
struct JsonArenaState {
  // The arena's count in one word, so that the last of either takes the arena: in the high bits the pins,
  // references to the document's containers and long texts beyond the one each is born with (its place in
  // the tree, or the document's own reference for the root); in the low bits its live parts (containers
  // and long texts). A pin keeps the arena, so a reference let go touches the arena only while it still
  // counts. Limits: 2^28 pins at once, 2^35 parts.
  static constexpr std::uint64_t kPin = std::uint64_t{1} << 36;
  static constexpr std::uint64_t kReading = std::uint64_t{1} << 35;  // the live parts' bias while reading
  std::atomic<std::uint64_t> count{kReading};
  // A part was changed, taken out of its place or went on its own: the document is then freed part by part.
  std::atomic<bool> changed{false};

  void MarkChanged() noexcept {
    if (!changed.load(std::memory_order_relaxed)) changed.store(true, std::memory_order_relaxed);
  }
};

// The reference count of a container. Atomic: an answer is parsed on the network thread and read on the
// main thread. A container is born with one reference, which the first JsonRef adopts. A reference taken
// to a container of a parsed document beyond that one pins the document (JsonArenaState::count).
class JsonCounted {
 public:
  JsonCounted() = default;
  JsonCounted(const JsonCounted&) {}
  JsonCounted& operator=(const JsonCounted&) { return *this; }
  void AddRef() const {
    refs_.fetch_add(1, std::memory_order_relaxed);
    if (arena_ != kHeap) Pin();
  }
  // True when this was the last reference.
  bool DropRef() const {
    if (arena_ != kHeap) return DropPinned();
    return refs_.fetch_sub(1, std::memory_order_acq_rel) == 1;
  }
  long RefCount() const { return static_cast<long>(refs_.load(std::memory_order_relaxed)); }
  // True for a container built in a parsed document's arena (its memory goes with the arena).
  bool InArena() const { return arena_ != kHeap; }

 protected:
  static constexpr std::uint8_t kHeap = 0, kArenaObject = 1, kArenaArray = 2;
  void MarkInArena(std::uint8_t kind) { arena_ = kind; }
  // The state of the arena this container lies in.
  JsonArenaState& ArenaState() const;

 private:
  void Pin() const;
  // DropRef of a container of an arena: a reference that was not the last one unpins.
  bool DropPinned() const;

  mutable std::atomic<std::uint32_t> refs_{1};
  std::uint8_t arena_ = kHeap;
};

// Deletes a container whose last reference went. Inside another container's release the container only
// joins that release's list, so dropping a deep tree costs no call stack.
void Destroy(JsonObject* object);
void Destroy(JsonArray* array);

// Fills an empty container (`toObject` or `toArray`, the kind of `fromObject` / `fromArray`) with a deep
// copy of the other's values, in order, on an explicit stack: copying a deep tree costs no call stack.
void CopyTree(JsonObject* toObject, JsonArray* toArray, const JsonObject* fromObject, const JsonArray* fromArray);

}  // namespace detail

// A counted reference to a container, used like std::shared_ptr.
template <class T>
class JsonRef {
 public:
  JsonRef() noexcept = default;
  JsonRef(std::nullptr_t) noexcept {}  // NOLINT: null converts, as for shared_ptr
  JsonRef(const JsonRef& other) noexcept : p_(other.p_) {
    if (p_) p_->AddRef();
  }
  JsonRef(JsonRef&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
  JsonRef& operator=(const JsonRef& other) noexcept {
    JsonRef(other).swap(*this);
    return *this;
  }
  JsonRef& operator=(JsonRef&& other) noexcept {
    JsonRef(std::move(other)).swap(*this);
    return *this;
  }
  ~JsonRef() { reset(); }

  // Takes over the reference a new container is born with.
  static JsonRef Adopt(T* p) noexcept {
    JsonRef ref;
    ref.p_ = p;
    return ref;
  }
  // A new reference to a container that is already counted elsewhere.
  static JsonRef Share(T* p) noexcept {
    if (p) p->AddRef();
    return Adopt(p);
  }
  // Gives up the reference without dropping it.
  T* release() noexcept { return std::exchange(p_, nullptr); }

  void reset() noexcept {
    if (T* p = std::exchange(p_, nullptr); p && p->DropRef()) detail::Destroy(p);
  }
  void swap(JsonRef& other) noexcept { std::swap(p_, other.p_); }
  T* get() const noexcept { return p_; }
  T& operator*() const noexcept { return *p_; }
  T* operator->() const noexcept { return p_; }
  explicit operator bool() const noexcept { return p_ != nullptr; }
  long use_count() const noexcept { return p_ ? p_->RefCount() : 0; }

  friend bool operator==(const JsonRef& a, const JsonRef& b) noexcept { return a.p_ == b.p_; }
  friend bool operator==(const JsonRef& a, std::nullptr_t) noexcept { return a.p_ == nullptr; }

 private:
  T* p_ = nullptr;
};

using JsonValuePtr = std::shared_ptr<JsonValue>;
using JsonObjectPtr = JsonRef<JsonObject>;
using JsonArrayPtr = JsonRef<JsonArray>;

// A plain value made from JSON without a target class (JsonObject::Deserialize and friends): nothing, a
// text, a double, a uint64, an int64, a bool, a list of plain values, or an object built by a decoder.
struct PlainValue;
using PlainList = std::vector<PlainValue>;
struct PlainValue : std::variant<std::monostate, std::string, double, std::uint64_t, std::int64_t, bool, PlainList,
                                 std::shared_ptr<TypedObject>> {
  using variant::variant;
};

class JsonValue {
 public:
  // A Null value.
  JsonValue() noexcept { SetKind(JsonValueType::Null, 0); }
  // A value of the kind without content: a String without text, a zero number, an Object or Array without
  // its container (which prints as null).
  explicit JsonValue(JsonValueType type) noexcept { SetKind(type, type == JsonValueType::String ? kAbsent : 0); }
  explicit JsonValue(std::string_view s) { SetText(s); }
  explicit JsonValue(const std::string& s) { SetText(s); }
  explicit JsonValue(const char* s) {
    if (s != nullptr) {
      SetText(s);
    } else {
      SetKind(JsonValueType::String, kAbsent);
    }
  }
  explicit JsonValue(const std::optional<std::string>& s) {
    if (s) {
      SetText(*s);
    } else {
      SetKind(JsonValueType::String, kAbsent);
    }
  }
  explicit JsonValue(double d) noexcept { SetPayload(JsonValueType::Number, d); }
  // Long views the same 64 bits, so values above 2^63 - 1 read as negative.
  explicit JsonValue(std::uint64_t u) noexcept { SetPayload(JsonValueType::Ulong, u); }
  explicit JsonValue(std::int64_t l) noexcept { SetPayload(JsonValueType::Long, l); }
  // The int32 constructor's Ulong view is 0 (the conversion Of(int) goes through int64 instead).
  explicit JsonValue(std::int32_t i) noexcept {
    SetPayload(JsonValueType::Long, static_cast<std::int64_t>(i));
    aux_ = kInt32;
  }
  explicit JsonValue(JsonObjectPtr o) noexcept {
    JsonObject* p = o.release();
    SetPayload(p ? JsonValueType::Object : JsonValueType::Null, p);
  }
  explicit JsonValue(JsonArrayPtr a) noexcept { SetPayload(JsonValueType::Array, a.release()); }
  explicit JsonValue(bool b) noexcept { SetPayload(JsonValueType::Boolean, b); }

  // Copies share the containers and the long texts (counted); DeepCopy copies them.
  JsonValue(const JsonValue& other) noexcept {
    CopyBits(other);
    if (Counted()) Retain();
  }
  JsonValue(JsonValue&& other) noexcept {
    CopyBits(other);
    other.SetKind(JsonValueType::Null, 0);
  }
  JsonValue& operator=(const JsonValue& other) noexcept {
    JsonValue(other).swap(*this);
    return *this;
  }
  JsonValue& operator=(JsonValue&& other) noexcept {
    JsonValue(std::move(other)).swap(*this);
    return *this;
  }
  ~JsonValue() {
    if (Counted()) Drop();
  }
  void swap(JsonValue& other) noexcept {
    JsonValue* a = this;
    JsonValue* b = &other;
    unsigned char tmp[14];
    std::memcpy(tmp, a->payload_, 14);
    std::memcpy(a->payload_, b->payload_, 14);
    std::memcpy(b->payload_, tmp, 14);
    std::swap(a->aux_, b->aux_);
    std::swap(a->kind_, b->kind_);
  }

  // A copy with its objects and arrays copied deeply (and a parsed document's long text copied out of it).
  JsonValue DeepCopy() const;

  // The entry or item that holds no value at all (as a null JsonValuePtr stored in a container): it prints
  // as null, and the lookups that give nodes give none for it.
  static JsonValue Missing() noexcept {
    JsonValue v;
    v.aux_ = kMissing;
    return v;
  }
  bool IsMissing() const noexcept { return Type() == JsonValueType::Null && aux_ == kMissing; }

  // The value itself in the form a container stores: anything JsonValue::Of takes.
  static JsonValue From(std::string s) { return JsonValue(std::string_view(s)); }
  static JsonValue From(std::string_view s) { return JsonValue(s); }
  static JsonValue From(const char* s) { return JsonValue(s); }
  static JsonValue From(const std::optional<std::string>& s) { return JsonValue(s); }
  static JsonValue From(double d) { return JsonValue(d); }
  static JsonValue From(float f) { return JsonValue(static_cast<double>(f)); }
  static JsonValue From(bool b) { return JsonValue(b); }
  template <class I>
    requires(std::is_integral_v<I> && !std::is_same_v<I, bool>)
  static JsonValue From(I i) {
    if constexpr (std::is_unsigned_v<I> && sizeof(I) == 8)
      return JsonValue(static_cast<std::uint64_t>(i));
    else
      return JsonValue(static_cast<std::int64_t>(i));
  }
  static JsonValue From(JsonObjectPtr o) { return JsonValue(std::move(o)); }
  static JsonValue From(JsonArrayPtr a) { return JsonValue(std::move(a)); }
  static JsonValue From(const JsonValuePtr& v) { return v ? *v : Missing(); }
  static JsonValue From(JsonValue v) { return v; }

  // The conversions the writers use: each gives a new value exactly as the constructor of that argument
  // type, with every integer going through int64 (uint64 stays uint64) and a float through double. A value
  // given as a node is given back itself.
  template <class T>
  static JsonValuePtr Of(T&& value) {
    if constexpr (std::is_same_v<std::remove_cvref_t<T>, JsonValuePtr>) {
      return value;
    } else {
      return std::make_shared<JsonValue>(From(std::forward<T>(value)));
    }
  }

  // ---- Reading: no accessor converts between kinds except the numeric views of integers ----
  JsonValueType Type() const noexcept { return static_cast<JsonValueType>(kind_); }
  bool Boolean() const noexcept { return Type() == JsonValueType::Boolean && payload_[0] != 0; }
  // The number: a Number's double, an integer's nearest double; 0 for other kinds.
  double Number() const noexcept;
  // An integer's 64 bits as signed (a Ulong above 2^63 - 1 reads as negative); 0 for other kinds.
  std::int64_t Long() const noexcept;
  // An integer's 64 bits as unsigned (0 for an int32-made Long); 0 for other kinds.
  std::uint64_t Ulong() const noexcept;
  // The text of a String value; absent for a String without text and for every other kind.
  std::optional<std::string> Str() const {
    if (!HasStr()) return std::nullopt;
    return std::string(StrView());
  }
  bool HasStr() const noexcept { return Type() == JsonValueType::String && aux_ != kAbsent; }
  // The text without a copy (empty when there is none); valid while the value lives unchanged.
  std::string_view StrView() const noexcept;
  // The container of an Object / Array value (shared); null for other kinds.
  JsonObjectPtr Obj() const noexcept;
  JsonArrayPtr Array() const noexcept;
  // The same without touching the reference count.
  JsonObject* ObjectPtr() const noexcept { return Type() == JsonValueType::Object ? Pointer<JsonObject>() : nullptr; }
  JsonArray* ArrayPtr() const noexcept { return Type() == JsonValueType::Array ? Pointer<JsonArray>() : nullptr; }

  std::string ToString() const;
  // Appends the value's text; `depth` is the indentation depth of the entry that holds it.
  void AppendTo(std::string& out, int depth = 0) const;

  // A text as a JSON string literal: each UTF-16 unit outside U+0020..U+007E (and the quote and the
  // backslash) escaped, "\u" with four lower-case hex digits where no short escape exists.
  static std::string SerializeString(std::string_view text);
  static void AppendSerializedString(std::string& out, std::string_view text);
  // The invariant general number form: 15 significant digits, "E+XX" for exponents >= 15 or <= -5.
  static void AppendNumberText(std::string& out, double d);
  static std::string NumberText(double d);

 private:
  friend class JsonParser;
  friend void detail::CopyTree(JsonObject*, JsonArray*, const JsonObject*, const JsonArray*);
  // aux_ by kind. String: kAbsent, kHeapText, or the length of a text held in place. Long: kInt32. Null:
  // kMissing.
  static constexpr std::uint8_t kAbsent = 0xFF;
  static constexpr std::uint8_t kHeapText = 0xFE;
  static constexpr std::uint8_t kInt32 = 1;
  static constexpr std::uint8_t kMissing = 1;
  static constexpr std::size_t kInlineText = 14;

  struct Text;  // a long text: count, size, bytes

  void CopyBits(const JsonValue& other) noexcept {
    std::memcpy(payload_, other.payload_, 14);
    aux_ = other.aux_;
    kind_ = other.kind_;
  }
  void SetKind(JsonValueType type, std::uint8_t aux) noexcept {
    std::memset(payload_, 0, 14);
    aux_ = aux;
    kind_ = static_cast<std::uint8_t>(type);
  }
  template <class P>
  void SetPayload(JsonValueType type, P payload) noexcept {
    SetKind(type, 0);
    std::memcpy(payload_, &payload, sizeof payload);
  }
  template <class P>
  P* Pointer() const noexcept {
    P* p;
    std::memcpy(&p, payload_, sizeof p);
    return p;
  }
  template <class P>
  P Scalar() const noexcept {
    P p;
    std::memcpy(&p, payload_, sizeof p);
    return p;
  }
  void SetText(std::string_view s);
  // Builds, over the resource-free value at `slot`, a long text whose bytes lie in a parsed document's arena.
  static void PlaceArenaText(JsonValue* slot, detail::JsonArena* arena, std::string_view s);
  // This value itself, or, for a long text of a parsed document, the same text in a block of its own.
  JsonValue Detached() const;
  // True when the value holds a reference: a container (or its null) or a long text.
  bool Counted() const noexcept {
    const auto type = static_cast<JsonValueType>(kind_);
    return type == JsonValueType::Object || type == JsonValueType::Array ||
           (type == JsonValueType::String && aux_ == kHeapText);
  }
  void Retain() const noexcept;
  void Drop() noexcept;

  // The payload (a double, an integer, a pointer, a bool or a text of up to 14 bytes), then aux_ and the kind.
  alignas(8) unsigned char payload_[14];
  std::uint8_t aux_;
  std::uint8_t kind_;
};
static_assert(sizeof(JsonValue) == 16);

class JsonObject : public detail::JsonCounted {
 public:
  using Map = OrderedDictionary<JsonKey, JsonValue, JsonKeyHash, JsonKeyEqual,
                                std::pmr::polymorphic_allocator<std::pair<JsonKey, JsonValue>>>;
  static constexpr bool pretty = true;  // there is no compact layout

  // A new empty object.
  static JsonObjectPtr Make() { return JsonObjectPtr::Adopt(new JsonObject()); }

  JsonObject() = default;
  // A deep copy: every value copied as by JsonValue::DeepCopy, in order.
  JsonObject(const JsonObject& other);
  JsonObject& operator=(const JsonObject&) = delete;
  // One String value per entry, in order.
  explicit JsonObject(const std::vector<std::pair<std::string, std::string>>& map);
  // A deep copy of `other`, or an empty object when it is absent.
  static JsonObjectPtr CopyOf(const JsonObjectPtr& other);

  // Stores the value (anything JsonValue::Of takes) under the key; a present key keeps its place.
  template <class T>
  void Add(std::string key, T&& value) {
    Changing();
    values_.Set(JsonKey(key), JsonValue::From(std::forward<T>(value)));
  }
  void Add(std::pair<std::string, JsonValuePtr> pair) {
    Changing();
    values_.Set(JsonKey(pair.first), JsonValue::From(pair.second));
  }
  template <class T>
  void Set(std::string key, T&& value) {
    Add(std::move(key), std::forward<T>(value));
  }

  // A node with the value under the key; null when missing.
  JsonValuePtr GetValue(std::string_view key) const {
    const JsonValue* v = FindValue(key);
    return v ? std::make_shared<JsonValue>(*v) : nullptr;
  }
  // The value under the key in place; null when missing. Valid until the object changes.
  const JsonValue* FindValue(std::string_view key) const {
    const JsonValue* v = values_.Find(JsonKey::Probe(key));
    return v && !v->IsMissing() ? v : nullptr;
  }
  bool ContainsKey(std::string_view key) const { return values_.Contains(JsonKey::Probe(key)); }
  bool Remove(std::string_view key) {
    Changing();
    return values_.Remove(JsonKey::Probe(key));
  }
  void Clear() {
    Changing();
    values_.clear();
  }
  std::vector<std::string> GetKeys() const;
  std::size_t Count() const { return values_.size(); }
  const Map& values() const { return values_; }
  Map::const_iterator begin() const { return values_.begin(); }
  Map::const_iterator end() const { return values_.end(); }

  // Typed getters: they read the field and never convert between kinds.
  std::string GetString(std::string_view key) const;  // empty when missing or not text
  double GetNumber(std::string_view key) const;       // NaN when missing
  std::int64_t GetLong(std::string_view key) const;
  std::uint64_t GetUlong(std::string_view key) const;
  bool GetBoolean(std::string_view key) const;
  JsonObjectPtr GetObject(std::string_view key) const;
  JsonArrayPtr GetArray(std::string_view key) const;
  // Components are the Numbers of the array's items as floats; 0 for a missing item, zero for no array.
  std::array<float, 2> GetVector2(std::string_view key) const;
  std::array<float, 3> GetVector3(std::string_view key) const;

  // The object read from JSON text, or null (after one logged error) when the text is not valid. Empty text
  // gives an empty object; a null pointer gives null without a log.
  static JsonObjectPtr Parse(std::string_view text);
  static JsonObjectPtr Parse(const char* text) { return text ? Parse(std::string_view(text)) : nullptr; }
  // Why Parse would refuse the text, without logging: "expecting \"}\" at position 12 (line 2), got \"]\""
  // or "unexpected end of the text at position 40 (line 3)" (positions in UTF-16 units, as Parse's messages
  // give them); none when it parses.
  static std::optional<std::string> ParseFailure(std::string_view text);
  // True when the first character after white space and comments is "[".
  static bool IsArray(std::string_view text);

  std::string ToString() const;
  void AppendTo(std::string& out, int depth = 0) const;
  // A key in quotes: exactly the quote, the backslash and characters below U+0020 escaped; every other
  // key prints unchanged (so invalid JSON never comes out of a key).
  static void AppendKeyText(std::string& out, std::string_view key);

  // Conversion of JSON text into plain values without a target class (arrays to lists, objects through the
  // decoder of the namespace Engine).
  static PlainValue Deserialize(std::string_view text);
  static PlainValue DeserializeArray(std::string_view text);
  static PlainList DeserializeJsonArray(const JsonArray& array);
  static PlainValue DeserializeJson(const std::shared_ptr<ITovObject>& object);

 private:
  friend class JsonParser;
  friend class detail::JsonArena;
  friend void detail::CopyTree(JsonObject*, JsonArray*, const JsonObject*, const JsonArray*);
  // An empty object whose entries take their memory from the arena.
  explicit JsonObject(detail::JsonArena* arena);
  // A parsed object about to change tells its arena, which then frees the document part by part.
  void Changing() {
    if (InArena()) ArenaState().MarkChanged();
  }
  Map values_;
};

namespace detail {

// The items of an array: a list of values with the vector operations callers use (iterators are pointers).
// A parsed array's items lie in its document's arena right behind the array itself, so such an array is
// one piece of memory and holds no pointer to its items; a list that outgrows that room moves to the heap.
// A list moved or copied out of its array is a plain heap list. Any access that could change a parsed
// array's items (every non-const one, reading through a non-const reference included) tells its arena, which
// then frees the document part by part; the const accessors tell nothing.
class JsonItems {
 public:
  using value_type = JsonValue;
  using size_type = std::size_t;
  using difference_type = std::ptrdiff_t;
  using reference = JsonValue&;
  using const_reference = const JsonValue&;
  using pointer = JsonValue*;
  using const_pointer = const JsonValue*;
  using iterator = JsonValue*;
  using const_iterator = const JsonValue*;

  JsonItems() noexcept = default;
  JsonItems(std::initializer_list<JsonValue> items) { insert(end(), items.begin(), items.end()); }
  JsonItems(const JsonItems& other) { insert(end(), other.begin(), other.end()); }
  JsonItems(JsonItems&& other) noexcept;
  JsonItems& operator=(const JsonItems& other);
  JsonItems& operator=(JsonItems&& other) noexcept;
  JsonItems& operator=(std::initializer_list<JsonValue> items);
  ~JsonItems();

  std::size_t size() const noexcept { return size_; }
  bool empty() const noexcept { return size_ == 0; }
  std::size_t capacity() const noexcept { return cap_ & kCapacity; }
  JsonValue* data() noexcept { return Touched(); }
  const JsonValue* data() const noexcept { return Items(); }
  iterator begin() noexcept { return Touched(); }
  iterator end() noexcept { return Touched() + size_; }
  const_iterator begin() const noexcept { return Items(); }
  const_iterator end() const noexcept { return Items() + size_; }
  const_iterator cbegin() const noexcept { return begin(); }
  const_iterator cend() const noexcept { return end(); }
  JsonValue& operator[](std::size_t i) noexcept { return Touched()[i]; }
  const JsonValue& operator[](std::size_t i) const noexcept { return Items()[i]; }
  JsonValue& at(std::size_t i) {
    if (i >= size_) OutOfRange();
    return Touched()[i];
  }
  const JsonValue& at(std::size_t i) const {
    if (i >= size_) OutOfRange();
    return Items()[i];
  }
  JsonValue& front() noexcept { return Touched()[0]; }
  const JsonValue& front() const noexcept { return Items()[0]; }
  JsonValue& back() noexcept { return Touched()[size_ - 1]; }
  const JsonValue& back() const noexcept { return Items()[size_ - 1]; }

  void reserve(std::size_t n) {
    Touched();
    if (n > capacity()) Grow(n);
  }
  void push_back(const JsonValue& value) { emplace_back(value); }
  void push_back(JsonValue&& value) { emplace_back(std::move(value)); }
  template <class... Args>
  JsonValue& emplace_back(Args&&... args) {
    JsonValue made(std::forward<Args>(args)...);
    Touched();
    if (size_ == capacity()) Grow(size_ + 1);
    JsonValue* slot = new (Items() + size_) JsonValue(std::move(made));
    ++size_;
    return *slot;
  }
  void pop_back() noexcept {
    --size_;
    Touched()[size_].~JsonValue();
  }
  iterator insert(const_iterator at, JsonValue value);
  // Copies of [first, last), which may lie in this list.
  template <class It>
  iterator insert(const_iterator at, It first, It last) {
    const auto offset = static_cast<std::size_t>(at - begin());
    JsonItems copies;
    for (; first != last; ++first) copies.emplace_back(*first);
    return Splice(offset, copies);
  }
  iterator erase(const_iterator at) { return erase(at, at + 1); }
  iterator erase(const_iterator first, const_iterator last);
  void clear() noexcept { erase(begin(), end()); }
  void resize(std::size_t n);
  template <class It>
  void assign(It first, It last) {
    clear();
    insert(end(), first, last);
  }

 private:
  friend class JsonArena;
  static constexpr std::uint32_t kBehind = 0x8000'0000u;    // the items lie right behind this list
  static constexpr std::uint32_t kFromArena = 0x4000'0000u;  // the list's array lies in an arena
  static constexpr std::uint32_t kCapacity = 0x3FFF'FFFFu;

  JsonValue* Behind() const noexcept {
    return reinterpret_cast<JsonValue*>(const_cast<JsonItems*>(this) + 1);
  }
  JsonValue* Items() const noexcept { return (cap_ & kBehind) ? Behind() : static_cast<JsonValue*>(p_); }
  // The items, for an access that may change them. A parsed array's list tells its arena while its items
  // still lie behind it; a list that left that room did so by a change, which told it already.
  JsonValue* Touched() noexcept {
    if (cap_ & kBehind) {
      static_cast<JsonArenaState*>(p_)->MarkChanged();
      return Behind();
    }
    return static_cast<JsonValue*>(p_);
  }
  // The arena of an arena array's list; null for a list of the heap.
  JsonArena* Arena() const noexcept;
  // Moves the items to a heap block of room for at least n.
  void Grow(std::size_t n);
  // Moves all of `from`'s items in front of the offset.
  iterator Splice(std::size_t offset, JsonItems& from);
  // Moves `from`'s items into this empty list.
  void TakeItems(JsonItems& from) noexcept;
  [[noreturn]] static void OutOfRange();

  // Items behind: the arena's state. On the heap: the block; for an arena array, the arena's address is kept
  // in front of it.
  void* p_ = nullptr;
  std::uint32_t size_ = 0;
  std::uint32_t cap_ = 0;  // the capacity, and kBehind / kFromArena
};

}  // namespace detail

class JsonArray : public detail::JsonCounted {
 public:
  // The items. Those of a parsed array lie right behind it, in its document's arena.
  detail::JsonItems values;

  // A new empty array.
  static JsonArrayPtr Make() { return JsonArrayPtr::Adopt(new JsonArray()); }

  JsonArray() = default;
  // A deep copy: each item copied as by JsonValue::DeepCopy.
  JsonArray(const JsonArray& other);
  JsonArray& operator=(const JsonArray&) = delete;

  // Index from 0 to Length()-1; any other index throws std::out_of_range (an error of the caller).
  const JsonValue& operator[](int index) const { return values.at(Checked(index)); }
  JsonValue& operator[](int index) { return values.at(Checked(index)); }
  int Length() const { return static_cast<int>(values.size()); }
  template <class T>
  void Add(T&& value) {
    values.push_back(JsonValue::From(std::forward<T>(value)));
  }
  // Outside 0..Length()-1 logs "index out of range: ..." and changes nothing.
  void Remove(int index);
  void Clear() { values.clear(); }
  const JsonValue* begin() const { return values.begin(); }
  const JsonValue* end() const { return values.end(); }

  // The array read from JSON array text (wrapped as the member "array" of an object), or null.
  static JsonArrayPtr Parse(std::string_view text);

  std::string ToString() const;
  void AppendTo(std::string& out, int depth = 0) const;

 private:
  friend class detail::JsonArena;

  static std::size_t Checked(int index) {
    return index < 0 ? static_cast<std::size_t>(-1) : static_cast<std::size_t>(index);
  }
};

static_assert(sizeof(JsonArray) == sizeof(detail::JsonCounted) + sizeof(detail::JsonItems) &&
              sizeof(JsonArray) % alignof(JsonValue) == 0, "the items behind an array start at its end");

// Deep copies of left's items followed by right's items themselves (shared).
JsonArrayPtr operator+(const JsonArrayPtr& left, const JsonArrayPtr& right);

// Prints one value or container (exactly one of the three is set) at an indentation depth, without recursion.
void PrintTree(std::string& out, const JsonValue* value, const JsonObject* object, const JsonArray* array, int depth);

// ---- inline readers ----

inline double JsonValue::Number() const noexcept {
  switch (Type()) {
    case JsonValueType::Number: return Scalar<double>();
    case JsonValueType::Ulong: return static_cast<double>(Scalar<std::uint64_t>());
    case JsonValueType::Long: return static_cast<double>(Scalar<std::int64_t>());
    default: return 0;
  }
}

inline std::int64_t JsonValue::Long() const noexcept {
  const JsonValueType t = Type();
  return t == JsonValueType::Long || t == JsonValueType::Ulong ? Scalar<std::int64_t>() : 0;
}

inline std::uint64_t JsonValue::Ulong() const noexcept {
  const JsonValueType t = Type();
  if (t == JsonValueType::Ulong) return Scalar<std::uint64_t>();
  return t == JsonValueType::Long && aux_ != kInt32 ? Scalar<std::uint64_t>() : 0;
}

inline JsonObjectPtr JsonValue::Obj() const noexcept { return JsonObjectPtr::Share(ObjectPtr()); }
inline JsonArrayPtr JsonValue::Array() const noexcept { return JsonArrayPtr::Share(ArrayPtr()); }

}  // namespace Engine
