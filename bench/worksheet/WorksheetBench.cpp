// One full recomputation of the form after an edit, with the recommendation,
// against the shipped schedule held in memory.

#include <benchmark/benchmark.h>

#include "BenchCase.h"

#include "form/TeskCalFormController.h"
#include "worksheet/Worksheet.h"

namespace {

using bench::realisticCase;
using bench::SilentAlerts;

void recompute(benchmark::State& state, int custody) {
  const worksheet::Schedule* found = bench::standardSchedule(state);
  if (!found) return;
  const worksheet::Schedule& schedule = *found;
  SilentAlerts alerts;
  worksheet::CaseRecord record = realisticCase(custody);
  for (auto _ : state) {
    worksheet::refreshUI(record, worksheet::Field::tf_mother_no_overnights, schedule, alerts);
    benchmark::DoNotOptimize(record);
  }
}

void BM_RecomputeShared(benchmark::State& state) { recompute(state, worksheet::kCustodyShared); }
void BM_RecomputeSoleFather(benchmark::State& state) { recompute(state, worksheet::kCustodySoleFather); }
BENCHMARK(BM_RecomputeShared);
BENCHMARK(BM_RecomputeSoleFather);

}  // namespace

BENCHMARK_MAIN();
