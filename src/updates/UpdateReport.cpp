#include "updates/UpdateReport.h"

#include "base/Product.h"
#include "updates/UpdateService.h"
#include "worksheet/Utf8.h"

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

namespace {

// Characters that change how the text around them is shown without being
// seen: bidi controls (U+202E turns "exe.gpj" into "jpg.exe"), marks and
// zero-width characters.
bool isInvisibleFormat(wxUniChar c) {
  const auto v = c.GetValue();
  return v == 0x061C || (v >= 0x200B && v <= 0x200F) || (v >= 0x202A && v <= 0x202E) || (v >= 0x2060 && v <= 0x2069) ||
         v == 0xFEFF;
}

// The host part of a web address ("HOST[:PORT]"), or empty when the address
// is not http or https.
wxString authorityOf(const wxString& url) {
  wxString rest;
  if (!url.Lower().StartsWith("http://", &rest) && !url.Lower().StartsWith("https://", &rest)) return {};
  // `rest` is lower case; the authority is cut from the address as written.
  const std::size_t start = url.size() - rest.size();
  std::size_t end = start;
  while (end < url.size() && url[end] != '/' && url[end] != '?' && url[end] != '#') ++end;
  return url.Mid(start, end - start);
}

}  // namespace

bool isWebAddress(const wxString& url) {
  const wxString authority = authorityOf(url);
  if (authority.empty()) {
    return false;
  }
  // "https://example.com@127.0.0.1/" goes to 127.0.0.1: user information only
  // serves to make an address look like another.
  if (authority.Find('@') != wxNOT_FOUND) {
    return false;
  }
  for (const auto ch : url) {
    if (ch <= ' ' || (ch >= 0x7f && ch < 0xA0) || isInvisibleFormat(ch)) {
      return false;
    }
  }
  return true;
}

wxString webAddressHost(const wxString& url) { return isWebAddress(url) ? authorityOf(url).Lower() : wxString(); }

wxString visibleFeedText(const wxString& text) { return wxString::FromUTF8(utf8::visible(text.utf8_string())); }

wxString unusableLinkText() { return "The download link of this version is not usable."; }

}  // namespace Updates
