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

}  // namespace worksheet
