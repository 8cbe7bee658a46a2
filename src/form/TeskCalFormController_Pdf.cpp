// Preview's part of the form: the worksheet PDF of the current case.

#include "TeskCalFormController.h"
#include "WorksheetValueMap.h"

namespace form {

std::unique_ptr<PDF> TeskCalFormController::worksheetPdf(const std::string& path) {
  refreshUI();
  return pdf::makeWorksheetPdf(record_, schedule_, view_, path);
}

bool TeskCalFormController::preparePDF(const std::string& path) { return worksheetPdf(path)->save(); }

}  // namespace form
