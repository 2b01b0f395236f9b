/*
 * Decodes binary messages into value trees by walking schemas, and renders values as coloured
 * debug text. The entry points see that the decoder carries a registry snapshot, where there is
 * one, before they build a Reader, because its constructor takes the schema pointer from there.
 * Body walks an object's fields, Scalar reads built-in single values, and Value handles the rest,
 * calling back into Body, List and Map for nested data. They all advance one shared decoder, so
 * the order of reads is the wire format: a branch that consumes too much or too little shifts the
 * values after it.
 */
#include "foundation/binary/TovSerializer.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "foundation/binary/NetworkDebug.h"
#include "platform/Log.h"

namespace Engine {
namespace {

// load() hands out an owning reference, so a set replaced during a read lives on until that read
// drops it.
std::atomic<std::shared_ptr<TovSchemasResponse>>& Registry() {
  static std::atomic<std::shared_ptr<TovSchemasResponse>> registry;
  return registry;
}

std::string SchemaName(const TovSchema& schema) { return schema.name.value_or(std::string()); }

// Needed only for failure texts: field "hp" of schema "Unit" gives " for field hp in schema Unit".
std::string Where(std::string_view fieldName, const TovSchema& parent) {
  std::string text = " for field ";
  text += fieldName;
  text += " in schema ";
  text += SchemaName(parent);
  return text;
}

using detail::DataSlot;
using detail::SlotKind;

// Builds one message's tree in one arena (DataValue.h): values are written straight into their final
// lists, whose sizes the message gives before their items; keys, schema names and enum names are views into
// the schema set, which the arena keeps, and texts are copied into the arena once.
class Reader {
 public:
  // One Reader serves one read. schemas_ is a plain pointer, valid because the arena is given the
  // owning reference.
  explicit Reader(TovByteDecoder& decoder)
      : d_(decoder),
        schemas_(decoder.Schemas().get()),
        arena_(std::make_shared<detail::DataArena>(decoder.Remaining(), decoder.Schemas())) {}

  // The body of `schema`; `inSet`: the schema is one of the set's (else its names are copied).
  DataObjectPtr Root(const TovSchemaObject& schema) {
    // Identity is tested by address, not by id alone: a caller's schema that merely shares an id
    // with one of the set's counts as foreign, and its names are copied since nothing here keeps
    // it alive.
    const bool inSet = schemas_ != nullptr && schema.type_id >= TovSerializer::SCHEMA_START_ID &&
                       schemas_->FindSchema(schema.type_id) == &schema;
    return arena_->Share(Body(schema, inSet, Distinct(schema)));
  }
  ITovValuePtr RootValue(std::int32_t t, bool isArray, std::string_view fieldName, const TovSchema& parent) {
    return DataValue::FromSlot(Value(t, isArray, fieldName, parent), arena_.get());
  }

