#include "ResultStrip.h"

#include <algorithm>

#include "MoneyText.h"
#include "ReadingRules.h"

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

// One parent's part of the strip from the text of that parent's recommendation field.
std::string parentText(const worksheet::CaseRecord& r, bool mother) {
  const bool sameSex = r.selectedIndexCustodyType >= worksheet::kCustodySharedSameSex;
  const std::string self = sameSex ? (mother ? "Parent 1" : "Parent 2") : (mother ? "Mother" : "Father");
  const std::string other = sameSex ? (mother ? "Parent 2" : "Parent 1") : (mother ? "the father" : "the mother");
  const std::string& text =
      r[mother ? Field::tf_mother_recomend_child_support : Field::tf_father_recomend_child_support];
  // Not computed yet (a fresh form).
  if (text.empty()) return self + " pays \u2014";
  if (!isWholeNumber(text)) return self + " pays $" + text;
  // "-0" is nothing owed either way.
  if (text[0] != '-' || worksheet::integerValue(text) == 0)
    return self + " pays $" + groupThousands(text.substr(text[0] == '-' ? 1 : 0));
  // A negative amount stands in the custodial parent's field: the other
  // parent paid more directly than his or her share, and is paid back.
  const bool custodial = mother ? worksheet::isMotherCustodial(r.selectedIndexCustodyType)
                                : worksheet::isFatherCustodial(r.selectedIndexCustodyType);
  return self + (custodial ? " (custodial)" : "") + " reimburses " + other + " $" + groupThousands(text.substr(1));
}

}  // namespace

ResultStripTexts resultStripTexts(const worksheet::CaseRecord& r) {
  const int index = std::clamp(r.selectedIndexCustodyType, 0, 5);
  return {std::string("Recommended monthly child support \u2014 ") + kPlainTitles[static_cast<std::size_t>(index)],
          parentText(r, true), parentText(r, false)};
}

}  // namespace form
