#pragma once
// The rate converter's arithmetic: an amount per pay period to its monthly equivalent.

#include <string>
#include <string_view>

namespace form {

// Pay periods in the converter's pop-up order.
enum PayPeriod : int { kMonthly = 0, kWeekly = 1, kBiWeekly = 2, kSemiMonthly = 3, kYearly = 4 };

// The factor for a pop-up index: the fixed constants 4.33, 2.165 and 0.083333
// (not 52/12, 26/12, 1/12); 1.0 for any other index, no selection included.
float payPeriodFactor(int index);

// Whole dollars of the payment times the factor, rounded half away from zero,
// as a plain decimal integer ("1,500" reads 1, "1200.75" reads 1200).
std::string monthlyEquivalent(std::string_view payment, int index);

}  // namespace form
