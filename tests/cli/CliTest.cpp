// Runs teskcalc-cli as a process, as a script would.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <stdlib.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "ReadFile.h"
#include "TempDir.h"

extern char** environ;

namespace {

struct CliRun {
  int status = -1;
  std::string out, err;
};

using testsupport::readFile;

constexpr int kNotStarted = -2;

// Runs the tool with `args` and the given descriptors and waits for it: its
// exit status, -1 when it did not exit normally, kNotStarted when it could not start.
int spawnCli(const std::vector<std::string>& args, const posix_spawn_file_actions_t& actions) {
  std::vector<std::string> all{TESK_CLI_PATH};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, TESK_CLI_PATH, &actions, nullptr, argv.data(), environ) != 0) return kNotStarted;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

CliRun runCli(const std::vector<std::string>& args) {
  TempDir dir;
  const std::string outPath = (dir.path() / "out").string(), errPath = (dir.path() / "err").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  CliRun run;
  run.status = spawnCli(args, actions);
  posix_spawn_file_actions_destroy(&actions);
  run.out = readFile(outPath);
  run.err = readFile(errPath);
  return run;
}

std::string fixture(const char* name) { return std::string(TESK_CLI_FIXTURES) + "/" + name; }

TEST(Cli, ComputeSoleCase) {
  const CliRun run = runCli({"compute", fixture("sole-mother.cml"), "--preparer", "J. Smith"});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto json = nlohmann::json::parse(run.out);
  EXPECT_EQ(json["custody_index"], 1);
  EXPECT_EQ(json["custody_type"], "Sole Mother");
  EXPECT_EQ(json["county"], "Kent County, Maryland");
  EXPECT_EQ(json["fields"].size(), 45u);
  EXPECT_EQ(json["fields"]["tf_preparer"], "J. Smith");
  EXPECT_EQ(json["fields"]["lblPercentgAdjustedActIncomFather"], "40.0%");
  // B = 924 (schedule row 5000, one child); father pays lrintf(924 x 40 / 100) = 370.
  EXPECT_EQ(json["fields"]["tf_father_recomend_child_support"], "370");
  EXPECT_EQ(json["fields"]["tf_mother_recomend_child_support"], "0");
  EXPECT_EQ(json["alerts"], nlohmann::json::array());
  EXPECT_EQ(json["fields_read_in_part"], nlohmann::json::array());
  const auto& pdf = json["pdf"];
  EXPECT_EQ(pdf["mode"], 1) << "sole custody with the mother";
  EXPECT_EQ(pdf["court_type"], 2) << "the file's court_jurisdiction is \"distance\"";
  EXPECT_EQ(pdf["values"]["line4_c"], "924");
  EXPECT_EQ(pdf["values"]["line8_f"], "370");
  EXPECT_EQ(pdf["values"]["preparer"], "J. Smith");
  EXPECT_EQ(pdf["values"]["casenum"], "CAL-7");
}

TEST(Cli, ComputeKeepsStoredTextsAndListsThoseReadOnlyInPart) {
  TempDir dir;
  std::string text = readFile(fixture("sole-mother.cml"));
  const std::string from = "\"monthly_income_father\" = 2000;";
  text.replace(text.find(from), from.size(), "\"monthly_income_father\" = \"2,000\";");
  const auto path = dir.path() / "comma.cml";
  std::ofstream(path) << text;
  const CliRun run = runCli({"compute", path.string()});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto json = nlohmann::json::parse(run.out);
  // Opening a file changes no text, and the rules still read "2,000" as 2.
  EXPECT_EQ(json["fields"]["tf_father_monthly_income"], "2,000");
  EXPECT_EQ(json["fields"]["combinedIncome"], "3002");
  EXPECT_EQ(json["fields_read_in_part"], nlohmann::json::array({"tf_father_monthly_income"}));
}

