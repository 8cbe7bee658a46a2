#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace Updates {

// teskcalc-cli check-updates [--include-skipped] [--host [http[s]://]HOST[:PORT]] [--channel NAME]
// `args` are the words after "check-updates". Runs one check with the user's
// settings (the options replace them for this run only; nothing is stored) and
// prints the information lines, then the outcome. Returns 0 when the check ran,
// 1 when it failed, 2 on wrong usage.
int runCheckUpdatesCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The usage line, for the command line tool's help.
const char* checkUpdatesUsage();

}  // namespace Updates
