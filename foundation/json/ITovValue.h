#pragma once
// The value interfaces through which every wire class reads and writes its data, whatever form the answer
// came in: JSON text (FormValue / FormObject / FormArray, JsonFormFactory) or the binary schema format
// (DataValue / DataObject / DataArray, TovDataFactory).
//
// Contract for both forms: no getter converts between kinds (a text read with GetLong gives 0); for a missing
// key GetString gives the empty text, Get / GetValue / GetObject / GetArray give null, GetLong 0, GetBoolean
// false. The forms differ where noted: GetNumber of a missing key (NaN for JSON, 0 for binary), Item of a
// missing key (an empty wrapper for JSON, null for binary), GetMap (a new map for JSON, the live map for
// binary). Values handed to an operation of one form must be of that form (else std::invalid_argument).
//
// Overloaded operations are non-virtual and forward to one protected virtual each, so an implementation
// overrides the Do... functions and never hides an overload.

#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/json/JsonValue.h"
#include "foundation/json/OrderedMap.h"

namespace Engine {

enum class TovValueType : std::uint8_t {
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
std::string_view ToString(TovValueType type);

class ITovValue;
class ITovObject;
class ITovArray;
class ITovFactory;
using ITovValuePtr = std::shared_ptr<ITovValue>;
using ITovObjectPtr = std::shared_ptr<ITovObject>;
using ITovArrayPtr = std::shared_ptr<ITovArray>;
using ITovFactoryPtr = std::shared_ptr<ITovFactory>;
using TovBytes = std::shared_ptr<const std::vector<std::int8_t>>;  // may be null
using TovMap = OrderedMap<ITovValuePtr>;
using TovEntry = std::pair<std::string, ITovValuePtr>;

class ITovValue {
 public:
  virtual ~ITovValue() = default;
  virtual bool Boolean() const = 0;
  virtual double Number() const = 0;
  virtual ITovObjectPtr Obj() const = 0;
  virtual ITovArrayPtr Array() const = 0;
  virtual std::optional<std::string> Str() const = 0;
  virtual std::int64_t LongValue() const = 0;
  virtual TovBytes Bytes() const = 0;
  virtual TovValueType Type() const = 0;
  void toJson(std::string& builder) const { DoAppendJson(builder); }
  std::string toJson() const {
    std::string out;
    DoAppendJson(out);
    return out;
  }
  virtual ITovFactoryPtr GetFactory() const = 0;

 protected:
  virtual void DoAppendJson(std::string& builder) const = 0;
};

// One step of an object's enumeration: MoveNext, then Current.
class ITovObjectEnumerator {
 public:
  virtual ~ITovObjectEnumerator() = default;
  virtual bool MoveNext() = 0;
  virtual TovEntry Current() const = 0;
};

class ITovObject {
 public:
  virtual ~ITovObject() = default;

  virtual ITovValuePtr Item(std::string_view key) const = 0;
  virtual void SetItem(std::string key, const ITovValuePtr& value) = 0;
  void Add(std::string key, const ITovValuePtr& value) { DoAddValue(std::move(key), value); }
  void Add(std::string key, bool value) { DoAddBoolean(std::move(key), value); }
  // A text literal would otherwise silently pick the bool overload.
  void Add(std::string key, const char* value) = delete;
  virtual bool Remove(std::string_view key) = 0;
  virtual ITovValuePtr Get(std::string_view key) const = 0;
  virtual std::string GetString(std::string_view key) const = 0;
  virtual ITovArrayPtr GetArray(std::string_view key) const = 0;
  virtual ITovValuePtr GetValue(std::string_view key) const = 0;
  virtual std::int64_t GetLong(std::string_view key) const = 0;
  virtual ITovObjectPtr GetObject(std::string_view key) const = 0;
  virtual double GetNumber(std::string_view key) const = 0;
  virtual bool GetBoolean(std::string_view key) const = 0;
  virtual bool ContainsKey(std::string_view key) const = 0;
  virtual std::shared_ptr<TovMap> GetMap() const = 0;
  virtual ITovValuePtr ToValue() const = 0;
  void toJson(std::string& builder) const { DoAppendJson(builder); }
  std::string toJson() const {
    std::string out;
    DoAppendJson(out);
    return out;
  }
  virtual ITovFactoryPtr GetFactory() const = 0;
  virtual std::unique_ptr<ITovObjectEnumerator> GetEnumerator() const = 0;

