#include "worksheet/Guidelines2020.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "WorksheetSupport.h"

// The worksheets of the rules in force since 1 October 2020, worked by hand
// from the shipped schedule. Rows of the schedule used below (1 to 3 children):
//   1,250: 74 · 2,000: 403 · 3,000: 583 · 4,000: 763 · 5,000: 924, 1,356, 1,639
//   7,350: 1,162 · 10,000: 1,345 · 18,000: 2,360 · 20,000: 2,494 · 30,000: 3,163
// and the statute's first row (0 to 1,200): 50, 55, 57, 58, 59, 60.
// Percentages are written as the form prints them; "→" is the rounding to
// whole dollars (or tenths of a percent), half away from zero.

namespace worksheet::guidelines2020 {
namespace {

using worksheet::test::shipped;

constexpr auto kChildCare = static_cast<std::size_t>(Expense::ChildCare);
constexpr auto kHealth = static_cast<std::size_t>(Expense::HealthInsurance);
constexpr auto kExtraordinary = static_cast<std::size_t>(Expense::ExtraordinaryMedical);
constexpr auto kCashMedical = static_cast<std::size_t>(Expense::CashMedical);

Input make(int custody, Dollars motherIncome, Dollars fatherIncome, int motherNights = 0, int fatherNights = 0) {
  Input in;
  in.custody = custody;
  in.mother.income = motherIncome;
  in.father.income = fatherIncome;
  in.mother.overnights = motherNights;
  in.father.overnights = fatherNights;
  return in;
}

// One column of a line; empty when the line or the column is missing.
std::optional<std::int64_t> cell(const Result& r, std::string_view number, char column) {
  const Line* l = r.line(number);
  if (!l) return std::nullopt;
  return column == 'm' ? l->values.mother : column == 'f' ? l->values.father : l->values.combined;
}

constexpr std::optional<Parent> kMother = Parent::Mother;
constexpr std::optional<Parent> kFather = Parent::Father;
constexpr std::optional<Parent> kNobody = std::nullopt;

// ---------------------------------------------------------------------------
// The five cases an attorney measured against the statute (one child).

struct MeasuredCase {
  const char* name;
  Input input;
  Form form;
  std::optional<Parent> custodial;
  bool redirected, capped;
  std::optional<Parent> payer;
  Dollars amount;
};

Input withOtherChildOfFather() {
  Input in = make(kCustodySoleMother, 3000, 5000);
  in.father.otherChildren = 1;
  return in;
}

const MeasuredCase kMeasured[] = {
    // B: line 4 1,345 (10,000), line 5 2,017.5 → 2,018; line 3 60.0 / 40.0; line 7 265/365 = 72.6, 100/365 = 27.4;
    // line 8 1,210.8 → 1,211 and 807.2 → 807; line 9 1,211 × .274 = 331.8 → 332 and 807 × .726 = 585.9 → 586;
    // the father's 100 overnights: line 10 586 × .06 = 35.2 → 35, line 11 621; line 12 621 − 332 = 289.
    // (Without the adjustment the program gave 586 − 332 = 254.)
    {"shared 265/100", make(kCustodyShared, 6000, 4000, 265, 100), Form::B, kNobody, false, false, kFather, 289},
    // 80 overnights: Worksheet A with the mother custodial, 1,345 × .400 = 538. The old shared computation
    // with these incomes gave rint(807 × 285/365) − rint(1,211 × 80/365) = 630 − 265 = 365, as measured.
    {"shared 285/80", make(kCustodyShared, 6000, 4000, 285, 80), Form::A, kMother, true, false, kFather, 538},
    // Combined 1,000 is in the first row: 50 × .400 = 20 (the 1,250 row would give 74 × .4 = 29.6 → 30).
    {"sole mother 600/400", make(kCustodySoleMother, 600, 400), Form::A, kMother, false, false, kFather, 20},
    // Line 4 2,494 (20,000), line 5 3,741; line 3 10.0 / 90.0; line 7 74.8 / 25.2; line 8 374.1 → 374 and
    // 3,366.9 → 3,367; line 9 374 × .252 = 94.2 → 94 and 3,367 × .748 = 2,518.5 → 2,519; 92 overnights:
    // line 10 251.9 → 252, line 11 2,771, line 12 2,677. Worksheet A with the mother custodial:
    // 2,494 × .900 = 2,244.6 → 2,245, the limit.
    {"shared 273/92 limited", make(kCustodyShared, 2000, 18000, 273, 92), Form::B, kNobody, false, true, kFather, 2245},
    // Line 1d: 924 (5,000, one child) × .75 = 693; line 2 3,000 / 4,307, combined 7,307 → row 7,350: 1,162;
    // line 3 41.1 / 58.9 (4,307 / 7,307 = 58.94 %); line 9 1,162 × .589 = 684.4 → 684.
    {"sole mother, father's other child", withOtherChildOfFather(), Form::A, kMother, false, false, kFather, 684},
};

TEST(Guidelines2020Measured, GiveTheStatutesOrders) {
  for (const MeasuredCase& c : kMeasured) {
    const Result r = compute(c.input, shipped());
    EXPECT_TRUE(r.computed) << c.name;
    EXPECT_EQ(r.form, c.form) << c.name;
    EXPECT_EQ(r.custodial, c.custodial) << c.name;
    EXPECT_EQ(r.redirected, c.redirected) << c.name;
    EXPECT_EQ(r.capped, c.capped) << c.name;
    EXPECT_EQ(r.order.payer, c.payer) << c.name;
    EXPECT_EQ(r.order.amount, c.amount) << c.name;
    EXPECT_EQ(r.redirected, r.hasNote(NoteKind::Redirected)) << c.name;
    EXPECT_EQ(r.capped, r.hasNote(NoteKind::Capped)) << c.name;
  }
}

TEST(Guidelines2020Measured, LinesOfTheSharedCase) {
  const Result r = compute(make(kCustodyShared, 6000, 4000, 265, 100), shipped());
  EXPECT_EQ(cell(r, "3", 'm'), 600);
  EXPECT_EQ(cell(r, "4", 'c'), 1345);
  EXPECT_EQ(cell(r, "5", 'c'), 2018);
  EXPECT_EQ(cell(r, "7", 'm'), 726);
  EXPECT_EQ(cell(r, "7", 'f'), 274);
  EXPECT_EQ(cell(r, "9", 'm'), 332);
  EXPECT_EQ(cell(r, "9", 'f'), 586);
  EXPECT_EQ(cell(r, "10", 'f'), 35);
  EXPECT_EQ(cell(r, "10", 'm'), std::nullopt);  // only the parent with 92–109 overnights
  EXPECT_EQ(cell(r, "11", 'f'), 621);
  EXPECT_EQ(cell(r, "12", 'f'), 289);
  EXPECT_EQ(cell(r, "12", 'm'), std::nullopt);
  EXPECT_EQ(cell(r, "16", 'f'), 289);
  ASSERT_EQ(r.adjustments.size(), 1u);
  EXPECT_EQ(r.adjustments[0].parent, Parent::Father);
  EXPECT_EQ(r.adjustments[0].overnights, 100);
  EXPECT_EQ(r.adjustments[0].factorPercent, 6);
  ASSERT_TRUE(r.hasNote(NoteKind::Adjusted));
  EXPECT_EQ(r.notes[0].text, "Father: 100 overnights, adjusted 6 %.");
  EXPECT_EQ(r.worksheetALimit, 538);
  EXPECT_EQ(r.motherRecommendation, "0");
  EXPECT_EQ(r.fatherRecommendation, "289");
}

TEST(Guidelines2020Measured, MultifamilyLineOfTheFather) {
  const Result r = compute(withOtherChildOfFather(), shipped());
  EXPECT_EQ(cell(r, "1d", 'f'), 693);
  EXPECT_EQ(cell(r, "1d", 'm'), 0);
  EXPECT_EQ(cell(r, "2", 'f'), 4307);
  EXPECT_EQ(cell(r, "2", 'c'), 7307);
}

// ---------------------------------------------------------------------------
// Lines 10 and 11: the adjustment bands. Incomes 6,000 / 4,000 as above (line 8: 1,211 / 807); the father
// keeps n overnights, the mother 365 − n. Line 9 mother = 1,211 × line 7 father, father = 807 × line 7 mother.

struct BandCase {
  int fatherNights;
  int factor;
  Dollars line9Mother, line9Father, line10Father, order;
};

const BandCase kBands[] = {
    // line 7 74.8 / 25.2: 1,211 × .252 = 305.2 → 305; 807 × .748 = 603.6 → 604; × .10 = 60.4 → 60; 664 − 305
    {92, 10, 305, 604, 60, 359},
    // 74.2 / 25.8: 312.4 → 312; 598.8 → 599; 59.9 → 60; 659 − 312
    {94, 10, 312, 599, 60, 347},
    // 74.0 / 26.0: 314.9 → 315; 597.2 → 597; × .08 = 47.8 → 48; 645 − 315
    {95, 8, 315, 597, 48, 330},
    // 73.2 / 26.8: 324.5 → 325; 590.7 → 591; 47.3 → 47; 638 − 325
    {98, 8, 325, 591, 47, 313},
    // 72.9 / 27.1: 328.2 → 328; 588.3 → 588; × .06 = 35.3 → 35; 623 − 328
    {99, 6, 328, 588, 35, 295},
    // 72.1 / 27.9: 337.9 → 338; 581.8 → 582; 34.9 → 35; 617 − 338
    {102, 6, 338, 582, 35, 279},
    // 71.8 / 28.2: 341.5 → 342; 579.4 → 579; × .04 = 23.2 → 23; 602 − 342
    {103, 4, 342, 579, 23, 260},
    // 71.2 / 28.8: 348.8 → 349; 574.6 → 575; 23.0 → 23; 598 − 349
    {105, 4, 349, 575, 23, 249},
    // 71.0 / 29.0: 351.2 → 351; 573.0 → 573; × .02 = 11.46 → 11; 584 − 351
    {106, 2, 351, 573, 11, 233},
    // 70.1 / 29.9: 362.1 → 362; 565.7 → 566; 11.3 → 11; 577 − 362
    {109, 2, 362, 566, 11, 215},
    // 69.9 / 30.1: 364.5 → 365; 564.1 → 564; no adjustment; 564 − 365
    {110, 0, 365, 564, 0, 199},
};

TEST(Guidelines2020Adjustment, BandsOfTheFactor) {
  for (const BandCase& c : kBands) {
    const Result r = compute(make(kCustodyShared, 6000, 4000, 365 - c.fatherNights, c.fatherNights), shipped());
    EXPECT_EQ(adjustmentFactorPercent(c.fatherNights), c.factor) << c.fatherNights;
    EXPECT_EQ(cell(r, "9", 'm'), c.line9Mother) << c.fatherNights;
    EXPECT_EQ(cell(r, "9", 'f'), c.line9Father) << c.fatherNights;
    if (c.factor == 0) {
      EXPECT_TRUE(r.adjustments.empty()) << c.fatherNights;
      EXPECT_EQ(cell(r, "10", 'f'), std::nullopt) << c.fatherNights;
    } else {
      EXPECT_EQ(cell(r, "10", 'f'), c.line10Father) << c.fatherNights;
      EXPECT_EQ(cell(r, "11", 'f'), c.line9Father + c.line10Father) << c.fatherNights;
    }
    EXPECT_EQ(r.order.payer, kFather) << c.fatherNights;
    EXPECT_EQ(r.order.amount, c.order) << c.fatherNights;
  }
}

// The factor is the parent's own: a mother with 92 overnights has her line 9 raised.
TEST(Guidelines2020Adjustment, AppliesToTheMotherToo) {
  // 6,000 / 4,000, mother 92, father 273: line 7 25.2 / 74.8; line 9 1,211 × .748 = 905.8 → 906 and
  // 807 × .252 = 203.4 → 203; line 10 mother 90.6 → 91, line 11 997; the mother owes 997 − 203 = 794.
  const Result r = compute(make(kCustodyShared, 6000, 4000, 92, 273), shipped());
  EXPECT_EQ(cell(r, "11", 'm'), 997);
  EXPECT_EQ(cell(r, "12", 'm'), 794);
  EXPECT_EQ(r.order.payer, kMother);
  EXPECT_EQ(r.order.amount, 794);
  EXPECT_EQ(r.motherRecommendation, "794");
  EXPECT_EQ(r.fatherRecommendation, "0");
}

// ---------------------------------------------------------------------------
// The stop: below 92 overnights shared custody does not apply.

struct StopCase {
  int custody, motherNights, fatherNights;
  Form form;
  std::optional<Parent> custodial, payer;
  Dollars amount;
  const char* note;
};

const StopCase kStops[] = {
    // Worksheet A, mother custodial: 1,345 × .400 = 538.
    {kCustodyShared, 274, 91, Form::A, kMother, kFather, 538,
     "Fewer than 92 overnights with the father: computed on Worksheet A with the mother as custodial parent."},
    // 92 is shared custody (see the band table): 359.
    {kCustodyShared, 273, 92, Form::B, kNobody, kFather, 359, nullptr},
    // The father custodial: 1,345 × .600 = 807 from the mother.
    {kCustodyShared, 91, 274, Form::A, kFather, kMother, 807,
     "Fewer than 92 overnights with the mother: computed on Worksheet A with the father as custodial parent."},
    {kCustodySharedSameSex, 91, 274, Form::A, kFather, kMother, 807,
     "Fewer than 92 overnights with Parent 1: computed on Worksheet A with Parent 2 as custodial parent."},
};

TEST(Guidelines2020Stop, BelowNinetyTwoOvernightsUsesWorksheetA) {
  for (const StopCase& c : kStops) {
    const Result r = compute(make(c.custody, 6000, 4000, c.motherNights, c.fatherNights), shipped());
    const std::string name = std::to_string(c.motherNights) + "/" + std::to_string(c.fatherNights);
    EXPECT_EQ(r.form, c.form) << name;
    EXPECT_EQ(r.custodial, c.custodial) << name;
    EXPECT_EQ(r.redirected, c.note != nullptr) << name;
    EXPECT_EQ(r.order.payer, c.payer) << name;
    EXPECT_EQ(r.order.amount, c.amount) << name;
    if (c.note) {
      ASSERT_FALSE(r.notes.empty()) << name;
      EXPECT_EQ(r.notes[0].text, c.note);
      EXPECT_EQ(r.line("10"), nullptr) << name;  // Worksheet A has no shared lines
      EXPECT_NE(r.line("9"), nullptr) << name;
    }
  }
}

// ---------------------------------------------------------------------------
// The schedule under these rules.

struct ScheduleCase {
  Dollars income;
  int children;
  Dollars expected;
};

const ScheduleCase kSchedule[] = {
    {0, 1, 50},  // the statute's first row, 0 to 1,200
    {1, 1, 50},
    {1200, 1, 50},
    {1200, 2, 55},
    {1200, 3, 57},
    {1200, 4, 58},
    {1200, 5, 59},
    {1200, 6, 60},
    {1201, 1, 74},  // 1,201 to 1,250 take the 1,250 row
    {1250, 1, 74},
    {1251, 1, 109},
    {10000, 1, 1345},
    {30000, 1, 3163},
    // Above the table: 30,050 × 3,163 / 30,000 = 3,168.27 → 3,168; 32,000 × 3,163 / 30,000 = 3,373.87 → 3,374
    {30001, 1, 3168},
    {32000, 1, 3374},
    // 7 children read as 6 or more
    {1200, 7, 60},
};

TEST(Guidelines2020Schedule, FirstRowNextHigherRowAndAbove) {
  for (const ScheduleCase& c : kSchedule)
    EXPECT_EQ(basicObligation(shipped(), c.income, c.children), c.expected) << c.income << " / " << c.children;
}

TEST(Guidelines2020Schedule, FirstRowInTheWorksheet) {
  // Sole mother 720 / 480: combined 1,200, line 4 50, 50 × .400 = 20.
  // Sole mother 721 / 480: combined 1,201, line 4 74 (1,250 row); 721 / 1,201 = 60.03 % → 60.0; 74 × .4 = 29.6 → 30.
  EXPECT_EQ(compute(make(kCustodySoleMother, 720, 480), shipped()).order.amount, 20);
  EXPECT_EQ(compute(make(kCustodySoleMother, 721, 480), shipped()).order.amount, 30);
}

// Line 1d: 75 % of the obligation for the other children on that parent's income alone.
struct MultifamilyCase {
  Dollars income;
  int otherChildren;
  Dollars schedule;  // the schedule's amount for those children, which the worksheet prints beside line 1d
  Dollars expected;
};

const MultifamilyCase kMultifamily[] = {
    {5000, 0, 0, 0},       {5000, 1, 924, 693},  // 924 × .75
    {5000, 2, 1356, 1017},                       // 1,356 × .75
    {5000, 3, 1639, 1229},                       // 1,639 × .75 = 1,229.25
    {1000, 1, 50, 38},                           // first row: 50 × .75 = 37.5, half away from zero
    {1000, 2, 55, 41},                           // 55 × .75 = 41.25
};

TEST(Guidelines2020Multifamily, LineOneDPerNumberOfChildren) {
  for (const MultifamilyCase& c : kMultifamily) {
    EXPECT_EQ(multifamilyAdjustment(shipped(), c.income, c.otherChildren), c.expected)
        << c.income << " / " << c.otherChildren;
    // In the worksheet it comes off that parent's line 2 only.
    Input in = make(kCustodySoleFather, 4000, c.income);
    in.mother.otherChildren = 0;
    in.father.otherChildren = c.otherChildren;
    const Result r = compute(in, shipped());
    EXPECT_EQ(cell(r, "1d", 'f'), c.expected);
    EXPECT_EQ(cell(r, "2", 'f'), c.income - c.expected);
    EXPECT_EQ(cell(r, "2", 'm'), 4000);
    EXPECT_EQ(r.fatherMultifamily.otherChildren, c.otherChildren);
    EXPECT_EQ(r.fatherMultifamily.scheduleAmount, c.schedule);
    EXPECT_EQ(r.motherMultifamily.scheduleAmount, 0);
  }
}

// ---------------------------------------------------------------------------
// Expenses: lines 4a–4e on A, 13a–13e and Worksheet C on B.

TEST(Guidelines2020Expenses, WorksheetCWithExpensesPaidByTheOtherParent) {
  // Shared 6,000 / 4,000, 265 / 100 (line 12: the father 289). The father pays child care 500, the
  // mother health insurance 100. C.a 300 / 200, C.b 0 / 300; C.c 60 / 40, C.d 40 / 0; C.k 40 / 300;
  // C.l: the mother (lesser total) owes 260 → line 14. Line 16: 289 − 260 = 29 from the father
  // (his Worksheet A amount is (1,345 + 600) × .4 − 500 = 278, above it).
  Input in = make(kCustodyShared, 6000, 4000, 265, 100);
  in.father.expenses[kChildCare] = 500;
  in.mother.expenses[kHealth] = 100;
  const Result r = compute(in, shipped());
  EXPECT_EQ(cell(r, "13a", 'f'), 500);
  EXPECT_EQ(cell(r, "13a", 'c'), 500);
  EXPECT_EQ(cell(r, "13b", 'm'), 100);
  EXPECT_EQ(cell(r, "C.a", 'm'), 300);
  EXPECT_EQ(cell(r, "C.a", 'f'), 200);
  EXPECT_EQ(cell(r, "C.b", 'm'), 0);
  EXPECT_EQ(cell(r, "C.b", 'f'), 300);
  EXPECT_EQ(cell(r, "C.c", 'm'), 60);
  EXPECT_EQ(cell(r, "C.d", 'm'), 40);
  EXPECT_EQ(cell(r, "C.k", 'm'), 40);
  EXPECT_EQ(cell(r, "C.k", 'f'), 300);
  EXPECT_EQ(cell(r, "C.l", 'm'), 260);
  EXPECT_EQ(cell(r, "C.l", 'f'), std::nullopt);
  EXPECT_EQ(cell(r, "14", 'm'), 260);
  EXPECT_EQ(cell(r, "15", 'f'), 289);
  EXPECT_EQ(cell(r, "16", 'f'), 29);
  EXPECT_EQ(r.worksheetALimit, 278);
  EXPECT_FALSE(r.capped);
  EXPECT_EQ(r.fatherRecommendation, "29");
}

// Cash medical support is an expense like the others: shared in proportion, credited when paid.
TEST(Guidelines2020Expenses, CashMedicalSupportIsAnExpense) {
  // Shared as above, the father pays cash medical support 50: C.g 30 / 20, C.h 0 / 30, the mother owes 30;
  // line 16 289 − 30 = 259.
  Input shared = make(kCustodyShared, 6000, 4000, 265, 100);
  shared.father.expenses[kCashMedical] = 50;
  const Result b = compute(shared, shipped());
  EXPECT_EQ(cell(b, "13d", 'f'), 50);
  EXPECT_EQ(cell(b, "C.g", 'm'), 30);
  EXPECT_EQ(cell(b, "C.h", 'f'), 30);
  EXPECT_EQ(b.order.amount, 259);

  // Sole mother, the father pays it: line 4d 50, line 5 1,395, line 6 558, line 7 50 (his direct
  // payments), line 9 508.
  Input sole = make(kCustodySoleMother, 6000, 4000);
  sole.father.expenses[kCashMedical] = 50;
  const Result a = compute(sole, shipped());
  EXPECT_EQ(cell(a, "4d", 'f'), 50);
  EXPECT_EQ(cell(a, "5", 'c'), 1395);
  EXPECT_EQ(cell(a, "6", 'f'), 558);
  EXPECT_EQ(cell(a, "7", 'f'), 50);
  EXPECT_EQ(cell(a, "9", 'f'), 508);
  EXPECT_EQ(cell(a, "9", 'm'), std::nullopt);
}

// ---------------------------------------------------------------------------
// The line 16 limit.

TEST(Guidelines2020Limit, WorksheetABelowZeroLimitsTheOrderToZero) {
  // Shared 2,000 / 18,000, 273 / 92 (line 12: the father 2,677); the father pays extraordinary medical
  // 24,000: C.e 2,400 / 21,600, C.f 0 / 2,400, the mother owes 2,400; line 16 2,677 − 2,400 = 277 from the
  // father. His Worksheet A: (2,494 + 24,000) × .9 = 23,844.6 → 23,845 − 24,000 = −155: the order is 0.
  Input in = make(kCustodyShared, 2000, 18000, 273, 92);
  in.father.expenses[kExtraordinary] = 24000;
  const Result r = compute(in, shipped());
  EXPECT_EQ(r.uncappedAmount, 277);
  EXPECT_EQ(r.worksheetALimit, -155);
  EXPECT_TRUE(r.capped);
  EXPECT_EQ(cell(r, "16", 'f'), 0);
  EXPECT_EQ(r.order.payer, kNobody);
  EXPECT_EQ(r.order.amount, 0);
  EXPECT_EQ(r.motherRecommendation, "0");
  EXPECT_EQ(r.fatherRecommendation, "0");
  EXPECT_TRUE(r.hasNote(NoteKind::Capped));
}

TEST(Guidelines2020Limit, TheMeasuredLimitSaysWhy) {
  const Result r = compute(make(kCustodyShared, 2000, 18000, 273, 92), shipped());
  EXPECT_EQ(cell(r, "12", 'f'), 2677);
  EXPECT_EQ(cell(r, "16", 'f'), 2245);
  EXPECT_EQ(r.uncappedAmount, 2677);
  EXPECT_EQ(r.fatherRecommendation, "2245");
  ASSERT_TRUE(r.hasNote(NoteKind::Capped));
  EXPECT_EQ(r.notes.back().text,
            "Limited to the Worksheet A amount: with the mother as custodial parent, the father would owe $2,245.");
}

// ---------------------------------------------------------------------------
// Worksheet A: a negative line 9, and the recommendation fields.

struct NegativeCase {
  const char* name;
  int custody;
  Dollars motherHealth, fatherHealth, motherChildCare;
  Dollars line9;
  const char* motherField;
  const char* fatherField;
  std::optional<Parent> payer;
};

const NegativeCase kNegative[] = {
    // 6,000 / 4,000; the father pays health insurance 1,000: line 5 2,345, line 6 father 938, line 7 1,000,
    // line 9 −62: the mother reimburses 62; the father's field shows line 9 with its sign, as his column does.
    {"sole mother", kCustodySoleMother, 0, 1000, 0, -62, "0", "-62", kMother},
    // The father custodial, the mother pays child care 3,000: line 5 4,345, line 6 mother 2,607, line 9 −393
    // in the mother's column and field.
    {"sole father", kCustodySoleFather, 0, 0, 3000, -393, "-393", "0", kFather},
    // No expenses: 1,345 × .600 = 807 from the mother.
    {"sole parent 2", kCustodySoleParent2, 0, 0, 0, 807, "807", "0", kMother},
    // Line 9 exactly 0: 6,000 / 4,000, father's health insurance 897: line 5 2,242, × .4 = 896.8 → 897.
    {"zero", kCustodySoleMother, 0, 897, 0, 0, "0", "0", kNobody},
};

TEST(Guidelines2020WorksheetA, NegativeLineNineAndTheRecommendationFields) {
  for (const NegativeCase& c : kNegative) {
    Input in = make(c.custody, 6000, 4000);
    in.mother.expenses[kHealth] = c.motherHealth;
    in.father.expenses[kHealth] = c.fatherHealth;
    in.mother.expenses[kChildCare] = c.motherChildCare;
    const Result r = compute(in, shipped());
    const char nonCustodial = isMotherCustodial(c.custody) ? 'f' : 'm';
    EXPECT_EQ(cell(r, "9", nonCustodial), c.line9) << c.name;
    EXPECT_EQ(r.motherRecommendation, c.motherField) << c.name;
    EXPECT_EQ(r.fatherRecommendation, c.fatherField) << c.name;
    EXPECT_EQ(r.order.payer, c.payer) << c.name;
    EXPECT_EQ(r.order.amount, c.line9 < 0 ? -c.line9 : c.line9) << c.name;
    EXPECT_EQ(r.hasNote(NoteKind::CustodialReimburses), c.line9 < 0) << c.name;
  }
}

// ---------------------------------------------------------------------------
// Rounding as on paper.

TEST(Guidelines2020Rounding, LinesAreExactAndUsePercentagesAsPrinted) {
  // 134 / 866: line 3 13.4 / 86.6, line 4 50 (first row); the mother pays child care 5,200: line 5 5,250;
  // the father's line 6 is 5,250 × .866 = 4,546.5 → 4,547 (in binary floating point 5,250 × 86.6 ÷ 100 is
  // 4,546.4999… → 4,546).
  Input exact = make(kCustodySoleMother, 134, 866);
  exact.mother.expenses[kChildCare] = 5200;
  const Result a = compute(exact, shipped());
  EXPECT_EQ(cell(a, "6", 'f'), 4547);
  EXPECT_EQ(a.order.amount, 4547);

  // 1,000 / 2,000: line 3 33.3 / 66.7; line 4 583; the mother's child care 9,417 makes line 5 10,000; line 6
  // is 3,330 / 6,670 from the printed percentages (the unrounded shares would give 3,333 / 6,667).
  Input printed = make(kCustodySoleMother, 1000, 2000);
  printed.mother.expenses[kChildCare] = 9417;
  const Result b = compute(printed, shipped());
  EXPECT_EQ(cell(b, "3", 'm'), 333);
  EXPECT_EQ(cell(b, "3", 'f'), 667);
  EXPECT_EQ(cell(b, "6", 'm'), 3330);
  EXPECT_EQ(cell(b, "6", 'f'), 6670);

  // Each percentage rounded on its own: 1 / 1,999 gives 0.05 % → 0.1 and 99.95 % → 100.0.
  const Result c = compute(make(kCustodySoleMother, 1, 1999), shipped());
  EXPECT_EQ(cell(c, "3", 'm'), 1);
  EXPECT_EQ(cell(c, "3", 'f'), 1000);
}

struct QuotientCase {
  std::int64_t x, d, expected;
};

const QuotientCase kQuotients[] = {
    {4546500, 1000, 4547},
    {-4546500, 1000, -4547},
    {4546499, 1000, 4546},
    {-4546499, 1000, -4546},
    {3, 2, 2},
    {-3, 2, -2},
    {1, 3, 0},
    {0, 7, 0},
};

TEST(Guidelines2020Rounding, HalfAwayFromZero) {
  for (const QuotientCase& c : kQuotients) EXPECT_EQ(roundedQuotient(c.x, c.d), c.expected) << c.x << " / " << c.d;
  EXPECT_EQ(formatTenths(600), "60.0");
  EXPECT_EQ(formatTenths(5), "0.5");
  EXPECT_EQ(formatTenths(1000), "100.0");
}

// ---------------------------------------------------------------------------
// No income, no children, incomes below zero.

TEST(Guidelines2020Edges, CombinedLineTwoZeroGivesNoOrder) {
  // The mother's 500 less alimony paid 600 is −100, counted as 0; the father has nothing.
  Input in = make(kCustodySoleMother, 500, 0);
  in.mother.alimonyPaid = 600;
  const Result r = compute(in, shipped());
  EXPECT_FALSE(r.computed);
  EXPECT_EQ(cell(r, "2", 'm'), 0);
  EXPECT_EQ(cell(r, "2", 'c'), 0);
  EXPECT_EQ(r.line("3"), nullptr);
  EXPECT_EQ(r.line("9"), nullptr);
  EXPECT_TRUE(r.hasNote(NoteKind::IncomeBelowZero));
  EXPECT_TRUE(r.hasNote(NoteKind::NoIncome));
  EXPECT_EQ(r.order.payer, kNobody);
  EXPECT_EQ(r.motherRecommendation, "0");
  EXPECT_EQ(r.fatherRecommendation, "0");
}

TEST(Guidelines2020Edges, NegativeLineTwoHasNoShare) {
  // The mother's line 2 is 3,000 − 3,100 = −100 → 0; the father carries everything: 4,000 row 763.
  Input in = make(kCustodySoleMother, 3000, 4000);
  in.mother.alimonyPaid = 3100;
  const Result r = compute(in, shipped());
  EXPECT_EQ(cell(r, "3", 'm'), 0);
  EXPECT_EQ(cell(r, "3", 'f'), 1000);
  EXPECT_EQ(r.order.amount, 763);
  ASSERT_TRUE(r.hasNote(NoteKind::IncomeBelowZero));
  EXPECT_EQ(r.notes[0].text, "The mother's adjusted income (line 2) is below zero and counts as zero.");
}

TEST(Guidelines2020Edges, NoChildNoOrder) {
  Input in = make(kCustodySoleMother, 6000, 4000);
  in.children = 0;
  const Result r = compute(in, shipped());
  EXPECT_FALSE(r.computed);
  EXPECT_TRUE(r.hasNote(NoteKind::NoChildren));
  EXPECT_EQ(r.line("4"), nullptr);
  EXPECT_EQ(r.fatherRecommendation, "0");
}

TEST(Guidelines2020Edges, OvernightsThatAreNotAYearAreSaidAndHeld) {
  // 400 / 0 are held to 365 / 0 and said; the father's 0 overnights send the case to Worksheet A.
  Input in = make(kCustodyShared, 6000, 4000, 400, 0);
  const Result r = compute(in, shipped());
  EXPECT_TRUE(r.hasNote(NoteKind::OvernightsNotAYear));
  EXPECT_EQ(r.custodial, kMother);
  EXPECT_EQ(r.order.amount, 538);
  EXPECT_FALSE(compute(make(kCustodyShared, 6000, 4000, 265, 100), shipped()).hasNote(NoteKind::OvernightsNotAYear));
}

// Absurd amounts are held to kMaxAmount and every line stays exact (the sanitizer build checks for overflow).
TEST(Guidelines2020Edges, LargestAmountsStayInRange) {
  for (int custody : {kCustodyShared, kCustodySoleMother, kCustodySoleFather}) {
    Input in = make(custody, kMaxAmount, kMaxAmount, 182, 183);
    in.children = 6;
    for (ParentInput* p : {&in.mother, &in.father}) {
      p->alimonyAwarded = kMaxAmount;
      p->otherChildren = 6;
      p->expenses.fill(kMaxAmount);
    }
    const Result r = compute(in, shipped());
    EXPECT_TRUE(r.computed) << custody;
    EXPECT_TRUE(r.hasNote(NoteKind::AboveSchedule)) << custody;
    EXPECT_EQ(cell(r, "3", 'm'), 500) << custody;
  }
}

// ---------------------------------------------------------------------------
// The lines each worksheet has, in the form's order.

std::vector<std::string> numbers(const Result& r) {
  std::vector<std::string> out;
  for (const Line& l : r.lines) out.push_back(l.number);
  return out;
}

TEST(Guidelines2020Lines, EachWorksheetHasTheFormsLines) {
  const std::vector<std::string> a = {"1",  "1a", "1b", "1c", "1d", "2", "3", "4", "4a",
                                      "4b", "4c", "4d", "4e", "5",  "6", "7", "8", "9"};
  EXPECT_EQ(numbers(compute(make(kCustodySoleMother, 6000, 4000), shipped())), a);
  const std::vector<std::string> b = {"1",   "1a",  "1b",  "1c",  "1d",  "2",   "3",   "4",   "5",
                                      "6",   "7",   "8",   "9",   "10",  "11",  "12",  "13a", "13b",
                                      "13c", "13d", "13e", "14",  "15",  "16",  "C.a", "C.b", "C.c",
                                      "C.d", "C.e", "C.f", "C.g", "C.h", "C.i", "C.j", "C.k", "C.l"};
  const Result shared = compute(make(kCustodyShared, 6000, 4000, 265, 100), shipped());
  EXPECT_EQ(numbers(shared), b);
  EXPECT_EQ(shared.line("3")->kind, LineKind::Tenths);
  EXPECT_EQ(shared.line("6")->kind, LineKind::Overnights);
  EXPECT_EQ(shared.line("7")->kind, LineKind::Tenths);
  EXPECT_EQ(shared.line("16")->kind, LineKind::Money);
}

// ---------------------------------------------------------------------------
// Reading the classic case record.

struct AmountCase {
  const char* text;
  Dollars expected;
};

const AmountCase kAmounts[] = {
    {"1250", 1250},      {"1250.50", 1251},    {"1250.49", 1250},
    {"-0.5", -1},        {"-0.49", 0},         {"1,250", 1},
    {" 99.99abc", 100},  {"$100", 0},          {"", 0},
    {"1e3", 1000},       {"2.5e-1", 0},        {".5", 1},
    {"0.4999999999", 0},  // single precision reads 0.5
    {"12.5E1", 125},     {"1e40", kMaxAmount}, {"-1e40", -kMaxAmount},
    {"4546.5", 4547},
};

TEST(Guidelines2020Reading, AmountsInWholeDollars) {
  for (const AmountCase& c : kAmounts) EXPECT_EQ(wholeDollars(c.text), c.expected) << '"' << c.text << '"';
}

TEST(Guidelines2020Reading, CountsAreHeld) {
  EXPECT_EQ(otherChildrenCount(""), 0);
  EXPECT_EQ(otherChildrenCount("2"), 2);
  EXPECT_EQ(otherChildrenCount("9"), 6);
  EXPECT_EQ(otherChildrenCount("-1"), 0);
  EXPECT_EQ(overnightCount("100.7"), 100);
  EXPECT_EQ(overnightCount("400"), 365);
  EXPECT_EQ(overnightCount("-35"), 0);
}

TEST(Guidelines2020Reading, CaseRecordGivesTheSameWorksheet) {
  // A shared case typed into the form, with the mirrored alimony awarded (the mother receives
  // 500: her line 1c +500, his −500) and one other child of the father.
  CaseRecord record = test::makeRecord({{Field::txtFldChild1, "Ann"},
                                        {Field::tf_mother_monthly_income, "5500"},
                                        {Field::tf_father_monthly_income, "4500.00"},
                                        {Field::tf_mother_alimony_awarded, "500"},
                                        {Field::tf_father_alimony_awarded, "-500"},
                                        {Field::tf_mother_no_overnights, "265"},
                                        {Field::tf_father_no_overnights, "100"},
                                        {Field::tf_father_cash_medical_support, "49.50"},
                                        {Field::tf_cash_medical_support, "0.49"}},
                                       kCustodyShared);
  const Input in = inputFromRecord(record, "", "1");
  EXPECT_EQ(in.children, 1);
  EXPECT_EQ(in.mother.alimonyAwarded, 500);
  EXPECT_EQ(in.father.alimonyAwarded, -500);
  EXPECT_EQ(in.father.otherChildren, 1);
  EXPECT_EQ(in.father.expenses[kCashMedical], 50);
  EXPECT_EQ(in.mother.expenses[kCashMedical], 0);
  EXPECT_EQ(in.father.overnights, 100);

  Input typed = make(kCustodyShared, 5500, 4500, 265, 100);
  typed.mother.alimonyAwarded = 500;
  typed.father.alimonyAwarded = -500;
  typed.father.otherChildren = 1;
  typed.father.expenses[kCashMedical] = 50;
  const Result fromRecord = compute(record, shipped(), "", "1");
  const Result fromStruct = compute(typed, shipped());
  EXPECT_EQ(numbers(fromRecord), numbers(fromStruct));
  for (const Line& l : fromStruct.lines) {
    EXPECT_EQ(fromRecord.line(l.number)->values.mother, l.values.mother) << l.number;
    EXPECT_EQ(fromRecord.line(l.number)->values.father, l.values.father) << l.number;
    EXPECT_EQ(fromRecord.line(l.number)->values.combined, l.values.combined) << l.number;
  }
  // Line 1d on his 4,500 alone: 846 × .75 = 634.5 → 635; line 2 5,500 + 500 = 6,000 and 4,500 − 500 − 635.
  EXPECT_EQ(cell(fromRecord, "1c", 'm'), 500);
  EXPECT_EQ(cell(fromRecord, "1d", 'f'), 635);
  EXPECT_EQ(cell(fromRecord, "2", 'm'), 6000);
  EXPECT_EQ(cell(fromRecord, "2", 'f'), 3365);
}

// ---- dependency benefits (section 12-204(j)) and the self-support reserve

// Sole mother, incomes 3,000 and 5,000, one child: the 8,000 row 1,221 ×
// .625 = 763 for the father, whose benefits are set off against it.
TEST(DependencyBenefits, SetOffAgainstThePayersOrderNeverBelowZero) {
  struct Case {
    const char* name;
    Dollars fatherBenefits, motherBenefits;
    Dollars order;       // after the set-off
    bool noted, excess;  // the note, and its sentence on the excess
    const char* figures = "";
  };
  const Case kCases[] = {
      {"none", 0, 0, 763, false, false},
      {"below the order", 500, 0, 263, true, false, "$763 less $500 leaves $263"},
      {"equal to it", 763, 0, 0, true, false, "$763 less $763 leaves $0"},
      {"above it", 1000, 0, 0, true, true, "$763 less $1,000 leaves $0"},
      {"the receiving parent's benefits set nothing off", 0, 400, 763, false, false},
  };
  for (const Case& c : kCases) {
    Input in = make(kCustodySoleMother, 3000, 5000);
    in.father.dependencyBenefits = c.fatherBenefits;
    in.mother.dependencyBenefits = c.motherBenefits;
    const Result r = compute(in, shipped());
    ASSERT_TRUE(r.computed) << c.name;
    EXPECT_EQ(cell(r, "9", 'f'), 763) << c.name << ": the line keeps the guideline amount";
    EXPECT_EQ(r.guidelineAmount, 763) << c.name;
    EXPECT_EQ(r.order.amount, c.order) << c.name;
    EXPECT_EQ(r.fatherRecommendation, std::to_string(c.order)) << c.name;
    EXPECT_EQ(r.motherRecommendation, "0") << c.name;
    EXPECT_EQ(r.hasNote(NoteKind::DependencyBenefits), c.noted) << c.name;
    for (const Note& note : r.notes) {
      if (note.kind != NoteKind::DependencyBenefits) continue;
      EXPECT_NE(note.text.find(c.figures), std::string::npos) << note.text;
      EXPECT_EQ(note.text.find("$237 by which the benefits exceed the order may be credited only against arrears") !=
                    std::string::npos,
                c.excess)
          << note.text;
    }
  }
}

// The father earns 1,250 and the mother nothing; the mother pays child care
// directly, so the father's order is 74 (the 1,250 row) plus all of it.
TEST(SelfSupportReserve, NotedBelowOneHundredTenPercentOfThePovertyLevelOnly) {
  struct Case {
    Dollars childCare;
    Dollars order;
    bool noted;
  };
  const Case kCases[] = {
      {32, 106, true},   // keeps $1,144 < $1,144.92
      {31, 105, false},  // keeps $1,145, above it
      {0, 74, false},
  };
  for (const Case& c : kCases) {
    Input in = make(kCustodySoleMother, 0, 1250);
    in.children = 1;
    in.mother.expenses[kChildCare] = c.childCare;
    const Result r = compute(in, shipped());
    ASSERT_TRUE(r.computed);
    EXPECT_EQ(r.order.amount, c.order) << c.childCare;
    EXPECT_EQ(r.hasNote(NoteKind::SelfSupport), c.noted) << c.childCare;
    for (const Note& note : r.notes) {
      if (note.kind != NoteKind::SelfSupport) continue;
      EXPECT_NE(note.text.find("After paying $106 a month the father would keep $1,144 of monthly actual income"),
                std::string::npos)
          << note.text;
    }
  }
}

}  // namespace
}  // namespace worksheet::guidelines2020
