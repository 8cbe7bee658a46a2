#pragma once
// Menu and control ids of the program's windows, in one place.

#include <wx/defs.h>

namespace app::ids {

enum : int {
  FileNew = wxID_HIGHEST + 1,
  FileOpen,
  FileSave,
  FileSaveAs,
  FilePreview,
  FilePrint,
  FileExit,
  ToolsAlimony,
  HelpFAQ,
  HelpManual,
  HelpCheckForUpdates,
  HelpEmailSupport,
  HelpAbout,
  ToolsOvernightsChart,
};

// The financial statement forms and the end-user agreement.
enum : int {
  FormsShortStatement = wxID_HIGHEST + 100,
  FormsLongStatement,
  HelpAgreement,
};

}  // namespace app::ids
