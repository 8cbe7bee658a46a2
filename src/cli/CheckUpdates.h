// The check-updates command: its arguments here, the check itself in the
// update layer.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "updates/CheckUpdatesCommand.h"

namespace cli {

// Reads "[--include-skipped] [--host HOST] [--channel NAME]" by the command's
// table. Throws Usage for anything else, an option without a value, or a
// host that is not HOST[:PORT] after an optional http:// or https://.
Updates::CheckUpdatesRequest parseCheckUpdatesOptions(const std::vector<std::string>& args);

// Runs one check and gives its status; wrong usage is thrown as Usage.
int runCheckUpdates(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace cli
