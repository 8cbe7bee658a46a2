#include "form/ResultStrip.h"

#include <algorithm>

#include "worksheet/Format.h"
#include "worksheet/ParentNames.h"
#include "worksheet/ReadingRules.h"

namespace form {

using worksheet::Field;

namespace {

// The custody titles pad the same-sex entries with dashes for the pop-up; the strip names them plainly.
const char* const kPlainTitles[] = {"Shared custody",
                                    "Sole custody with the mother",
                                    "Sole custody with the father",
                                    "Shared custody (same-sex parents)",
                                    "Sole custody with Parent 1",
                                    "Sole custody with Parent 2"};

bool isWholeNumber(const std::string& text) {
  const std::size_t first = !text.empty() && text[0] == '-' ? 1 : 0;
  return text.size() > first && std::all_of(text.begin() + static_cast<std::ptrdiff_t>(first), text.end(),
                                            [](char c) { return c >= '0' && c <= '9'; });
}

// How the strip names a parent and the other parent.
struct Names {
  std::string self, other;
};

Names names(const worksheet::CaseRecord& r, bool mother) {
  const auto parents = worksheet::ParentNames::forCustody(r.selectedIndexCustodyType);
  using worksheet::Parent;
  return {parents.label(mother ? Parent::Mother : Parent::Father),
          parents.inSentence(mother ? Parent::Father : Parent::Mother)};
}

std::string reimburses(const Names& n, const std::string& digits) {
  return n.self + " (custodial) reimburses " + n.other + " $" + worksheet::groupThousands(digits);
}

// One parent's part of the strip from the text of that parent's recommendation field.
std::string parentText(const worksheet::CaseRecord& r, bool mother) {
  const Names n = names(r, mother);
  const std::string& text =
      r[mother ? Field::tf_mother_recomend_child_support : Field::tf_father_recomend_child_support];
  // Not computed yet (a fresh form).
  if (text.empty()) return n.self + " pays \u2014";
  if (!isWholeNumber(text)) return n.self + " pays $" + text;
  // "-0" is nothing owed either way.
  if (text[0] != '-' || worksheet::integerValue(text) == 0)
    return n.self + " pays $" + worksheet::groupThousands(text.substr(text[0] == '-' ? 1 : 0));
  // A negative amount stands in the custodial parent's field: the other
  // parent paid more directly than his or her share, and is paid back.
  const bool custodial = mother ? worksheet::isMotherCustodial(r.selectedIndexCustodyType)
                                : worksheet::isFatherCustodial(r.selectedIndexCustodyType);
  if (custodial) return reimburses(n, text.substr(1));
  return n.self + " reimburses " + n.other + " $" + worksheet::groupThousands(text.substr(1));
}

// One parent's part of the strip from the order of a 2020 worksheet, which
// names who pays whom and never holds a negative amount.
std::string parentText2020(const worksheet::CaseRecord& r,
                           const std::optional<worksheet::guidelines2020::Result>& result, bool mother) {
  namespace g = worksheet::guidelines2020;
  const Names n = names(r, mother);
  // Not computed yet, or no order (no child, no income: the messages say why).
  if (!result || !result->computed) return n.self + " pays \u2014";
  const g::Parent self = mother ? g::Parent::Mother : g::Parent::Father;
  if (result->order.payer != self) return n.self + " pays $0";
  const std::string digits = std::to_string(result->order.amount);
  // Worksheet A's line 9 below zero: the custodial parent pays back the other's direct payments.
  if (result->hasNote(g::NoteKind::CustodialReimburses) && result->custodial == self) return reimburses(n, digits);
  return n.self + " pays $" + worksheet::groupThousands(digits);
}

}  // namespace

ResultStripTexts resultStripTexts(const worksheet::CaseRecord& r,
                                  const std::optional<worksheet::guidelines2020::Result>& result2020,
                                  bool custodyDefaults) {
  const int index = std::clamp(r.selectedIndexCustodyType, 0, 5);
  std::string title =
      std::string("Recommended monthly child support \u2014 ") + kPlainTitles[static_cast<std::size_t>(index)];
  if (custodyDefaults) title += " (default: set custody and overnights)";
  if (worksheet::isGuidelines(r.rules))
    return {std::move(title), parentText2020(r, result2020, true), parentText2020(r, result2020, false)};
  return {std::move(title), parentText(r, true), parentText(r, false)};
}

}  // namespace form
