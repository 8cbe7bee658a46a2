/*
 * Computes the recommended order at every split of the year's nights by recomputing a working copy
 * of the case once per split, and places the law's steps on the chart's axis. overnightsCurve
 * reuses one record for all 366 splits through recomputeSplit, then recomputes the two sole
 * custody types from the case's own record. paymentsFromRecommendation turns the two
 * recommendation texts into what each parent pays. curveMarks and chartGuides turn the
 * GuidelineLaw's nights into marks, shaded bands, ticks and handout splits, and describePoint
 * words one point for display.
 */
#include "form/OvernightsCurve.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "form/TeskCalFormController.h"
#include "worksheet/AlertSink.h"
#include "worksheet/Format.h"
#include "worksheet/Guidelines2020.h"

namespace form {

using worksheet::Field;

namespace {

// The curve recomputes the case hundreds of times; the schedule's warnings
// (no child named) are the form's to show, once.
class IgnoredAlerts : public worksheet::AlertSink {
 public:
  // Drops every alert, so the hundreds of recomputations stay silent.
  void showAlert(const std::string&, const std::string&, const std::string&) override {}
};

// A recommendation field's whole dollars: the fields hold "%.0f" or integer texts.
Dollars amountOf(std::string_view text) {
  // strtod needs a terminated string, hence the copy. An unreadable, infinite or NaN text counts
  // as 0; anything else is rounded to the nearest dollar, so "289" gives 289.
  const std::string copy(text);
  char* end = nullptr;
  const double value = std::strtod(copy.c_str(), &end);
  if (end == copy.c_str() || !std::isfinite(value)) return 0;
  return static_cast<Dollars>(std::llround(value));
}

// Sets the split and recomputes `working` in place. Every field the
// recomputation writes is derived from the inputs alone, so a record reused
// for the next split gives what a fresh copy would.
CurvePoint recomputeSplit(worksheet::CaseRecord& working, const worksheet::Schedule& schedule, int fatherOvernights) {
  // The mother gets the rest of the year: with N = 100 the father has 100 nights and the mother
  // 265.
  working[Field::tf_mother_no_overnights] = std::to_string(worksheet::kNightsPerYear - fatherOvernights);
  working[Field::tf_father_no_overnights] = std::to_string(fatherOvernights);
  IgnoredAlerts alerts;
  const auto result = TeskCalFormController::recompute(working, schedule, std::nullopt, alerts);
  const Payments paid = paymentsFromRecommendation(working[Field::tf_mother_recomend_child_support],
                                                   working[Field::tf_father_recomend_child_support]);
  CurvePoint point;
  point.overnights = fatherOvernights;
  point.mother = paid.mother;
  point.father = paid.father;
  // Without a result from recompute, the point keeps its defaults: no worksheet, a 0 % adjustment
  // and no cap.
  if (result) {
    namespace g = worksheet::guidelines2020;
    point.worksheet = result->form;
    point.capped = result->capped;
    if (!result->adjustments.empty()) {
      // Only the first adjustment is recorded.
      point.adjustmentPercent = result->adjustments.front().factorPercent;
      point.adjusted = result->adjustments.front().parent;
    }
  }
  return point;
}

// The order of a sole custody type, the custodial parent with the whole year.
Payments soleOrder(const worksheet::CaseRecord& record, const worksheet::Schedule& schedule, int custodyIndex) {
  worksheet::CaseRecord working = record;
  // The type's index, its title and its default overnights are set together, so the record
  // describes one custody type.
  working.selectedIndexCustodyType = custodyIndex;
  working.strSharedType = worksheet::custodyTitles()[static_cast<std::size_t>(custodyIndex)];
  const worksheet::Overnights nights = worksheet::defaultOvernights(custodyIndex);
  working[Field::tf_mother_no_overnights] = nights.mother;
  working[Field::tf_father_no_overnights] = nights.father;
  IgnoredAlerts alerts;
  TeskCalFormController::recompute(working, schedule, std::nullopt, alerts);
  return paymentsFromRecommendation(working[Field::tf_mother_recomend_child_support],
                                    working[Field::tf_father_recomend_child_support]);
}

}  // namespace

Payments paymentsFromRecommendation(std::string_view motherText, std::string_view fatherText) {
  const Dollars m = amountOf(motherText);
  const Dollars f = amountOf(fatherText);
  Payments paid;
  // A negative field is money the other parent pays. A mother field of "0" with a father field of
  // "-120" gives the mother 120 and the father 0; "-50" and "-20" give the mother 20 and the
  // father 50.
  paid.mother = std::max<Dollars>(m, 0) + std::max<Dollars>(-f, 0);
  paid.father = std::max<Dollars>(f, 0) + std::max<Dollars>(-m, 0);
  return paid;
}

CurvePoint splitPoint(const worksheet::CaseRecord& record, const worksheet::Schedule& schedule, int fatherOvernights) {
  // The caller's record is copied, so it never changes.
  worksheet::CaseRecord working = record;
  return recomputeSplit(working, schedule, fatherOvernights);
}

OvernightsCurve overnightsCurve(const worksheet::CaseRecord& record, const worksheet::Schedule& schedule,
                                worksheet::Rules rules) {
  OvernightsCurve curve;
  curve.rules = rules;
  // A single working record serves all 366 splits; recomputeSplit's rule that every written field
  // derives from the inputs makes this equal to fresh copies.
  worksheet::CaseRecord working = record;
  working.rules = rules;
  curve.points.reserve(worksheet::kNightsPerYear + 1);
  for (int n = 0; n <= worksheet::kNightsPerYear; ++n) curve.points.push_back(recomputeSplit(working, schedule, n));
  // Same-sex custody types pick the Parent 1 and Parent 2 sole types instead of mother and father.
  const bool sameSex = worksheet::isSameSexCustody(record.selectedIndexCustodyType);
  // Resetting to the record drops the last split's overnights and derived fields while keeping the
  // curve's rules.
  working = record;
  working.rules = rules;
  curve.soleMotherCustodial =
      soleOrder(working, schedule, sameSex ? worksheet::kCustodySoleParent1 : worksheet::kCustodySoleMother);
  curve.soleFatherCustodial =
      soleOrder(working, schedule, sameSex ? worksheet::kCustodySoleParent2 : worksheet::kCustodySoleFather);
  // Follows the case's own custody type, not the rules the curve was drawn under.
  curve.soleCustody = !worksheet::isSharedCustody(record.selectedIndexCustodyType);
  return curve;
}

Dollars OvernightsCurve::largest() const {
  Dollars most = 0;
  for (const CurvePoint& point : points) most = std::max({most, point.mother, point.father});
  for (const Payments& sole : {soleMotherCustodial, soleFatherCustodial})
    most = std::max({most, sole.mother, sole.father});
  return most;
}

std::vector<CurveMark> curveMarks(worksheet::Rules rules, const worksheet::GuidelineLaw& law) {
  using Kind = CurveMark::Kind;
  std::vector<CurveMark> marks;
  // Father's marks come first, then the mother's. Each parent gets the shared custody step, then
  // (under the newer rules only) one edge per band from the second on, then the adjustment's end.
  for (Parent parent : {Parent::Father, Parent::Mother}) {
    marks.push_back({Kind::SharedCustody, parent, law.sharedCustodyOvernights});
    if (worksheet::isGuidelines(rules))
      for (std::size_t band = 1; band < law.adjustmentBands.size(); ++band)
        marks.push_back({Kind::AdjustmentBand, parent, law.adjustmentBands[band].firstNight});
    marks.push_back({Kind::AdjustmentEnd, parent, law.firstNightWithoutAdjustment()});
  }
  return marks;
}

ChartGuides chartGuides(const worksheet::GuidelineLaw& law) {
  using Kind = CurveMark::Kind;
  ChartGuides guides;
  // The newer rules' marks: the chart shows where they step under any rules.
  const std::vector<CurveMark> marks = curveMarks(worksheet::Rules::Guidelines2025, law);
  // The line lies halfway between two splits: the father's 92 has before() 91 and gives 91.5; the
  // mother's 92 has before() 273 and gives 273.5.
  const auto at = [](const CurveMark& mark) { return mark.before() + 0.5; };
  const int year = worksheet::kNightsPerYear;
  // From the first night of shared custody to the first without adjustment:
  // the father's band, and the mother's mirrored across the year.
  const double first = law.sharedCustodyOvernights - 0.5;
  const double end = law.firstNightWithoutAdjustment() - 0.5;
  // With 92 and 110 this gives {91.5, 109.5} for the father and {255.5, 273.5} for the mother,
  // mirrored across 365.
  guides.bands = {{first, end}, {year - end, year - first}};
  for (const CurveMark& mark : marks) {
    guides.lines.push_back({at(mark), mark.kind == Kind::AdjustmentBand});
    // Band edges get a lighter line but add no splits to the handout.
    if (mark.kind == Kind::AdjustmentBand) continue;
    // Both sides of each step: the father's 92 adds splits 91 and 92.
    guides.splits.insert({mark.before(), mark.before() + 1});
  }
  // The ends and both middle splits: 0, 182, 183 and 365.
  guides.splits.insert({0, year / 2, year / 2 + 1, year});

  // The law's ticks come first so they win over any later label that would overlap them.
  guides.ticks = {
      {law.sharedCustodyOvernights, true}, {law.firstNightWithoutAdjustment(), true}, {0, false}, {year, false}};
  // Plain ticks at 50 to 350 nights.
  for (int n = 50; n < year; n += 50) guides.ticks.push_back({n, false});

  guides.marksLegend = std::to_string(law.sharedCustodyOvernights) + " and " +
                       std::to_string(law.firstNightWithoutAdjustment()) + " nights of either parent";
  guides.bandsLegend = "Shared custody adjustment bands (" + std::to_string(law.adjustmentFirst()) + " to " +
                       std::to_string(law.adjustmentLast()) + " nights)";
  return guides;
}

std::string describePoint(const CurvePoint& point, const worksheet::ParentNames& names) {
  const std::string mother = names.label(Parent::Mother), father = names.label(Parent::Father);
  std::string text = father + " " + std::to_string(point.overnights) + " nights, " + mother + " " +
                     std::to_string(point.motherOvernights()) + ": ";
  // Both parents can pay when both recommendation fields are positive.
  if (point.father > 0 && point.mother > 0)
    text += father + " pays " + worksheet::formatDollars(point.father) + " and " + mother + " " +
            worksheet::formatDollars(point.mother) + " a month";
  else if (point.father > 0)
    text += father + " pays " + worksheet::formatDollars(point.father) + " a month";
  else if (point.mother > 0)
    text += mother + " pays " + worksheet::formatDollars(point.mother) + " a month";
  else
    text += "no order";
  // Only points that carry a worksheet get the parenthesis; the adjustment appears only when its
  // percent is above zero.
  if (point.worksheet) {
    text += std::string(" (Worksheet ") + worksheet::guidelines2020::formLetter(*point.worksheet);
    if (point.adjustmentPercent > 0)
      text += ", adjustment " + std::to_string(point.adjustmentPercent) + " % for " + names.label(point.adjusted);
    if (point.capped) text += ", limited to Worksheet A";
    text += ")";
  }
  return text;
}

}  // namespace form
