// The printer's number texts, time per number (the per_number counter): doubles of the shapes the documents
// carry (geometry coordinates, 15 full digits, whole numbers, large and tiny magnitudes) and 64-bit integers.
// "Old" is the former conversion (shortest to_chars, a second precise to_chars past 15 digits, then many small
// appends), kept here as the baseline; "Shortest" is one shortest to_chars alone, the floor of any method
// built on it; "RapidJson" is RapidJSON's shortest-digits dtoa, a reference speed for a different text.
//   bench_json_numbers --benchmark_min_time=0.2

#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "foundation/json/JsonNumberText.h"
#include "foundation/json/JsonValue.h"

#if __has_include(<rapidjson/internal/dtoa.h>)
#include <rapidjson/internal/dtoa.h>
#define HAVE_RAPIDJSON_DTOA 1
#endif

namespace {

void OldAppendNumberText(std::string& out, double d) {
  if (std::isnan(d)) {
    out += "NaN";
    return;
  }
  if (std::isinf(d)) {
    out += d > 0 ? "Infinity" : "-Infinity";
    return;
  }
  if (d == 0) {
    out += '0';
    return;
  }
  char buf[40];
  auto r = std::isnormal(d) ? std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific)
                            : std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific, 14);
  if (std::isnormal(d)) {
    int significant = 0;
    for (const char* q = buf; q < r.ptr && *q != 'e'; ++q) significant += (*q >= '0' && *q <= '9');
    if (significant > 15) r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific, 14);
  }
  const char* p = buf;
  const bool negative = *p == '-';
  if (negative) ++p;
  char digits[16];
  int count = 0;
  for (; p < r.ptr && *p != 'e'; ++p)
    if (*p != '.') digits[count++] = *p;
  int exponent = 0;
  std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), r.ptr, exponent);
  while (count > 1 && digits[count - 1] == '0') --count;

  if (negative) out += '-';
  if (exponent >= 15 || exponent <= -5) {
    out += digits[0];
    if (count > 1) {
      out += '.';
      out.append(digits + 1, static_cast<std::size_t>(count - 1));
    }
    out += 'E';
    out += exponent < 0 ? '-' : '+';
    const int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude < 10) out += '0';
    char eb[8];
    auto er = std::to_chars(eb, eb + sizeof eb, magnitude);
    out.append(eb, er.ptr);
    return;
  }
  if (exponent < 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-exponent - 1), '0');
    out.append(digits, static_cast<std::size_t>(count));
    return;
  }
  const int integerDigits = exponent + 1;
  if (count <= integerDigits) {
    out.append(digits, static_cast<std::size_t>(count));
    out.append(static_cast<std::size_t>(integerDigits - count), '0');
  } else {
    out.append(digits, static_cast<std::size_t>(integerDigits));
    out += '.';
    out.append(digits + integerDigits, static_cast<std::size_t>(count - integerDigits));
  }
}

template <class T>
void OldAppendInteger(std::string& out, T v) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

struct XorShift {
  std::uint64_t state = 88172645463325252ull;
  std::uint64_t Next() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  }
  double Unit() { return static_cast<double>(Next() >> 11) * 0x1p-53; }
};

constexpr int kCount = 10000;

enum class Doubles { Coordinates, FullDigits, WholeNumbers, Magnitudes };

