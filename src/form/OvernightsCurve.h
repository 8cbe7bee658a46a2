#pragma once
// The recommended order across the year's overnights: for every split of the
// 365 nights (Parent 2, the father, with N and Parent 1, the mother, with the
// rest), what each parent pays, everything else as in the case. Each point is
// the form's own recomputation (TeskCalFormController::recompute) of the case
// with that split, so the chart, the command line and the form always agree.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "form/FormView.h"
#include "worksheet/CaseRecord.h"
#include "worksheet/GuidelineLaw.h"
#include "worksheet/Guidelines2020.h"
#include "worksheet/ParentNames.h"
#include "worksheet/Schedule.h"

namespace form {

using Dollars = std::int64_t;

// What the form's two recommendation fields mean: the amount each parent pays
// a month. A field below zero (a custodial parent who reimburses the other's
// direct payments) is an amount the other parent pays.
struct Payments {
  Dollars mother = 0;
  Dollars father = 0;
  bool operator==(const Payments&) const = default;
};
Payments paymentsFromRecommendation(std::string_view motherText, std::string_view fatherText);

struct CurvePoint {
  int overnights = 0;  // the father's (Parent 2's); the mother has the rest of the year
  Dollars mother = 0;  // what the mother pays a month, 0 when she pays nothing
  Dollars father = 0;
  // Under the newer rules: the worksheet, the shared physical custody
  // adjustment's factor in percent and whose it is, and whether line 16 was
  // limited to the Worksheet A amount.
  std::optional<worksheet::guidelines2020::Form> worksheet;
  int adjustmentPercent = 0;
  Parent adjusted = Parent::Father;
  bool capped = false;
  bool operator==(const CurvePoint&) const = default;

  int motherOvernights() const { return worksheet::kNightsPerYear - overnights; }
  // The payer's amount, signed: above zero the father pays, below zero the mother.
  Dollars fatherMinusMother() const { return father - mother; }
};

// One split: the record with the mother's overnights 365 - N and the
// father's N, recomputed as the form recomputes a case just opened.
CurvePoint splitPoint(const worksheet::CaseRecord& record, const worksheet::Schedule& schedule, int fatherOvernights);

struct OvernightsCurve {
  worksheet::Rules rules = worksheet::Rules::Classic;
  std::vector<CurvePoint> points;  // one for each N from 0 to 365, in order
  // The orders of the two sole custody types at the ends of the year: what
  // the father pays with the mother custodial (N = 0) and what the mother
  // pays with the father custodial (N = 365).
  Payments soleMotherCustodial;
  Payments soleFatherCustodial;
  // The case's own type is a sole custody type: the order does not follow the overnights.
  bool soleCustody = false;

  // The largest amount any point or sole order has either parent pay.
  Dollars largest() const;
};

// The curve of the record's case under `rules`, everything else as in the record.
OvernightsCurve overnightsCurve(const worksheet::CaseRecord& record, const worksheet::Schedule& schedule,
                                worksheet::Rules rules);

// Where the law changes the computation, as a parent's overnights: shared
// physical custody from 92, the adjustment up to 109 with its bands (92, 95,
// 99, 103, 106) under the newer rules. `nights` is the first of that
// parent's overnights on the new side of the step.
struct CurveMark {
  enum class Kind { SharedCustody, AdjustmentEnd, AdjustmentBand };
  Kind kind = Kind::SharedCustody;
  Parent parent = Parent::Father;
  int nights = 0;
  // The step on the father's axis: between the points at before() and before() + 1.
  int before() const { return parent == Parent::Father ? nights - 1 : worksheet::kNightsPerYear - nights; }
};
// 92 and 110 for each parent, and under the newer rules the band edges between them.
std::vector<CurveMark> curveMarks(worksheet::Rules rules, const worksheet::GuidelineLaw& law = worksheet::kMarylandLaw);

// What the overnights chart shows of the law, placed on the father's axis of
// nights, where a step lies halfway between two splits (91.5 for the father's
// 92). The chart draws these and nothing of the law besides, whatever the
// case's rules, so that the user sees where the newer rules step.
struct ChartGuides {
  // One parent's adjustment bands, shaded from one step to the other.
  struct Band {
    double from = 0;
    double to = 0;
  };
  // A mark's line: a step of the law, or (lighter) an edge between two bands.
  struct Line {
    double at = 0;
    bool bandEdge = false;
  };
  // A label on a parent's axis, in that parent's nights; the law's steps bold.
  struct Tick {
    int nights = 0;
    bool strong = false;
  };
  std::vector<Band> bands;
  std::vector<Line> lines;
  // The law's steps first, then the ends and every 50 nights: a label that
  // would overlap one placed before it is left out.
  std::vector<Tick> ticks;
  // The splits (the father's nights) whose figures the handout lists: either
  // side of each step of either parent, the ends and the middle of the year.
  std::set<int> splits;
  std::string marksLegend;  // "92 and 110 nights of either parent"
  std::string bandsLegend;  // "Shared custody adjustment bands (92 to 109 nights)"
};
ChartGuides chartGuides(const worksheet::GuidelineLaw& law = worksheet::kMarylandLaw);

// The exact figures of one point, in a line: "Father 100 nights, Mother 265:
// Father pays $289 a month (Worksheet B, adjustment 6 % for Father)".
std::string describePoint(const CurvePoint& point, const worksheet::ParentNames& names);

}  // namespace form
