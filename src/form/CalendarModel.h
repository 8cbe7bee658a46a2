#pragma once
// The calendar window's state with no window toolkit: today's date, the month
// shown, the weekdays of its first and last day, and the day cells of its two
// grids. The window draws the cells and runs the slide between the grids.

#include <array>
#include <ctime>
#include <string>

namespace form {

// A calendar date with its weekday, 1 = Sunday .. 7 = Saturday.
struct CalendarDate {
  int year = 1970;
  int month = 1;  // 1..12
  int day = 1;
  int weekday = 5;

  // The local date of a moment, as the Gregorian calendar reads it.
  static CalendarDate fromTime(std::time_t moment);
  static CalendarDate today() { return fromTime(std::time(nullptr)); }
};

class CalendarModel {
 public:
  static constexpr int kCellCount = 42;     // 6 rows of 7, Sunday first
  static constexpr int kDayCellCount = 35;  // only the first five rows hold days

  enum class CellColour { Red, Purple };
  struct Cell {
    std::string title;
    bool enabled = false;
    int tag = 0;  // the day held, 0 for none
    CellColour colour = CellColour::Purple;
  };
  using Grid = std::array<Cell, kCellCount>;

  enum class Step { Back, Forward };

  explicit CalendarModel(const CalendarDate& today = CalendarDate::today());

  static int getNumberofDaysInMonth(int month, int year);
  static std::string getMonthName(int month);

  // Clears the front grid and lays the month's days into it; a day that would
  // need a sixth row goes into the empty leading cells of the first row.
  void fillCalenderWithMonth(int month, int year);

  // One month back or forward, filled into the other grid, which comes to the
  // front; the slide runs until slideDidFinish(). False, and nothing changes,
  // while a slide is running.
  bool btnPrevMonth_OnTouchUpInside();
  bool btnNextMonth_OnTouchUpInside();
  void slideDidFinish() { isTransitioning_ = false; }

  int currentDay() const { return currentDay_; }
  int currentMonth() const { return currentMonth_; }
  int currentYear() const { return currentYear_; }
  int currentDayConstant() const { return currentDayConstant_; }
  int currentMonthConstant() const { return currentMonthConstant_; }
  int currentYearConstant() const { return currentYearConstant_; }
  int currentWeekDayNumber() const { return currentWeekDayNumber_; }
  int FirstWeekDayNumber() const { return FirstWeekDayNumber_; }
  int LastWeekDayNumber() const { return LastWeekDayNumber_; }
  const std::string& strFrontView() const { return strFrontView_; }
  bool isTransitioning() const { return isTransitioning_; }

  // The grids by name, "CalView1" or "CalView2", and the one in front.
  const Grid& arr_calView1Buttons() const { return calView1Buttons_; }
  const Grid& arr_calView2Buttons() const { return calView2Buttons_; }
  const Grid& frontCells() const { return frontIsView1() ? calView1Buttons_ : calView2Buttons_; }
  const Grid& backCells() const { return frontIsView1() ? calView2Buttons_ : calView1Buttons_; }
  bool frontIsView1() const { return strFrontView_ == kCalView1; }

  // What the window shows: the month name, the year as its title ("%ld") and
  // today's date ("Today: MM/dd/yyyy", whatever month is shown).
  std::string monthTitle() const { return getMonthName(currentMonth_); }
  std::string yearTitle() const;
  std::string todayDateText() const;

  static constexpr const char* kCalView1 = "CalView1";
  static constexpr const char* kCalView2 = "CalView2";

 private:
  void computeTodaysFields(const CalendarDate& today);
  void swapFrontView();
  Grid& frontGrid() { return frontIsView1() ? calView1Buttons_ : calView2Buttons_; }

  int currentDay_ = 1, currentMonth_ = 1, currentYear_ = 1970;
  int currentDayConstant_ = 1, currentMonthConstant_ = 1, currentYearConstant_ = 1970;
  int currentWeekDayNumber_ = 1;
  int FirstWeekDayNumber_ = 1, LastWeekDayNumber_ = 1;
  std::string strFrontView_ = kCalView1;
  bool isTransitioning_ = false;
  Grid calView1Buttons_;
  Grid calView2Buttons_;
};

}  // namespace form
