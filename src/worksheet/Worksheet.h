#pragma once
// The worksheet arithmetic: derived fields, basic obligation, the on-form
// recommendation and the lines of the sole- and shared-custody worksheets.
// Single precision throughout, every operation in the order the worksheet
// states it, each rounding named, so results match the guideline to the dollar.

#include <optional>

#include "worksheet/AlertSink.h"
#include "worksheet/CaseRecord.h"
#include "worksheet/Schedule.h"

namespace worksheet {

inline const char* const kNoChildrenMessage = "Please enter your children detail.";

// Child-name fields that are not blank after trimming white space; gaps count nothing.
int findNumberOfChild(const CaseRecord& record);

// Alimony mirror, adjusted incomes, overnight complement (shared types),
// combined incomes and percentage labels; `currentField` is the field whose
// editing just ended, if any.
void recomputeDerivedFields(CaseRecord& record, std::optional<Field> currentField);

// Percentage labels and adjustedCombinedIncome from the adjusted incomes.
void calculateTheActualAdjustedPercentage(CaseRecord& record);

// Worksheet line 4: the basic obligation for the adjusted combined income.
// With no child named, alerts "Please enter your children detail." and gives 0.
float calculateBasicObligationIncome(const CaseRecord& record, const Schedule& schedule, AlertSink& alerts);

// Fills the two recommendation fields for the record's custody type.
void calculateForRecommendedChildSupport(CaseRecord& record, const Schedule& schedule, AlertSink& alerts);
// The shared-custody recommendation from the basic obligation B.
void getCharedRecomdedValue(CaseRecord& record, float B);

// The whole recomputation after an edit: derived fields, then the recommendation.
void refreshUI(CaseRecord& record, std::optional<Field> currentField, const Schedule& schedule, AlertSink& alerts);

// Worksheet line 3 as fractions with three decimals, from the adjusted incomes.
struct Shares {
  float sm = 0.0f;
  float sf = 0.0f;
};
Shares worksheetShares(const CaseRecord& record);

// The shared-custody worksheet's lines (every value a float; the whole-dollar
// ones come from lrintf). Names follow the printed worksheet's value keys.
struct SharedLines {
  float line3_m = 0, line3_f = 0;  // shares sm, sf (fractions)
  float line4_c = 0;               // B
  float line5_c = 0;               // lrintf(1.5 B)
  float line7_m = 0, line7_f = 0;  // fractions of the year, om and of
  float line8_m = 0, line8_f = 0;
  float line9_m = 0, line9_f = 0;
  float line10_m = 0, line10_f = 0;
  float line11_ca = 0, line11_cb = 0, line11_cc = 0, line11_cd = 0, line11_ce = 0;
  float lineA_m = 0, lineA_f = 0, lineB_m = 0, lineB_f = 0;
  float lineC_m = 0, lineC_f = 0, lineD_m = 0, lineD_f = 0;
  float lineE_m = 0, lineE_f = 0, lineF_m = 0, lineF_f = 0;
  float lineG_m = 0, lineG_f = 0, lineH_m = 0, lineH_f = 0;
  float lineI_m = 0, lineI_f = 0, lineJ_m = 0, lineJ_f = 0;
  float lineK_m = 0, lineK_f = 0, lineL_m = 0, lineL_f = 0;
  float line12_m = 0, line12_f = 0;
  float line13_m = 0, line13_f = 0;
  float line14_m = 0, line14_f = 0;
};
SharedLines computeSharedLines(const CaseRecord& record, float B);

// The sole-custody worksheet's lines. Line 8 holds one amount: the side that
// does not owe is left empty on the printed worksheet.
enum class Custodian { Mother, Father };
struct SoleLines {
  float line4_ca = 0, line4_cb = 0, line4_cc = 0, line4_cd = 0, line4_ce = 0;
  float line5_c = 0;
  float line6_m = 0, line6_f = 0;
  float line7_m = 0, line7_f = 0;
  float line7a_m = 0, line7a_f = 0;
  float M7 = 0, F7 = 0;  // direct payments credited, cash medical support excluded
  std::optional<float> line8_m, line8_f;
};
SoleLines computeSoleLines(const CaseRecord& record, float B, Custodian custodian);

}  // namespace worksheet
