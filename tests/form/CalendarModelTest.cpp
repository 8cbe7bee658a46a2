#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "form/CalendarModel.h"

namespace form {
namespace {

// Weekday 1 = Sunday .. 7 = Saturday of a date, from the standard library's calendar.
int weekdayOf(int year, int month, int day) {
  using namespace std::chrono;
  const sys_days date{std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} /
                      std::chrono::day{static_cast<unsigned>(day)}};
  return static_cast<int>(weekday{date}.c_encoding()) + 1;
}

CalendarDate dateOf(int year, int month, int day) { return {year, month, day, weekdayOf(year, month, day)}; }

// The days of the front grid, day -> cell index, with every other cell empty.
void expectMonthLaidOut(const CalendarModel& calendar, int firstCell, int days) {
  const auto& cells = calendar.frontCells();
  std::array<int, CalendarModel::kCellCount> expected{};
  int k = firstCell;
  for (int d = 1; d <= days; ++d) {
    expected[k] = d;
    k = k == 34 ? 0 : k + 1;
  }
  for (int i = 0; i < CalendarModel::kCellCount; ++i) {
    SCOPED_TRACE("cell " + std::to_string(i));
    EXPECT_EQ(cells[i].tag, expected[i]);
    EXPECT_EQ(cells[i].title, expected[i] ? std::to_string(expected[i]) : "");
    EXPECT_FALSE(cells[i].enabled);
    if (expected[i]) {
      EXPECT_EQ(cells[i].colour, CalendarModel::CellColour::Purple);
    }
  }
}

struct MonthLength {
  int month, year, days;
};
// Gregorian leap rule: 2000 (divisible by 400) is leap, 1900 (by 100 only) is not.
const MonthLength kMonthLengths[] = {
    {2, 2000, 29}, {2, 1900, 28}, {2, 2016, 29},  {2, 2023, 28},  {1, 2023, 31}, {4, 2023, 30},
    {6, 2023, 30}, {9, 2023, 30}, {11, 2023, 30}, {12, 2023, 31}, {0, 2023, 0},  {13, 2023, 0},
};

TEST(CalendarModelTest, DaysInMonth) {
  for (const auto& c : kMonthLengths) {
    SCOPED_TRACE(std::to_string(c.month) + "/" + std::to_string(c.year));
    EXPECT_EQ(CalendarModel::getNumberofDaysInMonth(c.month, c.year), c.days);
  }
}

TEST(CalendarModelTest, MonthNames) {
  EXPECT_EQ(CalendarModel::getMonthName(1), "January");
  EXPECT_EQ(CalendarModel::getMonthName(9), "September");
  EXPECT_EQ(CalendarModel::getMonthName(12), "December");
  EXPECT_EQ(CalendarModel::getMonthName(0), "");
  EXPECT_EQ(CalendarModel::getMonthName(13), "");
}

struct TodayCase {
  CalendarDate today;
  int first, last;  // weekdays of the month's 1st and last day, from `date`
};
const TodayCase kTodays[] = {
    {dateOf(2018, 1, 15), 2, 4},   // Jan 2018: Monday 1st, Wednesday 31st
    {dateOf(2017, 12, 31), 6, 1},  // Dec 2017: Friday 1st, Sunday 31st
    {dateOf(2025, 3, 10), 7, 2},   // Mar 2025: Saturday 1st, Monday 31st
    {dateOf(2000, 2, 29), 3, 3},   // Feb 2000: Tuesday 1st, Tuesday 29th
    {dateOf(2026, 2, 1), 1, 7},    // Feb 2026: Sunday 1st, Saturday 28th
    {dateOf(2026, 8, 7), 7, 2},    // Aug 2026: Saturday 1st, today the first Friday
};

TEST(CalendarModelTest, TodaysFieldsFindTheMonthsFirstAndLastWeekday) {
  for (const auto& c : kTodays) {
    SCOPED_TRACE(std::to_string(c.today.month) + "/" + std::to_string(c.today.day) + "/" +
                 std::to_string(c.today.year));
    ASSERT_EQ(weekdayOf(c.today.year, c.today.month, 1), c.first);
    CalendarModel calendar(c.today);
    EXPECT_EQ(calendar.currentDay(), c.today.day);
    EXPECT_EQ(calendar.currentMonth(), c.today.month);
    EXPECT_EQ(calendar.currentYear(), c.today.year);
    EXPECT_EQ(calendar.currentWeekDayNumber(), c.today.weekday);
    EXPECT_EQ(calendar.FirstWeekDayNumber(), c.first);
    EXPECT_EQ(calendar.LastWeekDayNumber(), c.last);
    EXPECT_EQ(calendar.strFrontView(), "CalView1");
    EXPECT_FALSE(calendar.isTransitioning());
    expectMonthLaidOut(calendar, c.first - 1, CalendarModel::getNumberofDaysInMonth(c.today.month, c.today.year));
  }
}

TEST(CalendarModelTest, AThirtyOneDayMonthFromSaturdayWrapsItsLastTwoDaysIntoTheFirstRow) {
  CalendarModel calendar(dateOf(2025, 3, 10));  // March 2025 begins on a Saturday
  const auto& cells = calendar.frontCells();
  EXPECT_EQ(cells[6].title, "1");
  EXPECT_EQ(cells[34].title, "29");
  EXPECT_EQ(cells[0].title, "30");
  EXPECT_EQ(cells[1].title, "31");
  EXPECT_EQ(cells[0].tag, 30);
  EXPECT_EQ(cells[1].tag, 31);
  for (int k = 2; k < 6; ++k) EXPECT_EQ(cells[k].title, "") << k;
  for (int k = 35; k < 42; ++k) EXPECT_EQ(cells[k].title, "") << k;
  // Cells the first grid never filled keep their first colour.
  EXPECT_EQ(cells[2].colour, CalendarModel::CellColour::Red);
}

TEST(CalendarModelTest, BackFromJanuary2018IsDecember2017AndForwardAgain) {
  CalendarModel calendar(dateOf(2018, 1, 15));
  ASSERT_TRUE(calendar.btnPrevMonth_OnTouchUpInside());
  EXPECT_EQ(calendar.currentMonth(), 12);
  EXPECT_EQ(calendar.currentYear(), 2017);
  EXPECT_EQ(calendar.monthTitle(), "December");
  EXPECT_EQ(calendar.yearTitle(), "2017");
  EXPECT_EQ(calendar.FirstWeekDayNumber(), 6);  // Friday 1 December 2017
  EXPECT_EQ(calendar.LastWeekDayNumber(), 1);   // Sunday 31 December 2017
  EXPECT_EQ(calendar.strFrontView(), "CalView2");
  EXPECT_TRUE(calendar.isTransitioning());
  expectMonthLaidOut(calendar, 5, 31);
  // The grid that slid out still holds January.
  EXPECT_EQ(calendar.arr_calView1Buttons()[1].title, "1");

  calendar.slideDidFinish();
  ASSERT_TRUE(calendar.btnNextMonth_OnTouchUpInside());
  EXPECT_EQ(calendar.currentMonth(), 1);
  EXPECT_EQ(calendar.currentYear(), 2018);
  EXPECT_EQ(calendar.monthTitle(), "January");
  EXPECT_EQ(calendar.yearTitle(), "2018");
  EXPECT_EQ(calendar.FirstWeekDayNumber(), 2);
  EXPECT_EQ(calendar.LastWeekDayNumber(), 4);
  EXPECT_EQ(calendar.strFrontView(), "CalView1");
  expectMonthLaidOut(calendar, 1, 31);
}

TEST(CalendarModelTest, AStepDuringASlideIsIgnored) {
  CalendarModel calendar(dateOf(2018, 1, 15));
  ASSERT_TRUE(calendar.btnNextMonth_OnTouchUpInside());
  EXPECT_FALSE(calendar.btnNextMonth_OnTouchUpInside());
  EXPECT_FALSE(calendar.btnPrevMonth_OnTouchUpInside());
  EXPECT_EQ(calendar.currentMonth(), 2);
  EXPECT_EQ(calendar.FirstWeekDayNumber(), 5);  // Thursday 1 February 2018
  EXPECT_EQ(calendar.strFrontView(), "CalView2");
  calendar.slideDidFinish();
  EXPECT_TRUE(calendar.btnNextMonth_OnTouchUpInside());
  EXPECT_EQ(calendar.currentMonth(), 3);
}

TEST(CalendarModelTest, TodayLabelKeepsTheRealDateWhateverMonthIsShown) {
  CalendarModel calendar(dateOf(2018, 1, 5));
  EXPECT_EQ(calendar.todayDateText(), "Today: 01/05/2018");
  calendar.btnPrevMonth_OnTouchUpInside();
  calendar.slideDidFinish();
  calendar.btnPrevMonth_OnTouchUpInside();
  EXPECT_EQ(calendar.currentMonth(), 11);
  EXPECT_EQ(calendar.todayDateText(), "Today: 01/05/2018");
  EXPECT_EQ(calendar.currentDayConstant(), 5);
  EXPECT_EQ(calendar.currentMonthConstant(), 1);
  EXPECT_EQ(calendar.currentYearConstant(), 2018);
}

// A century each way, past the non-leap 1900 and 2100: the weekday
// arithmetic of every step agrees with the standard library's calendar.
TEST(CalendarModelTest, LongWalksKeepTheWeekdaysRight) {
  for (const bool forward : {true, false}) {
    CalendarModel calendar(dateOf(2000, 1, 1));
    for (int step = 0; step < 101 * 12; ++step) {
      ASSERT_TRUE(forward ? calendar.btnNextMonth_OnTouchUpInside() : calendar.btnPrevMonth_OnTouchUpInside());
      calendar.slideDidFinish();
      const int m = calendar.currentMonth(), y = calendar.currentYear();
      const int days = CalendarModel::getNumberofDaysInMonth(m, y);
      SCOPED_TRACE(std::to_string(m) + "/" + std::to_string(y));
      ASSERT_EQ(calendar.FirstWeekDayNumber(), weekdayOf(y, m, 1));
      ASSERT_EQ(calendar.LastWeekDayNumber(), weekdayOf(y, m, days));
      ASSERT_EQ(calendar.frontCells()[weekdayOf(y, m, 1) - 1].tag, 1);
    }
    EXPECT_EQ(calendar.currentYear(), forward ? 2101 : 1899);
    EXPECT_EQ(calendar.currentMonth(), 1);
  }
}

TEST(CalendarModelTest, FromTimeReadsTheLocalDateAndWeekday) {
  std::tm noon{};
  noon.tm_year = 2016 - 1900;
  noon.tm_mon = 1;
  noon.tm_mday = 29;
  noon.tm_hour = 12;
  noon.tm_isdst = -1;
  const CalendarDate d = CalendarDate::fromTime(std::mktime(&noon));
  EXPECT_EQ(d.year, 2016);
  EXPECT_EQ(d.month, 2);
  EXPECT_EQ(d.day, 29);
  EXPECT_EQ(d.weekday, 2);  // Monday 29 February 2016
}

}  // namespace
}  // namespace form
