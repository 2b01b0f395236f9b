#pragma once
// The binary-backed form of the value interfaces: DataValue, DataObject and DataArray hold their values
// themselves (unlike the JSON form, which wraps nodes of the JSON tree). The binary schema reader builds
// these trees; after a binary answer The.tovFactory is a TovDataFactory, so GUI code builds them too, and a
// panel submit sends a DataObject's text form (toJson) as its body, so that text is a wire format.
//
// Where this form differs from the JSON form: GetNumber of a missing key gives 0 (not NaN), Item of a
// missing key gives null (not an empty wrapper), GetMap gives the live map, GetString of an integer gives
// its digits and of a boolean "True" / "False", a real's LongValue is the float-rounded int32 view, and
// booleans print as the JSON texts "True" / "False". An object or array stores whatever value it is given,
// also one of the JSON form. An entry may hold no value (null): the typed getters treat it as missing, and
// ContainsKey still sees it.
//
// Layout of a decoded message: the reader builds every object, array, entry list, key and text of one
// message in one arena of that message (detail::DataArena), with 16-byte values (detail::DataSlot) in their
// containers and no node, control block or heap allocation per value. The typed getters read the slots in
// place; Get / Item / enumeration give a new DataValue holding the slot's value (an object or array in it is
// the message's own, shared). A kept part of a message (any object, array or value read from it) keeps the
// whole arena, which goes at once, in a few large frees, with the last such reference: dropping a message
// visits no value. A decoded container that is changed (Add, SetItem, Remove, GetMap, Values) turns into
// the general form in place: its entries become DataValues on the heap, which go with the arena.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/core/TypeName.h"
#include "foundation/json/ArenaBlocks.h"
#include "foundation/json/ITovValue.h"
#include "foundation/json/JsonValue.h"

namespace Engine {

class DataObject;
class DataArray;
using DataObjectPtr = std::shared_ptr<DataObject>;
using DataArrayPtr = std::shared_ptr<DataArray>;
class TovSchemasResponse;

namespace detail {

// One value inside a decoded container: a number, a boolean, a text in the message's arena, an object or
// array of the same message, or no value.
enum class SlotKind : std::uint8_t { Missing, Integer, Real, Boolean, Text, Object, Array };
struct DataSlot {
  union {
    std::int64_t integer;
    double real;
    bool boolean;
    const char* text;
    DataObject* object;
    DataArray* array;
  };
  std::uint32_t size;  // of a text
  SlotKind kind;

  static DataSlot Missing() { return Make(SlotKind::Missing); }
  static DataSlot Integer(std::int64_t v) {
    DataSlot s = Make(SlotKind::Integer);
    s.integer = v;
    return s;
  }
  static DataSlot Real(double v) {
    DataSlot s = Make(SlotKind::Real);
    s.real = v;
    return s;
  }
  static DataSlot Boolean(bool v) {
    DataSlot s = Make(SlotKind::Boolean);
    s.boolean = v;
    return s;
  }
  static DataSlot Text(std::string_view v) {
    DataSlot s = Make(SlotKind::Text);
    s.text = v.data();
    s.size = static_cast<std::uint32_t>(v.size());
    return s;
  }
  static DataSlot Of(DataObject* o) {
    DataSlot s = Make(SlotKind::Object);
    s.object = o;
    return s;
  }
  static DataSlot Of(DataArray* a) {
    DataSlot s = Make(SlotKind::Array);
    s.array = a;
    return s;
  }
  std::string_view TextView() const { return {text, size}; }

 private:
  static DataSlot Make(SlotKind k) {
    DataSlot s;
    s.integer = 0;
    s.size = 0;
    s.kind = k;
    return s;
  }
};
static_assert(sizeof(DataSlot) == 16);

struct DataEntry {
  const char* key;
  std::uint32_t keySize;
  DataSlot value;
  std::string_view Key() const { return {key, keySize}; }
};

// The memory of one decoded message: bump-allocated blocks sized from the message, the schema set it was
// read against (keys and enum names are views into it), and the containers changed after the read, whose
// heap parts go with the arena. Held by a shared_ptr: every object, array or value handed out of the
// message shares that one count.
class DataArena : public std::enable_shared_from_this<DataArena> {
 public:
  DataArena(std::size_t expected, std::shared_ptr<const TovSchemasResponse> schemas);
  ~DataArena();
  DataArena(const DataArena&) = delete;
  DataArena& operator=(const DataArena&) = delete;

