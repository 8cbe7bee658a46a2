#pragma once
// The case both benchmarks measure: two children, incomes with cents, an
// alimony award, expenses on both sides and a shared split of 200 / 165 nights.

#include <string>

#include <benchmark/benchmark.h>

#include "worksheet/AlertSink.h"
#include "worksheet/CaseRecord.h"
#include "worksheet/Schedule.h"

namespace bench {

class SilentAlerts : public worksheet::AlertSink {
 public:
  void showAlert(const std::string&, const std::string&, const std::string&) override {}
};

// The shipped schedule, or the benchmark skipped when the resource is missing.
inline const worksheet::Schedule* standardSchedule(benchmark::State& state) {
  const worksheet::Schedule& schedule = worksheet::Schedule::standard();
  if (!schedule.empty()) return &schedule;
  state.SkipWithError("schedule resource not found");
  return nullptr;
}

inline worksheet::CaseRecord realisticCase(int custody) {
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

}  // namespace bench
