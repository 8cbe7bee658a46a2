#pragma once
// The program's own icon, drawn from the SVG among its resources.

#include <wx/iconbndl.h>

namespace app {

// The icon at the sizes window managers and docks ask for (16 to 256);
// empty when the resources have no icon.
const wxIconBundle& applicationIcons();

// Gives the icon to every top-level window the program creates from now on,
// dialogs included, unless the window has its own.
void installApplicationIcons();
// Stops that; before wxWidgets shuts down.
void uninstallApplicationIcons();

}  // namespace app
