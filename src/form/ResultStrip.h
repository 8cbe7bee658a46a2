#pragma once
// The words of the strip under the worksheet form: the custody type in plain
// words and what each parent's recommended amount means. A negative amount
// under sole custody is what the custodial parent owes back, and reads so.

#include <optional>
#include <string>

#include "worksheet/CaseRecord.h"
#include "worksheet/Guidelines2020.h"

namespace form {

struct ResultStripTexts {
  std::string title;   // "Recommended monthly child support — Sole custody with the mother"
  std::string mother;  // "Mother pays $0", "Mother (custodial) reimburses the father $662"
  std::string father;  // "Father pays $1,289"
  bool operator==(const ResultStripTexts&) const = default;
};

// Under the classic rules the words come from the recommendation fields;
// under the guidelines of 1 October 2020 from the order of `result2020`, the
// last recomputation's worksheet (where a negative line 9 stays in the
// non-custodial parent's field, but the custodial parent is the one who pays).
// custodyDefaults: the custody type and overnights are still those a fresh
// case starts with, and the title says they must be set.
ResultStripTexts resultStripTexts(const worksheet::CaseRecord& record,
                                  const std::optional<worksheet::guidelines2020::Result>& result2020 = std::nullopt,
                                  bool custodyDefaults = false);

}  // namespace form
