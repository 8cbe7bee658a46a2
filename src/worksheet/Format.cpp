#include "worksheet/Format.h"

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

std::string formatDollars(std::int64_t dollars) {
  std::string digits = std::to_string(dollars < 0 ? -dollars : dollars);
  for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(static_cast<std::size_t>(i), ",");
  return (dollars < 0 ? "-$" : "$") + digits;
}

std::string formatCents(std::int64_t cents) {
  const std::int64_t magnitude = cents < 0 ? -cents : cents;
  const std::int64_t rest = magnitude % 100;
  return (cents < 0 ? "-" : "") + formatDollars(magnitude / 100) + (rest < 10 ? ".0" : ".") + std::to_string(rest);
}

}  // namespace worksheet
