// libFuzzer target for the binary schema reader: any bytes must decode or fail with TovDecodeError (no
// crash, no leak, no undefined behaviour, no read past the end, no giant allocation), against a fixed
// schema set that reaches every type id the reader knows, enums, nested and self-nesting schemas. Whatever
// decodes must print as JSON text that the JSON reader takes back (unless a real is not finite: those
// print as the non-JSON words NaN / Infinity).
// Built by scripts/fuzz with clang++ -fsanitize=fuzzer,address,undefined, outside the CMake build.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "foundation/binary/TovSerializer.h"
#include "foundation/json/JsonValue.h"
#include "platform/Log.h"

namespace {

using Engine::DataType;

std::shared_ptr<Engine::TovSchemaObject> Object(std::int32_t id, const char* name,
                                                const std::vector<std::tuple<const char*, std::int32_t, bool>>& fields) {
  auto schema = std::make_shared<Engine::TovSchemaObject>();
  schema->type_id = id;
  schema->name = name;
  schema->fields = Wire::NewList<std::shared_ptr<Engine::TovSchemaField>>();
  for (const auto& [fieldName, typeId, isArray] : fields) {
    auto field = std::make_shared<Engine::TovSchemaField>();
    field->name = fieldName;
    field->type_id = typeId;
    field->isArray = isArray;
    schema->fields->push_back(field);
  }
  return schema;
}

std::shared_ptr<Engine::TovSchemasResponse> FixedSet() {
  auto set = std::make_shared<Engine::TovSchemasResponse>();
  set->schemas->push_back(Object(1000, "Everything",
                                 {{"none", DataType::UNKNOWN, false},   {"b", DataType::BYTE, false},
                                  {"flag", DataType::BOOL, false},      {"s", DataType::SHORT, false},
                                  {"i", DataType::INT, false},          {"f", DataType::FLOAT, false},
                                  {"l", DataType::LONG, false},         {"d", DataType::DOUBLE, false},
                                  {"c", DataType::CHAR, false},         {"t", DataType::STRING, false},
                                  {"any", DataType::CLASS, false},      {"list", DataType::CLASS_ARRAY, false},
                                  {"map", DataType::MAP, false},        {"node", 1001, false},
                                  {"kind", 1002, false},                {"bytes", DataType::BYTE, true},
                                  {"flags", DataType::BOOL, true},      {"texts", DataType::STRING, true},
                                  {"items", DataType::CLASS_ARRAY, true}, {"nodeFlagged", 1001, true},
                                  {"_t", DataType::STRING, false},      {"odd", DataType::BYTE_ARRAY, false}}));
  set->schemas->push_back(Object(1001, "Node", {{"child", 1001, false}, {"kids", DataType::CLASS_ARRAY, false},
                                                {"v", DataType::INT, false}}));
  auto kind = std::make_shared<Engine::TovSchemaEnum>();
  kind->type_id = 1002;
  kind->name = "Kind";
  kind->values = std::make_shared<std::vector<std::string>>(std::vector<std::string>{"A", "B", "C"});
  set->schemas->push_back(kind);
  auto bare = Object(1003, "Bare", {});
  bare->fields = nullptr;
  set->schemas->push_back(bare);
  set->OnDeserialized();
  return set;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  platform::Log::SetEchoToStderr(false);  // enum errors are expected by the thousand
  Engine::TovSerializer::SetSchemaResponse(FixedSet());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Engine::DataObjectPtr object;
  try {
    object = Engine::TovSerializer::DeserializeBinary(std::span<const std::uint8_t>(data, size));
  } catch (const Engine::TovDecodeError&) {
    return 0;
  }
  if (!object) std::abort();  // success always gives an object
  const std::string text = object->toJson();
  if (!Engine::JsonObject::Parse(text)) {
    if (text.find("NaN") == std::string::npos && text.find("Infinity") == std::string::npos) std::abort();
  }
  return 0;
}
