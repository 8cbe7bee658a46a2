#pragma once

#include <wx/string.h>

namespace Updates {

class UpdateService;

// How the texts that come from outside (the feed, the settings) are put into
// the lines below; nullptr keeps them as they are (the dialog). The command
// line makes them safe for a terminal, each text on its own.
using OutsideText = wxString (*)(const wxString& text);

// The three lines on the installed version, channel and system (no final line feed).
wxString informationText(const UpdateService& service, OutsideText shown = nullptr);

// The outcome of the last check: the error, the update found, or none.
wxString messageText(const UpdateService& service, OutsideText shown = nullptr);

// Only http and https addresses from the feed are opened or shown as a link:
// anything else (file:, javascript:, a command) could act on this machine.
// Nor are addresses with user information ("https://example.com@127.0.0.1/")
// or control, bidi or other invisible formatting characters, which make an
// address look like another.
bool isWebAddress(const wxString& url);

// Where a web address goes, "host[:port]" in lower case, shown beside the
// link; empty for an address that is not one.
wxString webAddressHost(const wxString& url);

// The feed's texts as the dialog shows them: control and bidi formatting
// characters as visible escapes, as on a terminal.
wxString visibleFeedText(const wxString& text);

// Added under the update found when its address is not a web address.
wxString unusableLinkText();

}  // namespace Updates
