#pragma once
// Hints about a case that never change its numbers: the things a careful
// reader of the worksheet would point out (overnights outside the shared
// guideline, an income above the schedule, negative amounts, amounts typed in
// a way the reading rules read only in part).

#include <optional>
#include <string>
#include <vector>

#include "worksheet/CaseRecord.h"
#include "worksheet/GuidelineLaw.h"

namespace form {

struct Notice {
  // Reminder: something the user must still do, shown as prominently as a
  // warning but never as an alert.
  enum class Kind { Warning, Hint, Reminder };
  Kind kind = Kind::Hint;
  std::string text;
  // The field the notice is about, when it is about one.
  std::optional<worksheet::Field> field;
  bool operator==(const Notice&) const = default;
};

// How the form names a field in a notice: "the mother's monthly income",
// "Parent 2's work-related child care" under the same-sex custody types.
std::string describeField(const worksheet::CaseRecord& record, worksheet::Field field);

// "The mother's monthly income: “4.500,00” is read as 4.5.": the message bar's
// and the worksheet's words for a field read only in part.
std::string readInPartNote(const worksheet::CaseRecord& record, worksheet::Field field);

// The hints about the case, the law's thresholds from `law`.
std::vector<Notice> worksheetHints(const worksheet::CaseRecord& record,
                                   const worksheet::GuidelineLaw& law = worksheet::kMarylandLaw);

}  // namespace form
