#pragma once
// The schemas of the binary format, which the server sends as JSON (the task TaskUpdateSchemas, member
// "schemas"). A binary message names no fields and no types: it is read against these records. Type ids
// below TovSerializer::SCHEMA_START_ID are built-in types (DataType); ids from it up name schemas.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "foundation/wire/Wire.h"
#include "foundation/binary/DecodeRouter.h"
#include "foundation/binary/Deserializable.h"
#include "foundation/core/TypeName.h"
#include "foundation/json/ITovValue.h"
#include "foundation/json/JsonValue.h"

namespace Engine {

// The type ids of the format. The reader understands 0, 1, 11, 21, 31, 41, 51, 61, 71, 81, 91, 92 and 201
// (and the array flag on 1, 11, 81, 92); the other variants are named here but unknown to it.
struct DataType {
  static constexpr std::int32_t UNKNOWN = 0;
  static constexpr std::int32_t BYTE = 1, BYTE_ARRAY = 2, BYTE_NULLABLE = 3, BYTE_ARRAY_NULLABLE = 4;
  static constexpr std::int32_t BOOL = 11, BOOL_ARRAY = 12, BOOL_NULLABLE = 13, BOOL_ARRAY_NULLABLE = 14;
  static constexpr std::int32_t SHORT = 21, SHORT_ARRAY = 22, SHORT_NULLABLE = 23, SHORT_ARRAY_NULLABLE = 24;
  static constexpr std::int32_t INT = 31, INT_ARRAY = 32, INT_NULLABLE = 33, INT_ARRAY_NULLABLE = 34;
  static constexpr std::int32_t FLOAT = 41, FLOAT_ARRAY = 42, FLOAT_NULLABLE = 43, FLOAT_ARRAY_NULLABLE = 44;
  static constexpr std::int32_t LONG = 51, LONG_ARRAY = 52, LONG_NULLABLE = 53, LONG_ARRAY_NULLABLE = 54;
  static constexpr std::int32_t DOUBLE = 61, DOUBLE_ARRAY = 62, DOUBLE_NULLABLE = 63, DOUBLE_ARRAY_NULLABLE = 64;
  static constexpr std::int32_t CHAR = 71, CHAR_ARRAY = 72, CHAR_NULLABLE = 73, CHAR_ARRAY_NULLABLE = 74;
  static constexpr std::int32_t STRING = 81, STRING_ARRAY = 82;
  static constexpr std::int32_t CLASS = 91, CLASS_ARRAY = 92;
  static constexpr std::int32_t ENUM = 101;
  static constexpr std::int32_t MAP = 201;

  // The constant's name ("INT_ARRAY"); "UNKNOWN" for a value not listed.
  static std::string_view GetName(std::int32_t value);
};

class TovSchemaObject;
class TovSchemaEnum;

class TovSchema : public TypedObject {
 public:
  ENGINE_TYPE_NAME(TovSchema)

  std::int32_t type_id = 0;
  Wire::Text _t;    // the record's own type key as received
  Wire::Text name;  // the described class; decoded objects take it as their "_t"
  WIRE_FIELDS(TovSchema, type_id, _t, name)

  virtual JsonObjectPtr SerializeJson() const = 0;
  virtual std::string Serialize() const = 0;

  // The kind without a cast (the reader asks this for every nested value).
  virtual const TovSchemaObject* AsObject() const { return nullptr; }
  virtual const TovSchemaEnum* AsEnum() const { return nullptr; }

  // Null for a null source; otherwise the schema kind named by "_t" (AutoJsonDecoderSkarde), or null when
  // the record names no schema kind.
  static std::shared_ptr<TovSchema> DeserializeJson(const ITovObjectPtr& source);
  static constexpr DecodeRouter<TovSchema> decodeRouter{&TovSchema::DeserializeJson};
};

class TovSchemaField {
 public:
  Wire::Text name = std::string();
  Wire::Text type_name = std::string();  // descriptive; the reader never consults it
  std::int32_t type_id = 0;
  bool isArray = false;
  WIRE_FIELDS(TovSchemaField, name, type_name, type_id, isArray)

