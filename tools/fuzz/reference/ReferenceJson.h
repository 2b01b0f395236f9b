#pragma once
// The JSON tree as it was held before each value lived inside its container (every value a node of its own,
// held by shared_ptr): kept unchanged, apart from its namespace, as the reference the fuzz target compares the
// present reader and printer against.
//
// The JSON tree: JsonObject (keys mapped to values, in the order the keys were added), JsonArray (a list)
// and JsonValue (one value of eight kinds). Nodes are held by shared_ptr and shared, not copied, when one
// tree is put into another; only the copy constructors copy. Integers stay 64-bit exact.
//
// The printer's output is a wire format (request bodies): objects print with line feeds and tab indentation,
// arrays on one line, numbers invariant ("." decimal point, never the global locale). The indentation depth
// is a parameter of the printing call, so printing keeps no state shared between threads.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "foundation/core/TypeName.h"
#include "foundation/json/JsonValue.h"
#include "foundation/json/OrderedMap.h"

namespace ReferenceJson {
using namespace Engine;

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
using JsonValuePtr = std::shared_ptr<JsonValue>;
using JsonObjectPtr = std::shared_ptr<JsonObject>;
using JsonArrayPtr = std::shared_ptr<JsonArray>;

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
  // Declared in the order the printer reads them, the two one-byte fields side by side: the node is 120
  // bytes, and a String or container value is printed from its first cache line.
  JsonValueType Type;
  bool Boolean = false;
  std::optional<std::string> Str;  // absent and empty differ
  JsonObjectPtr Obj;
  JsonArrayPtr Array;
  std::int64_t Long = 0;
  std::uint64_t Ulong = 0;
  double Number = 0;
  std::weak_ptr<JsonValue> Parent;  // never set by this code's parser (see JsonParser.cpp)

  explicit JsonValue(JsonValueType type) : Type(type) {}
  explicit JsonValue(std::string s) : Type(JsonValueType::String), Str(std::move(s)) {}
  explicit JsonValue(std::string_view s) : Type(JsonValueType::String), Str(std::string(s)) {}
  explicit JsonValue(const char* s) : Type(JsonValueType::String) {
    if (s != nullptr) Str = std::string(s);
  }
  explicit JsonValue(std::optional<std::string> s) : Type(JsonValueType::String), Str(std::move(s)) {}
  explicit JsonValue(double d) : Type(JsonValueType::Number), Number(d) {}
  JsonValue(double d, std::uint64_t u, std::int64_t l) : Type(JsonValueType::Number), Long(l), Ulong(u), Number(d) {}
  // Long views the same 64 bits, so values above 2^63 - 1 read as negative.
  explicit JsonValue(std::uint64_t u)
      : Type(JsonValueType::Ulong), Long(static_cast<std::int64_t>(u)), Ulong(u), Number(static_cast<double>(u)) {}
  explicit JsonValue(std::int64_t l)
      : Type(JsonValueType::Long), Long(l), Ulong(static_cast<std::uint64_t>(l)), Number(static_cast<double>(l)) {}
  // The int32 constructor leaves Ulong at 0 (the conversion Of(int) goes through int64 instead).
  explicit JsonValue(std::int32_t i) : Type(JsonValueType::Long), Long(i), Number(i) {}
  explicit JsonValue(JsonObjectPtr o)
      : Type(o ? JsonValueType::Object : JsonValueType::Null), Obj(std::move(o)) {}
  explicit JsonValue(JsonArrayPtr a) : Type(JsonValueType::Array), Array(std::move(a)) {}
  explicit JsonValue(bool b) : Type(JsonValueType::Boolean), Boolean(b) {}
  // A deep copy of objects and arrays; Parent is never copied.
  JsonValue(const JsonValue& other);
  JsonValue& operator=(const JsonValue&) = delete;

  // The conversions the writers use: each gives a new value exactly as the
  // constructor of that argument type, with every integer going through int64 (uint64 stays uint64) and a
  // float through double. A value given as a node is stored itself.
  static JsonValuePtr Of(std::string s) { return std::make_shared<JsonValue>(std::move(s)); }
  static JsonValuePtr Of(std::string_view s) { return std::make_shared<JsonValue>(s); }
  static JsonValuePtr Of(const char* s) { return std::make_shared<JsonValue>(s); }
  static JsonValuePtr Of(std::optional<std::string> s) { return std::make_shared<JsonValue>(std::move(s)); }
  static JsonValuePtr Of(double d) { return std::make_shared<JsonValue>(d); }
  static JsonValuePtr Of(float f) { return std::make_shared<JsonValue>(static_cast<double>(f)); }
  static JsonValuePtr Of(bool b) { return std::make_shared<JsonValue>(b); }
  template <class I>
    requires(std::is_integral_v<I> && !std::is_same_v<I, bool>)
  static JsonValuePtr Of(I i) {
    if constexpr (std::is_unsigned_v<I> && sizeof(I) == 8)
      return std::make_shared<JsonValue>(static_cast<std::uint64_t>(i));
    else
      return std::make_shared<JsonValue>(static_cast<std::int64_t>(i));
  }
  static JsonValuePtr Of(JsonObjectPtr o) { return std::make_shared<JsonValue>(std::move(o)); }
  static JsonValuePtr Of(JsonArrayPtr a) { return std::make_shared<JsonValue>(std::move(a)); }
  static JsonValuePtr Of(JsonValuePtr v) { return v; }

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
};

