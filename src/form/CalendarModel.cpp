/*
 * Holds the calendar window's state in two 42-cell grids that take turns in front: each month step
 * fills the grid behind, then brings it forward. FirstWeekDayNumber_ and LastWeekDayNumber_ chain
 * from month to month, each step deriving the new month's weekdays from the old month's, so the
 * grids stay right only while months change through the two buttons. isTransitioning_ blocks a
 * second step until slideDidFinish().
 */
#include "form/CalendarModel.h"

#include <cstdio>

namespace form {

namespace {

// A weekday count brought into 1..7, where a remainder of 0 is Saturday.
int weekdayFromRemainder(int remainder) { return remainder == 0 ? 7 : remainder; }

}  // namespace

CalendarDate CalendarDate::fromTime(std::time_t moment) {
  std::tm local{};
  localtime_r(&moment, &local);
  // tm_wday counts 0 = Sunday, so +1 gives the 1 = Sunday .. 7 = Saturday of CalendarDate.
  return CalendarDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_wday + 1};
}

CalendarModel::CalendarModel(const CalendarDate& today) {
  // The first grid starts red and the second purple; a cell turns purple for good once it holds a day.
  for (auto& cell : calView1Buttons_) cell.colour = CellColour::Red;
  for (auto& cell : calView2Buttons_) cell.colour = CellColour::Purple;
  // Must run before the fill, which places day 1 by FirstWeekDayNumber_.
  computeTodaysFields(today);
  strFrontView_ = kCalView1;
  fillCalenderWithMonth(currentMonth_, currentYear_);
  isTransitioning_ = false;
}

int CalendarModel::getNumberofDaysInMonth(int month, int year) {
  switch (month) {
    case 4:
    case 6:
    case 9:
    case 11:
      return 30;
    case 2:
      // Gregorian rule: 2000 has 29 days in February, 1900 has 28.
      return (year % 400 == 0 || (year % 4 == 0 && year % 100 != 0)) ? 29 : 28;
    default:
      // A month outside 1..12 gives 0 days, so a fill of it leaves the grid empty.
      return (month >= 1 && month <= 12) ? 31 : 0;
  }
}

std::string CalendarModel::getMonthName(int month) {
  static const char* const names[] = {"January", "February", "March",     "April",   "May",      "June",
                                      "July",    "August",   "September", "October", "November", "December"};
  return (month >= 1 && month <= 12) ? names[month - 1] : "";
}

void CalendarModel::computeTodaysFields(const CalendarDate& today) {
  currentYear_ = currentYearConstant_ = today.year;
  currentMonth_ = currentMonthConstant_ = today.month;
  currentDay_ = currentDayConstant_ = today.day;
  // Example for the count back below: Wednesday (4) the 10th gives ((4 + 8) - 3) % 7 = 2, Monday
  // the 1st.
  currentWeekDayNumber_ = today.weekday;
  // Count back from today's weekday to the 1st of the month.
  FirstWeekDayNumber_ = weekdayFromRemainder(((currentWeekDayNumber_ + 8) - (currentDay_ % 7)) % 7);
  LastWeekDayNumber_ =
      weekdayFromRemainder((getNumberofDaysInMonth(currentMonth_, currentYear_) + FirstWeekDayNumber_ - 1) % 7);
}

void CalendarModel::fillCalenderWithMonth(int month, int year) {
  // Writes into the front grid only, so a month step swaps the front before filling.
  Grid& grid = frontGrid();
  for (auto& cell : grid) {
    cell.title.clear();
    cell.enabled = false;
    cell.tag = 0;
  }
  currentMonth_ = month;
  currentYear_ = year;
  const int days = getNumberofDaysInMonth(month, year);
  int k = FirstWeekDayNumber_ - 1;
  for (int d = 1; d <= days; ++d) {
    Cell& cell = grid[static_cast<std::size_t>(k)];
    cell.title = std::to_string(d);
    cell.colour = CellColour::Purple;
    cell.tag = d;
    // Wraps at cell 35: a 31-day month starting Saturday (k = 6) puts the 30th and 31st into cells
    // 0 and 1.
    k = (k == kDayCellCount - 1) ? 0 : k + 1;
  }
}

void CalendarModel::swapFrontView() { strFrontView_ = frontIsView1() ? kCalView2 : kCalView1; }

bool CalendarModel::btnPrevMonth_OnTouchUpInside() {
  if (isTransitioning_) return false;
  int month = currentMonth_ - 1;
  int year = currentYear_;
  if (month == 0) {
    month = 12;
    --year;
  }
  // The new month ends the day before the old one began.
  const int oldFirst = FirstWeekDayNumber_;
  LastWeekDayNumber_ = oldFirst == 1 ? 7 : oldFirst - 1;
  // Example: old first Monday (2) and a 31-day previous month give (2 - 3 + 7) % 7 = 6, Friday.
  FirstWeekDayNumber_ = weekdayFromRemainder((oldFirst - (getNumberofDaysInMonth(month, year) % 7) + 7) % 7);
  swapFrontView();
  fillCalenderWithMonth(month, year);
  isTransitioning_ = true;
  return true;
}

bool CalendarModel::btnNextMonth_OnTouchUpInside() {
  if (isTransitioning_) return false;
  int month = currentMonth_ + 1;
  int year = currentYear_;
  if (month == 13) {
    month = 1;
    ++year;
  }
  // The new month begins the day after the old one ended.
  FirstWeekDayNumber_ = LastWeekDayNumber_ == 7 ? 1 : LastWeekDayNumber_ + 1;
  LastWeekDayNumber_ = weekdayFromRemainder((getNumberofDaysInMonth(month, year) + FirstWeekDayNumber_ - 1) % 7);
  swapFrontView();
  fillCalenderWithMonth(month, year);
  isTransitioning_ = true;
  return true;
}

std::string CalendarModel::yearTitle() const { return std::to_string(static_cast<long>(currentYear_)); }

std::string CalendarModel::todayDateText() const {
  char text[48];
  std::snprintf(text, sizeof text, "Today: %02d/%02d/%04d", currentMonthConstant_, currentDayConstant_,
                currentYearConstant_);
  return text;
}

}  // namespace form
