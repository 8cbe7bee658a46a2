// teskcalc-cli curve: every point is what compute gives for the case with
// that split of the overnights, in JSON and in CSV.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "ReadFile.h"
#include "RunCli.h"
#include "TempDir.h"

namespace {

using namespace clitest;

// What compute's two recommendation fields say each parent pays: a field
// below zero is a custodial parent's reimbursement, paid by that parent.
std::pair<long long, long long> paidFrom(const nlohmann::json& fields) {
  // The fields hold integers as strings; std::stoll throws on anything non-numeric, so a malformed
  // field errors the test instead of comparing.
  const long long m = std::stoll(fields["tf_mother_recomend_child_support"].get<std::string>());
  const long long f = std::stoll(fields["tf_father_recomend_child_support"].get<std::string>());
  // A negative field counts toward the other parent: m = 0, f = -120 gives the pair (120, 0), and
  // m = 538, f = 0 gives (538, 0).
  return {std::max(m, 0LL) + std::max(-f, 0LL), std::max(f, 0LL) + std::max(-m, 0LL)};
}

// The fixture with the father's overnights n and the mother's 365 - n.
std::string withSplit(const std::string& text, int n) {
  // Every match of the father's overnight assignment is rewritten, then the mother's; for n = 100
  // the file ends up holding 100 and 265. A fixture without these lines comes back unchanged,
  // which the overnight assertion further down catches.
  std::string out = std::regex_replace(text, std::regex(R"("no_of_overnight_fther" = \d+;)"),
                                       "\"no_of_overnight_fther\" = " + std::to_string(n) + ";");
  return std::regex_replace(out, std::regex(R"("no_of_overnight_mther" = \d+;)"),
                            "\"no_of_overnight_mther\" = " + std::to_string(365 - n) + ";");
}

// Each parameter pairs a fixture file name with a --guidelines value.
class CurveCommand : public ::testing::TestWithParam<std::tuple<const char*, const char*>> {};

TEST_P(CurveCommand, PointsAreComputeOfEachSplit) {
  const auto [name, guidelines] = GetParam();
  // The options are given here as separate words and in the CSV run below as "--guidelines=value",
  // so both spellings must give the same curve.
  const CliRun curve = runCli({"curve", fixture(name), "--guidelines", guidelines});
  ASSERT_EQ(curve.status, 0) << curve.err;
  EXPECT_EQ(curve.err, "");
  const auto json = nlohmann::json::parse(curve.out);
  // The JSON object must carry exactly one key, so any extra top-level output fails here.
  ASSERT_EQ(json.size(), 1u) << "only the points";
  const auto& points = json["points"];
  // One point for each father overnight count from 0 through 365 inclusive.
  ASSERT_EQ(points.size(), 366u);

  const CliRun csv = runCli({"curve", fixture(name), "--guidelines=" + std::string(guidelines), "--format", "csv"});
  ASSERT_EQ(csv.status, 0) << csv.err;
  std::istringstream lines(csv.out);
  std::string line;
  ASSERT_TRUE(std::getline(lines, line));
  EXPECT_EQ(line, "overnights,mother,father,worksheet");

  // The fixture is read once; each checked split writes its own rewritten copy into the temporary
  // directory, which lives until the loop ends.
  const std::string text = testsupport::readFile(fixture(name));
  TempDir dir;
  for (int n = 0; n <= 365; ++n) {
    const auto& point = points[static_cast<std::size_t>(n)];
    ASSERT_EQ(point["overnights"], n);
    ASSERT_EQ(point.size(), 4u);
    // A null worksheet becomes an empty last CSV column, so the row still has four columns.
    const std::string sheet = point["worksheet"].is_null() ? "" : point["worksheet"].get<std::string>();
    ASSERT_TRUE(std::getline(lines, line));
    // Every CSV row must match its JSON point field for field, checked at all 366 splits and not
    // only the table below.
    EXPECT_EQ(line, std::to_string(n) + "," + std::to_string(point["mother"].get<long long>()) + "," +
                        std::to_string(point["father"].get<long long>()) + "," + sheet);
    // Compute for a table of splits: the ends, the law's steps on both sides, the middle.
    static const std::set<int> checked = {0,   45,  91,  92,  94,  95,  99,  103, 106, 109, 110, 120,
                                          182, 183, 255, 256, 259, 262, 266, 270, 273, 274, 300, 365};
    // Splits outside the table are checked only for JSON and CSV agreement; compute runs only at
    // these.
    if (!checked.count(n)) continue;
    const std::string path = (dir.path() / ("split-" + std::to_string(n) + ".cml")).string();
    // The temporary stream is flushed and closed at the end of this statement, before compute
    // reads the file.
    std::ofstream(path) << withSplit(text, n);
    const CliRun compute = runCli({"compute", path, "--guidelines", guidelines});
    ASSERT_EQ(compute.status, 0) << compute.err;
    const auto computed = nlohmann::json::parse(compute.out);
    const auto [mother, father] = paidFrom(computed["fields"]);
    // rfind with position 0 is a prefix test on the fixture name.
    if (std::string(name).rfind("sole-mother", 0) == 0) {
      // Under a sole type Open fixes the overnights at 365 and 0 whatever the
      // file holds: every file gives the curve's point of the mother's whole year.
      ASSERT_EQ(computed["fields"]["tf_father_no_overnights"], "0") << n;
      // The comparison is against points[0], the zero-overnight point, not the point at n.
      EXPECT_EQ(points[0]["mother"], mother) << name << " " << guidelines << " at " << n;
      EXPECT_EQ(points[0]["father"], father) << name << " " << guidelines << " at " << n;
      continue;
    }
    ASSERT_EQ(computed["fields"]["tf_father_no_overnights"], std::to_string(n));
    EXPECT_EQ(point["mother"], mother) << name << " " << guidelines << " at " << n;
    EXPECT_EQ(point["father"], father) << name << " " << guidelines << " at " << n;
    // Classic guidelines produce no worksheet letter, while the dated guidelines must name the
    // same form compute reports.
    if (std::string(guidelines) == "classic")
      EXPECT_TRUE(point["worksheet"].is_null());
    else
      EXPECT_EQ(point["worksheet"], computed["worksheet"]["form"]) << n;
  }
  // Reading past the last point must fail, so the CSV has neither missing nor trailing rows.
  EXPECT_FALSE(std::getline(lines, line)) << "366 rows after the header";
}

// Three fixtures times three guideline values give nine cases.
INSTANTIATE_TEST_SUITE_P(Cases, CurveCommand,
                         ::testing::Combine(::testing::Values("shared-265-100-2020.cml", "shared-expenses-2020.cml",
                                                              "sole-mother.cml"),
                                            ::testing::Values("classic", "2022-07-01", "2025-10-01")),
                         [](const auto& info) {
                           std::string name = std::string(std::get<0>(info.param)) + "_" + std::get<1>(info.param);
                           // Test names may hold only letters, digits and underscores, so
                           // "sole-mother.cml" with "2022-07-01" becomes
                           // "sole_mother_cml_2022_07_01".
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

TEST(CurveCommandKnownPoints, StatuteCaseOnBothSidesOfTheSteps) {
  // Incomes 6,000 and 4,000: the father pays 538 on Worksheet A below 92
  // overnights, 289 at 100 (the statute's example), and the mother 807 on
  // Worksheet A once she is below 92.
  const CliRun run = runCli({"curve", fixture("shared-265-100-2020.cml")});
  // No --guidelines or --format is passed, so this table pins the output the command gives by
  // default.
  ASSERT_EQ(run.status, 0) << run.err;
  const auto points = nlohmann::json::parse(run.out)["points"];
  const struct {
    int n;
    int mother, father;
    const char* sheet;
  } table[] = {{0, 0, 538, "A"},   {91, 0, 538, "A"},  {92, 0, 359, "B"}, {100, 0, 289, "B"},
               {273, 794, 0, "B"}, {274, 807, 0, "A"}, {365, 807, 0, "A"}};
  for (const auto& row : table) {
    const auto& p = points[static_cast<std::size_t>(row.n)];
    // Whole objects are compared, so an extra key, a changed letter or a value of another JSON
    // type fails the row.
    EXPECT_EQ(p, nlohmann::json(
                     {{"overnights", row.n}, {"mother", row.mother}, {"father", row.father}, {"worksheet", row.sheet}}))
        << row.n;
  }
}

// Wrong usage exits with 2 and an unreadable or unusable case file with 1.
TEST(CurveCommandUsage, WrongUsageAndUnreadableFiles) {
  const struct {
    std::vector<std::string> args;
    int status;
    const char* says;
  } table[] = {
      {{"curve"}, 2, "no case file given"},
      {{"curve", fixture("shared-200-165.cml"), "--format", "xml"}, 2, "--format takes csv or json, not \"xml\""},
      {{"curve", fixture("shared-200-165.cml"), "--format"}, 2, "--format needs a value"},
      {{"curve", fixture("shared-200-165.cml"), "--guidelines", "2019"},
       2,
       "--guidelines takes 2025-10-01, 2022-07-01 or classic"},
      {{"curve", fixture("shared-200-165.cml"), fixture("sole-mother.cml")}, 2, "curve takes one case file"},
      {{"curve", fixture("shared-200-165.cml"), "--out-dir", "x"}, 2, "unknown option --out-dir"},
      {{"curve", fixture("no-marker.cml")}, 1, ""},
      {{"curve", fixture("missing.cml")}, 1, "missing.cml"},
  };
  for (const auto& row : table) {
    const CliRun run = runCli(row.args);
    EXPECT_EQ(run.status, row.status) << row.args.back() << ": " << run.err;
    EXPECT_EQ(run.out, "") << "nothing on standard output when it fails";
    // An empty expected message always matches, so the no-marker row checks only the status and
    // the empty output.
    EXPECT_NE(run.err.find(row.says), std::string::npos) << run.err;
  }
}

}  // namespace
