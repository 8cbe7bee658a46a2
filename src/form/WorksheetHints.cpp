/*
 * Builds the hints about a case record, which point things out but never change its numbers. They
 * come in order: a note for each field the reading rules read only in part, then overnight checks,
 * then other-children counts that read differently than typed, then negative income or expense
 * amounts. describeField words a field by looking it up in kDescriptions and naming the parent
 * according to the custody type. Every hint goes through one add lambda as a Notice of Kind::Hint,
 * tied to its field when it has one.
 */
#include "form/WorksheetHints.h"

#include <algorithm>

#include "worksheet/Format.h"
#include "form/MoneyText.h"
#include "worksheet/ParentNames.h"
#include "worksheet/ReadingRules.h"

namespace form {

using worksheet::Field;

namespace {

// Ties a field to its parent (true for the mother) and to the words that follow the parent's
// possessive.
struct FieldDescription {
  Field field;
  bool mother;
  const char* what;
};

// Scanned in order by describeField, where the first matching entry wins; a field not listed here
// is named by worksheet::fieldName instead.
const FieldDescription kDescriptions[] = {
    {Field::tf_mother_monthly_income, true, "monthly income"},
    {Field::tf_father_monthly_income, false, "monthly income"},
    {Field::tf_mother_childsupport_payment, true, "pre-existing child support paid"},
    {Field::tf_father_childsupport_payment, false, "pre-existing child support paid"},
    {Field::tf_mother_alimony_paid, true, "alimony paid"},
    {Field::tf_father_alimony_paid, false, "alimony paid"},
    {Field::tf_mother_alimony_awarded, true, "alimony awarded"},
    {Field::tf_father_alimony_awarded, false, "alimony awarded"},
    {Field::tf_mother_wrk_rltd_expense, true, "work-related child care"},
    {Field::tf_father_wrk_rltd_expense, false, "work-related child care"},
    {Field::tf_mother_health_insurance_payment, true, "health insurance for the children"},
    {Field::tf_father_health_insurance_payment, false, "health insurance for the children"},
    {Field::tf_mother_extraordinary_medical_expense, true, "extraordinary medical expenses"},
    {Field::tf_father_extraordinary_medical_expense, false, "extraordinary medical expenses"},
    {Field::tf_mother_additional_expense, true, "additional expenses"},
    {Field::tf_father_additional_expense, false, "additional expenses"},
    {Field::tf_cash_medical_support, true, "cash medical support"},
    {Field::tf_father_cash_medical_support, false, "cash medical support"},
    {Field::tf_mother_no_overnights, true, "overnights"},
    {Field::tf_father_no_overnights, false, "overnights"},
    {Field::other_children_mther, true, "count of other children in the home"},
    {Field::other_children_fther, false, "count of other children in the home"},
};

// The parent wording depends on the custody type, so the same field reads differently under, say,
// the same-sex custody types.
worksheet::ParentNames parentNames(const worksheet::CaseRecord& r) {
  return worksheet::ParentNames::forCustody(r.selectedIndexCustodyType);
}

worksheet::Parent parentOf(bool mother) { return mother ? worksheet::Parent::Mother : worksheet::Parent::Father; }

// Changes only an ASCII lowercase first byte; an empty string or any other first byte comes back
// as it was.
std::string capitalised(std::string s) {
  if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 'a' + 'A');
  return s;
}

// A count outside the year is a slip under any rules and custody type; under
// the classic rules the law's shared-custody thresholds follow, for a possible
// count: the classic worksheet knows neither the newer test nor its adjustment.
template <typename Add>
void overnightHints(const worksheet::CaseRecord& r, bool classic, const worksheet::GuidelineLaw& law, const Add& add) {
  // Clamped so that absurd counts still add up without overflow.
  auto overnights = [&](Field f) {
    // A typed count of 5000000000 reads as 1000000000, which still gets the above-a-year hint.
    return std::clamp<std::int64_t>(worksheet::integerValue(r[f]), -1'000'000'000, 1'000'000'000);
  };
  const std::int64_t nights[2] = {overnights(Field::tf_mother_no_overnights),
                                  overnights(Field::tf_father_no_overnights)};
  const bool shared = worksheet::isSharedCustody(r.selectedIndexCustodyType);
  for (int p = 0; p < 2; ++p) {
    const bool mother = p == 0;
    const Field field = mother ? Field::tf_mother_no_overnights : Field::tf_father_no_overnights;
    const std::string who =
        parentNames(r).atSentenceStart(parentOf(mother)) + " has " + worksheet::formatLong(nights[p]) + " overnights";
    // The branches exclude each other. A negative or above-a-year count gets only its range hint.
    // Under the classic rules with shared custody, a count below the threshold gets the guideline
    // hint, and a count from the threshold up to adjustmentLast gets the adjustment hint.
    if (nights[p] < 0)
      add(who + ": a count of overnights cannot be below 0.", field);
    else if (nights[p] > worksheet::kNightsPerYear)
      add(who + ": a year has only " + worksheet::formatLong(worksheet::kNightsPerYear) + " nights.", field);
    else if (classic && shared && nights[p] < law.sharedCustodyOvernights)
      add(who + ": Maryland's shared-custody guideline applies only when each parent has at least " +
              worksheet::formatLong(law.sharedCustodyOvernights) + " overnights a year (" +
              worksheet::formatLong(law.sharedCustodyPercent) + " %).",
          field);
    else if (classic && shared && nights[p] <= law.adjustmentLast())
      add(who + ": for cases filed since " +
              worksheet::formatDate(law.sharedCustodySince, worksheet::DateStyle::DayFirst) +
              " the law adds a shared physical custody adjustment for " + worksheet::formatLong(law.adjustmentFirst()) +
              " to " + worksheet::formatLong(law.adjustmentLast()) +
              " overnights, which the classic worksheet does not compute (choose the guidelines beside the court).",
          field);
  }
  // The worksheet of the newer rules speaks for itself about the total and the schedule's top (its notes).
  if (!classic) return;
  // Runs even when a single count was already flagged, so counts of 200 and 200 also give "add up
  // to 400".
  if (nights[0] + nights[1] != worksheet::kNightsPerYear)
    add("The overnights add up to " + worksheet::formatLong(nights[0] + nights[1]) + ", not " +
        worksheet::formatLong(worksheet::kNightsPerYear) + ".");

  const float combined = worksheet::floatValue(r[Field::adjustedCombinedIncome]);
  // Income is compared as a float against the law's schedule top; an amount equal to the top gives
  // no hint.
  if (combined > static_cast<float>(law.scheduleTop))
    add("The combined adjusted income of " + wholeDollars(combined) + " is above the schedule's " +
        worksheet::formatDollars(law.scheduleTop) +
        ": the basic obligation is extrapolated, and the court decides the amount.");
}

}  // namespace

