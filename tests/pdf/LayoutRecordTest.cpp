// The layout language: how records are read, what each command draws, and
// the encipherer's checks.

#include <gtest/gtest.h>

#include <cctype>
#include <map>

#include "pdf/LayoutRecord.h"
#include "pdf/LayoutRunner.h"
#include "RecordingSurface.h"

namespace {

using testsupport::RecordingSurface;
using Calls = std::vector<std::string>;

struct FieldsCase {
  const wchar_t* record;
  std::vector<std::wstring> fields;
};

// The reader's rules: quotes delimit, commas separate, text outside quotes is
// ignored, reading stops at an unclosed quote or a field without a comma after it.
TEST(LayoutFields, ReaderQuirks) {
  const FieldsCase cases[] = {
      {L"\"G\",\"1\",\"2\",\"3\",\"4\"", {L"G", L"1", L"2", L"3", L"4"}},
      {L"\"TB\",\"\",\"a, b\"", {L"TB", L"", L"a, b"}},
      {L"junk \"T\" more , x \"5\"", {L"T", L"5"}},
      {L"\"T\" \"5\"", {L"T"}},                   // no comma after the first field: stop
      {L"\"T\" \"5\",\"6\"", {L"T", L"6"}},       // the next comma is after "5": "5" is skipped
      {L"\"T\",\"5\",\"unclosed", {L"T", L"5"}},  // no closing quote: stop
      {L"no quotes at all", {}},
      {L"", {}},
  };
  for (const FieldsCase& c : cases) EXPECT_EQ(pdf::readLayoutFields(c.record), c.fields) << pdf::toUtf8(c.record);
}

TEST(LayoutFields, NumbersAreReadFromTheStart) {
  const std::pair<const wchar_t*, double> cases[] = {{L"12", 12},     {L"  12.5pt", 12.5}, {L"-3", -3}, {L"+4", 4},
                                                     {L"1.2.3", 1.2}, {L".5", 0.5},        {L"abc", 0}, {L"", 0}};
  for (const auto& [field, value] : cases) EXPECT_DOUBLE_EQ(pdf::layoutNumber(field), value) << pdf::toUtf8(field);
}

Calls run(const std::wstring& record, const std::map<std::wstring, std::wstring>& values = {}) {
  RecordingSurface surface;
  pdf::runLayoutRecord(pdf::readLayoutFields(record), surface, [&](const std::wstring& key) {
    const auto found = values.find(key);
    return found == values.end() ? std::wstring() : found->second;
  });
  return surface.calls;
}

struct CommandCase {
  const char* what;
  const wchar_t* record;
  Calls calls;
};

// RecordingSurface measures 0.5 em per character, so "abcd" at 10 pt is 20 wide.
const CommandCase kCommandCases[] = {
    {"page", L"\"BPG\"", {"addPage"}},
    {"line", L"\"G\",\"10\",\"20\",\"30\",\"40\"", {"line 10 20 30 40"}},
    {"box from corners", L"\"B\",\"10\",\"20\",\"110\",\"70\"", {"rect 10 20 100 50"}},
    {"T is always 12 pt regular and keeps trailing blanks",
     L"\"T\",\"10\",\"20\",\"Hello  \",\"40\",\"b\",\"\",\"br\"",
     {"font Arial regular 12", "text 10 20 [Hello  ]"}},
    {"TB literal loses trailing white space",
     L"\"TB\",\"10\",\"20\",\"\",\"abcd \t\",\"10\",\"\",\"\",\"\",\"\"",
     {"font Arial regular 10", "text 10 20 [abcd]"}},
    {"b is bold",
     L"\"TB\",\"10\",\"20\",\"\",\"abcd\",\"10\",\"b\",\"\",\"\",\"\"",
     {"font Arial bold 10", "text 10 20 [abcd]"}},
    {"b with a blank is not bold",
     L"\"TB\",\"10\",\"20\",\"\",\"abcd\",\"10\",\"b \",\"\",\"\",\"\"",
     {"font Arial regular 10", "text 10 20 [abcd]"}},
    {"bc centres",
     L"\"TB\",\"100\",\"20\",\"\",\"abcd\",\"10\",\"\",\"\",\"bc\",\"\"",
     {"font Arial regular 10", "text 90 20 [abcd]"}},
    {"br with a trailing tab right-aligns",
     L"\"DT\",\"100\",\"20\",\"\",\"abcd\",\"10\",\"\",\"\",\"br\t \",\"\"",
     {"font Arial regular 10", "text 80 20 [abcd]"}},
    {"br with a leading blank is left-aligned",
     L"\"TB\",\"100\",\"20\",\"\",\"abcd\",\"10\",\"\",\"\",\" br\",\"\"",
     {"font Arial regular 10", "text 100 20 [abcd]"}},
    {"value by key, not trimmed",
     L"\"DT\",\"100\",\"20\",\"\",\"ignored\",\"10\",\"\",\"\",\"\",\"d\",\"name\"",
     {"font Arial regular 10", "text 100 20 [Ann  ]"}},
    {"absent key draws empty text where x is",
     L"\"DT\",\"100\",\"20\",\"\",\"\",\"10\",\"\",\"\",\"br\",\"d\",\"nope\"",
     {"font Arial regular 10", "text 100 20 []"}},
    {"comments become a paragraph, breaks kept",
     L"\"TB\",\"40\",\"600\",\"\",\"\",\"9\",\"\",\"\",\"\",\"d\",\"comments\"",
     {"font Arial regular 9", "moveTo 40 600", "multiCell 0 9 [one\r\ntwo]"}},
    {"unknown command", L"\"X\",\"1\",\"2\",\"3\",\"4\"", {}},
    {"lower-case command", L"\"tb\",\"1\",\"2\",\"\",\"a\",\"10\",\"\",\"\",\"\",\"\"", {}},
    {"line lacking a field", L"\"G\",\"1\",\"2\",\"3\"", {}},
    {"text lacking its alignment", L"\"TB\",\"1\",\"2\",\"\",\"a\",\"10\",\"\",\"\"", {}},
    {"value lacking its key", L"\"DT\",\"1\",\"2\",\"\",\"a\",\"10\",\"\",\"\",\"\",\"d\"", {}},
};

void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.what; }

