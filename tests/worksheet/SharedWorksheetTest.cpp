#include <gtest/gtest.h>

#include <cmath>

#include "WorksheetSupport.h"
#include "worksheet/Worksheet.h"

namespace worksheet {
namespace {

using test::makeRecord;
using test::oneRowSchedule;
using test::RecordingAlerts;

// B = 1000, shares 60 % / 40 % (adjusted incomes 3000 and 2000), overnights 237 / 128
// unless the case says otherwise.
CaseRecord sharedCase(std::initializer_list<std::pair<Field, const char*>> extra, int custody = kCustodyShared) {
  CaseRecord r = makeRecord({{Field::txtFldChild1, "Ann"},
                             {Field::tf_mother_monthly_income, "3000"},
                             {Field::tf_father_monthly_income, "2000"},
                             {Field::tf_mother_no_overnights, "237"},
                             {Field::tf_father_no_overnights, "128"}},
                            custody);
  for (const auto& [field, text] : extra) r[field] = text;
  return r;
}

struct SharedCase {
  const char* name;
  std::initializer_list<std::pair<Field, const char*>> extra;
  const char* mother;
  const char* father;
};

// T = 1500, Sm = 900, Sf = 600, Xm = rint(900 x 128/365) = 316, Xf = rint(600 x 237/365) = 390.
const SharedCase kSharedCases[] = {
    {"net basic only", {}, "0", "74"},
    // mother pays child care 300: her credit 300 - 180 = 120 (Dm = 120), case 1
    {"mother's child care", {{Field::tf_mother_wrk_rltd_expense, "300"}}, "0", "194"},
    // father pays child care 300: his credit 300 - 120 = 180 (Df = 180), case 5
    {"father's child care", {{Field::tf_father_wrk_rltd_expense, "300"}}, "106", "0"},
    // equal overnights: Xm = rint(900 x 182/365) = 449, Xf = 299, NetM = 150; the cash medical charge
    // of 60 lands on the mother (Df = 60), case 2
    {"equal overnights, cash medical charged to the mother",
     {{Field::tf_mother_no_overnights, "182"},
      {Field::tf_father_no_overnights, "182"},
      {Field::tf_cash_medical_support, "100"}},
     "210",
     "0"},
    // more overnights with the mother: the father carries lrintf(0.4 x 100) = 40; case 1
    {"cash medical charged to the parent with fewer nights", {{Field::tf_cash_medical_support, "100"}}, "0", "114"},
    // Xm = rint(900 x 146/365) = 360 = Xf = rint(600 x 219/365)
    {"equal cross charges",
     {{Field::tf_mother_no_overnights, "219"}, {Field::tf_father_no_overnights, "146"}},
     "0",
     "0"},
};

TEST(SharedRecommendation, Examples) {
  for (const SharedCase& c : kSharedCases) {
    CaseRecord r = sharedCase(c.extra);
    RecordingAlerts alerts;
    refreshUI(r, std::nullopt, oneRowSchedule("1000"), alerts);
    EXPECT_EQ(r[Field::tf_mother_recomend_child_support], c.mother) << c.name;
    EXPECT_EQ(r[Field::tf_father_recomend_child_support], c.father) << c.name;
  }
}

TEST(SharedRecommendation, SameSexSharedComputesTheSame) {
  CaseRecord a = sharedCase({{Field::tf_mother_wrk_rltd_expense, "300"}}, kCustodySharedSameSex);
  RecordingAlerts alerts;
  refreshUI(a, std::nullopt, oneRowSchedule("1000"), alerts);
  EXPECT_EQ(a[Field::tf_father_recomend_child_support], "194");
}

TEST(SharedLines, LinesOfTheWorksheet) {
  CaseRecord r = sharedCase({{Field::tf_mother_wrk_rltd_expense, "300"},
                             {Field::tf_father_health_insurance_payment, "99.6"},
                             {Field::tf_cash_medical_support, "100"}});
  recomputeDerivedFields(r, std::nullopt);
  const SharedLines L = computeSharedLines(r, 1000);
  EXPECT_EQ(L.line3_m, 0.6f);
  EXPECT_EQ(L.line3_f, 0.4f);
  EXPECT_EQ(L.line5_c, 1500.0f);
  EXPECT_EQ(L.line7_m, 237.0f / 365.0f);
  EXPECT_EQ(L.line8_m, 900.0f);
  EXPECT_EQ(L.line8_f, 600.0f);
  EXPECT_EQ(L.line9_m, 316.0f);
  EXPECT_EQ(L.line9_f, 390.0f);
  EXPECT_EQ(L.line10_m, 0.0f);
  EXPECT_EQ(L.line10_f, 74.0f);
  EXPECT_EQ(L.line11_ca, 300.0f);
  EXPECT_EQ(L.lineA_m, 180.0f);
  EXPECT_EQ(L.lineB_m, 120.0f);
  EXPECT_EQ(L.lineB_f, 0.0f);
  EXPECT_EQ(L.lineC_f, 40.0f);  // lrintf(0.4 x 99.6 = 39.84)
  EXPECT_EQ(L.lineD_f, 60.0f);  // lrintf(99.6 - 40 = 59.6)
  EXPECT_EQ(L.lineG_m, 60.0f);
  EXPECT_EQ(L.lineG_f, 40.0f);
  EXPECT_EQ(L.lineH_m, 0.0f);  // the mother has more nights
  EXPECT_EQ(L.lineH_f, -40.0f);
  EXPECT_EQ(L.lineK_m, 120.0f);
  EXPECT_EQ(L.lineK_f, 20.0f);  // 60 - 40
  EXPECT_EQ(L.lineL_m, 0.0f);
  EXPECT_EQ(L.lineL_f, 100.0f);
  EXPECT_EQ(L.line12_f, 100.0f);
  EXPECT_EQ(L.line13_f, 74.0f);
  EXPECT_EQ(L.line14_m, 0.0f);
  EXPECT_EQ(L.line14_f, 174.0f);
}

TEST(SharedLines, CaseSevenZeroesTheOrderThoughLineTenShowsIt) {
  // Father's child care 123: lineA_f = lrintf(49.2) = 49, lineB_f = 74 = Nf, so Lm = Nf.
  CaseRecord r = sharedCase({{Field::tf_father_wrk_rltd_expense, "123"}});
  recomputeDerivedFields(r, std::nullopt);
  const SharedLines L = computeSharedLines(r, 1000);
  EXPECT_EQ(L.line10_f, 74.0f);
  EXPECT_EQ(L.lineL_m, 74.0f);
  EXPECT_EQ(L.line13_m, 0.0f);
  EXPECT_EQ(L.line13_f, 0.0f);
  EXPECT_EQ(L.line14_m, 0.0f);
  EXPECT_EQ(L.line14_f, 0.0f);
}

TEST(SharedLines, CashMedicalChargeWithZeroShareIsAPlainZero) {
  // The father has no income: his share of cash medical support is 0 and his charge prints "0".
  CaseRecord r = sharedCase({{Field::tf_father_monthly_income, "0"}, {Field::tf_father_cash_medical_support, "80"}});
  recomputeDerivedFields(r, std::nullopt);
  const SharedLines L = computeSharedLines(r, 1000);
  EXPECT_EQ(L.lineG_f, 0.0f);
  EXPECT_EQ(L.lineH_f, 0.0f);
  EXPECT_FALSE(std::signbit(L.lineH_f));
  // Equal nights put the charge on the mother's side.
  r[Field::tf_mother_no_overnights] = "180";
  r[Field::tf_father_no_overnights] = "180";
  const SharedLines equal = computeSharedLines(r, 1000);
  EXPECT_EQ(equal.lineH_m, -80.0f);
  EXPECT_EQ(equal.lineH_f, 0.0f);
}

}  // namespace
}  // namespace worksheet
