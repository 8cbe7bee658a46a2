// Preview's part of the form: the worksheet PDF of the current case.

#include "TeskCalFormController.h"
#include "WorksheetValueMap.h"

namespace form {

bool TeskCalFormController::preparePDF(const std::string& path) {
  refreshUI();
  return pdf::writeWorksheetPdf(record_, schedule_, view_, path);
}

}  // namespace form
