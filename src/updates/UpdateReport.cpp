#include "UpdateReport.h"

#include "UpdateService.h"

namespace Updates {

wxString informationText(const UpdateService& service) {
  return wxString::Format("Installed Version: Tesk-Zizo Professional v%s", service.currentVersion().toString()) + "\n" +
         wxString::Format("Update channel: %s", service.channel()) + "\n" +
         wxString::Format("System: %s", service.osCode().describe());
}

wxString messageText(const UpdateService& service) {
  if (service.failed()) {
    return "Error receiving updates:\n" + service.errorTitle() + "\n" + service.errorDetails();
  }
  if (service.updateAvailable()) {
    const RemoteVersion& found = service.foundVersion();
    wxString text = wxString::Format("Remote Version: %s", Version(found.code).toString()) + "\n" +
                    wxString::Format("Description: %s", found.description);
    if (!isWebAddress(found.url)) {
      text << "\n" << unusableLinkText();
    }
    return text;
  }
  return "No updates available";
}

bool isWebAddress(const wxString& url) {
  const wxString lower = url.Lower();
  wxString rest;
  if (!lower.StartsWith("http://", &rest) && !lower.StartsWith("https://", &rest)) {
    return false;
  }
  if (rest.empty() || rest[0] == '/') {
    return false;
  }
  for (const auto ch : url) {
    if (ch <= ' ' || ch == 0x7f) {
      return false;
    }
  }
  return true;
}

wxString unusableLinkText() { return "The download link of this version is not usable."; }

}  // namespace Updates
