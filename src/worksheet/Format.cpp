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

}  // namespace worksheet