// Twenty nines in cash medical support used to negate INT64_MIN and print the
// father's order as 9223372036854775808; 1e39 printed "inf".
TEST(Cli, ComputeListsAmountsBeyondTheLargestAndPrintsNoBrokenNumber) {
  TempDir dir;
  std::string text = readFile(fixture("sole-mother.cml"));
  const std::string from = "\"monthly_income_mother\" = 3000;";
  text.replace(text.find(from), from.size(),
               "\"monthly_income_mother\" = 1e39; cash_med_sprt_fther = 99999999999999999999;");
  const auto path = dir.path() / "huge.cml";
  std::ofstream(path) << text;
  const CliRun run = runCli({"compute", path.string()});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto json = nlohmann::json::parse(run.out);
  EXPECT_EQ(json["fields"]["tf_father_cash_medical_support"], "99999999999999999999");
  EXPECT_EQ(json["fields_read_in_part"],
            nlohmann::json::array({"tf_mother_monthly_income", "tf_father_cash_medical_support"}));
  for (const auto& [key, value] : json["pdf"]["values"].items()) {
    const std::string printed = value.get<std::string>();
    if (printed == "1e39" || printed == "99999999999999999999") continue;  // the texts as typed
    EXPECT_EQ(printed.find("inf"), std::string::npos) << key << " = " << printed;
    EXPECT_EQ(printed.find("922337203685477"), std::string::npos) << key << " = " << printed;
  }
  EXPECT_EQ(run.out.find("inf\""), std::string::npos);
}

TEST(Cli, ComputeADocketGivesOneLineACaseInOrderAndGoesOnAfterABadFile) {
  const std::vector<std::string> files = {fixture("sole-mother.cml"), fixture("no-marker.cml"),
                                          fixture("shared-200-165.cml")};
  std::vector<std::string> args = {"compute"};
  args.insert(args.end(), files.begin(), files.end());
  const CliRun run = runCli(args);
  EXPECT_EQ(run.status, 1) << "one case failed";
  std::istringstream lines(run.out);
  std::vector<nlohmann::json> parsed;
  for (std::string line; std::getline(lines, line);) parsed.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(parsed.size(), 3u);
  for (std::size_t i = 0; i < files.size(); ++i) EXPECT_EQ(parsed[i]["file"], files[i]);
  EXPECT_EQ(parsed[1]["error"], "Please select valid file.");
  // Each good line is what compute gives for that file alone.
  for (std::size_t i : {0u, 2u}) {
    const CliRun single = runCli({"compute", files[i]});
    nlohmann::json alone = nlohmann::json::parse(single.out);
    alone["file"] = files[i];
    EXPECT_EQ(parsed[i], alone) << files[i];
  }
}

// Standard error of a run whose standard error is a terminal (a pseudo-terminal
// here); standard output goes to /dev/null.
std::string errorOnTerminal(const std::vector<std::string>& args) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return "no pseudo-terminal";
  const std::string terminal = ptsname(master);
  // Held open here too, so the terminal is not hung up when the run exits
  // before its output is read.
  const int held = open(terminal.c_str(), O_RDWR | O_NOCTTY);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, terminal.c_str(), O_RDWR | O_NOCTTY, 0);
  std::string said;
  if (spawnCli(args, actions) != kNotStarted) {
    // What the run wrote waits in the terminal's buffer.
    fcntl(master, F_SETFL, O_NONBLOCK);
    char buffer[4096];
    for (ssize_t n; (n = read(master, buffer, sizeof buffer)) > 0;) said.append(buffer, static_cast<std::size_t>(n));
  }
  posix_spawn_file_actions_destroy(&actions);
  if (held >= 0) close(held);
  close(master);
  return said;
}

// A docket shows how far it is on a terminal, on one line that ends with the
// run; a script that keeps standard error gets no progress text.
TEST(Cli, DocketProgressOnlyOnATerminal) {
  const std::vector<std::string> args = {"compute", fixture("shared-200-165.cml"), fixture("shared-200-165.cml")};
  const std::string terminal = errorOnTerminal(args);
  EXPECT_NE(terminal.find("\r2/2\r\n"), std::string::npos) << terminal;  // the terminal turns \n into \r\n
  const CliRun kept = runCli(args);
  EXPECT_EQ(kept.status, 0);
  EXPECT_EQ(kept.err.find("2/2"), std::string::npos) << kept.err;
  EXPECT_EQ(kept.err.find('\r'), std::string::npos) << kept.err;
}