  // Range-for over (key, value) pairs in the object's order.
  class iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = TovEntry;
    using difference_type = std::ptrdiff_t;
    using pointer = const TovEntry*;
    using reference = const TovEntry&;
    iterator() = default;
    explicit iterator(std::unique_ptr<ITovObjectEnumerator> e) : e_(std::move(e)) { Step(); }
    reference operator*() const { return current_; }
    pointer operator->() const { return &current_; }
    iterator& operator++() {
      Step();
      return *this;
    }
    bool operator==(const iterator& other) const { return !e_ && !other.e_; }

   private:
    void Step() {
      if (e_ && e_->MoveNext()) {
        current_ = e_->Current();
      } else {
        e_.reset();
      }
    }
    std::unique_ptr<ITovObjectEnumerator> e_;
    TovEntry current_;
  };
  iterator begin() const { return iterator(GetEnumerator()); }
  iterator end() const { return iterator(); }

 protected:
  virtual void DoAddValue(std::string key, const ITovValuePtr& value) = 0;
  virtual void DoAddBoolean(std::string key, bool value) = 0;
  virtual void DoAppendJson(std::string& builder) const = 0;
};

class ITovArray {
 public:
  virtual ~ITovArray() = default;
  virtual int Length() const = 0;
  // The item at 0 <= index < Length(); null when the item holds no value. Other indexes are an error of the
  // caller (std::out_of_range).
  virtual ITovValuePtr Item(int index) const = 0;
  ITovArrayPtr ConstructArray() const { return DoConstructArray(); }
  virtual void Add(const ITovValuePtr& value) = 0;
  virtual ITovValuePtr ToValue() const = 0;
  ITovArrayPtr ConstructArray(const std::vector<ITovValuePtr>& values) const { return DoConstructArray(values); }
  virtual ITovFactoryPtr GetFactory() const = 0;

  // Range-for over the items, each as Item gives it.
  class iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = ITovValuePtr;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = ITovValuePtr;
    iterator(const ITovArray* array, int index) : array_(array), index_(index) {}
    ITovValuePtr operator*() const { return array_->Item(index_); }
    iterator& operator++() {
      ++index_;
      return *this;
    }
    bool operator==(const iterator& other) const { return index_ == other.index_; }

   private:
    const ITovArray* array_;
    int index_;
  };
  iterator begin() const { return iterator(this, 0); }
  iterator end() const { return iterator(this, Length()); }

 protected:
  virtual ITovArrayPtr DoConstructArray() const = 0;
  virtual ITovArrayPtr DoConstructArray(const std::vector<ITovValuePtr>& values) const = 0;
};

class ITovFactory {
 public:
  virtual ~ITovFactory() = default;
  ITovValuePtr CreateValue(std::string text) const { return DoCreateString(std::move(text)); }
  ITovValuePtr CreateValue(const char* text) const { return DoCreateString(text ? text : ""); }
  ITovValuePtr CreateValue(std::int32_t value) const { return DoCreateInt(value); }
  ITovValuePtr CreateValue(float value) const { return DoCreateFloat(value); }
  ITovValuePtr CreateValue(bool value) const { return DoCreateBool(value); }
  virtual ITovObjectPtr CreateObject() const = 0;
  virtual ITovArrayPtr CreateArray() const = 0;
  virtual ITovObjectPtr CreateObjectFromJson(const JsonObjectPtr& json) const = 0;

 protected:
  virtual ITovValuePtr DoCreateString(std::string text) const = 0;
  virtual ITovValuePtr DoCreateInt(std::int32_t value) const = 0;
  virtual ITovValuePtr DoCreateFloat(float value) const = 0;
  virtual ITovValuePtr DoCreateBool(bool value) const = 0;
};

// Path operations on values of either form.
struct ITovValueExtension {
  // Follows the keys through nested objects; null as soon as a value is absent or not an Object.
  static ITovValuePtr GetValueByPath(const ITovValuePtr& value, const std::vector<std::string>& keys);
  // The item when the value is an Array and 0 <= index < Length(); null otherwise.
  static ITovValuePtr GetArrayItem(const ITovValuePtr& value, int index);
};

}  // namespace Engine
