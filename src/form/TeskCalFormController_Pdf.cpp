// Preview's part of the form: the worksheet PDF of the current case.

#include "form/ComputationNotes.h"
#include "form/TeskCalFormController.h"
#include "pdf/Worksheet2020ValueMap.h"
#include "pdf/WorksheetValueMap.h"

namespace form {

std::unique_ptr<PDF> TeskCalFormController::worksheetPdf(const std::string& path) {
  refreshUI();
  // Each rule set prints its own worksheet: a case under the newer rules
  // never comes out on the classic layouts.
  if (worksheet::isGuidelines(record_.rules)) return guidelines2020Pdf(path);
  return pdf::makeWorksheetPdf(record_, schedule_, view_, path);
}

bool TeskCalFormController::preparePDF(const std::string& path) {
  pdfError_ = io::Status();
  const std::unique_ptr<PDF> writer = worksheetPdf(path);
  if (!writer) return false;
  const bool saved = writer->save();
  if (!saved) pdfError_ = writer->lastError();
  return saved;
}

namespace {

// The 2020 worksheet as the layouts print it: the lines of the result, the
// case's texts and comments, and the notes the court needs to read the lines.
pdf::Worksheet2020Values worksheet2020Values(const worksheet::CaseRecord& record,
                                             const worksheet::guidelines2020::Result& result) {
  namespace g = worksheet::guidelines2020;
  pdf::Worksheet2020Values v = pdf::caseTexts2020(record);
  v.result = result;
  v.comments = record[worksheet::Field::worksheet_comments];
  // Every fact about the computation, as the message bar and the command line
  // give them; the adjustment is on lines 10 and 11 already.
  for (const ComputationNote& note : computationNotes(record, std::optional<g::Result>(result)))
    if (note.code != g::noteCode(g::NoteKind::Adjusted)) v.notes.push_back(note.text);
  return v;
}

}  // namespace

std::unique_ptr<PDF> TeskCalFormController::guidelines2020Pdf(const std::string& path) {
  // worksheetPdf has just recomputed the case, so the result is the one the window shows.
  if (!result2020_) refreshUI();
  if (!result2020_) return nullptr;
  return pdf::makeWorksheet2020Pdf(worksheet2020Values(record_, *result2020_), path);
}

}  // namespace form
