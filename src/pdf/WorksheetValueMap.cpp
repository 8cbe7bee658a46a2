#include "pdf/WorksheetValueMap.h"

#include <span>

#include "worksheet/Format.h"
#include "worksheet/Worksheet.h"

namespace pdf {

using worksheet::Field;
using worksheet::SharedLines;
using worksheet::SoleLines;

namespace {

// Where a printed value comes from and how it is written.
enum class Source {
  Text,        // the field's text as typed or computed
  TextOrZero,  // the field's text, then "0" again when it is empty
  County,      // the county's stored title
  Share,       // a fraction of the lines, "%.1f%%" of 100 x it in float
  TimeShare,   // a fraction of the lines, "%.1f%%" of it x 100 in double
  Whole,       // an amount of the lines, "%.0f"
  Blank,       // an empty text
};

// One value of the printed worksheet: its key and where it comes from.
template <typename Lines>
struct ValueRow {
  const char* key;
  Source source;
  Field field = {};
  float Lines::*line = nullptr;
};

template <typename Lines>
constexpr ValueRow<Lines> text(const char* key, Field field) {
  return {key, Source::Text, field};
}
template <typename Lines>
constexpr ValueRow<Lines> whole(const char* key, float Lines::*line) {
  return {key, Source::Whole, {}, line};
}

using Shared = ValueRow<SharedLines>;
using Sole = ValueRow<SoleLines>;
constexpr auto field = text<SharedLines>;
constexpr auto line = whole<SharedLines>;

// Every worksheet's values, in the order the writer gets them.
constexpr Shared kSharedRows[] = {
    field("casenum", Field::tf_case_number),
    {"court", Source::County},
    field("plaintiff", Field::tf_plaintiff_name),
    field("defendant", Field::tf_defendant_name),
    field("childn1", Field::txtFldChild1),
    field("childn2", Field::txtFldChild2),
    field("childn3", Field::txtFldChild3),
    field("childn4", Field::txtFldChild4),
    field("childn5", Field::txtFldChild5),
    field("childn6", Field::txtFldChild6),
    field("bday1", Field::tf_bdate1),
    field("bday2", Field::tf_bdate2),
    field("bday3", Field::tf_bdate3),
    field("bday4", Field::tf_bdate4),
    field("bday5", Field::tf_bdate5),
    field("bday6", Field::tf_bdate6),
    field("monthly_income_m", Field::tf_mother_monthly_income),
    field("monthly_income_f", Field::tf_father_monthly_income),
    field("existing_child_supp_pay_m", Field::tf_mother_childsupport_payment),
    field("existing_child_supp_pay_f", Field::tf_father_childsupport_payment),
    field("alimony_paid_m", Field::tf_mother_alimony_paid),
    field("alimony_paid_f", Field::tf_father_alimony_paid),
    {"alimony_awarded_m", Source::TextOrZero, Field::tf_mother_alimony_awarded},
    {"alimony_awarded_f", Source::TextOrZero, Field::tf_father_alimony_awarded},
    field("line1_c", Field::combinedIncome),
    field("line2_m", Field::tf_mother_adjusted_actual_income),
    field("line2_f", Field::tf_father_adjusted_actual_income),
    field("line2_c", Field::adjustedCombinedIncome),
    {"line3_m", Source::Share, {}, &SharedLines::line3_m},
    {"line3_f", Source::Share, {}, &SharedLines::line3_f},
    line("line4_c", &SharedLines::line4_c),
    line("line5_c", &SharedLines::line5_c),
    field("line6_m", Field::tf_mother_no_overnights),
    field("line6_f", Field::tf_father_no_overnights),
    {"line7_m", Source::TimeShare, {}, &SharedLines::line7_m},
    {"line7_f", Source::TimeShare, {}, &SharedLines::line7_f},
    line("line8_m", &SharedLines::line8_m),
    line("line8_f", &SharedLines::line8_f),
    line("line9_m", &SharedLines::line9_m),
    line("line9_f", &SharedLines::line9_f),
    field("work_related_child_exp_m", Field::tf_mother_wrk_rltd_expense),
    field("work_related_child_exp_f", Field::tf_father_wrk_rltd_expense),
    line("line11_ca", &SharedLines::line11_ca),
    field("health_ins_pay_m", Field::tf_mother_health_insurance_payment),
    field("health_ins_pay_f", Field::tf_father_health_insurance_payment),
    line("line11_cb", &SharedLines::line11_cb),
    field("extraordinary_m", Field::tf_mother_extraordinary_medical_expense),
    field("extraordinary_f", Field::tf_father_extraordinary_medical_expense),
    line("line11_cc", &SharedLines::line11_cc),
    field("cmedsup_m", Field::tf_cash_medical_support),
    field("cmedsup_f", Field::tf_father_cash_medical_support),
    line("line11_cd", &SharedLines::line11_cd),
    field("add_expenses_m", Field::tf_mother_additional_expense),
    field("add_expenses_f", Field::tf_father_additional_expense),
    line("line11_ce", &SharedLines::line11_ce),
    line("lineA_m", &SharedLines::lineA_m),
    line("lineA_f", &SharedLines::lineA_f),
    line("lineB_m", &SharedLines::lineB_m),
    line("lineB_f", &SharedLines::lineB_f),
    line("lineC_m", &SharedLines::lineC_m),
    line("lineC_f", &SharedLines::lineC_f),
    line("lineD_m", &SharedLines::lineD_m),
    line("lineD_f", &SharedLines::lineD_f),
    line("lineE_m", &SharedLines::lineE_m),
    line("lineE_f", &SharedLines::lineE_f),
    line("lineF_m", &SharedLines::lineF_m),
    line("lineF_f", &SharedLines::lineF_f),
    line("lineG_m", &SharedLines::lineG_m),
    line("lineG_f", &SharedLines::lineG_f),
    line("lineH_m", &SharedLines::lineH_m),
    line("lineH_f", &SharedLines::lineH_f),
    line("lineI_m", &SharedLines::lineI_m),
    line("lineI_f", &SharedLines::lineI_f),
    line("lineJ_m", &SharedLines::lineJ_m),
    line("lineJ_f", &SharedLines::lineJ_f),
    line("lineK_m", &SharedLines::lineK_m),
    line("lineK_f", &SharedLines::lineK_f),
    line("lineL_m", &SharedLines::lineL_m),
    line("lineL_f", &SharedLines::lineL_f),
    line("line12_m", &SharedLines::line12_m),
    line("line12_f", &SharedLines::line12_f),
    line("line10_m", &SharedLines::line10_m),
    line("line10_f", &SharedLines::line10_f),
    line("line13_m", &SharedLines::line13_m),
    line("line13_f", &SharedLines::line13_f),
    line("line14_m", &SharedLines::line14_m),
    line("line14_f", &SharedLines::line14_f),
};

// The sole worksheets' own lines, written over the shared ones of the same key;
// line 8 follows them (see addWorksheetValues).
constexpr Sole kSoleRows[] = {
    whole<SoleLines>("line4_ca", &SoleLines::line4_ca), whole<SoleLines>("line4_cb", &SoleLines::line4_cb),
    whole<SoleLines>("line4_cc", &SoleLines::line4_cc), whole<SoleLines>("line4_cd", &SoleLines::line4_cd),
    whole<SoleLines>("line4_ce", &SoleLines::line4_ce), whole<SoleLines>("line5_c", &SoleLines::line5_c),
    whole<SoleLines>("line6_m", &SoleLines::line6_m),   whole<SoleLines>("line6_f", &SoleLines::line6_f),
    whole<SoleLines>("line7_m", &SoleLines::line7_m),   whole<SoleLines>("line7_f", &SoleLines::line7_f),
    whole<SoleLines>("line7a_m", &SoleLines::line7a_m), whole<SoleLines>("line7a_f", &SoleLines::line7a_f),
};

// The last values of every worksheet.
constexpr Shared kTailRows[] = {
    {"prepost", Source::Blank},
    field("preparer", Field::tf_preparer),
    field("date", Field::tf_date),
    {"comments", Source::Blank},
};

template <typename Lines>
void addRows(std::span<const ValueRow<Lines>> rows, const worksheet::CaseRecord& r, const Lines& lines,
             const ValueSink& add) {
  for (const ValueRow<Lines>& row : rows) {
    switch (row.source) {
      case Source::Text:
        add(row.key, r[row.field]);
        break;
      case Source::TextOrZero:
        add(row.key, r[row.field]);
        if (r[row.field].empty()) add(row.key, "0");
        break;
      case Source::County:
        add(row.key, r.county);
        break;
      case Source::Share:
        add(row.key, worksheet::formatPercent1(100.0f * (lines.*row.line)));
        break;
      case Source::TimeShare:
        // The time shares are multiplied out in double, not float.
        add(row.key, worksheet::formatPercent1(static_cast<double>(lines.*row.line) * 100));
        break;
      case Source::Whole:
        add(row.key, worksheet::format0f(lines.*row.line));
        break;
      case Source::Blank:
        add(row.key, "");
        break;
    }
  }
}

}  // namespace

PDF::Mode pdfModeForCustody(int custodyIndex) {
  switch (custodyIndex) {
    case worksheet::kCustodySoleMother:
      return PDF::SoleMother;
    case worksheet::kCustodySoleFather:
      return PDF::SoleFather;
    case worksheet::kCustodySharedSameSex:
      return PDF::SharedSameSex;
    case worksheet::kCustodySoleParent1:
      return PDF::SoleParent1;
    case worksheet::kCustodySoleParent2:
      return PDF::SoleParent2;
    default:
      return PDF::Shared;
  }
}

PDF::CourtType pdfCourtType(const worksheet::CaseRecord& record) {
  return record.circuitCourt ? PDF::CircuitCourt : PDF::DistrictCourt;
}

void addWorksheetValues(const worksheet::CaseRecord& r, const worksheet::Schedule& schedule,
                        worksheet::AlertSink& alerts, const ValueSink& add) {
  // Line 4 is looked up once here and reused by every later line.
  const float B = worksheet::calculateBasicObligationIncome(r, schedule, alerts);
  const SharedLines shared = worksheet::computeSharedLines(r, B);
  addRows<SharedLines>(kSharedRows, r, shared, add);

  const PDF::Mode mode = pdfModeForCustody(r.selectedIndexCustodyType);
  if (mode >= PDF::SoleMother && mode <= PDF::SoleParent2) {
    const bool motherCustodial = mode == PDF::SoleMother || mode == PDF::SoleParent1;
    const SoleLines sole = worksheet::computeSoleLines(
        r, B, motherCustodial ? worksheet::Custodian::Mother : worksheet::Custodian::Father);
    addRows<SoleLines>(kSoleRows, r, sole, add);
    // Line 8: the side that owes nothing is blanked first, then the amount is set.
    const bool motherOwes = sole.line8_m.has_value();
    add(motherOwes ? "line8_f" : "line8_m", "");
    add(motherOwes ? "line8_m" : "line8_f",
        worksheet::format0f(motherOwes ? *sole.line8_m : sole.line8_f.value_or(0.0f)));
  }

  addRows<SharedLines>(kTailRows, r, shared, add);
}

std::unique_ptr<PDF> makeWorksheetPdf(const worksheet::CaseRecord& record, const worksheet::Schedule& schedule,
                                      worksheet::AlertSink& alerts, const std::string& path) {
  auto pdf = std::make_unique<PDF>(pdfModeForCustody(record.selectedIndexCustodyType), pdfCourtType(record), path);
  addWorksheetValues(record, schedule, alerts,
                     [&pdf](std::string_view key, std::string_view value) { pdf->addValue(key, value); });
  return pdf;
}

}  // namespace pdf
