/*
 * Checks how the basic obligation is looked up in a schedule table from the adjusted combined
 * income and the number of children. withChildren builds a case record with that income and a
 * given number of named children. The tests pass it to calculateBasicObligationIncome along with
 * either the shipped table or a table read from text or a file, and collect any alerts through
 * RecordingAlerts. They cover rounding income up to the table's 50-dollar steps, extending the
 * table above its 30000 row, counting children, malformed tables, and the messages
 * Schedule::problemWith gives for files the engine cannot use.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "worksheet/Format.h"
#include "worksheet/Resources.h"
#include "TempDir.h"
#include "WorksheetSupport.h"
#include "worksheet/Worksheet.h"

namespace worksheet {
namespace {

using test::makeRecord;
using test::RecordingAlerts;

using test::shipped;

// Fills the first children child-name fields with a non-blank name so the count found equals
// children. The value indexes kChildNameFields directly, so it must stay within that array.
CaseRecord withChildren(const char* adjustedCombined, int children) {
  CaseRecord r = makeRecord({{Field::adjustedCombinedIncome, adjustedCombined}});
  for (int i = 0; i < children; ++i) r[kChildNameFields[static_cast<std::size_t>(i)]] = "Child";
  return r;
}

struct LookupCase {
  const char* income;
  int children;
  float expected;
};

// Expected values: the shipped 2022 schedule (1250 -> 1300 etc. by rounding up to
// the next 50), and above 30000 the top row's ratio applied to the rounded income.
const LookupCase kLookupCases[] = {
    {"0", 1, 74.0f},     // below the table: looked up as 1250
    {"-800", 6, 84.0f},  // negative income too
    {"1250", 1, 74.0f},
    {"1251", 1, 109.0f},  // rounds up to 1300
    {"1300", 1, 109.0f},
    {"5000", 6, 2189.0f},
    {"15000", 3, 3454.0f},
    {"29999", 1, 3163.0f},  // rounds up to the 30000 row
    {"30000", 1, 3163.0f},
    {"30000", 6, 7020.0f},
    {"30001", 1, static_cast<float>(30050.0 * (3163.0 / 30000.0))},  // 3168.27
    {"30001", 6, static_cast<float>(30050.0 * (7020.0 / 30000.0))},  // 7031.7
};

// Names each case in test output by its income and number of children.
void PrintTo(const LookupCase& c, std::ostream* os) { *os << c.income << " with " << c.children << " children"; }

class ScheduleLookup : public ::testing::TestWithParam<LookupCase> {};

// A valid lookup must also leave the alert list empty; the no-children case alerts and is tested
// on its own.
TEST_P(ScheduleLookup, GivesTheBasicObligation) {
  const LookupCase& c = GetParam();
  RecordingAlerts alerts;
  EXPECT_EQ(calculateBasicObligationIncome(withChildren(c.income, c.children), shipped(), alerts), c.expected);
  EXPECT_TRUE(alerts.alerts.empty());
}

INSTANTIATE_TEST_SUITE_P(Shipped, ScheduleLookup, ::testing::ValuesIn(kLookupCases));

// Above 30000 the income is rounded up to 30050 and scaled by the top row's ratio. For one child
// that is 30050 × 3163 / 30000 ≈ 3168.27, which format0f prints as "3168", just above the top
// row's 3163.
TEST(ScheduleAboveTable, ContinuesTheTableInsteadOfJumping) {
  RecordingAlerts alerts;
  for (int n = 1; n <= 6; ++n) {
    const float top = calculateBasicObligationIncome(withChildren("30000", n), shipped(), alerts);
    const float above = calculateBasicObligationIncome(withChildren("30001", n), shipped(), alerts);
    EXPECT_GT(above, top) << n << " children";
    EXPECT_LT(above, top * 1.002f) << n << " children";  // 50 more dollars of income: about 0.17 % more
  }
  EXPECT_EQ(format0f(calculateBasicObligationIncome(withChildren("30001", 1), shipped(), alerts)), "3168");
}

// With no child named, the lookup raises exactly one warning and returns 0 instead of an amount
// for the income.
TEST(ScheduleChildren, NoChildNameAlertsAndGivesZero) {
  RecordingAlerts alerts;
  EXPECT_EQ(calculateBasicObligationIncome(withChildren("50000", 0), shipped(), alerts), 0.0f);
  ASSERT_EQ(alerts.alerts.size(), 1u);
  EXPECT_EQ(alerts.alerts[0], (test::RecordedAlert{"Warning", "Please enter your children detail.", "OK"}));
}

// Names count wherever they sit among the six fields, not just up to the first gap, and whitespace
// alone counts as blank. Ann and Bo give 2, and the padded " Cy " then makes 3.
TEST(ScheduleChildren, CountsNonBlankNamesWithGaps) {
  CaseRecord r = makeRecord({{Field::txtFldChild1, "Ann"},
                             {Field::txtFldChild2, ""},
                             {Field::txtFldChild3, "  "},
                             {Field::txtFldChild4, "Bo"},
                             {Field::txtFldChild5, "\n\t"},
                             {Field::txtFldChild6, "\xC2\xA0"}});  // a no-break space alone is blank
  EXPECT_EQ(findNumberOfChild(r), 2);
  r[Field::txtFldChild6] = " Cy ";
  EXPECT_EQ(findNumberOfChild(r), 3);
}

struct TableCase {
  const char* name;
  const char* table;
  const char* income;
  int children;
  float expected;
};

// These rows pin the text parser. CRLF line ends still parse, and a heading row or blank lines are
// skipped. When rows are duplicated, the first one is used. A row too short for the number of
// children, a missing row and an empty table each give 0. With no 30000 row, an income above the
// table also gives 0 instead of extending it.
const TableCase kTableCases[] = {
    {"carriage return ends the last field", "1250,1,2,3,4,5,6\r\n1300,7,8,9,10,11,12\r\n", "1300", 6, 12.0f},
    {"heading and empty lines are skipped", "income,c1\n\n1300,7,8,9,10,11,12\n", "1300", 2, 8.0f},
    {"first matching row wins", "1300,7,8,9,10,11,12\n1300,70,80,90,100,110,120\n", "1300", 1, 7.0f},
    {"row with too few fields gives 0", "1300,7,8\n", "1300", 3, 0.0f},
    {"no row for the income gives 0", "1250,1,2,3,4,5,6\n", "1300", 1, 0.0f},
    {"empty table gives 0", "", "1300", 1, 0.0f},
    {"no top row: nothing above the table", "1250,1,2,3,4,5,6\n", "40000", 1, 0.0f},
};

TEST(ScheduleTable, MalformedAndOddTables) {
  for (const TableCase& c : kTableCases) {
    RecordingAlerts alerts;
    const Schedule s = Schedule::fromText(c.table);
    EXPECT_EQ(calculateBasicObligationIncome(withChildren(c.income, c.children), s, alerts), c.expected) << c.name;
  }
}

// A file that cannot be opened yields an empty schedule rather than an error, and lookups against
// it give 0 without any alert.
TEST(ScheduleTable, MissingFileIsAnEmptyTable) {
  RecordingAlerts alerts;
  const Schedule s = Schedule::fromFile("/nonexistent/mdtables2010decrypted.txt");
  EXPECT_TRUE(s.empty());
  EXPECT_EQ(calculateBasicObligationIncome(withChildren("5000", 1), s, alerts), 0.0f);
  EXPECT_TRUE(alerts.alerts.empty());
}

TEST(ScheduleTable, ShippedTableHasEveryRowAndIsFoundAsAResource) {
  RecordingAlerts alerts;
  // Every 50-dollar step from 1250 to 30000 must give a positive amount for one child, so a
  // missing row in the shipped table would show here.
  for (int income = 1250; income <= 30000; income += 50) {
    const float b = calculateBasicObligationIncome(withChildren(std::to_string(income).c_str(), 1), shipped(), alerts);
    EXPECT_GT(b, 0.0f) << income;
  }
  // The last argument 1 makes setenv replace any existing value, so the lookups below see the
  // resource directory fixed at build time.
  setenv("TESK_RESOURCE_DIR", TESK_TEST_RESOURCE_DIR, 1);
  EXPECT_FALSE(resourcePath("mdtables2010decrypted", "txt").empty());
  EXPECT_FALSE(Schedule::standard().empty());
}

// A table the engine cannot use leaves every order at $0, so the program
// must be able to say why: each cause in its own words.
TEST(ScheduleProblem, SaysWhyATableGivesNoRows) {
  // Sets up one file state per case: an empty file, text with no numbers, a table lacking the
  // 30000 row, and a directory in place of a file; the missing path is never created.
  TempDir dir;
  std::ofstream(dir.path() / "empty.txt");
  std::ofstream(dir.path() / "words.txt") << "not a schedule\n";
  std::ofstream(dir.path() / "good.txt") << "5000,1,2,3,4,5,6\n30000,7,8,9,10,11,12\n";
  std::ofstream(dir.path() / "short.txt") << "5000,1,2,3,4,5,6\n";
  std::filesystem::create_directory(dir.path() / "folder.txt");
  const struct {
    std::filesystem::path path;
    std::string says;
  } cases[] = {
      {"", "The schedule table \"mdtables2010decrypted.txt\" was not found in the resources."},
      {dir.path() / "missing.txt", "could not be read: "},
      {dir.path() / "folder.txt", "could not be read: "},
      {dir.path() / "empty.txt",
       "is not a schedule of basic obligations: it has no row for an income of $30,000 a month."},
      {dir.path() / "words.txt", "is not a schedule of basic obligations"},
      {dir.path() / "short.txt", "is not a schedule of basic obligations"},
  };
  // Only a fragment of each message is checked, because the text after "could not be read: "
  // varies with the cause. An empty path asks for the table among the resources and reports it as
  // not found by name.
  for (const auto& c : cases) {
    const std::string problem = Schedule::problemWith(c.path);
    EXPECT_NE(problem.find(c.says), std::string::npos) << c.path << ": " << problem;
  }
  // An empty message means the file is usable; good.txt passes because it has a row for 30000.
  EXPECT_EQ(Schedule::problemWith(dir.path() / "good.txt"), "");
  EXPECT_EQ(Schedule::problemWith(std::filesystem::path(TESK_TEST_RESOURCE_DIR) / "mdtables2010decrypted.txt"), "");
}

}  // namespace
}  // namespace worksheet
