#pragma once
// The "Rate Converter" window: an amount per pay period and its monthly equivalent.

#include <optional>
#include <string>

#include "form/FormView.h"
#include "app/SmallDialog.h"

class wxChoice;
class wxTextCtrl;

namespace app {

class CalculatorViewController : public SmallDialog {
 public:
  explicit CalculatorViewController(wxWindow* parent);

  // Runs the window modally; on Done the two texts, on Cancel nothing.
  static std::optional<form::FormView::ConverterResult> run(wxWindow* parent);

  void refreshMonthlyValue();
  wxTextCtrl* txtFldPayment() const { return txtFldPayment_; }
  wxTextCtrl* txtFldMonthlyEq() const { return txtFldMonthlyEq_; }
  wxChoice* typePopupButton() const { return typePopupButton_; }

 private:
  // The end of an edit of the payment: a typed dollar amount becomes plain digits.
  void endPaymentEdit();
  wxTextCtrl* txtFldPayment_ = nullptr;
  wxTextCtrl* txtFldMonthlyEq_ = nullptr;
  wxChoice* typePopupButton_ = nullptr;
};

}  // namespace app
