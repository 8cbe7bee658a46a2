#include "cli/CheckUpdates.h"

#include "cli/Commands.h"

namespace cli {

Updates::CheckUpdatesRequest parseCheckUpdatesOptions(const std::vector<std::string>& args) {
  Updates::CheckUpdatesRequest request;
  for (const GivenOption& option : parseArguments(*findCommand("check-updates"), args).options) {
    if (option.name == "--include-skipped") {
      request.includeSkipped = true;
    } else if (option.name == "--host") {
      if (!Updates::isUpdateHost(option.value))
        throw Usage{"--host wants HOST or HOST:PORT, optionally after http:// or https://, not '" + option.value + "'"};
      request.host = option.value;
    } else {
      request.channel = option.value;
    }
  }
  return request;
}

int runCheckUpdates(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  return Updates::runCheckUpdatesCommand(parseCheckUpdatesOptions(args), out, err);
}

}  // namespace cli
