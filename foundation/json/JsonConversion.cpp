// Conversion of JSON text into plain values without a target class known in advance: arrays become lists,
// objects go through the decoder of the namespace Engine.

#include <string>
#include <vector>

#include "foundation/binary/AutoJsonDecoder.h"
#include "foundation/json/FormValue.h"
#include "foundation/json/JsonValue.h"

namespace Engine {

PlainValue JsonObject::Deserialize(std::string_view text) {
  if (IsArray(text)) return DeserializeArray(text);
  auto object = Parse(text);
  if (!object) return {};  // the parser has logged why
  return DeserializeJson(std::make_shared<FormObject>(std::move(object)));
}

PlainValue JsonObject::DeserializeArray(std::string_view text) {
  std::string wrapped;
  wrapped.reserve(text.size() + 16);
  wrapped += "{ \"array\" : ";
  wrapped += text;
  wrapped += '}';
  auto object = Parse(wrapped);
  if (!object) return {};
  auto array = object->GetArray("array");
  if (!array) return {};
  return DeserializeJsonArray(*array);
}

// Walks nested arrays with its own stack, so deep nesting costs no call stack. Each list is reserved to its
// array's length before it is filled, so the pointers to nested lists stay valid.
PlainList JsonObject::DeserializeJsonArray(const JsonArray& array) {
  PlainList root;
  struct Pending {
    const JsonArray* array;
    PlainList* list;
    std::size_t next;
  };
  std::vector<Pending> stack{{&array, &root, 0}};
  root.reserve(array.values.size());
  while (!stack.empty()) {
    Pending& top = stack.back();
    if (top.next >= top.array->values.size()) {
      stack.pop_back();
      continue;
    }
    const JsonValue& item = top.array->values[top.next++];
    PlainList& list = *top.list;
    switch (item.Type()) {
      case JsonValueType::String: list.emplace_back(std::string(item.StrView())); break;
      case JsonValueType::Number: list.emplace_back(item.Number()); break;
      case JsonValueType::Ulong: list.emplace_back(item.Ulong()); break;
      case JsonValueType::Long: list.emplace_back(item.Long()); break;
      case JsonValueType::Boolean: list.emplace_back(item.Boolean()); break;
      case JsonValueType::Null: list.emplace_back(); break;
      case JsonValueType::Object:
        if (item.ObjectPtr()) {
          list.push_back(DeserializeJson(std::make_shared<FormObject>(item.Obj())));
        } else {
          list.emplace_back();
        }
        break;
      case JsonValueType::Array: {
        list.emplace_back(PlainList{});
        if (const JsonArray* nestedArray = item.ArrayPtr()) {
          auto& nested = std::get<PlainList>(list.back());
          nested.reserve(nestedArray->values.size());
          stack.push_back({nestedArray, &nested, 0});  // `top` is not used after this
        }
        break;
      }
    }
  }
  return root;
}

PlainValue JsonObject::DeserializeJson(const std::shared_ptr<ITovObject>& object) {
  if (!object) return {};
  auto decoded = AutoJsonDecoder::DeserializeJson(object, object->GetString("_t"));
  if (!decoded) return {};
  return decoded;
}

}  // namespace Engine
