#pragma once
// One line for the strip under the form: which rules compute the case and,
// under the guidelines of 1 October 2020, which worksheet and what shaped
// the order (the adjustment, the stop at 92 overnights, the limit).

#include <optional>
#include <string>

#include "worksheet/CaseRecord.h"
#include "worksheet/Guidelines2020.h"

namespace form {

// How the pop-up beside the court names the rules.
std::string rulesTitle(worksheet::Rules rules);

// "Classic worksheet", or for example "Guidelines for cases filed on or after
// Oct 1, 2020 · Worksheet B · Father: 100 overnights, adjusted 6 %".
// `result` is the last recomputation's worksheet under the newer rules.
std::string rulesSummary(const worksheet::CaseRecord& record,
                         const std::optional<worksheet::guidelines2020::Result>& result);

}  // namespace form