 private:
  // `distinct`: the schema's field names are distinct and none is "_t" (see Distinct), so no entry is
  // looked for before it is added.
  DataObject* Body(const TovSchemaObject& schema, bool inSet, bool distinct) {
    if (!schema.fields) d_.Fail("TovSerializer: schema " + SchemaName(schema) + " has no field list");
    TovByteDecoder::DepthGuard guard(d_);
    const auto& fields = *schema.fields;
    // One place more than the fields, for "_t": a schema of 3 fields gets room for 4.
    DataObject* object = arena_->NewObject(fields.size() + 1);
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (d_.GetByte() == 0) continue;
      const TovSchemaField* field = fields[i].get();
      // A null record fails the message only when its field is marked present.
      if (field == nullptr)
        d_.Fail("TovSerializer: field " + std::to_string(i) + " of schema " + SchemaName(schema) +
                " is not a field record");
      std::string_view name = field->name ? std::string_view(*field->name) : std::string_view();
      if (distinct) {
        // The value is read straight into its entry.
        detail::DataEntry& entry = detail::DataBuilder::AppendNew(*object, name);
        // The array flag has to be tested first: Scalar sees only the type id and would read a
        // STRING array as a single text.
        if (field->isArray || !Scalar(field->type_id, entry.value))
          entry.value = Value(field->type_id, field->isArray, name, schema);
        if (!inSet) entry.key = arena_->Copy(name).data();
        continue;
      }
      // Reached for repeated names, a field called "_t" or more than 64 fields, where an equal key
      // may already be in the object.
      const DataSlot value = Value(field->type_id, field->isArray, name, schema);
      if (!inSet) name = arena_->Copy(name);
      detail::DataBuilder::Put(*object, name, value);
    }
    // Distinct has ruled out a field called "_t", so the schema's name is appended without a
    // look-up. Index comes after the last entry.
    if (distinct) {
      std::string_view name = schema.name ? std::string_view(*schema.name) : std::string_view();
      if (!inSet) name = arena_->Copy(name);
      detail::DataBuilder::AppendNew(*object, "_t").value = DataSlot::Text(name);
      detail::DataBuilder::Index(*object);
      return object;
    }
    // A field of the message called "_t" takes precedence over the schema's name.
    if (!detail::DataBuilder::Contains(*object, "_t")) {
      std::string_view name = schema.name ? std::string_view(*schema.name) : std::string_view();
      if (!inSet) name = arena_->Copy(name);
      detail::DataBuilder::Put(*object, "_t", DataSlot::Text(name));
    }
    return object;
  }

