/*
 * Writes JSON objects in the Tov binary form, so that tests can feed the real decoder. TovWriter
 * walks an object along its schema: Message writes the schema id, Body the fields, and Value each
 * value, calling Body again for nested objects. TovByteWriter below it lays out the bytes. Schemas
 * come from the Make functions, from JSON text, or from InferSchemas, which derives them from the
 * data; BinaryForm chains inference, writing and decoding. Data that does not fit its schema
 * throws std::invalid_argument.
 */
#include "tests/support/TovWriter.h"

#include <bit>
#include <limits>
#include <map>
#include <stdexcept>

#include "foundation/binary/TovSerializer.h"
#include "foundation/json/FormValue.h"

namespace testing_support {

using Engine::DataType;
using Engine::JsonObject;
using Engine::JsonValue;
using Engine::JsonValue;
using Engine::JsonValueType;
using Engine::TovSchemaObject;

namespace {

// Marked noreturn so that the helpers below may end in a refusal without returning a value. The
// place reads like "Schema.field", which leads to the offending entry in the test data.
[[noreturn]] void Refuse(std::string_view where, const std::string& what) {
  throw std::invalid_argument("TovWriter: " + std::string(where) + ": " + what);
}

bool IsNull(const JsonValue& value) { return value.Type() == JsonValueType::Null; }

std::int64_t Integer(const JsonValue& value, std::string_view where) {
  switch (value.Type()) {
    case JsonValueType::Long:
    case JsonValueType::Ulong:
      return value.Long();
    case JsonValueType::Number:
      // A floating-point number passes only when it is whole: 3.0 gives 3, while 2.5 is refused
      // rather than cut off.
      if (value.Number() == static_cast<double>(static_cast<std::int64_t>(value.Number())))
        return static_cast<std::int64_t>(value.Number());
      break;
    default:
      break;
  }
  Refuse(where, "not an integer");
}

double Real(const JsonValue& value, std::string_view where) {
  switch (value.Type()) {
    case JsonValueType::Long:
    case JsonValueType::Ulong:
    case JsonValueType::Number:
      return value.Number();
    default:
      Refuse(where, "not a number");
  }
}

std::string_view Text(const JsonValue& value, std::string_view where) {
  if (!value.HasStr()) Refuse(where, "not a text");
  return value.StrView();
}

// Checks the type tag and the pointer, because a value tagged as an array may hold none and the
// result is dereferenced.
const Engine::JsonArray& ArrayOf(const JsonValue& value, std::string_view where) {
  if (value.Type() != JsonValueType::Array || !value.Array()) Refuse(where, "not a list");
  return *value.ArrayPtr();
}

const JsonObject& ObjectOf(const JsonValue& value, std::string_view where) {
  if (value.Type() != JsonValueType::Object || !value.Obj()) Refuse(where, "not an object");
  return *value.ObjectPtr();
}

// Answers "" both for a missing "_t" and for an empty one; HasTypeKey tells the two apart.
std::string TypeKey(const JsonObject& object) {
  const JsonValue* t = object.FindValue("_t");
  return t && t->Type() == JsonValueType::String && t->Str() ? *t->Str() : std::string();
}

bool HasTypeKey(const JsonObject& object) {
  const JsonValue* t = object.FindValue("_t");
  return t && t->Type() == JsonValueType::String && t->Str();
}

}  // namespace

// ---- TovByteWriter ----

TovByteWriter& TovByteWriter::Byte(std::uint8_t value) {
  bytes_.push_back(value);
  return *this;
}

// Writes the lowest byte first: 0x1234 with count 2 becomes 34 12.
TovByteWriter& TovByteWriter::Little(std::uint64_t value, int count) {
  for (int i = 0; i < count; ++i) bytes_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  return *this;
}

// The bit pattern is written unchanged, so NaN and negative zero keep their exact bits.
TovByteWriter& TovByteWriter::Float(float value) { return Little(std::bit_cast<std::uint32_t>(value), 4); }
TovByteWriter& TovByteWriter::Double(double value) { return Little(std::bit_cast<std::uint64_t>(value), 8); }

// The length prefix counts bytes, not characters: a single "é" in UTF-8 is written as length 2
// followed by C3 A9.
TovByteWriter& TovByteWriter::String(std::string_view utf8) {
  Int(static_cast<std::int32_t>(utf8.size()));
  bytes_.insert(bytes_.end(), utf8.begin(), utf8.end());
  return *this;
}

TovByteWriter& TovByteWriter::Raw(const std::vector<std::uint8_t>& bytes) {
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  return *this;
}

// ---- TovWriter ----

std::vector<std::uint8_t> TovWriter::Message(const JsonObject& object, std::int32_t schemaId) const {
  // The id goes ahead of the body so that the reader can find the schema first; BinaryForm reads
  // it back in just that way.
  const Engine::TovSchema* schema = schemas_->FindSchema(schemaId);
  if (!schema || !schema->AsObject()) Refuse("message", "no object schema " + std::to_string(schemaId));
  TovByteWriter out;
  out.Int(schemaId);
  Body(out, object, *schema->AsObject());
  return out.Bytes();
}

std::vector<std::uint8_t> TovWriter::Message(const JsonObject& object) const {
  const std::string name = TypeKey(object);
  // An object without "_t" searches for the empty name, which finds a schema that is unnamed or
  // named "", such as the one InferSchemas makes for an untyped root. The first match wins.
  for (const auto& schema : schemas_->GetAllObjectSchemas())
    if (schema->name.value_or(std::string()) == name) return Message(object, schema->type_id);
  Refuse("message", "no object schema named \"" + name + "\"");
}

void TovWriter::Body(TovByteWriter& out, const JsonObject& object, const TovSchemaObject& schema) const {
  const std::string schemaName = schema.name.value_or(std::string());
  if (!schema.fields) Refuse(schemaName, "the schema has no field list");
  // The schema's field order decides the layout, not the order of keys in the object. Names are
  // not written, so the reader has to walk the same schema. Each field starts with a presence
  // byte, 0 for absent or 1 for a value that follows.
  for (const auto& field : *schema.fields) {
    const std::string name = field->name.value_or(std::string());
    const JsonValue* found = object.FindValue(name);
    if (!found) {
      out.Byte(0);
      continue;
    }
    const JsonValue& value = *found;
    // These two types can express null themselves, so a null there counts as present: a CLASS
    // field writes 1 and then the type id UNKNOWN, an UNKNOWN field just 1. In other fields null
    // is written like a missing key.
    const bool canSayNothing = !field->isArray && (field->type_id == DataType::UNKNOWN || field->type_id == DataType::CLASS);
    if (IsNull(value) && !canSayNothing) {
      out.Byte(0);
      continue;
    }
    out.Byte(1);
    Value(out, value, field->type_id, field->isArray, schemaName + "." + name);
  }
  // A second pass over the object's own keys, so that a misspelt key in test data fails loudly
  // instead of being left out of the bytes. "_t" is exempt because the schema id already carries
  // it.
  for (const auto& [key, value] : object) {
    if (key == "_t") continue;
    bool known = false;
    for (const auto& field : *schema.fields) known = known || field->name == key;
    if (!known) Refuse(schemaName, "key \"" + key + "\" has no field");
  }
}

// Writes only the value's content for type t; a type id, where the format wants one, has been
// written by the caller. Schema ids are handled first, then typed arrays, then the built-in types.
void TovWriter::Value(TovByteWriter& out, const JsonValue& value, std::int32_t t, bool isArray,
                      std::string_view where) const {
  if (t >= Engine::TovSerializer::SCHEMA_START_ID) {
    const Engine::TovSchema* schema = schemas_->FindSchema(t);
    if (!schema) Refuse(where, "no schema " + std::to_string(t));
    if (const auto* object = schema->AsObject()) {
      Body(out, ObjectOf(value, where), *object);
      return;
    }
    const std::string name(Text(value, where));
    // An enum value travels as its position in the list: with values A, B, C the text "B" is
    // written as 1.
    const auto& values = schema->AsEnum()->values;
    if (values) {
      for (std::size_t i = 0; i < values->size(); ++i)
        if ((*values)[i] == name) {
          out.Int(static_cast<std::int32_t>(i));
          return;
        }
    }
    // Reached only when the list has no empty entry of its own; the empty text then stands for no
    // value and is written as -1.
    if (name.empty()) {
      out.Int(-1);
      return;
    }
    Refuse(where, "\"" + name + "\" is no value of the enum");
  }
  // A typed array is its length followed by bare items without type ids or presence bytes, which
  // is why a null item cannot be expressed. CLASS_ARRAY is left to the switch below, since its
  // items carry their own ids.
  if (isArray && t != DataType::CLASS_ARRAY) {
    const auto& array = ArrayOf(value, where);
    out.Int(array.Length());
    for (const auto& item : array) {
      if (IsNull(item)) Refuse(where, "a null item in a typed array");
      switch (t) {
        case DataType::BYTE: out.SByte(static_cast<std::int8_t>(Integer(item, where))); break;
        case DataType::BOOL: out.Bool(item.Boolean()); break;
        case DataType::STRING: out.String(Text(item, where)); break;
        default: Refuse(where, "type id " + std::to_string(t) + " has no array form");
      }
    }
    return;
  }
  switch (t) {
    case DataType::UNKNOWN:
      if (!IsNull(value)) Refuse(where, "type id 0 holds no value");
      return;
    case DataType::BYTE: out.SByte(static_cast<std::int8_t>(Integer(value, where))); return;
    case DataType::BOOL:
      if (value.Type() != JsonValueType::Boolean) Refuse(where, "not a boolean");
      out.Bool(value.Boolean());
      return;
    case DataType::SHORT: out.Short(static_cast<std::int16_t>(Integer(value, where))); return;
    case DataType::INT: out.Int(static_cast<std::int32_t>(Integer(value, where))); return;
    case DataType::FLOAT: out.Float(static_cast<float>(Real(value, where))); return;
    case DataType::LONG: out.Long(Integer(value, where)); return;
    case DataType::DOUBLE: out.Double(Real(value, where)); return;
    case DataType::CHAR: out.Char(static_cast<char16_t>(Integer(value, where))); return;
    case DataType::STRING: out.String(Text(value, where)); return;
    // The value names its own type here: its id comes first, then its content. TypeIdOf never
    // answers CLASS, so the nested call does not come back to this case with the same value.
    case DataType::CLASS: {
      const std::int32_t id = TypeIdOf(value);
      out.Int(id);
      Value(out, value, id, false, where);
      return;
    }
    case DataType::CLASS_ARRAY: {
      const auto& array = ArrayOf(value, where);
      out.Int(array.Length());
      for (const auto& item : array) {
        // Each item brings its own type id, so one list may mix types, and a null item is just the
        // id UNKNOWN with nothing after it.
        const std::int32_t id = TypeIdOf(item);
        out.Int(id);
        Value(out, item, id, false, where);
      }
      return;
    }
    // Keys carry a type id as well as values: {"a": 1} becomes count 1, STRING, "a", INT, 1. The
    // key is added to the place, so a refusal deep inside a map names the full path.
    case DataType::MAP: {
      const auto& object = ObjectOf(value, where);
      out.Int(static_cast<std::int32_t>(object.Count()));
      for (const auto& [key, item] : object) {
        out.Int(DataType::STRING).String(key);
        const std::int32_t id = TypeIdOf(item);
        out.Int(id);
        Value(out, item, id, false, std::string(where) + "." + key);
      }
      return;
    }
    default:
      Refuse(where, "type id " + std::to_string(t) + " cannot be written");
  }
}

std::int32_t TovWriter::TypeIdOf(const JsonValue& value) const {
  if (IsNull(value)) return DataType::UNKNOWN;
  switch (value.Type()) {
    case JsonValueType::String: return DataType::STRING;
    case JsonValueType::Boolean: return DataType::BOOL;
    // Picks the narrower type when the value fits: 2147483647 is an INT, 2147483648 a LONG.
    case JsonValueType::Long:
      return value.Long() >= std::numeric_limits<std::int32_t>::min() &&
                     value.Long() <= std::numeric_limits<std::int32_t>::max()
                 ? DataType::INT
                 : DataType::LONG;
    case JsonValueType::Ulong: return DataType::LONG;
    case JsonValueType::Number: return DataType::DOUBLE;
    case JsonValueType::Array: return DataType::CLASS_ARRAY;
    case JsonValueType::Object:
      // An object without a matching schema falls back to MAP, where even its "_t" is written as
      // an ordinary entry.
      if (const TovSchemaObject* schema = value.Obj() ? ObjectSchemaFor(*value.ObjectPtr()) : nullptr) return schema->type_id;
      return DataType::MAP;
    default: return DataType::UNKNOWN;
  }
}

// An object that names its type is matched by that name alone; an unknown name answers null and
// does not go on to the match by fields.
const TovSchemaObject* TovWriter::ObjectSchemaFor(const JsonObject& object) const {
  if (HasTypeKey(object)) {
    const std::string name = TypeKey(object);
    for (const auto& schema : schemas_->GetAllObjectSchemas())
      if (schema->name == name) return schema.get();
    return nullptr;
  }
  if (!matchByFields_) return nullptr;
  // Takes the first schema that has a field for every key of the object. Fields the object lacks
  // do not matter, since Body writes them as absent, so an empty object matches the first schema
  // with a field list.
  for (const auto& schema : schemas_->GetAllObjectSchemas()) {
    if (!schema->fields) continue;
    bool covered = true;
    for (const auto& [key, item] : object) {
      bool found = false;
      for (const auto& field : *schema->fields) found = found || field->name == key;
      covered = covered && found;
    }
    if (covered) return schema.get();
  }
  return nullptr;
}

// ---- InferSchemas ----

namespace {

// Fields stay in the order they were first met, which becomes the order of the written bytes.
struct Inferred {
  std::string name;
  std::vector<std::pair<std::string, std::int32_t>> fields;
};

// Whole numbers are LONG whatever their size, unlike in TypeIdOf, because the field must also hold
// larger values from other objects of the same type. A typed object gives CLASS, so its own schema
// id is written beside it.
std::int32_t KindOf(const JsonValue& value) {
  if (IsNull(value)) return DataType::UNKNOWN;
  switch (value.Type()) {
    case JsonValueType::String: return DataType::STRING;
    case JsonValueType::Boolean: return DataType::BOOL;
    case JsonValueType::Long:
    case JsonValueType::Ulong: return DataType::LONG;
    case JsonValueType::Number: return DataType::DOUBLE;
    case JsonValueType::Array: return DataType::CLASS_ARRAY;
    case JsonValueType::Object: return value.Obj() && HasTypeKey(*value.ObjectPtr()) ? DataType::CLASS : DataType::MAP;
    default: return DataType::UNKNOWN;
  }
}

// Gathers one schema per distinct "_t" name and merges the fields of all objects that share it.
class Inference {
 public:
  std::vector<Inferred> schemas;

