#include "worksheet/Guidelines2020.h"

#include <algorithm>
#include <cmath>

#include "worksheet/Format.h"
#include "worksheet/ParentNames.h"
#include "worksheet/ReadingRules.h"
#include "worksheet/Worksheet.h"

namespace worksheet::guidelines2020 {
namespace {

// Percentages are held in tenths: 1000 is the whole.
constexpr std::int64_t kWhole = 1000;

constexpr std::size_t kM = 0;
constexpr std::size_t kF = 1;
std::size_t at(Parent p) { return p == Parent::Mother ? kM : kF; }

using Pair = std::array<std::int64_t, 2>;

Columns parents(std::int64_t m, std::int64_t f) { return {m, f, std::nullopt}; }
Columns parentsAndCombined(std::int64_t m, std::int64_t f, std::int64_t c) { return {m, f, c}; }
Columns combinedOnly(std::int64_t c) { return {std::nullopt, std::nullopt, c}; }
Columns under(Parent p, std::int64_t v) {
  Columns c;
  (p == Parent::Mother ? c.mother : c.father) = v;
  return c;
}
// A line that takes the lesser amount from the greater: the difference under
// the parent `owing` it, or 0 under both when nobody owes.
Columns owedBy(std::optional<Parent> owing, std::int64_t amount) {
  return owing ? under(*owing, amount) : parents(0, 0);
}

std::array<Dollars, kExpenseKinds> clampedExpenses(const ParentInput& p) {
  std::array<Dollars, kExpenseKinds> e = p.expenses;
  for (Dollars& v : e) v = std::clamp(v, -kMaxAmount, kMaxAmount);
  return e;
}

Dollars sum(const std::array<Dollars, kExpenseKinds>& e) {
  Dollars total = 0;
  for (Dollars v : e) total += v;
  return total;
}

// Line 1d: the law's share (.75) of the schedule's amount for the other children.
Dollars multifamilyShare(Dollars scheduleAmount, const GuidelineLaw& law) {
  return roundedQuotient(law.multifamilyShare.numerator * scheduleAmount, law.multifamilyShare.denominator);
}

// Lines 1 to 3, the same on both worksheets.
struct IncomeLines {
  Pair line1{}, line1a{}, line1b{}, line1c{}, line1d{}, line2{};
  std::array<Result::MultifamilyPart, 2> multifamily{};
  std::int64_t combined = 0;
  Pair share{};  // line 3 in tenths of a percent
};

IncomeLines incomeLines(const Input& in, const Schedule& schedule, const GuidelineLaw& law) {
  IncomeLines L;
  const ParentInput* p[2] = {&in.mother, &in.father};
  for (std::size_t i = 0; i < 2; ++i) {
    L.line1[i] = std::clamp(p[i]->income, -kMaxAmount, kMaxAmount);
    L.line1a[i] = std::clamp(p[i]->childSupportPaid, -kMaxAmount, kMaxAmount);
    L.line1b[i] = std::clamp(p[i]->alimonyPaid, -kMaxAmount, kMaxAmount);
    L.line1c[i] = std::clamp(p[i]->alimonyAwarded, -kMaxAmount, kMaxAmount);
    if (in.multifamily && p[i]->otherChildren > 0) {
      Result::MultifamilyPart& part = L.multifamily[i];
      part = {p[i]->otherChildren, basicObligation(schedule, L.line1[i], p[i]->otherChildren, law)};
      L.line1d[i] = multifamilyShare(part.scheduleAmount, law);
    }
    L.line2[i] = L.line1[i] - L.line1a[i] - L.line1b[i] + L.line1c[i] - L.line1d[i];
  }
  return L;
}

// Worksheet A from line 4 on, for one custodial parent; also the limit of
// Worksheet B's line 16.
struct SoleLines {
  std::array<std::array<Dollars, kExpenseKinds>, 2> paid{};
  std::array<Dollars, kExpenseKinds> totals{};
  Dollars line5 = 0;
  Pair line6{}, line7{}, line8{};
  Parent nonCustodial = Parent::Father;
  Dollars line9 = 0;
};

SoleLines soleLines(const Input& in, Dollars basic, const Pair& share, Parent custodial) {
  SoleLines L;
  L.paid = {clampedExpenses(in.mother), clampedExpenses(in.father)};
  // Line 5: the basic obligation plus every expense of lines 4a–4e.
  L.line5 = basic;
  for (std::size_t k = 0; k < kExpenseKinds; ++k) {
    L.totals[k] = L.paid[kM][k] + L.paid[kF][k];
    L.line5 += L.totals[k];
  }
  for (std::size_t i = 0; i < 2; ++i) {
    L.line6[i] = roundedQuotient(L.line5 * share[i], kWhole);  // line 5 × line 3
    L.line7[i] = sum(L.paid[i]);                               // what this parent pays directly
    L.line8[i] = L.line6[i] - L.line7[i];
  }
  L.nonCustodial = otherParent(custodial);
  L.line9 = L.line8[at(L.nonCustodial)];
  return L;
}

void addExpenseLines(std::vector<Line>& lines, const char* prefix, const SoleLines& s) {
  static constexpr const char* kLetters[kExpenseKinds] = {"a", "b", "c", "d", "e"};
  for (std::size_t k = 0; k < kExpenseKinds; ++k)
    lines.push_back({std::string(prefix) + kLetters[k], LineKind::Money,
                     parentsAndCombined(s.paid[kM][k], s.paid[kF][k], s.totals[k])});
}

void fillRecommendation(Result& r) {
  r.motherRecommendation = "0";
  r.fatherRecommendation = "0";
  if (!r.order.payer || r.order.amount == 0) return;
  (*r.order.payer == Parent::Mother ? r.motherRecommendation : r.fatherRecommendation) = std::to_string(r.order.amount);
}

void worksheetA(Result& r, const Input& in, Dollars basic, const Pair& share, Parent custodial,
                const ParentNames& names) {
  const SoleLines s = soleLines(in, basic, share, custodial);
  addExpenseLines(r.lines, "4", s);
  r.lines.push_back({"5", LineKind::Money, combinedOnly(s.line5)});
  r.lines.push_back({"6", LineKind::Money, parents(s.line6[kM], s.line6[kF])});
  r.lines.push_back({"7", LineKind::Money, parents(s.line7[kM], s.line7[kF])});
  r.lines.push_back({"8", LineKind::Money, parents(s.line8[kM], s.line8[kF])});
  // Line 9 stays in the non-custodial parent's column, below zero included.
  r.lines.push_back({"9", LineKind::Money, under(s.nonCustodial, s.line9)});

  if (s.line9 > 0) {
    r.order = {s.nonCustodial, s.line9};
    fillRecommendation(r);
  } else if (s.line9 < 0) {
    r.order = {custodial, -s.line9};
    // Line 9 as the form has it: the amount, with its minus sign, in the
    // non-custodial parent's field; the custodial parent pays it back.
    (s.nonCustodial == Parent::Mother ? r.motherRecommendation : r.fatherRecommendation) = std::to_string(s.line9);
    (s.nonCustodial == Parent::Mother ? r.fatherRecommendation : r.motherRecommendation) = "0";
    r.notes.push_back({NoteKind::CustodialReimburses, "Line 9 is below zero: the custodial parent (" +
                                                          names.inSentence(custodial) + ") reimburses " +
                                                          names.inSentence(s.nonCustodial) + "'s direct payments, " +
                                                          formatDollars(-s.line9) + " a month."});
  }
}

// § 12-204(j): benefits paid for the children because of the paying parent's
// disability, retirement or compensable claim are set off against that
// parent's order; what exceeds it counts only against later arrears. A
// custodial parent's reimbursement of direct payments is no support order.
void setOffDependencyBenefits(Result& r, const Input& in, const ParentNames& names) {
  if (!r.order.payer || r.hasNote(NoteKind::CustodialReimburses)) return;
  const Parent payer = *r.order.payer;
  const Dollars benefits =
      std::clamp((payer == Parent::Mother ? in.mother : in.father).dependencyBenefits, Dollars{0}, kMaxAmount);
  if (benefits == 0) return;
  const Dollars before = r.order.amount;
  const Dollars after = std::max<Dollars>(0, before - benefits);
  std::string text = "Dependency benefits of " + formatDollars(benefits) +
                     " a month paid for the children because of " + names.inSentence(payer) +
                     "'s disability, retirement or compensable claim are set off against that parent's order "
                     "(Family Law \u00A7 12-204(j)): " +
                     formatDollars(before) + " less " + formatDollars(benefits) + " leaves " + formatDollars(after) +
                     " a month.";
  if (benefits > before)
    text += " The " + formatDollars(benefits - before) +
            " by which the benefits exceed the order may be credited only against arrears that accrued after the "
            "benefits were awarded, never against future support.";
  r.notes.push_back({NoteKind::DependencyBenefits, std::move(text)});
  r.order.amount = after;
  if (after == 0) r.order.payer.reset();
  fillRecommendation(r);
}

// § 12-202(a)(2)(iii)3: an order that leaves the paying parent's monthly
// actual income below 110 % of the poverty level for one person. The statute
// counts that income after taxes, which the program does not know, so the
// figure here is the least the court would see; the numbers stay as they are.
void noteSelfSupport(Result& r, const Pair& line1, const ParentNames& names, const GuidelineLaw& law) {
  if (!r.order.payer || r.order.amount == 0 || r.hasNote(NoteKind::CustodialReimburses)) return;
  const Parent payer = *r.order.payer;
  const Dollars left = line1[at(payer)] - r.order.amount;
  if (left * 100 >= law.selfSupportMonthlyCents) return;
  r.notes.push_back({NoteKind::SelfSupport,
                     "After paying " + formatDollars(r.order.amount) + " a month " + names.inSentence(payer) +
                         " would keep " + formatDollars(left) + " of monthly actual income, below " +
                         std::to_string(law.selfSupportPercent) + " % of the " + std::to_string(law.povertyYear) +
                         " federal poverty level for one person (" + formatCents(law.selfSupportMonthlyCents) +
                         " a month): the court may find the guidelines unjust or inappropriate (Family Law "
                         "\u00A7 12-202(a)(2)(iii)3; self-support reserve, \u00A7 12-201(n)). The income here is "
                         "before taxes; the statute counts it after taxes, which leaves less."});
}

// Lines 12, C.l and 16 are kept signed, positive when the father owes them.
std::optional<Parent> owingOf(std::int64_t signedAmount) {
  if (signedAmount > 0) return Parent::Father;
  if (signedAmount < 0) return Parent::Mother;
  return std::nullopt;
}

void worksheetB(Result& r, const Input& in, Dollars basic, const Pair& share, const Pair& nights,
                const ParentNames& names, const GuidelineLaw& law) {
  // Line 5: the basic obligation × 1.5.
  const Fraction multiplier = law.sharedCustodyMultiplier;
  const Dollars line5 = roundedQuotient(multiplier.numerator * basic, multiplier.denominator);
  r.lines.push_back({"5", LineKind::Money, combinedOnly(line5)});
  r.lines.push_back({"6", LineKind::Overnights, parents(nights[kM], nights[kF])});
  // Line 7: each parent's share of the year, in tenths of a percent.
  const Pair line7 = {roundedQuotient(nights[kM] * kWhole, kNightsPerYear),
                      roundedQuotient(nights[kF] * kWhole, kNightsPerYear)};
  r.lines.push_back({"7", LineKind::Tenths, parents(line7[kM], line7[kF])});
  // Line 8: each parent's share of line 5.
  const Pair line8 = {roundedQuotient(line5 * share[kM], kWhole), roundedQuotient(line5 * share[kF], kWhole)};
  r.lines.push_back({"8", LineKind::Money, parents(line8[kM], line8[kF])});
  // Line 9: each parent's share charged for the time with the other parent.
  const Pair line9 = {roundedQuotient(line8[kM] * line7[kF], kWhole), roundedQuotient(line8[kF] * line7[kM], kWhole)};
  r.lines.push_back({"9", LineKind::Money, parents(line9[kM], line9[kF])});

  // Lines 10 and 11: the adjustment for a parent with 92 to 109 overnights.
  Columns line10, line11;
  Pair theoretical = line9;
  for (Parent p : {Parent::Mother, Parent::Father}) {
    const std::size_t i = at(p);
    const int factor = adjustmentFactorPercent(static_cast<int>(nights[i]), law);
    if (factor == 0) continue;
    const Dollars adjustment = roundedQuotient(line9[i] * factor, 100);
    theoretical[i] = line9[i] + adjustment;
    (p == Parent::Mother ? line10.mother : line10.father) = adjustment;
    (p == Parent::Mother ? line11.mother : line11.father) = theoretical[i];
    r.adjustments.push_back({p, static_cast<int>(nights[i]), factor});
    r.notes.push_back({NoteKind::Adjusted, names.label(p) + ": " + std::to_string(nights[i]) +
                                               " overnights, adjusted " + std::to_string(factor) + " %."});
  }
  r.lines.push_back({"10", LineKind::Money, line10});
  r.lines.push_back({"11", LineKind::Money, line11});

  // Line 12: the lesser amount taken from the greater, under the greater.
  const std::int64_t net12 = theoretical[kF] - theoretical[kM];
  const Columns line12 = owedBy(owingOf(net12), net12 < 0 ? -net12 : net12);
  r.lines.push_back({"12", LineKind::Money, line12});

  const SoleLines expenses = soleLines(in, basic, share, Parent::Mother);
  addExpenseLines(r.lines, "13", expenses);

  // Worksheet C: each kind's total split by line 3, and what a parent paid beyond that share.
  std::vector<Line> c;
  static constexpr const char* kPairs[kExpenseKinds][2] = {
      {"C.a", "C.b"}, {"C.c", "C.d"}, {"C.e", "C.f"}, {"C.g", "C.h"}, {"C.i", "C.j"}};
  Pair excessTotal{};
  for (std::size_t k = 0; k < kExpenseKinds; ++k) {
    Pair proportionate{}, excess{};
    for (std::size_t i = 0; i < 2; ++i) {
      proportionate[i] = roundedQuotient(expenses.totals[k] * share[i], kWhole);
      excess[i] = std::max<std::int64_t>(0, expenses.paid[i][k] - proportionate[i]);
      excessTotal[i] += excess[i];
    }
    c.push_back({kPairs[k][0], LineKind::Money, parents(proportionate[kM], proportionate[kF])});
    c.push_back({kPairs[k][1], LineKind::Money, parents(excess[kM], excess[kF])});
  }
  c.push_back({"C.k", LineKind::Money, parents(excessTotal[kM], excessTotal[kF])});
  // Line l: the parent with the lesser total owes the difference.
  const std::int64_t netL = excessTotal[kM] - excessTotal[kF];  // positive: the father owes
  const Columns lineL = owedBy(owingOf(netL), netL < 0 ? -netL : netL);
  c.push_back({"C.l", LineKind::Money, lineL});

  r.lines.push_back({"14", LineKind::Money, lineL});
  r.lines.push_back({"15", LineKind::Money, line12});

  // Line 16: the sum when the same parent owes both, else the lesser from the greater.
  const std::int64_t net16 = net12 + netL;
  const std::optional<Parent> payer = owingOf(net16);
  Dollars amount = net16 < 0 ? -net16 : net16;
  if (payer) {
    // No more than the payer would owe on Worksheet A with the other parent as custodial.
    const Parent custodial = otherParent(*payer);
    const Dollars limitA = soleLines(in, basic, share, custodial).line9;
    r.worksheetALimit = limitA;
    // The Worksheet A it is compared with, from line 4a on, for a page of its own.
    Result comparison;
    worksheetA(comparison, in, basic, share, custodial, names);
    r.worksheetALines = std::move(comparison.lines);
    r.worksheetACustodial = custodial;
    r.uncappedAmount = amount;
    const Dollars limit = std::max<Dollars>(0, limitA);
    if (amount > limit) {
      amount = limit;
      r.capped = true;
      std::string text =
          "Limited to the Worksheet A amount: with " + names.inSentence(custodial) + " as custodial parent, ";
      if (limitA > 0)
        text += names.inSentence(*payer) + " would owe " + formatDollars(limitA) + ".";
      else
        text += names.inSentence(*payer) + " would owe nothing (line 9 is " + formatDollars(limitA) +
                "), so the order is $0.";
      r.notes.push_back({NoteKind::Capped, text});
    }
  }
  r.lines.push_back({"16", LineKind::Money, owedBy(payer, amount)});
  for (Line& l : c) r.lines.push_back(std::move(l));

  r.order = {amount > 0 ? payer : std::nullopt, amount};
  fillRecommendation(r);
}

}  // namespace

const Line* Result::line(std::string_view number) const {
  for (const Line& l : lines) {
    if (l.number == number) return &l;
  }
  return nullptr;
}

bool Result::hasNote(NoteKind kind) const {
  return std::any_of(notes.begin(), notes.end(), [kind](const Note& n) { return n.kind == kind; });
}

std::int64_t roundedQuotient(std::int64_t x, std::int64_t d) {
  const std::int64_t q = x / d;
  const std::int64_t rest = x % d;
  // Half away from zero: a remainder of half the divisor or more moves away from zero.
  const std::int64_t twice = rest < 0 ? -2 * rest : 2 * rest;
  if (twice >= d) return x < 0 ? q - 1 : q + 1;
  return q;
}

std::string formatTenths(std::int64_t tenths) {
  const std::int64_t magnitude = tenths < 0 ? -tenths : tenths;
  return (tenths < 0 ? "-" : "") + std::to_string(magnitude / 10) + "." + std::to_string(magnitude % 10);
}

Dollars wholeDollars(std::string_view text) { return wholeDollarsValue(text); }

int otherChildrenCount(std::string_view text) {
  return static_cast<int>(std::clamp<std::int64_t>(integerValue(text), 0, 6));
}

int overnightCount(std::string_view text) {
  return static_cast<int>(std::clamp<std::int64_t>(integerValue(text), 0, kNightsPerYear));
}

Dollars basicObligation(const Schedule& schedule, Dollars income, int children, const GuidelineLaw& law) {
  children = std::clamp(children, 1, 6);
  if (income <= law.firstRowTop) return law.firstRow[static_cast<std::size_t>(children - 1)];
  // Between two rows the next higher row applies.
  const Dollars step = law.scheduleRowStep;
  const Dollars row = (income + step - 1) / step * step;
  auto tableAmount = [&](Dollars rowIncome) {
    return static_cast<Dollars>(
        std::llround(static_cast<double>(schedule.lookup(static_cast<float>(rowIncome), children))));
  };
  const Dollars top = law.scheduleTop;
  if (row <= top) return tableAmount(row);
  // Above the table the top row's amount grows in proportion to the income.
  return roundedQuotient(row * tableAmount(top), top);
}

Dollars multifamilyAdjustment(const Schedule& schedule, Dollars income, int otherChildren, const GuidelineLaw& law) {
  if (otherChildren <= 0) return 0;
  // The obligation for those children on this parent's income alone.
  return multifamilyShare(basicObligation(schedule, income, otherChildren, law), law);
}

std::string_view noteCode(NoteKind kind) {
  switch (kind) {
    case NoteKind::NoChildren:
      return "no-children";
    case NoteKind::NoIncome:
      return "no-combined-income";
    case NoteKind::IncomeBelowZero:
      return "line2-below-zero";
    case NoteKind::OvernightsNotAYear:
      return "overnights-not-365";
    case NoteKind::Redirected:
      return "redirected-to-a";
    case NoteKind::Adjusted:
      return "shared-custody-adjustment";
    case NoteKind::Capped:
      return "limited";
    case NoteKind::CustodialReimburses:
      return "negative-line-9";
    case NoteKind::AboveSchedule:
      return "above-schedule";
    case NoteKind::UnknownCustody:
      return "unknown-custody";
    case NoteKind::MultifamilyNotUsed:
      return "multifamily-not-used";
    case NoteKind::DependencyBenefits:
      return "dependency-benefits";
    case NoteKind::SelfSupport:
      return "self-support";
  }
  return "note";
}

int adjustmentFactorPercent(int overnights, const GuidelineLaw& law) {
  if (overnights < law.sharedCustodyOvernights) return 0;
  for (const AdjustmentBand& band : law.adjustmentBands)
    if (overnights >= band.firstNight && overnights <= band.lastNight) return band.factorPercent;
  return 0;
}

Result compute(const Input& in, const Schedule& schedule, const GuidelineLaw& law) {
  Result r;
  const int custody = in.custody;
  if (custody < kCustodyShared || custody > kCustodySoleParent2) {
    r.notes.push_back({NoteKind::UnknownCustody, "Unknown custody type: no worksheet is computed."});
    return r;
  }
  const ParentNames names = ParentNames::forCustody(custody);

  // Which worksheet, and on Worksheet A which parent is custodial.
  const Pair nights = {std::clamp(in.mother.overnights, 0, kNightsPerYear),
                       std::clamp(in.father.overnights, 0, kNightsPerYear)};
  if (isSharedCustody(custody)) {
    if (nights[kM] != in.mother.overnights || nights[kF] != in.father.overnights ||
        nights[kM] + nights[kF] != kNightsPerYear)
      r.notes.push_back({NoteKind::OvernightsNotAYear,
                         "The overnights (" + names.inSentence(Parent::Mother) + " " + std::to_string(nights[kM]) +
                             ", " + names.inSentence(Parent::Father) + " " + std::to_string(nights[kF]) +
                             ") do not add up to the " + std::to_string(kNightsPerYear) +
                             " nights of a year; each count is used as entered, held to 0 to " +
                             std::to_string(kNightsPerYear) + ", over " + std::to_string(kNightsPerYear) + " nights."});
    const bool motherShort = nights[kM] < law.sharedCustodyOvernights;
    const bool fatherShort = nights[kF] < law.sharedCustodyOvernights;
    if (motherShort || fatherShort) {
      // Shared physical custody does not apply: the parent with more overnights is custodial.
      const Parent custodial = nights[kM] >= nights[kF] ? Parent::Mother : Parent::Father;
      r.form = Form::A;
      r.custodial = custodial;
      r.redirected = true;
      r.notes.push_back({NoteKind::Redirected, "Fewer than " + std::to_string(law.sharedCustodyOvernights) +
                                                   " overnights with " + names.inSentence(otherParent(custodial)) +
                                                   ": computed on Worksheet A with " + names.inSentence(custodial) +
                                                   " as custodial parent."});
    } else {
      r.form = Form::B;
    }
  } else {
    r.form = Form::A;
    r.custodial = isMotherCustodial(custody) ? Parent::Mother : Parent::Father;
  }

  // Lines 1 to 2.
  IncomeLines L = incomeLines(in, schedule, law);
  r.lines.push_back({"1", LineKind::Money, parents(L.line1[kM], L.line1[kF])});
  r.lines.push_back({"1a", LineKind::Money, parents(L.line1a[kM], L.line1a[kF])});
  r.lines.push_back({"1b", LineKind::Money, parents(L.line1b[kM], L.line1b[kF])});
  r.lines.push_back({"1c", LineKind::Money, parents(L.line1c[kM], L.line1c[kF])});
  // Without the multifamily adjustment line 1d stays empty, as on a form that has no such line.
  r.lines.push_back({"1d", LineKind::Money, in.multifamily ? parents(L.line1d[kM], L.line1d[kF]) : Columns{}});
  r.motherMultifamily = L.multifamily[kM];
  r.fatherMultifamily = L.multifamily[kF];
  if (!in.multifamily && (in.mother.otherChildren > 0 || in.father.otherChildren > 0))
    r.notes.push_back({NoteKind::MultifamilyNotUsed,
                       "Other children in a parent's home are not counted: the multifamily adjustment (line 1d) "
                       "applies only to cases filed on or after " +
                           formatDate(law.multifamilySince, DateStyle::Long) + "."});
  for (Parent p : {Parent::Mother, Parent::Father}) {
    std::int64_t& v = L.line2[at(p)];
    if (v >= 0) continue;
    // Nobody has a negative share of the obligation.
    v = 0;
    r.notes.push_back({NoteKind::IncomeBelowZero,
                       names.atSentenceStart(p) + "'s adjusted income (line 2) is below zero and counts as zero."});
  }
  L.combined = L.line2[kM] + L.line2[kF];
  r.lines.push_back({"2", LineKind::Money, parentsAndCombined(L.line2[kM], L.line2[kF], L.combined)});

  bool stop = false;
  if (L.combined == 0) {
    r.notes.push_back({NoteKind::NoIncome,
                       "Neither parent has income left on line 2, so there are no income shares and no order (the "
                       "schedule's first row gives " +
                           formatDollars(law.firstRow.front()) + " and more only with an income)."});
    stop = true;
  }
  const int children = std::min(in.children, 6);
  if (children < 1) {
    r.notes.push_back({NoteKind::NoChildren, "No child is named: enter the children to compute the order."});
    stop = true;
  }
  if (stop) return r;

  // Line 3: each parent's share of the combined line 2, each rounded on its own.
  L.share = {roundedQuotient(L.line2[kM] * kWhole, L.combined), roundedQuotient(L.line2[kF] * kWhole, L.combined)};
  r.lines.push_back({"3", LineKind::Tenths, parents(L.share[kM], L.share[kF])});

  // Line 4: the basic obligation.
  const Dollars basic = basicObligation(schedule, L.combined, children, law);
  r.lines.push_back({"4", LineKind::Money, combinedOnly(basic)});
  if (L.combined > law.scheduleTop) {
    const std::string top = formatDollars(law.scheduleTop);
    r.notes.push_back({NoteKind::AboveSchedule, "The combined adjusted income of " + formatDollars(L.combined) +
                                                    " is above the schedule's " + top + ": the basic obligation of " +
                                                    formatDollars(basic) + " is extrapolated from the " + top +
                                                    " row in proportion to income, and the court decides the amount "
                                                    "in its discretion (Family Law \u00A7 12-204(d))."});
  }

  if (r.form == Form::A)
    worksheetA(r, in, basic, L.share, *r.custodial, names);
  else
    worksheetB(r, in, basic, L.share, nights, names, law);
  r.computed = true;
  r.guidelineAmount = r.order.amount;
  setOffDependencyBenefits(r, in, names);
  noteSelfSupport(r, L.line1, names, law);
  return r;
}

Input inputFromRecord(const CaseRecord& record, std::string_view otherChildrenMother,
                      std::string_view otherChildrenFather) {
  using F = Field;
  auto money = [&](Field f) { return wholeDollars(record[f]); };
  auto parent = [&](F income, F support, F alimonyPaid, F alimonyAwarded, F nights, std::string_view others, F benefits,
                    std::array<F, kExpenseKinds> expenses) {
    ParentInput p;
    p.income = money(income);
    p.childSupportPaid = money(support);
    p.alimonyPaid = money(alimonyPaid);
    p.alimonyAwarded = money(alimonyAwarded);
    p.otherChildren = otherChildrenCount(others);
    p.dependencyBenefits = money(benefits);
    p.overnights = overnightCount(record[nights]);
    for (std::size_t k = 0; k < kExpenseKinds; ++k) p.expenses[k] = money(expenses[k]);
    return p;
  };
  Input in;
  in.mother = parent(
      F::tf_mother_monthly_income, F::tf_mother_childsupport_payment, F::tf_mother_alimony_paid,
      F::tf_mother_alimony_awarded, F::tf_mother_no_overnights, otherChildrenMother, F::dependency_benefits_mther,
      {F::tf_mother_wrk_rltd_expense, F::tf_mother_health_insurance_payment, F::tf_mother_extraordinary_medical_expense,
       F::tf_cash_medical_support, F::tf_mother_additional_expense});
  in.father = parent(
      F::tf_father_monthly_income, F::tf_father_childsupport_payment, F::tf_father_alimony_paid,
      F::tf_father_alimony_awarded, F::tf_father_no_overnights, otherChildrenFather, F::dependency_benefits_fther,
      {F::tf_father_wrk_rltd_expense, F::tf_father_health_insurance_payment, F::tf_father_extraordinary_medical_expense,
       F::tf_father_cash_medical_support, F::tf_father_additional_expense});
  in.children = findNumberOfChild(record);
  in.custody = record.selectedIndexCustodyType;
  in.multifamily = record.rules != Rules::Guidelines2022;
  return in;
}

Result compute(const CaseRecord& record, const Schedule& schedule, std::string_view otherChildrenMother,
               std::string_view otherChildrenFather, const GuidelineLaw& law) {
  return compute(inputFromRecord(record, otherChildrenMother, otherChildrenFather), schedule, law);
}

}  // namespace worksheet::guidelines2020
