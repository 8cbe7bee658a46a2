#include "worksheet/Format.h"

#include <algorithm>
#include <charconv>

namespace worksheet {
namespace {

std::string fixed(double value, int precision) {
  // 330 digits cover the widest double printed in fixed notation.
  char buffer[400];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, precision);
  return std::string(buffer, result.ptr);
}

}  // namespace

std::string format0f(double value) { return fixed(value, 0); }

std::string formatPercent1(double value) { return fixed(value, 1) + "%"; }

std::string format2f(double value) { return fixed(value, 2); }

std::string formatLong(std::int64_t value) { return std::to_string(value); }

std::string groupThousands(std::string_view wholeNumber) {
  const std::size_t first = !wholeNumber.empty() && wholeNumber[0] == '-' ? 1 : 0;
  const std::string_view digits = wholeNumber.substr(first);
  const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  if (digits.empty() || !std::all_of(digits.begin(), digits.end(), isDigit)) return std::string(wholeNumber);
  std::string grouped(wholeNumber);
  for (std::size_t at = grouped.size(); at > first + 3; at -= 3) grouped.insert(at - 3, ",");
  return grouped;
}

std::string formatDollars(std::int64_t amount) {
  const std::string number = groupThousands(std::to_string(amount));
  return number[0] == '-' ? "-$" + number.substr(1) : "$" + number;
}

std::string formatCents(std::int64_t cents) {
  const std::int64_t magnitude = cents < 0 ? -cents : cents;
  const std::int64_t rest = magnitude % 100;
  return (cents < 0 ? "-" : "") + formatDollars(magnitude / 100) + (rest < 10 ? ".0" : ".") + std::to_string(rest);
}

}  // namespace worksheet
