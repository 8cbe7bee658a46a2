/*
 * Checks the pay-period converter in two ways. monthlyEquivalent turns a payment text and a period
 * index into a whole monthly amount. The form's converter button runs the view's converter dialog
 * and, when the dialog returns a reply, writes the monthly figure into the field that has focus
 * and recomputes the worksheet. A cancelled dialog, or the stand-alone converter, leaves the
 * record as it was.
 */
#include <gtest/gtest.h>

#include "FakeFormView.h"
#include "form/PayPeriodConverter.h"
#include "form/TeskCalFormController.h"

namespace form {
namespace {

using worksheet::Field;

// One conversion: the payment as typed, the period index from the list, and the monthly text
// expected back.
struct ConvertCase {
  const char* payment;
  int index;
  const char* monthly;
};

// payment x factor (4.33, 2.165, 2.0, 0.083333, else 1), halves away from zero.
const ConvertCase kConvertCases[] = {
    {"100", kWeekly, "433"},
    {"150", kBiWeekly, "325"},  // 324.75
    {"1000", kSemiMonthly, "2000"},
    {"2500", kMonthly, "2500"},  //
    {"12000", kYearly, "1000"},
    {"6", kYearly, "0"},  // 999.996; 0.499998
    {"18", kYearly, "1"},
    {"1", kWeekly, "4"},  // 1.499994; 4.33
    {"1,500", kWeekly, "4"},
    {"-100", kWeekly, "-433"},  // "1,500" reads 1
    {"1200.75", kMonthly, "1200"},
    {"", kWeekly, "0"},  // cents dropped; empty is 0
    {"abc", kYearly, "0"},
    {"300", 7, "300"},   // any other index: factor 1
    {"300", -1, "300"},  // no selection
};

// Each case is converted on its own, with no form. On a failure the message names the payment and
// the index, because the loop reports every case under this one test.
TEST(RateConverter, MonthlyEquivalents) {
  for (const ConvertCase& c : kConvertCases)
    EXPECT_EQ(monthlyEquivalent(c.payment, c.index), c.monthly) << '"' << c.payment << "\" at " << c.index;
}

// Stands in for the converter dialog. It counts how often the dialog ran and returns whatever
// reply the test set. An empty reply behaves as a cancelled dialog.
class ConverterView : public test::FakeFormView {
 public:
  std::optional<ConverterResult> runRateConverter() override {
    ++runs;
    return reply;
  }
  std::optional<ConverterResult> reply;
  int runs = 0;
};

// A one-row schedule. The behaviour tests use the same text and note that a combined adjusted
// income of 5000 with one child gives a basic obligation of 1000.
const worksheet::Schedule& schedule() {
  static const worksheet::Schedule s = worksheet::Schedule::fromText("5000,1000,0,0,0,0,0\n");
  return s;
}

TEST(RateConverterOnTheForm, DoneWritesTheFieldBesideTheButtonAndRecomputes) {
  ConverterView view;
  TeskCalFormController form(view, schedule(), {}, worksheet::Rules::Classic);
  form.viewDidLoad();
  form.setFieldText(Field::txtFldChild1, "Ann");
  form.setFieldText(Field::tf_father_monthly_income, "2000");
  // The mother's income takes focus, so it is the field the converter button writes to.
  form.controlDidBecomeFirstResponder(Field::tf_mother_monthly_income);
  view.reply = FormView::ConverterResult{"692.84", "3000"};
  // The field receives the reply's second value, 3000, and not 692.84. With the father's 2000 that
  // makes a combined 5000. Under the starting Shared overnights the father then owes 74, as in the
  // behaviour tests' same case.
  form.btnCalculatorBsidesInputFieldClicked();
  EXPECT_EQ(view.runs, 1);
  EXPECT_EQ(view.texts[Field::tf_mother_monthly_income], "3000");
  EXPECT_EQ(view.texts[Field::adjustedCombinedIncome], "5000");
  EXPECT_EQ(view.texts[Field::tf_father_recomend_child_support], "74");
}

TEST(RateConverterOnTheForm, CancelAndTheStandAloneConverterChangeNothing) {
  ConverterView view;
  // Built with only the view and the schedule, so the other arguments take their defaults.
  TeskCalFormController form(view, schedule());
  form.viewDidLoad();
  form.setFieldText(Field::tf_mother_monthly_income, "2500");
  form.controlDidBecomeFirstResponder(Field::tf_mother_monthly_income);
  // The reply is still empty here, so this run counts as a cancel. The second run, of the
  // stand-alone converter, has a reply, but nothing writes it to the record.
  form.btnCalculatorBsidesInputFieldClicked();  // cancelled: no reply
  view.reply = FormView::ConverterResult{"100", "433"};
  form.btnRateConverterClicked();
  EXPECT_EQ(view.runs, 2);
  EXPECT_EQ(form.record()[Field::tf_mother_monthly_income], "2500");
  EXPECT_TRUE(view.alerts.empty());
}

}  // namespace
}  // namespace form
