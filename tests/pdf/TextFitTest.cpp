// Fitting a value into its box: shrink, then more lines, then a cut.
// Every character here is half an em wide, so the numbers can be followed by hand.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pdf/TextCodec.h"
#include "pdf/TextFit.h"

namespace {

constexpr double kHalfEm = 0.5;

pdf::FittedText fit(const std::wstring& text, double size, double width, double height = 0) {
  const std::vector<double> widths(text.size(), kHalfEm);
  return pdf::fitText(text, widths, kHalfEm, size, {width, height});
}

std::vector<std::string> utf8Lines(const pdf::FittedText& fitted) {
  std::vector<std::string> lines;
  for (const auto& line : fitted.lines) lines.push_back(pdf::toUtf8(line));
  return lines;
}

struct FitCase {
  const char* what;
  const wchar_t* text;
  double size, width, height;
  double fittedSize;
  std::vector<std::string> lines;
  bool cut;
};

// clang-format off
const FitCase kFitCases[] = {
    {"fits as it is", L"Ann Example", 10, 100, 0, 10, {"Ann Example"}, false},
    {"a little too long: one line, a little smaller", L"aaaa bbbb cccc dddd eeee", 10, 100, 30, 8.33,
     {"aaaa bbbb cccc dddd eeee"}, false},
    // 145 wide at 10 pt: one line needs 6.89 pt, two lines of 30 points hold it at 10 pt.
    {"much too long: more lines at the full size", L"aaaa bbbb cccc dddd eeee ffff", 10, 100, 30, 10,
     {"aaaa bbbb cccc dddd", "eeee ffff"}, false},
    {"no room above: one line, down to the minimum", L"aaaa bbbb cccc dddd eeee ffff", 10, 100, 0, 6.89,
     {"aaaa bbbb cccc dddd eeee ffff"}, false},
    // At 10 pt 30 points hold two lines of 20 characters, too few; three lines
    // fit in 30 points up to 9.83 pt, and a line of 9.8 pt holds 20 characters.
    {"three lines at a smaller size", L"aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj", 10, 100, 30, 9.8,
     {"aaaa bbbb cccc dddd", "eeee ffff gggg hhhh", "iiii jjjj"}, false},
    {"a hyphen is a break", L"Nguyen-Wisniewski-Kowalczyk", 10, 100, 30, 10, {"Nguyen-Wisniewski-", "Kowalczyk"}, false},
    {"blanks at the break go", L"aaaaaaaaaaaaaaaaaa    bbbbbbbbbb", 10, 100, 30, 10,
     {"aaaaaaaaaaaaaaaaaa", "bbbbbbbbbb"}, false},
    {"a word wider than the box breaks inside", L"abcdefghijklmnopqrstuvwxyz0123456789", 10, 100, 30, 10,
     {"abcdefghijklmnopqrst", "uvwxyz0123456789"}, false},
    // 60 characters: at 6 pt (3 points each) 32 and the ellipsis fill 100 points.
    {"too long even at 6 pt on one line: cut", L"nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn", 10, 100, 0,
     6, {"nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn\u2026"}, true},
    // At 6 pt a line holds 33 characters and 14 points hold two lines (6.9
    // apart); the last takes 32 characters and the ellipsis, cut mid-word.
    {"too long for every line: the last one is cut",
     L"aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll mmmm nnnn oooo pppp qqqq", 10, 100, 14, 6,
     {"aaaa bbbb cccc dddd eeee ffff", "gggg hhhh iiii jjjj kkkk llll mm\u2026"}, true},
    {"a small record keeps its size as the minimum", L"aaaa bbbb cccc dddd eeee ffff", 5, 50, 0, 5,
     {"aaaa bbbb cccc dddd\u2026"}, true},
    {"no width: as it is", L"aaaa bbbb cccc dddd eeee ffff", 10, 0, 0, 10, {"aaaa bbbb cccc dddd eeee ffff"}, false},
};
// clang-format on

void PrintTo(const FitCase& c, std::ostream* os) { *os << c.what; }

class TextFit : public testing::TestWithParam<FitCase> {};

TEST_P(TextFit, Fits) {
  const FitCase& c = GetParam();
  const pdf::FittedText fitted = fit(c.text, c.size, c.width, c.height);
  EXPECT_NEAR(fitted.size, c.fittedSize, 0.005);
  EXPECT_EQ(utf8Lines(fitted), c.lines);
  EXPECT_EQ(fitted.cut, c.cut);
  ASSERT_EQ(fitted.widths.size(), fitted.lines.size());
  for (std::size_t i = 0; i < fitted.lines.size(); ++i) {
    EXPECT_NEAR(fitted.widths[i], static_cast<double>(fitted.lines[i].size()) * kHalfEm * fitted.size, 1e-6);
    if (c.width > 0) {
      EXPECT_LE(fitted.widths[i], c.width + 1e-6) << fitted.lines[i].size();
    }
  }
  EXPECT_LE(static_cast<int>(fitted.lines.size()), pdf::linesThatFit(c.height, fitted.size));
}

INSTANTIATE_TEST_SUITE_P(Values, TextFit, testing::ValuesIn(kFitCases),
                         [](const testing::TestParamInfo<FitCase>& info) {
                           std::string name;
                           for (const char* c = info.param.what; *c; ++c) name += std::isalnum(*c) ? *c : '_';
                           return name;
                         });

TEST(TextFitLines, RoomAboveTheBaseline) {
  // A line needs 0.75 of its size above its baseline; each further one 1.15 more.
  const std::tuple<double, double, int> cases[] = {{0, 10, 1},  {7.4, 10, 1}, {7.5, 10, 1}, {19, 10, 2},
                                                   {30, 10, 2}, {30, 6, 4},   {14, 6, 2},   {-5, 10, 1}};
  for (const auto& [height, size, lines] : cases) EXPECT_EQ(pdf::linesThatFit(height, size), lines) << height;
}

TEST(TextFitLines, RoomBelowTheBaseline) {
  // The first line sits on the baseline; each further one is 1.15 of the size
  // lower, and the last one's descenders take 0.25 of the size.
  const std::tuple<double, double, int> cases[] = {{0, 10, 1},    {13.9, 10, 1}, {14, 10, 2},   {17, 11, 2},
                                                   {15.3, 11, 1}, {14, 6, 2},    {25.5, 10, 3}, {-5, 10, 1}};
  for (const auto& [depth, size, lines] : cases) EXPECT_EQ(pdf::linesThatFitBelow(depth, size), lines) << depth;
}

// A box with room below holds as many lines as its depth does, and a depth
// takes the place of any height: the lines are the same, only their place
// differs (the layout runner's business).
TEST(TextFitLines, DepthDecidesTheLinesWhenGiven) {
  const std::wstring text = L"aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj";
  const std::vector<double> widths(text.size(), kHalfEm);
  // 14 points below hold two lines at 10 pt, too few for 50 characters at 20
  // to a line; 25.5 hold three (where a height of 14 would hold one).
  const pdf::FittedText two = pdf::fitText(text, widths, kHalfEm, 10, {100, 0, 14});
  EXPECT_EQ(two.lines.size(), 2u);
  EXPECT_LT(two.size, 10);
  const pdf::FittedText three = pdf::fitText(text, widths, kHalfEm, 10, {100, 14, 25.5});
  EXPECT_DOUBLE_EQ(three.size, 10);
  EXPECT_EQ(utf8Lines(three), (std::vector<std::string>{"aaaa bbbb cccc dddd", "eeee ffff gggg hhhh", "iiii jjjj"}));
}

// A value of any length is measured once and placed without measuring it
// again: the box is filled, the end cut, and no line is wider than the box.
TEST(TextFitLines, HugeValueFillsTheBoxAndIsCut) {
  std::wstring huge;
  while (huge.size() < 100000) huge += L"Wolfeschlegelsteinhausen ";
  const pdf::FittedText fitted = fit(huge, 11, 290, 28);
  EXPECT_DOUBLE_EQ(fitted.size, 6);
  EXPECT_EQ(fitted.lines.size(), 4u);
  EXPECT_TRUE(fitted.cut);
  EXPECT_EQ(fitted.lines.back().back(), L'\u2026');
  for (double width : fitted.widths) EXPECT_LE(width, 290 + 1e-6);
}

// Whatever a record or a value holds, the fit ends and keeps within the box.
TEST(TextFitLines, AbsurdSizesAndBoxesStayBounded) {
  const std::wstring text = L"aaaa bbbb cccc dddd eeee ffff gggg";
  const std::tuple<double, double, double> cases[] = {{1e12, 100, 1e12}, {1e12, 100, 0}, {1e-300, 100, 30},
                                                      {10, 1e-300, 30},  {10, 1e300, 0}, {10, 100, 1e300}};
  for (const auto& [size, width, height] : cases) {
    const pdf::FittedText fitted = fit(text, size, width, height);
    ASSERT_FALSE(fitted.lines.empty()) << size << " " << width << " " << height;
    EXPECT_LE(fitted.lines.size(), 1001u);
    EXPECT_GT(fitted.size, 0);
  }
}

}  // namespace
