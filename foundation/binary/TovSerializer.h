#pragma once
// The reader of the binary schema format: turns one message (an HTTP answer body or a pushed web-socket
// frame) into a DataObject tree, against the schema registry that the latest TaskUpdateSchemas installed.
//
// A message is an int32 schema id followed by the body of that object schema: per field, in the schema's
// order, a presence byte (0 absent) and, when present, the value encoded by the field's type id and array
// flag. Decoding fails as a whole (TovDecodeError, no partial result) when there is no registry, the id is
// not an object schema, the bytes run out, a count is negative or larger than the remaining bytes allow, a
// value has a type id the reader cannot read (unknown built-in id, unmapped schema id: its bytes cannot be
// skipped, so reading on would corrupt everything after it), or a map key has no text. An enum index
// beyond the enum's values is logged and leaves the field without value.
//
// Thread safety: the registry is one atomic reference, replaced whole; each message decodes against the
// one snapshot it took at its start, so a set arriving meanwhile never mixes into it.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "foundation/binary/TovByteDecoder.h"
#include "foundation/binary/TovSchema.h"
#include "foundation/json/DataValue.h"

namespace Engine {

class TovSerializer {
 public:
  static constexpr std::int32_t SCHEMA_START_ID = 1000;

  // One whole message: the schema id, then its body.
  static DataObjectPtr DeserializeBinary(std::span<const std::uint8_t> bytes);
  // One body of the schema from the start of the bytes (no leading id); nested schemas come from the
  // current registry.
  static DataObjectPtr DeserializeBinary(std::span<const std::uint8_t> bytes, const TovSchemaObject& schema);
  // One body of the schema at the decoder's position.
  static DataObjectPtr DeserializeBinary(TovByteDecoder& decoder, const TovSchemaObject& schema);
  // One value of the type id; null for "no value". The field name and the parent schema only serve the
  // messages. Schema ids are looked up in the decoder's registry snapshot (taken from the current registry
  // when the decoder has none).
  static ITovValuePtr ReadValueByTypeId(TovByteDecoder& decoder, std::int32_t fieldTypeId, bool fieldIsArray,
                                        std::string_view fieldName, const TovSchema& parentSchema);

  // The current registry (null before the first set and after a task without one).
  static std::shared_ptr<TovSchemasResponse> schemaResponse();
  static void SetSchemaResponse(std::shared_ptr<TovSchemasResponse> schemas);
  // Decodes a set from JSON text and installs it. A text that gives no set (unparsable, refused) keeps
  // the registry in force and gives false.
  static bool SerializeSchemas(std::string_view text);

  // Debug texts: the name in blue, "(" the value's kind in black ")", ": " and the value in red; an array
  // shows "[" its length "]: " in blue and its elements in red separated by ", "; no value shows
  // "<<null>>".
  static std::string GetDebug(std::string_view name, const ITovValuePtr& value);
  // "<color=#RRGGBBAA>value</color>", the colour in upper-case hexadecimal digits.
  static std::string ColorString(std::string_view value, std::uint32_t rgba);
};

}  // namespace Engine
