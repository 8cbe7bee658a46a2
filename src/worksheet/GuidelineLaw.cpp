#include "worksheet/GuidelineLaw.h"

#include <array>
#include <string_view>

namespace worksheet {
namespace {

constexpr std::array<std::string_view, 12> kMonths = {"January",   "February", "March",    "April",
                                                      "May",       "June",     "July",     "August",
                                                      "September", "October",  "November", "December"};

std::string_view monthName(int month) { return kMonths[static_cast<std::size_t>(month - 1)]; }
std::string_view shortMonthName(int month) { return monthName(month).substr(0, 3); }

std::string twoDigits(int value) { return (value < 10 ? "0" : "") + std::to_string(value); }

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysIn(int year, int month) {
  constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

}  // namespace

std::string formatDate(LawDate date, DateStyle style) {
  const std::string year = std::to_string(date.year);
  const std::string day = std::to_string(date.day);
  switch (style) {
    case DateStyle::Iso:
      return year + "-" + twoDigits(date.month) + "-" + twoDigits(date.day);
    case DateStyle::Long:
      return std::string(monthName(date.month)) + " " + day + ", " + year;
    case DateStyle::Short:
      return std::string(shortMonthName(date.month)) + " " + day + ", " + year;
    case DateStyle::DayFirst:
      return day + " " + std::string(monthName(date.month)) + " " + year;
    case DateStyle::MonthShort:
      return std::string(shortMonthName(date.month)) + " " + year;
  }
  return year;
}

LawDate dayBefore(LawDate date) {
  if (date.day > 1) return {date.year, date.month, date.day - 1};
  if (date.month > 1) return {date.year, date.month - 1, daysIn(date.year, date.month - 1)};
  return {date.year - 1, 12, 31};
}

std::string formatFraction(Fraction fraction) {
  // Whole part, then the decimals the fraction has (a fraction of the law ends within four).
  const std::int64_t whole = fraction.numerator / fraction.denominator;
  std::int64_t rest = fraction.numerator % fraction.denominator;
  std::string text = whole == 0 ? "" : std::to_string(whole);
  if (rest == 0) return whole == 0 ? "0" : text;
  text += ".";
  for (int digits = 0; rest != 0 && digits < 4; ++digits) {
    rest *= 10;
    text += static_cast<char>('0' + rest / fraction.denominator);
    rest %= fraction.denominator;
  }
  return text;
}

}  // namespace worksheet
