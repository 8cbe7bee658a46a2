/*
 * Turns the program's arguments into an action and an optional case file, makes that file absolute
 * for launch, and supplies the usage text. withoutToolkitOptions runs on the raw arguments first,
 * so that parseStartupArguments does not report GTK's options as unknown. launchOptionsFor then
 * reads the parsed result.
 */
#include "app/StartupArguments.h"

#include <filesystem>
#include <string_view>
#include <system_error>

namespace app {

StartupArguments parseStartupArguments(const std::vector<std::string>& args) {
  StartupArguments result;
  // The first "--" clears this, and every argument after it is taken as a file name, even "-h".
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

std::vector<std::string> withoutToolkitOptions(const std::vector<std::string>& args) {
  // GTK's and GDK's own options, which gtk_init takes out of the arguments;
  // all but one take a value, after a space or "=".
  static const char* const kWithValue[] = {"--display",   "--class",        "--name",      "--gtk-module",
                                           "--gtk-debug", "--gtk-no-debug", "--gdk-debug", "--gdk-no-debug"};
  std::vector<std::string> kept;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--") {
      // The "--" itself is kept, so parseStartupArguments still sees where the options end.
      kept.insert(kept.end(), args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
      break;
    }
    // The one GTK option here that takes no value.
    if (arg == "--g-fatal-warnings") continue;
    bool toolkit = false;
    for (const char* name : kWithValue) {
      const std::string_view option(name);
      if (arg == option) {
        // When the option is the last argument, i passes the end and the loop stops.
        ++i;  // and its value
        toolkit = true;
      } else if (arg.size() > option.size() && arg.starts_with(option) && arg[option.size()] == '=') {
        toolkit = true;
      }
    }
    if (!toolkit) kept.push_back(arg);
  }
  return kept;
}

LaunchOptions launchOptionsFor(const StartupArguments& startup) {
  LaunchOptions options;
  if (startup.caseFile) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(*startup.caseFile, ec);
    // When the path cannot be made absolute, the name is kept as it was given.
    options.caseFile = ec ? *startup.caseFile : absolute.string();
  }
  return options;
}

std::string startupUsage() {
  return "usage: tesk-zizo [CASE.cml]\n"
         "Prepares Maryland child support guideline worksheets. With a case file,\n"
         "opens it in the worksheet window after the splash.\n"
         "  -h, --help   show this help and exit\n"
         "  --version    show the version and exit\n";
}

}  // namespace app
