#include "desktop/PdfReader.h"

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

#include <memory>

#include "io/FileIO.h"

namespace desktop {
namespace {

constexpr const char* kPdfType = "application/pdf";

struct GFreeDeleter {
  void operator()(void* p) const { g_free(p); }
};
using OwnedText = std::unique_ptr<char, GFreeDeleter>;

struct GObjectDeleter {
  void operator()(void* p) const {
    if (p) g_object_unref(p);
  }
};
using AppInfo = std::unique_ptr<GAppInfo, GObjectDeleter>;

std::string take(GError* error) {
  std::string message = error ? error->message : "unknown error";
  if (error) g_error_free(error);
  return message;
}

bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// A desktop entry GIO refused: the key file's own error when it cannot be read.
std::string whyNoEntry(const std::string& configured) {
  GKeyFile* keys = g_key_file_new();
  GError* error = nullptr;
  const bool loaded = g_path_is_absolute(configured.c_str())
                          ? g_key_file_load_from_file(keys, configured.c_str(), G_KEY_FILE_NONE, &error)
                          : g_key_file_load_from_data_dirs(keys, ("applications/" + configured).c_str(), nullptr,
                                                           G_KEY_FILE_NONE, &error);
  g_key_file_free(keys);
  if (!loaded) return take(error);
  return "it is not an application this desktop can start (hidden, or its program is missing)";
}

// The desktop's default reader, or the configured desktop entry.
struct Found {
  AppInfo app;
  std::string exec;
  std::string name;
};

void describe(Found& found) {
  GAppInfo* app = found.app.get();
  if (const char* exec = g_app_info_get_commandline(app)) found.exec = exec;
  if (const char* name = g_app_info_get_name(app)) found.name = name;
}

}  // namespace

std::optional<std::vector<std::string>> readerArguments(const std::string& exec, const std::string& file,
                                                        const EntryDetails& entry, std::string& error) {
  // As GIO does for a desktop entry: each code becomes its text shell-quoted
  // in the command, and only then is the command split into words. A path
  // holding spaces or "$(...)" is then one word, and stays one word and inert
  // even inside a command that hands its text to a shell ("sh -c 'reader %f'").
  const auto quoted = [](const std::string& text) { return std::string(OwnedText(g_shell_quote(text.c_str())).get()); };
  std::string expanded;
  bool fileGiven = false;
  for (std::size_t p = 0; p < exec.size(); ++p) {
    if (exec[p] != '%' || p + 1 == exec.size()) {
      expanded += exec[p];
      continue;
    }
    switch (exec[++p]) {
      case '%':
        expanded += '%';
        break;
      case 'f':
      case 'F':
      case 'u':
      case 'U':
        // One file: the lists hold it alone; a local path is valid for a URL.
        expanded += quoted(file);
        fileGiven = true;
        break;
      case 'i':
        if (!entry.icon.empty()) expanded += "--icon " + quoted(entry.icon);
        break;
      case 'c':
        expanded += quoted(entry.name);
        break;
      case 'k':
        expanded += quoted(entry.location);
        break;
      default:
        // The deprecated codes and unknown ones stand for nothing.
        break;
    }
  }
  if (expanded.find_first_not_of(" \t\n") == std::string::npos) {
    error = "the command names no program";
    return std::nullopt;
  }
  int count = 0;
  char** words = nullptr;
  GError* parseError = nullptr;
  if (!g_shell_parse_argv(expanded.c_str(), &count, &words, &parseError)) {
    error = take(parseError);
    return std::nullopt;
  }
  std::vector<std::string> args(words, words + count);
  g_strfreev(words);
  if (!fileGiven) args.push_back(file);
  return args;
}

namespace {

// Starts a desktop entry through GIO, which expands its Exec key as the
// desktop entry format says (the file's path or URI quoted for the command),
// starts it in the entry's working folder, and reaps it. GIO spawns the
// program itself, even for an entry that D-Bus could activate.
bool launchEntry(GAppInfo* app, const std::string& path, std::string& error) {
  using OwnedFile = std::unique_ptr<GFile, GObjectDeleter>;
  const OwnedFile file(g_file_new_for_path(path.c_str()));
  OwnedText uri(g_file_get_uri(file.get()));
  GList files{file.get(), nullptr, nullptr};
  GList uris{uri.get(), nullptr, nullptr};
  std::unique_ptr<GAppLaunchContext, GObjectDeleter> context(g_app_launch_context_new());
  GError* launchError = nullptr;
  const bool started = G_IS_DESKTOP_APP_INFO(app)
                           ? g_desktop_app_info_launch_uris_as_manager(G_DESKTOP_APP_INFO(app), &uris, context.get(),
                                                                       G_SPAWN_SEARCH_PATH, nullptr, nullptr, nullptr,
                                                                       nullptr, &launchError)
                           : g_app_info_launch(app, &files, context.get(), &launchError);
  if (!started) error = take(launchError);
  return started;
}

}  // namespace

ReaderLaunch openInPdfReader(const std::string& path, const std::string& configuredReader) {
  ReaderLaunch result;
  Found found;
  if (configuredReader.empty()) {
    found.app.reset(g_app_info_get_default_for_type(kPdfType, FALSE));
    if (!found.app) {
      result.outcome = ReaderOutcome::notFound;
      return result;
    }
    describe(found);
    const char* id = g_app_info_get_id(found.app.get());
    result.reader = id ? id : found.name;
  } else if (endsWith(configuredReader, ".desktop")) {
    GDesktopAppInfo* entry = g_path_is_absolute(configuredReader.c_str())
                                 ? g_desktop_app_info_new_from_filename(configuredReader.c_str())
                                 : g_desktop_app_info_new(configuredReader.c_str());
    result.reader = configuredReader;
    if (!entry) {
      result.outcome = ReaderOutcome::lookupFailed;
      result.error =
          "The PDF reader \u201C" + configuredReader + "\u201D named in the settings: " + whyNoEntry(configuredReader);
      return result;
    }
    found.app.reset(G_APP_INFO(entry));
    describe(found);
  }

  if (found.app) {
    std::string error;
    if (!launchEntry(found.app.get(), path, error)) {
      result.outcome = ReaderOutcome::startFailed;
      result.error = error;
      return result;
    }
    result.outcome = ReaderOutcome::started;
    result.arguments = {found.exec, path};
    return result;
  }

  // A command of the settings: its own words, the path one of them, no shell.
  result.reader = configuredReader;
  std::string error;
  const auto args = readerArguments(configuredReader, path, EntryDetails{}, error);
  if (!args) {
    result.outcome = ReaderOutcome::lookupFailed;
    result.error = "The PDF reader \u201C" + result.reader + "\u201D has no command that can be started: " + error;
    return result;
  }
  std::vector<char*> argv;
  for (const std::string& a : *args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  GError* spawnError = nullptr;
  // Without G_SPAWN_DO_NOT_REAP_CHILD GLib reaps the reader itself: no zombie, nothing to wait for.
  if (!g_spawn_async(nullptr, argv.data(), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, nullptr, &spawnError)) {
    result.outcome = ReaderOutcome::startFailed;
    result.error = take(spawnError);
    return result;
  }
  result.outcome = ReaderOutcome::started;
  result.arguments = *args;
  return result;
}

namespace {

// One os-release value: KEY=value, the value perhaps in quotes.
std::string osReleaseValue(const std::string& text, const std::string& key) {
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    if (line.starts_with(key + "=")) {
      std::string value = line.substr(key.size() + 1);
      if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
      return value;
    }
    at = end + 1;
  }
  return {};
}

bool namesDebian(const std::string& ids) {
  std::size_t at = 0;
  while (at <= ids.size()) {
    std::size_t end = ids.find(' ', at);
    if (end == std::string::npos) end = ids.size();
    if (ids.compare(at, end - at, "debian") == 0) return true;
    at = end + 1;
  }
  return false;
}

}  // namespace

std::string missingReaderAdvice(const std::string& osRelease, const std::string& downloadPage) {
  if (namesDebian(osReleaseValue(osRelease, "ID")) || namesDebian(osReleaseValue(osRelease, "ID_LIKE")))
    return "No PDF reader found.\nConsider installing one, for example the package \u201Cevince\u201D:\n"
           "sudo apt install evince";
  return "No PDF reader found.\nConsider installing one, for example from\n" + downloadPage;
}

std::string runningOsRelease() {
  for (const char* path : {"/etc/os-release", "/usr/lib/os-release"})
    if (io::ReadFileResult read = io::readWholeFile(path, 1 << 16)) return std::move(*read.contents);
  return {};
}

}  // namespace desktop