  // Reads one value of any type id. Schema ids are tested before the array flag, so the flag plays
  // no part for them. Failures carry the position at which the current loop turn began.
  DataSlot Value(std::int32_t t, bool isArray, std::string_view fieldName, const TovSchema& parent) {
    for (;;) {
      const std::size_t at = d_.Index();
      if (t >= TovSerializer::SCHEMA_START_ID) {
        const Known& known = FindSchema(t);
        if (known.schema == nullptr)
          TovByteDecoder::FailAt("No schema with id: " + std::to_string(t) + " field:" + std::string(fieldName) +
                                     " in schema:" + SchemaName(parent),
                                 at);
        // The entry's members are read before Body starts. Nested reads may hand the same cache
        // entry to another schema, so `known` must not be used after this call.
        if (known.object != nullptr) return DataSlot::Of(Body(*known.object, true, known.distinct));
        return EnumValue(*known.schema->AsEnum());
      }
      if (isArray) {
        switch (t) {
          case DataType::BYTE: return ByteArray();
          case DataType::BOOL: {
            // The argument is the fewest bytes one item takes, so an impossible count is refused
            // before the list is allocated: with 10 bytes left, a STRING array of 3 fails, as it
            // needs at least 12.
            const std::size_t n = d_.GetCount(1);
            DataArray* array = arena_->NewArray(n);
            DataSlot* items = detail::DataBuilder::Items(*array);
            for (std::size_t i = 0; i < n; ++i) items[i] = DataSlot::Boolean(d_.GetBool());
            return DataSlot::Of(array);
          }
          case DataType::STRING: {
            const std::size_t n = d_.GetCount(4);
            DataArray* array = arena_->NewArray(n);
            DataSlot* items = detail::DataBuilder::Items(*array);
            for (std::size_t i = 0; i < n; ++i) items[i] = DataSlot::Text(Text());
            return DataSlot::Of(array);
          }
          case DataType::CLASS_ARRAY: return List(fieldName, parent);
          default:
            TovByteDecoder::FailAt("unknown array type_id<" + std::to_string(t) + ">" + Where(fieldName, parent), at);
        }
      }
      if (DataSlot scalar; Scalar(t, scalar)) return scalar;
      switch (t) {
        case DataType::CLASS:
          // The value carries its own type id; a chain of them costs a loop, not a stack frame each.
          t = d_.GetInt();
          // The carried id is read as a single value; a CLASS_ARRAY id still reaches List through
          // the second switch.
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

  // A value of a built-in single type id, written to `out`; false, with nothing read, for any other id,
  // which Value reads. Inlined where values are read, so that the usual values cost no call of Value.
  [[gnu::always_inline]] bool Scalar(std::int32_t t, DataSlot& out) {
    // The integer widths and CHAR all become Integer and FLOAT is widened to double, so the wire
    // type cannot be told from the result. UNKNOWN takes no bytes.
    switch (t) {
      case DataType::UNKNOWN: out = DataSlot::Missing(); return true;
      case DataType::BYTE: out = DataSlot::Integer(d_.GetSByte()); return true;
      case DataType::BOOL: out = DataSlot::Boolean(d_.GetBool()); return true;
      case DataType::SHORT: out = DataSlot::Integer(d_.GetShort()); return true;
      case DataType::INT: out = DataSlot::Integer(d_.GetInt()); return true;
      case DataType::FLOAT: out = DataSlot::Real(static_cast<double>(d_.GetFloat())); return true;
      case DataType::LONG: out = DataSlot::Integer(d_.GetLong()); return true;
      case DataType::DOUBLE: out = DataSlot::Real(d_.GetDouble()); return true;
      case DataType::CHAR: out = DataSlot::Integer(static_cast<std::int32_t>(d_.GetChar())); return true;
      case DataType::STRING: out = DataSlot::Text(Text()); return true;
      default: return false;
    }
  }

  // The schema of an id, the last few found kept by id: a message names the same few schemas over and over.
  struct Known {
    std::int32_t id;
    const TovSchema* schema;
    const TovSchemaObject* object;  // the schema when it is an object schema
    bool distinct;                  // of an object schema: Distinct
  };
  const Known& FindSchema(std::int32_t t) {
    // Each id has one possible entry: 1000 % 16 = 8, and 1016 also gives 8, so the two replace
    // each other.
    Known& known = known_[static_cast<std::uint32_t>(t) % kKnown];
    // A null schema marks an unused entry, so the zeroed array needs no set-up; an id that was not
    // found is looked up again next time.
    if (known.schema == nullptr || known.id != t) {
      const TovSchema* schema = schemas_ ? schemas_->FindSchema(t) : nullptr;
      const TovSchemaObject* object = schema ? schema->AsObject() : nullptr;
      known = {t, schema, object, object != nullptr && Distinct(*object)};
    }
    return known;
  }

  // Whether the schema's field names are distinct and none is "_t", so that a body adds its entries without
  // looking for them first. Asked once per schema of a message; a schema of more than kDistinctUpTo fields
  // (unusual) is read with the look-ups instead of being compared pair by pair.
  static constexpr std::size_t kDistinctUpTo = 64;
  static bool Distinct(const TovSchemaObject& schema) {
    if (!schema.fields || schema.fields->size() > kDistinctUpTo) return false;
    const auto& fields = *schema.fields;
    const auto name = [&fields](std::size_t i) {
      return fields[i]->name ? std::string_view(*fields[i]->name) : std::string_view();
    };
    // The null test comes before name(i), and j stays below i, so name never follows a null
    // record. Missing names count as empty, so two nameless fields are not distinct. At 64 fields
    // this takes at most 2016 comparisons.
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (fields[i] == nullptr || name(i) == "_t") return false;
      for (std::size_t j = 0; j < i; ++j)
        if (name(j) == name(i)) return false;
    }
    return true;
  }

  // A text of the message, copied into the arena.
  std::string_view Text() { return arena_->Copy(d_.GetStringView(scratch_)); }

  DataSlot ByteArray() {
    const std::size_t n = d_.GetCount(1);
    const auto bytes = d_.GetBytes(n);
    // The bytes are kept twice, as a signed run and as one slot each; 0xFF becomes -1 in both. The
    // run lies in the arena, like the array that refers to it.
    auto* raw = static_cast<std::int8_t*>(arena_->Take(n, 1));
    // An empty range may have a null data pointer, which memcpy does not accept even for length
    // zero.
    if (n > 0) std::memcpy(raw, bytes.data(), n);
    DataArray* array = arena_->NewArray(n);
    DataSlot* items = detail::DataBuilder::Items(*array);
    for (std::size_t i = 0; i < n; ++i) items[i] = DataSlot::Integer(raw[i]);
    detail::DataBuilder::SetBytes(*array, raw);
    return DataSlot::Of(array);
  }

  DataSlot EnumValue(const TovSchemaEnum& schema) {
    // The index is consumed before it is judged, so a bad one costs only this value and the next
    // read starts in the right place.
    const std::int32_t index = d_.GetInt();
    if (index < 0) return DataSlot::Text({});
    // With 3 values, index 2 gives the last name and 3 goes on to the log. A negative index has
    // already become an empty text, without a log entry.
    if (schema.values && static_cast<std::size_t>(index) < schema.values->size())
      return DataSlot::Text((*schema.values)[static_cast<std::size_t>(index)]);
    const std::string failure = schema.values ? "index out of range (" + std::to_string(schema.values->size()) +
                                                    " values)"
                                              : std::string("the enum has no values");
    platform::Log::Error("TovSerializer.ReadValueByTypeId: reading enum " + std::to_string(index) + " in " +
                         SchemaName(schema) + ". Error: " + failure);
    return DataSlot::Missing();
  }

  DataSlot List(std::string_view fieldName, const TovSchema& parent) {
    TovByteDecoder::DepthGuard guard(d_);
    const std::size_t n = d_.GetCount(4);  // each element starts with its type id
    DataArray* array = arena_->NewArray(n);
    DataSlot* items = detail::DataBuilder::Items(*array);
    for (std::size_t i = 0; i < n; ++i) {
      const std::int32_t t = d_.GetInt();
      // Elements carry their own type ids, so one list may mix types; the field name and parent
      // only serve failure texts.
      if (!Scalar(t, items[i])) items[i] = Value(t, false, fieldName, parent);
    }
    return DataSlot::Of(array);
  }

  DataSlot Map(std::string_view fieldName, const TovSchema& parent) {
    TovByteDecoder::DepthGuard guard(d_);
    const std::size_t n = d_.GetCount(8);  // each entry holds two type ids
    DataObject* object = arena_->NewObject(n);
    for (std::size_t i = 0; i < n; ++i) {
      const std::string_view key = Key(fieldName, parent);
      const std::int32_t t = d_.GetInt();
      // Added once the key and type id are read, without looking for an equal key; Settle follows
      // when the last entry is in.
      detail::DataEntry& entry = detail::DataBuilder::AppendNew(*object, key);
      if (!Scalar(t, entry.value)) entry.value = Value(t, false, fieldName, parent);
    }
    detail::DataBuilder::Settle(*object);
    return DataSlot::Of(object);
  }

  // A map key's text: a text unchanged, an enum value as its name, an integer in decimal digits, a boolean
  // as "True" or "False"; any other key fails the message.
  std::string_view Key(std::string_view fieldName, const TovSchema& parent) {
    const std::size_t at = d_.Index();
    const std::int32_t t = d_.GetInt();
    switch (t) {
      case DataType::STRING: return Text();
      case DataType::INT: return Digits(d_.GetInt());
      case DataType::LONG: return Digits(d_.GetLong());
      default: break;
    }
    // BYTE, SHORT and CHAR keys arrive here as Integer, enum values as Text. An enum index beyond
    // its list comes back as Missing and so fails as "no value".
    const DataSlot key = Value(t, false, fieldName, parent);
    switch (key.kind) {
      case SlotKind::Text: return key.TextView();
      case SlotKind::Integer: return Digits(key.integer);
      case SlotKind::Boolean: return key.boolean ? std::string_view("True") : std::string_view("False");
      default: break;
    }
    // Indexed by the numeric value of SlotKind, so the order must follow that enum.
    static constexpr const char* kKinds[] = {"no value", "Long", "Number", "Boolean", "String", "Object", "Array"};
    TovByteDecoder::FailAt(std::string("TovSerializer: map key has no text (") +
                               kKinds[static_cast<int>(key.kind)] + ")",
                           at);
  }

  std::string_view Digits(std::int64_t value) {
    // The smallest 64-bit integer takes 20 characters, so to_chars cannot run out of room. The
    // text is copied because buf ends with the call.
    char buf[24];
    const auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
    return arena_->Copy(std::string_view(buf, static_cast<std::size_t>(end - buf)));
  }

  static constexpr std::size_t kKnown = 16;
  Known known_[kKnown] = {};

  TovByteDecoder& d_;
  const TovSchemasResponse* schemas_;
  std::shared_ptr<detail::DataArena> arena_;
  std::string scratch_;
};

void EnsureSchemas(TovByteDecoder& decoder) {
  // A decoder that already has a set keeps it, so several reads from one decoder agree on the
  // schemas even if the registry changes between them.
  if (!decoder.Schemas()) decoder.SetSchemas(Registry().load());
}

std::string Hex8(std::uint32_t rgba) {
  char buf[9];
  std::snprintf(buf, sizeof buf, "%08X", rgba);
  return buf;
}

}  // namespace

DataObjectPtr TovSerializer::DeserializeBinary(std::span<const std::uint8_t> bytes) {
  // This reference also keeps `schema` and `object` below valid, which are plain pointers into the
  // set.
  std::shared_ptr<const TovSchemasResponse> schemas = Registry().load();
  if (!schemas) throw TovDecodeError("TovSerializer: no schema set has arrived");
  TovByteDecoder decoder(bytes, schemas);
  const std::int32_t id = decoder.GetInt();
  const TovSchema* schema = schemas->FindSchema(id);
  if (schema == nullptr) throw TovDecodeError("TovSerializer schema with id<" + std::to_string(id) + "> does not exist");
  const TovSchemaObject* object = schema->AsObject();
  if (object == nullptr)
    throw TovDecodeError("TovSerializer schema with id<" + std::to_string(id) + "> is not an object schema");
  DataObjectPtr result = Reader(decoder).Root(*object);
  if (NetworkDebug::Receive()) platform::Log::Info("Received: " + result->toJson());
  return result;
}

DataObjectPtr TovSerializer::DeserializeBinary(std::span<const std::uint8_t> bytes, const TovSchemaObject& schema) {
  // The registry may be null here: built-in fields still decode, and only a schema id fails, in
  // Value.
  TovByteDecoder decoder(bytes, Registry().load());
  return Reader(decoder).Root(schema);
}

DataObjectPtr TovSerializer::DeserializeBinary(TovByteDecoder& decoder, const TovSchemaObject& schema) {
  EnsureSchemas(decoder);
  return Reader(decoder).Root(schema);
}

ITovValuePtr TovSerializer::ReadValueByTypeId(TovByteDecoder& decoder, std::int32_t fieldTypeId, bool fieldIsArray,
                                              std::string_view fieldName, const TovSchema& parentSchema) {
  EnsureSchemas(decoder);
  return Reader(decoder).RootValue(fieldTypeId, fieldIsArray, fieldName, parentSchema);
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
  out += '(';
  out += ColorString(ToString(value->Type()), kBlack);
  out += "): ";
  // Strings are shown bare, without JSON quotes; line ends after the JSON are cut so that the
  // closing tag follows the text directly.
  auto shown = [](const ITovValuePtr& v) -> std::string {
    if (!v) return "<<null>>";
    if (v->Type() == TovValueType::String) return v->Str().value_or(std::string());
    std::string text = v->toJson();
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
  };
  if (value->Type() == TovValueType::Array && value->Array()) {
    const auto array = value->Array();
    std::string length = "[";
    length += std::to_string(array->Length());
    length += "]: ";
    out += ColorString(length, kBlue);
    // Items 1 and 2 each get their own red tag, with an uncoloured ", " between them; an empty
    // array ends after "[0]: ".
    for (int i = 0; i < array->Length(); ++i) {
      if (i > 0) out += ", ";
      out += ColorString(shown(array->Item(i)), kRed);
    }
    return out;
  }
  return out + ColorString(shown(value), kRed);
}

}  // namespace Engine
