#include "foundation/binary/TovSerializer.h"

#include <atomic>
#include <cstdio>

#include "foundation/binary/NetworkDebug.h"
#include "platform/Log.h"

namespace Engine {
namespace {

std::atomic<std::shared_ptr<TovSchemasResponse>>& Registry() {
  static std::atomic<std::shared_ptr<TovSchemasResponse>> registry;
  return registry;
}

std::string SchemaName(const TovSchema& schema) { return schema.name.value_or(std::string()); }

std::string Where(std::string_view fieldName, const TovSchema& parent) {
  std::string text = " for field ";
  text += fieldName;
  text += " in schema ";
  text += SchemaName(parent);
  return text;
}

// The member name a map key value stands for.
std::string KeyText(const ITovValuePtr& key, std::size_t offset) {
  if (key) {
    switch (key->Type()) {
      case TovValueType::String:
      case TovValueType::Long:
      case TovValueType::Boolean:
        if (auto text = key->Str()) return std::move(*text);
        break;
      default:
        break;
    }
  }
  TovByteDecoder::FailAt(std::string("TovSerializer: map key has no text (") +
                             (key ? std::string(ToString(key->Type())) : std::string("no value")) + ")",
                         offset);
}

class Reader {
 public:
  explicit Reader(TovByteDecoder& decoder) : d_(decoder), schemas_(decoder.Schemas().get()) {}

  DataObjectPtr Body(const TovSchemaObject& schema) {
    if (!schema.fields) d_.Fail("TovSerializer: schema " + SchemaName(schema) + " has no field list");
    TovByteDecoder::DepthGuard guard(d_);
    const auto& fields = *schema.fields;
    auto object = std::make_shared<DataObject>(fields.size() + 1);
    TovMap& map = *object->GetMap();
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (d_.GetByte() == 0) continue;
      const TovSchemaField* field = fields[i].get();
      if (field == nullptr)
        d_.Fail("TovSerializer: field " + std::to_string(i) + " of schema " + SchemaName(schema) +
                " is not a field record");
      const std::string& name = field->name ? *field->name : kEmpty;
      map.Set(name, Value(field->type_id, field->isArray, name, schema));
    }
    if (!map.Contains("_t")) map.Set("_t", std::make_shared<DataValue>(schema.name));
    return object;
  }

  ITovValuePtr Value(std::int32_t t, bool isArray, std::string_view fieldName, const TovSchema& parent) {
    for (;;) {
      const std::size_t at = d_.Index();
      if (t >= TovSerializer::SCHEMA_START_ID) {
        const TovSchema* schema = schemas_ ? schemas_->FindSchema(t) : nullptr;
        if (schema == nullptr)
          TovByteDecoder::FailAt("No schema with id: " + std::to_string(t) + " field:" + std::string(fieldName) +
                                     " in schema:" + SchemaName(parent),
                                 at);
        if (const TovSchemaObject* object = schema->AsObject())
          return std::make_shared<DataValue>(ITovObjectPtr(Body(*object)));
        return EnumValue(*schema->AsEnum());
      }
      if (isArray) {
        switch (t) {
          case DataType::BYTE: return std::make_shared<DataValue>(d_.GetSByteArray());
          case DataType::BOOL: return std::make_shared<DataValue>(d_.GetBoolArray());
          case DataType::STRING: return std::make_shared<DataValue>(d_.GetStringArray());
          case DataType::CLASS_ARRAY: return List(fieldName, parent);
          default:
            TovByteDecoder::FailAt("unknown array type_id<" + std::to_string(t) + ">" + Where(fieldName, parent), at);
        }
      }
      switch (t) {
        case DataType::UNKNOWN: return nullptr;
        case DataType::BYTE: return std::make_shared<DataValue>(static_cast<std::int32_t>(d_.GetSByte()));
        case DataType::BOOL: return std::make_shared<DataValue>(d_.GetBool());
        case DataType::SHORT: return std::make_shared<DataValue>(static_cast<std::int32_t>(d_.GetShort()));
        case DataType::INT: return std::make_shared<DataValue>(d_.GetInt());
        case DataType::FLOAT: return std::make_shared<DataValue>(static_cast<double>(d_.GetFloat()));
        case DataType::LONG: return std::make_shared<DataValue>(d_.GetLong());
        case DataType::DOUBLE: return std::make_shared<DataValue>(d_.GetDouble());
        case DataType::CHAR: return std::make_shared<DataValue>(static_cast<std::int32_t>(d_.GetChar()));
        case DataType::STRING: return std::make_shared<DataValue>(d_.GetString());
        case DataType::CLASS:
          // The value carries its own type id; a chain of them costs a loop, not a stack frame each.
          t = d_.GetInt();
          isArray = false;
          continue;
        case DataType::CLASS_ARRAY: return List(fieldName, parent);
        case DataType::MAP: return Map(fieldName, parent);
        default:
          TovByteDecoder::FailAt("unknown non-array type_id<" + std::to_string(t) + ">" + Where(fieldName, parent),
                                 at);
      }
    }
  }

 private:
  ITovValuePtr EnumValue(const TovSchemaEnum& schema) {
    const std::int32_t index = d_.GetInt();
    if (index < 0) return std::make_shared<DataValue>(std::string());
    if (schema.values && static_cast<std::size_t>(index) < schema.values->size())
      return std::make_shared<DataValue>((*schema.values)[static_cast<std::size_t>(index)]);
    const std::string failure = schema.values ? "index out of range (" + std::to_string(schema.values->size()) +
                                                    " values)"
                                              : std::string("the enum has no values");
    platform::Log::Error("TovSerializer.ReadValueByTypeId: reading enum " + std::to_string(index) + " in " +
                         SchemaName(schema) + ". Error: " + failure);
    return nullptr;
  }

