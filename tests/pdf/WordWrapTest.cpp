// Running text broken into lines at its blanks (pdf/WordWrap.h), as the help
// documents and the statement forms set their paragraphs. Measured here one
// unit per character, so each expected line is the longest that many allow.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pdf/WordWrap.h"

namespace {

struct WrapCase {
  const char* what;
  const char* text;
  float limit;
  std::vector<std::string> lines;
};

const WrapCase kWrapCases[] = {
    {"no words, no lines", " \t\n", 10, {}},
    {"white space between words becomes one blank", "  one \t two\nthree ", 20, {"one two three"}},
    {"a line as wide as the limit fits", "aa bb cc dd e", 5, {"aa bb", "cc dd", "e"}},
    {"a word wider than the limit stands alone", "a abcdefgh b", 3, {"a", "abcdefgh", "b"}},
};

TEST(WordWrap, FillsEachLineAsFarAsTheLimit) {
  for (const WrapCase& c : kWrapCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(pdf::wrapWords(c.text, c.limit, [](const std::string& line) { return static_cast<float>(line.size()); }),
              c.lines);
  }
}

}  // namespace
