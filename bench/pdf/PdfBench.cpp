// Preview's cost: recomputing the form, filling the writer and saving the
// worksheet PDF (the goal is well under 20 ms for the two-page shared
// worksheet), and the share of it that deciphering the layout takes.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "PDF.h"
#include "Security.h"
#include "TemplateKeys.h"
#include "Worksheet.h"
#include "WorksheetValueMap.h"

namespace {

class SilentAlerts : public worksheet::AlertSink {
 public:
  void showAlert(const std::string&, const std::string&, const std::string&) override {}
};

worksheet::CaseRecord realisticCase(int custody) {
  using worksheet::Field;
  worksheet::CaseRecord r;
  r.selectedIndexCustodyType = custody;
  r.county = "Prince George's County, Maryland";
  r[Field::tf_case_number] = "CAD25-01234";
  r[Field::tf_plaintiff_name] = "Jane Q. Sample";
  r[Field::tf_defendant_name] = "John R. Sample";
  r[Field::txtFldChild1] = "Ann Sample";
  r[Field::tf_bdate1] = "01/02/2015";
  r[Field::txtFldChild2] = "Bo Sample";
  r[Field::tf_bdate2] = "12/31/2018";
  r[Field::tf_mother_monthly_income] = "6250.50";
  r[Field::tf_father_monthly_income] = "8125";
  r[Field::tf_mother_alimony_awarded] = "500";
  r[Field::tf_father_alimony_awarded] = "-500";
  r[Field::tf_mother_wrk_rltd_expense] = "450";
  r[Field::tf_father_health_insurance_payment] = "220.75";
  r[Field::tf_cash_medical_support] = "94";
  r[Field::tf_father_additional_expense] = "60";
  r[Field::tf_mother_no_overnights] = "200";
  r[Field::tf_father_no_overnights] = "165";
  r[Field::tf_preparer] = "Alex Preparer, Esq.";
  r[Field::tf_date] = "03/15/2025";
  return r;
}

std::string outputPath() {
  return (std::filesystem::temp_directory_path() / ("tesk_pdf_bench." + std::to_string(getpid()) + ".pdf")).string();
}

// What Preview does before it shows the file: recompute, then write the PDF.
void preparePdf(benchmark::State& state, int custody) {
  const worksheet::Schedule& schedule = worksheet::Schedule::standard();
  if (schedule.empty()) {
    state.SkipWithError("schedule resource not found");
    return;
  }
  SilentAlerts alerts;
  worksheet::CaseRecord record = realisticCase(custody);
  const std::string path = outputPath();
  for (auto _ : state) {
    worksheet::refreshUI(record, std::nullopt, schedule, alerts);
    if (!pdf::writeWorksheetPdf(record, schedule, alerts, path)) state.SkipWithError("cannot write the PDF");
  }
  std::filesystem::remove(path);
}

void BM_PreparePdfShared(benchmark::State& state) { preparePdf(state, worksheet::kCustodyShared); }
void BM_PreparePdfSoleMother(benchmark::State& state) { preparePdf(state, worksheet::kCustodySoleMother); }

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
BENCHMARK(BM_DecipherSharedLayout)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