  void Visit(const JsonObject& object, bool root) {
    // An untyped nested object is written as a map and needs no schema, but typed objects may sit
    // inside it, so its values are still visited. The root gets a schema even without "_t", under
    // the empty name.
    if (!root && !HasTypeKey(object)) {
      for (const auto& [key, value] : object) VisitValue(value);
      return;
    }
    const std::string name = TypeKey(object);
    auto [it, added] = index_.emplace(name, schemas.size());
    if (added) schemas.push_back({name, {}});
    for (const auto& [key, value] : object) {
      if (key == "_t") continue;
      // Looked up again for each key, because VisitValue at the end of the loop can add schemas
      // and so move the vector's elements. The index in the map stays valid where a reference
      // would not.
      auto& fields = schemas[it->second].fields;
      const std::int32_t kind = KindOf(value);
      bool found = false;
      for (auto& [fieldName, fieldKind] : fields) {
        if (fieldName != key) continue;
        found = true;
        // A null says nothing about the type, so the first real value decides it. Values that
        // disagree widen the field to CLASS, where each one carries its own type id: 1 in one
        // object and 2.5 in another turn LONG into CLASS.
        if (fieldKind == DataType::UNKNOWN) {
          fieldKind = kind;
        } else if (kind != DataType::UNKNOWN && kind != fieldKind) {
          fieldKind = DataType::CLASS;
        }
      }
      if (!found) fields.emplace_back(key, kind);
      VisitValue(value);
    }
  }

