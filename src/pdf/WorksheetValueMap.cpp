#include "WorksheetValueMap.h"

#include "Format.h"
#include "Worksheet.h"

namespace pdf {

using worksheet::Field;

PDF::Mode pdfModeForCustody(int custodyIndex) {
  switch (custodyIndex) {
    case worksheet::kCustodySoleMother: return PDF::SoleMother;
    case worksheet::kCustodySoleFather: return PDF::SoleFather;
    case worksheet::kCustodySharedSameSex: return PDF::SharedSameSex;
    case worksheet::kCustodySoleParent1: return PDF::SoleParent1;
    case worksheet::kCustodySoleParent2: return PDF::SoleParent2;
    default: return PDF::Shared;
  }
}

PDF::CourtType pdfCourtType(const worksheet::CaseRecord& record) {
  return record.circuitCourt ? PDF::CircuitCourt : PDF::DistrictCourt;
}

void addWorksheetValues(const worksheet::CaseRecord& r, const worksheet::Schedule& schedule,
                        worksheet::AlertSink& alerts, const ValueSink& add) {
  using worksheet::format0f;
  using worksheet::formatPercent1;
  const auto text = [&](std::string_view key, Field field) { add(key, r[field]); };
  const auto whole = [&](std::string_view key, float value) { add(key, format0f(value)); };

  const PDF::Mode mode = pdfModeForCustody(r.selectedIndexCustodyType);

  text("casenum", Field::tf_case_number);
  add("court", r.county);
  text("plaintiff", Field::tf_plaintiff_name);
  text("defendant", Field::tf_defendant_name);
  static constexpr const char* kChildKeys[] = {"childn1", "childn2", "childn3", "childn4", "childn5", "childn6"};
  static constexpr const char* kBirthKeys[] = {"bday1", "bday2", "bday3", "bday4", "bday5", "bday6"};
  for (std::size_t i = 0; i < 6; ++i) text(kChildKeys[i], worksheet::kChildNameFields[i]);
  for (std::size_t i = 0; i < 6; ++i) text(kBirthKeys[i], worksheet::kBirthDateFields[i]);
  text("monthly_income_m", Field::tf_mother_monthly_income);
  text("monthly_income_f", Field::tf_father_monthly_income);
  text("existing_child_supp_pay_m", Field::tf_mother_childsupport_payment);
  text("existing_child_supp_pay_f", Field::tf_father_childsupport_payment);
  text("alimony_paid_m", Field::tf_mother_alimony_paid);
  text("alimony_paid_f", Field::tf_father_alimony_paid);
  text("alimony_awarded_m", Field::tf_mother_alimony_awarded);
  if (r[Field::tf_mother_alimony_awarded].empty()) add("alimony_awarded_m", "0");
  text("alimony_awarded_f", Field::tf_father_alimony_awarded);
  if (r[Field::tf_father_alimony_awarded].empty()) add("alimony_awarded_f", "0");
  text("line1_c", Field::combinedIncome);
  text("line2_m", Field::tf_mother_adjusted_actual_income);
  text("line2_f", Field::tf_father_adjusted_actual_income);
  text("line2_c", Field::adjustedCombinedIncome);

  // Line 4 is looked up once here and reused by every later line.
  const float B = worksheet::calculateBasicObligationIncome(r, schedule, alerts);
  const worksheet::SharedLines s = worksheet::computeSharedLines(r, B);
  add("line3_m", formatPercent1(100.0f * s.line3_m));
  add("line3_f", formatPercent1(100.0f * s.line3_f));
  whole("line4_c", B);
  whole("line5_c", s.line5_c);
  text("line6_m", Field::tf_mother_no_overnights);
  text("line6_f", Field::tf_father_no_overnights);
  // The time shares are multiplied out in double, not float.
  add("line7_m", formatPercent1(static_cast<double>(s.line7_m) * 100));
  add("line7_f", formatPercent1(static_cast<double>(s.line7_f) * 100));
  whole("line8_m", s.line8_m);
  whole("line8_f", s.line8_f);
  whole("line9_m", s.line9_m);
  whole("line9_f", s.line9_f);
  text("work_related_child_exp_m", Field::tf_mother_wrk_rltd_expense);
  text("work_related_child_exp_f", Field::tf_father_wrk_rltd_expense);
  whole("line11_ca", s.line11_ca);
  text("health_ins_pay_m", Field::tf_mother_health_insurance_payment);
  text("health_ins_pay_f", Field::tf_father_health_insurance_payment);
  whole("line11_cb", s.line11_cb);
  text("extraordinary_m", Field::tf_mother_extraordinary_medical_expense);
  text("extraordinary_f", Field::tf_father_extraordinary_medical_expense);
  whole("line11_cc", s.line11_cc);
  text("cmedsup_m", Field::tf_cash_medical_support);
  text("cmedsup_f", Field::tf_father_cash_medical_support);
  whole("line11_cd", s.line11_cd);
  text("add_expenses_m", Field::tf_mother_additional_expense);
  text("add_expenses_f", Field::tf_father_additional_expense);
  whole("line11_ce", s.line11_ce);
  whole("lineA_m", s.lineA_m);
  whole("lineA_f", s.lineA_f);
  whole("lineB_m", s.lineB_m);
  whole("lineB_f", s.lineB_f);
  whole("lineC_m", s.lineC_m);
  whole("lineC_f", s.lineC_f);
  whole("lineD_m", s.lineD_m);
  whole("lineD_f", s.lineD_f);
  whole("lineE_m", s.lineE_m);
  whole("lineE_f", s.lineE_f);
  whole("lineF_m", s.lineF_m);
  whole("lineF_f", s.lineF_f);
  whole("lineG_m", s.lineG_m);
  whole("lineG_f", s.lineG_f);
  whole("lineH_m", s.lineH_m);
  whole("lineH_f", s.lineH_f);
  whole("lineI_m", s.lineI_m);
  whole("lineI_f", s.lineI_f);
  whole("lineJ_m", s.lineJ_m);
  whole("lineJ_f", s.lineJ_f);
  whole("lineK_m", s.lineK_m);
  whole("lineK_f", s.lineK_f);
  whole("lineL_m", s.lineL_m);
  whole("lineL_f", s.lineL_f);
  whole("line12_m", s.line12_m);
  whole("line12_f", s.line12_f);
  whole("line10_m", s.line10_m);
  whole("line10_f", s.line10_f);
  whole("line13_m", s.line13_m);
  whole("line13_f", s.line13_f);
  whole("line14_m", s.line14_m);
  whole("line14_f", s.line14_f);

  if (mode >= PDF::SoleMother && mode <= PDF::SoleParent2) {
    const bool motherCustodial = mode == PDF::SoleMother || mode == PDF::SoleParent1;
    const worksheet::SoleLines sole = worksheet::computeSoleLines(
        r, B, motherCustodial ? worksheet::Custodian::Mother : worksheet::Custodian::Father);
    whole("line4_ca", sole.line4_ca);
    whole("line4_cb", sole.line4_cb);
    whole("line4_cc", sole.line4_cc);
    whole("line4_cd", sole.line4_cd);
    whole("line4_ce", sole.line4_ce);
    whole("line5_c", sole.line5_c);
    whole("line6_m", sole.line6_m);
    whole("line6_f", sole.line6_f);
    whole("line7_m", sole.line7_m);
    whole("line7_f", sole.line7_f);
    whole("line7a_m", sole.line7a_m);
    whole("line7a_f", sole.line7a_f);
    // Line 8: the side that owes nothing is blanked first, then the amount is set.
    const bool motherOwes = sole.line8_m.has_value();
    add(motherOwes ? "line8_f" : "line8_m", "");
    whole(motherOwes ? "line8_m" : "line8_f", motherOwes ? *sole.line8_m : sole.line8_f.value_or(0.0f));
  }

  add("prepost", "");
  text("preparer", Field::tf_preparer);
  text("date", Field::tf_date);
  add("comments", "");
}

std::unique_ptr<PDF> makeWorksheetPdf(const worksheet::CaseRecord& record, const worksheet::Schedule& schedule,
                                      worksheet::AlertSink& alerts, const std::string& path) {
  auto pdf = std::make_unique<PDF>(pdfModeForCustody(record.selectedIndexCustodyType), pdfCourtType(record), path);
  addWorksheetValues(record, schedule, alerts,
                     [&pdf](std::string_view key, std::string_view value) { pdf->addValue(key, value); });
  return pdf;
}

bool writeWorksheetPdf(const worksheet::CaseRecord& record, const worksheet::Schedule& schedule,
                       worksheet::AlertSink& alerts, const std::string& path) {
  return makeWorksheetPdf(record, schedule, alerts, path)->save();
}

}  // namespace pdf
