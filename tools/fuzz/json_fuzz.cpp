// libFuzzer target for the JSON text reader: any bytes must parse or fail cleanly (no crash, no leak, no
// undefined behaviour), and whatever parses must print and parse back to the same text (except numbers out
// of the double range: they read as infinities, which print as the non-JSON words Infinity / NaN).
// Built by scripts/fuzz with clang++ -fsanitize=fuzzer,address, outside the CMake build.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "foundation/json/JsonValue.h"
#include "platform/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  platform::Log::SetEchoToStderr(false);  // parse errors are expected by the thousand
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto object = Engine::JsonObject::Parse(text);
  Engine::JsonObject::IsArray(text);
  if (!object) return 0;
  const std::string printed = object->ToString();
  auto again = Engine::JsonObject::Parse(printed);
  if (!again) {
    if (printed.find("Infinity") == std::string::npos && printed.find("NaN") == std::string::npos) std::abort();
    return 0;
  }
  if (again->ToString() != printed) std::abort();
  return 0;
}
