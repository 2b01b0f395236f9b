// The text helpers that the data-class readers and writers run per enumeration field (the escape pair and
// the name lookup) and the formatter that labels run per frame.
//   bench_text_utils --benchmark_min_time=0.2

#include <benchmark/benchmark.h>

#include <string>

#include "foundation/utils/Format.h"
#include "foundation/utils/Utils.h"

namespace {

// The values have gaps (4 to 6, 13 to 20), so a name's position in the list below is not its
// value.
enum class Resource { NONE = 0, IRON = 2, STONE = 3, WOOD = 4, PEOPLE = 6, NAVAL = 7, GOLD = 8, GLORY = 9,
                      ARTIFACT = 10, UNIT = 11, DIAMONDS = 13, FOOD = 20 };
ENUM_NAMES(Resource, NONE, IRON, STONE, WOOD, PEOPLE, NAVAL, GOLD, GLORY, ARTIFACT, UNIT, DIAMONDS, FOOD)

void EncodeAsciiName(benchmark::State& state) {
  // Pure ASCII, so there is nothing to escape: this times the cost of the scan and the returned
  // string alone.
  const std::string name = "DIAMONDS";
  for (auto _ : state) benchmark::DoNotOptimize(Engine::Utils::EncodeNonAsciiCharacters(name));
}
BENCHMARK(EncodeAsciiName);

void EncodeNonAsciiName(benchmark::State& state) {
  const std::string name = "Stra\u00dfe_\u4e2d\u6587";
  for (auto _ : state) benchmark::DoNotOptimize(Engine::Utils::EncodeNonAsciiCharacters(name));
}
BENCHMARK(EncodeNonAsciiName);

void DecodePlainName(benchmark::State& state) {
  const std::string name = "DIAMONDS";
  for (auto _ : state) benchmark::DoNotOptimize(Engine::Utils::DecodeEncodedNonAsciiCharacters(name));
}
BENCHMARK(DecodePlainName);

void DecodeEscapedName(benchmark::State& state) {
  const std::string name = "Stra\\u00dfe_\\u4e2d\\u6587";
  for (auto _ : state) benchmark::DoNotOptimize(Engine::Utils::DecodeEncodedNonAsciiCharacters(name));
}
BENCHMARK(DecodeEscapedName);

void EnumFromNameLastMember(benchmark::State& state) {
  // FOOD stands last of the twelve names given to ENUM_NAMES, so a front-to-back search would pass
  // all the others first.
  const std::string name = "FOOD";
  for (auto _ : state) benchmark::DoNotOptimize(Engine::EnumFromName<Resource>(name));
}
BENCHMARK(EnumFromNameLastMember);

void FormatFrameLabel(benchmark::State& state) {
  double ms = 16.6667;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Engine::Format("{0:0.0} ms ({1:0.} fps)", ms, 1000.0 / ms));
    // The value drifts a little each time, so no two neighbouring iterations format the same pair;
    // the first is 16.6667 ms, about 60 fps.
    ms += 0.001;
  }
}
BENCHMARK(FormatFrameLabel);

void ShortenNumber(benchmark::State& state) {
  int64_t n = 1'234'567;
  // The number grows by one per iteration, starting from 1,234,567, so the argument is not a
  // constant.
  for (auto _ : state) benchmark::DoNotOptimize(Engine::Utils::ShortenNumber(n++));
}
BENCHMARK(ShortenNumber);

}  // namespace