class LayoutCommand : public testing::TestWithParam<CommandCase> {};

TEST_P(LayoutCommand, Draws) {
  const CommandCase& c = GetParam();
  EXPECT_EQ(run(c.record, {{L"name", L"Ann  "}, {L"comments", L"one\r\ntwo"}}), c.calls);
}

INSTANTIATE_TEST_SUITE_P(Records, LayoutCommand, testing::ValuesIn(kCommandCases),
                         [](const testing::TestParamInfo<CommandCase>& info) {
                           std::string name;
                           for (const char* c = info.param.what; *c; ++c) name += std::isalnum(*c) ? *c : '_';
                           return name;
                         });

TEST(LayoutCommand, TwoPageBreaksInARowLeaveAnEmptyPage) {
  RecordingSurface surface;
  for (const wchar_t* record : {L"\"BPG\"", L"\"BPG\""}) {
    pdf::runLayoutRecord(pdf::readLayoutFields(record), surface, [](const std::wstring&) { return L""; });
  }
  EXPECT_EQ(surface.calls, (Calls{"addPage", "addPage"}));
}

// Field 7 holds the room a value has: a long name is set smaller, and one
// too long even at the smallest size is cut short with an ellipsis.
TEST(LayoutFit, LongValuesShrinkThenGetCutShort) {
  const std::wstring record = L"\"DT\",\"300\",\"20\",\"\",\"\",\"10\",\"\",\"100\",\"br\",\"d\",\"name\"";
  // 20 characters at 10 pt are 100 wide: they fit as they are.
  EXPECT_EQ(run(record, {{L"name", std::wstring(20, L'n')}}),
            (Calls{"font Arial regular 10", "text 200 20 [" + std::string(20, 'n') + "]"}));
  // 25 characters: 125 wide at 10 pt, 100 at 8 pt.
  EXPECT_EQ(run(record, {{L"name", std::wstring(25, L'n')}}),
            (Calls{"font Arial regular 10", "font Arial regular 8", "text 200 20 [" + std::string(25, 'n') + "]"}));
  // 60 characters would need 3.33 pt; at the smallest size (6 pt, 3 wide each)
  // 32 characters and the ellipsis fill the 100 points.
  const Calls cut = run(record, {{L"name", std::wstring(60, L'n')}});
  ASSERT_EQ(cut.size(), 3u);
  EXPECT_EQ(cut[1], "font Arial regular 6");
  EXPECT_EQ(cut[2], "text 201 20 [" + std::string(32, 'n') + "\u2026]");
}

