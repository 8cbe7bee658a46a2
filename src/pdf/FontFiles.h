#pragma once
// Where the TrueType faces for text that WinAnsi cannot hold are installed:
// Liberation Sans, drawn to Helvetica's metrics, so a name in it takes the
// room the core font would.

#include <optional>
#include <string>

#include "pdf/PdfSurface.h"

namespace pdf {

// The Liberation Sans file of `style`, or nothing when it is not installed.
// $TESK_FONT_DIR, when set, is the only folder looked in; otherwise fontconfig
// is asked (once per process), then the usual Debian and Fedora folders.
std::optional<std::string> unicodeFontFile(FontStyle style);

}  // namespace pdf
