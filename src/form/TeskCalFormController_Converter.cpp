// The rate converter as the worksheet form uses it.
#include "form/TeskCalFormController.h"

namespace form {

void TeskCalFormController::btnCalculatorBsidesInputFieldClicked() { showCalculatorPopupWindow(); }

void TeskCalFormController::showCalculatorPopupWindow() {
  if (const auto result = view_.runRateConverter()) getBackWithValueEntered(result->payment, result->monthly);
}

void TeskCalFormController::btnRateConverterClicked() { view_.runRateConverter(); }

void TeskCalFormController::getBackWithValueEntered(const std::string& /*payment*/, const std::string& monthly) {
  if (currentField_) writeField(*currentField_, monthly);
  refreshUI();
}

}  // namespace form
