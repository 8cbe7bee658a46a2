#pragma once

#include <cstddef>
#include <string>

#include <wx/string.h>

namespace tesk {

// A stored setting: its key in the settings file and the value it has when absent.
struct SettingKey {
  const char* name;
  const char* fallback;
};

// The user's settings, kept with wxFileConfig in
// $XDG_CONFIG_HOME/tesk-zizo/tesk-zizo.conf (else ~/.config/...).
// The file is parsed at the first read and read from memory afterwards, until
// it changes (a write of ours, or another program's); every write goes to disk
// at once. A file over maxFileBytes, or that is not a regular file, is neither
// read nor written: every setting has its default, and standard error says so
// once. Needs wxWidgets initialised.
class Settings {
 public:
  // A few hundred bytes in use; the bound keeps a runaway file from costing
  // seconds and memory at every start.
  static constexpr std::size_t maxFileBytes = 256 * 1024;

  // Each key and its default, written once.
  static constexpr SettingKey updateChannel{"update-channel", "stable"};
  static constexpr SettingKey updateSkippedVersions{"update-skipped-versions", ""};
  static constexpr SettingKey updateHost{"update-host", "updates.teskzizo.com"};
  // The financial statement forms' PDF reader: a desktop file id, a desktop
  // file or a command; empty for the desktop's default reader.
  static constexpr SettingKey pdfReader{"pdf-reader", ""};
  // The rules of a new case: "2025-10-01" (the current guidelines),
  // "2022-07-01" (cases filed July 2022 to September 2025) or "classic"; the
  // previous version's "2020-10-01" reads as the current guidelines.
  static constexpr SettingKey defaultGuidelines{"default-guidelines", "2025-10-01"};
  // The preparer's name last typed, which a fresh worksheet offers.
  static constexpr SettingKey lastPreparer{"last-preparer", ""};
  // Where the case-file panels open: the folder of the last case opened or saved.
  static constexpr SettingKey caseFolder{"case-folder", ""};
  // Where the "no PDF reader" message suggests getting one.
  static constexpr SettingKey pdfReaderDownloadPage{"pdf-reader-download-page",
                                                    "https://flathub.org/apps/org.gnome.Evince"};

  explicit Settings(wxString filePath);

  // The user's settings file as above.
  static Settings user();
  static wxString userFilePath();

  const wxString& filePath() const { return m_filePath; }

  // The stored text, or the key's default when the key is absent or empty.
  wxString read(const SettingKey& key) const;
  // The stored text exactly, empty when absent.
  wxString readRaw(const SettingKey& key) const;
  bool write(const SettingKey& key, const wxString& value) const;
  bool remove(const SettingKey& key) const;

  wxString channel() const { return read(updateChannel); }
  wxString host() const { return read(updateHost); }
  wxString skippedVersions() const { return readRaw(updateSkippedVersions); }
  bool setSkippedVersions(const wxString& text) const { return write(updateSkippedVersions, text); }
  bool removeSkippedVersions() const { return remove(updateSkippedVersions); }

  // A window's last size in pixels, kept as "window-NAME-width" and
  // "window-NAME-height"; zero where absent or not a number.
  struct WindowSize {
    int width = 0;
    int height = 0;
  };
  WindowSize windowSize(const std::string& window) const;
  bool setWindowSize(const std::string& window, WindowSize size) const;

 private:
  wxString m_filePath;
};

}  // namespace tesk
