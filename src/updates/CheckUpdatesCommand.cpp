#include "CheckUpdatesCommand.h"

#include <optional>

#include <wx/init.h>

#include "HostAddress.h"
#include "UpdateReport.h"
#include "UpdateService.h"

namespace Updates {

const char* checkUpdatesUsage()
{
    return "usage: teskcalc-cli check-updates [--include-skipped] [--host [http[s]://]HOST[:PORT]] [--channel NAME]";
}

int runCheckUpdatesCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    bool includeSkipped = false;
    std::optional<std::string> host;
    std::optional<std::string> channel;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        std::optional<std::string>* target = nullptr;
        std::string optionName;
        if (arg == "--include-skipped") {
            includeSkipped = true;
            continue;
        }
        for (const char* name : {"--host", "--channel"}) {
            const std::string prefix = std::string(name) + "=";
            if (arg == name || arg.rfind(prefix, 0) == 0) {
                optionName = name;
                target = optionName == "--host" ? &host : &channel;
            }
        }
        if (target == nullptr) {
            err << "check-updates: unknown argument '" << arg << "'\n" << checkUpdatesUsage() << "\n";
            return 2;
        }
        std::string value;
        if (arg == optionName) {
            if (i + 1 >= args.size()) {
                err << "check-updates: " << optionName << " needs a value\n" << checkUpdatesUsage() << "\n";
                return 2;
            }
            value = args[++i];
        } else {
            value = arg.substr(optionName.size() + 1);
        }
        if (value.empty()) {
            err << "check-updates: " << optionName << " needs a value\n" << checkUpdatesUsage() << "\n";
            return 2;
        }
        if (target == &host && !HostAddress::parse(wxString::FromUTF8(value))) {
            err << "check-updates: --host wants HOST or HOST:PORT, optionally after http:// or https://, not '"
                << value << "'\n"
                << checkUpdatesUsage() << "\n";
            return 2;
        }
        *target = value;
    }

    // Nested initialisation is counted, so this is harmless when the caller already started wxWidgets.
    wxInitializer library;
    if (!library.IsOk()) {
        err << "check-updates: could not start the wxWidgets library\n";
        return 1;
    }

    UpdateService service;
    if (host) {
        service.setHost(wxString::FromUTF8(*host));
    }
    if (channel) {
        service.setChannel(wxString::FromUTF8(*channel));
    }
    service.checkForUpdates(includeSkipped);

    wxString message = messageText(service);
    while (message.EndsWith("\n")) {
        message.RemoveLast();
    }
    out << informationText(service).utf8_str() << "\n" << message.utf8_str();
    if (!service.failed() && service.updateAvailable() && isWebAddress(service.foundVersion().url)) {
        out << "\nDownload: " << service.foundVersion().url.utf8_str();
    }
    out << "\n";
    return service.failed() ? 1 : 0;
}

}  // namespace Updates