  ITovValuePtr List(std::string_view fieldName, const TovSchema& parent) {
    TovByteDecoder::DepthGuard guard(d_);
    const std::size_t n = d_.GetCount(4);  // each element starts with its type id
    std::vector<ITovValuePtr> items;
    items.reserve(n);
    for (std::size_t i = 0; i < n; ++i) items.push_back(Value(d_.GetInt(), false, fieldName, parent));
    return std::make_shared<DataValue>(ITovArrayPtr(std::make_shared<DataArray>(std::move(items))));
  }

  ITovValuePtr Map(std::string_view fieldName, const TovSchema& parent) {
    TovByteDecoder::DepthGuard guard(d_);
    const std::size_t n = d_.GetCount(8);  // each entry holds two type ids
    auto object = std::make_shared<DataObject>(n);
    TovMap& map = *object->GetMap();
    for (std::size_t i = 0; i < n; ++i) {
      const std::size_t keyAt = d_.Index();
      ITovValuePtr key = Value(d_.GetInt(), false, fieldName, parent);
      std::string keyText = KeyText(key, keyAt);
      map.Set(std::move(keyText), Value(d_.GetInt(), false, fieldName, parent));
    }
    return std::make_shared<DataValue>(ITovObjectPtr(std::move(object)));
  }

  static inline const std::string kEmpty;
  TovByteDecoder& d_;
  const TovSchemasResponse* schemas_;
};

void EnsureSchemas(TovByteDecoder& decoder) {
  if (!decoder.Schemas()) decoder.SetSchemas(Registry().load());
}

std::string Hex8(std::uint32_t rgba) {
  char buf[9];
  std::snprintf(buf, sizeof buf, "%08X", rgba);
  return buf;
}

}  // namespace

DataObjectPtr TovSerializer::DeserializeBinary(std::span<const std::uint8_t> bytes) {
  std::shared_ptr<const TovSchemasResponse> schemas = Registry().load();
  if (!schemas) throw TovDecodeError("TovSerializer: no schema set has arrived");
  TovByteDecoder decoder(bytes, schemas);
  const std::int32_t id = decoder.GetInt();
  const TovSchema* schema = schemas->FindSchema(id);
  if (schema == nullptr) throw TovDecodeError("TovSerializer schema with id<" + std::to_string(id) + "> does not exist");
  const TovSchemaObject* object = schema->AsObject();
  if (object == nullptr)
    throw TovDecodeError("TovSerializer schema with id<" + std::to_string(id) + "> is not an object schema");
  DataObjectPtr result = Reader(decoder).Body(*object);
  if (NetworkDebug::Receive()) platform::Log::Info("Received: " + result->toJson());
  return result;
}

DataObjectPtr TovSerializer::DeserializeBinary(std::span<const std::uint8_t> bytes, const TovSchemaObject& schema) {
  TovByteDecoder decoder(bytes, Registry().load());
  return Reader(decoder).Body(schema);
}

DataObjectPtr TovSerializer::DeserializeBinary(TovByteDecoder& decoder, const TovSchemaObject& schema) {
  EnsureSchemas(decoder);
  return Reader(decoder).Body(schema);
}

ITovValuePtr TovSerializer::ReadValueByTypeId(TovByteDecoder& decoder, std::int32_t fieldTypeId, bool fieldIsArray,
                                              std::string_view fieldName, const TovSchema& parentSchema) {
  EnsureSchemas(decoder);
  return Reader(decoder).Value(fieldTypeId, fieldIsArray, fieldName, parentSchema);
}

std::shared_ptr<TovSchemasResponse> TovSerializer::schemaResponse() { return Registry().load(); }

void TovSerializer::SetSchemaResponse(std::shared_ptr<TovSchemasResponse> schemas) {
  Registry().store(std::move(schemas));
}

bool TovSerializer::SerializeSchemas(std::string_view text) {
  auto schemas = TovSchemasResponse::decodeRouter.Deserialize(text);
  if (!schemas) return false;
  SetSchemaResponse(std::move(schemas));
  return true;
}

std::string TovSerializer::ColorString(std::string_view value, std::uint32_t rgba) {
  std::string out = "<color=#" + Hex8(rgba) + ">";
  out += value;
  out += "</color>";
  return out;
}

std::string TovSerializer::GetDebug(std::string_view name, const ITovValuePtr& value) {
  constexpr std::uint32_t kBlue = 0x0000FFFF, kBlack = 0x000000FF, kRed = 0xFF0000FF;
  std::string out = ColorString(name, kBlue);
  if (!value) return out + ": <<null>>";
  out += "(" + ColorString(ToString(value->Type()), kBlack) + "): ";
  auto shown = [](const ITovValuePtr& v) -> std::string {
    if (!v) return "<<null>>";
    if (v->Type() == TovValueType::String) return v->Str().value_or(std::string());
    std::string text = v->toJson();
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
  };
  if (value->Type() == TovValueType::Array && value->Array()) {
    const auto array = value->Array();
    out += ColorString("[" + std::to_string(array->Length()) + "]: ", kBlue);
    for (int i = 0; i < array->Length(); ++i) {
      if (i > 0) out += ", ";
      out += ColorString(shown(array->Item(i)), kRed);
    }
    return out;
  }
  return out + ColorString(shown(value), kRed);
}

}  // namespace Engine
