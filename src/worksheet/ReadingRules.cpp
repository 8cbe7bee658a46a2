#include "worksheet/ReadingRules.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

namespace worksheet {
namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t skipSpace(std::string_view t) {
  std::size_t i = 0;
  while (i < t.size() && isSpace(t[i])) ++i;
  return i;
}

// Where floatValue's number lies in the text: its sign, its digits from
// `numberStart` up to `end`; `digits` is 0 when the text reads as no number.
struct DecimalScan {
  bool negative = false;
  std::size_t numberStart = 0, end = 0, digits = 0;
};

DecimalScan scanDecimal(std::string_view text) {
  DecimalScan scan;
  std::size_t i = skipSpace(text);
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    scan.negative = text[i] == '-';
    ++i;
  }
  scan.numberStart = i;
  while (i < text.size() && isDigit(text[i])) ++i, ++scan.digits;
  if (i < text.size() && text[i] == '.') {
    std::size_t j = i + 1;
    std::size_t fraction = 0;
    while (j < text.size() && isDigit(text[j])) ++j, ++fraction;
    if (scan.digits + fraction > 0) {
      i = j;
      scan.digits += fraction;
    }
  }
  // The exponent belongs to the number only when digits follow it ("1e3x" is 1000, "1e" is 1).
  if (scan.digits > 0 && i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    if (j < text.size() && isDigit(text[j])) {
      while (j < text.size() && isDigit(text[j])) ++j;
      i = j;
    }
  }
  scan.end = i;
  return scan;
}

}  // namespace

std::size_t floatValueLength(std::string_view text) {
  const DecimalScan scan = scanDecimal(text);
  return scan.digits == 0 ? 0 : scan.end;
}

float floatValue(std::string_view text) {
  const DecimalScan scan = scanDecimal(text);
  if (scan.digits == 0) return 0.0f;
  const bool negative = scan.negative;
  const std::size_t numberStart = scan.numberStart, i = scan.end;
  // from_chars is locale-independent and correctly rounded; the text handed to
  // it has been checked to be a plain decimal, so no inf, nan or hex reaches it.
  std::string_view number = text.substr(numberStart, i - numberStart);
  std::string buffer;
  if (!number.empty() && number.front() == '.') {
    buffer = "0";
    buffer.append(number);
    number = buffer;
  }
  float value = 0.0f;
  const auto [ptr, ec] =
      std::from_chars(number.data(), number.data() + number.size(), value, std::chars_format::general);
  (void)ptr;
  if (ec == std::errc::result_out_of_range) {
    // Same outcome as the C library: overflow is infinite, underflow is zero.
    // Which it is follows from the decimal exponent of the first significant
    // digit ("0.000…01" with hundreds of zeros is tiny, exponent or not).
    const std::size_t e = number.find_first_of("eE");
    const std::string_view mantissa = number.substr(0, e);
    constexpr std::int64_t kFar = 1'000'000'000'000'000;  // beyond any text's length, so the sum below cannot overflow
    const std::int64_t exponent =
        e == std::string_view::npos ? 0 : std::clamp(integerValue(number.substr(e + 1)), -kFar, kFar);
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    const std::size_t first = mantissa.find_first_of("123456789");
    // The power of ten of the first significant digit, before the exponent (it is there: zero never overflows).
    const auto place =
        first < point ? static_cast<std::int64_t>(point - first - 1) : -static_cast<std::int64_t>(first - point);
    const bool tiny = place + exponent < 0;
    value = tiny ? 0.0f : std::numeric_limits<float>::infinity();
  }
  return negative ? -value : value;
}

std::int64_t integerValue(std::string_view text) {
  std::size_t i = skipSpace(text);
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  std::int64_t value = 0;  // accumulated as a negative number so INT64_MIN fits
  for (; i < text.size() && isDigit(text[i]); ++i) {
    const int d = text[i] - '0';
    if (value < (kMin + d) / 10) return negative ? kMin : kMax;
    value = value * 10 - d;
  }
  if (negative) return value;
  return value == kMin ? kMax : -value;
}

std::int64_t wholeDollarsValue(std::string_view text, bool* beyond) {
  // The same characters floatValue reads, taken as the exact decimal they spell.
  const std::size_t length = floatValueLength(text);
  if (beyond) *beyond = false;
  if (length == 0) return 0;
  const std::string_view number = text.substr(0, length);
  std::size_t i = 0;
  while (i < number.size() &&
         !(number[i] == '+' || number[i] == '-' || number[i] == '.' || (number[i] >= '0' && number[i] <= '9')))
    ++i;
  bool negative = false;
  if (i < number.size() && (number[i] == '+' || number[i] == '-')) negative = number[i++] == '-';
  std::string digits;  // every mantissa digit, the point dropped
  std::int64_t pointAt = -1;
  for (; i < number.size() && number[i] != 'e' && number[i] != 'E'; ++i) {
    if (number[i] == '.')
      pointAt = static_cast<std::int64_t>(digits.size());
    else
      digits += number[i];
  }
  if (pointAt < 0) pointAt = static_cast<std::int64_t>(digits.size());
  if (i < number.size()) {  // the exponent, held far beyond any amount
    const std::int64_t exponent = std::clamp<std::int64_t>(integerValue(number.substr(i + 1)), -100000, 100000);
    pointAt += exponent;
  }
  // The whole part is the digits before the point; the first digit after it decides the rounding.
  std::int64_t whole = 0;
  bool saturated = false;
  const std::int64_t count = static_cast<std::int64_t>(digits.size());
  for (std::int64_t k = 0; k < pointAt; ++k) {
    const int d = k < count ? digits[static_cast<std::size_t>(k)] - '0' : 0;
    if (whole > (kLargestAmount - d) / 10) {
      saturated = true;
      break;
    }
    whole = whole * 10 + d;
  }
  if (!saturated && pointAt >= 0 && pointAt < count && digits[static_cast<std::size_t>(pointAt)] >= '5') {
    saturated = whole == kLargestAmount;
    whole = std::min(kLargestAmount, whole + 1);
  }
  if (saturated) whole = kLargestAmount;
  if (beyond) *beyond = saturated;
  return negative ? -whole : whole;
}

bool isBeyondLargestAmount(std::string_view text) {
  bool beyond = false;
  (void)wholeDollarsValue(text, &beyond);
  return beyond;
}

float amountValue(std::string_view text) {
  constexpr auto kLargest = static_cast<float>(kLargestAmount);
  return std::clamp(floatValue(text), -kLargest, kLargest);
}

std::int64_t wholeAmountValue(std::string_view text) {
  return std::clamp(integerValue(text), -kLargestAmount, kLargestAmount);
}

std::int32_t intValue(std::string_view text) {
  const std::int64_t v = integerValue(text);
  if (v > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (v < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(v);
}

}  // namespace worksheet
