// Preview's part of the form: the worksheet PDF of the current case.

#include "TeskCalFormController.h"
#include "WorksheetValueMap.h"

namespace form {

std::unique_ptr<PDF> TeskCalFormController::worksheetPdf(const std::string& path) {
  refreshUI();
  // The classic layouts print the classic worksheet only: a case under the
  // newer rules must never come out on them.
  if (record_.rules == worksheet::Rules::Guidelines2020) return guidelines2020Pdf(path);
  return pdf::makeWorksheetPdf(record_, schedule_, view_, path);
}

bool TeskCalFormController::preparePDF(const std::string& path) {
  const std::unique_ptr<PDF> writer = worksheetPdf(path);
  return writer && writer->save();
}

std::optional<std::string> TeskCalFormController::worksheetPdfUnavailable() const {
  if (record_.rules != worksheet::Rules::Guidelines2020) return std::nullopt;
  return "This version cannot print the worksheets of the guidelines for cases filed on or after October 1, 2020 "
         "yet. The form shows their recommended order; the classic worksheet, chosen beside the court, prints as "
         "before.";
}

std::unique_ptr<PDF> TeskCalFormController::guidelines2020Pdf(const std::string& /*path*/) {
  // The layouts of Worksheets A, B and C plug in here, from the result of the
  // recomputation that worksheetPdf has just run (result2020_), the case's
  // texts and worksheet_comments; worksheetPdfUnavailable then says nothing.
  return nullptr;
}

}  // namespace form
