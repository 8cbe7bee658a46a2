// Runs teskcalc-cli as a process, as a script would.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <stdlib.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Feeds.h"
#include "LoopbackHttpServer.h"
#include "ReadFile.h"
#include "RunCli.h"
#include "TempDir.h"
#include "WxSupport.h"
#include "updates/Version.h"

namespace {

using namespace clitest;
using testsupport::readFile;

TEST(Cli, ComputeSoleCase) {
  const CliRun run = runCli({"compute", fixture("sole-mother.cml"), "--preparer", "J. Smith"});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto json = nlohmann::json::parse(run.out);
  EXPECT_EQ(json["custody_index"], 1);
  EXPECT_EQ(json["custody_type"], "Sole Mother");
  EXPECT_EQ(json["county"], "Kent County, Maryland");
  EXPECT_EQ(json["fields"].size(), 58u);
  EXPECT_EQ(json["guidelines"], "classic") << "a file without the key is a classic case";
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
  const CliRun run = runCli({"compute", path.string(), "--accept-partial"});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto json = nlohmann::json::parse(run.out);
  // Opening a file changes no text, and the rules still read "2,000" as 2.
  EXPECT_EQ(json["fields"]["tf_father_monthly_income"], "2,000");
  EXPECT_EQ(json["fields"]["combinedIncome"], "3002");
  EXPECT_EQ(json["fields_read_in_part"], nlohmann::json::array({"tf_father_monthly_income"}));
}

// "4,000" in a case file reads $4 and "$4,000.00" $0: once printed on the
// worksheet with exit status 0 and nothing said. Each such field is named on
// standard error with its text and the amount used, and the case fails
// unless --accept-partial is given.
TEST(Cli, AmountsReadInPartAreNamedAndFailTheCaseUnlessAccepted) {
  const struct {
    const char* stored;  // the father's income as the file holds it
    const char* line;    // what standard error says of it
  } cases[] = {
      {"\"4,000\"", "tf_father_monthly_income: \u201C4,000\u201D is read as 4."},
      {"\"$4,000.00\"", "tf_father_monthly_income: \u201C$4,000.00\u201D is read as 0."},
      {"\"4000 dollars\"", "tf_father_monthly_income: \u201C4000 dollars\u201D is read as 4000."},
  };
  for (const auto& c : cases) {
    TempDir dir;
    std::string text = readFile(fixture("sole-mother.cml"));
    const std::string from = "\"monthly_income_father\" = 2000;";
    text.replace(text.find(from), from.size(), "\"monthly_income_father\" = " + std::string(c.stored) + ";");
    const auto path = dir.path() / "partial.cml";
    std::ofstream(path) << text;
    const std::string line = path.string() + ": " + c.line + "\n";
    const auto pdf = dir.path() / "out.pdf";
    for (const bool accepted : {false, true}) {
      const std::string where = std::string(c.stored) + (accepted ? " accepted" : "");
      std::vector<std::string> extra;
      if (accepted) extra.push_back("--accept-partial");
      std::vector<std::string> compute{"compute", path.string()}, write{"pdf", path.string(), "-o", pdf.string()};
      compute.insert(compute.end(), extra.begin(), extra.end());
      write.insert(write.end(), extra.begin(), extra.end());

      const CliRun computed = runCli(compute);
      EXPECT_EQ(computed.status, accepted ? 0 : 1) << where << computed.err;
      EXPECT_NE(computed.err.find(line), std::string::npos) << where << computed.err;
      const CliRun written = runCli(write);
      EXPECT_EQ(written.status, accepted ? 0 : 1) << where << written.err;
      EXPECT_NE(written.err.find(line), std::string::npos) << where << written.err;
      EXPECT_EQ(std::filesystem::exists(pdf), accepted) << where;
    }
  }
  // A docket goes on with the other cases and fails as a whole.
  TempDir dir;
  std::string text = readFile(fixture("sole-mother.cml"));
  const std::string from = "\"monthly_income_father\" = 2000;";
  text.replace(text.find(from), from.size(), "\"monthly_income_father\" = \"4,000\";");
  const auto path = dir.path() / "partial.cml";
  std::ofstream(path) << text;
  const CliRun docket = runCli({"compute", fixture("sole-mother.cml"), path.string()});
  EXPECT_EQ(docket.status, 1) << docket.err;
  EXPECT_EQ(std::count(docket.out.begin(), docket.out.end(), '\n'), 2) << docket.out;
  EXPECT_NE(docket.err.find(path.string() + ": tf_father_monthly_income: "), std::string::npos) << docket.err;
  EXPECT_EQ(docket.err.find(fixture("sole-mother.cml") + ": tf_"), std::string::npos) << docket.err;
}

// A name the worksheet's fonts cannot draw once printed as "?" with exit
// status 0; now pdf writes nothing, names the value and the character, and
// exits 1.
TEST(Cli, PdfOfANameTheFontsCannotDrawFailsNamingTheCharacter) {
  TempDir dir;
  std::string text = readFile(fixture("sole-mother.cml"));
  const std::string from = "\"case_number\" = \"CAL-7\";";
  ASSERT_NE(text.find(from), std::string::npos);
  text.replace(text.find(from), from.size(), from + " \"plentiff_name\" = \"Li \u6F22\";");
  const auto path = dir.path() / "name.cml";
  std::ofstream(path) << text;
  const auto pdf = dir.path() / "out.pdf";
  const CliRun run = runCli({"pdf", path.string(), "-o", pdf.string()});
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_NE(run.err.find("holds the character \u201C\u6F22\u201D (U+6F22)"), std::string::npos) << run.err;
  EXPECT_FALSE(std::filesystem::exists(pdf));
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
  const CliRun run = runCli({"compute", path.string(), "--accept-partial"});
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

// --- text from files and servers on the terminal ---------------------------------

// What a terminal would act on: C0 controls other than the line feed, DEL,
// C1 controls (as UTF-8) and the bidi formatting characters.
bool actsOnTerminal(const std::string& text) {
  for (char c : text)
    if ((static_cast<unsigned char>(c) < 0x20 && c != '\n') || c == 0x7F) return true;
  for (const char* sequence : {"\xC2\x80", "\xC2\x85", "\xC2\x9B", "\xE2\x80\xAE", "\xE2\x80\xAD", "\xE2\x81\xA6"})
    if (text.find(sequence) != std::string::npos) return true;
  return false;
}

// A title-setting sequence, a screen clear, a carriage return, a forged line
// and a right-to-left override, as an old-style property list writes them;
// short enough (39 characters) that a message quotes it whole.
constexpr const char* kHostileStored = "\\033]0;x\\007\\033[2J\\rDownload: http://e/\\n\\U202Etxt.exe";
// The same as the terminal is to show it.
constexpr const char* kHostileShownKeepingLines = "\\x1b]0;x\\x07\\x1b[2J\\x0dDownload: http://e/\n\\u202etxt.exe";
// What the text is after reading the file.
const std::string kHostileText = "\x1b]0;x\x07\x1b[2J\rDownload: http://e/\n\xE2\x80\xAEtxt.exe";

std::filesystem::path withCounty(const TempDir& dir, const std::string& fileName) {
  std::string text = readFile(fixture("sole-mother.cml"));
  const std::string from = "country = \"Kent County, Maryland\";";
  text.replace(text.find(from), from.size(), std::string("country = \"") + kHostileStored + "\";");
  const auto path = dir.path() / fileName;
  std::ofstream(path) << text;
  return path;
}

// An alert that quotes the case file is shown with escapes wherever the tool
// writes text; compute's JSON keeps the text itself, JSON-escaped.
TEST(Cli, CaseFileTextInAlertsReachesTheTerminalAsEscapes) {
  TempDir dir;
  const auto county = withCounty(dir, "county.cml");
  const std::string expectedAlert = std::string("The county \u201C") + kHostileShownKeepingLines +
                                    "\u201D was not recognised; \u201CAllegany County, Maryland\u201D is selected.\n";
  const struct {
    const char* note;
    std::vector<std::string> args;
    int status;
    std::string errHas;
  } cases[] = {
      {"pdf -o", {"pdf", county.string(), "-o", (dir.path() / "one.pdf").string()}, 0, expectedAlert},
      {"pdf --out-dir",
       {"pdf", county.string(), "--out-dir", dir.path().string()},
       0,
       county.string() + ": " + expectedAlert},
      {"a case file whose name holds the codes",
       {"pdf", (dir.path() / "\x1b[2J\r.cml").string(), "--out-dir", dir.path().string()},
       1,
       (dir.path() / "\\x1b[2J\\x0d.cml").string() + ": "},
      {"an option that holds them",
       {"compute", county.string(), "--\x1b]0;x\x07"},
       2,
       "teskcalc-cli: unknown option --\\x1b]0;x\\x07\n"},
  };
  std::ofstream(dir.path() / "\x1b[2J\r.cml") << readFile(fixture("no-marker.cml"));
  for (const auto& c : cases) {
    const CliRun run = runCli(c.args);
    EXPECT_EQ(run.status, c.status) << c.note << ": " << run.err;
    EXPECT_NE(run.err.find(c.errHas), std::string::npos) << c.note << ": " << run.err;
    EXPECT_FALSE(actsOnTerminal(run.err)) << c.note << ": " << run.err;
    EXPECT_FALSE(actsOnTerminal(run.out)) << c.note;
  }

  const CliRun compute = runCli({"compute", county.string()});
  ASSERT_EQ(compute.status, 0) << compute.err;
  EXPECT_FALSE(actsOnTerminal(compute.out.substr(0, compute.out.find("\u202E"))))
      << "control characters are JSON-escaped";
  const auto json = nlohmann::json::parse(compute.out);
  EXPECT_EQ(json["alerts"][0], "The county \u201C" + kHostileText +
                                   "\u201D was not recognised; \u201CAllegany County, Maryland\u201D is selected.");
  // Whatever goes to standard error is whole lines: nothing glued to what follows.
  EXPECT_TRUE(compute.err.empty() || compute.err.back() == '\n') << compute.err;
}

// Every classic sole-custody case printed five "WARNING!!! PDFDocument: trying
// to add unknown field: line4_ca..." lines (25,000 in a docket of 10,000), so
// that users learn to ignore warnings. A case without a problem prints nothing
// on standard error.
TEST(Cli, ACorrectCasePrintsNothingOnStandardError) {
  TempDir dir;
  const auto pdf = (dir.path() / "out.pdf").string();
  for (const char* name : {"sole-mother.cml", "shared-200-165.cml", "shared-285-80.cml", "shared-265-100-2020.cml",
                           "shared-expenses-2020.cml"}) {
    for (const char* rules : {"classic", "2025-10-01"}) {
      for (const std::vector<std::string>& args :
           {std::vector<std::string>{"compute", fixture(name), "--guidelines", rules},
            std::vector<std::string>{"pdf", fixture(name), "-o", pdf, "--guidelines", rules},
            std::vector<std::string>{"pdf", fixture(name), "--out-dir", dir.path().string(), "--guidelines", rules}}) {
        const CliRun run = runCli(args);
        EXPECT_EQ(run.status, 0) << name << " " << args[0] << " " << rules << ": " << run.err;
        EXPECT_EQ(run.err, "") << name << " " << args[0] << " " << rules;
      }
    }
  }
}

// The update feed's texts: the description, the download address and a date
// the check only logs, each with codes a terminal would obey.
TEST(Cli, CheckUpdatesShowsTheFeedsTextAsEscapes) {
  testing_support::TempConfigHome home;
  const std::string os(Updates::MacOSCode::running().toString().utf8_str());
  nlohmann::json version = testing_support::feedVersion("12.3.18.628", {"stable"}, {os},
                                                        "https://downloads.example.com/\xE2\x80\xAEtxt.exe");
  version["description"] = kHostileText;
  version["date"] = "\x1b[2J2018";
  testing_support::LoopbackHttpServer server({200, testing_support::feedWithVersions({version})});

  const CliRun run = runCli({"check-updates", "--host", server.hostAndPort()});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_FALSE(actsOnTerminal(run.out)) << run.out;
  EXPECT_FALSE(actsOnTerminal(run.err)) << run.err;
  const std::string tail =
      "Remote Version: 12.03.18.0628\nDescription: \\x1b]0;x\\x07\\x1b[2J\\x0d"
      "Download: http://e/\\x0a\\u202etxt.exe\n"
      // A download address with a bidi control is refused, not shown.
      "The download link of this version is not usable.\n";
  ASSERT_GE(run.out.size(), tail.size());
  EXPECT_EQ(run.out.substr(run.out.size() - tail.size()), tail) << run.out;
  EXPECT_NE(run.err.find("wrong date format: \\x1b[2J2018"), std::string::npos) << run.err;

  // A feed the reader refuses: its messages quote the body.
  testing_support::LoopbackHttpServer broken({200, "{\"products\": \xC2\x9B\x1b[2J"});
  const CliRun failed = runCli({"check-updates", "--host", broken.hostAndPort()});
  EXPECT_EQ(failed.status, 1);
  EXPECT_NE(failed.out.find("Error receiving updates:\nError parsing server response\nJSON Errors:\n"),
            std::string::npos)
      << failed.out;
  EXPECT_FALSE(actsOnTerminal(failed.out)) << failed.out;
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
  EXPECT_EQ(run.err, casePath.string() +
                         ": names no rules, as files of earlier versions do: computed with the classic worksheet "
                         "(earlier versions of this program). For the current guidelines give --guidelines "
                         "2025-10-01.\n")
      << "only the note for a file that names no rules";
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
        FailureCase{"BadGuidelines", {"compute", "x.cml", "--guidelines=2024"}, 2, "teskcalc-cli: --guidelines takes"},
        FailureCase{"GuidelinesWithoutValue",
                    {"pdf", "x.cml", "-o", "x.pdf", "--guidelines"},
                    2,
                    "teskcalc-cli: --guidelines needs a value"},
        FailureCase{"TwoCasesToOnePdf", {"pdf", "a.cml", "b.cml", "-o", "x.pdf"}, 2, "teskcalc-cli: -o names one PDF"},
        FailureCase{"PdfWithoutOutput", {"pdf", "a.cml"}, 2, "teskcalc-cli: no output file"}),
    [](const auto& info) { return std::string(info.param.name); });

// The rules: the file's choice, or --guidelines (both spellings) over it. The
// shared cases measured against the statute (incomes 6,000 / 4,000, one child):
// 265/100 overnights is Worksheet B, the father pays 289 (classic 254);
// 285/80 is Worksheet A with the mother custodial, 538 (classic 365).
struct RulesCase {
  const char* name;
  const char* file;
  std::vector<std::string> options;
  const char* guidelines;
  const char* fatherPays;
  // Only a file that names no rules, computed without the option, gets the note.
  bool classicFileNote = false;
};
const RulesCase kRulesCases[] = {
    // The file says "2020-10-01", the previous version's name of the current set.
    {"file names the current rules", "shared-265-100-2020.cml", {}, "2025-10-01", "289"},
    {"option over it", "shared-265-100-2020.cml", {"--guidelines", "classic"}, "classic", "254"},
    {"the July 2022 set", "shared-265-100-2020.cml", {"--guidelines", "2022-07-01"}, "2022-07-01", "289"},
    {"file names none", "shared-285-80.cml", {}, "classic", "365", true},
    {"option with =", "shared-285-80.cml", {"--guidelines=2025-10-01"}, "2025-10-01", "538"},
    {"option with a space", "shared-285-80.cml", {"--guidelines", "2025-10-01"}, "2025-10-01", "538"},
    {"the previous name", "shared-285-80.cml", {"--guidelines", "2020-10-01"}, "2025-10-01", "538"},
    {"classic by choice", "shared-285-80.cml", {"--guidelines", "classic"}, "classic", "365"},
};

TEST(Cli, GuidelinesFromTheFileOrTheOption) {
  for (const RulesCase& c : kRulesCases) {
    std::vector<std::string> args = {"compute", fixture(c.file)};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const CliRun run = runCli(args);
    ASSERT_EQ(run.status, 0) << c.name << ": " << run.err;
    const auto json = nlohmann::json::parse(run.out);
    EXPECT_EQ(json["guidelines"], c.guidelines) << c.name;
    EXPECT_EQ(json["fields"]["tf_father_recomend_child_support"], c.fatherPays) << c.name;
    EXPECT_EQ(json["fields"]["tf_mother_recomend_child_support"], "0") << c.name;
    EXPECT_EQ(json.contains("worksheet"), std::string(c.guidelines) != "classic") << c.name;
    // The value map of the worksheet of the case's rules: classic 5 (shared), 2020 B 23 or A 21.
    const int mode = json["pdf"]["mode"];
    EXPECT_EQ(mode, std::string(c.guidelines) == "classic" ? 5
                    : std::string(c.fatherPays) == "289"   ? 23
                                                           : 21)
        << c.name;
    if (mode != 5) {
      EXPECT_EQ(json["pdf"]["values"][mode == 23 ? "ws_16_f" : "ws_9_f"], c.fatherPays) << c.name;
    }
    // One note on standard error naming the file, the rules used and the option; the exit status stays 0.
    const std::string note = fixture(c.file) +
                             ": names no rules, as files of earlier versions do: computed with the classic "
                             "worksheet (earlier versions of this program). For the current guidelines give "
                             "--guidelines 2025-10-01.\n";
    EXPECT_EQ(run.err, c.classicFileNote ? note : "") << c.name;
    bool inJson = false;
    for (const auto& n : json["notes"])
      if (n["code"] == "classic-file") inJson = n["text"] == note.substr(0, note.size() - 1);
    EXPECT_EQ(inJson, c.classicFileNote) << c.name;
  }
}

// What the court must know reaches the JSON as notes with stable codes, and
// the order fields hold the order after the set-off of dependency benefits.
TEST(Cli, NotesAndTheSetOffReachTheJson) {
  TempDir dir;
  const auto casePath = dir.path() / "benefits.cml";
  std::ofstream(casePath) << "{\n  teskcalFromValue = teskcalFromValue;\n  guidelines = \"2025-10-01\";\n"
                          << "  \"custody_type\" = \"Sole Mother\";\n  \"child_name1\" = Ann;\n"
                          << "  \"monthly_income_mother\" = 3000;\n  \"monthly_income_father\" = 5000;\n"
                          << "  \"alimony_paid_mther\" = \"1,000\";\n  \"dependency_benefits_fther\" = 500;\n}\n";
  const CliRun run = runCli({"compute", casePath.string(), "--accept-partial"});
  ASSERT_EQ(run.status, 0) << run.err;
  // The field read in part is named; the file names its rules, so nothing else is said.
  EXPECT_EQ(run.err, casePath.string() + ": tf_mother_alimony_paid: \u201C1,000\u201D is read as 1.\n");
  const auto json = nlohmann::json::parse(run.out);
  std::vector<std::string> codes;
  for (const auto& note : json["notes"]) codes.push_back(note["code"]);
  EXPECT_EQ(codes, (std::vector<std::string>{"read-in-part", "dependency-benefits"}));
  EXPECT_EQ(json["notes"][0]["text"], "The mother's alimony paid: \u201C1,000\u201D is read as 1.");
  // Line 2: 2,999 and 5,000, 8,000 row 1,221 × .625 = 763 on line 9; less the benefits, 263.
  EXPECT_EQ(json["worksheet"]["lines"]["9"]["father"], 763);
  EXPECT_EQ(json["fields"]["tf_father_recomend_child_support"], "263");
}

TEST(Cli, WorksheetBAsJson) {
  const CliRun run = runCli({"compute", fixture("shared-265-100-2020.cml")});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto w = nlohmann::json::parse(run.out)["worksheet"];
  EXPECT_EQ(w["form"], "B");
  EXPECT_TRUE(w["custodial"].is_null());
  EXPECT_EQ(w["redirected"], false);
  EXPECT_EQ(w["capped"], false);
  const auto& lines = w["lines"];
  // Every line of B and C in the form's numbering, each with its own columns:
  // 1 to 16 but 13, which is only 13a to 13e; 1a to 1d; C.a to C.l.
  EXPECT_EQ(lines.size(), 15u + 4u + 5u + 12u) << lines.dump();
  EXPECT_EQ(lines["2"], nlohmann::json({{"mother", 6000}, {"father", 4000}, {"combined", 10000}}));
  EXPECT_EQ(lines["3"], nlohmann::json({{"mother", 60.0}, {"father", 40.0}}));
  EXPECT_TRUE(lines["3"]["mother"].is_number_float());
  EXPECT_EQ(run.out.find("\"mother\": 60,"), std::string::npos) << "a percentage prints as 60.0";
  EXPECT_EQ(lines["4"], nlohmann::json({{"combined", 1345}}));
  EXPECT_EQ(lines["6"], nlohmann::json({{"mother", 265}, {"father", 100}}));
  EXPECT_TRUE(lines["6"]["mother"].is_number_integer());
  EXPECT_EQ(lines["7"], nlohmann::json({{"mother", 72.6}, {"father", 27.4}}));
  EXPECT_EQ(lines["10"], nlohmann::json({{"father", 35}}));
  EXPECT_EQ(lines["11"], nlohmann::json({{"father", 621}}));
  EXPECT_EQ(lines["12"], nlohmann::json({{"father", 289}}));
  EXPECT_EQ(lines["13d"], nlohmann::json({{"mother", 0}, {"father", 0}, {"combined", 0}}));
  EXPECT_EQ(lines["16"], nlohmann::json({{"father", 289}}));
  EXPECT_EQ(lines["C.l"], nlohmann::json({{"mother", 0}, {"father", 0}}));
}

TEST(Cli, WorksheetAAsJsonForASharedCaseBelow92Overnights) {
  const CliRun run = runCli({"compute", fixture("shared-285-80.cml"), "--guidelines", "2025-10-01"});
  ASSERT_EQ(run.status, 0) << run.err;
  // Ordered as printed, to see the lines in the form's order.
  const auto w = nlohmann::ordered_json::parse(run.out)["worksheet"];
  EXPECT_EQ(w["form"], "A");
  EXPECT_EQ(w["custodial"], "mother");
  EXPECT_EQ(w["redirected"], true);
  EXPECT_EQ(w["capped"], false);
  std::vector<std::string> numbers;
  for (const auto& [number, columns] : w["lines"].items()) numbers.push_back(number);
  const std::vector<std::string> formA = {"1",  "1a", "1b", "1c", "1d", "2", "3", "4", "4a",
                                          "4b", "4c", "4d", "4e", "5",  "6", "7", "8", "9"};
  EXPECT_EQ(numbers, formA) << "Worksheet A's lines, in the form's order";
  EXPECT_EQ(w["lines"]["5"], nlohmann::ordered_json({{"combined", 1345}}));
  EXPECT_EQ(w["lines"]["6"], nlohmann::ordered_json({{"mother", 807}, {"father", 538}}));
  EXPECT_EQ(w["lines"]["9"], nlohmann::ordered_json({{"father", 538}}));
}

// The tool itself takes each option's value after a space or "=" alike.
TEST(Cli, OptionsWithASpaceOrAnEqualsSignGiveTheSameResult) {
  TempDir dir;
  const struct {
    std::vector<std::string> spaced, joined;
  } cases[] = {
      {{"compute", fixture("shared-285-80.cml"), "--court", "district", "--preparer", "J. Smith", "--guidelines",
        "2025-10-01"},
       {"compute", fixture("shared-285-80.cml"), "--court=district", "--preparer=J. Smith", "--guidelines=2025-10-01"}},
      {{"pdf", fixture("sole-mother.cml"), "--out-dir", (dir.path() / "spaced").string(), "--court", "circuit"},
       {"pdf", fixture("sole-mother.cml"), "--out-dir=" + (dir.path() / "joined").string(), "--court=circuit"}},
  };
  std::filesystem::create_directory(dir.path() / "spaced");
  std::filesystem::create_directory(dir.path() / "joined");
  for (const auto& c : cases) {
    const CliRun spaced = runCli(c.spaced), joined = runCli(c.joined);
    EXPECT_EQ(spaced.status, 0) << spaced.err;
    EXPECT_EQ(joined.status, spaced.status) << joined.err;
    EXPECT_EQ(joined.out, spaced.out);
    EXPECT_EQ(joined.err, spaced.err);
  }
  const auto json = nlohmann::json::parse(runCli(cases[0].joined).out);
  EXPECT_EQ(json["pdf"]["court_type"], 2);
  EXPECT_EQ(json["guidelines"], "2025-10-01");
  EXPECT_EQ(json["fields"]["tf_preparer"], "J. Smith");
  EXPECT_EQ(readFile(dir.path() / "joined" / "sole-mother.pdf").rfind("%PDF-", 0), 0u);
  EXPECT_EQ(readFile(dir.path() / "spaced" / "sole-mother.pdf").rfind("%PDF-", 0), 0u);
}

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
