#pragma once
// The JSON-backed form of the value interfaces: wrappers that share the containers of the JSON tree (two
// wrappers of one object see each other's changes; a wrapper never copies the tree). A value wrapper holds
// its value itself (a number, a text, or a shared container). Every read of Obj, Array, Item, Get,
// GetObject, GetArray and every enumeration step makes a new wrapper.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/json/ITovValue.h"
#include "foundation/json/JsonValue.h"

namespace Engine {

class FormObject;
class FormArray;

class FormValue final : public ITovValue {
 public:
  // Wraps the node; a null node logs the warning "Null value" and gives an empty wrapper, which answers
  // kind Null and zero values.
  explicit FormValue(const JsonValuePtr& value);
  // Around a value of a tree (its containers shared).
  explicit FormValue(JsonValue value) : node_(std::move(value)) {}
  // A new Object / Array node for the wrapper's JSON object / array (shared).
  explicit FormValue(const FormObject& object);
  explicit FormValue(const FormArray& array);

  bool Boolean() const override { return node_.Boolean(); }
  double Number() const override { return node_.Number(); }
  ITovObjectPtr Obj() const override;
  ITovArrayPtr Array() const override;
  std::optional<std::string> Str() const override { return node_.Str(); }
  std::int64_t LongValue() const override { return node_.Long(); }
  TovBytes Bytes() const override { return bytes_; }
  TovValueType Type() const override;
  ITovFactoryPtr GetFactory() const override;

  // Setters replace the wrapped value by a new value of that kind; the tree the old value sits in is unchanged.
  void SetStr(std::optional<std::string> text);
  void SetNumber(double number);
  void SetBoolean(bool value);
  void SetObj(const ITovObjectPtr& object);  // must be a FormObject
  void SetArray(const ITovArrayPtr& array);  // must be a FormArray
  // A new wrapper around the parent value set on this wrapper; null when there is none.
  ITovValuePtr Parent() const;
  void SetParent(const ITovValuePtr& parent);  // must be a FormValue

  // The wrapped value; JsonValue::Missing() for an empty wrapper.
  const JsonValue& GetInternal() const { return node_; }
  bool IsEmpty() const { return node_.IsMissing(); }

 protected:
  void DoAppendJson(std::string& builder) const override;

 private:
  JsonValue node_;
  std::shared_ptr<const JsonValue> parent_;
  TovBytes bytes_;  // never set by this form
};

class FormObject final : public ITovObject {
 public:
  FormObject();                             // around a new empty JSON object
  explicit FormObject(JsonObjectPtr json);  // shares the object (a null one: a new empty object)

  ITovValuePtr Item(std::string_view key) const override;
  void SetItem(std::string key, const ITovValuePtr& value) override;
  bool Remove(std::string_view key) override { return obj_->Remove(key); }
  ITovValuePtr Get(std::string_view key) const override;
  std::string GetString(std::string_view key) const override { return obj_->GetString(key); }
  ITovArrayPtr GetArray(std::string_view key) const override;
  ITovValuePtr GetValue(std::string_view key) const override { return Get(key); }
  std::int64_t GetLong(std::string_view key) const override { return obj_->GetLong(key); }
  ITovObjectPtr GetObject(std::string_view key) const override;
  double GetNumber(std::string_view key) const override { return obj_->GetNumber(key); }
  bool GetBoolean(std::string_view key) const override { return obj_->GetBoolean(key); }
  bool ContainsKey(std::string_view key) const override { return obj_->ContainsKey(key); }
  std::shared_ptr<TovMap> GetMap() const override;
  ITovValuePtr ToValue() const override;
  ITovFactoryPtr GetFactory() const override;
  std::unique_ptr<ITovObjectEnumerator> GetEnumerator() const override;

  // Outside the interface; every Add replaces a present key's node in its place.
  using ITovObject::Add;
  void Add(std::string key, const ITovObjectPtr& value);  // must be a FormObject; its object is shared
  void Add(std::string key, const ITovArrayPtr& value);   // must be a FormArray
  void Add(std::string key, std::int32_t value) { obj_->Add(std::move(key), value); }
  void Add(std::string key, std::int64_t value) { obj_->Add(std::move(key), value); }
  void Add(std::string key, float value) { obj_->Add(std::move(key), value); }
  void Add(std::string key, double value) { obj_->Add(std::move(key), value); }
  void Add(std::string key, std::string value) { obj_->Add(std::move(key), std::move(value)); }
  void Add(std::string key, const char* value) { obj_->Add(std::move(key), std::string(value ? value : "")); }
  void Clear() { obj_->Clear(); }
  std::uint64_t GetUlong(std::string_view key) const { return obj_->GetUlong(key); }
  std::array<float, 2> GetVector2(std::string_view key) const { return obj_->GetVector2(key); }
  std::array<float, 3> GetVector3(std::string_view key) const { return obj_->GetVector3(key); }
  const JsonObjectPtr& GetInternal() const { return obj_; }

 protected:
  void DoAddValue(std::string key, const ITovValuePtr& value) override { SetItem(std::move(key), value); }
  void DoAddBoolean(std::string key, bool value) override { obj_->Add(std::move(key), value); }
  void DoAppendJson(std::string& builder) const override { obj_->AppendTo(builder, 0); }

 private:
  JsonObjectPtr obj_;
};

// Turns each (key, node) of a JSON object into (key, new FormValue).
class FormObjEnumerator final : public ITovObjectEnumerator {
 public:
  explicit FormObjEnumerator(JsonObjectPtr obj) : obj_(std::move(obj)) {}
  bool MoveNext() override;
  TovEntry Current() const override;

 private:
  JsonObjectPtr obj_;  // keeps the object alive while enumerating
  std::size_t next_ = 0;
};

class FormArray final : public ITovArray {
 public:
  FormArray();                            // around a new empty JSON array
  explicit FormArray(JsonArrayPtr json);  // shares the array (a null one: a new empty array)

  int Length() const override { return arr_->Length(); }
  ITovValuePtr Item(int index) const override;
  void Add(const ITovValuePtr& value) override;
  ITovValuePtr ToValue() const override;
  ITovFactoryPtr GetFactory() const override;

  // Outside the interface.
  void SetItem(int index, const ITovValuePtr& value);  // must be a FormValue
  void Clear() { arr_->Clear(); }
  void Remove(int index) { arr_->Remove(index); }
  const JsonArrayPtr& GetInternal() const { return arr_; }

 protected:
  ITovArrayPtr DoConstructArray() const override;
  ITovArrayPtr DoConstructArray(const std::vector<ITovValuePtr>& values) const override;

 private:
  JsonArrayPtr arr_;
};

class JsonFormFactory final : public ITovFactory {
 public:
  ITovObjectPtr CreateObject() const override;
  ITovArrayPtr CreateArray() const override;
  // Around the given object itself (shared, not copied).
  ITovObjectPtr CreateObjectFromJson(const JsonObjectPtr& json) const override;

 protected:
  ITovValuePtr DoCreateString(std::string text) const override;
  ITovValuePtr DoCreateInt(std::int32_t value) const override;  // a Long node through the int64 conversion
  ITovValuePtr DoCreateFloat(float value) const override;       // the float widened to double
  ITovValuePtr DoCreateBool(bool value) const override;
};

struct FormValueTypeExtension {
  static TovValueType ToFormValue(JsonValueType type) { return static_cast<TovValueType>(type); }
  static JsonValueType ToJson(TovValueType type) { return static_cast<JsonValueType>(type); }
};

}  // namespace Engine
