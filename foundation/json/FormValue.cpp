/*
 * Implements the JSON form of the value interfaces by translating each call into an operation on
 * the JSON tree. A wrapper is made for one read and holds either a node or a shared pointer to a
 * container, so changes made through an object or array wrapper reach the tree, while a FormValue
 * setter replaces just that wrapper's own node. Values coming in go the other way: they are cast
 * back to this form, which throws on null or on another form, and their node is stored. The path
 * helpers at the end use the interfaces alone and so work on either form.
 */
#include "foundation/json/FormValue.h"

#include <stdexcept>
#include <utility>

#include "platform/Log.h"

namespace Engine {
namespace {

// A null pointer fails the cast just as a foreign form does, so both throw. The returned reference
// points into the wrapper and lasts only as long as the wrapper does.
const JsonValue& NodeOf(const ITovValuePtr& value, const char* operation) {
  const auto* form = dynamic_cast<const FormValue*>(value.get());
  if (form == nullptr) throw std::invalid_argument(std::string(operation) + ": the value is not a FormValue");
  return form->GetInternal();
}

}  // namespace

// The cast relies on both enums numbering their kinds alike, so a change to one must be made in
// the other.
std::string_view ToString(TovValueType type) { return ToString(static_cast<JsonValueType>(type)); }

// ---- FormValue ----

FormValue::FormValue(const JsonValuePtr& value) : node_(value ? *value : JsonValue::Missing()) {
  if (!value) platform::Log::Warning("Null value");
}

FormValue::FormValue(const FormObject& object) : node_(object.GetInternal()) {}

FormValue::FormValue(const FormArray& array) : node_(array.GetInternal()) {}

ITovObjectPtr FormValue::Obj() const {
  if (!node_.ObjectPtr()) return nullptr;
  return std::make_shared<FormObject>(node_.Obj());
}

ITovArrayPtr FormValue::Array() const {
  if (!node_.ArrayPtr()) return nullptr;
  return std::make_shared<FormArray>(node_.Array());
}

TovValueType FormValue::Type() const { return FormValueTypeExtension::ToFormValue(node_.Type()); }

ITovFactoryPtr FormValue::GetFactory() const { return std::make_shared<JsonFormFactory>(); }

void FormValue::DoAppendJson(std::string& builder) const {
  node_.AppendTo(builder, 0);  // an empty wrapper prints null
}

void FormValue::SetStr(std::optional<std::string> text) { node_ = JsonValue(text); }
void FormValue::SetNumber(double number) { node_ = JsonValue(number); }
void FormValue::SetBoolean(bool value) { node_ = JsonValue(value); }

void FormValue::SetObj(const ITovObjectPtr& object) {
  const auto* form = dynamic_cast<const FormObject*>(object.get());
  if (form == nullptr) throw std::invalid_argument("FormValue.Obj: the object is not a FormObject");
  // The new node shares the container, so later changes through the given object show here too.
  node_ = JsonValue(form->GetInternal());
}

void FormValue::SetArray(const ITovArrayPtr& array) {
  const auto* form = dynamic_cast<const FormArray*>(array.get());
  if (form == nullptr) throw std::invalid_argument("FormValue.Array: the array is not a FormArray");
  node_ = JsonValue(form->GetInternal());
}

ITovValuePtr FormValue::Parent() const {
  if (!parent_) return nullptr;
  return std::make_shared<FormValue>(*parent_);
}

void FormValue::SetParent(const ITovValuePtr& parent) {
  // Checked before anything else, so a null or foreign parent throws even on an empty wrapper.
  const JsonValue& node = NodeOf(parent, "FormValue.Parent");
  // An empty wrapper takes no parent and leaves parent_ as it was.
  if (node_.IsMissing()) return;
  // Keeps its own JsonValue rather than the parent wrapper, so a later setter call on that wrapper
  // is not seen here. An empty parent clears the link.
  parent_ = node.IsMissing() ? nullptr : std::make_shared<const JsonValue>(node);
}

// ---- FormObject ----

FormObject::FormObject() : obj_(JsonObject::Make()) {}

FormObject::FormObject(JsonObjectPtr json) : obj_(json ? std::move(json) : JsonObject::Make()) {}

ITovValuePtr FormObject::Item(std::string_view key) const {
  const JsonValue* node = obj_->FindValue(key);
  if (!node) return std::make_shared<FormValue>(JsonValuePtr());  // an empty wrapper (and a warning)
  return std::make_shared<FormValue>(*node);
}

void FormObject::SetItem(std::string key, const ITovValuePtr& value) {
  // NodeOf throws before the object is touched, so a bad value leaves the entries unchanged.
  obj_->Add(std::move(key), NodeOf(value, "FormObject.Add"));
}

ITovValuePtr FormObject::Get(std::string_view key) const {
  const JsonValue* node = obj_->FindValue(key);
  // Unlike Item, an absent key gives null and logs nothing.
  if (!node) return nullptr;
  return std::make_shared<FormValue>(*node);
}

ITovArrayPtr FormObject::GetArray(std::string_view key) const {
  auto array = obj_->GetArray(key);
  if (!array) return nullptr;
  return std::make_shared<FormArray>(std::move(array));
}

ITovObjectPtr FormObject::GetObject(std::string_view key) const {
  auto object = obj_->GetObject(key);
  if (!object) return nullptr;
  return std::make_shared<FormObject>(std::move(object));
}

std::shared_ptr<TovMap> FormObject::GetMap() const {
  auto map = std::make_shared<TovMap>();
  map->reserve(obj_->Count());
  // The map is a snapshot: adding or removing its entries leaves the object alone, though nested
  // containers stay shared. Each missing node logs the null-value warning.
  for (const auto& [key, node] : *obj_)
    map->Set(key, node.IsMissing() ? std::make_shared<FormValue>(JsonValuePtr()) : std::make_shared<FormValue>(node));
  return map;
}

ITovValuePtr FormObject::ToValue() const { return std::make_shared<FormValue>(JsonValue(obj_)); }

ITovFactoryPtr FormObject::GetFactory() const { return std::make_shared<JsonFormFactory>(); }

std::unique_ptr<ITovObjectEnumerator> FormObject::GetEnumerator() const {
  return std::make_unique<FormObjEnumerator>(obj_);
}

void FormObject::Add(std::string key, const ITovObjectPtr& value) {
  const auto* form = dynamic_cast<const FormObject*>(value.get());
  if (form == nullptr) throw std::invalid_argument("FormObject.Add: the object is not a FormObject");
  obj_->Add(std::move(key), form->GetInternal());
}

void FormObject::Add(std::string key, const ITovArrayPtr& value) {
  const auto* form = dynamic_cast<const FormArray*>(value.get());
  if (form == nullptr) throw std::invalid_argument("FormObject.Add: the array is not a FormArray");
  obj_->Add(std::move(key), form->GetInternal());
}

// next_ is one past the current entry. With two entries it goes 0, 1, 2, and the third call
// returns false and leaves it at 2. Count is read on each call.
bool FormObjEnumerator::MoveNext() {
  if (next_ >= obj_->Count()) return false;
  ++next_;
  return true;
}

TovEntry FormObjEnumerator::Current() const {
  // Needs a MoveNext that returned true: at next_ 0 the subtraction would wrap to the largest
  // size_t.
  const auto& entry = obj_->values().EntryAt(next_ - 1);
  const JsonValue& node = entry.second;
  if (node.IsMissing()) return {entry.first, std::make_shared<FormValue>(JsonValuePtr())};
  return {entry.first, std::make_shared<FormValue>(node)};
}

// ---- FormArray ----

FormArray::FormArray() : arr_(JsonArray::Make()) {}

FormArray::FormArray(JsonArrayPtr json) : arr_(json ? std::move(json) : JsonArray::Make()) {}

ITovValuePtr FormArray::Item(int index) const {
  const JsonValue& node = std::as_const(*arr_)[index];  // a read: the document may still go at once
  // A missing item reads as null, where FormObject::Item gives an empty wrapper.
  if (node.IsMissing()) return nullptr;
  return std::make_shared<FormValue>(node);
}

// The reference from NodeOf lies in the wrapper, not in the array's storage, so growth during
// push_back cannot invalidate it.
void FormArray::Add(const ITovValuePtr& value) { arr_->values.push_back(NodeOf(value, "FormArray.Add")); }

ITovValuePtr FormArray::ToValue() const { return std::make_shared<FormValue>(JsonValue(arr_)); }

ITovFactoryPtr FormArray::GetFactory() const { return std::make_shared<JsonFormFactory>(); }

void FormArray::SetItem(int index, const ITovValuePtr& value) {
  (*arr_)[index] = NodeOf(value, "FormArray.Item");
}

ITovArrayPtr FormArray::DoConstructArray() const { return std::make_shared<FormArray>(); }

ITovArrayPtr FormArray::DoConstructArray(const std::vector<ITovValuePtr>& values) const {
  auto array = std::make_shared<FormArray>();
  // Goes through Add, so one null or foreign value throws and the partly filled array is dropped.
  for (const auto& value : values) array->Add(value);
  return array;
}

// ---- JsonFormFactory ----

ITovObjectPtr JsonFormFactory::CreateObject() const { return std::make_shared<FormObject>(); }
ITovArrayPtr JsonFormFactory::CreateArray() const { return std::make_shared<FormArray>(); }
ITovObjectPtr JsonFormFactory::CreateObjectFromJson(const JsonObjectPtr& json) const {
  return std::make_shared<FormObject>(json);
}
ITovValuePtr JsonFormFactory::DoCreateString(std::string text) const {
  return std::make_shared<FormValue>(JsonValue(text));
}
ITovValuePtr JsonFormFactory::DoCreateInt(std::int32_t value) const {
  return std::make_shared<FormValue>(JsonValue(static_cast<std::int64_t>(value)));
}
ITovValuePtr JsonFormFactory::DoCreateFloat(float value) const {
  // Widening keeps the float's rounding: 0.1f is stored as about 0.10000000149, not 0.1.
  return std::make_shared<FormValue>(JsonValue(static_cast<double>(value)));
}
ITovValuePtr JsonFormFactory::DoCreateBool(bool value) const { return std::make_shared<FormValue>(JsonValue(value)); }

// ---- ITovValueExtension ----

ITovValuePtr ITovValueExtension::GetValueByPath(const ITovValuePtr& value, const std::vector<std::string>& keys) {
  // With no keys the value itself comes back, even a null one. For keys a, b on {"a":{"b":5}} the
  // first pass reaches the inner object and the second the 5; the last value may be of any kind,
  // since the check guards only a further descent.
  ITovValuePtr current = value;
  for (const auto& key : keys) {
    if (!current || current->Type() != TovValueType::Object) return nullptr;
    auto object = current->Obj();
    if (!object) return nullptr;
    // Get rather than Item, because Item of an absent JSON key would give an empty wrapper and a
    // warning instead of null.
    current = object->Get(key);
  }
  return current;
}

ITovValuePtr ITovValueExtension::GetArrayItem(const ITovValuePtr& value, int index) {
  if (!value || value->Type() != TovValueType::Array) return nullptr;
  auto array = value->Array();
  // Item treats a bad index as the caller's error, so it is filtered here: with length 3, indexes
  // 0 to 2 pass, while -1 and 3 give null.
  if (!array || index < 0 || index >= array->Length()) return nullptr;
  return array->Item(index);
}

}  // namespace Engine
