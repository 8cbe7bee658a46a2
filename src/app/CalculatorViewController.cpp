#include "CalculatorViewController.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "MoneyText.h"
#include "PayPeriodConverter.h"

namespace app {

CalculatorViewController::CalculatorViewController(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Rate Converter") {
  SetName("CalculatorViewController");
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
  txtFldMonthlyEq_ = new wxTextCtrl(panel, wxID_ANY, "0", wxDefaultPosition, wxSize(120, -1),
                                    wxTE_RIGHT | wxTE_READONLY);
  txtFldMonthlyEq_->SetName("txtFldMonthlyEq");

  auto* grid = new wxFlexGridSizer(2, 8, 10);
  grid->Add(label("Amount paid"), 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(txtFldPayment_);
  grid->Add(label("Pay period"), 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(typePopupButton_, 0, wxEXPAND);
  grid->Add(label("Monthly equivalent"), 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(txtFldMonthlyEq_);

  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  auto* cancel = new wxButton(panel, wxID_CANCEL, "Cancel");
  auto* done = new wxButton(panel, wxID_OK, "Done");
  done->SetName("doneButton");
  done->SetDefault();
  buttons->Add(cancel, 0, wxRIGHT, 8);
  buttons->Add(done);

  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(grid, 0, wxALL, 14);
  column->Add(buttons, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, 14);
  panel->SetSizer(column);
  auto* outer = new wxBoxSizer(wxVERTICAL);
  outer->Add(panel, 1, wxEXPAND);
  SetSizerAndFit(outer);

  txtFldPayment_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { refreshMonthlyValue(); });
  // "$1,500" is 1500 to the user: rewritten when the edit ends, as in the form.
  txtFldPayment_->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
    e.Skip();
    endPaymentEdit();
  });
  done->Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) {
    endPaymentEdit();
    e.Skip();
  });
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
