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
};

}  // namespace app::ids
