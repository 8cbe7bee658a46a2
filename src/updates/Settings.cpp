#include "Settings.h"

#include <cstdlib>
#include <utility>

#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/utils.h>

namespace Updates {

namespace {

// Settings are plain text: a value such as "$HOME" must come back as written.
void configure(wxFileConfig& config) { config.SetExpandEnvVars(false); }

}  // namespace

Settings::Settings(wxString filePath) : m_filePath(std::move(filePath)) {}

Settings Settings::user() { return Settings(userFilePath()); }

wxString Settings::userFilePath() {
  // XDG: a relative XDG_CONFIG_HOME is to be ignored.
  wxString base;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && xdg[0] == '/') {
    base = wxString::FromUTF8(xdg);
  } else {
    const char* home = std::getenv("HOME");
    base = (home != nullptr && home[0] != '\0') ? wxString::FromUTF8(home) : wxGetHomeDir();
    base += "/.config";
  }
  return wxFileName(base + "/tesk-zizo", "tesk-zizo.conf").GetFullPath();
}

wxString Settings::readRaw(const SettingKey& key) const {
  wxFileConfig config(wxEmptyString, wxEmptyString, m_filePath, wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
  configure(config);
  return config.Read(wxString::FromUTF8(key.name), wxString());
}

wxString Settings::read(const SettingKey& key) const {
  wxString value = readRaw(key);
  return value.empty() ? wxString::FromUTF8(key.fallback) : value;
}

bool Settings::write(const SettingKey& key, const wxString& value) const {
  wxFileName file(m_filePath);
  if (!file.DirExists() && !wxFileName::Mkdir(file.GetPath(), 0700, wxPATH_MKDIR_FULL)) {
    return false;
  }
  wxFileConfig config(wxEmptyString, wxEmptyString, m_filePath, wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
  configure(config);
  return config.Write(wxString::FromUTF8(key.name), value) && config.Flush();
}

bool Settings::remove(const SettingKey& key) const {
  if (!wxFileName::FileExists(m_filePath)) {
    return true;
  }
  wxFileConfig config(wxEmptyString, wxEmptyString, m_filePath, wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
  configure(config);
  if (!config.HasEntry(wxString::FromUTF8(key.name))) {
    return true;
  }
  return config.DeleteEntry(wxString::FromUTF8(key.name), false) && config.Flush();
}

}  // namespace Updates
