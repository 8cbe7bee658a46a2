#pragma once
// How the worksheet reads numbers out of the texts the user typed.
// Bad input is never an error: whatever does not start with a number reads 0.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace worksheet {

// Leading white space, then the longest plain decimal number (sign, digits,
// point and digits, exponent); "45.3%" reads 45.3, "1,250" reads 1, "inf",
// "nan" and "0x10" read 0 (hex reads its leading "0").
float floatValue(std::string_view text);
// How many characters of the text floatValue reads (white space and sign
// included); 0 when it reads no number at all.
std::size_t floatValueLength(std::string_view text);

// Leading white space, optional sign and decimal digits; "123.75" reads 123.
// Saturates at the type's limits rather than wrapping.
std::int64_t integerValue(std::string_view text);
std::int32_t intValue(std::string_view text);

// The largest amount, either way, that the worksheets compute; a typed amount
// beyond it counts as this much. It keeps every product of the 2020 worksheet
// exact in 64 bits and every line of the classic one finite and within the
// range of its roundings (single precision has long lost the dollars by then).
inline constexpr std::int64_t kLargestAmount = 999'999'999'999;

// The number floatValue finds, read exactly as written and rounded to whole
// dollars half away from zero ("99.50" is 100, "1,250" is 1), held to
// ±kLargestAmount; `beyond`, when given, tells whether it had to be held.
std::int64_t wholeDollarsValue(std::string_view text, bool* beyond = nullptr);
// True when wholeDollarsValue holds the text's amount to ±kLargestAmount
// ("1e39", "99999999999999999999", "999999999999.5").
bool isBeyondLargestAmount(std::string_view text);
// floatValue held to ±kLargestAmount (as the nearest float): how the classic
// worksheet reads an amount. The same as floatValue for every amount up to it.
float amountValue(std::string_view text);
// integerValue held to ±kLargestAmount.
std::int64_t wholeAmountValue(std::string_view text);

}  // namespace worksheet
