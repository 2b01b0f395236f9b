#include "foundation/json/DataValue.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "platform/Log.h"

namespace Engine {
namespace {

void AppendInteger(std::string& out, std::int64_t value) {
  char buf[24];
  auto result = std::to_chars(buf, buf + sizeof buf, value);
  out.append(buf, result.ptr);
}

std::string IntegerText(std::int64_t value) {
  std::string out;
  AppendInteger(out, value);
  return out;
}

ITovValuePtr Convert(const JsonValue& json, int depth);

DataObjectPtr ConvertObject(const JsonObject* json, int depth) {
  if (depth > TovDataFactory::kMaxDepth) throw std::length_error("TovDataFactory: JSON nested too deeply");
  auto object = std::make_shared<DataObject>(json ? json->Count() : 0);
  if (json) {
    TovMap& map = object->Map();
    for (const auto& [key, value] : *json) map.Set(key, Convert(value, depth + 1));
  }
  return object;
}

ITovValuePtr Convert(const JsonValue& json, int depth) {
  switch (json.Type()) {
    case JsonValueType::String:
      return std::make_shared<DataValue>(json.Str());
    case JsonValueType::Number:
      return std::make_shared<DataValue>(json.Number());
    case JsonValueType::Long:
      return std::make_shared<DataValue>(json.Long());
    case JsonValueType::Ulong:
      // Kind Long holds int64; a larger unsigned number keeps at least its magnitude as a real.
      if (json.Ulong() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        return std::make_shared<DataValue>(static_cast<double>(json.Ulong()));
      return std::make_shared<DataValue>(static_cast<std::int64_t>(json.Ulong()));
    case JsonValueType::Object:
      return std::make_shared<DataValue>(ITovObjectPtr(ConvertObject(json.ObjectPtr(), depth)));
    case JsonValueType::Array: {
      if (depth > TovDataFactory::kMaxDepth) throw std::length_error("TovDataFactory: JSON nested too deeply");
      std::vector<ITovValuePtr> items;
      if (const JsonArray* array = json.ArrayPtr()) {
        items.reserve(array->values.size());
        for (const auto& item : array->values) items.push_back(Convert(item, depth + 1));
      }
      return std::make_shared<DataValue>(ITovArrayPtr(std::make_shared<DataArray>(std::move(items))));
    }
    case JsonValueType::Boolean:
      return std::make_shared<DataValue>(json.Boolean());
    case JsonValueType::Null:
      return nullptr;
  }
  throw std::out_of_range("TovDataFactory.CreateValueFromJson: unknown JSON value type");
}

}  // namespace

// ---- DataValue ----

DataValue::DataValue(std::int64_t value)
    : number_(static_cast<double>(value)), long_(value), type_(TovValueType::Long), digits_(true) {}

std::optional<std::string> DataValue::Str() const {
  if (digits_) return IntegerText(long_);
  return str_;
}

void DataValue::SetLongValue(std::int64_t value) {
  if (digits_) {  // the text keeps the digits of the value it was made from
    str_ = IntegerText(long_);
    digits_ = false;
  }
  long_ = value;
}

DataValue::DataValue(std::vector<std::int8_t> bytes) : type_(TovValueType::Array) {
  std::vector<ITovValuePtr> items;
  items.reserve(bytes.size());
  for (std::int8_t b : bytes) items.push_back(std::make_shared<DataValue>(static_cast<std::int32_t>(b)));
  array_ = std::make_shared<DataArray>(std::move(items));
  bytes_ = std::make_shared<const std::vector<std::int8_t>>(std::move(bytes));
}

DataValue::DataValue(const std::vector<bool>& values) : type_(TovValueType::Array) {
  std::vector<ITovValuePtr> items;
  items.reserve(values.size());
  for (bool b : values) items.push_back(std::make_shared<DataValue>(b));
  array_ = std::make_shared<DataArray>(std::move(items));
}

DataValue::DataValue(const std::vector<std::string>& texts) : type_(TovValueType::Array) {
  std::vector<ITovValuePtr> items;
  items.reserve(texts.size());
  for (const auto& text : texts) items.push_back(std::make_shared<DataValue>(text));
  array_ = std::make_shared<DataArray>(std::move(items));
}

std::int64_t DataValue::RealToLong(double value) {
  if (std::isnan(value)) return 0;
  // Narrowing a double beyond the float range is undefined in C++; such values saturate below anyway.
  double narrowed = std::fabs(value) > std::numeric_limits<float>::max()
                        ? std::copysign(std::numeric_limits<double>::infinity(), value)
                        : static_cast<double>(static_cast<float>(value));
  narrowed = std::nearbyint(narrowed);  // the default rounding mode: halves to even
  constexpr double kMin = std::numeric_limits<std::int32_t>::min();
  constexpr double kMax = std::numeric_limits<std::int32_t>::max();
  if (narrowed <= kMin) return std::numeric_limits<std::int32_t>::min();
  if (narrowed >= kMax) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int64_t>(narrowed);
}

ITovFactoryPtr DataValue::GetFactory() const { return std::make_shared<TovDataFactory>(); }

void DataValue::DoAppendJson(std::string& builder) const {
  switch (type_) {
    case TovValueType::String:
      JsonObject::AppendKeyText(builder, str_ ? std::string_view(*str_) : std::string_view());
      builder += '\n';
      return;
    case TovValueType::Number:
      JsonValue::AppendNumberText(builder, number_);
      return;
    case TovValueType::Long:
    case TovValueType::Ulong:
      AppendInteger(builder, long_);
      return;
    case TovValueType::Object:
      if (obj_) {
        obj_->toJson(builder);
      } else {
        builder += "null";
      }
      return;
    case TovValueType::Array:
      if (const auto* data = dynamic_cast<const DataArray*>(array_.get())) {
        data->AppendJson(builder);
      } else if (array_) {
        builder += "[\n";
        const int length = array_->Length();
        for (int i = 0; i < length; ++i) {
          if (i > 0) builder += ',';
          auto item = array_->Item(i);
          if (item) {
            item->toJson(builder);
          } else {
            builder += "null";
          }
        }
        builder += "]\n";
      } else {
        builder += "null";
      }
      return;
    case TovValueType::Boolean:
      builder += boolean_ ? "\"True\"" : "\"False\"";
      return;
    case TovValueType::Null:
      return;
  }
  throw std::out_of_range("DataValue.toJson: unknown value type");
}

// ---- DataObject ----

void DataObject::Add(std::string key, float value) { map_.Set(std::move(key), std::make_shared<DataValue>(value)); }

void DataObject::DoAddBoolean(std::string key, bool value) {
  map_.Set(std::move(key), std::make_shared<DataValue>(value));
}

std::string DataObject::GetString(std::string_view key) const {
  const ITovValue* value = FindRaw(key);
  if (value == nullptr) return std::string();
  return value->Str().value_or(std::string());
}

ITovArrayPtr DataObject::GetArray(std::string_view key) const {
  const ITovValue* value = FindRaw(key);
  return value ? value->Array() : nullptr;
}

std::int64_t DataObject::GetLong(std::string_view key) const {
  const ITovValue* value = FindRaw(key);
  return value ? value->LongValue() : 0;
}

ITovObjectPtr DataObject::GetObject(std::string_view key) const {
  const ITovValue* value = FindRaw(key);
  return value ? value->Obj() : nullptr;
}

double DataObject::GetNumber(std::string_view key) const {
  const ITovValue* value = FindRaw(key);
  return value ? value->Number() : 0.0;
}

bool DataObject::GetBoolean(std::string_view key) const {
  const ITovValue* value = FindRaw(key);
  return value ? value->Boolean() : false;
}

ITovValuePtr DataObject::ToValue() const {
  return std::make_shared<DataValue>(ITovObjectPtr(std::const_pointer_cast<DataObject>(shared_from_this())));
}

ITovFactoryPtr DataObject::GetFactory() const { return std::make_shared<TovDataFactory>(); }

std::shared_ptr<TovMap> DataObject::GetMap() const {
  // Aliasing: the map shares the object's ownership (or, for an object not held by a shared_ptr, none).
  return std::shared_ptr<TovMap>(weak_from_this().lock(), const_cast<TovMap*>(&map_));
}

std::unique_ptr<ITovObjectEnumerator> DataObject::GetEnumerator() const {
  return std::make_unique<DataObjectEnumerator>(GetMap());
}

void DataObject::DoAppendJson(std::string& builder) const {
  builder += "{\n";
  bool first = true;
  for (const auto& [key, value] : map_) {
    if (!first) builder += ',';
    first = false;
    JsonObject::AppendKeyText(builder, key);
    builder += ':';
    if (value) {
      value->toJson(builder);
    } else {
      platform::Log::Warning("Null value with key: " + key);
      builder += "null";
    }
  }
  builder += "}\n";
}

bool DataObjectEnumerator::MoveNext() {
  if (next_ >= map_->size()) return false;
  ++next_;
  return true;
}

TovEntry DataObjectEnumerator::Current() const {
  const auto& entry = map_->EntryAt(next_ - 1);
  return {entry.first, entry.second};
}

// ---- DataArray ----

ITovValuePtr DataArray::Item(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= values_.size())
    throw std::out_of_range("DataArray.Item: index " + std::to_string(index) + " out of range (length " +
                            std::to_string(values_.size()) + ")");
  return values_[static_cast<std::size_t>(index)];
}

ITovValuePtr DataArray::ToValue() const {
  return std::make_shared<DataValue>(ITovArrayPtr(std::const_pointer_cast<DataArray>(shared_from_this())));
}

ITovFactoryPtr DataArray::GetFactory() const { return std::make_shared<TovDataFactory>(); }

void DataArray::AppendJson(std::string& builder) const {
  builder += "[\n";
  bool first = true;
  for (const auto& item : values_) {
    if (!first) builder += ',';
    first = false;
    if (item) {
      item->toJson(builder);
    } else {
      builder += "null";
    }
  }
  builder += "]\n";
}

// ---- TovDataFactory ----

ITovObjectPtr TovDataFactory::CreateObjectFromJson(const JsonObjectPtr& json) const {
  return ConvertObject(json.get(), 0);
}

ITovValuePtr TovDataFactory::CreateValueFromJson(const JsonValuePtr& json) { return json ? Convert(*json, 0) : nullptr; }

}  // namespace Engine
