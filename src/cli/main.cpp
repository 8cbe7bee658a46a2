// teskcalc-cli: the worksheet without windows, for scripts and checks.
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "CheckUpdates.h"
#include "Compute.h"
#include "cli/Curve.h"
#include "ProductVersion.h"
#include "Utf8.h"

namespace {

using Runner = int (*)(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// Ties the command name given first on the command line to its runner and to the usage line listed
// for it.
struct Subcommand {
  std::string_view name;
  Runner run;
  std::string_view usage;
};

// One line per subcommand.
const Subcommand kSubcommands[] = {
    {"compute", cli::runCompute,
     "compute CASE... [--court circuit|district] [--preparer NAME] [--guidelines classic|2020-10-01]"},
    {"pdf", cli::runPdf,
     "pdf CASE -o OUT.pdf | pdf CASE... --out-dir DIR [--court circuit|district] [--preparer NAME]\n"
     "      [--guidelines classic|2020-10-01]"},
    {"curve", cli::runCurve, cli::kCurveUsage},
    {"check-updates", cli::runCheckUpdates, cli::kCheckUpdatesUsage},
};

// The return value is kExitUsage, so callers can return this call directly as the process status.
int usage(std::ostream& err, std::string_view problem) {
  // A problem may quote an argument, which may be any file name.
  if (!problem.empty()) err << "teskcalc-cli: " << utf8::visible(problem) << "\n";
  err << "usage:\n";
  for (const Subcommand& command : kSubcommands) err << "  teskcalc-cli " << command.usage << "\n";
  err << "  teskcalc-cli --help | --version\n";
  return cli::kExitUsage;
}

void help(std::ostream& out) {
  // Help reuses the usage listing with no problem and writes it to standard output, and its status
  // is ignored.
  usage(out, "");
  out << "\n"
         "compute prints the worksheet of the case as JSON; pdf writes its worksheet PDF;\n"
         "curve prints the order for each split of the year's overnights as JSON or CSV;\n"
         "check-updates runs one update check. --guidelines computes the case under\n"
         "the classic worksheet or the Maryland guidelines for cases filed on or after\n"
         "October 1, 2020, whatever its file names (a file without a choice is classic).\n"
         "Exit status: 0 done, 1 failed (the reason on standard error), 2 wrong usage.\n"
         "See teskcalc-cli(1).\n";
}

}  // namespace

int main(int argc, char** argv) {
  // With no command at all, only the listing is printed, with usage status.
  if (argc < 2) return usage(std::cerr, "");
  const std::string_view name = argv[1];
  // These names are checked before the table, so they succeed on standard output rather than
  // falling through to "unknown command".
  if (name == "-h" || name == "--help" || name == "help") {
    help(std::cout);
    return cli::kExitOk;
  }
  if (name == "--version") {
    std::cout << "teskcalc-cli " << tesk::kProductVersion << "\n";
    return cli::kExitOk;
  }
  for (const Subcommand& command : kSubcommands) {
    if (command.name != name) continue;
    try {
      // The runner gets only what follows the command name: "teskcalc-cli curve a.json --format
      // csv" passes {"a.json", "--format", "csv"}.
      return command.run(std::vector<std::string>(argv + 2, argv + argc), std::cout, std::cerr);
    } catch (const cli::Usage& wrong) {
      // A Usage thrown while parsing becomes the problem line plus the full listing.
      return usage(std::cerr, wrong.message);
    } catch (const std::exception& e) {
      std::cerr << "teskcalc-cli: " << utf8::visible(e.what()) << "\n";
      return cli::kExitFailure;
    }
  }
  // No table entry matched; the quoted name is made visible inside usage.
  return usage(std::cerr, "unknown command \"" + std::string(name) + "\"");
}
