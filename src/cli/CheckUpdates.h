// The check-updates command: its arguments and usage here, the check itself
// in the update layer.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "updates/CheckUpdatesCommand.h"

namespace cli {

inline constexpr std::string_view kCheckUpdatesUsage =
    "check-updates [--include-skipped] [--host [http[s]://]HOST[:PORT]] [--channel NAME]";

// Parses "[--include-skipped] [--host[=]HOST] [--channel[=]NAME]". Throws
// Usage for anything else, an option without a value, or a host that is not
// HOST[:PORT] after an optional http:// or https://.
Updates::CheckUpdatesRequest parseCheckUpdatesOptions(const std::vector<std::string>& args);

// Runs one check. Wrong usage is told on err as "check-updates: PROBLEM"
// and this command's usage line, with status 2; otherwise the check's status.
int runCheckUpdates(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace cli
