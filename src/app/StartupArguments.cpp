#include "app/StartupArguments.h"

namespace app {

StartupArguments parseStartupArguments(const std::vector<std::string>& args) {
  StartupArguments result;
  bool options = true;
  for (const std::string& arg : args) {
    if (options && arg == "--") {
      options = false;
    } else if (options && (arg == "-h" || arg == "--help")) {
      // Help and version win over anything else, as they do in most programs.
      return {StartupArguments::Action::Help, std::nullopt, {}};
    } else if (options && arg == "--version") {
      return {StartupArguments::Action::Version, std::nullopt, {}};
    } else if (options && arg.size() > 1 && arg[0] == '-') {
      result.action = StartupArguments::Action::Usage;
      result.problem = "unknown option " + arg;
    } else if (result.caseFile) {
      result.action = StartupArguments::Action::Usage;
      result.problem = "more than one case file given";
    } else if (arg.empty()) {
      result.action = StartupArguments::Action::Usage;
      result.problem = "empty case file name";
    } else {
      result.caseFile = arg;
    }
  }
  return result;
}

std::string startupUsage() {
  return "usage: tesk-zizo [CASE.cml]\n"
         "Prepares Maryland child support guideline worksheets. With a case file,\n"
         "opens it in the worksheet window after the splash.\n"
         "  -h, --help   show this help and exit\n"
         "  --version    show the version and exit\n";
}

}  // namespace app
