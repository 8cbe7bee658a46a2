#pragma once
// The calendar window: today's date and one month at a time, stepped back and
// forward with a sliding grid. It hands no date back to the form.

#include <memory>

#include "form/CalendarModel.h"
#include "app/SmallDialog.h"

class wxButton;
class wxStaticText;

namespace app {

class CalendarView;

// Opens the calendar as an application-modal window and returns when it is dismissed.
void runCalendarWindow(wxWindow* parent);

class CalendarViewController : public SmallDialog {
 public:
  // `today` is injectable so tests see a fixed month.
  explicit CalendarViewController(wxWindow* parent, const form::CalendarDate& today = form::CalendarDate::today());

  void btnPrevClicked();
  void btnNextClicked();
  void btnDismissClicked();

  // Ends a running slide at once (tests and the window's close).
  void finishSlide();

  const form::CalendarModel& calendar() const;
  CalendarView* calendarView() const { return view_; }
  wxStaticText* lblMonth() const { return lblMonth_; }
  wxStaticText* lblTodayDate() const { return lblTodayDate_; }

  // Slide lengths: stepping back is quicker than stepping forward.
  static constexpr int kSlideBackMs = 500;
  static constexpr int kSlideForwardMs = 1000;

 private:
  void showMonth();

  CalendarView* view_ = nullptr;
  wxStaticText* lblMonth_ = nullptr;
  wxStaticText* lblTodayDate_ = nullptr;
};

}  // namespace app
