#include "PdfReader.h"

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

#include <memory>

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
  EntryDetails details;
};

void describe(Found& found) {
  GAppInfo* app = found.app.get();
  if (const char* exec = g_app_info_get_commandline(app)) found.exec = exec;
  if (const char* name = g_app_info_get_name(app)) found.details.name = name;
  if (G_IS_DESKTOP_APP_INFO(app)) {
    auto* entry = G_DESKTOP_APP_INFO(app);
    if (const char* file = g_desktop_app_info_get_filename(entry)) found.details.location = file;
    OwnedText icon(g_desktop_app_info_get_string(entry, G_KEY_FILE_DESKTOP_KEY_ICON));
    if (icon) found.details.icon = icon.get();
  }
}

}  // namespace

std::optional<std::vector<std::string>> readerArguments(const std::string& exec, const std::string& file,
                                                        const EntryDetails& entry, std::string& error) {
  int count = 0;
  char** tokens = nullptr;
  GError* parseError = nullptr;
  if (!g_shell_parse_argv(exec.c_str(), &count, &tokens, &parseError)) {
    // GLib calls an empty command "Text was empty (or contained only whitespace)".
    error = take(parseError);
    return std::nullopt;
  }
  std::vector<std::string> args;
  bool fileGiven = false;
  for (int i = 0; i < count; ++i) {
    const std::string token = tokens[i];
    if (token == "%f" || token == "%F" || token == "%u" || token == "%U") {
      args.push_back(file);
      fileGiven = true;
      continue;
    }
    if (token == "%i") {
      if (!entry.icon.empty()) {
        args.push_back("--icon");
        args.push_back(entry.icon);
      }
      continue;
    }
    std::string expanded;
    for (std::size_t p = 0; p < token.size(); ++p) {
      if (token[p] != '%' || p + 1 == token.size()) {
        expanded += token[p];
        continue;
      }
      const char code = token[++p];
      switch (code) {
        case '%':
          expanded += '%';
          break;
        case 'f':
        case 'u':
          expanded += file;
          fileGiven = true;
          break;
        case 'c':
          expanded += entry.name;
          break;
        case 'k':
          expanded += entry.location;
          break;
        default:
          // %F, %U and %i inside a word, the deprecated codes and unknown ones stand for nothing.
          break;
      }
    }
    // A word that was only a code for nothing (%d, %m ...) is no argument at all.
    if (expanded.empty() && !token.empty()) continue;
    args.push_back(expanded);
  }
  g_strfreev(tokens);
  if (args.empty()) {
    error = "the command names no program";
    return std::nullopt;
  }
  if (!fileGiven) args.push_back(file);
  return args;
}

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
    result.reader = id ? id : found.details.name;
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
  } else {
    found.exec = configuredReader;
    result.reader = configuredReader;
  }

  std::string error;
  const auto args = readerArguments(found.exec, path, found.details, error);
  if (!args) {
    result.outcome = ReaderOutcome::lookupFailed;
    result.error = "The PDF reader \u201C" + result.reader + "\u201D has no command that can be started: " + error;
    return result;
  }

  std::vector<char*> argv;
  for (const std::string& a : *args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // The entry's working folder, when it names one.
  OwnedText folder;
  if (found.app && G_IS_DESKTOP_APP_INFO(found.app.get()))
    folder.reset(g_desktop_app_info_get_string(G_DESKTOP_APP_INFO(found.app.get()), G_KEY_FILE_DESKTOP_KEY_PATH));
  const char* workingFolder = folder && *folder ? folder.get() : nullptr;
  GError* spawnError = nullptr;
  // Without G_SPAWN_DO_NOT_REAP_CHILD GLib reaps the reader itself: no zombie, nothing to wait for.
  if (!g_spawn_async(workingFolder, argv.data(), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, nullptr,
                     &spawnError)) {
    result.outcome = ReaderOutcome::startFailed;
    result.error = take(spawnError);
    return result;
  }
  result.outcome = ReaderOutcome::started;
  result.arguments = *args;
  return result;
}

}  // namespace desktop
