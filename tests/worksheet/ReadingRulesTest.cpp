/*
 * Checks the rules that read numbers out of free text, and the helpers that print numbers back as
 * text. A table of texts drives a parameterized test that compares floatValue and integerValue
 * with the expected readings. Further tests pin the edges: intValue saturating at 32 bits,
 * infinity rather than NaN when an exponent overflows, zero below the double range, and amounts
 * held to kLargestAmount with a flag for texts past it. The format tests compare format0f,
 * formatPercent1, format2f, groupThousands and formatDollars with printf-style output in the C
 * locale.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "worksheet/Format.h"
#include "worksheet/ReadingRules.h"

namespace worksheet {
namespace {

// Holds one expected reading per reader. integerValue stops at the first character that is not a
// digit, so "1e3x" gives 1000 as a float but only 1 as an integer.
struct ReadCase {
  const char* text;
  float asFloat;
  std::int64_t asInteger;
};

// Expected values follow the reading rules: the number at the start of the text, else 0.
const ReadCase kReadCases[] = {
    {"", 0.0f, 0},
    {"inf", 0.0f, 0},
    {"nan", 0.0f, 0},
    {"-infinity", 0.0f, 0},
    {"0x10", 0.0f, 0},
    {"1,250", 1.0f, 1},
    {"45.3%", 45.3f, 45},
    {"1e3x", 1000.0f, 1},
    {"1e", 1.0f, 1},
    {"1e+", 1.0f, 1},
    {"2E-1", 0.2f, 2},
    {"123.75", 123.75f, 123},
    {"  -12.5abc", -12.5f, -12},
    {"\n\t 7", 7.0f, 7},
    {"+3", 3.0f, 3},
    {".5", 0.5f, 0},
    {"5.", 5.0f, 5},
    {"-", 0.0f, 0},
    {".", 0.0f, 0},
    {"$100", 0.0f, 0},
    {"\xD9\xA1\xD9\xA2", 0.0f, 0},  // Arabic-Indic digits are not decimal digits here
    {"1e-999", 0.0f, 1},
    {"99999999999999999999", 1e20f, std::numeric_limits<std::int64_t>::max()},
    {"-99999999999999999999", -1e20f, std::numeric_limits<std::int64_t>::min()},
};

// Lets gtest name a failing parameter by its quoted text instead of dumping the struct's bytes.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class ReadingRules : public ::testing::TestWithParam<ReadCase> {};

// Both readers run on the same text, so each row pins them together; for example, "45.3%" gives
// 45.3f and 45.
TEST_P(ReadingRules, ReadsTheNumberAtTheStartOrZero) {
  const ReadCase& c = GetParam();
  EXPECT_EQ(floatValue(c.text), c.asFloat) << '"' << c.text << '"';
  EXPECT_EQ(integerValue(c.text), c.asInteger) << '"' << c.text << '"';
}

INSTANTIATE_TEST_SUITE_P(Texts, ReadingRules, ::testing::ValuesIn(kReadCases));

// intValue clamps to the int32 range instead of wrapping: eleven nines are past 2147483647 and
// read as the int32 maximum, while "-2147483648" is exactly the minimum and must come back
// unchanged.
TEST(ReadingRulesLimits, IntValueSaturatesAt32Bits) {
  EXPECT_EQ(intValue("99999999999"), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(intValue("-99999999999"), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(intValue("-2147483648"), std::numeric_limits<std::int32_t>::min());
}

// An exponent too large for the type yields an infinity with the text's sign, and std::isinf holds
// for both signs.
TEST(ReadingRulesLimits, OverflowingExponentIsInfiniteNotNan) {
  EXPECT_TRUE(std::isinf(floatValue("1e999")));
  EXPECT_TRUE(std::isinf(floatValue("-1e999")));
}

// Too small for a double as well: these read as infinity once (the side was
// taken from the exponent's sign alone).
TEST(ReadingRulesLimits, NumbersTooSmallForADoubleReadZero) {
  // 400 zeros after the point push the value far below the smallest double, so the digits that
  // follow cannot lift it above zero.
  const std::string zeros(400, '0');
  EXPECT_EQ(floatValue("0." + zeros + "159"), 0.0f);
  EXPECT_EQ(floatValue("-0." + zeros + "1e5"), 0.0f);
  EXPECT_EQ(floatValue("0." + zeros + "1e-5"), 0.0f);
  // The combined exponent decides the side: e999 after about 400 leading places still leaves
  // roughly 1e598, so this reads as infinity. By contrast, 1 followed by 400 zeros and then e-999
  // is about 1e-599 and reads as 0.
  EXPECT_TRUE(std::isinf(floatValue("0." + zeros + "1e999")));
  EXPECT_TRUE(std::isinf(floatValue("1" + zeros)));
  EXPECT_EQ(floatValue("1" + zeros + "e-999"), 0.0f);
  // Exponents with more digits than any integer type holds still keep their sign: a huge negative
  // exponent gives 0 and a huge positive one gives infinity.
  EXPECT_EQ(floatValue("1e-99999999999999999999"), 0.0f);
  EXPECT_TRUE(std::isinf(floatValue("1e99999999999999999999")));
  EXPECT_EQ(floatValue(".5e-50"), 0.0f);
}

// Rounding half away from zero decides beyond: "999999999999.4" rounds to the largest amount and
// stays within it, but "999999999999.5" rounds to 1,000,000,000,000 and is beyond.
struct AmountCase {
  const char* text;
  std::int64_t wholeDollars;  // exact decimal, half away from zero, held to the largest amount
  bool beyond;
  float amount;  // floatValue held to the largest amount, as a float
};

// The largest amount is 999,999,999,999 either way; its nearest float is 999,999,995,904.
const AmountCase kAmountCases[] = {
    {"4500", 4500, false, 4500.0f},
    {"99.50", 100, false, 99.5f},
    {"-99.5", -100, false, -99.5f},
    {"1,250", 1, false, 1.0f},
    {"abc", 0, false, 0.0f},
    {"1e-50", 0, false, 0.0f},
    {"0e100000", 0, false, 0.0f},
    {"1000000000", 1'000'000'000, false, 1e9f},
    {"999999999999", kLargestAmount, false, 999'999'995'904.0f},
    {"999999999999.4", kLargestAmount, false, 999'999'995'904.0f},
    {"999999999999.5", kLargestAmount, true, 999'999'995'904.0f},
    {"-999999999999.5", -kLargestAmount, true, -999'999'995'904.0f},
    {"1e12", kLargestAmount, true, 999'999'995'904.0f},
    {"3e38", kLargestAmount, true, 999'999'995'904.0f},
    {"1e39", kLargestAmount, true, 999'999'995'904.0f},
    {"-1e39", -kLargestAmount, true, -999'999'995'904.0f},
    {"1e39abc", kLargestAmount, true, 999'999'995'904.0f},
    {"99999999999999999999", kLargestAmount, true, 999'999'995'904.0f},
    {"-99999999999999999999", -kLargestAmount, true, -999'999'995'904.0f},
};

TEST(ReadingRulesLimits, AmountsBeyondTheLargestAreHeldToIt) {
  for (const AmountCase& c : kAmountCases) {
    // The flag starts opposite to the expected value, so the check fails unless wholeDollarsValue
    // writes it for every text, not only for texts that are beyond.
    bool beyond = !c.beyond;
    EXPECT_EQ(wholeDollarsValue(c.text, &beyond), c.wholeDollars) << c.text;
    EXPECT_EQ(beyond, c.beyond) << c.text;
    EXPECT_EQ(isBeyondLargestAmount(c.text), c.beyond) << c.text;
    // Because the held amount is returned as a float, 999999999999 and every beyond text compare
    // equal to 999,999,995,904.
    EXPECT_EQ(amountValue(c.text), c.amount) << c.text;
    // Up to the largest amount the classic reading is floatValue's, unchanged.
    if (!c.beyond) {
      EXPECT_EQ(amountValue(c.text), floatValue(c.text)) << c.text;
    }
  }
  // wholeAmountValue is held to plus or minus kLargestAmount too, and an in-range twelve-digit
  // text comes back exact to the dollar.
  EXPECT_EQ(wholeAmountValue("99999999999999999999"), kLargestAmount);
  EXPECT_EQ(wholeAmountValue("-99999999999999999999"), -kLargestAmount);
  EXPECT_EQ(wholeAmountValue("123456789012"), 123456789012);
}

struct FormatCase {
  double value;
  const char* whole;
  const char* percent;
};

// Values as printf("%.0f") and printf("%.1f%%") print them in the C locale.
const FormatCase kFormatCases[] = {
    {3749.5, "3750", "3749.5%"}, {2.5, "2", "2.5%"},    {3.5, "4", "3.5%"},
    {-0.0, "-0", "-0.0%"},       {-0.4, "-0", "-0.4%"}, {64.93150684931507, "65", "64.9%"},
    {0.05, "0", "0.1%"},  // 0.05 is stored just above a half
    {-500.0, "-500", "-500.0%"},
};

// %.0f rounds exact binary halves to even, so 2.5 prints "2", 3.5 prints "4" and 3749.5 prints
// "3750". A negative value that rounds to zero keeps its sign, so -0.4 prints "-0".
TEST(Format, MatchesPrintf) {
  for (const FormatCase& c : kFormatCases) {
    EXPECT_EQ(format0f(c.value), c.whole) << c.value;
    EXPECT_EQ(formatPercent1(c.value), c.percent) << c.value;
  }
  EXPECT_EQ(format2f(64.93150684931507), "64.93");
  EXPECT_EQ(formatLong(-35), "-35");
}

// groupThousands puts a comma after every three digits counted from the right of an integer text.
// Texts it cannot group, such as an empty string, a lone minus or one starting with letters, come
// back as given.
TEST(Format, ThousandsSeparators) {
  const struct {
    const char* number;
    const char* grouped;
  } cases[] = {{"0", "0"},
               {"999", "999"},
               {"1000", "1,000"},
               {"1289", "1,289"},
               {"-662", "-662"},
               {"-35000", "-35,000"},
               {"100000", "100,000"},
               {"1234567", "1,234,567"},
               {"-0", "-0"},
               {"12.5", "12.5"},
               {"", ""},
               {"-", "-"},
               {"abc1234", "abc1234"}};
  for (const auto& c : cases) EXPECT_EQ(groupThousands(c.number), c.grouped) << c.number;
  // formatDollars puts the minus before the dollar sign and groups the digits, so -155 becomes
  // "-$155" and the largest amount prints with three commas.
  EXPECT_EQ(formatDollars(0), "$0");
  EXPECT_EQ(formatDollars(-155), "-$155");
  EXPECT_EQ(formatDollars(999999999999), "$999,999,999,999");
}

}  // namespace
}  // namespace worksheet