  static std::shared_ptr<TovSchemaField> DeserializeJson(const ITovObjectPtr& source);
  JsonObjectPtr SerializeJson() const;
  std::string Serialize() const;
};

class TovSchemaObject final : public TovSchema {
 public:
  ENGINE_TYPE_NAME(TovSchemaObject)

  Wire::List<std::shared_ptr<TovSchemaField>> fields;  // null when the record has no "fields"
  WIRE_FIELDS_OF(TovSchemaObject, TovSchema, fields)

  const TovSchemaObject* AsObject() const override { return this; }
  static std::shared_ptr<TovSchemaObject> DeserializeJson(const ITovObjectPtr& source);
  JsonObjectPtr SerializeJson() const override;
  std::string Serialize() const override;
};

class TovSchemaEnum final : public TovSchema {
 public:
  ENGINE_TYPE_NAME(TovSchemaEnum)

  Wire::List<std::string> values;  // a name's position is its index on the wire; null without "values"
  WIRE_FIELDS_OF(TovSchemaEnum, TovSchema, values)

  const TovSchemaEnum* AsEnum() const override { return this; }
  static std::shared_ptr<TovSchemaEnum> DeserializeJson(const ITovObjectPtr& source);
  JsonObjectPtr SerializeJson() const override;
  std::string Serialize() const override;
};

// One schema set, and once read, the registry of its schemas by type id. A set that has been installed as
// the reader's registry is read from several threads and must not change any more.
class TovSchemasResponse : public TypedObject, public Deserializable<TovSchemasResponse> {
 public:
  ENGINE_TYPE_NAME(TovSchemasResponse)

  std::int32_t version = 0;  // kept and written back, never consulted
  Wire::List<std::shared_ptr<TovSchema>> schemas = Wire::NewList<std::shared_ptr<TovSchema>>();
  WIRE_FIELDS(TovSchemasResponse, version, schemas)

  // Null for a null source. A set with two schemas of one type_id, or with an entry that is no schema, is
  // refused as a whole: logged, and null.
  static std::shared_ptr<TovSchemasResponse> DeserializeJson(const ITovObjectPtr& source);
  static constexpr DecodeRouter<TovSchemasResponse> decodeRouter{&TovSchemasResponse::DeserializeJson};
  // Maps every entry of `schemas`; throws std::invalid_argument on a repeated type_id or a non-schema.
  void OnDeserialized();

  bool ContainsSchema(std::int32_t id) const { return _schemas.find(id) != _schemas.end(); }
  std::shared_ptr<TovSchema> GetSchema(std::int32_t id) const;
  bool GetSchema(std::int32_t id, std::shared_ptr<TovSchema>& schema) const;
  // The reader's look-up, without touching reference counts.
  const TovSchema* FindSchema(std::int32_t id) const {
    auto it = _schemas.find(id);
    return it == _schemas.end() ? nullptr : it->second.get();
  }
  // Maps the schema under its type_id; an id already mapped throws std::invalid_argument.
  void AddSchema(const std::shared_ptr<TovSchemaEnum>& schema) { Map(schema); }
  void AddSchema(const std::shared_ptr<TovSchemaObject>& schema) { Map(schema); }
  // Empties the map; the list stays.
  void ClearSchemas();
  // The mapped schemas of one kind, in the order they were mapped.
  std::vector<std::shared_ptr<TovSchemaEnum>> GetAllEnumSchemas() const;
  std::vector<std::shared_ptr<TovSchemaObject>> GetAllObjectSchemas() const;

  JsonObjectPtr SerializeJson() const;
  std::string Serialize() const;

 private:
  void Map(const std::shared_ptr<TovSchema>& schema);

  std::unordered_map<std::int32_t, std::shared_ptr<TovSchema>> _schemas;
  std::vector<std::shared_ptr<TovSchema>> mapOrder_;
};

// Two records of the format's vocabulary that the reader does not use.
struct TovEnum {
  std::string name;
  std::int32_t index = 0;
  TovEnum(std::string name, std::int32_t index) : name(std::move(name)), index(index) {}
};

class SchemaElement {
 public:
  std::string name;
  std::int32_t type_id = 0;
};

}  // namespace Engine

// The decoder entries of the binary format: TovSchemaObject, TovSchemaEnum, TovSchemasResponse (schemas
// and sets) and TaskUpdateSchemas (tasks).
void RegisterBinarySchemaDecoders();
