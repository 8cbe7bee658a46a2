/*
 * Tests the casefile property-list writer and reader only through their public functions. The
 * writer tests check old-style quoting, key order by UTF-16 code unit with an optional leading
 * top-level key, and the indented layout. The reader tests feed old-style text, XML and hand-built
 * binary lists to readPropertyList, which picks the format itself. Each test then checks either
 * the resulting value tree, or that the result is false with a non-empty error. Depth, byte and
 * value limits come from PlistLimits, whose defaults the tests read rather than hard-code. Binary
 * inputs come from helpers here that use one-byte offsets and references.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "casefile/PropertyList.h"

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
  // UTF-8 input handed to quoteOldStyleString.
  const char* text;
  // Exact expected output, including any surrounding quotes, compared byte for byte.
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

// Stateless fixture; each row of kQuoteCases runs both the exact-output check and the round-trip
// check.
class QuoteTest : public testing::TestWithParam<QuoteCase> {};

// A byte-for-byte comparison, so even the hex case inside a \U escape (lowercase, as in \U00e9) is
// part of the contract.
TEST_P(QuoteTest, WritesTheStringAsTheFormatSays) {
  EXPECT_EQ(quoteOldStyleString(GetParam().text), GetParam().written);
}

// The round trip proves the reader undoes every escape the writer emits, including a \U surrogate
// pair read back as one four-byte UTF-8 character.
TEST_P(QuoteTest, ReadsBackWhatItWrote) {
  // The quoted text is placed as the value of a one-entry dictionary, so it is parsed in value
  // position with the reader's full grammar around it.
  const std::string text = "{\n    k = " + quoteOldStyleString(GetParam().text) + ";\n}";
  const auto read = readOldStylePropertyList(text);
  // Streaming read.error into the failure message shows why the round trip broke.
  ASSERT_TRUE(read) << read.error;
  // The dict and string accessors are dereferenced unchecked; the assertion above ends the test
  // first if reading failed.
  EXPECT_EQ(*read.value->dict()->at("k").string(), GetParam().text);
}

// One test instance per row; instances are named by index, not by text.
INSTANTIATE_TEST_SUITE_P(Strings, QuoteTest, testing::ValuesIn(kQuoteCases));

// Keys are written in UTF-16 code-unit order, so "Zeta" precedes "add_expens_fther" (uppercase
// units are smaller) and "103" precedes "12" (unit by unit, not numerically). A nested map follows
// " = " plus four spaces of indent, its entries are indented eight spaces and its closing brace
// four. An empty map still takes an opening and a closing line.
TEST(PlistWriter, DictionaryLayoutWithNestedAndEmptyMaps) {
  // Numeric-looking keys chosen so that numeric order and code-unit order disagree.
  PlistDict notes{{"103", PlistValue("Overtime")}, {"12", PlistValue("")}};
  PlistDict record{
      {"country", PlistValue("Montgomery County, Maryland")},
      {"commentNote", PlistValue(notes)},
      {"footerNote", PlistValue(PlistDict{})},
      {"add_expens_fther", PlistValue("")},
      {"teskcalFromValue", PlistValue("teskcalFromValue")},
      {"Zeta", PlistValue("1")},
  };
  // Values that are only ASCII letters and digits stay bare; the comma, space, underscore and
  // empty values are quoted.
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
  // With no leading key, every level is plainly sorted.
  EXPECT_EQ(writeOldStylePropertyList(PlistValue(record)), expected);
}

// A leading key moves only that top-level entry; nested maps and the other
// entries keep the sorted order, and a key the list lacks changes nothing.
TEST(PlistWriter, LeadingKeyComesFirstAndTheRestStaySorted) {
  // "marker" appears both as a top-level key and as a key inside the nested map, to show the
  // leading key affects the top level only.
  const PlistDict record{
      {"b", PlistValue(PlistDict{{"z", PlistValue("1")}, {"marker", PlistValue("2")}})},
      {"marker", PlistValue("marker")},
      {"a", PlistValue("3")},
  };
  // Top level becomes marker, then a and b in sorted order; inside b, "marker" still sorts before
  // "z" by the ordinary rule, not by the leading key.
  EXPECT_EQ(writeOldStylePropertyList(PlistValue(record), "marker"),
            "{\n    marker = marker;\n    a = 3;\n    b =     {\n        marker = 2;\n        z = 1;\n    };\n}");
  // A leading key absent from the dictionary must yield exactly the default output.
  EXPECT_EQ(writeOldStylePropertyList(PlistValue(record), "absent"), writeOldStylePropertyList(PlistValue(record)));
  // A non-dictionary top value ignores the leading key and is written as a bare string.
  EXPECT_EQ(writeOldStylePropertyList(PlistValue("marker"), "marker"), "marker");
}

// Pins the comparison to UTF-16 units, since sorting by UTF-8 bytes or code points would reverse
// these two keys.
TEST(PlistWriter, SortsKeysByUtf16CodeUnitsNotCodePoints) {
  // U+FF5E sorts after U+1F600 by code point, before it by UTF-16 unit
  // (0xFF5E > 0xD83D).
  PlistDict dict{{"\xEF\xBD\x9E", PlistValue("a")}, {"\xF0\x9F\x98\x80", PlistValue("b")}};
  // Both keys fall outside the bare set, so each is quoted with \U escapes; the surrogate-pair key
  // comes first.
  EXPECT_EQ(writeOldStylePropertyList(PlistValue(dict)), "{\n    \"\\Ud83d\\Ude00\" = b;\n    \"\\Uff5e\" = a;\n}");
  // Checked both ways so utf16Less is seen to be a strict order, not one that is true for both
  // arguments.
  EXPECT_TRUE(casefile::utf16Less("\xF0\x9F\x98\x80", "\xEF\xBD\x9E"));
  EXPECT_FALSE(casefile::utf16Less("\xEF\xBD\x9E", "\xF0\x9F\x98\x80"));
  // The first units are equal, then '0' is less than '2', so "103" sorts first despite being the
  // larger number.
  EXPECT_TRUE(casefile::utf16Less("103", "12"));
  // 'Z' (0x5A) is below 'a' (0x61), so uppercase keys sort before lowercase ones.
  EXPECT_TRUE(casefile::utf16Less("Zeta", "add"));
}

// ---- reader: accepted syntax ---------------------------------------------

struct ReadCase {
  // Case name, used as the test instance name and in failure messages.
  const char* name;
  // A std::string rather than a C string, so inputs with embedded NUL bytes keep their full
  // length.
  std::string text;
  // Value tree the read must equal exactly.
  PlistValue expected;
};

// Traced examples: "\U41z" reads at most four hex digits and stops at 'z', giving "Az"; "\0101"
// reads three octal digits, \010 (8, a backspace), then a literal '1'; an unknown escape like \q
// yields the bare letter. A lone high surrogate becomes U+FFFD. "{ k; }" gives a value equal to
// its key, and top-level entries with no braces read as a dictionary. The UTF-16 case states its
// length of 18 so its NULs are kept.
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

// Lets gtest print a case by its name instead of dumping the raw text and value tree.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class ReadTest : public testing::TestWithParam<ReadCase> {};

// One entry point serves every format, so these rows also prove old-style text is recognised as
// old-style.
TEST_P(ReadTest, ReadsTheValue) {
  const auto read = readPropertyList(GetParam().text);
  ASSERT_TRUE(read) << GetParam().name << ": " << read.error;
  // Compares the whole value tree with PlistValue equality, so extra or missing entries fail.
  EXPECT_EQ(*read.value, GetParam().expected) << GetParam().name;
}

// Instances are named after each case's name, so names must be unique and made only of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(OldStyle, ReadTest, testing::ValuesIn(readCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Checks that two adjacent quoted strings are not joined into one.
TEST(PlistReader, SingleQuotedStringsFileEntry) {
  const auto read = readPropertyList("'it''s' = x;");
  // Two adjacent quoted strings are not one string: this is a key 'it'
  // followed by junk, which the strings-file reading also refuses.
  EXPECT_FALSE(read);
}

// ---- reader: refused input -------------------------------------------------

struct BadCase {
  // Instance name; see the naming rule above.
  const char* name;
  // A std::string so the NulByte and odd-length UTF-16 inputs keep their exact bytes.
  std::string text;
};

// Every row must be refused. Empty, whitespace-only and comment-only inputs hold no value at all,
// unlike "{}", which reads as an empty dictionary. The UTF-8 rows fail on a bad continuation byte
// and an overlong form, "\xFF\xFE{" is a UTF-16 marker followed by an odd byte count, and NulByte
// states its length of 6 so the NUL stays inside the text.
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

// Prints the case name on failure rather than raw bytes.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class BadReadTest : public testing::TestWithParam<BadCase> {};

// Only checks that the error is non-empty; the exact position format is pinned by
// ErrorNamesLineAndColumn.
TEST_P(BadReadTest, GivesAnErrorWithAPosition) {
  const auto read = readPropertyList(GetParam().text);
  // The result converts to false on refusal.
  EXPECT_FALSE(read);
  EXPECT_FALSE(read.error.empty());
}

// Named instances as for the accepted cases.
INSTANTIATE_TEST_SUITE_P(OldStyle, BadReadTest, testing::ValuesIn(badCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlistReader, ErrorNamesLineAndColumn) {
  const auto read = readPropertyList("{\n    a = b;\n    c = d\n}");
  ASSERT_FALSE(read);
  // The position is that of the offending token, with both line and column counted from 1.
  EXPECT_EQ(read.error, "expected ';' after a dictionary entry (line 4, column 1)");
}

// Plain recursion over 100000 openings could exhaust the stack; the reader must stop at its depth
// limit and return an error instead.
TEST(PlistReader, DeepNestingIsRefusedNotOverflowed) {
  std::string deep;
  // Unterminated as well as deep, so only refusal is checked here.
  for (int i = 0; i < 100000; ++i) deep += "{a=";
  EXPECT_FALSE(readPropertyList(deep));
  // Each '(' opens a level, so this input fails on depth before reaching its missing closers, and
  // the message is checked.
  std::string arrays(100000, '(');
  const auto read = readPropertyList(arrays);
  ASSERT_FALSE(read);
  EXPECT_NE(read.error.find("nesting too deep"), std::string::npos);
}

// The depth limit is inclusive: exactly maxDepth nested arrays read, one more is refused.
TEST(PlistReader, NestingUpToTheLimitIsRead) {
  casefile::PlistLimits limits;
  std::string text;
  // Reading the limit from a default PlistLimits keeps the test right if the default changes.
  for (int i = 0; i < limits.maxDepth; ++i) text += "(";
  for (int i = 0; i < limits.maxDepth; ++i) text += ")";
  EXPECT_TRUE(readPropertyList(text, limits));
  // One extra level around the accepted text crosses the limit.
  EXPECT_FALSE(readPropertyList("(" + text + ")", limits));
}

// Each limit is exercised alone on input that is otherwise valid.
TEST(PlistReader, OversizedInputIsRefused) {
  casefile::PlistLimits limits;
  limits.maxBytes = 64;
  // 102 bytes of input against a 64-byte cap.
  EXPECT_FALSE(readPropertyList("\"" + std::string(100, 'x') + "\"", limits));
  // Reset to the defaults so that only maxValues is lowered in the next check.
  limits = {};
  limits.maxValues = 10;
  // Twelve strings plus the array itself exceed a cap of 10 values.
  EXPECT_FALSE(readPropertyList("(a,a,a,a,a,a,a,a,a,a,a,a)", limits));
}

}  // namespace

namespace {

// A binary list built by hand: objects as raw bytes, one-byte offsets and
// references, top object 0.
std::string binaryPlist(const std::vector<std::string>& objects, unsigned char refSize = 1) {
  // Every binary list opens with the eight-byte "bplist00" header, so object offsets count from
  // the start of the file.
  std::string out = "bplist00";
  std::vector<std::size_t> offsets;
  for (const auto& object : objects) {
    // Each object's offset is its position before its bytes are appended.
    offsets.push_back(out.size());
    out += object;
  }
  // The offset table follows the last object; its position goes into the trailer.
  const std::size_t table = out.size();
  // One byte per offset, so the header, objects and table must stay under 256 bytes or offsets
  // wrap.
  for (std::size_t offset : offsets) out += static_cast<char>(offset);
  // The 32-byte trailer of the binary format: offset size, reference size, then big-endian
  // eight-byte object count, top object and offset-table position.
  std::string trailer(32, '\0');
  // Offset entries are one byte wide, matching the table written above.
  trailer[6] = 1;
  // Width of every object reference; arrayOf writes one-byte references, so callers keep the
  // default of 1.
  trailer[7] = static_cast<char>(refSize);
  // Only the low byte of the object count is set, so fewer than 256 objects fit.
  trailer[15] = static_cast<char>(objects.size());
  // Low byte of the offset-table position; the top-object field is left zero, so object 0 is the
  // root.
  trailer[31] = static_cast<char>(table);
  return out + trailer;
}

// Builds an array object holding the given object indexes as one-byte references.
std::string arrayOf(std::initializer_list<int> refs) {
  // The count is packed into the marker's low four bits, so this form holds up to 14 references.
  std::string out(1, static_cast<char>(0xA0 | refs.size()));
  for (int ref : refs) out += static_cast<char>(ref);
  return out;
}

TEST(BinaryPlist, HandBuiltListReads) {
  // { "k" = ("v") }
  const std::string dict = std::string("\xD1\x01\x02", 3);
  // Objects are 0: the dictionary, 1: "k", 2: an array of object 3, 3: "v"; the dictionary lists
  // its key references, then its value references.
  const auto read = readPropertyList(binaryPlist({dict, "\x51k", arrayOf({3}), "\x51v"}));
  ASSERT_TRUE(read) << read.error;
  EXPECT_EQ(*read.value, PlistValue(PlistDict{{"k", PlistValue(PlistArray{PlistValue("v")})}}));
}

TEST(BinaryPlist, SelfReferenceIsRefused) {
  // The root array contains itself; the reader must notice the loop instead of recursing until the
  // stack runs out.
  const auto read = readPropertyList(binaryPlist({arrayOf({0})}));
  ASSERT_FALSE(read);
  EXPECT_NE(read.error.find("refers to itself"), std::string::npos);
}

// Only 41 objects, but shared references are counted each time they are reached, so the value
// limit trips long before 2^40 copies are built.
TEST(BinaryPlist, SharedObjectsThatExpandExponentiallyAreRefused) {
  // Object i is an array holding object i+1 twice: 2^40 leaves once expanded.
  std::vector<std::string> objects;
  // Object i refers twice to object i+1; the last index, 40, is the string added below.
  for (int i = 0; i < 40; ++i) objects.push_back(arrayOf({i + 1, i + 1}));
  objects.push_back("\x51x");
  const auto read = readPropertyList(binaryPlist(objects));
  ASSERT_FALSE(read);
  EXPECT_NE(read.error.find("too many values"), std::string::npos);
}

// 101 objects, each array holding the next, with no sharing; default limits refuse the chain.
TEST(BinaryPlist, DeepChainIsRefused) {
  std::vector<std::string> objects;
  for (int i = 0; i < 100; ++i) objects.push_back(arrayOf({i + 1}));
  objects.push_back("\x51x");
  EXPECT_FALSE(readPropertyList(binaryPlist(objects)));
}

// Reading the intact list first shows that every refusal below comes from the damage, not from the
// base list.
TEST(BinaryPlist, BadOffsetsAndReferencesAreRefused) {
  std::string list = binaryPlist({arrayOf({1}), "\x51x"});
  EXPECT_TRUE(readPropertyList(list));
  // Every cut from just after the header to one byte short loses part of the trailer, so each
  // truncated prefix must be refused.
  for (std::size_t n = 8; n < list.size(); ++n) EXPECT_FALSE(readPropertyList(list.substr(0, n)));
  // Only two objects exist, so reference 7 points past the object table.
  EXPECT_FALSE(readPropertyList(binaryPlist({arrayOf({7}), "\x51x"}))) << "reference past the objects";
  std::string badTop = list;
  // size-9 is the last byte of the trailer's eight-byte top-object field.
  badTop[badTop.size() - 9] = 5;  // top object 5 of 2
  EXPECT_FALSE(readPropertyList(badTop));
  // The string object's length field claims more bytes than the whole file holds.
  std::string longString = binaryPlist({std::string("\x5F\x10\xF0x", 4)});
  EXPECT_FALSE(readPropertyList(longString)) << "string longer than the file";
}

// 5000 nested arrays; the error mentions depth, so nesting is checked before the XML parser walks
// the tree.
TEST(XmlPlist, DeepNestingIsRefusedBeforeParsing) {
  std::string xml = "<?xml version=\"1.0\"?><plist version=\"1.0\">";
  for (int i = 0; i < 5000; ++i) xml += "<array>";
  for (int i = 0; i < 5000; ++i) xml += "</array>";
  xml += "</plist>";
  const auto read = readPropertyList(xml);
  ASSERT_FALSE(read);
  EXPECT_NE(read.error.find("too deep"), std::string::npos);
}

// Every XML scalar reaches the caller as text: an integer keeps its digits, <true/> becomes "1", a
// date keeps its ISO text, and <array/> still reads as an array.
TEST(XmlPlist, ScalarsReadAsText) {
  const auto read = readPropertyList(
      "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
      "<key>i</key><integer>-12</integer><key>r</key><real>2.5</real>"
      "<key>t</key><true/><key>e</key><string></string><key>a</key><array/>"
      "<key>d</key><date>2001-01-02T00:00:00Z</date></dict></plist>");
  ASSERT_TRUE(read) << read.error;
  // The ASSERT above guarantees a value before this unchecked dereference.
  const auto& dict = *read.value->dict();
  EXPECT_EQ(*dict.at("i").string(), "-12");
  EXPECT_EQ(*dict.at("r").string(), "2.5");
  EXPECT_EQ(*dict.at("t").string(), "1");
  EXPECT_EQ(*dict.at("e").string(), "");
  EXPECT_EQ(*dict.at("d").string(), "2001-01-02T00:00:00Z");
  // A non-null array() result means the value is an array.
  EXPECT_NE(dict.at("a").array(), nullptr);
}

// A real is read by libplist only when it is one number; any other text goes
// on as it is written, for the reading rules to read and mark like any typed
// text (libplist read "4,500.00" as 4, "12abc" as 12 and "0x1p3" as 8).
TEST(XmlPlist, RealsThatAreNotOneNumberKeepTheirText) {
  // Text that is one number is rewritten in short form ("4500.00" gives "4500", "-1e3" gives
  // "-1000", ".5" gives "0.5"). Any other text is kept as written, with entities decoded ("&amp;"
  // gives "&"). <real/> reads as "0", while an empty <real></real> keeps its empty text.
  const struct {
    const char* element;
    const char* text;
  } cases[] = {
      {"<real>2.5</real>", "2.5"},
      {"<real> 4500.00 </real>", "4500"},
      {"<real>-1e3</real>", "-1000"},
      {"<real>.5</real>", "0.5"},
      {"<real/>", "0"},
      {"<real>4,500.00</real>", "4,500.00"},
      {"<real>12abc</real>", "12abc"},
      {"<real>0x1p3</real>", "0x1p3"},
      {"<real>1e</real>", "1e"},
      {"<real>nan</real>", "nan"},
      {"<real></real>", ""},
      {"<real>$4&amp;5</real>", "$4&5"},
  };
  for (const auto& c : cases) {
    const auto read = readPropertyList(std::string("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>r</key>") +
                                       c.element + "</dict></plist>");
    // ASSERT stops the loop at the first element that fails to read.
    ASSERT_TRUE(read) << c.element << ": " << read.error;
    EXPECT_EQ(*read.value->dict()->at("r").string(), c.text) << c.element;
  }
}

TEST(XmlPlist, DamagedXmlGivesAnError) {
  // The document stops inside an open dictionary.
  EXPECT_FALSE(readPropertyList("<?xml version=\"1.0\"?><plist><dict><key>a</key>"));
  // A closing </dict> arrives while <string> is still open.
  EXPECT_FALSE(readPropertyList("<plist><dict><key>a</key><string>b</dict></plist>"));
}

}  // namespace

namespace {

// libplist asserts (and so aborts the program) on a NUL inside a key, and
// its copying string accessor on a NUL inside a string.
TEST(PlistReaderRegression, NulInsideXmlIsRefusedNotAborted) {
  // The stated length of 80 keeps both NUL bytes, one in a key and one in a string.
  const std::string raw =
      std::string("<?xml version=\"1.0\"?><plist><dict><key>a\0b</key><string>c\0d</string></dict></plist>", 80);
  EXPECT_FALSE(readPropertyList(raw));
  // A decimal character reference to 0 is refused just like a literal NUL.
  EXPECT_FALSE(readPropertyList("<plist><dict><key>a&#0;b</key><string>c</string></dict></plist>"));
  // The hex spelling of the same reference is refused too.
  EXPECT_FALSE(readPropertyList("<plist><dict><key>a&#x0000;b</key><string>c</string></dict></plist>"));
  // A character reference above the Unicode range is refused.
  EXPECT_FALSE(readPropertyList("<plist><dict><key>a</key><string>&#x100000000;</string></dict></plist>"));
  // Valid decimal and hex references both decode to the UTF-8 bytes of U+00E9.
  const auto ok = readPropertyList("<plist><dict><key>a</key><string>&#233;&#xe9;</string></dict></plist>");
  ASSERT_TRUE(ok) << ok.error;
  EXPECT_EQ(*ok.value->dict()->at("a").string(), "\xC3\xA9\xC3\xA9");
}

// Binary lists must also refuse a NUL in text, whether in an ASCII key, an ASCII value or a UTF-16
// value.
TEST(PlistReaderRegression, NulInBinaryTextIsRefused) {
  const std::string dict = std::string("\xD1\x01\x02", 3);
  EXPECT_FALSE(readPropertyList(binaryPlist({dict, std::string("\x53k\0k", 4), "\x51v"})));
  EXPECT_FALSE(readPropertyList(binaryPlist({dict, "\x51k", std::string("\x53v\0v", 4)})));
  EXPECT_FALSE(readPropertyList(binaryPlist({dict, "\x51k", std::string("\x61\0\0", 3)})));
  // The same one-unit UTF-16 string with 'v' instead of a zero unit reads, so the NUL alone causes
  // the refusal above.
  EXPECT_TRUE(readPropertyList(binaryPlist({dict, "\x51k", std::string("\x61\0v", 3)})));
}

}  // namespace

namespace {

using namespace std::string_literals;

// libplist 2.2 keeps 64 bits of an integer and 32 bits of a date's seconds:
// 2^63 and more read as -9223372036854775808 or -1, and every date outside
// about 1933-2069 as 1932-12-13. The reader reads them in full.
struct ScalarCase {
  // Text inside the XML element, or the scalar's source text.
  const char* written;
  // Expected text of the single array item.
  const char* read;  // nullptr: the file is refused
};

// Wraps one element in a one-item array so that onlyItem can pick out the result.
std::string xmlArrayOf(const std::string& element) {
  return "<?xml version=\"1.0\"?><plist version=\"1.0\"><array>" + element + "</array></plist>";
}

// Gives nullopt on refusal, and "(not one string)" when the shape is wrong, so a failed comparison
// prints readable text instead of dereferencing null.
std::optional<std::string> onlyItem(const casefile::PlistReadResult& read) {
  if (!read) return std::nullopt;
  const auto* array = read.value->array();
  if (array == nullptr || array->size() != 1 || array->front().string() == nullptr) return "(not one string)";
  return *array->front().string();
}

// Integers are kept as decimal text of any size. Spaces and a '+' sign are trimmed, "-0" gives
// "0", and an empty element gives "0". Hex is converted: 0xFFFFFFFFFFFFFFFFFF is 2^72-1,
// 4722366482869645213695. Trailing letters, exponents, a bare sign or prefix, a character
// reference or an embedded comment make the whole file refused.
const ScalarCase kXmlIntegers[] = {
    {"42", "42"},
    {" +7 ", "7"},
    {"-0", "0"},
    {"007", "7"},  // decimal, as the format says (libplist took it for octal 7)
    {"", "0"},
    {"0x1F", "31"},
    {"9223372036854775807", "9223372036854775807"},
    {"9223372036854775808", "9223372036854775808"},
    {"18446744073709551615", "18446744073709551615"},
    {"99999999999999999999", "99999999999999999999"},
    {"-9223372036854775808", "-9223372036854775808"},
    {"-9223372036854775809", "-9223372036854775809"},
    {"-18446744073709551615", "-18446744073709551615"},
    {"0xFFFFFFFFFFFFFFFFFF", "4722366482869645213695"},
    {"12abc", nullptr},
    {"1e3", nullptr},
    {"-", nullptr},
    {"0x", nullptr},
    {"0x123456789012345678901234567890123", nullptr},
    {"&#52;2", nullptr},
    {"4<!-- two -->2", nullptr},
};

// Each row is read inside its own file, so one refusal does not affect the others.
TEST(XmlPlist, IntegersReadInFull) {
  for (const ScalarCase& c : kXmlIntegers) {
    const auto read = readPropertyList(xmlArrayOf(std::string("<integer>") + c.written + "</integer>"));
    if (c.read) {
      EXPECT_EQ(onlyItem(read), std::optional<std::string>(c.read)) << c.written << ": " << read.error;
    } else {
      // Refused rows must fail, and the error must mention "integer" so the user sees which
      // element is wrong.
      ASSERT_FALSE(read) << c.written;
      EXPECT_NE(read.error.find("integer"), std::string::npos) << read.error;
    }
  }
  // The self-closing form reads like the empty one.
  EXPECT_EQ(onlyItem(readPropertyList(xmlArrayOf("<integer/>"))), "0");
}

// Dates are rewritten as UTC with whole seconds: surrounding spaces are trimmed, fractional
// seconds dropped and 30 February rolls to 1 March. A date without a time, month 13, a zone offset
// or year 0000 is refused.
const ScalarCase kXmlDates[] = {
    {"2001-01-02T00:00:00Z", "2001-01-02T00:00:00Z"},
    {"1900-01-01T00:00:00Z", "1900-01-01T00:00:00Z"},
    {"1932-12-13T20:45:51Z", "1932-12-13T20:45:51Z"},
    {"2070-01-01T00:00:00Z", "2070-01-01T00:00:00Z"},
    {"2100-06-15T12:30:00Z", "2100-06-15T12:30:00Z"},
    {"0001-01-01T00:00:00Z", "0001-01-01T00:00:00Z"},
    {"9999-12-31T23:59:59Z", "9999-12-31T23:59:59Z"},
    {" 2020-02-29T23:59:59Z ", "2020-02-29T23:59:59Z"},
    {"2020-02-30T00:00:00Z", "2020-03-01T00:00:00Z"},  // runs on, as the platform's reader does
    {"2020-01-01T00:00:00.75Z", "2020-01-01T00:00:00Z"},
    {"garbage", nullptr},
    {"2020-01-01", nullptr},
    {"2020-13-01T00:00:00Z", nullptr},
    {"2020-01-01T00:00:00+05:00", nullptr},
    {"0000-12-31T00:00:00Z", nullptr},
};

// Unlike integers, refusals here check only that the read fails.
TEST(XmlPlist, DatesReadInFull) {
  for (const ScalarCase& c : kXmlDates) {
    const auto read = readPropertyList(xmlArrayOf(std::string("<date>") + c.written + "</date>"));
    if (c.read)
      EXPECT_EQ(onlyItem(read), std::optional<std::string>(c.read)) << c.written << ": " << read.error;
    else
      EXPECT_FALSE(read) << c.written;
  }
  // An empty date has no text to parse, so it is refused, whereas an empty integer reads as 0.
  EXPECT_FALSE(readPropertyList(xmlArrayOf("<date/>")));
}

// The rewriting of integers and dates must leave comments and escaped text alone: the
// commented-out integer adds nothing, "&lt;integer&gt;" stays a string, and a tag with a space
// before '>' still counts as an integer.
TEST(XmlPlist, OtherValuesAroundRewrittenScalarsAreKept) {
  const auto read = readPropertyList(
      "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>a</key><integer>18446744073709551616</integer>"
      "<!-- <integer>1</integer> --><key>b</key><string>&lt;integer&gt;</string>"
      "<key>c</key><date>1900-01-01T00:00:00Z</date><key>d</key><integer >5</integer ></dict></plist>");
  ASSERT_TRUE(read) << read.error;
  EXPECT_EQ(*read.value, PlistValue(PlistDict{{"a", PlistValue("18446744073709551616")},
                                              {"b", PlistValue("<integer>")},
                                              {"c", PlistValue("1900-01-01T00:00:00Z")},
                                              {"d", PlistValue("5")}}));
}

// Builds a byte string from int values, avoiding hex-escape concatenation issues next to letters.
std::string bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out += static_cast<char>(v);
  return out;
}

// Raw bytes of one binary object.
struct BinaryCase {
  // Placed as object 1 of a list whose root is a one-item array.
  std::string object;
  // Text onlyItem should return for the value.
  const char* read;  // nullptr: the file is refused
};

// Every row is read through the same one-item array, so each object's marker and length are tested
// in isolation; UIDs and booleans also come back as decimal text.
const BinaryCase kBinaryScalars[] = {
    {"\x10\xFF"s, "255"},
    {"\x11\xFF\xFE"s, "65534"},
    {"\x12\xFF\xFF\xFF\xFF"s, "4294967295"},
    {"\x13\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF"s, "-1"},
    {"\x13\x7F\xFF\xFF\xFF\xFF\xFF\xFF\xFF"s, "9223372036854775807"},
    // Sixteen bytes: a signed 128-bit integer, as the platform writes 2^63 and more.
    {"\x14\x00\x00\x00\x00\x00\x00\x00\x00\x80\x00\x00\x00\x00\x00\x00\x00"s, "9223372036854775808"},
    {"\x14\x00\x00\x00\x00\x00\x00\x00\x00\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF"s, "18446744073709551615"},
    {"\x14\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\x7F\xFF\xFF\xFF\xFF\xFF\xFF\xFF"s, "-9223372036854775809"},
    {"\x14\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF"s, "-1"},
    {"\x14\x80\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"s,
     "-170141183460469231731687303715884105728"},
    {"\x15\x00"s, nullptr},  // 32 bytes: no such integer
    {"\x22\x3D\xCC\xCC\xCD"s, "0.10000000149011612"},
    {"\x23\x40\x04\x00\x00\x00\x00\x00\x00"s, "2.5"},
    {"\x33\x41\x20\x00\x00\x00\x00\x00\x00"s, "2001-01-07T01:38:08Z"},
    {"\x33\xC1\xE7\xBF\x48\xE0\x00\x00\x00"s, "1900-01-01T00:00:00Z"},
    {"\x33\x41\xE0\x39\x29\x60\x00\x00\x00"s, "2070-01-01T00:00:00Z"},
    {"\x33\x41\xE7\x62\x18\xB9\x00\x00\x00"s, "2100-06-15T12:30:00Z"},
    {"\x33\xC2\x2D\x63\xC3\x7F\x00\x00\x00"s, "0001-01-01T00:00:00Z"},
    {"\x33\x42\x4D\x62\xD2\x3C\x7F\x80\x00"s, "9999-12-31T23:59:59Z"},
    {"\x33\xBF\xE0\x00\x00\x00\x00\x00\x00"s, "2000-12-31T23:59:59Z"},  // half a second before 2001
    {"\x33\x44\x00\x00\x00\x00\x00\x00\x00"s, nullptr},                 // about 10^19 seconds on
    {"\x33\x7F\xF8\x00\x00\x00\x00\x00\x00"s, nullptr},                 // not a number
    {"\x08"s, "0"},
    {"\x09"s, "1"},
    {"\x81\x01\x02"s, "258"},  // a UID
    {"\x00"s, nullptr},
    {"\x70"s, nullptr},
};

TEST(BinaryPlist, ScalarsReadInFull) {
  for (const BinaryCase& c : kBinaryScalars) {
    const std::string& object = c.object;
    // The root array refers only to object 1, the scalar under test.
    const auto read = readPropertyList(binaryPlist({arrayOf({1}), object}));
    if (c.read)
      EXPECT_EQ(onlyItem(read), std::optional<std::string>(c.read)) << c.read << ": " << read.error;
    else
      EXPECT_FALSE(read) << testing::PrintToString(object);
  }
}

TEST(BinaryPlist, StringsDataSetsAndKeys) {
  // A dictionary of two entries: keys are objects 1 and 2, values objects 3 and 4.
  const std::string dict = bytes({0xD2, 1, 2, 3, 4});
  // Keys in ASCII and UTF-16, a set read as an array, data, and an unpaired surrogate repaired.
  const auto read = readPropertyList(binaryPlist({dict, "\x51k", bytes({0x61, 0, 'u'}), bytes({0xC2, 4, 5}),
                                                  bytes({0x62, 0xD8, 0x00, 0x00, 'A'}), "\x42\x01\x02"}));
  // Object 4, the string with a repaired unpaired surrogate, is read both inside the set and as
  // the value of "u".
  ASSERT_TRUE(read) << read.error;
  EXPECT_EQ(*read.value, PlistValue(PlistDict{{"k", PlistValue(PlistArray{PlistValue("\xEF\xBF\xBD"
                                                                                     "A"),
                                                                          PlistValue(PlistData{1, 2})})},
                                              {"u", PlistValue("\xEF\xBF\xBD"
                                                               "A")}}));
  // The key reference points at an integer, and any non-text key refuses the file.
  EXPECT_FALSE(readPropertyList(binaryPlist({bytes({0xD1, 1, 2}), "\x10\x05", "\x51v"}))) << "a key that is not text";
  // A key written twice keeps its last value.
  const auto twice = readPropertyList(binaryPlist({bytes({0xD2, 1, 1, 2, 3}), "\x51k",
                                                   "\x51"
                                                   "a",
                                                   "\x51"
                                                   "b"}));
  // Duplicate keys in binary lists follow the same last-wins rule as old-style text.
  ASSERT_TRUE(twice) << twice.error;
  EXPECT_EQ(*twice.value, PlistValue(PlistDict{{"k", PlistValue("b")}}));
}

}  // namespace
