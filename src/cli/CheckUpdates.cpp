#include "cli/CheckUpdates.h"

#include <ostream>

#include "cli/Compute.h"
#include "worksheet/Utf8.h"

namespace cli {

Updates::CheckUpdatesRequest parseCheckUpdatesOptions(const std::vector<std::string>& args) {
  Updates::CheckUpdatesRequest request;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--include-skipped") {
      request.includeSkipped = true;
      continue;
    }
    // An option's value follows it as the next word or after "=".
    std::string_view name;
    for (std::string_view option : {"--host", "--channel"})
      if (arg == option || (arg.size() > option.size() && arg.starts_with(option) && arg[option.size()] == '='))
        name = option;
    if (name.empty()) throw Usage{"unknown argument '" + arg + "'"};
    std::string value;
    if (arg.size() == name.size()) {
      if (i + 1 >= args.size()) throw Usage{std::string(name) + " needs a value"};
      value = args[++i];
    } else {
      value = arg.substr(name.size() + 1);
    }
    if (value.empty()) throw Usage{std::string(name) + " needs a value"};
    if (name == "--host") {
      if (!Updates::isUpdateHost(value))
        throw Usage{"--host wants HOST or HOST:PORT, optionally after http:// or https://, not '" + value + "'"};
      request.host = value;
    } else {
      request.channel = value;
    }
  }
  return request;
}

int runCheckUpdates(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Updates::CheckUpdatesRequest request;
  try {
    request = parseCheckUpdatesOptions(args);
  } catch (const Usage& wrong) {
    err << "check-updates: " << utf8::visible(wrong.message) << "\nusage: teskcalc-cli " << kCheckUpdatesUsage << "\n";
    return kExitUsage;
  }
  return Updates::runCheckUpdatesCommand(request, out, err);
}

}  // namespace cli
