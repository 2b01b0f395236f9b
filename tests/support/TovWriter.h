#pragma once
// The binary schema format, written: what the server does and the client never needs. Tests (and the
// local server) use it to produce binary answers and pushed frames from JSON trees.
//
//   TovByteWriter  little-endian primitives, for hand-made (also malformed) messages;
//   TovWriter      a JSON tree encoded against a schema set, exactly as the reader reads it back;
//   InferSchemas   a schema set that fits a JSON tree, so any JSON document has a binary twin;
//   BinaryForm     JSON text -> binary message -> the reader's DataObject, in one call.
//
// Every failure to fit a tree to a schema throws std::invalid_argument naming the key and the schema.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/binary/TovSchema.h"
#include "foundation/json/DataValue.h"
#include "foundation/json/ITovValue.h"
#include "foundation/json/JsonValue.h"

namespace testing_support {

class TovByteWriter {
 public:
  TovByteWriter& Byte(std::uint8_t value);
  TovByteWriter& SByte(std::int8_t value) { return Byte(static_cast<std::uint8_t>(value)); }
  TovByteWriter& Bool(bool value) { return Byte(value ? 1 : 0); }
  TovByteWriter& Short(std::int16_t value) { return Little(static_cast<std::uint16_t>(value), 2); }
  TovByteWriter& Int(std::int32_t value) { return Little(static_cast<std::uint32_t>(value), 4); }
  TovByteWriter& Float(float value);
  TovByteWriter& Long(std::int64_t value) { return Little(static_cast<std::uint64_t>(value), 8); }
  TovByteWriter& Double(double value);
  TovByteWriter& Char(char16_t value) { return Little(value, 2); }
  // An int32 byte count, then the bytes as they are.
  TovByteWriter& String(std::string_view utf8);
  TovByteWriter& Raw(const std::vector<std::uint8_t>& bytes);

  const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
  std::size_t Size() const { return bytes_.size(); }

 private:
  TovByteWriter& Little(std::uint64_t value, int count);
  std::vector<std::uint8_t> bytes_;
};

class TovWriter {
 public:
  explicit TovWriter(std::shared_ptr<const Engine::TovSchemasResponse> schemas) : schemas_(std::move(schemas)) {}

  // An object without "_t" inside a list, map or type-91 value is normally written as a map (201); with
  // this on, it is written as the first object schema whose fields cover all its keys, when one does.
  void MatchObjectsByFields(bool on) { matchByFields_ = on; }

  // A whole message: the schema's id, then the object's body.
  std::vector<std::uint8_t> Message(const Engine::JsonObject& object, std::int32_t schemaId) const;
  // The object schema named by the object's "_t".
  std::vector<std::uint8_t> Message(const Engine::JsonObject& object) const;

  // The body: per field a presence byte (0 for a missing key, and for null unless the field's type can say
  // "no value"), then the value. "_t" needs no field (the reader adds the schema's name); any other key
  // without a field throws.
  void Body(TovByteWriter& out, const Engine::JsonObject& object, const Engine::TovSchemaObject& schema) const;
  // One value as the type id (and the array flag) says.
  void Value(TovByteWriter& out, const Engine::JsonValue& value, std::int32_t typeId, bool isArray,
             std::string_view where) const;
  // The type id a value travels under where it carries its own (list elements, map entries, type 91).
  std::int32_t TypeIdOf(const Engine::JsonValue& value) const;

 private:
  const Engine::TovSchemaObject* ObjectSchemaFor(const Engine::JsonObject& object) const;
  std::shared_ptr<const Engine::TovSchemasResponse> schemas_;
  bool matchByFields_ = false;
};

// One object schema per distinct "_t" of the tree (the root without "_t" gets one named ""), ids from
// 1000 in the order first met; its fields are the keys seen under that "_t", in first-met order, typed by
// their values: texts 81, booleans 11, integers 51, reals 61, lists 92, objects with "_t" 91 and objects
// without it (maps and nested records alike) 201; a key whose values differ in kind, or are only null,
// is 91 or 0.
std::shared_ptr<Engine::TovSchemasResponse> InferSchemas(const Engine::JsonObject& root);

// The reader's object for the JSON text: encoded against InferSchemas of the text, decoded against the
// same set (the reader's global registry is left alone). The text must parse.
std::shared_ptr<Engine::DataObject> BinaryForm(std::string_view json);
Engine::ITovObjectPtr BinaryFormObject(std::string_view json);

// Schema records built in code: fields as {name, type id, array flag}.
struct SchemaFieldSpec {
  std::string name;
  std::int32_t typeId = 0;
  bool isArray = false;
};
std::shared_ptr<Engine::TovSchemaObject> MakeObjectSchema(std::int32_t id, std::string name,
                                                          const std::vector<SchemaFieldSpec>& fields);
std::shared_ptr<Engine::TovSchemaEnum> MakeEnumSchema(std::int32_t id, std::string name,
                                                      std::vector<std::string> values);
// The set of the schemas, mapped (a repeated id throws std::invalid_argument).
std::shared_ptr<Engine::TovSchemasResponse> MakeSchemaSet(const std::vector<std::shared_ptr<Engine::TovSchema>>& schemas);

// A schema set from JSON text such as {"schemas":[{"_t":"TovSchemaObject",...}]}; it must be accepted.
std::shared_ptr<Engine::TovSchemasResponse> SchemasFromJson(std::string_view json);

// Installs a schema set as the reader's registry for a scope, and restores the previous one after.
class ScopedSchemas {
 public:
  explicit ScopedSchemas(std::shared_ptr<Engine::TovSchemasResponse> schemas);
  ~ScopedSchemas();
  ScopedSchemas(const ScopedSchemas&) = delete;
  ScopedSchemas& operator=(const ScopedSchemas&) = delete;

 private:
  std::shared_ptr<Engine::TovSchemasResponse> previous_;
};

}  // namespace testing_support
