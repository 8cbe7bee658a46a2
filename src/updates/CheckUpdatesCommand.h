#pragma once
// The update check of the command-line tool's check-updates; its arguments
// are read by the tool itself (src/cli).

#include <optional>
#include <ostream>
#include <string>

namespace Updates {

// What one check-updates run asks for; the options replace the user's
// settings for this run only (nothing is stored).
struct CheckUpdatesRequest {
  bool includeSkipped = false;
  std::optional<std::string> host;     // UTF-8, as isUpdateHost accepts it
  std::optional<std::string> channel;  // UTF-8
};

// Whether text is an update host as the settings hold it: HOST or HOST:PORT,
// optionally after http:// or https://.
bool isUpdateHost(const std::string& text);

// Runs one check with the user's settings and the request's options and
// prints the information lines, then the outcome. Returns 0 when the check
// ran, 1 when it failed.
int runCheckUpdatesCommand(const CheckUpdatesRequest& request, std::ostream& out, std::ostream& err);

}  // namespace Updates
