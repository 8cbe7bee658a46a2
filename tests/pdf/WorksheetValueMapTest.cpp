// The worksheet value map: mode and court type, the values and their order,
// and the printed worksheets of realistic cases of every custody type.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <span>

#include "worksheet/Schedule.h"
#include "PdfSupport.h"
#include "worksheet/Worksheet.h"
#include "pdf/WorksheetValueMap.h"

namespace {

using worksheet::CaseRecord;
using worksheet::Field;

// Collects every alert instead of showing it, so a test can compare the full text of each alert as
// one string.
class RecordingAlerts : public worksheet::AlertSink {
 public:
  // Joins title, message and button with '|' in that order, so the no-children warning reads
  // "Warning|Please enter your children detail.|OK".
  void showAlert(const std::string& title, const std::string& message, const std::string& button) override {
    alerts.push_back(title + "|" + message + "|" + button);
  }
  // Alerts are kept in the order they arrived, and duplicates are kept.
  std::vector<std::string> alerts;
};

// The schedule is parsed on the first call only. The function-local static is then shared by every
// test that takes the default schedule, and C++ makes its initialization thread-safe.
const worksheet::Schedule& mdSchedule() {
  static const worksheet::Schedule schedule =
      worksheet::Schedule::fromFile(std::string(TESK_TEST_RESOURCE_DIR) + "/mdtables2010decrypted.txt");
  return schedule;
}

// Sets the custody index and its title together, so the title always matches the index. The index
// is converted to size_t to look up custodyTitles(), so it must be a valid index into that list.
// Texts are applied in order, so a field named twice keeps the later text. The county is fixed for
// every case built here.
CaseRecord makeCase(int custody, std::initializer_list<std::pair<Field, const char*>> texts) {
  CaseRecord r;
  r.selectedIndexCustodyType = custody;
  r.strSharedType = worksheet::custodyTitles()[static_cast<std::size_t>(custody)];
  r.county = "Montgomery County, Maryland";
  for (const auto& [field, text] : texts) r[field] = text;
  return r;
}

// As the form leaves it before Preview: recomputed.
CaseRecord recomputed(CaseRecord r, const worksheet::Schedule& schedule = mdSchedule()) {
  // Any alert raised while recomputing goes to this local sink and is dropped. Tests that check
  // alerts must therefore pass their own sink to valuesOf instead.
  RecordingAlerts alerts;
  worksheet::refreshUI(r, std::nullopt, schedule, alerts);
  return r;
}

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Records every key and value the value map emits, in emission order and with repeats kept. Alerts
// go to the caller's sink when one is given, otherwise to a local sink that is dropped.
Pairs valuesOf(const CaseRecord& r, const worksheet::Schedule& schedule = mdSchedule(),
               RecordingAlerts* alerts = nullptr) {
  RecordingAlerts ignored;
  Pairs pairs;
  // The lambda builds owning strings from the views it receives, so the collected pairs do not
  // depend on how long those views stay valid.
  pdf::addWorksheetValues(r, schedule, alerts ? *alerts : ignored,
                          [&](std::string_view key, std::string_view value) { pairs.emplace_back(key, value); });
  return pairs;
}

// Keeps the order and the repeats, so the order tests see both copies of each alimony-awarded key.
std::vector<std::string> keysOf(const Pairs& pairs) {
  std::vector<std::string> keys;
  for (const auto& pair : pairs) keys.push_back(pair.first);
  return keys;
}

// The writer keeps the last text given for a key.
std::map<std::string, std::string> finalValues(const Pairs& pairs) {
  // Each assignment overwrites the earlier one, so alimony_awarded_m emitted as "" and then "0"
  // ends as "0". The result is sorted by key, so only keysOf and the raw pairs show the emission
  // order.
  std::map<std::string, std::string> values;
  for (const auto& [key, value] : pairs) values[key] = value;
  return values;
}

// Each pair is a custody index and the PDF mode expected for it. The out-of-range indices -1 and 6
// must give 5, the same mode as index 0.
TEST(WorksheetValueMap, ModeByCustodyIndex) {
  const std::pair<int, int> cases[] = {{0, 5}, {1, 1}, {2, 2}, {3, 6}, {4, 3}, {5, 4}, {-1, 5}, {6, 5}};
  for (const auto& [custody, mode] : cases) EXPECT_EQ(pdf::pdfModeForCustody(custody), mode) << custody;
}

// A freshly built case is in circuit court. After circuitCourt is cleared, the court type turns to
// district, but the "court" value still carries the county text.
TEST(WorksheetValueMap, DistrictCourtKeepsTheCountyUnderCourt) {
  CaseRecord r = makeCase(0, {{Field::txtFldChild1, "Ann"}});
  EXPECT_EQ(pdf::pdfCourtType(r), PDF::CircuitCourt);
  r.circuitCourt = false;
  EXPECT_EQ(pdf::pdfCourtType(r), PDF::DistrictCourt);
  // The case is recomputed first, so the value map sees derived lines as the form would leave them
  // before Preview.
  EXPECT_EQ(finalValues(valuesOf(recomputed(r)))["court"], "Montgomery County, Maryland");
}

// The order in which the writer receives the values; the alimony-awarded
// keys come twice when the field is empty.
// clang-format off
const std::vector<std::string> kSharedOrder = {
    "casenum", "court", "plaintiff", "defendant", "childn1", "childn2", "childn3", "childn4", "childn5", "childn6",
    "bday1", "bday2", "bday3", "bday4", "bday5", "bday6", "monthly_income_m", "monthly_income_f",
    "existing_child_supp_pay_m", "existing_child_supp_pay_f", "alimony_paid_m", "alimony_paid_f",
    "alimony_awarded_m", "alimony_awarded_m", "alimony_awarded_f", "alimony_awarded_f", "line1_c", "line2_m",
    "line2_f", "line2_c", "line3_m", "line3_f", "line4_c", "line5_c", "line6_m", "line6_f", "line7_m", "line7_f",
    "line8_m", "line8_f", "line9_m", "line9_f", "work_related_child_exp_m", "work_related_child_exp_f",
    "line11_ca", "health_ins_pay_m", "health_ins_pay_f", "line11_cb", "extraordinary_m", "extraordinary_f",
    "line11_cc", "cmedsup_m", "cmedsup_f", "line11_cd", "add_expenses_m", "add_expenses_f", "line11_ce",
    "lineA_m", "lineA_f", "lineB_m", "lineB_f", "lineC_m", "lineC_f", "lineD_m", "lineD_f", "lineE_m", "lineE_f",
    "lineF_m", "lineF_f", "lineG_m", "lineG_f", "lineH_m", "lineH_f", "lineI_m", "lineI_f", "lineJ_m", "lineJ_f",
    "lineK_m", "lineK_f", "lineL_m", "lineL_f", "line12_m", "line12_f", "line10_m", "line10_f", "line13_m",
    "line13_f", "line14_m", "line14_f"};
// clang-format on
const std::vector<std::string> kSoleMiddle = {"line4_ca", "line4_cb", "line4_cc", "line4_cd", "line4_ce", "line5_c",
                                              "line6_m",  "line6_f",  "line7_m",  "line7_f",  "line7a_m", "line7a_f"};
const std::vector<std::string> kTail = {"prepost", "preparer", "date", "comments"};

// Appends the parts in the order given and keeps duplicates, so repeated keys such as line5_c in
// the sole order survive.
std::vector<std::string> concat(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Realistic cases, adjusted incomes 2000 (mother) and 5000 (father), two
// children (schedule row 7000: B = 1597), the mother paying child care 300
// and the father health insurance 200. Hand-worked sole lines:
//   shares 0.286 / 0.714; line 5 = 1597 + 300 + 200 = 2097;
//   line 6 = lrintf(599.742) = 600 / lrintf(1497.258) = 1497; M7 = 300, F7 = 200.
// Mother custodial: line 8 father = 1497 - 200 = 1297. Father custodial:
// line 8 mother = 600 - 300 = 300.
CaseRecord soleCase(int custody) {
  // Decides which parent has all 365 overnights. Index 4 in EveryCustodyType expects the order
  // 1297, the mother-custodial figure, so the parent-1 constant takes this branch like the mother
  // one.
  const bool motherCustodial = custody == worksheet::kCustodySoleMother || custody == worksheet::kCustodySoleParent1;
  // The case is returned already recomputed, so callers can pass it straight to valuesOf or
  // makeWorksheetPdf.
  return recomputed(makeCase(custody, {{Field::tf_case_number, "C-15-FM-25-000123"},
                                       {Field::tf_plaintiff_name, "Jane Q. Sample"},
                                       {Field::tf_defendant_name, "John R. Sample"},
                                       {Field::txtFldChild1, "Ann Sample"},
                                       {Field::tf_bdate1, "01/02/2015"},
                                       {Field::txtFldChild2, "Bo Sample"},
                                       {Field::tf_bdate2, "12/31/2018"},
                                       {Field::tf_mother_monthly_income, "2000"},
                                       {Field::tf_father_monthly_income, "5000"},
                                       {Field::tf_mother_wrk_rltd_expense, "300"},
                                       {Field::tf_father_health_insurance_payment, "200"},
                                       {Field::tf_mother_no_overnights, motherCustodial ? "365" : "0"},
                                       {Field::tf_father_no_overnights, motherCustodial ? "0" : "365"},
                                       {Field::tf_preparer, "Alex Preparer, Esq."},
                                       {Field::tf_date, "03/15/2025"}}));
}

// Shared: adjusted incomes 6000 and 4000, two children (row 10000: B = 1881),
// 237 and 128 overnights, the mother paying child care 400 and the father
// health insurance 150. Hand-worked lines: T = lrintf(2821.5) = 2822;
// line 8 = 1693 / 1129; line 9 = lrintf(1693 x 128/365) = 594 /
// lrintf(1129 x 237/365) = 733; line 10 father 139; A 240/160, B 160/0;
// C 90/60, D 0/90; K 160/90; L father 70; line 14 father 139 + 70 = 209.
CaseRecord sharedCase(int custody) {
  // The custody index is passed through, so indices 0 and 3 in EveryCustodyType print the same
  // figures under different party labels.
  return recomputed(makeCase(custody, {{Field::tf_case_number, "C-15-FM-25-000456"},
                                       {Field::tf_plaintiff_name, "Jane Q. Sample"},
                                       {Field::tf_defendant_name, "John R. Sample"},
                                       {Field::txtFldChild1, "Ann Sample"},
                                       {Field::tf_bdate1, "01/02/2015"},
                                       {Field::txtFldChild2, "Bo Sample"},
                                       {Field::tf_bdate2, "12/31/2018"},
                                       {Field::tf_mother_monthly_income, "6000"},
                                       {Field::tf_father_monthly_income, "4000"},
                                       {Field::tf_mother_wrk_rltd_expense, "400"},
                                       {Field::tf_father_health_insurance_payment, "150"},
                                       {Field::tf_mother_no_overnights, "237"},
                                       {Field::tf_father_no_overnights, "128"},
                                       {Field::tf_preparer, "Alex Preparer, Esq."},
                                       {Field::tf_date, "03/15/2025"}}));
}

TEST(WorksheetValueMap, OrderOfTheValues) {
  // Only the keys are compared here; the values are checked in the tests that follow.
  EXPECT_EQ(keysOf(valuesOf(sharedCase(0))), concat({kSharedOrder, kTail}));
  // Mother custodial, the father owes: line 8 mother blanked, then the father's amount.
  EXPECT_EQ(keysOf(valuesOf(soleCase(1))), concat({kSharedOrder, kSoleMiddle, {"line8_m", "line8_f"}, kTail}));
  // Father custodial, the mother owes: line 8 father blanked, then the mother's amount.
  EXPECT_EQ(keysOf(valuesOf(soleCase(2))), concat({kSharedOrder, kSoleMiddle, {"line8_f", "line8_m"}, kTail}));
}

TEST(WorksheetValueMap, SharedCaseValues) {
  auto v = finalValues(valuesOf(sharedCase(0)));
  // clang-format off
  const std::map<std::string, std::string> expected = {
      {"line1_c", "10000"}, {"line2_m", "6000"},   {"line2_f", "4000"},   {"line2_c", "10000"},
      {"line3_m", "60.0%"}, {"line3_f", "40.0%"},  {"line4_c", "1881"},   {"line5_c", "2822"},
      {"line6_m", "237"},   {"line6_f", "128"},    {"line7_m", "64.9%"},  {"line7_f", "35.1%"},
      {"line8_m", "1693"},  {"line8_f", "1129"},   {"line9_m", "594"},    {"line9_f", "733"},
      {"line10_m", "0"},    {"line10_f", "139"},   {"line11_ca", "400"},  {"line11_cb", "150"},
      {"line11_cc", "0"},   {"lineA_m", "240"},    {"lineA_f", "160"},    {"lineB_m", "160"},
      {"lineB_f", "0"},     {"lineC_m", "90"},     {"lineC_f", "60"},     {"lineD_m", "0"},
      {"lineD_f", "90"},    {"lineH_m", "0"},      {"lineH_f", "0"},      {"lineK_m", "160"},
      {"lineK_f", "90"},    {"lineL_m", "0"},      {"lineL_f", "70"},     {"line12_f", "70"},
      {"line13_m", "0"},    {"line13_f", "139"},   {"line14_m", "0"},     {"line14_f", "209"},
      {"alimony_awarded_m", "0"}, {"alimony_awarded_f", "0"}, {"comments", ""}, {"prepost", ""},
      {"preparer", "Alex Preparer, Esq."}, {"court", "Montgomery County, Maryland"}};
  // clang-format on
  for (const auto& [key, value] : expected) EXPECT_EQ(v[key], value) << key;
  EXPECT_FALSE(v.contains("line7a_m"));
}

TEST(WorksheetValueMap, SoleCaseValues) {
  auto mother = finalValues(valuesOf(soleCase(1)));
  const std::map<std::string, std::string> expected = {
      {"line3_m", "28.6%"}, {"line3_f", "71.4%"}, {"line4_c", "1597"},  {"line4_ca", "300"}, {"line4_cb", "200"},
      {"line4_cc", "0"},    {"line5_c", "2097"},  {"line6_m", "600"},   {"line6_f", "1497"}, {"line7_m", "0"},
      {"line7_f", "1497"},  {"line7a_m", "-300"}, {"line7a_f", "-200"}, {"line8_m", ""},     {"line8_f", "1297"}};
  for (const auto& [key, value] : expected) EXPECT_EQ(mother[key], value) << key;
  auto father = finalValues(valuesOf(soleCase(2)));
  EXPECT_EQ(father["line7_m"], "600");
  EXPECT_EQ(father["line7_f"], "0");
  EXPECT_EQ(father["line8_m"], "300");
  EXPECT_EQ(father["line8_f"], "");
}

// The whole sequence the writer receives, values included, for the realistic
// shared and sole (mother custodial) cases above. Recorded from the value map
// before it became a table of rows; the figures agree with the hand-worked
// lines in the comments on sharedCase and soleCase.
TEST(WorksheetValueMap, WholeMapOfASharedAndASoleCase) {
  // clang-format off
  const Pairs shared = {
    {"casenum", "C-15-FM-25-000456"}, {"court", "Montgomery County, Maryland"}, {"plaintiff", "Jane Q. Sample"},
    {"defendant", "John R. Sample"}, {"childn1", "Ann Sample"}, {"childn2", "Bo Sample"}, {"childn3", ""},
    {"childn4", ""}, {"childn5", ""}, {"childn6", ""}, {"bday1", "01/02/2015"}, {"bday2", "12/31/2018"},
    {"bday3", ""}, {"bday4", ""}, {"bday5", ""}, {"bday6", ""}, {"monthly_income_m", "6000"},
    {"monthly_income_f", "4000"}, {"existing_child_supp_pay_m", ""}, {"existing_child_supp_pay_f", ""},
    {"alimony_paid_m", ""}, {"alimony_paid_f", ""}, {"alimony_awarded_m", ""}, {"alimony_awarded_m", "0"},
    {"alimony_awarded_f", ""}, {"alimony_awarded_f", "0"}, {"line1_c", "10000"}, {"line2_m", "6000"},
    {"line2_f", "4000"}, {"line2_c", "10000"}, {"line3_m", "60.0%"}, {"line3_f", "40.0%"}, {"line4_c", "1881"},
    {"line5_c", "2822"}, {"line6_m", "237"}, {"line6_f", "128"}, {"line7_m", "64.9%"}, {"line7_f", "35.1%"},
    {"line8_m", "1693"}, {"line8_f", "1129"}, {"line9_m", "594"}, {"line9_f", "733"},
    {"work_related_child_exp_m", "400"}, {"work_related_child_exp_f", ""}, {"line11_ca", "400"},
    {"health_ins_pay_m", ""}, {"health_ins_pay_f", "150"}, {"line11_cb", "150"}, {"extraordinary_m", ""},
    {"extraordinary_f", ""}, {"line11_cc", "0"}, {"cmedsup_m", ""}, {"cmedsup_f", ""}, {"line11_cd", "0"},
    {"add_expenses_m", ""}, {"add_expenses_f", ""}, {"line11_ce", "0"}, {"lineA_m", "240"}, {"lineA_f", "160"},
    {"lineB_m", "160"}, {"lineB_f", "0"}, {"lineC_m", "90"}, {"lineC_f", "60"}, {"lineD_m", "0"}, {"lineD_f", "90"},
    {"lineE_m", "0"}, {"lineE_f", "0"}, {"lineF_m", "0"}, {"lineF_f", "0"}, {"lineG_m", "0"}, {"lineG_f", "0"},
    {"lineH_m", "0"}, {"lineH_f", "0"}, {"lineI_m", "0"}, {"lineI_f", "0"}, {"lineJ_m", "0"}, {"lineJ_f", "0"},
    {"lineK_m", "160"}, {"lineK_f", "90"}, {"lineL_m", "0"}, {"lineL_f", "70"}, {"line12_m", "0"}, {"line12_f", "70"},
    {"line10_m", "0"}, {"line10_f", "139"}, {"line13_m", "0"}, {"line13_f", "139"}, {"line14_m", "0"},
    {"line14_f", "209"}, {"prepost", ""}, {"preparer", "Alex Preparer, Esq."}, {"date", "03/15/2025"},
    {"comments", ""},
  };
  // clang-format on
  EXPECT_EQ(valuesOf(sharedCase(0)), shared);
  // clang-format off
  const Pairs sole = {
    {"casenum", "C-15-FM-25-000123"}, {"court", "Montgomery County, Maryland"}, {"plaintiff", "Jane Q. Sample"},
    {"defendant", "John R. Sample"}, {"childn1", "Ann Sample"}, {"childn2", "Bo Sample"}, {"childn3", ""},
    {"childn4", ""}, {"childn5", ""}, {"childn6", ""}, {"bday1", "01/02/2015"}, {"bday2", "12/31/2018"},
    {"bday3", ""}, {"bday4", ""}, {"bday5", ""}, {"bday6", ""}, {"monthly_income_m", "2000"},
    {"monthly_income_f", "5000"}, {"existing_child_supp_pay_m", ""}, {"existing_child_supp_pay_f", ""},
    {"alimony_paid_m", ""}, {"alimony_paid_f", ""}, {"alimony_awarded_m", ""}, {"alimony_awarded_m", "0"},
    {"alimony_awarded_f", ""}, {"alimony_awarded_f", "0"}, {"line1_c", "7000"}, {"line2_m", "2000"},
    {"line2_f", "5000"}, {"line2_c", "7000"}, {"line3_m", "28.6%"}, {"line3_f", "71.4%"}, {"line4_c", "1597"},
    {"line5_c", "2396"}, {"line6_m", "365"}, {"line6_f", "0"}, {"line7_m", "100.0%"}, {"line7_f", "0.0%"},
    {"line8_m", "685"}, {"line8_f", "1711"}, {"line9_m", "0"}, {"line9_f", "1711"},
    {"work_related_child_exp_m", "300"}, {"work_related_child_exp_f", ""}, {"line11_ca", "300"},
    {"health_ins_pay_m", ""}, {"health_ins_pay_f", "200"}, {"line11_cb", "200"}, {"extraordinary_m", ""},
    {"extraordinary_f", ""}, {"line11_cc", "0"}, {"cmedsup_m", ""}, {"cmedsup_f", ""}, {"line11_cd", "0"},
    {"add_expenses_m", ""}, {"add_expenses_f", ""}, {"line11_ce", "0"}, {"lineA_m", "86"}, {"lineA_f", "214"},
    {"lineB_m", "214"}, {"lineB_f", "0"}, {"lineC_m", "57"}, {"lineC_f", "143"}, {"lineD_m", "0"}, {"lineD_f", "57"},
    {"lineE_m", "0"}, {"lineE_f", "0"}, {"lineF_m", "0"}, {"lineF_f", "0"}, {"lineG_m", "0"}, {"lineG_f", "0"},
    {"lineH_m", "0"}, {"lineH_f", "0"}, {"lineI_m", "0"}, {"lineI_f", "0"}, {"lineJ_m", "0"}, {"lineJ_f", "0"},
    {"lineK_m", "214"}, {"lineK_f", "57"}, {"lineL_m", "0"}, {"lineL_f", "157"}, {"line12_m", "0"},
    {"line12_f", "157"}, {"line10_m", "0"}, {"line10_f", "1711"}, {"line13_m", "0"}, {"line13_f", "1711"},
    {"line14_m", "0"}, {"line14_f", "1868"}, {"line4_ca", "300"}, {"line4_cb", "200"}, {"line4_cc", "0"},
    {"line4_cd", "0"}, {"line4_ce", "0"}, {"line5_c", "2097"}, {"line6_m", "600"}, {"line6_f", "1497"},
    {"line7_m", "0"}, {"line7_f", "1497"}, {"line7a_m", "-300"}, {"line7a_f", "-200"}, {"line8_m", ""},
    {"line8_f", "1297"}, {"prepost", ""}, {"preparer", "Alex Preparer, Esq."}, {"date", "03/15/2025"},
    {"comments", ""},
  };
  // clang-format on
  EXPECT_EQ(valuesOf(soleCase(1)), sole);
}

// Each block recomputes and maps a minimal case and checks only the keys its rule touches. v is
// reassigned between blocks.
TEST(WorksheetValueMap, EdgeCases) {
  // Sole Mother, no direct payments: line 7a prints plain zeros.
  auto v = finalValues(valuesOf(recomputed(makeCase(1, {{Field::txtFldChild1, "Ann"},
                                                        {Field::tf_mother_monthly_income, "3000"},
                                                        {Field::tf_father_monthly_income, "2000"}}))));
  EXPECT_EQ(v["line7a_m"], "0");
  EXPECT_EQ(v["line7a_f"], "0");
  // 3000/5000 = 0.6, so the share is printed with one decimal as 60.0%.
  EXPECT_EQ(v["line3_m"], "60.0%");
  EXPECT_EQ(v["line3_f"], "40.0%");

  // Sole Father, line 6 of the mother 400 = M7 400: the father's side gets 0.
  // B = 600 (one-row table), shares 0.4 / 0.6, the mother's child care 400:
  // line 5 = 1000, line 6 mother = 400.
  const auto schedule = worksheet::Schedule::fromText("5000,600,0,0,0,0,0\n");
  v = finalValues(valuesOf(recomputed(makeCase(2, {{Field::txtFldChild1, "Ann"},
                                                   {Field::tf_mother_monthly_income, "2000"},
                                                   {Field::tf_father_monthly_income, "3000"},
                                                   {Field::tf_mother_wrk_rltd_expense, "400"}}),
                                      schedule),
                           schedule));
  EXPECT_EQ(v["line6_m"], "400");
  EXPECT_EQ(v["line8_m"], "");
  EXPECT_EQ(v["line8_f"], "0");

  // Typed alimony awarded is passed on as typed.
  v = finalValues(valuesOf(recomputed(makeCase(0, {{Field::txtFldChild1, "Ann"},
                                                   {Field::tf_mother_alimony_awarded, "500"},
                                                   {Field::tf_father_alimony_awarded, "-500"}}))));
  // Alimony awarded is passed through unchanged, including a leading minus sign, and is not
  // replaced by a computed value.
  EXPECT_EQ(v["alimony_awarded_m"], "500");
  EXPECT_EQ(v["alimony_awarded_f"], "-500");
}

// The case has an income but no child names.
TEST(WorksheetValueMap, NoChildrenWarnsAndPrintsWithoutABasicObligation) {
  // This sink goes to valuesOf rather than to the recompute, whose alerts are dropped. The warning
  // checked here is therefore raised while the values are mapped.
  RecordingAlerts alerts;
  auto v = finalValues(
      valuesOf(recomputed(makeCase(0, {{Field::tf_mother_monthly_income, "6000"}})), mdSchedule(), &alerts));
  // Exactly one alert is expected, compared in the title|message|button form.
  EXPECT_EQ(alerts.alerts, std::vector<std::string>{"Warning|Please enter your children detail.|OK"});
  // Without children the basic obligation prints as 0, and the final order line also comes out 0.
  EXPECT_EQ(v["line4_c"], "0");
  EXPECT_EQ(v["line14_f"], "0");
}

// The five line-4 keys exist only for the sole worksheet, whose writer knows
// them: neither worksheet says a word on standard error (the sole one once
// reported the five as unknown fields on every case).
TEST(WorksheetValueMap, SoleOnlyKeysAreKnownToTheSoleWriter) {
  // One sink is shared by all three worksheets.
  RecordingAlerts alerts;
  // Capture starts before the PDF is built and ends after save(), so output from either step fails
  // the check.
  testing::internal::CaptureStderr();
  EXPECT_TRUE(pdf::makeWorksheetPdf(sharedCase(0), mdSchedule(), alerts, testsupport::tempPath("warn.pdf"))->save());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  for (int sole : {1, 2}) {
    testing::internal::CaptureStderr();
    const auto writer = pdf::makeWorksheetPdf(soleCase(sole), mdSchedule(), alerts, testsupport::tempPath("warn.pdf"));
    EXPECT_TRUE(writer->save());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "sole case " << sole;
    // The writer's values are keyed by wide strings, so the five sole-only keys are looked up as
    // wide literals.
    for (const wchar_t* key : {L"line4_ca", L"line4_cb", L"line4_cc", L"line4_cd", L"line4_ce"})
      EXPECT_TRUE(writer->values().contains(key)) << "sole case " << sole;
  }
}

// --- the printed worksheets

// The amounts at the end of a pdftotext line, left to right.
std::vector<std::string> trailingAmounts(const std::string& line) {
  // Splits on any run of whitespace, so column gaps in the layout text do not matter.
  std::vector<std::string> tokens;
  std::istringstream words(line);
  for (std::string word; words >> word;) tokens.push_back(word);
  std::vector<std::string> amounts;
  // Walks back from the end and stops at the first token with a character other than a digit, '-',
  // '.' or '%'. Tokens are put at the front, so the result reads left to right. For example,
  // "Percentage share of income 28.6% 71.4%" gives {"28.6%", "71.4%"}. An empty line gives an
  // empty vector.
  for (auto it = tokens.rbegin(); it != tokens.rend(); ++it) {
    if (it->find_first_not_of("-0123456789.%") != std::string::npos) break;
    amounts.insert(amounts.begin(), *it);
  }
  return amounts;
}

// One worksheet row: the label text that locates the line, and the amounts expected at its end.
struct PrintedLine {
  const char* label;
  std::vector<std::string> amounts;
};

// Writes the case to a temporary file and runs qpdf's structural check on it. The function returns
// the path for text or layout inspection.
std::string writeAndCheck(const CaseRecord& r, const std::string& name) {
  const std::string path = testsupport::tempPath(name);
  RecordingAlerts alerts;
  testing::internal::CaptureStderr();
  EXPECT_TRUE(pdf::makeWorksheetPdf(r, mdSchedule(), alerts, path)->save());
  // The captured stderr is read only to end the capture; its text is not checked here.
  testing::internal::GetCapturedStderr();
  testsupport::runCommand("qpdf --check '" + path + "' >/dev/null");
  return path;
}

TEST(PrintedWorksheet, SoleCustodyShowsItsLines) {
  const std::string path = writeAndCheck(soleCase(1), "sole.pdf");
  const std::string text = testsupport::pdfTextLayout(path);
  EXPECT_NE(testsupport::lineWith(text, "In the Circuit Court for Montgomery County, Maryland"), "");
  EXPECT_NE(testsupport::lineWith(text, "C-15-FM-25-000123"), "");
  // Each label is located with lineWith, and its amounts are read by trailingAmounts. Where one
  // parent's cell is empty, only the other parent's amount and the total remain.
  const PrintedLine lines[] = {
      {"Monthly actual income", {"2000", "5000", "7000"}},
      {"Monthly adjusted actual income", {"2000", "5000", "7000"}},
      {"Percentage share of income", {"28.6%", "71.4%"}},
      {"Basic child support obligation", {"1597"}},
      {"Work-related child care", {"300", "300"}},  // the father's cell is empty
      {"health insurance", {"200", "200"}},
      {"Total child support obligation", {"2097"}},
      {"Each parent's child support obligation", {"600", "1497"}},
      {"Obligation of the parent without primary custody", {"0", "1497"}},
      {"Minus expenses that parent pays directly", {"-300", "-200"}},
      {"RECOMMENDED CHILD SUPPORT ORDER", {"1297"}},
  };
  // The label is streamed with each failure, so a failing row names itself.
  for (const PrintedLine& line : lines) {
    EXPECT_EQ(trailingAmounts(testsupport::lineWith(text, line.label)), line.amounts) << line.label;
  }
  // The order stands in the father's column, right-aligned with line 7's amount.
  const auto content = testsupport::readPdf(testsupport::readFile(path));
  ASSERT_EQ(content.pages, 1);
  // Both lookups are on page 0, the only page of the sole worksheet.
  const auto* order = content.find(0, "1297");
  const auto* line7 = content.find(0, "1497");
  ASSERT_TRUE(order && line7);
  // Right edges within half a point count as right-aligned in the same column.
  EXPECT_NEAR(order->right, line7->right, 0.5);
  EXPECT_EQ(order->font, "Helvetica-Bold");
}

// The shared worksheet spans two pages, and the final order must reach the second one.
TEST(PrintedWorksheet, SharedCustodyShowsItsLines) {
  const std::string path = writeAndCheck(sharedCase(0), "shared.pdf");
  const std::string text = testsupport::pdfTextLayout(path);
  const PrintedLine lines[] = {
      {"Monthly adjusted actual income", {"6000", "4000", "10000"}},
      {"Percentage share of income", {"60.0%", "40.0%"}},
      {"Basic child support obligation", {"1881"}},
      {"Shared-custody basic obligation", {"2822"}},
      {"Overnights with each parent", {"237", "128"}},
      {"Percentage of time with each parent", {"64.9%", "35.1%"}},
      {"Each parent's share of line 5", {"1693", "1129"}},
      {"Share for the time with the other parent", {"594", "733"}},
      {"Net basic obligation", {"0", "139"}},
      {"Work-related child care", {"400", "400"}},  // the father left his cell empty
      {"Children's health insurance", {"150", "150"}},
      {"share of child care", {"240", "160"}},
      {"Child care paid beyond that share", {"160", "0"}},
      {"Health insurance paid beyond that share", {"0", "90"}},
      {"Total expense credits", {"160", "90"}},
      {"Expense balance owed", {"0", "70"}},
      {"Expense adjustment", {"0", "70"}},
      {"Net basic child support obligation", {"0", "139"}},
      {"RECOMMENDED CHILD SUPPORT ORDER", {"0", "209"}},
  };
  for (const PrintedLine& line : lines) {
    EXPECT_EQ(trailingAmounts(testsupport::lineWith(text, line.label)), line.amounts) << line.label;
  }
  const auto content = testsupport::readPdf(testsupport::readFile(path));
  ASSERT_EQ(content.pages, 2);
  // Page indices start at 0, so index 1 is the second page.
  EXPECT_TRUE(content.find(1, "209"));
}

// The caption prints the county by its display title, on every page.
TEST(PrintedWorksheet, DistrictCourtCaptionOnEveryPage) {
  // The stored county has irregular spacing, "St.Mary 's". The caption must show the display title
  // instead.
  CaseRecord r = sharedCase(0);
  r.county = "St.Mary 's County, Maryland";
  r.circuitCourt = false;
  const std::string text = testsupport::pdfTextLayout(writeAndCheck(r, "district.pdf"));
  std::size_t captions = 0;
  // Each search resumes one character past the last match, so every occurrence is counted. Two
  // matches mean one caption on each page of the shared worksheet.
  for (std::size_t at = text.find("District Court of Maryland for St. Mary's County"); at != std::string::npos;
       at = text.find("District Court of Maryland for St. Mary's County", at + 1)) {
    ++captions;
  }
  EXPECT_EQ(captions, 2u) << text;
  // The stored form of the county must not appear anywhere in the text.
  EXPECT_EQ(text.find("St.Mary"), std::string::npos);
}

// --- long and foreign values on the paper

struct Box {
  // Page coordinates in which top is less than bottom, so y grows downward, as textIn assumes.
  double left, top, right, bottom;
};

// The words whose middle lies in `box`, in reading order and without the
// blanks between them: what a reader sees of one value, over all its lines.
std::string textIn(const testsupport::PdfContent& content, int page, const Box& box) {
  // A word belongs to the box when the midpoint of its own box lies inside or on an edge. A word
  // that only overlaps the border is excluded.
  std::vector<const testsupport::Word*> inside;
  for (const auto& word : content.words[static_cast<std::size_t>(page)]) {
    const double x = (word.left + word.right) / 2, y = (word.top + word.bottom) / 2;
    if (x >= box.left && x <= box.right && y >= box.top && y <= box.bottom) inside.push_back(&word);
  }
  // Tops are compared after rounding to a tenth of a point, so words on one printed line sort by
  // left edge. For example, tops 100.02 and 100.04 both round to 1000. A stable sort keeps equal
  // words in their found order.
  std::stable_sort(inside.begin(), inside.end(), [](const auto* a, const auto* b) {
    return std::lround(a->top * 10) != std::lround(b->top * 10) ? a->top < b->top : a->left < b->left;
  });
  std::string text;
  // Words are joined with nothing between them, so the result must be compared with withoutBlanks
  // of the typed text.
  for (const auto* word : inside) text += word->text;
  return text;
}

// Removes only plain spaces, matching how textIn joins words.
std::string withoutBlanks(std::string text) {
  std::erase(text, ' ');
  return text;
}

// A typed value, the field it goes into, and the box on page 1 where its whole text must appear.
struct PrintedValue {
  Field field;
  const char* text;
  Box box;  // on the first page, where the layout gives the value its room
};

// Values as attorneys type them: none is cut, each stays in its own box.
const PrintedValue kLongValues[] = {
    {Field::tf_plaintiff_name,
     "Maximiliana Wolfeschlegelsteinhausen-Bergerdorff de la Cruz, as next friend of Alexander "
     "Wolfeschlegelsteinhausen-Bergerdorff III",
     {40, 70, 332, 100}},
    {Field::tf_defendant_name,
     "Jonathan Alexander Montgomery-Fitzgerald Jr., Esq., individually and as Trustee",
     {40, 134, 332, 164}},
    {Field::tf_case_number, "C-15-FM-24-001234 (consolidated with C-15-FM-23-009876)", {360, 70, 572, 100}},
    {Field::txtFldChild1, "Alexander Montgomery Wolfeschlegel-Smith Jr.", {46, 230, 228, 244}},
    {Field::tf_bdate1, "September 23, 2015", {232, 230, 302, 244}},
    {Field::txtFldChild2, "\u0141ukasz Nguy\u1EC5n-Wi\u015Bniewski", {46, 244, 228, 258}},
    {Field::tf_bdate2, "December 31, 2018", {232, 244, 302, 258}},
    {Field::txtFldChild4,
     "\u0414\u043C\u0438\u0442\u0440\u0438\u0439 "
     "\u041F\u0435\u0442\u0440\u043E\u0432-\u0412\u043E\u0434\u043A\u0438\u043D",
     {312, 230, 494, 244}},
    {Field::tf_bdate4, "November 30, 2020", {498, 230, 572, 244}},
};

// Sets the long values on a case that is already recomputed. Only text fields change, so the
// computed lines stay valid.
CaseRecord withValues(CaseRecord r, std::span<const PrintedValue> values) {
  for (const PrintedValue& value : values) r[value.field] = value.text;
  // The preparer and date are made long as well, so the signature area is tested too.
  r[Field::tf_preparer] = "Alexandra Q. Preparer-Montgomery, Esq., Law Office of Smith & Associates, LLC";
  r[Field::tf_date] = "Wednesday, September 24, 2025";
  return r;
}

// Runs the same checks on the sole worksheet (one page) and the shared one (two pages).
TEST(PrintedWorksheet, RealisticLongValuesAreNeverCut) {
  for (const bool shared : {false, true}) {
    const CaseRecord r = withValues(shared ? sharedCase(0) : soleCase(1), kLongValues);
    const auto content =
        testsupport::readPdf(testsupport::readFile(writeAndCheck(r, shared ? "long-shared.pdf" : "long-sole.pdf")));
    ASSERT_EQ(content.pages, shared ? 2 : 1);
    for (const PrintedValue& value : kLongValues) {
      // Each value must appear in full, blanks aside, within its own box. Text cut short or
      // spilling into a neighbouring box fails the check.
      EXPECT_EQ(textIn(content, 0, value.box), withoutBlanks(value.text)) << worksheet::fieldName(value.field);
    }
    // Preparer and date: below the table of the sole worksheet, on page 2 of the shared one.
    const int last = content.pages - 1;
    // The signature line sits at a different height on each layout: 661 on the sole page and 487
    // on page 2 of the shared worksheet. Each box reaches 36 points above it.
    const double signatureLine = shared ? 487 : 661;
    EXPECT_EQ(textIn(content, last, {40, signatureLine - 36, 340, signatureLine}),
              withoutBlanks(r[Field::tf_preparer]));
    EXPECT_EQ(textIn(content, last, {380, signatureLine - 36, 572, signatureLine}), withoutBlanks(r[Field::tf_date]));
    if (shared) {  // the caption again, smaller, at the head of page 2, each party on its own rows
      // The shared worksheet repeats the caption on page 2. The parties and the case number each
      // get their own box.
      EXPECT_EQ(textIn(content, 1, {128, 60, 368, 92}), withoutBlanks(r[Field::tf_plaintiff_name]));
      EXPECT_EQ(textIn(content, 1, {128, 92, 368, 122}), withoutBlanks(r[Field::tf_defendant_name]));
      EXPECT_EQ(textIn(content, 1, {430, 60, 572, 92}), withoutBlanks(r[Field::tf_case_number]));
    }
    for (const auto& page : content.words) {
      // No word on any page may contain the mark that cut text ends with, as the 70000-character
      // test shows.
      for (const auto& word : page) EXPECT_EQ(word.text.find("\u2026"), std::string::npos) << word.text;
    }
  }
}

// Names outside WinAnsi come back exactly; only then is a font embedded, and
// the file stays small.
TEST(PrintedWorksheet, ForeignNamesPrintAsTypedInASmallFile) {
  // Both names contain characters outside WinAnsi, so printing them requires an embedded font.
  const char* plaintiff = "\u0141ukasz Nguy\u1EC5n-Wi\u015Bniewski";
  const char* defendant =
      "\u0391\u03BB\u03AD\u03BE\u03B1\u03BD\u03B4\u03C1\u03BF\u03C2 \u0414\u043C\u0438\u0442\u0440\u0438\u0439";
  CaseRecord r = sharedCase(0);
  r[Field::tf_plaintiff_name] = plaintiff;
  r[Field::tf_defendant_name] = defendant;
  const std::string foreign = writeAndCheck(r, "foreign.pdf");
  // The plain file is the same case without foreign names. It serves as the comparison for fonts
  // and size.
  const std::string plain = writeAndCheck(sharedCase(0), "plain.pdf");

  // The text layer must give back each name exactly as typed.
  const std::string text = testsupport::runCommand("pdftotext -layout '" + foreign + "' - 2>/dev/null");
  EXPECT_NE(testsupport::lineWith(text, plaintiff), "") << text;
  EXPECT_NE(testsupport::lineWith(text, defendant), "") << text;
  const std::string fonts = testsupport::runCommand("pdffonts '" + foreign + "' 2>/dev/null");
  const std::string liberation = testsupport::lineWith(fonts, "LiberationSans");
  // The Liberation font must be a CID TrueType font with Identity-H encoding. It must also be
  // marked embedded, subset and with a Unicode map in pdffonts' last three columns.
  EXPECT_NE(liberation.find("CID TrueType      Identity-H       yes yes yes"), std::string::npos) << fonts;
  // A file with only WinAnsi text must embed no Liberation font.
  EXPECT_EQ(testsupport::runCommand("pdffonts '" + plain + "'").find("Liberation"), std::string::npos);
  // Subsetting keeps the file with the embedded font under a megabyte, and the plain file under 20
  // KB.
  EXPECT_LT(std::filesystem::file_size(foreign), 1'000'000u);
  EXPECT_LT(std::filesystem::file_size(plain), 20'000u);
}

// A field far beyond libharu's string limit (65,535) still prints, cut in its
// box, and no library error reaches anyone.
TEST(PrintedWorksheet, EveryTextFieldAt70000CharactersStillPrints) {
  // Repeats a 25-character word until the text reaches at least 70000 characters.
  std::string huge;
  while (huge.size() < 70'000) huge += "Wolfeschlegelsteinhausen ";
  for (const bool shared : {false, true}) {
    CaseRecord r = shared ? sharedCase(0) : soleCase(1);
    // Every free-text field of the caption, the children and the signature gets the huge text.
    for (Field field : {Field::tf_case_number, Field::tf_plaintiff_name, Field::tf_defendant_name, Field::txtFldChild1,
                        Field::txtFldChild2, Field::txtFldChild3, Field::txtFldChild4, Field::txtFldChild5,
                        Field::txtFldChild6, Field::tf_bdate1, Field::tf_bdate2, Field::tf_bdate3, Field::tf_bdate4,
                        Field::tf_bdate5, Field::tf_bdate6, Field::tf_preparer, Field::tf_date}) {
      r[field] = huge;
    }
    // The income starts with a number and continues with the huge text. The check on "6000" below
    // requires that number to still print.
    r[Field::tf_mother_monthly_income] = "6000 " + huge;
    const std::string path = testsupport::tempPath("huge.pdf");
    RecordingAlerts alerts;
    testing::internal::CaptureStderr();
    EXPECT_TRUE(pdf::makeWorksheetPdf(r, mdSchedule(), alerts, path)->save());
    const std::string diagnostics = testing::internal::GetCapturedStderr();
    // Only the first 300 characters of the diagnostics are shown on failure, to keep the report
    // short.
    EXPECT_EQ(diagnostics.find("PDF library"), std::string::npos) << diagnostics.substr(0, 300);
    testsupport::runCommand("qpdf --check '" + path + "' >/dev/null");
    const auto content = testsupport::readPdf(testsupport::readFile(path));
    ASSERT_EQ(content.pages, shared ? 2 : 1);
    EXPECT_TRUE(content.find(0, "WORKSHEET"));
    // The plaintiff's box is the one used in the long-values test.
    const std::string plaintiff = textIn(content, 0, kLongValues[0].box);
    // A cut value must end with the truncation mark.
    EXPECT_TRUE(plaintiff.ends_with("\u2026")) << plaintiff.substr(plaintiff.size() - 40);
    // The last three bytes are dropped because the mark takes three bytes in UTF-8. What remains
    // must be a prefix of the huge text with its blanks removed.
    EXPECT_TRUE(withoutBlanks(huge).starts_with(plaintiff.substr(0, plaintiff.size() - 3)));
    EXPECT_TRUE(content.find(0, "6000"));
  }
}

// One custody type: its expected page count, the label of parent 1, whether party lines carry
// parent numbers, and the order amounts on its order line.
struct CustodyCase {
  int custody;
  int pages;
  const char* parent1;
  bool parentNumbers;     // "Plaintiff  (Parent 1)" and "Defendant (Parent 2)"
  const char* orderLine;  // the recommended order as pdftotext shows it
  std::vector<std::string> order;
};

// Every custody type prints its worksheet with its party labels.
TEST(PrintedWorksheet, EveryCustodyType) {
  // Indices 0 and 3 use the shared figures (two pages, 0 / 209), 1 and 4 the mother-custodial sole
  // figure 1297, and 2 and 5 the father-custodial figure 300. The parent-numbered labels apply
  // only to indices 3 to 5.
  const CustodyCase cases[] = {
      {0, 2, "Mother", false, "RECOMMENDED CHILD SUPPORT ORDER", {"0", "209"}},
      {1, 1, "Mother", false, "RECOMMENDED CHILD SUPPORT ORDER", {"1297"}},
      {2, 1, "Mother", false, "RECOMMENDED CHILD SUPPORT ORDER", {"300"}},
      {3, 2, "Parent 1", true, "RECOMMENDED CHILD SUPPORT ORDER", {"0", "209"}},
      {4, 1, "Parent 1", true, "RECOMMENDED CHILD SUPPORT ORDER", {"1297"}},
      {5, 1, "Parent 1", true, "RECOMMENDED CHILD SUPPORT ORDER", {"300"}},
  };
  for (const CustodyCase& c : cases) {
    // Chooses the case builder and the expected worksheet title, B for shared and A for sole.
    const bool shared = worksheet::isSharedCustody(c.custody);
    const std::string path = writeAndCheck(shared ? sharedCase(c.custody) : soleCase(c.custody),
                                           "custody" + std::to_string(c.custody) + ".pdf");
    const std::string text = testsupport::pdfTextLayout(path);
    const auto content = testsupport::readPdf(testsupport::readFile(path));
    EXPECT_EQ(content.pages, c.pages) << c.custody;
    EXPECT_NE(text.find(shared ? "WORKSHEET B" : "WORKSHEET A"), std::string::npos) << c.custody;
    // The parent number must appear on the plaintiff and defendant lines exactly when
    // parentNumbers is set.
    EXPECT_EQ(testsupport::lineWith(text, "Plaintiff").find("(Parent 1)") != std::string::npos, c.parentNumbers);
    EXPECT_EQ(testsupport::lineWith(text, "Defendant").find("(Parent 2)") != std::string::npos, c.parentNumbers);
    // The line that lineWith finds for "Line" must name parent 1 by the label of this custody
    // type.
    EXPECT_NE(testsupport::lineWith(text, "Line").find(c.parent1), std::string::npos) << c.custody;
    EXPECT_EQ(trailingAmounts(testsupport::lineWith(text, c.orderLine)), c.order) << c.custody;
  }
}

}  // namespace
