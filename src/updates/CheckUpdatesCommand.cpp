#include "updates/CheckUpdatesCommand.h"

#include <wx/init.h>

#include "updates/HostAddress.h"
#include "updates/UpdateReport.h"
#include "updates/UpdateService.h"

namespace Updates {

bool isUpdateHost(const std::string& text) { return HostAddress::parse(wxString::FromUTF8(text)).has_value(); }

int runCheckUpdatesCommand(const CheckUpdatesRequest& request, std::ostream& out, std::ostream& err) {
  // Nested initialisation is counted, so this is harmless when the caller already started wxWidgets.
  wxInitializer library;
  if (!library.IsOk()) {
    err << "check-updates: could not start the wxWidgets library\n";
    return 1;
  }

  UpdateService service;
  if (request.host) {
    service.setHost(wxString::FromUTF8(*request.host));
  }
  if (request.channel) {
    service.setChannel(wxString::FromUTF8(*request.channel));
  }
  service.checkForUpdates(request.includeSkipped);

  wxString message = messageText(service, visibleFeedText);
  while (message.EndsWith("\n")) {
    message.RemoveLast();
  }
  out << informationText(service, visibleFeedText).utf8_str() << "\n" << message.utf8_str();
  if (!service.failed() && service.updateAvailable() && isWebAddress(service.foundVersion().url)) {
    out << "\nDownload: " << visibleFeedText(service.foundVersion().url).utf8_str();
  }
  out << "\n";
  return service.failed() ? 1 : 0;
}

}  // namespace Updates
