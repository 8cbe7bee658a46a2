/*
 * Builds the note list from two sources in a fixed order: one read-in-part note per field that
 * fieldsReadInPart reports, then, only under guidelines rules with a result, each engine note
 * under its noteCode.
 */
#include "form/ComputationNotes.h"

#include "form/MoneyText.h"
#include "form/WorksheetHints.h"

namespace form {

std::vector<ComputationNote> computationNotes(const worksheet::CaseRecord& record,
                                              const std::optional<worksheet::guidelines2020::Result>& result) {
  std::vector<ComputationNote> notes;
  for (worksheet::Field field : fieldsReadInPart(record))
    notes.push_back({"read-in-part", readInPartNote(record, field)});
  if (worksheet::isGuidelines(record.rules) && result)
    for (const worksheet::guidelines2020::Note& note : result->notes)
      notes.push_back({std::string(worksheet::guidelines2020::noteCode(note.kind)), note.text});
  return notes;
}

}  // namespace form
