// Every command's options, read by the one reader: "--opt VALUE" and
// "--opt=VALUE" alike, and wrong usage named and answered with the command's
// usage.

#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "cli/CheckUpdates.h"
#include "cli/Commands.h"
#include "cli/Compute.h"
#include "cli/Curve.h"

namespace {

// What a command made of its arguments, as "name=value;" pairs.
std::string readAs(const std::string& command, const std::vector<std::string>& args) {
  std::ostringstream read;
  if (command == "check-updates") {
    const Updates::CheckUpdatesRequest r = cli::parseCheckUpdatesOptions(args);
    read << "include-skipped=" << r.includeSkipped << ";host=" << r.host.value_or("-")
         << ";channel=" << r.channel.value_or("-") << ";";
    return read.str();
  }
  cli::CaseOptions o;
  if (command == "curve") {
    const cli::CurveOptions curve = cli::parseCurveOptions(args);
    read << "format=" << (curve.format == cli::CurveFormat::Csv ? "csv" : "json") << ";";
    o = curve.cases;
  } else {
    o = cli::parseCaseOptions(args, command == "pdf");
  }
  read << "cases=";
  for (const std::string& path : o.casePaths) read << path << ",";
  read << ";court=" << o.courtType.value_or(0) << ";preparer=" << o.preparer.value_or("-")
       << ";guidelines=" << (o.guidelines ? worksheet::rulesName(*o.guidelines) : "-")
       << ";output=" << o.output.value_or("-") << ";out-dir=" << o.outDir.value_or("-") << ";";
  return read.str();
}

struct BothForms {
  const char* command;
  std::vector<std::string> rest;  // the case files and the output the command needs
  const char* option;
  const char* value;
  const char* reads;  // part of readAs
};

const BothForms kBothForms[] = {
    {"compute", {"a.cml"}, "--court", "district", "court=2;"},
    {"compute", {"a.cml"}, "--court", "circuit", "court=1;"},
    {"compute", {"a.cml"}, "--preparer", "J. Smith", "preparer=J. Smith;"},
    {"compute", {"a.cml"}, "--preparer", "", "preparer=;"},
    {"compute", {"a.cml"}, "--guidelines", "2025-10-01", "guidelines=2025-10-01;"},
    {"compute", {"a.cml"}, "--guidelines", "2022-07-01", "guidelines=2022-07-01;"},
    // The previous version's name of the current guidelines.
    {"compute", {"a.cml"}, "--guidelines", "2020-10-01", "guidelines=2025-10-01;"},
    {"compute", {"a.cml"}, "--guidelines", "classic", "guidelines=classic;"},
    {"pdf", {"a.cml", "-o", "a.pdf"}, "--court", "district", "court=2;"},
    {"pdf", {"a.cml", "--out-dir", "out"}, "--preparer", "A=B", "preparer=A=B;"},
    {"pdf", {"a.cml", "-o", "a.pdf"}, "--guidelines", "2025-10-01", "guidelines=2025-10-01;"},
    {"pdf",
     {"a.cml"},
     "--output",
     "my pdfs/a.pdf",
     "cases=a.cml,;court=0;preparer=-;guidelines=-;output=my pdfs/a.pdf;"},
    {"pdf",
     {"a.cml", "b.cml"},
     "--out-dir",
     "out",
     "cases=a.cml,b.cml,;court=0;preparer=-;guidelines=-;output=-;out-dir=out;"},
    {"curve", {"a.cml"}, "--guidelines", "classic", "guidelines=classic;"},
    {"curve", {"a.cml"}, "--format", "csv", "format=csv;cases=a.cml,;"},
    {"check-updates", {}, "--host", "https://updates.example.com:8443", "host=https://updates.example.com:8443;"},
    {"check-updates", {}, "--channel", "beta", "include-skipped=0;host=-;channel=beta;"},
};

TEST(Options, EveryOptionReadsTheSameAfterASpaceOrAnEqualsSign) {
  std::set<std::pair<std::string, std::string>> covered;
  for (const BothForms& c : kBothForms) {
    std::vector<std::string> spaced = c.rest, joined = c.rest;
    spaced.insert(spaced.end(), {c.option, c.value});
    joined.push_back(std::string(c.option) + "=" + c.value);
    const std::string read = readAs(c.command, spaced);
    EXPECT_EQ(readAs(c.command, joined), read) << c.command << " " << c.option;
    EXPECT_NE(read.find(c.reads), std::string::npos) << c.command << " " << c.option << ": " << read;
    // Before the case files too.
    joined.insert(joined.begin(), joined.back());
    joined.pop_back();
    EXPECT_EQ(readAs(c.command, joined), read) << c.command << " " << c.option << " first";
    covered.emplace(c.command, c.option);
  }
  // A new option gets a row here: every one that takes a value is in the table.
  for (const cli::Command& command : cli::commands()) {
    for (const cli::Option& option : command.options) {
      if (option.value.empty()) continue;
      EXPECT_TRUE(covered.count({std::string(command.name), std::string(option.name)}))
          << command.name << " " << option.name << " has no row";
    }
  }
}

TEST(Options, ShortAndSwitchSpellings) {
  EXPECT_EQ(readAs("pdf", {"a.cml", "-o", "a.pdf"}), readAs("pdf", {"a.cml", "--output=a.pdf"}));
  EXPECT_EQ(readAs("pdf", {"-o", "a.pdf", "a.cml"}), readAs("pdf", {"a.cml", "--output", "a.pdf"}));
  EXPECT_EQ(readAs("check-updates", {"--include-skipped"}), "include-skipped=1;host=-;channel=-;");
  // A repeated option: the last one counts.
  EXPECT_EQ(readAs("compute", {"a.cml", "--court=circuit", "--court", "district"}),
            readAs("compute", {"a.cml", "--court=district"}));
  // A lone "-" is a file name.
  EXPECT_EQ(readAs("compute", {"-", "b.cml"}).rfind("cases=-,b.cml,;", 0), 0u);
  // "--" ends the options: what follows is a case file, whatever it looks like.
  EXPECT_EQ(readAs("compute", {"--", "-draft.cml"}).rfind("cases=-draft.cml,;", 0), 0u);
  EXPECT_EQ(readAs("compute", {"--court=district", "--", "--court", "--"}).rfind("cases=--court,--,;court=2;", 0), 0u);
  EXPECT_EQ(readAs("pdf", {"-o", "a.pdf", "--", "-o"}), readAs("pdf", {"--output=a.pdf", "--", "-o"}));
  // A value that starts with "--" is given after "=".
  EXPECT_NE(readAs("compute", {"a.cml", "--preparer=--court"}).find("preparer=--court;"), std::string::npos);
}

// Wrong usage: status 2, nothing on standard output, the problem naming the
// option and then the usage of the command given.
TEST(Options, WrongUsageNamesTheOptionAndShowsTheCommandsUsage) {
  const struct {
    std::vector<std::string> args;
    const char* problem;
  } cases[] = {
      {{"compute", "a.cml", "--court"}, "--court needs a value"},
      {{"compute", "a.cml", "--court="}, "--court needs a value"},
      {{"compute", "a.cml", "--court", "supreme"}, "--court takes circuit or district, not \"supreme\""},
      {{"compute", "a.cml", "--court=supreme"}, "--court takes circuit or district, not \"supreme\""},
      {{"compute", "a.cml", "--guidelines", "2024"},
       "--guidelines takes 2025-10-01, 2022-07-01 or classic, not \"2024\""},
      {{"compute", "a.cml", "--fast=1"}, "unknown option --fast"},
      {{"compute", "a.cml", "-o", "a.pdf"}, "unknown option -o"},
      {{"compute", "--preparer", "J. Smith"}, "no case file given"},
      {{"curve", "a.cml", "--format", "xml"}, "--format takes csv or json, not \"xml\""},
      {{"curve", "a.cml", "b.cml"}, "curve takes one case file"},
      {{"curve", "a.cml", "--court", "district"}, "unknown option --court"},
      {{"pdf", "a.cml", "-o"}, "-o needs a value"},
      {{"pdf", "a.cml", "-o", ""}, "-o needs a value"},
      {{"pdf", "a.cml", "-o=a.pdf"}, "unknown option -o=a.pdf"},
      {{"pdf", "a.cml", "--output="}, "--output needs a value"},
      {{"pdf", "a.cml", "--out-dir"}, "--out-dir needs a value"},
      {{"pdf", "a.cml", "--out-dir=out", "-o", "a.pdf"}, "give either -o OUT.pdf or --out-dir DIR"},
      {{"check-updates", "--channel="}, "--channel needs a value"},
      // A value is never taken from the next option: this preparer was
      // forgotten, and "district" is no case file.
      {{"compute", "a.cml", "--preparer", "--court", "district"}, "--preparer needs a value"},
      {{"pdf", "a.cml", "--out-dir", "--court=district"}, "--out-dir needs a value"},
      {{"pdf", "a.cml", "-o", "--preparer", "x"}, "-o needs a value"},
      {{"check-updates", "--host", "--channel", "beta"}, "--host needs a value"},
  };
  for (const auto& c : cases) {
    std::ostringstream out, err;
    EXPECT_EQ(cli::run(c.args, out, err), cli::kExitUsage) << c.problem;
    EXPECT_EQ(out.str(), "");
    const std::string expected =
        "teskcalc-cli: " + std::string(c.problem) + "\nusage:\n  teskcalc-cli " + c.args[0] + " ";
    EXPECT_EQ(err.str().rfind(expected, 0), 0u) << err.str();
    // Only the command's own usage: no other command's line.
    for (const cli::Command& other : cli::commands()) {
      if (other.name == c.args[0]) continue;
      EXPECT_EQ(err.str().find("teskcalc-cli " + std::string(other.name) + " "), std::string::npos) << err.str();
    }
  }
}

// The one usage text: --help lists every option of every command, in lines
// that fit a terminal of 80 columns.
TEST(Options, HelpListsEveryOptionWithinEightyColumns) {
  std::ostringstream out, err;
  ASSERT_EQ(cli::run({"--help"}, out, err), cli::kExitOk);
  const std::string help = out.str();
  for (const cli::Command& command : cli::commands()) {
    EXPECT_NE(help.find("  teskcalc-cli " + std::string(command.name) + " "), std::string::npos) << command.name;
    for (const cli::Option& option : command.options) {
      const std::string shown(option.shortName.empty() ? option.name : option.shortName);
      EXPECT_NE(help.find(shown + (option.value.empty() ? "]" : " " + std::string(option.value))), std::string::npos)
          << shown;
    }
  }
  std::istringstream lines(help);
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
}

}  // namespace