// Field 11 gives the room above the baseline: a value too long for one line
// goes over more, the last on the record's baseline, each line aligned alone.
TEST(LayoutFit, AValueWithRoomAboveGoesOverMoreLines) {
  const std::wstring record = L"\"DT\",\"300\",\"100\",\"\",\"\",\"10\",\"\",\"100\",\"br\",\"d\",\"name\",\"30\"";
  // 29 characters: 145 wide at 10 pt; one line would need 6.89 pt, while two
  // lines (11.5 pt apart, 30 points of room) hold it at 10 pt.
  EXPECT_EQ(run(record, {{L"name", L"aaaa bbbb cccc dddd eeee ffff"}}),
            (Calls{"font Arial regular 10", "text 205 88.5 [aaaa bbbb cccc dddd]", "text 255 100 [eeee ffff]"}));
  // The same record without field 11 keeps one line.
  const std::wstring oneLine = L"\"DT\",\"300\",\"100\",\"\",\"\",\"10\",\"\",\"100\",\"br\",\"d\",\"name\"";
  EXPECT_EQ(
      run(oneLine, {{L"name", L"aaaa bbbb cccc dddd eeee ffff"}}),
      (Calls{"font Arial regular 10", "font Arial regular 6.89", "text 200.095 100 [aaaa bbbb cccc dddd eeee ffff]"}));
}

// Field 12 gives the room below the baseline instead: the first line stays
// on the record's baseline, beside its label, and the others go down.
TEST(LayoutFit, AValueWithRoomBelowGoesDownOverMoreLines) {
  const std::wstring record = L"\"DT\",\"300\",\"100\",\"\",\"\",\"10\",\"\",\"100\",\"br\",\"d\",\"name\",\"\",\"14\"";
  EXPECT_EQ(run(record, {{L"name", L"aaaa bbbb cccc dddd eeee ffff"}}),
            (Calls{"font Arial regular 10", "text 205 100 [aaaa bbbb cccc dddd]", "text 255 111.5 [eeee ffff]"}));
  // A short value keeps to its one line on the baseline.
  EXPECT_EQ(run(record, {{L"name", L"aaaa"}}), (Calls{"font Arial regular 10", "text 280 100 [aaaa]"}));
}

struct CheckCase {
  const wchar_t* record;
  const char* problem;  // nullptr: the record is good
};

