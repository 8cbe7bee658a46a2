#pragma once
// The Maryland guidelines for cases filed on or after 1 October 2020
// (Family Law §§ 12-201 to 12-204 as amended that day), beside the classic
// worksheet: Worksheet A (primary physical custody), Worksheet B (shared
// physical custody) and its Worksheet C (expenses not paid in proportion to
// income).
//
// Computed as a worksheet filled in by hand, and exactly, in integers:
// - every money line is whole dollars, rounded half away from zero;
// - the percentages of lines 3 and 7 (B) are tenths of a percent, each rounded
//   on its own (half away from zero) and used as printed: 60.0 % is × 0.600;
// - each line comes from the rounded lines above it.
// Amounts typed with cents are taken as whole dollars before anything else:
// the number the classic reading rule (floatValue) finds at the start of the
// text, read exactly as written and rounded half away from zero ("99.50"
// counts 100, "99.49" counts 99, "1,250" counts 1).
//
// Nothing here changes a classic result: the classic worksheets keep their
// own lookup and arithmetic in Worksheet.h.
//
// Typical use, from the case record the classic engine takes:
//   const auto result = guidelines2020::compute(record, Schedule::standard(), otherMother, otherFather);
//   record[Field::tf_mother_recomend_child_support] = result.motherRecommendation;
//   record[Field::tf_father_recomend_child_support] = result.fatherRecommendation;
//   for (const auto& note : result.notes) bar.show(note.text);
//   for (const auto& line : result.lines) ...  // the form's lines, in the form's order

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "worksheet/CaseRecord.h"
#include "worksheet/GuidelineLaw.h"
#include "worksheet/ReadingRules.h"
#include "worksheet/Schedule.h"

