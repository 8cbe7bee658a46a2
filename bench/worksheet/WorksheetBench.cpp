// One full recomputation of the form after an edit, with the recommendation,
// against the shipped schedule held in memory.

#include <benchmark/benchmark.h>

#include "TeskCalFormController.h"
#include "Worksheet.h"

namespace {

class SilentAlerts : public worksheet::AlertSink {
 public:
  void showAlert(const std::string&, const std::string&, const std::string&) override {}
};

worksheet::CaseRecord realisticCase(int custody) {
  using worksheet::Field;
  worksheet::CaseRecord r;
  r.selectedIndexCustodyType = custody;
  r[Field::txtFldChild1] = "Ann";
  r[Field::txtFldChild2] = "Bo";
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
  return r;
}

void recompute(benchmark::State& state, int custody) {
  const worksheet::Schedule& schedule = worksheet::Schedule::standard();
  if (schedule.empty()) {
    state.SkipWithError("schedule resource not found");
    return;
  }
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