TEST(LayoutCheck, RefusesWhatWouldDrawWrongly) {
  const CheckCase cases[] = {
      {L"\"BPG\"", nullptr},
      {L"\"G\",\"40\",\"100\",\"572\",\"100\"", nullptr},
      {L"\"DT\",\"306\",\"50\",\"\",\"\",\"12\",\"b\",\"532\",\"bc\",\"d\",\"court\"", nullptr},
      {L"\"DT\",\"306\",\"50\",\"\",\"\",\"12\",\"\",\"\",\"br\",\"d\",\"line4_ca\"", nullptr},
      {L"\"TB\",\"40\",\"50\",\"\",\"Line 4 × 1.5\",\"9\",\"\",\"\",\"\",\"\"", nullptr},
      {L"", "no quoted field"},
      {L"\"Q\"", "unknown command \"Q\""},
      {L"\"G\",\"40\",\"100\",\"572\"", "command G needs 5 fields, has 4"},
      {L"\"B\",\"40\",\"100\",\"700\",\"100\"", "field 3 lies off the page"},
      {L"\"G\",\"40\",\"-1\",\"572\",\"100\"", "field 2 lies off the page"},
      {L"\"G\",\"40\",\"1O0\",\"572\",\"100\"", "field 2 is not a number"},
      {L"\"TB\",\"40\",\"50\",\"\",\"x\",\"0\",\"\",\"\",\"\",\"\"", "field 5 (size) is not a font size"},
      {L"\"TB\",\"40\",\"50\",\"\",\"x\",\"9\",\"bold\",\"\",\"\",\"\"", "field 6 (weight) must be empty or \"b\""},
      {L"\"TB\",\"40\",\"50\",\"\",\"x\",\"9\",\"\",\"wide\",\"\",\"\"",
       "field 7 (fit width) must be empty or a positive number"},
      {L"\"TB\",\"40\",\"50\",\"\",\"x\",\"9\",\"\",\"\",\"right\",\"\"",
       "field 8 (alignment) must be empty, \"bc\" or \"br\""},
      {L"\"TB\",\"40\",\"50\",\"\",\"x\",\"9\",\"\",\"\",\"\",\"s\"", "field 9 (source) must be empty or \"d\""},
      {L"\"DT\",\"40\",\"50\",\"\",\"\",\"9\",\"\",\"\",\"\",\"d\"", "command DT needs 11 fields, has 10"},
      {L"\"DT\",\"40\",\"50\",\"\",\"\",\"9\",\"\",\"\",\"\",\"d\",\"line15_m\"", "unknown value key \"line15_m\""},
      {L"\"DT\",\"40\",\"86\",\"\",\"\",\"11\",\"\",\"290\",\"\",\"d\",\"plaintiff\",\"28\"", nullptr},
      {L"\"DT\",\"40\",\"86\",\"\",\"\",\"11\",\"\",\"290\",\"\",\"d\",\"plaintiff\",\"\"", nullptr},
      {L"\"TB\",\"40\",\"86\",\"\",\"x\",\"11\",\"\",\"290\",\"\",\"\",\"\",\"28\"", nullptr},
      {L"\"DT\",\"40\",\"86\",\"\",\"\",\"11\",\"\",\"290\",\"\",\"d\",\"plaintiff\",\"tall\"",
       "field 11 (fit height) must be empty or a positive number"},
      {L"\"DT\",\"40\",\"86\",\"\",\"\",\"11\",\"\",\"290\",\"\",\"d\",\"plaintiff\",\"0\"",
       "field 11 (fit height) must be empty or a positive number"},
      {L"\"DT\",\"40\",\"86\",\"\",\"\",\"11\",\"\",\"\",\"\",\"d\",\"plaintiff\",\"28\"",
       "field 11 (fit height) needs a fit width in field 7"},
      {L"\"DT\",\"46\",\"81\",\"\",\"\",\"11\",\"\",\"280\",\"\",\"d\",\"plaintiff\",\"\",\"17\"", nullptr},
      {L"\"DT\",\"46\",\"81\",\"\",\"\",\"11\",\"\",\"280\",\"\",\"d\",\"plaintiff\",\"\",\"-17\"",
       "field 12 (fit depth) must be empty or a positive number"},
      {L"\"DT\",\"46\",\"81\",\"\",\"\",\"11\",\"\",\"\",\"\",\"d\",\"plaintiff\",\"\",\"17\"",
       "field 12 (fit depth) needs a fit width in field 7"},
      {L"\"DT\",\"46\",\"81\",\"\",\"\",\"11\",\"\",\"280\",\"\",\"d\",\"plaintiff\",\"20\",\"17\"",
       "field 12 (fit depth) and field 11 (fit height) exclude each other"},
  };
  for (const CheckCase& c : cases) {
    const auto problem = pdf::checkLayoutRecord(c.record);
    if (c.problem) {
      EXPECT_EQ(problem.value_or("(accepted)"), c.problem) << pdf::toUtf8(c.record);
    } else {
      EXPECT_FALSE(problem.has_value()) << pdf::toUtf8(c.record) << ": " << *problem;
    }
  }
  const std::wstring longest =
      L"\"TB\",\"40\",\"50\",\"\",\"" + std::wstring(139, L'x') + L"\",\"9\",\"\",\"\",\"\",\"\"";
  EXPECT_EQ(pdf::toUtf8(longest).size(), pdf::kMaxLayoutRecordBytes);
  EXPECT_FALSE(pdf::checkLayoutRecord(longest).has_value());
  EXPECT_EQ(pdf::checkLayoutRecord(L"\"TB\",\"40\",\"50\",\"\",\"" + std::wstring(140, L'x') +
                                   L"\",\"9\",\"\",\"\",\"\",\"\""),
            "record longer than 175 bytes");
}

}  // namespace
