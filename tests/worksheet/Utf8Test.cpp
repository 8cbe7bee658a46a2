// The one UTF-8 repair policy: each maximal ill-formed subpart becomes one
// U+FFFD. Expected outputs follow Unicode's chapter 3 ("U+FFFD Substitution
// of Maximal Subparts", tables 3-8 to 3-11), which the WHATWG decoder and
// the browsers follow too.

#include <gtest/gtest.h>

#include <string>

#include "Utf8.h"

namespace {

#define FFFD "\xEF\xBF\xBD"  // U+FFFD as UTF-8

struct RepairCase {
  const char* name;
  std::string bytes;
  std::string repaired;
  std::size_t firstInvalid;  // npos: well-formed
};

const std::size_t npos = std::string::npos;

const RepairCase kRepairCases[] = {
    {"WellFormedStaysByteForByte", "Az \xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 " FFFD,
     "Az \xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 " FFFD, npos},
    {"Empty", "", "", npos},
    {"TruncatedTwoByteAtEnd", "a\xC3", "a" FFFD, 1},
    {"TruncatedThreeByteIsOnePiece", "\xE2\x82x", FFFD "x", 0},
    {"TruncatedFourByteIsOnePiece", "\xF0\x9F\x98", FFFD, 0},
    {"TruncatedThenWellFormed", "\xE2\x82\xE2\x82\xAC", FFFD "\xE2\x82\xAC", 0},
    {"OverlongTwoByte", "\xC0\xAF", FFFD FFFD, 0},
    {"OverlongThreeByte", "\xE0\x80\xAF", FFFD FFFD FFFD, 0},
    {"OverlongFourByte", "\xF0\x80\x80\xAF", FFFD FFFD FFFD FFFD, 0},
    {"Surrogate", "x\xED\xA0\x80", "x" FFFD FFFD FFFD, 1},
    {"PastU10FFFF", "\xF4\x90\x80\x80", FFFD FFFD FFFD FFFD, 0},
    {"LeadPastF4", "\xF5\x80\x80\x80", FFFD FFFD FFFD FFFD, 0},
    {"StrayContinuationBytes",
     "a\x80\xBF"
     "b",
     "a" FFFD FFFD "b", 1},
    {"BytesNeverInUtf8", "\xFE\xFF", FFFD FFFD, 0},
    // Unicode's table 3-8: 61 F1 80 80 E1 80 C2 62 80 63 80 BF 64.
    {"UnicodeTable3_8",
     "a\xF1\x80\x80\xE1\x80\xC2"
     "b\x80"
     "c\x80\xBF"
     "d",
     "a" FFFD FFFD FFFD "b" FFFD "c" FFFD FFFD "d", 1},
};

class Utf8Repair : public testing::TestWithParam<RepairCase> {};

TEST_P(Utf8Repair, ReplacesEachMaximalSubpartOnce) {
  const RepairCase& c = GetParam();
  EXPECT_EQ(utf8::repair(c.bytes), c.repaired);
  EXPECT_EQ(utf8::firstInvalid(c.bytes), c.firstInvalid);
  // Decoding code point by code point gives the same text as the repair.
  std::string decoded;
  for (std::size_t pos = 0; pos < c.bytes.size();) utf8::append(decoded, utf8::decodeOrReplace(c.bytes, pos));
  EXPECT_EQ(decoded, c.repaired);
}

INSTANTIATE_TEST_SUITE_P(Cases, Utf8Repair, testing::ValuesIn(kRepairCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Utf8Decode, RefusesIllFormedSequencesAndLeavesThePositionAlone) {
  for (const std::string bytes : {"\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\x80"}) {
    std::size_t pos = 0;
    EXPECT_FALSE(utf8::decode(bytes, pos).has_value());
    EXPECT_EQ(pos, 0u);
  }
  std::size_t pos = 0;
  EXPECT_EQ(utf8::decode("\xF4\x8F\xBF\xBF", pos), char32_t{0x10FFFF});
  EXPECT_EQ(pos, 4u);
}

TEST(Utf8Append, WritesOnlyScalarValues) {
  std::string out;
  for (char32_t c : {char32_t{0x41}, char32_t{0xD800}, char32_t{0x110000}, char32_t{0x1F600}}) utf8::append(out, c);
  EXPECT_EQ(out, "A" FFFD FFFD "\xF0\x9F\x98\x80");
}

#undef FFFD

}  // namespace
