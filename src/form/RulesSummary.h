#pragma once
// One line for the strip under the form: which rules compute the case and,
// under the guidelines, which worksheet and what shaped the order (the
// adjustment, the stop at 92 overnights, the limit).

#include <optional>
#include <string>

#include "worksheet/CaseRecord.h"
#include "worksheet/Guidelines2020.h"

namespace form {

// How the pop-up beside the court names the rules.
std::string rulesTitle(worksheet::Rules rules);

// The rules' title alone under the classic worksheet, or for example "Current
// guidelines (cases filed on or after Oct 1, 2025) · Worksheet B · Father:
// 100 overnights, adjusted 6 %". `result` is the last recomputation's
// worksheet under the guidelines.
std::string rulesSummary(const worksheet::CaseRecord& record,
                         const std::optional<worksheet::guidelines2020::Result>& result);

// The question Open asks of a case saved by an earlier version, which names
// no rules: its headline and the text under it, and its two answers.
struct EarlierVersionQuestion {
  std::string headline;
  std::string detail;
};
EarlierVersionQuestion earlierVersionQuestion(const std::string& documentName);
inline constexpr const char* kUseCurrentGuidelines = "Use Current Guidelines";
inline constexpr const char* kKeepClassic = "Keep Classic";
// What the message bar says after Open about such a case, under the rules it
// is now computed with.
std::string earlierVersionNotice(worksheet::Rules rules);
// The command line's note for such a case, one line to follow the file's name and ": ".
std::string earlierVersionNote();

}  // namespace form
