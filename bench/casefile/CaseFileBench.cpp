// Opening a case file: reading the property list from disk and taking out its
// fields, notes and choices (what File > Open does before the form recomputes).

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>

#include "BenchCase.h"
#include "casefile/CaseFile.h"

namespace {

void BM_ReadCaseFile(benchmark::State& state) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("tesk_casefile_bench." + std::to_string(getpid()) + ".cml");
  const casefile::FormData data = casefile::makeFormData(bench::realisticCase(worksheet::kCustodyShared), 0.0f, {});
  if (!casefile::writeCaseFile(path, data).ok()) {
    state.SkipWithError("cannot write the case file");
    return;
  }
  for (auto _ : state) {
    const casefile::CaseFileReadResult read = casefile::readCaseFile(path);
    if (!read.contents) state.SkipWithError("the case file did not read back");
    benchmark::DoNotOptimize(read);
  }
  std::filesystem::remove(path);
}

}  // namespace

BENCHMARK(BM_ReadCaseFile)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
