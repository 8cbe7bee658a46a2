#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "PropertyList.h"

using casefile::PlistArray;
using casefile::PlistData;
using casefile::PlistDict;
using casefile::PlistValue;
using casefile::quoteOldStyleString;
using casefile::readOldStylePropertyList;
using casefile::readPropertyList;
using casefile::writeOldStylePropertyList;

namespace {

// ---- writer ----------------------------------------------------------------

struct QuoteCase {
  const char* text;
  const char* written;
};

// Expected texts follow the quoting rule of the case-file format: bare only
// for ASCII letters and digits, \" \\ \n \t, else \U and the UTF-16 unit.
const QuoteCase kQuoteCases[] = {
    {"teskcalFromValue", "teskcalFromValue"},
    {"2500", "2500"},
    {"", "\"\""},
    {"64.93", "\"64.93\""},
    {"add_expens_fther", "\"add_expens_fther\""},
    {"Montgomery County, Maryland", "\"Montgomery County, Maryland\""},
    {"O\"Brien", "\"O\\\"Brien\""},
    {"C:\\cases", "\"C:\\\\cases\""},
    {"line one\nline two", "\"line one\\nline two\""},
    {"a\tb", "\"a\\tb\""},
    {"a\rb", "\"a\\U000db\""},
    {"Jos\xC3\xA9", "\"Jos\\U00e9\""},
    {"\xF0\x9F\x98\x80", "\"\\Ud83d\\Ude00\""},  // U+1F600 as a surrogate pair
    {"~", "\"~\""},
    {"\x7F", "\"\\U007f\""},
};

class QuoteTest : public testing::TestWithParam<QuoteCase> {};

TEST_P(QuoteTest, WritesTheStringAsTheFormatSays) {
  EXPECT_EQ(quoteOldStyleString(GetParam().text), GetParam().written);
}

TEST_P(QuoteTest, ReadsBackWhatItWrote) {
  const std::string text = "{\n    k = " + quoteOldStyleString(GetParam().text) + ";\n}";
  const auto read = readOldStylePropertyList(text);
  ASSERT_TRUE(read) << read.error;
  EXPECT_EQ(*read.value->dict()->at("k").string(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Strings, QuoteTest, testing::ValuesIn(kQuoteCases));

TEST(PlistWriter, DictionaryLayoutWithNestedAndEmptyMaps) {
  PlistDict notes{{"103", PlistValue("Overtime")}, {"12", PlistValue("")}};
  PlistDict record{
      {"country", PlistValue("Montgomery County, Maryland")},
      {"commentNote", PlistValue(notes)},
      {"footerNote", PlistValue(PlistDict{})},
      {"add_expens_fther", PlistValue("")},
      {"teskcalFromValue", PlistValue("teskcalFromValue")},
      {"Zeta", PlistValue("1")},
  };
  const std::string expected =
      "{\n"
      "    Zeta = 1;\n"
      "    \"add_expens_fther\" = \"\";\n"
      "    commentNote =     {\n"
      "        103 = Overtime;\n"
      "        12 = \"\";\n"
      "    };\n"
      "    country = \"Montgomery County, Maryland\";\n"
      "    footerNote =     {\n"
      "    };\n"
      "    teskcalFromValue = teskcalFromValue;\n"
      "}";
  EXPECT_EQ(writeOldStylePropertyList(PlistValue(record)), expected);
}

// A leading key moves only that top-level entry; nested maps and the other
// entries keep the sorted order, and a key the list lacks changes nothing.
TEST(PlistWriter, LeadingKeyComesFirstAndTheRestStaySorted) {
  const PlistDict record{
      {"b", PlistValue(PlistDict{{"z", PlistValue("1")}, {"marker", PlistValue("2")}})},
      {"marker", PlistValue("marker")},
      {"a", PlistValue("3")},
  };
  EXPECT_EQ(writeOldStylePropertyList(PlistValue(record), "marker"),
            "{\n    marker = marker;\n    a = 3;\n    b =     {\n        marker = 2;\n        z = 1;\n    };\n}");
  EXPECT_EQ(writeOldStylePropertyList(PlistValue(record), "absent"), writeOldStylePropertyList(PlistValue(record)));
  EXPECT_EQ(writeOldStylePropertyList(PlistValue("marker"), "marker"), "marker");
}

TEST(PlistWriter, SortsKeysByUtf16CodeUnitsNotCodePoints) {
  // U+FF5E sorts after U+1F600 by code point, before it by UTF-16 unit
  // (0xFF5E > 0xD83D).
  PlistDict dict{{"\xEF\xBD\x9E", PlistValue("a")}, {"\xF0\x9F\x98\x80", PlistValue("b")}};
  EXPECT_EQ(writeOldStylePropertyList(PlistValue(dict)), "{\n    \"\\Ud83d\\Ude00\" = b;\n    \"\\Uff5e\" = a;\n}");
  EXPECT_TRUE(casefile::utf16Less("\xF0\x9F\x98\x80", "\xEF\xBD\x9E"));
  EXPECT_FALSE(casefile::utf16Less("\xEF\xBD\x9E", "\xF0\x9F\x98\x80"));
  EXPECT_TRUE(casefile::utf16Less("103", "12"));
  EXPECT_TRUE(casefile::utf16Less("Zeta", "add"));
}

// ---- reader: accepted syntax ---------------------------------------------

struct ReadCase {
  const char* name;
  std::string text;
  PlistValue expected;
};

std::vector<ReadCase> readCases() {
  return {
      {"BareString", "abc_$/:.-9", PlistValue("abc_$/:.-9")},
      {"SingleQuotes", "'it\"s'", PlistValue("it\"s")},
      {"QuotedWithRawLineBreak", "\"a\nb\"", PlistValue("a\nb")},
      {"SimpleEscapes", R"("\a\b\f\n\r\t\v\"\\\'\q")", PlistValue("\a\b\f\n\r\t\v\"\\'q")},
      {"UnicodeEscapeAnyCase", R"("\U00E9\U00e9")", PlistValue("\xC3\xA9\xC3\xA9")},
      {"UnicodeEscapeShort", R"("\U41z")", PlistValue("Az")},
      {"SurrogatePair", R"("\Ud83d\Ude00")", PlistValue("\xF0\x9F\x98\x80")},
      {"LoneSurrogate", R"("\Ud83dx")", PlistValue("\xEF\xBF\xBDx")},
      // Octal escapes name bytes of the NeXTSTEP encoding: 0335 is e acute,
      // 0351 is O stroke.
      {"OctalEscapes", R"("\101\0101\335\351")", PlistValue("A\b1\xC3\xA9\xC3\x98")},
      {"EscapedLineBreak", "\"a\\\nb\"", PlistValue("a\nb")},
      {"EscapedMultibyte", "\"\\\xC3\xA9\"", PlistValue("\xC3\xA9")},
      {"RawUtf8", "\"Jos\xC3\xA9\"", PlistValue("Jos\xC3\xA9")},
      {"Comments", "// head\n{ /* a */ k /* b */ = // c\n v; }", PlistValue(PlistDict{{"k", PlistValue("v")}})},
      {"EmptyDict", "{}", PlistValue(PlistDict{})},
      {"KeyShortcut", "{ k; }", PlistValue(PlistDict{{"k", PlistValue("k")}})},
      {"DuplicateKeyLastWins", "{ k = 1; k = 2; }", PlistValue(PlistDict{{"k", PlistValue("2")}})},
      {"Array", "( a, \"b c\", (), {x=y;}, )",
       PlistValue(PlistArray{PlistValue("a"), PlistValue("b c"), PlistValue(PlistArray{}),
                             PlistValue(PlistDict{{"x", PlistValue("y")}})})},
      {"Data", "< 0fA1 b2\n 00 >", PlistValue(PlistData{0x0F, 0xA1, 0xB2, 0x00})},
      {"StringsFile", "a = b; \"c d\" = 'e';", PlistValue(PlistDict{{"a", PlistValue("b")}, {"c d", PlistValue("e")}})},
      {"Utf8BomSkipped", "\xEF\xBB\xBF{k=v;}", PlistValue(PlistDict{{"k", PlistValue("v")}})},
      {"Utf16LittleEndian", std::string("\xFF\xFE{\0k\0=\0\"\0\xE9\0\"\0;\0}\0", 18),
       PlistValue(PlistDict{{"k", PlistValue("\xC3\xA9")}})},
  };
}

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class ReadTest : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadTest, ReadsTheValue) {
  const auto read = readPropertyList(GetParam().text);
  ASSERT_TRUE(read) << GetParam().name << ": " << read.error;
  EXPECT_EQ(*read.value, GetParam().expected) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(OldStyle, ReadTest, testing::ValuesIn(readCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlistReader, SingleQuotedStringsFileEntry) {
  const auto read = readPropertyList("'it''s' = x;");
  // Two adjacent quoted strings are not one string: this is a key 'it'
  // followed by junk, which the strings-file reading also refuses.
  EXPECT_FALSE(read);
}

// ---- reader: refused input -------------------------------------------------

struct BadCase {
  const char* name;
  std::string text;
};

std::vector<BadCase> badCases() {
  return {
      {"Empty", ""},
      {"OnlySpace", " \n\t "},
      {"OnlyComment", "/* nothing */"},
      {"UnclosedDict", "{ a = b;"},
      {"MissingSemicolon", "{ a = b }"},
      {"MissingEquals", "{ a b; }"},
      {"MissingValue", "{ a = ; }"},
      {"UnterminatedString", "{ a = \"b; }"},
      {"UnterminatedComment", "{ a = b; } /* x"},
      {"BadData", "<0g>"},
      {"OddData", "<abc>"},
      {"UnclosedData", "<00"},
      {"DoubleComma", "(a,,b)"},
      {"UnclosedArray", "(a, b"},
      {"JunkAfterDict", "{a=b;} c"},
      {"KeyIsDict", "{ {} = b; }"},
      {"InvalidUtf8", "{ a = \"\xC3\x28\"; }"},
      {"OverlongUtf8", "{ a = \"\xC0\xAF\"; }"},
      {"StrayCloser", "}"},
      {"NulByte", std::string("{a=\0;}", 6)},
      {"Utf16OddLength", "\xFF\xFE{"},
  };
}

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class BadReadTest : public testing::TestWithParam<BadCase> {};

TEST_P(BadReadTest, GivesAnErrorWithAPosition) {
  const auto read = readPropertyList(GetParam().text);
  EXPECT_FALSE(read);
  EXPECT_FALSE(read.error.empty());
}

INSTANTIATE_TEST_SUITE_P(OldStyle, BadReadTest, testing::ValuesIn(badCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlistReader, ErrorNamesLineAndColumn) {
  const auto read = readPropertyList("{\n    a = b;\n    c = d\n}");
  ASSERT_FALSE(read);
  EXPECT_EQ(read.error, "expected ';' after a dictionary entry (line 4, column 1)");
}

TEST(PlistReader, DeepNestingIsRefusedNotOverflowed) {
  std::string deep;
  for (int i = 0; i < 100000; ++i) deep += "{a=";
  EXPECT_FALSE(readPropertyList(deep));
  std::string arrays(100000, '(');
  const auto read = readPropertyList(arrays);
  ASSERT_FALSE(read);
  EXPECT_NE(read.error.find("nesting too deep"), std::string::npos);
}

TEST(PlistReader, NestingUpToTheLimitIsRead) {
  casefile::PlistLimits limits;
  std::string text;
  for (int i = 0; i < limits.maxDepth; ++i) text += "(";
  for (int i = 0; i < limits.maxDepth; ++i) text += ")";
  EXPECT_TRUE(readPropertyList(text, limits));
  EXPECT_FALSE(readPropertyList("(" + text + ")", limits));
}

TEST(PlistReader, OversizedInputIsRefused) {
  casefile::PlistLimits limits;
  limits.maxBytes = 64;
  EXPECT_FALSE(readPropertyList("\"" + std::string(100, 'x') + "\"", limits));
  limits = {};
  limits.maxValues = 10;
  EXPECT_FALSE(readPropertyList("(a,a,a,a,a,a,a,a,a,a,a,a)", limits));
}

}  // namespace

namespace {

// A binary list built by hand: objects as raw bytes, one-byte offsets and
// references, top object 0.
std::string binaryPlist(const std::vector<std::string>& objects, unsigned char refSize = 1) {
  std::string out = "bplist00";
  std::vector<std::size_t> offsets;
  for (const auto& object : objects) {
    offsets.push_back(out.size());
    out += object;
  }
  const std::size_t table = out.size();
  for (std::size_t offset : offsets) out += static_cast<char>(offset);
  std::string trailer(32, '\0');
  trailer[6] = 1;
  trailer[7] = static_cast<char>(refSize);
  trailer[15] = static_cast<char>(objects.size());
  trailer[31] = static_cast<char>(table);
  return out + trailer;
}

std::string arrayOf(std::initializer_list<int> refs) {
  std::string out(1, static_cast<char>(0xA0 | refs.size()));
  for (int ref : refs) out += static_cast<char>(ref);
  return out;
}

TEST(BinaryPlist, HandBuiltListReads) {
  // { "k" = ("v") }
  const std::string dict = std::string("\xD1\x01\x02", 3);
  const auto read = readPropertyList(binaryPlist({dict, "\x51k", arrayOf({3}), "\x51v"}));
  ASSERT_TRUE(read) << read.error;
  EXPECT_EQ(*read.value, PlistValue(PlistDict{{"k", PlistValue(PlistArray{PlistValue("v")})}}));
}

TEST(BinaryPlist, SelfReferenceIsRefused) {
  const auto read = readPropertyList(binaryPlist({arrayOf({0})}));
  ASSERT_FALSE(read);
  EXPECT_NE(read.error.find("refers to itself"), std::string::npos);
}

TEST(BinaryPlist, SharedObjectsThatExpandExponentiallyAreRefused) {
  // Object i is an array holding object i+1 twice: 2^40 leaves once expanded.
  std::vector<std::string> objects;
  for (int i = 0; i < 40; ++i) objects.push_back(arrayOf({i + 1, i + 1}));
  objects.push_back("\x51x");
  const auto read = readPropertyList(binaryPlist(objects));
  ASSERT_FALSE(read);
  EXPECT_NE(read.error.find("too many values"), std::string::npos);
}

TEST(BinaryPlist, DeepChainIsRefused) {
  std::vector<std::string> objects;
  for (int i = 0; i < 100; ++i) objects.push_back(arrayOf({i + 1}));
  objects.push_back("\x51x");
  EXPECT_FALSE(readPropertyList(binaryPlist(objects)));
}

TEST(BinaryPlist, BadOffsetsAndReferencesAreRefused) {
  std::string list = binaryPlist({arrayOf({1}), "\x51x"});
  EXPECT_TRUE(readPropertyList(list));
  for (std::size_t n = 8; n < list.size(); ++n) EXPECT_FALSE(readPropertyList(list.substr(0, n)));
  EXPECT_FALSE(readPropertyList(binaryPlist({arrayOf({7}), "\x51x"}))) << "reference past the objects";
  std::string badTop = list;
  badTop[badTop.size() - 9] = 5;  // top object 5 of 2
  EXPECT_FALSE(readPropertyList(badTop));
  std::string longString = binaryPlist({std::string("\x5F\x10\xF0x", 4)});
  EXPECT_FALSE(readPropertyList(longString)) << "string longer than the file";
}

TEST(XmlPlist, DeepNestingIsRefusedBeforeParsing) {
  std::string xml = "<?xml version=\"1.0\"?><plist version=\"1.0\">";
  for (int i = 0; i < 5000; ++i) xml += "<array>";
  for (int i = 0; i < 5000; ++i) xml += "</array>";
  xml += "</plist>";
  const auto read = readPropertyList(xml);
  ASSERT_FALSE(read);
  EXPECT_NE(read.error.find("too deep"), std::string::npos);
}

TEST(XmlPlist, ScalarsReadAsText) {
  const auto read = readPropertyList(
      "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
      "<key>i</key><integer>-12</integer><key>r</key><real>2.5</real>"
      "<key>t</key><true/><key>e</key><string></string><key>a</key><array/>"
      "<key>d</key><date>2001-01-02T00:00:00Z</date></dict></plist>");
  ASSERT_TRUE(read) << read.error;
  const auto& dict = *read.value->dict();
  EXPECT_EQ(*dict.at("i").string(), "-12");
  EXPECT_EQ(*dict.at("r").string(), "2.5");
  EXPECT_EQ(*dict.at("t").string(), "1");
  EXPECT_EQ(*dict.at("e").string(), "");
  EXPECT_EQ(*dict.at("d").string(), "2001-01-02T00:00:00Z");
  EXPECT_NE(dict.at("a").array(), nullptr);
}

TEST(XmlPlist, DamagedXmlGivesAnError) {
  EXPECT_FALSE(readPropertyList("<?xml version=\"1.0\"?><plist><dict><key>a</key>"));
  EXPECT_FALSE(readPropertyList("<plist><dict><key>a</key><string>b</dict></plist>"));
}

}  // namespace

namespace {

// libplist asserts (and so aborts the program) on a NUL inside a key, and
// its copying string accessor on a NUL inside a string.
TEST(PlistReaderRegression, NulInsideXmlIsRefusedNotAborted) {
  const std::string raw =
      std::string("<?xml version=\"1.0\"?><plist><dict><key>a\0b</key><string>c\0d</string></dict></plist>", 80);
  EXPECT_FALSE(readPropertyList(raw));
  EXPECT_FALSE(readPropertyList("<plist><dict><key>a&#0;b</key><string>c</string></dict></plist>"));
  EXPECT_FALSE(readPropertyList("<plist><dict><key>a&#x0000;b</key><string>c</string></dict></plist>"));
  EXPECT_FALSE(readPropertyList("<plist><dict><key>a</key><string>&#x100000000;</string></dict></plist>"));
  const auto ok = readPropertyList("<plist><dict><key>a</key><string>&#233;&#xe9;</string></dict></plist>");
  ASSERT_TRUE(ok) << ok.error;
  EXPECT_EQ(*ok.value->dict()->at("a").string(), "\xC3\xA9\xC3\xA9");
}

TEST(PlistReaderRegression, NulInBinaryTextIsRefused) {
  const std::string dict = std::string("\xD1\x01\x02", 3);
  EXPECT_FALSE(readPropertyList(binaryPlist({dict, std::string("\x53k\0k", 4), "\x51v"})));
  EXPECT_FALSE(readPropertyList(binaryPlist({dict, "\x51k", std::string("\x53v\0v", 4)})));
  EXPECT_FALSE(readPropertyList(binaryPlist({dict, "\x51k", std::string("\x61\0\0", 3)})));
  EXPECT_TRUE(readPropertyList(binaryPlist({dict, "\x51k", std::string("\x61\0v", 3)})));
}

}  // namespace
