// Shared entry point of the benchmark programs that have no main of their own: the client is composed first,
// as the app and the tests do.
#include <benchmark/benchmark.h>

#include "content/Composition.h"

int main(int argc, char** argv) {
  ComposeClient();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
