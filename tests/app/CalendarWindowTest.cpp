/*
 * Drives the calendar dialog through its buttons, opened on a fixed date so that the month, the
 * title and each grid cell can be checked exactly. Each test gets a fresh dialog from the
 * fixture's field initializer, which TearDown destroys. Clicks are button events sent straight to
 * the named control, so no mouse is needed. A month change starts a slide, and further clicks are
 * ignored until it ends by itself or finishSlide ends it.
 */
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "app/CalendarViewController.h"

namespace app {
namespace {

// January 2018 begins on a Monday; 15 January 2018 is a Monday too.
const form::CalendarDate kMidJanuary2018{2018, 1, 15, 2};

class CalendarWindowTest : public ::testing::Test {
 protected:
  // Destroy only schedules deletion; ProcessIdle lets wx delete the dialog before the next test
  // builds its own.
  void TearDown() override {
    dialog->Destroy();
    wxTheApp->ProcessIdle();
  }
  // The ASSERT leaves only this helper on a missing button, not the whole test.
  void click(const char* name) {
    auto* button = dynamic_cast<wxButton*>(wxWindow::FindWindowByName(name, dialog));
    ASSERT_NE(button, nullptr) << name;
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->ProcessWindowEvent(event);
  }
  std::string month() const { return dialog->lblMonth()->GetLabel().utf8_string(); }
  std::string title() const { return dialog->GetTitle().utf8_string(); }

  // Built with no parent and never deleted directly; TearDown hands it back to wx.
  CalendarViewController* dialog = new CalendarViewController(nullptr, kMidJanuary2018);
};

TEST_F(CalendarWindowTest, OpensOnTodaysMonthWithTheYearAsTitle) {
  EXPECT_EQ(title(), "2018");
  EXPECT_EQ(month(), "January");
  EXPECT_EQ(dialog->lblTodayDate()->GetLabel().utf8_string(), "Today: 01/15/2018");
  const auto& cells = dialog->calendar().frontCells();
  // Cell index follows the weekday with Sunday at 0, so Monday 1 January lands in cell 1 and cell
  // 0 stays blank.
  EXPECT_EQ(cells[0].title, "");
  EXPECT_EQ(cells[1].title, "1");  // Monday 1 January
  EXPECT_EQ(cells[31].title, "31");
}

TEST_F(CalendarWindowTest, StepsBackOverTheYearAndForwardAgain) {
  click("btnPrev");
  EXPECT_EQ(month(), "December");
  EXPECT_EQ(title(), "2017");
  EXPECT_TRUE(dialog->calendar().isTransitioning());
  // Friday gives index 5.
  EXPECT_EQ(dialog->calendar().frontCells()[5].title, "1");  // Friday 1 December 2017
  EXPECT_EQ(dialog->lblTodayDate()->GetLabel().utf8_string(), "Today: 01/15/2018");

  // A second click while the grid slides changes nothing.
  click("btnPrev");
  // Both clicks land during the slide, so neither month changes.
  click("btnNext");
  EXPECT_EQ(month(), "December");
  EXPECT_EQ(title(), "2017");

  // Ends the slide at once so the next click is accepted.
  dialog->finishSlide();
  click("btnNext");
  EXPECT_EQ(month(), "January");
  EXPECT_EQ(title(), "2018");
  EXPECT_EQ(dialog->calendar().frontCells()[1].title, "1");
}

TEST_F(CalendarWindowTest, TheSlideEndsByItself) {
  click("btnNext");
  EXPECT_EQ(month(), "February");
  ASSERT_TRUE(dialog->calendar().isTransitioning());
  dialog->Show();
  // The forward slide lasts a second; allow a generous margin on a busy machine.
  for (int i = 0; i < 500 && dialog->calendar().isTransitioning(); ++i) {
    wxMilliSleep(10);
    wxYield();
  }
  EXPECT_FALSE(dialog->calendar().isTransitioning());
  click("btnNext");
  EXPECT_EQ(month(), "March");
}

TEST_F(CalendarWindowTest, DismissHidesTheWindow) {
  dialog->Show();
  click("btnDismiss");
  EXPECT_FALSE(dialog->IsShown());
}

}  // namespace
}  // namespace app
