#pragma once
// The program's own command line: an optional case file to open, --help and
// --version. GTK's options are taken out before these are read.

#include <optional>
#include <string>
#include <vector>

#include "app/LaunchOptions.h"

namespace app {

struct StartupArguments {
  enum class Action { Run, Help, Version, Usage };
  Action action = Action::Run;
  std::optional<std::string> caseFile;
  std::string problem;  // what was wrong, for Usage
};

// Reads the arguments after the program's name. "--" ends the options, so a
// file whose name starts with "-" can still be given.
StartupArguments parseStartupArguments(const std::vector<std::string>& args);

// The arguments without GTK's own options (--display, --class, --name,
// --gtk-module and the debug ones), for reading them before GTK starts.
std::vector<std::string> withoutToolkitOptions(const std::vector<std::string>& args);

// What the program starts with for these arguments: the case file made
// absolute, so that saving later reaches the same file whatever folder the
// program is in by then.
LaunchOptions launchOptionsFor(const StartupArguments& startup);

// The text --help prints (and wrong usage, on standard error).
std::string startupUsage();

}  // namespace app
