/*
 * Turns a per-period payment into a monthly whole-dollar string by reading the whole dollars,
 * scaling them by the period's factor and rounding.
 */
#include "form/PayPeriodConverter.h"

#include <cmath>

#include "worksheet/Format.h"
#include "worksheet/ReadingRules.h"

namespace form {

float payPeriodFactor(int index) {
  switch (index) {
    case kMonthly:
      return 1.0f;
    case kWeekly:
      return 4.33f;
    case kBiWeekly:
      return 2.165f;
    case kSemiMonthly:
      return 2.0f;
    case kYearly:
      return 0.083333f;
    default:
      return 1.0f;
  }
}

std::string monthlyEquivalent(std::string_view payment, int index) {
  const float amount = static_cast<float>(worksheet::integerValue(payment));
  // Weekly 1000: 1000 × 4.33 = 4330, which lroundf keeps as 4330.
  const float product = amount * payPeriodFactor(index);
  return worksheet::formatLong(std::lroundf(product));
}

}  // namespace form
