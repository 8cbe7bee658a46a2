// Preview's cost: recomputing the form, filling the writer and saving the
// worksheet PDF (the goal is well under 20 ms for the two-page shared
// worksheet), and the share of it that deciphering the layout takes.

#include <benchmark/benchmark.h>

#include "BenchCase.h"
#include <unistd.h>

#include <filesystem>

#include "pdf/PDF.h"
#include "pdf/Security.h"
#include "pdf/TemplateKeys.h"
#include "worksheet/Worksheet.h"
#include "pdf/WorksheetValueMap.h"

namespace {

using bench::realisticCase;
using bench::SilentAlerts;

std::string outputPath() {
  return (std::filesystem::temp_directory_path() / ("tesk_pdf_bench." + std::to_string(getpid()) + ".pdf")).string();
}

// What Preview does before it shows the file: recompute, then write the PDF.
void preparePdf(benchmark::State& state, int custody) {
  const worksheet::Schedule* found = bench::standardSchedule(state);
  if (!found) return;
  const worksheet::Schedule& schedule = *found;
  SilentAlerts alerts;
  worksheet::CaseRecord record = realisticCase(custody);
  const std::string path = outputPath();
  for (auto _ : state) {
    worksheet::refreshUI(record, std::nullopt, schedule, alerts);
    if (!pdf::makeWorksheetPdf(record, schedule, alerts, path)->save()) state.SkipWithError("cannot write the PDF");
  }
  std::filesystem::remove(path);
}

// Every text field of the form at 65,000 characters: fitting measures each
// value once, so this stays within a few times the ordinary case (it took
// minutes while fitting measured the whole value again per character dropped).
void BM_PreparePdfHugeTextFields(benchmark::State& state) {
  const worksheet::Schedule* found = bench::standardSchedule(state);
  if (!found) return;
  SilentAlerts alerts;
  worksheet::CaseRecord record = realisticCase(worksheet::kCustodyShared);
  std::string huge;
  while (huge.size() < 65'000) huge += "Wolfeschlegelsteinhausen ";
  huge.resize(65'000);
  for (worksheet::Field field : worksheet::allFields()) {
    if (!record[field].empty() || field == worksheet::Field::tf_case_number) record[field] += " " + huge;
  }
  for (worksheet::Field field : worksheet::kChildNameFields) record[field] = huge;
  for (worksheet::Field field : worksheet::kBirthDateFields) record[field] = huge;
  const std::string path = outputPath();
  for (auto _ : state) {
    worksheet::refreshUI(record, std::nullopt, *found, alerts);
    if (!pdf::makeWorksheetPdf(record, *found, alerts, path)->save()) state.SkipWithError("cannot write the PDF");
  }
  std::filesystem::remove(path);
}

void BM_PreparePdfShared(benchmark::State& state) { preparePdf(state, worksheet::kCustodyShared); }
void BM_PreparePdfSoleMother(benchmark::State& state) { preparePdf(state, worksheet::kCustodySoleMother); }

// The same work without the disk: the document made in memory. The file
// version adds the atomic replacement, whose sync waits for the disk.
void BM_PreparePdfSharedInMemory(benchmark::State& state) {
  const worksheet::Schedule* found = bench::standardSchedule(state);
  if (!found) return;
  SilentAlerts alerts;
  worksheet::CaseRecord record = realisticCase(worksheet::kCustodyShared);
  for (auto _ : state) {
    worksheet::refreshUI(record, std::nullopt, *found, alerts);
    const std::unique_ptr<PDF> writer = pdf::makeWorksheetPdf(record, *found, alerts, "");
    if (writer->saveToMemory().empty()) state.SkipWithError("cannot make the PDF");
  }
}

void BM_DecipherSharedLayout(benchmark::State& state) {
  PDF writer(PDF::Shared, PDF::CircuitCourt, "");
  for (auto _ : state) {
    for (std::wstring_view stored : writer.sharedTemplate()) {
      benchmark::DoNotOptimize(Security::decrypt(stored, pdf::kTemplateKey1, pdf::kTemplateKey2));
    }
  }
}

}  // namespace

BENCHMARK(BM_PreparePdfShared)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreparePdfSoleMother)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreparePdfSharedInMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecipherSharedLayout)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreparePdfHugeTextFields)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