namespace worksheet::guidelines2020 {

// Whole dollars a month.
using Dollars = std::int64_t;

// Typed amounts are held to this many dollars either way, so that every
// product of the worksheet stays exact in 64 bits.
inline constexpr Dollars kMaxAmount = kLargestAmount;

// The first parent's values are the mother's (Parent 1 in the same-sex
// types), the second's the father's (Parent 2).
using worksheet::Parent;

// The five kinds of the children's expenses, in the form's order (lines
// 4a–4e on Worksheet A, 13a–13e on Worksheet B, pairs a/b … i/j on Worksheet C).
enum class Expense { ChildCare, HealthInsurance, ExtraordinaryMedical, CashMedical, Additional };
inline constexpr std::size_t kExpenseKinds = 5;

struct ParentInput {
  Dollars income = 0;            // line 1: actual monthly income before taxes
  Dollars childSupportPaid = 0;  // line 1a: pre-existing child support actually paid (subtracted)
  Dollars alimonyPaid = 0;       // line 1b: alimony actually paid (subtracted)
  // Line 1c: alimony awarded in this case, added with its sign; as on the
  // classic form, the receiving parent holds the amount and the paying parent
  // its negative.
  Dollars alimonyAwarded = 0;
  int otherChildren = 0;  // line 1d: other children in this parent's home, 0–6 (6 or more)
  // Benefits paid to or for the children because of this parent's disability,
  // retirement or compensable claim (§ 12-204(j)): set off against this
  // parent's order, not part of any line.
  Dollars dependencyBenefits = 0;
  int overnights = 0;  // overnights a year with this parent (shared types only), 0–365
  // What this parent pays for each kind of expense, indexed by Expense.
  std::array<Dollars, kExpenseKinds> expenses{};
};

struct Input {
  ParentInput mother, father;
  int children = 1;              // children of this case, 1–6 (more counts as 6)
  int custody = kCustodyShared;  // the custody pop-up's index, CustodyIndex
  // Line 1d counts (cases filed on or after 1 October 2025); without it the
  // line stays empty and the other-children counts are not used.
  bool multifamily = true;
};

// Which worksheet the result is.
enum class Form { A, B };
// "A" or "B", as the forms and the notes name them.
inline const char* formLetter(Form form) { return form == Form::A ? "A" : "B"; }

// What a line's numbers are.
enum class LineKind {
  Money,       // whole dollars
  Tenths,      // a percentage in tenths: 600 is 60.0 %
  Overnights,  // a count of overnights
};

// A line's columns as the form has them; a column the line does not fill is empty.
struct Columns {
  std::optional<std::int64_t> mother, father, combined;
};

struct Line {
  // The form's own number: "1", "1a" … "1d", "2", "3", "4", "4a" … "4e",
  // "5" … "9" on Worksheet A; "1" … "16" with "1a" … "1d" and "13a" … "13e"
  // on Worksheet B, followed by Worksheet C as "C.a" … "C.l".
  std::string number;
  LineKind kind = LineKind::Money;
  Columns values;
};

// The shared physical custody adjustment of lines 10 and 11 (B) for one parent.
struct Adjustment {
  Parent parent = Parent::Father;
  int overnights = 0;
  int factorPercent = 0;  // 10, 8, 6, 4 or 2: line 10 is line 9 × factorPercent / 100
};

// Who pays whom each month; no payer when nobody owes anything.
struct Order {
  std::optional<Parent> payer;
  Dollars amount = 0;  // never negative
};

enum class NoteKind {
  NoChildren,           // no child named: no order
  NoIncome,             // the combined line 2 is zero: no shares and no order
  IncomeBelowZero,      // a parent's line 2 was below zero and counts as zero
  OvernightsNotAYear,   // a shared type whose overnights are outside 0–365 or do not total 365
  Redirected,           // a shared type below 92 overnights: computed on Worksheet A
  Adjusted,             // the shared physical custody adjustment applies (lines 10 and 11)
  Capped,               // line 16 limited to the Worksheet A amount
  CustodialReimburses,  // Worksheet A line 9 below zero
  AboveSchedule,        // the combined line 2 is above the schedule: extrapolated
  UnknownCustody,       // a custody index outside 0–5: no order
  MultifamilyNotUsed,   // other children entered under rules without line 1d
  DependencyBenefits,   // the paying parent's dependency benefits set off against the order
  SelfSupport,          // the order leaves the paying parent below 110 % of the poverty level
};

// A note's stable name for programs that read the command line's JSON
// ("redirected-to-a", "limited", "above-schedule" …).
std::string_view noteCode(NoteKind kind);

// A message for the message bar, the strip or the worksheet's comments,
// naming the parties as the custody type does (mother and father, or
// Parent 1 and Parent 2).
struct Note {
  NoteKind kind;
  std::string text;
};

struct Result {
  // False when there is no order (no child, no income, unknown custody type);
  // the notes say why, and the lines hold what could be worked out.
  bool computed = false;
  Form form = Form::A;
  // Worksheet A's custodial parent; none on Worksheet B.
  std::optional<Parent> custodial;
  // A shared custody type computed on Worksheet A (a parent below 92 overnights).
  bool redirected = false;
  // Line 16 limited to what the paying parent would owe on Worksheet A.
  bool capped = false;
  // Worksheet B: the parents whose line 9 is adjusted (one when the overnights total 365).
  std::vector<Adjustment> adjustments;
  // Worksheet B with a paying parent: that parent's Worksheet A line 9 with
  // the other parent as custodial, which limits line 16 (below zero limits it to 0).
  std::optional<Dollars> worksheetALimit;
  // Line 16 before the limit.
  std::optional<Dollars> uncappedAmount;
  // Worksheet B with a paying parent: the Worksheet A that limit comes from,
  // lines "4a" to "9" (lines 1 to 4 are Worksheet B's own), and its custodial
  // parent (the parent who does not pay).
  std::vector<Line> worksheetALines;
  std::optional<Parent> worksheetACustodial;

  // Line 1d's parts for a parent under the multifamily adjustment: the other
  // children counted and the schedule's amount for them on that parent's
  // line 1 alone, of which the line takes the law's share. Zero without them.
  struct MultifamilyPart {
    int otherChildren = 0;
    Dollars scheduleAmount = 0;
  };
  MultifamilyPart motherMultifamily;
  MultifamilyPart fatherMultifamily;