TEST(Cli, PdfForADocketWritesOnePdfPerCaseNamedAfterItsFile) {
  TempDir out;
  const CliRun run = runCli({"pdf", fixture("sole-mother.cml"), fixture("no-marker.cml"), fixture("shared-200-165.cml"),
                             "--out-dir", out.path().string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find(fixture("no-marker.cml") + ": Please select valid file."), std::string::npos) << run.err;
  for (const char* name : {"sole-mother.pdf", "shared-200-165.pdf"})
    EXPECT_EQ(readFile(out.path() / name).rfind("%PDF-", 0), 0u) << name;
  EXPECT_FALSE(std::filesystem::exists(out.path() / "no-marker.pdf"));
  EXPECT_EQ(runCli({"pdf", fixture("sole-mother.cml"), fixture("no-marker.cml"), "-o", "x.pdf"}).status, 2);
}

TEST(Cli, CourtOptionOverridesTheFile) {
  const CliRun run = runCli({"compute", fixture("sole-mother.cml"), "--court", "circuit"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(nlohmann::json::parse(run.out)["pdf"]["court_type"], 1);
}

TEST(Cli, ComputeSharedCaseKeepsItsOvernights) {
  const CliRun run = runCli({"compute", fixture("shared-200-165.cml")});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto json = nlohmann::json::parse(run.out);
  EXPECT_EQ(json["custody_index"], 0);
  EXPECT_EQ(json["custody_type"], "Shared");
  EXPECT_EQ(json["fields"]["tf_plaintiff_name"], "Zo\xC3\xAB \"Z\" O'Neil");
  EXPECT_EQ(json["fields"]["tf_mother_no_overnights"], "200");
  EXPECT_EQ(json["fields"]["tf_father_no_overnights"], "165");
  // T = 1386, Sm = 832, Sf = 554; Xm = rintf(832 x 165/365) = 376, Xf = rintf(554 x 200/365) = 304:
  // the mother pays 72. (With the defaults 237/128 it would have been the father, 68.)
  EXPECT_EQ(json["fields"]["tf_mother_recomend_child_support"], "72");
  EXPECT_EQ(json["fields"]["tf_father_recomend_child_support"], "0");
  EXPECT_EQ(json["pdf"]["mode"], 5);
  EXPECT_EQ(json["pdf"]["court_type"], 1);
  EXPECT_EQ(json["pdf"]["values"]["line10_m"], "72");
  EXPECT_EQ(json["pdf"]["values"]["line10_f"], "0");
}

TEST(Cli, PdfWritesTheWorksheet) {
  TempDir dir;
  const auto out = dir.path() / "worksheet.pdf";
  const CliRun run = runCli({"pdf", fixture("shared-200-165.cml"), "-o", out.string(), "--preparer", "J. Smith"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "");
  const std::string pdf = readFile(out);
  EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
  EXPECT_NE(pdf.find("%%EOF"), std::string::npos);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1)
      << "no temporary file left behind";
}

TEST(Cli, CaseWithoutChildrenReportsTheWarningOnce) {
  const CliRun run = runCli({"compute", fixture("no-children.cml"), "--court", "district"});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto json = nlohmann::json::parse(run.out);
  // One from Open's recomputation, two from preparing the PDF (its
  // recomputation and its own look-up of the basic obligation), as Preview.
  const std::string warning = "Please enter your children detail.";
  EXPECT_EQ(json["alerts"], nlohmann::json::array({warning, warning, warning}));
  EXPECT_EQ(json["custody_type"], "Sole Father");
  EXPECT_EQ(json["pdf"]["mode"], 2);
  EXPECT_EQ(json["pdf"]["court_type"], 2);
}

// The pdf command tells what Preview would alert, one alert per line on
// standard error, and still writes the worksheet.
TEST(Cli, PdfOfACaseWithoutChildrenPrintsItsAlerts) {
  TempDir dir;
  const auto out = dir.path() / "worksheet.pdf";
  const CliRun run = runCli({"pdf", fixture("no-children.cml"), "-o", out.string()});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(readFile(out).rfind("%PDF-", 0), 0u);
  const std::string warning = "Please enter your children detail.\n";
  EXPECT_EQ(run.err.rfind(warning + warning + warning, 0), 0u) << run.err;
}

// Fields beyond the PDF library's string limit: the worksheet is written, and
// standard error carries nothing from the library.
TEST(Cli, PdfOfFieldsLongerThanTheLibraryTakesIsWritten) {
  TempDir dir;
  std::string huge;
  while (huge.size() < 70'000) huge += "Wolfeschlegelsteinhausen ";
  const auto casePath = dir.path() / "huge.cml";
  std::ofstream(casePath) << "{\n  teskcalFromValue = teskcalFromValue;\n  \"custody_type\" = Shared;\n"
                          << "  \"child_name1\" = Ann;\n  \"monthly_income_mother\" = 3000;\n"
                          << "  \"case_number\" = \"" << huge << "\";\n  \"plentiff_name\" = \"" << huge << "\";\n"
                          << "  \"birth_date1\" = \"" << huge << "\";\n  date = \"" << huge << "\";\n}\n";
  const auto out = dir.path() / "worksheet.pdf";
  const CliRun run = runCli({"pdf", casePath.string(), "-o", out.string(), "--preparer", huge});
  EXPECT_EQ(run.status, 0) << run.err.substr(0, 500);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(readFile(out).rfind("%PDF-", 0), 0u);
}

struct FailureCase {
  const char* name;
  std::vector<std::string> args;
  int status;
  const char* errStart;
};

class CliFailures : public testing::TestWithParam<FailureCase> {};

TEST_P(CliFailures, ExitStatusAndMessageNothingOnStandardOutput) {
  const CliRun run = runCli(GetParam().args);
  EXPECT_EQ(run.status, GetParam().status);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err.rfind(GetParam().errStart, 0), 0u) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cli, CliFailures,
    testing::Values(
        FailureCase{"Missing", {"compute", "/nonexistent/case.cml"}, 1, "Error opening CML document.\n The file"},
        FailureCase{"NotAPlist", {"compute", TESK_CLI_FIXTURES "/README.md"}, 1, "Error reading CML document.\n "},
        FailureCase{"NoMarker", {"compute", TESK_CLI_FIXTURES "/no-marker.cml"}, 1, "Please select valid file.\n"},
        FailureCase{"NoCommand", {}, 2, "usage:"},
        FailureCase{"UnknownCommand", {"frobnicate"}, 2, "teskcalc-cli: unknown command"},
        FailureCase{"NoCase", {"compute"}, 2, "teskcalc-cli: no case file given"},
        FailureCase{"BadCourt", {"compute", "x.cml", "--court", "supreme"}, 2, "teskcalc-cli: --court takes"},
        FailureCase{"UnknownOption", {"compute", "x.cml", "--fast"}, 2, "teskcalc-cli: unknown option"},
        FailureCase{"TwoCasesToOnePdf", {"pdf", "a.cml", "b.cml", "-o", "x.pdf"}, 2, "teskcalc-cli: -o names one PDF"},
        FailureCase{"PdfWithoutOutput", {"pdf", "a.cml"}, 2, "teskcalc-cli: no output file"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Cli, HelpAndVersionGoToStandardOutput) {
  const struct {
    std::vector<std::string> args;
    std::string outStart;
  } cases[] = {
      {{"--version"}, "teskcalc-cli " TESK_VERSION "\n"},  // the project's version in CMake
      {{"--help"}, "usage:\n  teskcalc-cli compute CASE"},
      {{"-h"}, "usage:\n  teskcalc-cli compute CASE"},
  };
  for (const auto& c : cases) {
    const CliRun run = runCli(c.args);
    EXPECT_EQ(run.status, 0) << c.args[0];
    EXPECT_EQ(run.err, "") << c.args[0];
    EXPECT_EQ(run.out.rfind(c.outStart, 0), 0u) << run.out;
  }
  const CliRun help = runCli({"--help"});
  for (const char* command : {"compute", "pdf", "check-updates", "--help | --version"})
    EXPECT_NE(help.out.find(std::string("teskcalc-cli ") + command), std::string::npos) << command;
  EXPECT_EQ(runCli({"--version"}).out, "teskcalc-cli " TESK_VERSION "\n");
}

TEST(Cli, FailedPdfWritesNothing) {
  TempDir dir;
  const auto out = dir.path() / "out.pdf";
  const CliRun refused = runCli({"pdf", fixture("no-marker.cml"), "-o", out.string()});
  EXPECT_EQ(refused.status, 1);
  EXPECT_FALSE(std::filesystem::exists(out));
  const CliRun unwritable = runCli({"pdf", fixture("sole-mother.cml"), "-o", (dir.path() / "no" / "out.pdf").string()});
  EXPECT_EQ(unwritable.status, 1);
  EXPECT_NE(unwritable.err.find("couldn\u2019t be saved"), std::string::npos) << unwritable.err;
}

}  // namespace