  void* Take(std::size_t size, std::size_t align) { return blocks_.Take(size, align); }
  std::string_view Copy(std::string_view text) {
    if (text.empty()) return {};
    char* bytes = static_cast<char*>(Take(text.size(), 1));
    std::memcpy(bytes, text.data(), text.size());
    return {bytes, text.size()};
  }
  // A new empty object with room for `capacity` entries (indexed from 12 on), or an array of `count`
  // items that the reader fills in place.
  DataObject* NewObject(std::size_t capacity);
  DataArray* NewArray(std::size_t count);
  template <class T>
  std::shared_ptr<T> Share(T* p) {
    return std::shared_ptr<T>(shared_from_this(), p);
  }
  // A container that turned into the general form: its destructor runs when the arena goes.
  void Keep(DataObject* object);
  void Keep(DataArray* array);

 private:
  ArenaBlocks blocks_;  // first, so it goes last: the kept containers' destructors run before
  std::shared_ptr<const TovSchemasResponse> schemas_;
  std::mutex keptMutex_;
  std::vector<DataObject*> keptObjects_;
  std::vector<DataArray*> keptArrays_;
};

// The reader's access to a decoded object's entries.
struct DataBuilder {
  // Stores the value under the key; a present key keeps its place and takes the new value.
  static void Put(DataObject& object, std::string_view key, const DataSlot& value);
  // Adds an entry without looking for its key first, and gives it; the caller sets its value. The fields of
  // a schema whose names are all distinct come so, and the entries of a map, one after the other.
  static DataEntry& AppendNew(DataObject& object, std::string_view key);
  // Indexes the entries of an indexed object in one pass that asks for their slots ahead; a repeated key
  // gives its value to the first entry of that key, which keeps its place (as Put). An object too small for
  // an index is left as it is.
  static void Index(DataObject& object);
  // Index for a map's entries: a small map too has its repeated keys found, by search.
  static void Settle(DataObject& object);
  static bool Contains(const DataObject& object, std::string_view key);
  static DataSlot* Items(DataArray& array);
  static void SetBytes(DataArray& array, const std::int8_t* bytes);
};

}  // namespace detail

class DataValue final : public ITovValue {
 public:
  // Text value; an absent text prints as "".
  explicit DataValue(std::string text) : str_(std::move(text)), type_(TovValueType::String) {}
  explicit DataValue(std::string_view text) : DataValue(std::string(text)) {}
  explicit DataValue(const char* text) : DataValue(std::string(text ? text : "")) {}
  explicit DataValue(std::optional<std::string> text) : str_(std::move(text)), type_(TovValueType::String) {}
  // Integer values: kind Long, Number the nearest double, Str the decimal digits.
  explicit DataValue(std::int32_t value) : DataValue(static_cast<std::int64_t>(value)) {}
  explicit DataValue(std::int64_t value);
  // Real value: kind Number, no Str, LongValue the int32 view (see RealToLong). A float is widened.
  explicit DataValue(double value) : number_(value), long_(RealToLong(value)), type_(TovValueType::Number) {}
  explicit DataValue(float value) : DataValue(static_cast<double>(value)) {}
  // Boolean value: Str "True" or "False".
  explicit DataValue(bool value)
      : str_(value ? "True" : "False"), type_(TovValueType::Boolean), boolean_(value) {}
  explicit DataValue(ITovObjectPtr object) : obj_(std::move(object)), type_(TovValueType::Object) {}
  explicit DataValue(ITovArrayPtr array) : array_(std::move(array)), type_(TovValueType::Array) {}
  // Array values of one element value per item; the raw bytes stay available as Bytes.
  explicit DataValue(std::vector<std::int8_t> bytes);
  explicit DataValue(const std::vector<bool>& values);
  explicit DataValue(const std::vector<std::string>& texts);

  bool Boolean() const override { return boolean_; }
  double Number() const override { return number_; }
  ITovObjectPtr Obj() const override;
  ITovArrayPtr Array() const override;
  std::optional<std::string> Str() const override;
  std::int64_t LongValue() const override { return long_; }
  TovBytes Bytes() const override { return bytes_; }
  TovValueType Type() const override { return type_; }
  ITovFactoryPtr GetFactory() const override;

  // The fields are plain data: each can be set on its own, without touching the others.
  void SetBoolean(bool value) { boolean_ = value; }
  void SetNumber(double value) { number_ = value; }
  void SetObj(ITovObjectPtr object) {
    obj_ = std::move(object);
    innerObj_ = false;
  }
  void SetArray(ITovArrayPtr array) {
    array_ = std::move(array);
    innerArray_ = false;
  }
  void SetStr(std::optional<std::string> text) {
    str_ = std::move(text);
    digits_ = false;
  }
  void SetLongValue(std::int64_t value);
  void SetBytes(TovBytes bytes) { bytes_ = std::move(bytes); }
  void SetType(TovValueType type) { type_ = type; }
  // A real's integer view: the value narrowed to single precision, rounded to the nearest integer (halves
  // to even), limited to the int32 range; NaN gives 0.
  static std::int64_t RealToLong(double value);

