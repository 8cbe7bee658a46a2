#pragma once
// The printf conversions the worksheet uses, independent of the C locale
// (the window toolkit may switch LC_NUMERIC to one with a decimal comma, and
// the form reads its own texts back with a point).

#include <cstdint>
#include <string>

namespace worksheet {

// "%.0f" (also written "%0.f"): whole number, ties to even, "-0" for a negative zero.
std::string format0f(double value);
// "%.1f%%": one decimal and a percent sign.
std::string formatPercent1(double value);
// "%.2f".
std::string format2f(double value);
// "%ld" / "%li".
std::string formatLong(std::int64_t value);

}  // namespace worksheet