// Falls back to the field's own name when no description matches, so every field gets some
// wording.
std::string describeField(const worksheet::CaseRecord& record, Field field) {
  for (const FieldDescription& d : kDescriptions)
    if (d.field == field) return parentNames(record).inSentence(parentOf(d.mother)) + "'s " + d.what;
  return std::string(worksheet::fieldName(field));
}

std::string readInPartNote(const worksheet::CaseRecord& r, Field field) {
  // The capitalised field wording comes first, then readingNote's account of how the typed text
  // was read.
  return capitalised(describeField(r, field)) + ": " + readingNote(field, r[field]);
}

std::vector<Notice> worksheetHints(const worksheet::CaseRecord& r, const worksheet::GuidelineLaw& law) {
  std::vector<Notice> hints;
  // The field defaults to none, for hints about the whole case such as the overnight total.
  auto add = [&](std::string text, std::optional<Field> field = std::nullopt) {
    hints.push_back({Notice::Kind::Hint, std::move(text), field});
  };

  for (Field field : fieldsReadInPart(r)) add(readInPartNote(r, field), field);

  // Classic means any rules that are not the guidelines; only these get the shared-custody and
  // total checks.
  const bool classic = !worksheet::isGuidelines(r.rules);
  overnightHints(r, classic, law, add);
  if (worksheet::hasMultifamilyAdjustment(r.rules)) {
    // How a count of other children reads.
    for (const auto& [field, mother] :
         {std::pair{Field::other_children_mther, true}, std::pair{Field::other_children_fther, false}}) {
      const std::string& text = r[field];
      // The count is clamped to 0..6, so a typed "8" reads as 6 and gets a hint. An empty field
      // gives no hint, and neither does text that formats back to itself.
      const std::int64_t read = std::clamp<std::int64_t>(worksheet::integerValue(text), 0, 6);
      const std::string shown = worksheet::formatLong(read);
      if (!text.empty() && text != shown)
        add("Other children in " + parentNames(r).inSentence(parentOf(mother)) + "'s home: \u201C" + text +
                "\u201D counts as " + shown + " (a whole number from 0 to 6; 6 stands for 6 or more).",
            field);
    }
  }

  for (Field field : moneyFields()) {
    // Only rows marked as income or expense are checked for sign.
    if (!moneyFieldRow(field)->incomeOrExpense) continue;
    const float amount = worksheet::floatValue(r[field]);
    // Zero and positive amounts pass without a hint.
    if (amount < 0.0f)
      add(capitalised(describeField(r, field)) + " is negative (" + wholeDollars(amount) + ").", field);
  }
  return hints;
}

}  // namespace form
