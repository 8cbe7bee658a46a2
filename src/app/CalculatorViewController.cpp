#include "app/CalculatorViewController.h"

#include <wx/choice.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "form/MoneyText.h"
#include "form/PayPeriodConverter.h"

namespace app {

CalculatorViewController::CalculatorViewController(wxWindow* parent)
    : SmallDialog(parent, "Rate Converter", "CalculatorViewController") {
  auto* panel = new wxPanel(this);
  // A dark slate backing, with light text on it.
  panel->SetBackgroundColour(wxColour(58, 64, 86));
  const wxColour text(*wxWHITE);
  auto label = [&](const char* caption) {
    auto* l = new wxStaticText(panel, wxID_ANY, caption);
    l->SetForegroundColour(text);
    return l;
  };

  txtFldPayment_ = new wxTextCtrl(panel, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(120, -1), wxTE_RIGHT);
  txtFldPayment_->SetName("txtFldPayment");
  typePopupButton_ = new wxChoice(panel, wxID_ANY);
  typePopupButton_->SetName("typePopupButton");
  // The order fixes each entry's factor.
  for (const char* period : {"Monthly", "Weekly", "Every two weeks", "Twice a month", "Yearly"})
    typePopupButton_->Append(period);
  typePopupButton_->SetSelection(form::kWeekly);
  txtFldMonthlyEq_ =
      new wxTextCtrl(panel, wxID_ANY, "0", wxDefaultPosition, wxSize(120, -1), wxTE_RIGHT | wxTE_READONLY);
  txtFldMonthlyEq_->SetName("txtFldMonthlyEq");

  auto* grid = new wxFlexGridSizer(2, kGap, 10);
  grid->Add(label("Amount paid"), 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(txtFldPayment_);
  grid->Add(label("Pay period"), 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(typePopupButton_, 0, wxEXPAND);
  grid->Add(label("Monthly equivalent"), 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(txtFldMonthlyEq_);

  layOut(panel, grid, makeButtons(panel, wxID_OK, "Done", "doneButton"));
  place();

  txtFldPayment_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { refreshMonthlyValue(); });
  // "$1,500" is 1500 to the user: rewritten when the edit ends, as in the form.
  txtFldPayment_->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
    e.Skip();
    endPaymentEdit();
  });
  // Done (its click or Enter) reads the typed amount first, then closes the dialog.
  Bind(
      wxEVT_BUTTON,
      [this](wxCommandEvent& e) {
        endPaymentEdit();
        e.Skip();
      },
      wxID_OK);
  typePopupButton_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { refreshMonthlyValue(); });
  txtFldPayment_->SetFocus();
}

void CalculatorViewController::refreshMonthlyValue() {
  txtFldMonthlyEq_->ChangeValue(wxString::FromUTF8(
      form::monthlyEquivalent(txtFldPayment_->GetValue().utf8_string(), typePopupButton_->GetSelection())));
}

void CalculatorViewController::endPaymentEdit() {
  if (const auto plain = form::plainMoneyText(txtFldPayment_->GetValue().utf8_string())) {
    txtFldPayment_->ChangeValue(wxString::FromUTF8(*plain));
    refreshMonthlyValue();
  }
}

std::optional<form::FormView::ConverterResult> CalculatorViewController::run(wxWindow* parent) {
  CalculatorViewController converter(parent);
  if (converter.ShowModal() != wxID_OK) return std::nullopt;
  return form::FormView::ConverterResult{converter.txtFldPayment_->GetValue().utf8_string(),
                                         converter.txtFldMonthlyEq_->GetValue().utf8_string()};
}

}  // namespace app
