// The one UTF-8 repair policy: each maximal ill-formed subpart becomes one
// U+FFFD. Expected outputs follow Unicode's chapter 3 ("U+FFFD Substitution
// of Maximal Subparts", tables 3-8 to 3-11), which the WHATWG decoder and
// the browsers follow too.

#include <gtest/gtest.h>

#include <string>

#include "worksheet/Utf8.h"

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

// What may reach a terminal: controls and bidi formatting characters as
// escapes, everything else as it was.
TEST(Utf8Visible, WritesControlsAndBidiFormattingAsEscapes) {
  const struct {
    const char* note;
    std::string bytes;
    std::string shown;
    std::string shownKeepingLines;
  } cases[] = {
      {"plain text and letters stay", "Kent County \xC3\xA9\xE2\x82\xAC", "Kent County \xC3\xA9\xE2\x82\xAC",
       "Kent County \xC3\xA9\xE2\x82\xAC"},
      {"a title-setting sequence", "\x1b]0;owned\x07", "\\x1b]0;owned\\x07", "\\x1b]0;owned\\x07"},
      {"a screen clear", "\x1b[2J\x1b[H", "\\x1b[2J\\x1b[H", "\\x1b[2J\\x1b[H"},
      {"a carriage return and a forged line", "ok\r\nDownload: x", "ok\\x0d\\x0aDownload: x", "ok\\x0d\nDownload: x"},
      {"tab, NUL and DEL", std::string("a\tb\0c\x7F", 6), "a\\x09b\\x00c\\x7f", "a\\x09b\\x00c\\x7f"},
      // U+009B is CSI for a terminal that takes C1 controls.
      {"C1 controls",
       "\xC2\x9B"
       "2J\xC2\x85",
       "\\u009b2J\\u0085", "\\u009b2J\\u0085"},
      {"bidi override and isolate",
       "x\xE2\x80\xAE"
       "fdp.exe\xE2\x81\xA6y\xE2\x80\x8F",
       "x\\u202efdp.exe\\u2066y\\u200f", "x\\u202efdp.exe\\u2066y\\u200f"},
      {"ill-formed bytes, one escape each", "a\x9B\xE2\x82z", "a\\x9b\\xe2\\x82z", "a\\x9b\\xe2\\x82z"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(utf8::visible(c.bytes), c.shown) << c.note;
    EXPECT_EQ(utf8::visible(c.bytes, true), c.shownKeepingLines) << c.note;
  }
}

#undef FFFD

}  // namespace