  // Every line of the worksheet, in the form's order.
  std::vector<Line> lines;

  // The order, after any dependency benefits of the paying parent are set off
  // (the lines keep the guideline amount); `guidelineAmount` is the amount
  // before the set-off.
  Order order;
  Dollars guidelineAmount = 0;
  // The texts for tf_mother_recomend_child_support and
  // tf_father_recomend_child_support, as the classic rules fill them: the
  // paying parent's field holds the amount and the other "0"; on Worksheet A
  // a line 9 below zero stays, with its minus sign, in the non-custodial
  // parent's field, as on the form's line 9 (the custodial parent reimburses
  // the other's direct payments; `order` names the custodial parent as payer).
  std::string motherRecommendation = "0";
  std::string fatherRecommendation = "0";

  std::vector<Note> notes;

  // The line with the form's number, or null.
  const Line* line(std::string_view number) const;
  bool hasNote(NoteKind kind) const;
};

// The worksheet for a case, under `law` (Maryland's unless a caller shows
// how the worksheet follows other numbers).
Result compute(const Input& input, const Schedule& schedule, const GuidelineLaw& law = kMarylandLaw);

// The same inputs read from the classic case record: the texts of its fields
// by the classic reading rules (money: the number at the start of the text,
// whole dollars as above; overnights: whole numbers, integerValue, held to
// 0–365; children: the named children), plus the texts of the two new inputs
// for line 1d (a whole number, empty = 0, held to 0–6), used only when the
// record's rules have line 1d. The mother's cash medical support is
// tf_cash_medical_support.
Input inputFromRecord(const CaseRecord& record, std::string_view otherChildrenMother = {},
                      std::string_view otherChildrenFather = {});
Result compute(const CaseRecord& record, const Schedule& schedule, std::string_view otherChildrenMother = {},
               std::string_view otherChildrenFather = {}, const GuidelineLaw& law = kMarylandLaw);

// --- The pieces, for callers and tests --------------------------------------

// A typed amount in whole dollars (see the top of this file), held to ±kMaxAmount.
Dollars wholeDollars(std::string_view text);
// A typed count of other children: integerValue, held to 0–6.
int otherChildrenCount(std::string_view text);
// A typed count of overnights: integerValue, held to 0–365.
int overnightCount(std::string_view text);

// The schedule's basic obligation (line 4, and the amount line 1d takes 75 %
// of) for a monthly income and 1–6 children: 0 to 1,200 the statute's first
// row (50, 55, 57, 58, 59, 60), then the table's next higher row (1,201 to
// 1,250 the 1,250 row), above 30,000 the income raised to the next 50 × the
// table's 30,000 amount ÷ 30,000, rounded to whole dollars. The table's
// amounts are taken in whole dollars; a missing row gives 0.
Dollars basicObligation(const Schedule& schedule, Dollars income, int children, const GuidelineLaw& law = kMarylandLaw);

// Line 1d: 75 % of the basic obligation for that many other children on that
// parent's line 1 alone, whole dollars; 0 without other children.
Dollars multifamilyAdjustment(const Schedule& schedule, Dollars income, int otherChildren,
                              const GuidelineLaw& law = kMarylandLaw);

// The adjustment factor in percent for a parent's overnights: 10 for 92–94,
// 8 for 95–98, 6 for 99–102, 4 for 103–105, 2 for 106–109, else 0 (the
// law's bands, from its shared custody minimum on).
int adjustmentFactorPercent(int overnights, const GuidelineLaw& law = kMarylandLaw);

// x / d rounded half away from zero (d > 0): how every line is rounded.
std::int64_t roundedQuotient(std::int64_t x, std::int64_t d);

// A percentage in tenths as the form prints it: 600 gives "60.0".
std::string formatTenths(std::int64_t tenths);

}  // namespace worksheet::guidelines2020
