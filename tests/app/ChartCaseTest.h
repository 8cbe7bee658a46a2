#pragma once
// The case the overnights chart tests open the chart on: a shared case under
// the current guidelines, incomes 6,000 and 4,000, the father at 100 nights. A
// chart still open after a test is closed with it.

#include <wx/app.h>

#include "DelegateWindowTest.h"
#include "app/OvernightsChartWindow.h"

namespace app::test {

class ChartCaseTest : public DelegateWindowTest {
 protected:
  static void enterChartCase() {
    enter(worksheet::Field::txtFldChild1, "Ann");
    enter(worksheet::Field::tf_mother_monthly_income, "6000");
    enter(worksheet::Field::tf_father_monthly_income, "4000");
    form().rulesDidSelect(worksheet::Rules::Guidelines2025);
    enter(worksheet::Field::tf_father_no_overnights, "100");
  }
  void TearDown() override {
    if (OvernightsChartWindow* chart = delegate().objOvernightsChart()) chart->Destroy();
    wxTheApp->ProcessIdle();
    DelegateWindowTest::TearDown();
  }
};

}  // namespace app::test
