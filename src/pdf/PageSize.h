#pragma once
// The one page size of everything the program writes, shows and prints: US
// Letter portrait, in PDF points (1/72 inch).

namespace pdf {

inline constexpr double kLetterWidth = 612;   // 8.5 in
inline constexpr double kLetterHeight = 792;  // 11 in
inline constexpr double kPointsPerInch = 72;

}  // namespace pdf
