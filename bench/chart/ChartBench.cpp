// The overnights chart's redraw: what the window does after every edit of the
// form (both curves computed, then drawn) and the drawing alone, into a
// bitmap the size of the window's plot, through the same wxGCDC as the screen.
// Needs a display: xvfb-run -a build/bench/chart/chart_bench

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/dcgraph.h>
#include <wx/dcmemory.h>
#include <wx/init.h>

#include <cstdio>

#include "BenchCase.h"

#include "app/OvernightsChart.h"

namespace {

const wxSize kWindowChart(984, 480);

void draw(const app::ChartPicture& picture) {
  static wxBitmap bitmap(kWindowChart, 24);
  wxMemoryDC memory(bitmap);
  wxGCDC dc(memory);
  benchmark::DoNotOptimize(app::drawChart(dc, wxRect(kWindowChart), picture));
}

void BM_ChartDrawOnly(benchmark::State& state) {
  const worksheet::Schedule* schedule = bench::standardSchedule(state);
  if (!schedule) return;
  worksheet::CaseRecord record = bench::realisticCase(worksheet::kCustodyShared);
  record.rules = worksheet::Rules::Guidelines2025;
  app::ChartPicture picture = app::chartPictureOf(record, *schedule);
  picture.cursor = 120;
  for (auto _ : state) draw(picture);
}
BENCHMARK(BM_ChartDrawOnly)->Unit(benchmark::kMillisecond);

// An edit in the form: the curves of both rule sets, then the picture.
void BM_ChartRecomputeAndDraw(benchmark::State& state) {
  const worksheet::Schedule* schedule = bench::standardSchedule(state);
  if (!schedule) return;
  worksheet::CaseRecord record = bench::realisticCase(worksheet::kCustodyShared);
  record.rules = worksheet::Rules::Guidelines2025;
  for (auto _ : state) {
    app::ChartPicture picture = app::chartPictureOf(record, *schedule);
    picture.cursor = 120;
    draw(picture);
  }
}
BENCHMARK(BM_ChartRecomputeAndDraw)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  wxApp::SetInstance(new wxApp());
  if (!wxEntryStart(argc, argv)) {
    std::fputs("chart_bench needs a display (xvfb-run -a build/bench/chart/chart_bench)\n", stderr);
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  wxEntryCleanup();
  return 0;
}
