// The order across the year's overnights: every point is what the form
// computes when the user types that split, under both rule sets, and the
// steps of the newer rules fall where the law puts them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <utility>
#include <vector>

#include "FakeFormView.h"
#include "form/OvernightsCurve.h"
#include "form/TeskCalFormController.h"
#include "WorksheetSupport.h"

namespace form {
namespace {

using test::FakeFormView;
using worksheet::Field;
using worksheet::Rules;

using worksheet::test::shipped;

// A case as the user enters it: the custody type, then each field typed and left.
struct CaseEntry {
  const char* name;
  int custody;
  std::vector<std::pair<Field, const char*>> fields;
};

const std::vector<CaseEntry>& cases() {
  static const std::vector<CaseEntry> all = {
      // The statute's shared example: incomes 6,000 and 4,000, one child.
      {"Shared6000and4000",
       worksheet::kCustodyShared,
       {{Field::txtFldChild1, "Ann"},
        {Field::tf_mother_monthly_income, "6000"},
        {Field::tf_father_monthly_income, "4000"}}},
      // Two children, alimony, every kind of expense and cash medical support.
      {"SharedWithExpenses",
       worksheet::kCustodyShared,
       {{Field::txtFldChild1, "Ann"},
        {Field::txtFldChild2, "Ben"},
        {Field::tf_mother_monthly_income, "3500"},
        {Field::tf_father_monthly_income, "7200"},
        {Field::tf_father_alimony_awarded, "-400"},
        {Field::tf_mother_wrk_rltd_expense, "650"},
        {Field::tf_father_health_insurance_payment, "210"},
        {Field::tf_mother_extraordinary_medical_expense, "90"},
        {Field::tf_cash_medical_support, "35"},
        {Field::tf_father_additional_expense, "120"},
        {Field::other_children_fther, "1"}}},
      // The father pays most expenses directly: on Worksheet A with him
      // non-custodial, the custodial mother reimburses him (line 9 below zero).
      {"CustodialReimburses",
       worksheet::kCustodyShared,
       {{Field::txtFldChild1, "Ann"},
        {Field::tf_mother_monthly_income, "9000"},
        {Field::tf_father_monthly_income, "1500"},
        {Field::tf_father_wrk_rltd_expense, "1400"},
        {Field::tf_father_health_insurance_payment, "600"}}},
      {"SharedSameSex",
       worksheet::kCustodySharedSameSex,
       {{Field::txtFldChild1, "Ann"},
        {Field::tf_mother_monthly_income, "4100"},
        {Field::tf_father_monthly_income, "5300"}}},
      // A sole custody type: the overnights change nothing.
      {"SoleMother",
       worksheet::kCustodySoleMother,
       {{Field::txtFldChild1, "Ann"},
        {Field::tf_mother_monthly_income, "2500"},
        {Field::tf_father_monthly_income, "5000"}}},
  };
  return all;
}

void type(TeskCalFormController& form, Field field, const std::string& text) { test::typeInto(form, field, text); }

void enter(TeskCalFormController& form, const CaseEntry& entry) {
  form.custodyTypeDidSelected(entry.custody);
  for (const auto& [field, text] : entry.fields) type(form, field, text);
}

class CurveAgainstForm : public ::testing::TestWithParam<std::tuple<std::size_t, Rules>> {};

// Each split typed into a form of its own, as a user trying splits would,
// against the curve of the same case.
TEST_P(CurveAgainstForm, EveryPointIsWhatTheFormComputesForThatSplit) {
  const CaseEntry& entry = cases()[std::get<0>(GetParam())];
  const Rules rules = std::get<1>(GetParam());
  FakeFormView view;
  TeskCalFormController form(view, shipped(), {}, rules);
  form.viewDidLoad();
  enter(form, entry);
  const OvernightsCurve curve = overnightsCurve(form.record(), shipped(), rules);
  ASSERT_EQ(curve.points.size(), 366u);
  EXPECT_EQ(curve.soleCustody, !worksheet::isSharedCustody(entry.custody));

  for (int n : {0,   1,   45,  91,  92,  94,  95,  98,  99,  102, 103, 105, 106, 109, 110,
                128, 182, 183, 237, 255, 256, 259, 262, 266, 270, 273, 274, 300, 364, 365}) {
    FakeFormView splitView;
    TeskCalFormController split(splitView, shipped(), {}, rules);
    split.viewDidLoad();
    enter(split, entry);
    // The mother's field first: under a shared type each fills in the other.
    // Under a sole type the form keeps 365 and 0 whatever is typed, so the
    // split is set in the record and recomputed, as the curve does each point.
    if (worksheet::isSharedCustody(entry.custody)) {
      type(split, Field::tf_mother_no_overnights, std::to_string(365 - n));
      type(split, Field::tf_father_no_overnights, std::to_string(n));
    } else {
      split.record()[Field::tf_mother_no_overnights] = std::to_string(365 - n);
      split.record()[Field::tf_father_no_overnights] = std::to_string(n);
      split.refreshUI();
    }
    ASSERT_EQ(split.record()[Field::tf_mother_no_overnights], std::to_string(365 - n));

    const CurvePoint& point = curve.points[static_cast<std::size_t>(n)];
    EXPECT_EQ(point.overnights, n);
    const Payments typed = paymentsFromRecommendation(split.record()[Field::tf_mother_recomend_child_support],
                                                      split.record()[Field::tf_father_recomend_child_support]);
    EXPECT_EQ(Payments({point.mother, point.father}), typed)
        << entry.name << " at " << n << ": form shows " << split.record()[Field::tf_mother_recomend_child_support]
        << " / " << split.record()[Field::tf_father_recomend_child_support];
    EXPECT_EQ(point, splitPoint(form.record(), shipped(), n)) << "one split alone gives the same point";
    if (rules == Rules::Guidelines2025) {
      ASSERT_TRUE(split.guidelines2020Result());
      const auto& result = *split.guidelines2020Result();
      EXPECT_EQ(point.worksheet, result.form) << n;
      EXPECT_EQ(point.capped, result.capped) << n;
    } else {
      EXPECT_FALSE(point.worksheet);
    }
  }
  // The case in the form is left as it was.
  EXPECT_EQ(form.record()[Field::tf_father_no_overnights], worksheet::isSharedCustody(entry.custody) ? "128" : "0");
}

INSTANTIATE_TEST_SUITE_P(Cases, CurveAgainstForm,
                         ::testing::Combine(::testing::Range<std::size_t>(0, 5),
                                            ::testing::Values(Rules::Classic, Rules::Guidelines2025)),
                         [](const auto& info) {
                           return std::string(cases()[std::get<0>(info.param)].name) +
                                  (std::get<1>(info.param) == Rules::Classic ? "Classic" : "Guidelines2020");
                         });

// What a split with a sole custody type and the ends of the year show.
TEST(OvernightsCurve, SoleOrdersAtTheEndsAreThoseOfTheSoleTypes) {
  for (Rules rules : {Rules::Classic, Rules::Guidelines2025}) {
    FakeFormView view;
    TeskCalFormController form(view, shipped(), {}, rules);
    form.viewDidLoad();
    enter(form, cases()[0]);
    const OvernightsCurve curve = overnightsCurve(form.record(), shipped(), rules);
    for (const auto& [custody, sole] : {std::pair{worksheet::kCustodySoleMother, curve.soleMotherCustodial},
                                        std::pair{worksheet::kCustodySoleFather, curve.soleFatherCustodial}}) {
      form.custodyTypeDidSelected(custody);
      EXPECT_EQ(sole, paymentsFromRecommendation(form.record()[Field::tf_mother_recomend_child_support],
                                                 form.record()[Field::tf_father_recomend_child_support]))
          << custody;
    }
    // The custodial parent never pays; the statute's case has the other pay something.
    EXPECT_EQ(curve.soleMotherCustodial.mother, 0);
    EXPECT_GT(curve.soleMotherCustodial.father, 0);
    EXPECT_EQ(curve.soleFatherCustodial.father, 0);
    EXPECT_GT(curve.soleFatherCustodial.mother, 0);
    if (rules == Rules::Guidelines2025) {
      // Below 92 overnights a shared type is computed on Worksheet A: the sole order.
      EXPECT_EQ(Payments({curve.points.front().mother, curve.points.front().father}), curve.soleMotherCustodial);
      EXPECT_EQ(Payments({curve.points.back().mother, curve.points.back().father}), curve.soleFatherCustodial);
    }
  }
}

// The factor of the adjustment for a parent's overnights, as the law's table gives it.
int lawFactor(int nights) {
  if (nights >= 92 && nights <= 94) return 10;
  if (nights >= 95 && nights <= 98) return 8;
  if (nights >= 99 && nights <= 102) return 6;
  if (nights >= 103 && nights <= 105) return 4;
  if (nights >= 106 && nights <= 109) return 2;
  return 0;
}

TEST(OvernightsCurve, NewerRulesStepAtNinetyTwoAndAtEachBandEdge) {
  FakeFormView view;
  TeskCalFormController form(view, shipped(), {}, Rules::Guidelines2025);
  form.viewDidLoad();
  enter(form, cases()[0]);
  const OvernightsCurve curve = overnightsCurve(form.record(), shipped(), Rules::Guidelines2025);

  for (const CurvePoint& p : curve.points) {
    const int n = p.overnights;
    const bool shared = n >= 92 && p.motherOvernights() >= 92;
    EXPECT_EQ(p.worksheet, shared ? worksheet::guidelines2020::Form::B : worksheet::guidelines2020::Form::A) << n;
    const int father = lawFactor(n);
    const int mother = lawFactor(p.motherOvernights());
    EXPECT_EQ(p.adjustmentPercent, father + mother) << n;
    if (father + mother > 0) {
      EXPECT_EQ(p.adjusted, father > 0 ? Parent::Father : Parent::Mother) << n;
    }
  }

  // The order moves by a few dollars a night inside a band and jumps at
  // each edge, and only there: the nights where it jumps are the marks.
  std::set<int> jumps;
  for (std::size_t i = 1; i < curve.points.size(); ++i) {
    const Dollars step = curve.points[i].fatherMinusMother() - curve.points[i - 1].fatherMinusMother();
    if (std::llabs(step) > 12) jumps.insert(static_cast<int>(i) - 1);
  }
  std::set<int> marks;
  for (const CurveMark& mark : curveMarks(Rules::Guidelines2025)) marks.insert(mark.before());
  EXPECT_EQ(jumps, marks);
  EXPECT_EQ(marks, (std::set<int>{91, 94, 98, 102, 105, 109, 255, 259, 262, 266, 270, 273}));
}

TEST(OvernightsCurve, ClassicCurveHasNoSteps) {
  FakeFormView view;
  TeskCalFormController form(view, shipped(), {}, Rules::Classic);
  form.viewDidLoad();
  enter(form, cases()[0]);
  const OvernightsCurve curve = overnightsCurve(form.record(), shipped(), Rules::Classic);
  for (std::size_t i = 1; i < curve.points.size(); ++i)
    EXPECT_LE(std::llabs(curve.points[i].fatherMinusMother() - curve.points[i - 1].fatherMinusMother()), 12) << i;
  EXPECT_EQ(curveMarks(Rules::Classic).size(), 4u) << "92 and 110 for each parent";
}

TEST(OvernightsCurve, RecommendationTextsReadAsWhoPaysHowMuch) {
  const struct {
    const char* mother;
    const char* father;
    Payments paid;
  } table[] =
      {
          {"0", "289", {0, 289}}, {"538", "0", {538, 0}},
          {"0", "-75", {75, 0}},  // the custodial mother reimburses the father
          {"-40", "0", {0, 40}},  {"-0", "0", {0, 0}},
          {"", "", {0, 0}},       {"0", "999999999999", {0, 999999999999}},
      };
  for (const auto& row : table)
    EXPECT_EQ(paymentsFromRecommendation(row.mother, row.father), row.paid) << row.mother << " / " << row.father;
}

TEST(OvernightsCurve, PointDescriptionNamesThePayerInDollars) {
  CurvePoint point;
  point.overnights = 100;
  point.father = 1289;
  point.worksheet = worksheet::guidelines2020::Form::B;
  point.adjustmentPercent = 6;
  EXPECT_EQ(describePoint(point, worksheet::ParentNames::forCustody(worksheet::kCustodyShared)),
            "Father 100 nights, Mother 265: Father pays $1,289 a month (Worksheet B, adjustment 6 % for Father)");
  point = {};
  point.overnights = 300;
  point.mother = 1234567;
  EXPECT_EQ(describePoint(point, worksheet::ParentNames::forCustody(worksheet::kCustodySharedSameSex)),
            "Parent 2 300 nights, Parent 1 65: Parent 1 pays $1,234,567 a month");
}

}  // namespace
}  // namespace form
