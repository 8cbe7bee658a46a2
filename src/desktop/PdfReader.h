#pragma once
// Finds the desktop's PDF reader and starts it with one file, without a shell.
// GIO only: no window system, so it is tested without a display.

#include <optional>
#include <string>
#include <vector>

namespace desktop {

enum class ReaderOutcome {
  started,       // the reader was started with the file
  notFound,      // no reader is set in the settings and the desktop has none for PDF
  lookupFailed,  // the reader named in the settings could not be looked up
  startFailed,   // the reader was found but could not be started
};

struct ReaderLaunch {
  ReaderOutcome outcome = ReaderOutcome::notFound;
  std::string reader;  // the desktop entry or program found, for the log
  // What was started: a command's program and arguments; for a desktop
  // entry its Exec line and the file (GIO puts the one into the other).
  std::vector<std::string> arguments;
  std::string error;  // the system's message (lookupFailed, startFailed)
};

// What a desktop entry says about itself, for the %i, %c and %k codes of its command.
struct EntryDetails {
  std::string icon;
  std::string name;
  std::string location;
};

// The program and arguments that open `file`, from a command as a desktop
// entry's Exec key writes it, expanded as GIO expands one: each code becomes
// its text shell-quoted in the command, which is then split into words with
// the desktop entry format's quoting. %f, %F, %u and %U stand for the file's
// path (a local path is valid for %u); %i, %c and %k come from `entry`; %% is
// a percent sign; other codes stand for nothing. A command without a file
// code gets the path as its last argument. So the path is one word, and
// inert inside a quoted command for a shell. Nothing when the command is
// empty or cannot be parsed; `error` then says why.
std::optional<std::vector<std::string>> readerArguments(const std::string& exec, const std::string& file,
                                                        const EntryDetails& entry, std::string& error);

// Opens the PDF at `path` in `configuredReader` or, when that is empty, in the
// desktop's default application for application/pdf. A configured reader is a
// desktop file id ("org.gnome.Evince.desktop"), a desktop file's path, or a
// command ("okular", "/opt/reader/bin/reader --new %f"). A desktop entry is
// started through GIO, which fills in its Exec key; a command as
// readerArguments gives it. The reader is a new process each time, started
// directly (no shell of ours), and is not waited for.
ReaderLaunch openInPdfReader(const std::string& path, const std::string& configuredReader);

// What the "No PDF reader found." alert advises, for a system described by
// `osRelease` (the text of os-release): on Debian and the systems built on it
// (ID or ID_LIKE "debian") the package to install and how, otherwise
// `downloadPage`.
std::string missingReaderAdvice(const std::string& osRelease, const std::string& downloadPage);

// The running system's os-release text (/etc/os-release, else
// /usr/lib/os-release); empty when neither can be read.
std::string runningOsRelease();

}  // namespace desktop
