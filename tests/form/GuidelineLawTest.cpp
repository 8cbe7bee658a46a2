// The law's numbers are written once: a law with other numbers moves the
// worksheet's choice and its adjustment, the hints, the curve's marks and the
// chart's bands and labels together, and Maryland's gives what the statute says.

#include "worksheet/GuidelineLaw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "form/OvernightsCurve.h"
#include "form/WorksheetHints.h"
#include "worksheet/Guidelines2020.h"
#include "WorksheetSupport.h"

namespace form {
namespace {

using worksheet::Field;
using worksheet::GuidelineLaw;
namespace g = worksheet::guidelines2020;

// Shared custody from 100 nights (more than 27 % of the year), five bands of
// five nights each with other factors, and another starting day.
constexpr GuidelineLaw kOtherLaw = [] {
  GuidelineLaw law = worksheet::kMarylandLaw;
  law.sharedCustodyPercent = 27;
  law.sharedCustodyOvernights = 100;
  law.adjustmentBands = {{{100, 104, 12}, {105, 109, 9}, {110, 114, 6}, {115, 119, 3}, {120, 124, 1}}};
  law.sharedCustodySince = {2021, 3, 1};
  return law;
}();

// What a split (the father's nights, the mother the rest of the year) gives.
struct Split {
  int father;
  char worksheet;    // 'A' below shared custody, else 'B'
  int factor;        // the adjustment's percent for the parent with fewer nights, 0 for none
  const char* hint;  // the classic worksheet's hint about the father's nights, "" for none
};

struct LawCase {
  const char* name;
  const GuidelineLaw* law;
  std::vector<Split> splits;
  const char* redirected;  // the start of the note of a split computed on Worksheet A
  std::set<int> marks;     // the curve's steps, as the points before them
  std::vector<std::pair<double, double>> bands;
  std::vector<int> strongTicks;
  std::set<int> handoutSplits;
  const char* marksLegend;
  const char* bandsLegend;
};

const LawCase kCases[] = {
    // Family Law § 12-201 (more than 25 %: 92 nights) and § 12-204(m)(2)(ii)'s bands.
    {"Maryland",
     &worksheet::kMarylandLaw,
     {{91, 'A', 0,
       "The father has 91 overnights: Maryland's shared-custody guideline applies only when each parent has at least "
       "92 overnights a year (25 %)."},
      {92, 'B', 10,
       "The father has 92 overnights: for cases filed since 1 October 2020 the law adds a shared physical custody "
       "adjustment for 92 to 109 overnights, which the classic worksheet does not compute (choose the guidelines "
       "beside the court)."},
      {98, 'B', 8, "The father has 98 overnights: for cases filed since 1 October 2020"},
      {99, 'B', 6, "The father has 99 overnights: for cases filed since 1 October 2020"},
      {109, 'B', 2, "The father has 109 overnights: for cases filed since 1 October 2020"},
      {110, 'B', 0, ""},
      {273, 'B', 10, ""},  // the mother's 92
      {274, 'A', 0, ""}},
     "Fewer than 92 overnights with",
     {91, 94, 98, 102, 105, 109, 255, 259, 262, 266, 270, 273},
     {{91.5, 109.5}, {255.5, 273.5}},
     {92, 110},
     {0, 91, 92, 109, 110, 182, 183, 255, 256, 273, 274, 365},
     "92 and 110 nights of either parent",
     "Shared custody adjustment bands (92 to 109 nights)"},
    // kOtherLaw, worked from its table: the steps at 100 and 125, the band edges 105, 110, 115, 120.
    {"Other",
     &kOtherLaw,
     {{99, 'A', 0,
       "The father has 99 overnights: Maryland's shared-custody guideline applies only when each parent has at least "
       "100 overnights a year (27 %)."},
      {100, 'B', 12,
       "The father has 100 overnights: for cases filed since 1 March 2021 the law adds a shared physical custody "
       "adjustment for 100 to 124 overnights, which the classic worksheet does not compute (choose the guidelines "
       "beside the court)."},
      {109, 'B', 9, "The father has 109 overnights: for cases filed since 1 March 2021"},
      {110, 'B', 6, "The father has 110 overnights: for cases filed since 1 March 2021"},
      {124, 'B', 1, "The father has 124 overnights: for cases filed since 1 March 2021"},
      {125, 'B', 0, ""},
      {265, 'B', 12, ""},  // the mother's 100
      {266, 'A', 0, ""}},
     "Fewer than 100 overnights with",
     {99, 104, 109, 114, 119, 124, 240, 245, 250, 255, 260, 265},
     {{99.5, 124.5}, {240.5, 265.5}},
     {100, 125},
     {0, 99, 100, 124, 125, 182, 183, 240, 241, 265, 266, 365},
     "100 and 125 nights of either parent",
     "Shared custody adjustment bands (100 to 124 nights)"},
};

TEST(GuidelineLaw, EngineHintsCurveAndChartFollowTheLawsNumbers) {
  for (const LawCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const GuidelineLaw& law = *c.law;
    for (const Split& split : c.splits) {
      SCOPED_TRACE(split.father);
      const int mother = worksheet::kNightsPerYear - split.father;
      g::Input in;
      in.custody = worksheet::kCustodyShared;
      in.mother = {.income = 6000, .overnights = mother};
      in.father = {.income = 4000, .overnights = split.father};
      const g::Result result = g::compute(in, worksheet::test::shipped(), law);
      EXPECT_EQ(g::formLetter(result.form)[0], split.worksheet);
      std::string redirected;
      for (const g::Note& note : result.notes)
        if (note.kind == g::NoteKind::Redirected) redirected = note.text;
      EXPECT_EQ(redirected.substr(0, std::string(c.redirected).size()), split.worksheet == 'A' ? c.redirected : "");
      EXPECT_EQ(result.adjustments.empty() ? 0 : result.adjustments.front().factorPercent, split.factor);
      EXPECT_EQ(g::adjustmentFactorPercent(std::min(split.father, mother), law), split.factor);

      worksheet::CaseRecord record = worksheet::test::makeRecord(
          {{Field::tf_mother_monthly_income, "6000"}, {Field::tf_father_monthly_income, "4000"}});
      record[Field::tf_mother_no_overnights] = std::to_string(mother);
      record[Field::tf_father_no_overnights] = std::to_string(split.father);
      std::string hint;
      for (const Notice& notice : worksheetHints(record, law))
        if (notice.field == Field::tf_father_no_overnights) hint = notice.text;
      EXPECT_EQ(hint.substr(0, std::string(split.hint).size()), split.hint);
      EXPECT_EQ(hint.empty(), std::string(split.hint).empty()) << hint;
    }
    std::set<int> marks;
    for (const CurveMark& mark : curveMarks(worksheet::Rules::Guidelines2025, law)) marks.insert(mark.before());
    EXPECT_EQ(marks, c.marks);

    const ChartGuides guides = chartGuides(law);
    std::vector<std::pair<double, double>> bands;
    for (const ChartGuides::Band& band : guides.bands) bands.push_back({band.from, band.to});
    EXPECT_EQ(bands, c.bands);
    std::set<double> lines;
    for (const ChartGuides::Line& line : guides.lines) lines.insert(line.at);
    std::set<double> markLines;
    for (int before : c.marks) markLines.insert(before + 0.5);
    EXPECT_EQ(lines, markLines) << "a line at every step of the curve";
    std::vector<int> strong;
    for (const ChartGuides::Tick& tick : guides.ticks)
      if (tick.strong) strong.push_back(tick.nights);
    EXPECT_EQ(strong, c.strongTicks);
    EXPECT_EQ(guides.splits, c.handoutSplits);
    EXPECT_EQ(guides.marksLegend, c.marksLegend);
    EXPECT_EQ(guides.bandsLegend, c.bandsLegend);
  }
}

}  // namespace
}  // namespace form
