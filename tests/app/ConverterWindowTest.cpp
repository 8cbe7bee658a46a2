/*
 * Drives the rate converter dialog through its controls, checking that the monthly equivalent
 * follows the payment and the chosen pay period, and that Done rewrites a typed amount as a bare
 * number. Events go straight to the controls, so no window is shown.
 */
#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/textctrl.h>

#include "app/CalculatorViewController.h"
#include "form/PayPeriodConverter.h"

namespace app {
namespace {

TEST(RateConverterWindow, UpdatesTheMonthlyFigureAsTheUserTypesAndChooses) {
  CalculatorViewController converter(nullptr);
  EXPECT_EQ(converter.GetTitle(), "Rate Converter");
  ASSERT_EQ(converter.typePopupButton()->GetCount(), 5u);
  converter.txtFldPayment()->SetValue("100");  // weekly is preselected
  EXPECT_EQ(converter.txtFldMonthlyEq()->GetValue(), "433");

  // SetSelection alone sends no event, so a wxEVT_CHOICE carrying the index is processed by hand
  // to reach the handler.
  converter.typePopupButton()->SetSelection(form::kYearly);
  wxCommandEvent chosen(wxEVT_CHOICE, converter.typePopupButton()->GetId());
  chosen.SetInt(form::kYearly);
  chosen.SetEventObject(converter.typePopupButton());
  converter.typePopupButton()->ProcessWindowEvent(chosen);
  // SetValue sends a text event, which is what refreshes the monthly field.
  converter.txtFldPayment()->SetValue("18");
  EXPECT_EQ(converter.txtFldMonthlyEq()->GetValue(), "1");
}

TEST(RateConverterWindow, DoneReadsATypedDollarAmountAsTheUserMeantIt) {
  CalculatorViewController converter(nullptr);
  // A currency sign and a thousands separator, which Done strips to "1500".
  converter.txtFldPayment()->SetValue("$1,500");  // weekly
  wxWindow* done = wxWindow::FindWindowByName("doneButton", &converter);
  ASSERT_NE(done, nullptr);
  wxCommandEvent click(wxEVT_BUTTON, done->GetId());
  click.SetEventObject(done);
  done->ProcessWindowEvent(click);
  EXPECT_EQ(converter.txtFldPayment()->GetValue(), "1500");
  EXPECT_EQ(converter.txtFldMonthlyEq()->GetValue(), "6495");
}

}  // namespace
}  // namespace app
