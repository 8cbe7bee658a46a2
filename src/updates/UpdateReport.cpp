#include "updates/UpdateReport.h"

#include "base/Product.h"
#include "updates/UpdateService.h"

namespace Updates {

namespace {

wxString outside(OutsideText shown, const wxString& text) { return shown ? shown(text) : text; }

// Each line on its own: the details' own line ends stay, a line end inside
// one of the reader's messages cannot be told from them and does not occur.
wxString outsideLines(OutsideText shown, const wxString& text) {
  if (!shown) {
    return text;
  }
  wxString lines;
  wxString line;
  for (const auto ch : text) {
    if (ch == '\n') {
      lines << shown(line) << "\n";
      line.clear();
    } else {
      line += ch;
    }
  }
  return lines + (line.empty() ? wxString() : shown(line));
}

}  // namespace

wxString informationText(const UpdateService& service, OutsideText shown) {
  return wxString::Format("Installed Version: %s v%s", tesk::kProductName, service.currentVersion().toString()) + "\n" +
         wxString::Format("Update channel: %s", outside(shown, service.channel())) + "\n" +
         wxString::Format("System: %s", outside(shown, service.osCode().describe()));
}

wxString messageText(const UpdateService& service, OutsideText shown) {
  if (service.failed()) {
    return "Error receiving updates:\n" + outside(shown, service.errorTitle()) + "\n" +
           outsideLines(shown, service.errorDetails());
  }
  if (service.updateAvailable()) {
    const RemoteVersion& found = service.foundVersion();
    wxString text = wxString::Format("Remote Version: %s", Version(found.code).toString()) + "\n" +
                    wxString::Format("Description: %s", outside(shown, found.description));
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
