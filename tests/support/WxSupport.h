#pragma once
// Helpers for tests that run wxWidgets code: a scratch settings home, a log
// catcher, wxString in failure messages.

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include <wx/log.h>
#include <wx/string.h>

// Failure messages show texts as text, not as arrays of characters.
inline void PrintTo(const wxString& text, std::ostream* os) { *os << '"' << text.utf8_str() << '"'; }

namespace testing_support {

// A fresh folder used as XDG_CONFIG_HOME for one test, removed afterwards.
class TempConfigHome {
 public:
  TempConfigHome() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tesk-updates-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      std::abort();
    }
    m_path = pattern;
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) {
      m_old = old;
      m_hadOld = true;
    }
    ::setenv("XDG_CONFIG_HOME", m_path.c_str(), 1);
  }
  ~TempConfigHome() {
    if (m_hadOld) {
      ::setenv("XDG_CONFIG_HOME", m_old.c_str(), 1);
    } else {
      ::unsetenv("XDG_CONFIG_HOME");
    }
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
  }
  TempConfigHome(const TempConfigHome&) = delete;
  TempConfigHome& operator=(const TempConfigHome&) = delete;

  const std::filesystem::path& path() const { return m_path; }
  std::filesystem::path settingsFile() const { return m_path / "tesk-zizo" / "tesk-zizo.conf"; }

 private:
  std::filesystem::path m_path;
  std::string m_old;
  bool m_hadOld = false;
};

// Collects what is logged through wxLog while it exists.
class LogCapture : public wxLog {
 public:
  LogCapture() : m_previous(wxLog::SetActiveTarget(this)) {}
  ~LogCapture() override { wxLog::SetActiveTarget(m_previous); }

  const std::vector<std::string>& messages() const { return m_messages; }
  bool contains(const std::string& text) const {
    for (const auto& message : m_messages) {
      if (message == text) {
        return true;
      }
    }
    return false;
  }

 protected:
  void DoLogRecord(wxLogLevel, const wxString& message, const wxLogRecordInfo&) override {
    m_messages.emplace_back(message.utf8_str());
  }

 private:
  wxLog* m_previous;
  std::vector<std::string> m_messages;
};

}  // namespace testing_support
