// The delegate's hold on its windows: each is known while it is open,
// forgotten once it is closed, by whatever closed it, and opens again.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dialog.h>

#include <functional>

#include "DelegateWindowTest.h"
#include "RealInput.h"
#include "app/CalendarViewController.h"
#include "app/OvernightsChartWindow.h"
#include "app/WebHtmWindowViewController.h"

namespace app {
namespace {

class WindowReferencesTest : public test::DelegateWindowTest {};

TEST_F(WindowReferencesTest, AClosedWindowIsForgottenAndOpensAgain) {
  const struct {
    const char* name;
    std::function<void()> open;
    std::function<wxWindow*()> held;
  } windows[] = {
      {"overnights chart", [] { delegate().showOvernightsChart(); }, [] { return delegate().objOvernightsChart(); }},
      {"worksheet preview", [] { delegate().openPreviewScreen(); }, [] { return delegate().objPdfFormPageWindow(); }},
      {"user manual", [] { delegate().showManual(); }, [] { return delegate().objDisplayPdf(); }},
      {"end-user agreement", [] { delegate().webHtmlDisplayWindow(); }, [] { return delegate().objWebHtml(); }},
  };
  enter(worksheet::Field::txtFldChild1, "Ann");
  for (const auto& w : windows) {
    SCOPED_TRACE(w.name);
    for (int round = 0; round < 2; ++round) {
      w.open();
      wxWindow* window = w.held();
      ASSERT_NE(window, nullptr) << "round " << round;
      EXPECT_TRUE(window->IsShown());
      window->Close();
      wxTheApp->ProcessIdle();  // a closed frame is deleted once idle
      EXPECT_EQ(w.held(), nullptr) << "round " << round;
    }
  }
  EXPECT_TRUE(alerts.empty());
}

// The calendar runs modally on the form's behalf: held during its run only.
TEST_F(WindowReferencesTest, TheCalendarIsHeldWhileItRuns) {
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    bool ran = false, held = false;
    guitest::whenModalOpens(
        [&](wxDialog& dialog) {
          ran = true;
          held = static_cast<wxDialog*>(delegate().objCalendar()) == &dialog;
        },
        wxID_CLOSE);
    form().calendarClicked();
    ASSERT_TRUE(ran);
    EXPECT_TRUE(held);
    EXPECT_EQ(delegate().objCalendar(), nullptr);
  }
}

}  // namespace
}  // namespace app
