#pragma once
// The printf conversions the worksheet uses, independent of the C locale
// (the window toolkit may switch LC_NUMERIC to one with a decimal comma, and
// the form reads its own texts back with a point).

#include <cstdint>
#include <string>
#include <string_view>

namespace worksheet {

// "%.0f" (also written "%0.f"): whole number, ties to even, "-0" for a negative zero.
std::string format0f(double value);
// "%.1f%%": one decimal and a percent sign.
std::string formatPercent1(double value);
// "%.2f".
std::string format2f(double value);
// "%ld" / "%li".
std::string formatLong(std::int64_t value);
// A whole number with thousands separators: "1289" -> "1,289", "-35000" ->
// "-35,000". Any text that is not an optional minus and digits comes back as it is.
std::string groupThousands(std::string_view wholeNumber);
// Whole dollars as messages write them: "$2,245", "-$155".
std::string formatDollars(std::int64_t amount);
// An amount in cents: "$1,144.92".
std::string formatCents(std::int64_t cents);

// The engine's single-precision results, widened exactly as printf widens a
// float argument; spelt out so that no other promotion goes unnoticed.
inline std::string format0f(float value) { return format0f(static_cast<double>(value)); }
inline std::string formatPercent1(float value) { return formatPercent1(static_cast<double>(value)); }
inline std::string format2f(float value) { return format2f(static_cast<double>(value)); }

}  // namespace worksheet
