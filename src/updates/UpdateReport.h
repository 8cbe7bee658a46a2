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
bool isWebAddress(const wxString& url);

// Added under the update found when its address is not a web address.
wxString unusableLinkText();

}  // namespace Updates