const std::vector<double>& Values(Doubles kind) {
  static const auto sets = [] {
    std::vector<std::vector<double>> all(4);
    XorShift rng;
    for (int i = 0; i < kCount; ++i) {
      // Longitude and latitude in turn as the geometry documents carry them: six decimals a few units of the
      // last bit off (-65.613616999999977), 17 digits shortest, fewer once rounded to 15.
      double coordinate = std::round((i % 2 == 0 ? rng.Unit() * 360 - 180 : rng.Unit() * 180 - 90) * 1e6) / 1e6;
      for (int ulps = 1 + static_cast<int>(rng.Next() % 3); ulps > 0; --ulps)
        coordinate = std::nextafter(coordinate, rng.Next() % 2 ? INFINITY : -INFINITY);
      all[0].push_back(coordinate);
      all[1].push_back(rng.Unit() * 360 - 180);  // all 15 digits significant
      all[2].push_back(std::floor(rng.Unit() * 100000));
      all[3].push_back((1 + rng.Unit() * 9) * std::pow(10.0, static_cast<int>(rng.Next() % 600) - 300));
    }
    return all;
  }();
  return sets[static_cast<std::size_t>(kind)];
}

template <class T>
const std::vector<T>& Integers() {
  static const auto values = [] {
    std::vector<T> all;
    XorShift rng;
    for (int i = 0; i < kCount; ++i) {
      // Every length equally often, and for the signed kind both signs.
      const std::uint64_t v = rng.Next() >> (rng.Next() % 64);
      all.push_back(static_cast<T>(std::is_signed_v<T> && (i % 2) ? 0 - v : v));
    }
    return all;
  }();
  return values;
}

template <class Values, class Append>
void Run(benchmark::State& state, const Values& values, Append append) {
  std::string out;
  for (auto _ : state) {
    out.clear();
    for (auto v : values) {
      append(out, v);
      out += ',';
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["per_number"] = benchmark::Counter(static_cast<double>(values.size()),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}

void Old(benchmark::State& state, Doubles kind) { Run(state, Values(kind), OldAppendNumberText); }
void New(benchmark::State& state, Doubles kind) { Run(state, Values(kind), Engine::AppendJsonNumber); }
void Shortest(benchmark::State& state, Doubles kind) {
  Run(state, Values(kind), [](std::string& out, double d) {
    char buf[32];
    out.append(buf, std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific).ptr);
  });
}
#ifdef HAVE_RAPIDJSON_DTOA
void RapidJson(benchmark::State& state, Doubles kind) {
  Run(state, Values(kind), [](std::string& out, double d) {
    char buf[32];
    out.append(buf, rapidjson::internal::dtoa(d, buf));
  });
}
#endif

#define NUMBER_SETS(method)                                        \
  BENCHMARK_CAPTURE(method, coordinates, Doubles::Coordinates);   \
  BENCHMARK_CAPTURE(method, full_digits, Doubles::FullDigits);     \
  BENCHMARK_CAPTURE(method, whole_numbers, Doubles::WholeNumbers); \
  BENCHMARK_CAPTURE(method, magnitudes, Doubles::Magnitudes)
NUMBER_SETS(Old);
NUMBER_SETS(New);
NUMBER_SETS(Shortest);
#ifdef HAVE_RAPIDJSON_DTOA
NUMBER_SETS(RapidJson);
#endif

void OldLong(benchmark::State& state) { Run(state, Integers<std::int64_t>(), OldAppendInteger<std::int64_t>); }
void NewLong(benchmark::State& state) { Run(state, Integers<std::int64_t>(), Engine::AppendJsonLong); }
void OldUlong(benchmark::State& state) { Run(state, Integers<std::uint64_t>(), OldAppendInteger<std::uint64_t>); }
void NewUlong(benchmark::State& state) { Run(state, Integers<std::uint64_t>(), Engine::AppendJsonUlong); }
BENCHMARK(OldLong);
BENCHMARK(NewLong);
BENCHMARK(OldUlong);
BENCHMARK(NewUlong);

// The whole printer on an array of coordinates: the number text plus the separators and the tree walk.
void PrintCoordinateArray(benchmark::State& state) {
  Engine::JsonArray array;
  for (double d : Values(Doubles::Coordinates)) array.Add(d);
  std::string out;
  for (auto _ : state) {
    out.clear();
    array.AppendTo(out);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["per_number"] = benchmark::Counter(
      kCount, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(PrintCoordinateArray);

}  // namespace