  // The value of a decoded container's slot; null for no value. `inner`: the value is kept inside a
  // container of the same message, so it refers to that message's object or array without holding the
  // message (which would then never go); read out, it holds it again.
  static ITovValuePtr FromSlot(const detail::DataSlot& slot, detail::DataArena* arena, bool inner = false);
  // True when the value's object or array belongs to the message of `arena`.
  bool RefersInto(const detail::DataArena* arena) const;

 protected:
  friend class DataObject;
  friend class DataArray;
  // By Type: texts quoted and escaped plus a line break, reals in the invariant 15-digit form, integers in
  // digits, booleans as the JSON texts "True" / "False", objects and arrays by their own text form. A Type
  // outside the eight kinds throws std::out_of_range.
  void DoAppendJson(std::string& builder) const override;

 private:
  double number_ = 0;
  ITovObjectPtr obj_;
  ITovArrayPtr array_;
  std::optional<std::string> str_;
  std::int64_t long_ = 0;
  TovBytes bytes_;
  TovValueType type_ = TovValueType::Null;
  bool boolean_ = false;
  // An integer's Str is its digits, written out only when asked for: most integers are never read as text.
  bool digits_ = false;
  // obj_ / array_ hold no count (see FromSlot); arena_ gives it back while the message lives.
  bool innerObj_ = false;
  bool innerArray_ = false;
  std::weak_ptr<detail::DataArena> arena_;

  // Turns the references into the message of `arena` into ones that hold no count.
  void MakeInner(detail::DataArena* arena);
};

class DataObject final : public ITovObject, public std::enable_shared_from_this<DataObject> {
 public:
  DataObject() = default;
  explicit DataObject(std::size_t capacity) { map_.reserve(capacity); }

  // The value under the key; null when the key is missing or holds no value.
  ITovValuePtr Item(std::string_view key) const override { return Find(key); }
  // Stores the value (any form, or null for "no value") under the key; a present key keeps its place.
  void SetItem(std::string key, const ITovValuePtr& value) override { Store(std::move(key), value); }
  using ITovObject::Add;
  void Add(std::string key, float value);  // a real value
  bool Remove(std::string_view key) override { return Map().Remove(key); }
  ITovValuePtr Get(std::string_view key) const override { return Find(key); }
  std::string GetString(std::string_view key) const override;
  ITovArrayPtr GetArray(std::string_view key) const override;
  ITovValuePtr GetValue(std::string_view key) const override { return Find(key); }
  std::int64_t GetLong(std::string_view key) const override;
  ITovObjectPtr GetObject(std::string_view key) const override;
  double GetNumber(std::string_view key) const override;
  bool GetBoolean(std::string_view key) const override;
  bool ContainsKey(std::string_view key) const override;
  // The live map itself: changes through it are changes of the object, and it keeps the object alive. (Of
  // an object not held by a shared_ptr, the map is only valid while the object lives.)
  std::shared_ptr<TovMap> GetMap() const override;
  // The map without a reference count.
  TovMap& Map();
  const TovMap& Map() const;
  // A new object value around this object; the object must be held by a shared_ptr (or be decoded).
  ITovValuePtr ToValue() const override;
  ITovFactoryPtr GetFactory() const override;
  std::unique_ptr<ITovObjectEnumerator> GetEnumerator() const override;

  std::size_t Count() const { return compact_ ? count_ : map_.size(); }

 protected:
  void DoAddValue(std::string key, const ITovValuePtr& value) override { Store(std::move(key), value); }
  void DoAddBoolean(std::string key, bool value) override;
  // "{" and a line break, the entries as "key":value separated by ",", "}" and a line break. Keys are
  // escaped as the JSON printer escapes them; an entry without value writes null (and logs a warning), so
  // the text always parses.
  void DoAppendJson(std::string& builder) const override;

 private:
  friend class detail::DataArena;
  friend struct detail::DataBuilder;
  friend class DataCompactEnumerator;
  friend class DataValue;
  static constexpr std::size_t kIndexFrom = 12;

  const detail::DataSlot* FindSlot(std::string_view key) const;
  const ITovValue* FindRaw(std::string_view key) const {
    const ITovValuePtr* value = map_.Find(key);
    return value ? value->get() : nullptr;
  }
  ITovValuePtr Find(std::string_view key) const;
  void Store(std::string key, const ITovValuePtr& value);
  // A decoded object turns into the general form (see the header).
  void Materialize() const;
  std::shared_ptr<const DataObject> Self() const;