 private:
  void VisitValue(const JsonValue& value) {
    if (IsNull(value)) return;
    if (value.Type() == JsonValueType::Object && value.Obj()) Visit(*value.ObjectPtr(), false);
    if (value.Type() == JsonValueType::Array && value.Array())
      for (const auto& item : value.Array()->values) VisitValue(item);
  }
  std::map<std::string, std::size_t> index_;
};

}  // namespace

// Ids count up from SCHEMA_START_ID in the order the types were met, so the root has the first
// one. Lists are CLASS_ARRAY rather than typed arrays, hence isArray is false throughout.
std::shared_ptr<Engine::TovSchemasResponse> InferSchemas(const JsonObject& root) {
  Inference inference;
  inference.Visit(root, true);
  auto set = std::make_shared<Engine::TovSchemasResponse>();
  std::int32_t id = Engine::TovSerializer::SCHEMA_START_ID;
  for (const auto& inferred : inference.schemas) {
    std::vector<SchemaFieldSpec> fields;
    for (const auto& [name, kind] : inferred.fields) fields.push_back({name, kind, false});
    set->schemas->push_back(MakeObjectSchema(id++, inferred.name, fields));
  }
  // Called once the list is complete, since the set was filled by hand and not by a deserializer.
  set->OnDeserialized();
  return set;
}

// Sends JSON through the binary format and back, so a test can compare it with the object read
// from JSON directly. Text that does not parse throws.
std::shared_ptr<Engine::DataObject> BinaryForm(std::string_view json) {
  auto root = JsonObject::Parse(json);
  if (!root) throw std::invalid_argument("BinaryForm: the text does not parse");
  auto schemas = InferSchemas(*root);
  const auto bytes = TovWriter(schemas).Message(*root);
  Engine::TovByteDecoder decoder(bytes, schemas);
  // GetInt takes the leading schema id off the stream, which leaves the decoder at the first
  // field, where DeserializeBinary has to start.
  const Engine::TovSchema* schema = schemas->FindSchema(decoder.GetInt());
  return Engine::TovSerializer::DeserializeBinary(decoder, *schema->AsObject());
}

Engine::ITovObjectPtr BinaryFormObject(std::string_view json) { return BinaryForm(json); }

// The order of the given fields is the order in which Body writes them.
std::shared_ptr<TovSchemaObject> MakeObjectSchema(std::int32_t id, std::string name,
                                                  const std::vector<SchemaFieldSpec>& fields) {
  auto schema = std::make_shared<TovSchemaObject>();
  schema->type_id = id;
  schema->_t = std::string(TovSchemaObject::kTypeName);
  schema->name = std::move(name);
  schema->fields = Wire::NewList<std::shared_ptr<Engine::TovSchemaField>>();
  for (const auto& entry : fields) {
    auto field = std::make_shared<Engine::TovSchemaField>();
    field->name = entry.name;
    field->type_name = std::string(DataType::GetName(entry.typeId));
    field->type_id = entry.typeId;
    field->isArray = entry.isArray;
    schema->fields->push_back(std::move(field));
  }
  return schema;
}

// The order of the values matters, because the position of each is its number in the binary form.
std::shared_ptr<Engine::TovSchemaEnum> MakeEnumSchema(std::int32_t id, std::string name,
                                                      std::vector<std::string> values) {
  auto schema = std::make_shared<Engine::TovSchemaEnum>();
  schema->type_id = id;
  schema->_t = std::string(Engine::TovSchemaEnum::kTypeName);
  schema->name = std::move(name);
  schema->values = std::make_shared<std::vector<std::string>>(std::move(values));
  return schema;
}

std::shared_ptr<Engine::TovSchemasResponse> MakeSchemaSet(
    const std::vector<std::shared_ptr<Engine::TovSchema>>& schemas) {
  auto set = std::make_shared<Engine::TovSchemasResponse>();
  for (const auto& schema : schemas) set->schemas->push_back(schema);
  set->OnDeserialized();
  return set;
}

// Goes through the set's own JSON reader rather than the Make functions. Both unreadable text and
// a refused set throw, so the result is not null.
std::shared_ptr<Engine::TovSchemasResponse> SchemasFromJson(std::string_view json) {
  auto root = JsonObject::Parse(json);
  if (!root) throw std::invalid_argument("SchemasFromJson: the text does not parse");
  auto set = Engine::TovSchemasResponse::DeserializeJson(std::make_shared<Engine::FormObject>(root));
  if (!set) throw std::invalid_argument("SchemasFromJson: the set was refused");
  return set;
}

// The serializer's schema set is process-wide, so the earlier one is saved before it is replaced
// and put back by the destructor. Nested scopes must therefore end in reverse order.
ScopedSchemas::ScopedSchemas(std::shared_ptr<Engine::TovSchemasResponse> schemas)
    : previous_(Engine::TovSerializer::schemaResponse()) {
  Engine::TovSerializer::SetSchemaResponse(std::move(schemas));
}

ScopedSchemas::~ScopedSchemas() { Engine::TovSerializer::SetSchemaResponse(std::move(previous_)); }

}  // namespace testing_support
