#include "foundation/binary/TovSerializer.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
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

// The nodes of one message come from one arena: a bump allocation each, no free each. The arena counts
// its live nodes and goes, in a few large frees, with the last one, on whatever thread drops it. While the
// message is read a large bias keeps the count from reaching 0 (a node dropped mid-read, such as a
// replaced map entry, must not end the arena); the reader settles its allocations against the bias once at
// the end, so allocating costs no atomic operation. A message's tree is read whole and dropped whole, so
// the memory a kept part holds back is bounded by its message.
class NodeArena {
 public:
  static constexpr std::int64_t kReading = std::int64_t{1} << 62;

  void* Allocate(std::size_t size, std::size_t align) {
    std::size_t at = (used_ + align - 1) & ~(align - 1);
    if (blocks_.empty() || at + size > capacity_) {
      capacity_ = std::max(kBlock, size + align);
      blocks_.push_back(std::make_unique_for_overwrite<std::byte[]>(capacity_));
      at = 0;  // operator new[] aligns for every fundamental type
    }
    used_ = at + size;
    ++allocated_;
    return blocks_.back().get() + at;
  }
  // One node gone; the last one takes the arena with it.
  static void Release(NodeArena* arena) {
    if (arena->live_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete arena;
  }
  // The end of the read: from now on the count is the number of live nodes.
  static void Settle(NodeArena* arena) {
    const std::int64_t delta = arena->allocated_ - kReading;
    if (arena->live_.fetch_add(delta, std::memory_order_acq_rel) + delta == 0) delete arena;
  }

 private:
  static constexpr std::size_t kBlock = 64 * 1024;
  std::vector<std::unique_ptr<std::byte[]>> blocks_;
  std::size_t capacity_ = 0;
  std::size_t used_ = 0;
  std::int64_t allocated_ = 0;
  std::atomic<std::int64_t> live_{kReading};
};

template <class T>
struct NodeAllocator {
  using value_type = T;
  explicit NodeAllocator(NodeArena* a) : arena(a) {}
  template <class U>
  NodeAllocator(const NodeAllocator<U>& other) : arena(other.arena) {}
  T* allocate(std::size_t n) { return static_cast<T*>(arena->Allocate(n * sizeof(T), alignof(T))); }
  void deallocate(T*, std::size_t) noexcept { NodeArena::Release(arena); }
  template <class U>
  bool operator==(const NodeAllocator<U>& other) const { return arena == other.arena; }
  NodeArena* arena;
};

class Reader {
 public:
  explicit Reader(TovByteDecoder& decoder)
      : d_(decoder), schemas_(decoder.Schemas().get()), arena_(new NodeArena) {}
  ~Reader() { NodeArena::Settle(arena_); }
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  DataObjectPtr Body(const TovSchemaObject& schema) {
    if (!schema.fields) d_.Fail("TovSerializer: schema " + SchemaName(schema) + " has no field list");
    TovByteDecoder::DepthGuard guard(d_);
    const auto& fields = *schema.fields;
    auto object = New<DataObject>(fields.size() + 1);
    TovMap& map = object->Map();
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (d_.GetByte() == 0) continue;
      const TovSchemaField* field = fields[i].get();
      if (field == nullptr)
        d_.Fail("TovSerializer: field " + std::to_string(i) + " of schema " + SchemaName(schema) +
                " is not a field record");
      const std::string& name = field->name ? *field->name : kEmpty;
      map.Set(name, Value(field->type_id, field->isArray, name, schema));
    }
    if (!map.Contains("_t")) map.Set("_t", Val(schema.name));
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
          return Val(ITovObjectPtr(Body(*object)));
        return EnumValue(*schema->AsEnum());
      }
      if (isArray) {
        switch (t) {
          case DataType::BYTE: return Val(d_.GetSByteArray());
          case DataType::BOOL: return Val(d_.GetBoolArray());
          case DataType::STRING: return Val(d_.GetStringArray());
          case DataType::CLASS_ARRAY: return List(fieldName, parent);
          default:
            TovByteDecoder::FailAt("unknown array type_id<" + std::to_string(t) + ">" + Where(fieldName, parent), at);
        }
      }
      switch (t) {
        case DataType::UNKNOWN: return nullptr;
        case DataType::BYTE: return Val(static_cast<std::int32_t>(d_.GetSByte()));
        case DataType::BOOL: return Val(d_.GetBool());
        case DataType::SHORT: return Val(static_cast<std::int32_t>(d_.GetShort()));
        case DataType::INT: return Val(d_.GetInt());
        case DataType::FLOAT: return Val(static_cast<double>(d_.GetFloat()));
        case DataType::LONG: return Val(d_.GetLong());
        case DataType::DOUBLE: return Val(d_.GetDouble());
        case DataType::CHAR: return Val(static_cast<std::int32_t>(d_.GetChar()));
        case DataType::STRING: return Val(d_.GetString());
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
    if (index < 0) return Val(std::string());
    if (schema.values && static_cast<std::size_t>(index) < schema.values->size())
      return Val((*schema.values)[static_cast<std::size_t>(index)]);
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
    return Val(ITovArrayPtr(New<DataArray>(std::move(items))));
  }

  ITovValuePtr Map(std::string_view fieldName, const TovSchema& parent) {
    TovByteDecoder::DepthGuard guard(d_);
    const std::size_t n = d_.GetCount(8);  // each entry holds two type ids
    auto object = New<DataObject>(n);
    TovMap& map = object->Map();
    for (std::size_t i = 0; i < n; ++i) {
      std::string keyText = Key(fieldName, parent);
      map.Set(std::move(keyText), Value(d_.GetInt(), false, fieldName, parent));
    }
    return Val(ITovObjectPtr(std::move(object)));
  }

  // A map key's text. Text and integer keys, by far the most common, are read straight into it.
  std::string Key(std::string_view fieldName, const TovSchema& parent) {
    const std::size_t at = d_.Index();
    const std::int32_t t = d_.GetInt();
    switch (t) {
      case DataType::STRING: return d_.GetString();
      case DataType::INT: return std::to_string(d_.GetInt());
      case DataType::LONG: return std::to_string(d_.GetLong());
      default: return KeyText(Value(t, false, fieldName, parent), at);
    }
  }

  template <class T, class... Args>
  std::shared_ptr<T> New(Args&&... args) {
    return std::allocate_shared<T>(NodeAllocator<T>(arena_), std::forward<Args>(args)...);
  }
  template <class... Args>
  ITovValuePtr Val(Args&&... args) {
    return New<DataValue>(std::forward<Args>(args)...);
  }

  static inline const std::string kEmpty;
  TovByteDecoder& d_;
  const TovSchemasResponse* schemas_;
  NodeArena* arena_;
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
  out += '(';
  out += ColorString(ToString(value->Type()), kBlack);
  out += "): ";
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
    for (int i = 0; i < array->Length(); ++i) {
      if (i > 0) out += ", ";
      out += ColorString(shown(array->Item(i)), kRed);
    }
    return out;
  }
  return out + ColorString(shown(value), kRed);
}

}  // namespace Engine