  mutable TovMap map_;
  // A decoded object: its entries in its message's arena, and from kIndexFrom entries an open-addressing
  // index whose slots hold the entry number + 1 in the low 32 bits (0 free) and a tag of the key's hash
  // above them, so a probe passes another key's slot without reading its entry (in a large map the entry
  // is a cache miss of its own).
  detail::DataArena* arena_ = nullptr;
  detail::DataEntry* entries_ = nullptr;
  std::uint64_t* index_ = nullptr;
  std::uint32_t count_ = 0;
  std::uint32_t capacity_ = 0;
  std::uint32_t indexMask_ = 0;
  mutable bool compact_ = false;
};

class DataArray final : public ITovArray, public std::enable_shared_from_this<DataArray> {
 public:
  DataArray() = default;
  // Around the given list (moved in, not copied).
  explicit DataArray(std::vector<ITovValuePtr> values) : values_(std::move(values)) {}

  int Length() const override { return static_cast<int>(compact_ ? count_ : values_.size()); }
  // Throws std::out_of_range outside 0..Length()-1; null for an element without value.
  ITovValuePtr Item(int index) const override;
  void Add(const ITovValuePtr& value) override;
  // A new array value around this array; the array must be held by a shared_ptr (or be decoded).
  ITovValuePtr ToValue() const override;
  ITovFactoryPtr GetFactory() const override;

  std::vector<ITovValuePtr>& Values();
  const std::vector<ITovValuePtr>& Values() const;
  void SetValues(std::vector<ITovValuePtr> values);

  // "[" and a line break, the elements separated by "," (a missing one as null), "]" and a line break.
  void AppendJson(std::string& builder) const;

 protected:
  ITovArrayPtr DoConstructArray() const override { return std::make_shared<DataArray>(); }
  ITovArrayPtr DoConstructArray(const std::vector<ITovValuePtr>& values) const override {
    return std::make_shared<DataArray>(values);
  }

 private:
  friend class detail::DataArena;
  friend struct detail::DataBuilder;
  friend class DataValue;
  void Materialize() const;
  std::shared_ptr<const DataArray> Self() const;

  mutable std::vector<ITovValuePtr> values_;
  // A decoded array: its items in its message's arena; an array read from bytes keeps them beside.
  detail::DataArena* arena_ = nullptr;
  detail::DataSlot* items_ = nullptr;
  const std::int8_t* bytes_ = nullptr;
  std::uint32_t count_ = 0;
  mutable bool compact_ = false;
};

// Enumerates a DataObject's live map by position; it keeps the map alive.
class DataObjectEnumerator final : public ITovObjectEnumerator {
 public:
  explicit DataObjectEnumerator(std::shared_ptr<TovMap> map) : map_(std::move(map)) {}
  bool MoveNext() override;
  TovEntry Current() const override;

 private:
  std::shared_ptr<TovMap> map_;
  std::size_t next_ = 0;
};

class TovDataFactory final : public ITovFactory {
 public:
  using ITovFactory::CreateValue;
  ITovValuePtr CreateValue(double value) const { return std::make_shared<DataValue>(value); }
  ITovObjectPtr CreateObject() const override { return std::make_shared<DataObject>(); }
  ITovArrayPtr CreateArray() const override { return std::make_shared<DataArray>(); }
  // A new DataObject with one entry per member, in order, each converted by CreateValueFromJson; a null
  // object gives an empty one.
  ITovObjectPtr CreateObjectFromJson(const JsonObjectPtr& json) const override;

  // One JSON node in this form: texts, reals, integers (kind Long, digits exact; an unsigned integer above
  // the int64 range becomes a real), booleans, objects and arrays converted deeply; null gives no value.
  // A tree nested deeper than kMaxDepth throws std::length_error rather than exhausting the stack.
  static ITovValuePtr CreateValueFromJson(const JsonValuePtr& json);
  static constexpr int kMaxDepth = 512;

 protected:
  ITovValuePtr DoCreateString(std::string text) const override { return std::make_shared<DataValue>(std::move(text)); }
  ITovValuePtr DoCreateInt(std::int32_t value) const override { return std::make_shared<DataValue>(value); }
  ITovValuePtr DoCreateFloat(float value) const override { return std::make_shared<DataValue>(value); }
  ITovValuePtr DoCreateBool(bool value) const override { return std::make_shared<DataValue>(value); }
};

namespace detail {

inline DataEntry& DataBuilder::AppendNew(DataObject& object, std::string_view key) {
  if (object.count_ == object.capacity_) throw std::length_error("DataObject: more entries than room");
  DataEntry& entry = object.entries_[object.count_++];
  entry.key = key.data();
  entry.keySize = static_cast<std::uint32_t>(key.size());
  return entry;
}

}  // namespace detail

}  // namespace Engine
