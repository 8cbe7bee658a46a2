#pragma once
// What the program is started with: main() fills these from its command line
// (StartupArguments), the window tests choose their own.

#include <string>

namespace app {

struct LaunchOptions {
  // A case file to open in the worksheet window once it appears after the
  // splash (the command line, a file opened from the desktop); absolute.
  std::string caseFile{};
  // Where Print goes without its dialog; empty: the print dialog.
  std::string printerName{};
  int splashMilliseconds = 1500;
  // The update check before the splash, which waits for the update host.
  bool startupUpdateCheck = true;
};

}  // namespace app
