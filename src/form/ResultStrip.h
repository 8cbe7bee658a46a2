#pragma once
// The words of the strip under the worksheet form: the custody type in plain
// words and what each parent's recommended amount means. A negative amount
// under sole custody is what the custodial parent owes back, and reads so.

#include <string>

#include "CaseRecord.h"

namespace form {

struct ResultStripTexts {
  std::string title;   // "Recommended monthly child support — Sole custody with the mother"
  std::string mother;  // "Mother pays $0", "Mother (custodial) reimburses the father $662"
  std::string father;  // "Father pays $1,289"
  bool operator==(const ResultStripTexts&) const = default;
};

ResultStripTexts resultStripTexts(const worksheet::CaseRecord& record);

}  // namespace form
