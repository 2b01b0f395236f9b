/*
 * Reads the schema records that describe binary messages and builds the look-up by type id from
 * them. A set is decoded from JSON first, then OnDeserialized passes each entry to Map, which
 * fills a hash map for look-ups and a vector that remembers the order. An entry that cannot be
 * mapped raises std::invalid_argument, which the set's DeserializeJson turns into a logged null.
 * RegisterBinarySchemaDecoders has to run before any of this, because records find their kind
 * through the decoder registry.
 */
#include "foundation/binary/TovSchema.h"

#include <stdexcept>

#include "foundation/binary/AutoJsonDecoder.h"
#include "foundation/binary/TaskUpdateSchemas.h"
#include "foundation/core/Logger.h"
#include "platform/Log.h"

namespace Engine {

// 32 gives "INT_ARRAY", while 5 falls to the default and gives the same text as 0, so the result
// cannot tell an unlisted id from UNKNOWN itself.
std::string_view DataType::GetName(std::int32_t value) {
  switch (value) {
    case UNKNOWN: return "UNKNOWN";
    case BYTE: return "BYTE";
    case BYTE_ARRAY: return "BYTE_ARRAY";
    case BYTE_NULLABLE: return "BYTE_NULLABLE";
    case BYTE_ARRAY_NULLABLE: return "BYTE_ARRAY_NULLABLE";
    case BOOL: return "BOOL";
    case BOOL_ARRAY: return "BOOL_ARRAY";
    case BOOL_NULLABLE: return "BOOL_NULLABLE";
    case BOOL_ARRAY_NULLABLE: return "BOOL_ARRAY_NULLABLE";
    case SHORT: return "SHORT";
    case SHORT_ARRAY: return "SHORT_ARRAY";
    case SHORT_NULLABLE: return "SHORT_NULLABLE";
    case SHORT_ARRAY_NULLABLE: return "SHORT_ARRAY_NULLABLE";
    case INT: return "INT";
    case INT_ARRAY: return "INT_ARRAY";
    case INT_NULLABLE: return "INT_NULLABLE";
    case INT_ARRAY_NULLABLE: return "INT_ARRAY_NULLABLE";
    case FLOAT: return "FLOAT";
    case FLOAT_ARRAY: return "FLOAT_ARRAY";
    case FLOAT_NULLABLE: return "FLOAT_NULLABLE";
    case FLOAT_ARRAY_NULLABLE: return "FLOAT_ARRAY_NULLABLE";
    case LONG: return "LONG";
    case LONG_ARRAY: return "LONG_ARRAY";
    case LONG_NULLABLE: return "LONG_NULLABLE";
    case LONG_ARRAY_NULLABLE: return "LONG_ARRAY_NULLABLE";
    case DOUBLE: return "DOUBLE";
    case DOUBLE_ARRAY: return "DOUBLE_ARRAY";
    case DOUBLE_NULLABLE: return "DOUBLE_NULLABLE";
    case DOUBLE_ARRAY_NULLABLE: return "DOUBLE_ARRAY_NULLABLE";
    case CHAR: return "CHAR";
    case CHAR_ARRAY: return "CHAR_ARRAY";
    case CHAR_NULLABLE: return "CHAR_NULLABLE";
    case CHAR_ARRAY_NULLABLE: return "CHAR_ARRAY_NULLABLE";
    case STRING: return "STRING";
    case STRING_ARRAY: return "STRING_ARRAY";
    case CLASS: return "CLASS";
    case CLASS_ARRAY: return "CLASS_ARRAY";
    case ENUM: return "ENUM";
    case MAP: return "MAP";
    default: return "UNKNOWN";
  }
}

// ---- schema records ----

std::shared_ptr<TovSchema> TovSchema::DeserializeJson(const ITovObjectPtr& source) {
  // The base is abstract, so the registry must choose the concrete kind; the derived readers below
  // build their own type directly.
  return ReadFamily<TovSchema, AutoJsonDecoderSkarde>(source);
}

std::shared_ptr<TovSchemaField> TovSchemaField::DeserializeJson(const ITovObjectPtr& source) {
  return Wire::ReadNew<TovSchemaField>(source);
}
// Uses Write, not WriteTyped: a field has no _t member and is read back as one fixed type, so it
// needs no type key.
JsonObjectPtr TovSchemaField::SerializeJson() const { return Wire::Write(*this); }
std::string TovSchemaField::Serialize() const { return Wire::Print(SerializeJson()); }

std::shared_ptr<TovSchemaObject> TovSchemaObject::DeserializeJson(const ITovObjectPtr& source) {
  return Wire::ReadNew<TovSchemaObject>(source);
}
// "_t" first with the class name; the stored _t, when set, replaces it in place.
JsonObjectPtr TovSchemaObject::SerializeJson() const { return Wire::WriteTyped(*this, kTypeName); }
std::string TovSchemaObject::Serialize() const { return Wire::Print(SerializeJson()); }

std::shared_ptr<TovSchemaEnum> TovSchemaEnum::DeserializeJson(const ITovObjectPtr& source) {
  return Wire::ReadNew<TovSchemaEnum>(source);
}
JsonObjectPtr TovSchemaEnum::SerializeJson() const { return Wire::WriteTyped(*this, kTypeName); }
std::string TovSchemaEnum::Serialize() const { return Wire::Print(SerializeJson()); }

// ---- the set ----

std::shared_ptr<TovSchemasResponse> TovSchemasResponse::DeserializeJson(const ITovObjectPtr& source) {
  try {
    // The set under construction is dropped when an exception leaves this call, so a half-filled
    // map never reaches a caller. Only std::invalid_argument is turned into null; other exceptions
    // pass through.
    return Wire::ReadNew<TovSchemasResponse>(source);
  } catch (const std::invalid_argument& error) {
    platform::Log::Error(std::string("TovSchemasResponse: schema set refused: ") + error.what());
    return nullptr;
  }
}

// Expects the ids in `schemas` to be unmapped still: a second run over the same non-empty list
// throws at its first entry unless ClearSchemas came between.
void TovSchemasResponse::OnDeserialized() {
  if (Package::LogDeserialization) platform::Log::Info("OnDeserialized: " + ToString());
  for (std::size_t i = 0; i < schemas->size(); ++i) {
    const auto& schema = (*schemas)[i];
    // Has to come before Map, which dereferences the pointer; the index in the message is
    // zero-based.
    if (!schema) throw std::invalid_argument("entry " + std::to_string(i) + " is not a schema");
    if (Package::LogSchemas)
      platform::Log::Info("TovSchemasResponse: Register schema type_id=" + std::to_string(schema->type_id) +
                          ", name=" + schema->name.value_or(std::string()));
    Map(schema);
  }
}

void TovSchemasResponse::Map(const std::shared_ptr<TovSchema>& schema) {
  // emplace leaves an existing entry untouched, so with two records of type_id 300 the first stays
  // mapped and the second throws. The throw comes before the push_back, which keeps mapOrder_ free
  // of schemas that were not mapped.
  if (!_schemas.emplace(schema->type_id, schema).second)
    throw std::invalid_argument("type_id<" + std::to_string(schema->type_id) + "> is mapped twice");
  // The hash map has no useful order, so this vector is what lets the GetAll methods list schemas
  // in mapping order.
  mapOrder_.push_back(schema);
}

std::shared_ptr<TovSchema> TovSchemasResponse::GetSchema(std::int32_t id) const {
  auto it = _schemas.find(id);
  return it == _schemas.end() ? nullptr : it->second;
}

bool TovSchemasResponse::GetSchema(std::int32_t id, std::shared_ptr<TovSchema>& schema) const {
  // Overwrites the caller's pointer on a miss too, leaving it null rather than at its earlier
  // value.
  schema = GetSchema(id);
  return schema != nullptr;
}

// Both containers must be emptied together, or the GetAll methods would still list schemas that
// GetSchema no longer finds. Afterwards the same ids can be mapped again.
void TovSchemasResponse::ClearSchemas() {
  _schemas.clear();
  mapOrder_.clear();
}

// Walks every mapped schema and keeps those whose cast succeeds; the result shares ownership, so
// its entries outlive a later ClearSchemas.
std::vector<std::shared_ptr<TovSchemaEnum>> TovSchemasResponse::GetAllEnumSchemas() const {
  std::vector<std::shared_ptr<TovSchemaEnum>> result;
  for (const auto& schema : mapOrder_)
    if (auto e = std::dynamic_pointer_cast<TovSchemaEnum>(schema)) result.push_back(std::move(e));
  return result;
}

std::vector<std::shared_ptr<TovSchemaObject>> TovSchemasResponse::GetAllObjectSchemas() const {
  std::vector<std::shared_ptr<TovSchemaObject>> result;
  for (const auto& schema : mapOrder_)
    if (auto o = std::dynamic_pointer_cast<TovSchemaObject>(schema)) result.push_back(std::move(o));
  return result;
}

// Writes the `schemas` list, not the map: a schema added through AddSchema alone is missing from
// the output, and ClearSchemas does not shorten it.
JsonObjectPtr TovSchemasResponse::SerializeJson() const { return Wire::WriteTyped(*this, kTypeName); }
std::string TovSchemasResponse::Serialize() const { return Wire::Print(SerializeJson()); }

}  // namespace Engine

// Fills two registries: schema records and sets are looked up in one, while the task goes into the
// registry for tasks.
void RegisterBinarySchemaDecoders() {
  using Engine::AutoJsonDecoderSkarde;
  AutoJsonDecoderSkarde::Registry().Register<Engine::TovSchemaObject>();
  AutoJsonDecoderSkarde::Registry().Register<Engine::TovSchemaEnum>();
  AutoJsonDecoderSkarde::Registry().Register<Engine::TovSchemasResponse>();
  Engine::AutoJsonDecoderTasks::Registry().Register<TaskUpdateSchemas>();
}
