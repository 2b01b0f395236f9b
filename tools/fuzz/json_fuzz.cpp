// libFuzzer target for the JSON text reader: any bytes must parse or fail cleanly (no crash, no leak, no
// undefined behaviour), and whatever parses must print and parse back to the same text (except numbers out
// of the double range: they read as infinities, which print as the non-JSON words Infinity / NaN).
//
// It also reads every input with the reference tree (tools/fuzz/reference: the tree as it was held when each
// value was a node of its own) and requires the same verdict, the same printed text, and the same kind and
// views (number, integers, boolean, text) of every value, so a change of how the tree is held cannot change
// what a caller or the wire sees. A deep copy must print the same, and outlive the tree it was copied from.
// Built by scripts/fuzz with clang++ -fsanitize=fuzzer,address, outside the CMake build.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/json/JsonValue.h"
#include "platform/Log.h"
#include "tools/fuzz/reference/ReferenceJson.h"

namespace {

namespace Ref = ReferenceJson;

bool SameNumber(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b)); }

void Check(bool ok) {
  if (!ok) std::abort();
}

void CheckScalar(const Engine::JsonValue& ours, const Ref::JsonValue& ref) {
  Check(static_cast<int>(ours.Type()) == static_cast<int>(ref.Type));
  Check(SameNumber(ours.Number(), ref.Number));
  Check(ours.Long() == ref.Long);
  Check(ours.Ulong() == ref.Ulong);
  Check(ours.Boolean() == ref.Boolean);
  Check(ours.Str() == ref.Str);
}

// Walks both trees side by side with an explicit stack (inputs nest up to the fuzzer's length).
void CompareTrees(const Engine::JsonObject& ours, const Ref::JsonObject& ref) {
  struct Pair {
    const Engine::JsonObject* o;
    const Ref::JsonObject* ro;
    const Engine::JsonArray* a;
    const Ref::JsonArray* ra;
  };
  std::vector<Pair> stack{{&ours, &ref, nullptr, nullptr}};
  auto visit = [&](const Engine::JsonValue& v, const Ref::JsonValuePtr& r) {
    Check(r != nullptr);
    CheckScalar(v, *r);
    Check((v.ObjectPtr() != nullptr) == (r->Obj != nullptr));
    Check((v.ArrayPtr() != nullptr) == (r->Array != nullptr));
    if (v.ObjectPtr()) stack.push_back({v.ObjectPtr(), r->Obj.get(), nullptr, nullptr});
    if (v.ArrayPtr()) stack.push_back({nullptr, nullptr, v.ArrayPtr(), r->Array.get()});
  };
  while (!stack.empty()) {
    const Pair p = stack.back();
    stack.pop_back();
    if (p.o) {
      Check(p.o->Count() == p.ro->Count());
      for (std::size_t i = 0; i < p.o->Count(); ++i) {
        const auto& [key, value] = p.o->values().EntryAt(i);
        const auto& [refKey, refValue] = p.ro->values().EntryAt(i);
        Check(key == refKey);
        visit(value, refValue);
      }
    } else {
      Check(p.a->values.size() == p.ra->values.size());
      for (std::size_t i = 0; i < p.a->values.size(); ++i) visit(p.a->values[i], p.ra->values[i]);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  platform::Log::SetEchoToStderr(false);  // parse errors are expected by the thousand
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto object = Engine::JsonObject::Parse(text);
  auto reference = Ref::JsonObject::Parse(text);
  Check(Engine::JsonObject::IsArray(text) == Ref::JsonObject::IsArray(text));
  Check((object != nullptr) == (reference != nullptr));
  if (!object) return 0;
  CompareTrees(*object, *reference);
  const std::string printed = object->ToString();
  Check(printed == reference->ToString());

  // A deep copy prints the same and stands on its own once the parsed tree is gone.
  auto copy = Engine::JsonObject::CopyOf(object);
  object = nullptr;
  Check(copy->ToString() == printed);

  auto again = Engine::JsonObject::Parse(printed);
  if (!again) {
    if (printed.find("Infinity") == std::string::npos && printed.find("NaN") == std::string::npos) std::abort();
    return 0;
  }
  if (again->ToString() != printed) std::abort();
  return 0;
}
