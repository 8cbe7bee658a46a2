#include "pdf/Worksheet2020ValueMap.h"

#include <algorithm>

#include "pdf/LayoutKeys.h"
#include "worksheet/GuidelineLaw.h"
#include "worksheet/ParentNames.h"
#include "worksheet/Worksheet.h"

namespace pdf {
namespace {

namespace g = worksheet::guidelines2020;

std::string money(std::int64_t amount) { return std::to_string(amount); }

// A line's value as the form prints it: a percentage from tenths ("60.0%"), else the number.
std::string lineValue(g::LineKind kind, std::int64_t value) {
  return kind == g::LineKind::Tenths ? g::formatTenths(value) + "%" : money(value);
}

bool isKnownLine(const std::string& line) {
  const auto lines = worksheet2020Lines();
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Worksheet A's line under the title: who has the children. Why a shared
// custody type is on this worksheet is the comments' note, said once.
std::string custodyLine(const Worksheet2020Values& v) {
  if (v.result.form != g::Form::A || !v.result.custodial) return "";
  const worksheet::ParentNames names{v.sameSexParents};
  return "The children live primarily with " + names.onWorksheet(*v.result.custodial) + ".";
}

// Under the title: the rules, by the cases they serve, and the statute.
std::string rulesLine(worksheet::Rules rules) {
  using worksheet::DateStyle;
  const worksheet::GuidelineLaw& law = worksheet::kMarylandLaw;
  const std::string multifamily = worksheet::formatDate(law.multifamilySince, DateStyle::Long);
  if (rules == worksheet::Rules::Guidelines2022)
    return "Guidelines for cases filed " + worksheet::formatDate(law.scheduleSince, DateStyle::Long) + " to " +
           worksheet::formatDate(worksheet::dayBefore(law.multifamilySince), DateStyle::Long) +
           " (Family Law \u00A7\u00A7 12-201 to 12-204), without the multifamily adjustment of " + multifamily;
  return "Current guidelines, for cases filed on or after " + multifamily +
         " (Family Law \u00A7\u00A7 12-201 to 12-204)";
}

// Each page's footer: the worksheet, the rules it follows and the court's form
// whose lines it has. `page` is 'A', 'B', 'C' or 'L', the limiting Worksheet A.
std::string footer(char page, worksheet::Rules rules) {
  const std::string worksheet = page == 'A'   ? "Worksheet A, primary physical custody (Md. Rule 9-206(c))"
                                : page == 'B' ? "Worksheet B, shared physical custody (Md. Rule 9-206(d))"
                                : page == 'C' ? "Worksheet C, expenses for Worksheet B, line 14 (Md. Rule 9-206(d))"
                                              : "Worksheet A, the limit of Worksheet B, line 16 (Md. Rule 9-206(c))";
  const char* courtForm = page == 'A' || page == 'L' ? "CC-DR-034" : "CC-DR-035";
  return worksheet + " \u00B7 " + std::string(worksheet::rulesTitle(rules)) + " \u00B7 lines as in form " + courtForm +
         " (Rev. 08/2024)";
}

// Line 1d's middle box: the schedule's amount for the other children, "924 × .75".
std::string scheduleTimesText(int count, std::int64_t amount) {
  if (count <= 0) return "";
  return money(amount) + " \u00D7 " + worksheet::formatFraction(worksheet::kMarylandLaw.multifamilyShare);
}

std::string childrenText(int count) {
  if (count <= 0) return "";
  return count == 1 ? "1 child" : std::to_string(count) + " children";
}

// A parent's factor of the adjustment of lines 10 and 11 in percent; 0 without the adjustment.
int adjustmentPercentOf(const g::Result& result, g::Parent parent) {
  for (const g::Adjustment& adjustment : result.adjustments)
    if (adjustment.parent == parent) return adjustment.factorPercent;
  return 0;
}

// The factor of the adjustment for 92 to 109 overnights as the statute writes it: ".06".
std::string factorText(int percent) {
  if (percent <= 0 || percent > 99) return "";
  const std::string digits = std::to_string(percent);
  return "factor ." + std::string(digits.size() < 2 ? "0" : "") + digits;
}

bool anyBelowZero(const g::Columns& line) {
  return line.mother.value_or(0) < 0 || line.father.value_or(0) < 0 || line.combined.value_or(0) < 0;
}

bool anyAmount(const g::Columns& line) {
  return line.mother.value_or(0) != 0 || line.father.value_or(0) != 0 || line.combined.value_or(0) != 0;
}

// The note under the recommended order: a negative line 9 on A, the limit on B.
std::string orderNote(const Worksheet2020Values& v) {
  const bool formB = v.result.form == g::Form::B;
  const g::Line* order = v.result.line(formB ? "16" : "9");
  if (!formB && order && anyBelowZero(order->values)) {
    return "A negative amount: the custodial parent reimburses the other parent this much for direct payments.";
  }
  if (formB && v.result.capped) return "Limited to the amount that parent would owe on Worksheet A.";
  return "";
}

// The limiting Worksheet A's line under its title: whom it takes as custodial.
std::string comparisonCustody(const Worksheet2020Values& v) {
  if (!v.result.worksheetACustodial) return "";
  const worksheet::ParentNames names{v.sameSexParents};
  const g::Parent custodial = *v.result.worksheetACustodial;
  return "Computed as if the children lived primarily with " + names.onWorksheet(custodial) + ", " +
         names.onWorksheet(worksheet::otherParent(custodial)) + " paying as on Worksheet B.";
}

// Under its line 9: Worksheet B's line 16 before and after the limit.
std::string comparisonNote(const Worksheet2020Values& v) {
  const g::Line* line16 = v.result.line("16");
  if (!v.result.uncappedAmount || !line16) return "";
  const std::int64_t limited = std::max(line16->values.mother.value_or(0), line16->values.father.value_or(0));
  return "Worksheet B, line 16: " + money(*v.result.uncappedAmount) + " before this limit, " + money(limited) +
         " after it.";
}

// The case's comments with their line breaks as the paragraph takes them, then
// one line per note.
std::string commentsText(const Worksheet2020Values& v) {
  std::string text;
  for (std::size_t i = 0; i < v.comments.size(); ++i) {
    const char c = v.comments[i];
    if (c == '\r') {
      text.push_back('\n');
      if (i + 1 < v.comments.size() && v.comments[i + 1] == '\n') ++i;
    } else {
      text.push_back(c);
    }
  }
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ' || text.back() == '\t')) text.pop_back();
  for (const std::string& note : v.notes) {
    if (note.empty()) continue;
    if (!text.empty()) text.push_back('\n');
    text += note;
  }
  return text;
}

}  // namespace

Worksheet2020Values caseTexts2020(const worksheet::CaseRecord& r) {
  using worksheet::Field;
  Worksheet2020Values v;
  const int custody = r.selectedIndexCustodyType;
  v.sameSexParents = worksheet::isSameSexCustody(custody);
  v.courtType = pdfCourtType(r);
  v.county = r.county;
  v.caseNumber = r[Field::tf_case_number];
  v.plaintiff = r[Field::tf_plaintiff_name];
  v.defendant = r[Field::tf_defendant_name];
  v.plaintiffDetails = {r[Field::tf_plaintiff_address], r[Field::tf_plaintiff_city_state_zip],
                        r[Field::tf_plaintiff_telephone], r[Field::tf_plaintiff_email]};
  v.defendantDetails = {r[Field::tf_defendant_address], r[Field::tf_defendant_city_state_zip],
                        r[Field::tf_defendant_telephone], r[Field::tf_defendant_email]};
  for (std::size_t i = 0; i < v.childNames.size(); ++i) {
    v.childNames[i] = r[worksheet::kChildNameFields[i]];
    v.birthDates[i] = r[worksheet::kBirthDateFields[i]];
  }
  v.numberOfChildren = worksheet::findNumberOfChild(r);
  v.rules = r.rules;
  v.preparer = r[Field::tf_preparer];
  v.date = r[Field::tf_date];
  return v;
}

PDF::Mode pdfModeFor2020(const Worksheet2020Values& v) {
  if (v.result.form == g::Form::B) return v.sameSexParents ? PDF::WorksheetB2020SameSex : PDF::WorksheetB2020;
  return v.sameSexParents ? PDF::WorksheetA2020SameSex : PDF::WorksheetA2020;
}

bool includesWorksheetC(const Worksheet2020Values& v) {
  if (v.result.form != g::Form::B) return false;
  return std::any_of(v.result.lines.begin(), v.result.lines.end(), [](const g::Line& line) {
    return line.number.size() == 3 && line.number.starts_with("13") && anyAmount(line.values);
  });
}

bool includesWorksheetALimit(const Worksheet2020Values& v) {
  return v.result.form == g::Form::B && v.result.capped && !v.result.worksheetALines.empty();
}

void addWorksheet2020Values(const Worksheet2020Values& v, const ValueSink& add) {
  add("court", v.county);
  add("casenum", v.caseNumber);
  add("plaintiff", v.plaintiff);
  add("defendant", v.defendant);
  for (const auto& [party, details] :
       {std::pair{"plaintiff", &v.plaintiffDetails}, std::pair{"defendant", &v.defendantDetails}}) {
    add(std::string(party) + "_address", details->address);
    add(std::string(party) + "_city_state_zip", details->cityStateZip);
    add(std::string(party) + "_telephone", details->telephone);
    add(std::string(party) + "_email", details->email);
  }
  for (std::size_t i = 0; i < v.childNames.size(); ++i) {
    add("childn" + std::to_string(i + 1), v.childNames[i]);
    add("bday" + std::to_string(i + 1), v.birthDates[i]);
  }
  add("children_count", std::to_string(v.numberOfChildren));
  add("custody_line", custodyLine(v));

  for (const g::Line& line : v.result.lines) {
    if (!isKnownLine(line.number)) continue;
    const auto addColumn = [&](const char* suffix, const std::optional<std::int64_t>& value) {
      if (value) add("ws_" + line.number + suffix, lineValue(line.kind, *value));
    };
    addColumn("_m", line.values.mother);
    addColumn("_f", line.values.father);
    addColumn("_c", line.values.combined);
  }

  add("rules_line", rulesLine(v.rules));
  for (const auto& [page, key] : {std::pair{'A', "footer_a"}, std::pair{'B', "footer_b"}, std::pair{'C', "footer_c"},
                                  std::pair{'L', "footer_limit"}})
    add(key, footer(page, v.rules));
  if (includesWorksheetALimit(v)) {
    const auto limitLines = worksheetALimitLines();
    for (const g::Line& line : v.result.worksheetALines) {
      if (std::find(limitLines.begin(), limitLines.end(), line.number) == limitLines.end()) continue;
      const g::Columns& columns = line.values;
      if (columns.mother) add("cmp_" + line.number + "_m", money(*columns.mother));
      if (columns.father) add("cmp_" + line.number + "_f", money(*columns.father));
      if (columns.combined) add("cmp_" + line.number + "_c", money(*columns.combined));
    }
    add("comparison_custody", comparisonCustody(v));
    add("comparison_note", comparisonNote(v));
  }
  if (worksheet::hasMultifamilyAdjustment(v.rules)) {
    add("line1d_title", "Multifamily adjustment (other children in the home)");
    const g::Result::MultifamilyPart& mother = v.result.motherMultifamily;
    const g::Result::MultifamilyPart& father = v.result.fatherMultifamily;
    add("other_children_m", childrenText(mother.otherChildren));
    add("other_children_f", childrenText(father.otherChildren));
    add("line1d_schedule_m", scheduleTimesText(mother.otherChildren, mother.scheduleAmount));
    add("line1d_schedule_f", scheduleTimesText(father.otherChildren, father.scheduleAmount));
  } else {
    // The counts stay in the case file, but these rules have no line 1d.
    add("line1d_title",
        "Multifamily adjustment: only for cases filed on or after " +
            worksheet::formatDate(worksheet::kMarylandLaw.multifamilySince, worksheet::DateStyle::Short));
  }
  if (v.result.form == g::Form::B) {
    add("factor_m", factorText(adjustmentPercentOf(v.result, g::Parent::Mother)));
    add("factor_f", factorText(adjustmentPercentOf(v.result, g::Parent::Father)));
  }
  add("order_note", orderNote(v));
  add("preparer", v.preparer);
  add("date", v.date);
  add("comments", commentsText(v));
}

std::unique_ptr<PDF> makeWorksheet2020Pdf(const Worksheet2020Values& values, const std::string& path) {
  auto pdf = std::make_unique<PDF>(pdfModeFor2020(values), values.courtType, path);
  addWorksheet2020Values(values, [&pdf](std::string_view key, std::string_view value) { pdf->addValue(key, value); });
  pdf->setWithWorksheetC(includesWorksheetC(values));
  pdf->setWithWorksheetALimit(includesWorksheetALimit(values));
  return pdf;
}

bool writeWorksheet2020Pdf(const Worksheet2020Values& values, const std::string& path) {
  return makeWorksheet2020Pdf(values, path)->save();
}

}  // namespace pdf
