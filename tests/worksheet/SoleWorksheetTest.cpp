/*
 * Checks the sole-custody worksheet two ways: end to end through refreshUI, reading the
 * recommended support strings written back into the record, and line by line through
 * computeSoleLines after recomputeDerivedFields has filled the derived fields. soleCase gives
 * every case the same incomes and one child, then overlays the case's expense fields. The cases
 * sit in tables that pair a custody code or custodian, the schedule amount B and the expenses with
 * the expected outputs, and each test loops over them with the case name attached to every
 * failure.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "WorksheetSupport.h"
#include "worksheet/Worksheet.h"

namespace worksheet {
namespace {

using test::makeRecord;
using test::oneRowSchedule;
using test::RecordingAlerts;

// Mother's adjusted income 3000, father's 2000 (labels 60.0 % / 40.0 %), one child,
// and a one-row table giving B for their combined 5000.
CaseRecord soleCase(int custody, std::initializer_list<std::pair<Field, const char*>> expenses) {
  // Incomes of 3000 and 2000 give the 60 % / 40 % shares that every expected value below is built
  // from; the custody code decides who pays.
  CaseRecord r = makeRecord({{Field::txtFldChild1, "Ann"},
                             {Field::tf_mother_monthly_income, "3000"},
                             {Field::tf_father_monthly_income, "2000"}},
                            custody);
  // Applied after makeRecord, so a case can replace a field the base record already set as well as
  // add expenses.
  for (const auto& [field, text] : expenses) r[field] = text;
  return r;
}

// One end-to-end case: custody code, the single schedule amount B, the expense fields, and the two
// recommendation strings expected on the form, where the side owing nothing must read "0".
struct SoleCase {
  const char* name;
  int custody;
  const char* B;
  std::initializer_list<std::pair<Field, const char*>> expenses;
  const char* mother;
  const char* father;
};

// As the case comments trace it, F is B times the payer's share, less the custodial share of the
// payer's own expenses, plus the payer's share of the custodial parent's expenses and of cash
// medical; a negative F moves, sign and all, to the custodial parent's field.
const SoleCase kSoleCases[] = {
    // F = (1000 x 40) / 100
    {"father pays his share", kCustodySoleMother, "1000", {}, "0", "400"},
    // F = 400 - (60 / 100) x 600
    {"father's health insurance credited at the mother's share",
     kCustodySoleMother,
     "1000",
     {{Field::tf_father_health_insurance_payment, "600"}},
     "0",
     "40"},
    // F = 400 - 600 = -200: shown, with its sign, on the custodial side
    {"custodial parent owes the excess",
     kCustodySoleMother,
     "1000",
     {{Field::tf_father_health_insurance_payment, "1000"}},
     "-200",
     "0"},
    {"same under Parent 1",
     kCustodySoleParent1,
     "1000",
     {{Field::tf_father_health_insurance_payment, "1000"}},
     "-200",
     "0"},
    // F = 400 - 0.6 x 99 = 340.6 (cents dropped on the form); 99.99 would give 340
    {"form drops cents",
     kCustodySoleMother,
     "1000",
     {{Field::tf_father_health_insurance_payment, "99.99"}},
     "0",
     "341"},
    // F = 400 + 0.4 x 100 (mother's child care) + 0.4 x 50 (father's cash medical)
    {"payer shares custodial expenses and both cash medical",
     kCustodySoleMother,
     "1000",
     {{Field::tf_mother_wrk_rltd_expense, "100"}, {Field::tf_father_cash_medical_support, "50"}},
     "0",
     "460"},
    {"negative amounts do not enter",
     kCustodySoleMother,
     "1000",
     {{Field::tf_father_wrk_rltd_expense, "-300"}},
     "0",
     "400"},
    // F = 1005 x 60 / 100 = 603; then 0.6 x 5 (father's cash medical) = 606; roundf
    {"mother pays", kCustodySoleFather, "1005", {{Field::tf_father_cash_medical_support, "5"}}, "606", "0"},
    // F = 600 - 0.4 x 1600 = -40, shown on the father's side
    {"father custodial owes the excess",
     kCustodySoleParent2,
     "1000",
     {{Field::tf_mother_extraordinary_medical_expense, "1600"}},
     "0",
     "-40"},
};

// Each case must also finish without any alert, and the record is rebuilt per case so nothing
// carries over between them.
TEST(SoleRecommendation, ByCustodianAndExpenses) {
  for (const SoleCase& c : kSoleCases) {
    CaseRecord r = soleCase(c.custody, c.expenses);
    RecordingAlerts alerts;
    refreshUI(r, std::nullopt, oneRowSchedule(c.B), alerts);
    EXPECT_EQ(r[Field::tf_mother_recomend_child_support], c.mother) << c.name;
    EXPECT_EQ(r[Field::tf_father_recomend_child_support], c.father) << c.name;
    EXPECT_TRUE(alerts.alerts.empty()) << c.name;
  }
}

// Both runs reach F = 100.5 from B = 1005 at a 10 % share, yet the expected strings show 101 when
// the mother pays and 100 when the father pays.
TEST(SoleRecommendation, HalfDollarRoundsDifferentlyForTheTwoPayers) {
  // B = 1005 with 10 % / 90 % shares: F = 100.5 for the 10 % payer either way.
  auto run = [](int custody, const char* motherIncome, const char* fatherIncome) {
    CaseRecord r = makeRecord({{Field::txtFldChild1, "Ann"},
                               {Field::tf_mother_monthly_income, motherIncome},
                               {Field::tf_father_monthly_income, fatherIncome}},
                              custody);
    RecordingAlerts alerts;
    refreshUI(r, std::nullopt, oneRowSchedule("1005"), alerts);
    return std::make_pair(r[Field::tf_mother_recomend_child_support], r[Field::tf_father_recomend_child_support]);
  };
  EXPECT_EQ(run(kCustodySoleFather, "500", "4500"), std::make_pair(std::string("101"), std::string("0")));
  EXPECT_EQ(run(kCustodySoleMother, "4500", "500"), std::make_pair(std::string("0"), std::string("100")));
}

// Clearing the only child's name raises exactly one alert, but a result is still written: 40 is
// 0.4 x the mother's 100 of child care, so B = 1000 adds nothing.
TEST(SoleRecommendation, WithoutChildrenUsesExpensesAloneAfterTheWarning) {
  CaseRecord r = soleCase(kCustodySoleMother, {{Field::tf_mother_wrk_rltd_expense, "100"}});
  r[Field::txtFldChild1] = "";
  RecordingAlerts alerts;
  refreshUI(r, std::nullopt, oneRowSchedule("1000"), alerts);
  EXPECT_EQ(alerts.alerts.size(), 1u);
  EXPECT_EQ(r[Field::tf_father_recomend_child_support], "40");
}

struct SoleLinesCase {
  const char* name;
  Custodian custodian;
  float B;
  std::initializer_list<std::pair<Field, const char*>> expenses;
  float line6;  // the payer's line 6
  std::optional<float> line8_m, line8_f;
};

const SoleLinesCase kSoleLinesCases[] = {
    // line5 = 1500 + 1000, line6_f = 0.4 x 2500 = 1000 = F7: nothing owed by the father
    {"mother custodial, payer's share equals his payments",
     Custodian::Mother,
     1500,
     {{Field::tf_father_health_insurance_payment, "1000"}},
     1000,
     0.0f,
     std::nullopt},
    {"mother custodial, father owes", Custodian::Mother, 1000, {}, 400, std::nullopt, 400.0f},
    // line5 = 1000 + 1500, line6_m = 0.6 x 2500 = 1500 = M7
    {"father custodial, payer's share equals her payments",
     Custodian::Father,
     1000,
     {{Field::tf_mother_wrk_rltd_expense, "1500"}},
     1500,
     std::nullopt,
     0.0f},
    {"father custodial, mother owes",
     Custodian::Father,
     1000,
     {{Field::tf_mother_wrk_rltd_expense, "99.99"}},
     660,
     660.0f - 99.99f,
     std::nullopt},
};

TEST(SoleLines, LineEightIsOnOneSide) {
  for (const SoleLinesCase& c : kSoleLinesCases) {
    CaseRecord r = soleCase(kCustodySoleMother, c.expenses);
    recomputeDerivedFields(r, std::nullopt);
    const SoleLines L = computeSoleLines(r, c.B, c.custodian);
    EXPECT_EQ(c.custodian == Custodian::Mother ? L.line6_f : L.line6_m, c.line6) << c.name;
    EXPECT_EQ(L.line8_m, c.line8_m) << c.name;
    EXPECT_EQ(L.line8_f, c.line8_f) << c.name;
  }
}

TEST(SoleLines, TotalsSharesAndDirectPayments) {
  CaseRecord r = soleCase(kCustodySoleFather, {{Field::tf_mother_wrk_rltd_expense, "100"},
                                               {Field::tf_father_health_insurance_payment, "50.5"},
                                               {Field::tf_cash_medical_support, "30"},
                                               {Field::tf_father_additional_expense, "20"}});
  recomputeDerivedFields(r, std::nullopt);
  const SoleLines L = computeSoleLines(r, 1000, Custodian::Father);
  EXPECT_EQ(L.line4_ca, 100.0f);
  EXPECT_EQ(L.line4_cb, 50.5f);
  EXPECT_EQ(L.line4_cd, 30.0f);
  EXPECT_EQ(L.line5_c, 1200.5f);  // 1000 + (30 + 100) + (50.5 + 20)
  EXPECT_EQ(L.line6_m, 720.0f);   // lrintf(0.6 x 1200.5 = 720.3)
  EXPECT_EQ(L.line6_f, 480.0f);   // lrintf(480.2)
  EXPECT_EQ(L.line7_m, 720.0f);
  EXPECT_EQ(L.line7_f, 0.0f);
  EXPECT_EQ(L.line7a_m, -100.0f);  // cash medical is not a direct payment
  EXPECT_EQ(L.line7a_f, -70.5f);
  EXPECT_EQ(L.line8_m, 620.0f);
  EXPECT_FALSE(L.line8_f.has_value());
}

// The check is on the sign bit because EXPECT_EQ against 0 would also pass for -0.
TEST(SoleLines, NoDirectPaymentsGivePlainZeroNotNegativeZero) {
  CaseRecord r = soleCase(kCustodySoleFather, {});
  recomputeDerivedFields(r, std::nullopt);
  const SoleLines L = computeSoleLines(r, 1000, Custodian::Father);
  EXPECT_FALSE(std::signbit(L.line7a_m));
  EXPECT_FALSE(std::signbit(L.line7a_f));
}

// Incomes 1000 and 2000 give 0.333 and 0.667; the adjusted incomes are then overwritten directly,
// and a negative one caps the shares at 1 and 0.
TEST(SoleLines, SharesAreRoundedToThousandthsAndCapped) {
  CaseRecord r = makeRecord({{Field::tf_mother_monthly_income, "1000"}, {Field::tf_father_monthly_income, "2000"}});
  recomputeDerivedFields(r, std::nullopt);
  EXPECT_EQ(worksheetShares(r).sm, 0.333f);
  EXPECT_EQ(worksheetShares(r).sf, 0.667f);
  r[Field::tf_father_adjusted_actual_income] = "-500";
  r[Field::tf_mother_adjusted_actual_income] = "3000";
  EXPECT_EQ(worksheetShares(r).sm, 1.0f);
  EXPECT_EQ(worksheetShares(r).sf, 0.0f);
}

}  // namespace
}  // namespace worksheet
