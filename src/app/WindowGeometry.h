#pragma once
// Top-level windows open inside the screen's work area (a 1366x768 laptop
// included) and come back at the size the user last gave them.

#include <wx/gdicmn.h>

class wxTopLevelWindow;

namespace app {

// The work area (screen less panels) of the display `window` is on, or of the first one.
wxRect workAreaFor(const wxTopLevelWindow* window);

// Sizes `window` to its remembered size under `key`, else to `preferred`,
// never beyond the work area; centres it there; remembers the size the
// window has when it is destroyed.
void placeInWorkArea(wxTopLevelWindow* window, const char* key, wxSize preferred);

}  // namespace app
