// The overnights chart's arithmetic: 366 recomputations of the case through
// the form's own recomputation, under each rule set, and what the chart
// recomputes after every edit (both curves and the sole orders at the ends).

#include <benchmark/benchmark.h>

#include "BenchCase.h"

#include "form/OvernightsCurve.h"

namespace {

void curve(benchmark::State& state, worksheet::Rules rules) {
  const worksheet::Schedule* schedule = bench::standardSchedule(state);
  if (!schedule) return;
  const worksheet::CaseRecord record = bench::realisticCase(worksheet::kCustodyShared);
  for (auto _ : state) benchmark::DoNotOptimize(form::overnightsCurve(record, *schedule, rules));
  state.SetItemsProcessed(state.iterations() * (worksheet::kNightsPerYear + 1));
}

void BM_OvernightsCurveClassic(benchmark::State& state) { curve(state, worksheet::Rules::Classic); }
void BM_OvernightsCurve2020(benchmark::State& state) { curve(state, worksheet::Rules::Guidelines2025); }
BENCHMARK(BM_OvernightsCurveClassic)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OvernightsCurve2020)->Unit(benchmark::kMicrosecond);

// After each edit the chart computes the case's curve and the other rules' curve.
void BM_OvernightsChartBothCurves(benchmark::State& state) {
  const worksheet::Schedule* schedule = bench::standardSchedule(state);
  if (!schedule) return;
  const worksheet::CaseRecord record = bench::realisticCase(worksheet::kCustodyShared);
  for (auto _ : state) {
    benchmark::DoNotOptimize(form::overnightsCurve(record, *schedule, worksheet::Rules::Guidelines2025));
    benchmark::DoNotOptimize(form::overnightsCurve(record, *schedule, worksheet::Rules::Classic));
  }
}
BENCHMARK(BM_OvernightsChartBothCurves)->Unit(benchmark::kMicrosecond);

}  // namespace
