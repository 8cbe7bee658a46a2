#include "base/Settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <map>
#include <optional>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>

#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/mstream.h>
#include <wx/utils.h>

namespace tesk {

namespace {

// Settings are plain text: a value such as "$HOME" must come back as written.
void configure(wxFileConfig& config) { config.SetExpandEnvVars(false); }

// Which state of the file a reading saw: another program's change (a rename
// over it or a write into it) gives another identity, so it is read again.
struct FileIdentity {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};
  timespec changed{};

  bool operator==(const FileIdentity& o) const {
    return exists == o.exists && device == o.device && inode == o.inode && size == o.size &&
           modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec &&
           changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
  }
};

FileIdentity identityOf(const wxString& path) {
  FileIdentity identity;
  struct stat info {};
  if (::stat(path.fn_str(), &info) == 0) {
    identity = {true, info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim};
  }
  return identity;
}

// One reading of the file: every entry of its top level.
struct Snapshot {
  FileIdentity identity;
  std::unordered_map<std::string, wxString> values;
};

// The file is parsed once and read from memory until it changes: every
// setting read at start-up would otherwise parse the whole file again.
std::mutex& cacheLock() {
  static std::mutex lock;
  return lock;
}
std::map<wxString, Snapshot>& cache() {
  // Never destroyed: a read during the process's end still finds it.
  static auto* snapshots = new std::map<wxString, Snapshot>;
  return *snapshots;
}

void tell(const wxString& path, const std::string& why) {
  std::fprintf(stderr, "The settings file \u201C%s\u201D %s: every setting has its default value.\n",
               path.utf8_string().c_str(), why.c_str());
}

std::string tooLarge() { return "is larger than " + std::to_string(Settings::maxFileBytes / 1024) + " KiB"; }

// Why the file is neither read nor rewritten: it is there but is not a
// regular file within the bound, or cannot be looked at. Nothing when it may.
std::optional<std::string> refusal(const wxString& path) {
  struct stat info {};
  if (::stat(path.fn_str(), &info) != 0) {
    return errno == ENOENT
               ? std::nullopt
               : std::optional<std::string>("could not be read (" + std::string(std::strerror(errno)) + ")");
  }
  if (!S_ISREG(info.st_mode)) {
    return "is not a regular file";
  }
  if (static_cast<std::uintmax_t>(info.st_size) > Settings::maxFileBytes) {
    return tooLarge();
  }
  return std::nullopt;
}

// The file's bytes, read through one descriptor that is checked before
// anything is read: the name is opened once (without waiting, so that a pipe
// swapped in since it was looked at cannot block), and a descriptor that is
// not a regular file within the bound (a pipe, a device such as /dev/zero
// that never ends) is read no further. Nothing, and why, otherwise.
std::optional<std::string> readBounded(const wxString& path, std::string& why) {
  const int fd = ::open(path.fn_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    why = errno == ENOENT ? std::string() : "could not be read (" + std::string(std::strerror(errno)) + ")";
    return std::nullopt;
  }
  std::string bytes;
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    why = "could not be read (" + std::string(std::strerror(errno)) + ")";
  } else if (!S_ISREG(info.st_mode)) {
    why = "is not a regular file";
  } else if (static_cast<std::uintmax_t>(info.st_size) > Settings::maxFileBytes) {
    why = tooLarge();
  } else {
    char buffer[16384];
    for (;;) {
      const ssize_t got = ::read(fd, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        why = "could not be read (" + std::string(std::strerror(errno)) + ")";
        break;
      }
      if (got == 0) break;
      // It may have grown since fstat.
      if (bytes.size() + static_cast<std::size_t>(got) > Settings::maxFileBytes) {
        why = tooLarge();
        break;
      }
      bytes.append(buffer, static_cast<std::size_t>(got));
    }
  }
  ::close(fd);
  if (!why.empty()) return std::nullopt;
  return bytes;
}

Snapshot readSnapshot(const wxString& path, const FileIdentity& identity) {
  Snapshot snapshot;
  snapshot.identity = identity;
  if (!identity.exists) {
    return snapshot;
  }
  std::string why;
  const std::optional<std::string> bytes = readBounded(path, why);
  if (!bytes) {
    if (!why.empty()) tell(path, why);
    return snapshot;
  }
  // What was read is parsed: the name is not opened a second time.
  wxMemoryInputStream stream(bytes->data(), bytes->size());
  wxFileConfig config(stream, wxConvUTF8);
  configure(config);
  wxString name;
  long index = 0;
  for (bool more = config.GetFirstEntry(name, index); more; more = config.GetNextEntry(name, index)) {
    snapshot.values[name.utf8_string()] = config.Read(name, wxString());
  }
  return snapshot;
}

// Whether every line is one wxFileConfig understands: blank, a comment, a
// [group] or a key=value entry. Any other line would be copied into the
// rewritten file as it stands, whatever the file really is.
bool holdsOnlySettings(const std::string& bytes) {
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string_view line(bytes.data() + start, end - start);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) line.remove_suffix(1);
    const bool understood = line.empty() || line.front() == '#' || line.front() == ';' ||
                            (line.front() == '[' && line.back() == ']') ||
                            (line.find('=') != std::string_view::npos && line.front() != '=');
    if (!understood) return false;
    start = end + 1;
  }
  return true;
}