class JsonObject {
 public:
  using Map = OrderedMap<JsonValuePtr>;
  static constexpr bool pretty = true;  // there is no compact layout

  JsonObject() = default;
  // A deep copy: every value copied as by the JsonValue copy constructor, in order.
  JsonObject(const JsonObject& other);
  JsonObject& operator=(const JsonObject&) = delete;
  ~JsonObject();  // releases nested containers iteratively: a deep tree costs no stack to drop
  // One String value per entry, in order.
  explicit JsonObject(const std::vector<std::pair<std::string, std::string>>& map);
  // A deep copy of `other`, or an empty object when it is absent.
  static JsonObjectPtr CopyOf(const JsonObjectPtr& other);

  // Stores the value (anything JsonValue::Of takes) under the key; a present key keeps its place.
  template <class T>
  void Add(std::string key, T&& value) {
    values_.Set(std::move(key), JsonValue::Of(std::forward<T>(value)));
  }
  void Add(std::pair<std::string, JsonValuePtr> pair) { values_.Set(std::move(pair.first), std::move(pair.second)); }
  template <class T>
  void Set(std::string key, T&& value) {
    Add(std::move(key), std::forward<T>(value));
  }

  JsonValuePtr GetValue(std::string_view key) const {
    const JsonValuePtr* v = values_.Find(key);
    return v ? *v : nullptr;
  }
  // The node under the key without touching its reference count; null when missing.
  const JsonValue* FindValue(std::string_view key) const {
    const JsonValuePtr* v = values_.Find(key);
    return v ? v->get() : nullptr;
  }
  bool ContainsKey(std::string_view key) const { return values_.Contains(key); }
  bool Remove(std::string_view key) { return values_.Remove(key); }
  void Clear() { values_.clear(); }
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
  Map values_;
};

class JsonArray {
 public:
  std::vector<JsonValuePtr> values;

  JsonArray() = default;
  // A deep copy: each item copied as by the JsonValue copy constructor.
  JsonArray(const JsonArray& other);
  JsonArray& operator=(const JsonArray&) = delete;
  ~JsonArray();

  // Index from 0 to Length()-1; any other index throws std::out_of_range (an error of the caller).
  const JsonValuePtr& operator[](int index) const { return values.at(Checked(index)); }
  JsonValuePtr& operator[](int index) { return values.at(Checked(index)); }
  int Length() const { return static_cast<int>(values.size()); }
  template <class T>
  void Add(T&& value) {
    values.push_back(JsonValue::Of(std::forward<T>(value)));
  }
  // Outside 0..Length()-1 logs "index out of range: ..." and changes nothing.
  void Remove(int index);
  void Clear() { values.clear(); }
  std::vector<JsonValuePtr>::const_iterator begin() const { return values.begin(); }
  std::vector<JsonValuePtr>::const_iterator end() const { return values.end(); }

  // The array read from JSON array text (wrapped as the member "array" of an object), or null.
  static JsonArrayPtr Parse(std::string_view text);

  std::string ToString() const;
  void AppendTo(std::string& out, int depth = 0) const;

 private:
  static std::size_t Checked(int index) {
    return index < 0 ? static_cast<std::size_t>(-1) : static_cast<std::size_t>(index);
  }
};

// Deep copies of left's items followed by right's items themselves (shared).
JsonArrayPtr operator+(const JsonArrayPtr& left, const JsonArrayPtr& right);

// Prints one node (exactly one of the three is set) at an indentation depth, without recursion.
void PrintTree(std::string& out, const JsonValue* value, const JsonObject* object, const JsonArray* array, int depth);

namespace detail {
// Moves the containers that only `value` holds into the release list of the running destructor.
void ReleaseLater(JsonValuePtr& value);
void RunReleases();
bool InsideRelease();
}  // namespace detail

}  // namespace ReferenceJson
