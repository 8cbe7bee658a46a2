#pragma once
// Every fact about a computation that the reader of the worksheet must know,
// as one list: the worksheet's comments print it, the message bar shows it and
// the command line's JSON gives it, each note with a stable code.

#include <optional>
#include <string>
#include <vector>

#include "worksheet/CaseRecord.h"
#include "worksheet/Guidelines2020.h"

namespace form {

struct ComputationNote {
  std::string code;  // "classic-file", "read-in-part", or the engine's noteCode()
  std::string text;
  bool operator==(const ComputationNote&) const = default;
};

// In this order: each money field read only in part (the text as typed and
// the amount used), then the worksheet's own notes under the guidelines.
std::vector<ComputationNote> computationNotes(const worksheet::CaseRecord& record,
                                              const std::optional<worksheet::guidelines2020::Result>& result);

}  // namespace form