// The file a write of the settings at `path` replaces, or nothing and why (a
// reason to tell the user, or empty when the read already told it). Through
// a symbolic link only to a regular file of the user's own; never a file that
// holds lines that are not settings (a link to /etc/shadow, say).
std::optional<wxString> writableFile(const wxString& path, std::string& why) {
  why.clear();
  struct stat link {};
  if (::lstat(path.fn_str(), &link) != 0) {
    if (errno == ENOENT) return path;
    why = "could not be read (" + std::string(std::strerror(errno)) + ")";
    return std::nullopt;
  }
  wxString file = path;
  if (S_ISLNK(link.st_mode)) {
    struct stat target {};
    char* resolved = ::realpath(path.fn_str(), nullptr);
    const bool own = resolved != nullptr && ::stat(resolved, &target) == 0 && S_ISREG(target.st_mode) &&
                     target.st_uid == ::geteuid();
    if (resolved != nullptr) file = wxString::FromUTF8(resolved);
    std::free(resolved);
    if (!own) {
      why = "is a symbolic link to something other than a file of your own";
      return std::nullopt;
    }
  }
  // Refused when read (not a regular file, too large): the read said so.
  if (refusal(file)) return std::nullopt;
  std::string unread;
  const std::optional<std::string> bytes = readBounded(file, unread);
  if (!bytes) return unread.empty() ? std::optional<wxString>(file) : std::nullopt;
  if (!holdsOnlySettings(*bytes)) {
    why = "holds lines that are not settings";
    return std::nullopt;
  }
  return file;
}

// Says once for each state of the file why it is not written.
void tellLeftAlone(const wxString& path, const std::string& why) {
  static std::mutex lock;
  static auto* told = new std::map<wxString, std::pair<FileIdentity, std::string>>;
  const std::lock_guard<std::mutex> guard(lock);
  const FileIdentity identity = identityOf(path);
  auto& said = (*told)[path];
  if (said.first == identity && said.second == why) return;
  said = {identity, why};
  std::fprintf(stderr, "The settings file \u201C%s\u201D %s: it was left as it is, and the change was not saved.\n",
               path.utf8_string().c_str(), why.c_str());
}

void forget(const wxString& path) {
  const std::lock_guard<std::mutex> lock(cacheLock());
  cache().erase(path);
}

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
  const FileIdentity identity = identityOf(m_filePath);
  const std::lock_guard<std::mutex> lock(cacheLock());
  auto found = cache().find(m_filePath);
  if (found == cache().end() || !(found->second.identity == identity)) {
    found = cache().insert_or_assign(m_filePath, readSnapshot(m_filePath, identity)).first;
  }
  const auto value = found->second.values.find(key.name);
  return value == found->second.values.end() ? wxString() : value->second;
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
  // A file that is not read is not rewritten either: its other entries would
  // be lost. A link is written through, and stays a link.
  std::string why;
  const std::optional<wxString> target = writableFile(m_filePath, why);
  if (!target) {
    if (!why.empty()) tellLeftAlone(m_filePath, why);
    return false;
  }
  forget(m_filePath);
  wxFileConfig config(wxEmptyString, wxEmptyString, *target, wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
  configure(config);
  return config.Write(wxString::FromUTF8(key.name), value) && config.Flush();
}

bool Settings::remove(const SettingKey& key) const {
  if (!wxFileName::FileExists(m_filePath) && refusal(m_filePath) == std::nullopt) {
    return true;
  }
  std::string why;
  const std::optional<wxString> file = writableFile(m_filePath, why);
  if (!file) {
    if (!why.empty()) tellLeftAlone(m_filePath, why);
    return false;
  }
  forget(m_filePath);
  wxFileConfig config(wxEmptyString, wxEmptyString, *file, wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
  configure(config);
  if (!config.HasEntry(wxString::FromUTF8(key.name))) {
    return true;
  }
  return config.DeleteEntry(wxString::FromUTF8(key.name), false) && config.Flush();
}

namespace {

std::string windowKey(const std::string& window, const char* measure) { return "window-" + window + "-" + measure; }

int storedInt(const Settings& settings, const std::string& name) {
  long value = 0;
  return settings.readRaw({name.c_str(), ""}).ToLong(&value) ? static_cast<int>(value) : 0;
}

}  // namespace

Settings::WindowSize Settings::windowSize(const std::string& window) const {
  return {storedInt(*this, windowKey(window, "width")), storedInt(*this, windowKey(window, "height"))};
}

bool Settings::setWindowSize(const std::string& window, WindowSize size) const {
  const std::string w = windowKey(window, "width"), h = windowKey(window, "height");
  // Both are written even when the first fails, as before.
  const bool wrote = write({w.c_str(), ""}, wxString::Format("%d", size.width));
  return write({h.c_str(), ""}, wxString::Format("%d", size.height)) && wrote;
}

}  // namespace tesk
