#pragma once

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <wx/string.h>

#include "updates/RemotePackage.h"
#include "base/Settings.h"
#include "updates/Version.h"

namespace Updates {

// How the update dialog is opened: after the start-up check found an update
// (skipped versions already left out), or from the menu, where it runs the check.
enum class FormMode : int {
  startupNotice = 0,
  manualCheck = 1,
};

class UpdateService;

// What the service shows. The dialog library implements it, so this library
// needs no window system; tests put a recorder in its place.
class UpdateView {
 public:
  virtual ~UpdateView() = default;
  // Runs the update dialog modally and returns once it is closed.
  virtual void runUpdatesForm(FormMode mode, UpdateService& service, int width, int height) = 0;
};

// Learns from the maker's feed whether a newer version exists for the user's
// channel and system, and keeps the list of versions the user chose to skip.
class UpdateService {
 public:
  static constexpr const char* productCodeText = "teskcalc-pro-mac";
  static constexpr const char* feedPath = "/mac/update.json";
  // The whole check, from the name lookup to the parsed feed: a host that
  // trickles its answer cannot hold the program's start for longer.
  static constexpr int defaultTimeoutSeconds = 10;
  // The start-up check holds the splash back: a host that drops packets (a
  // firewall) must not keep the user waiting longer than this.
  static constexpr int startupTimeoutSeconds = 3;
  // A feed is a few kilobytes; anything past these is not read into memory.
  static constexpr std::size_t maxResponseBytes = 1024 * 1024;
  static constexpr std::size_t maxResponseHeadBytes = 64 * 1024;
  // The failure of a check the user stopped waiting for.
  static constexpr const char* skippedTitle = "Update check skipped";

  // The user's settings and the running system. Needs wxWidgets initialised.
  UpdateService();
  UpdateService(tesk::Settings settings, MacOSCode osCode);

  // Defaults only, touching no settings: safe during static initialisation,
  // before wxWidgets has started. `loadSettings` completes it.
  struct SettingsLater {};
  explicit UpdateService(SettingsLater);
  void loadSettings(tesk::Settings settings);

  void checkForUpdates(bool includeSkipped);
  void initialCheck();
  void showUpdates();
  void appendSkippedVersions(const wxString& code);
  void resetSkippedVersions();

  // The steps of a check: fetch and read the feed, build the package from it,
  // pick the update (sets `updateAvailable` and `foundVersion`).
  bool jsonHttpRequest(const wxString& host, const wxString& path, nlohmann::json& out);
  bool readJson(const std::string& text, nlohmann::json& out);
  bool parseJson(const nlohmann::json& json, RemotePackage& out);
  void selectUpdate(const RemotePackage& package, bool includeSkipped);

  // The dialog that initialCheck and showUpdates open; not owned.
  void setView(UpdateView* view) { m_view = view; }

  // Runs the network request, the one step that waits: a window program
  // runs it on a worker and keeps its windows painted meanwhile. Without
  // one (command line, tests) the request runs where it is called. The
  // runner may return before the request has finished when the user stops
  // waiting: the request owns what it writes, and the check then fails as
  // skipped.
  using BlockingRunner = std::function<void(const std::function<void()>& request)>;
  void setBlockingRunner(BlockingRunner runner) { m_runBlocking = std::move(runner); }

  // For one run only (command line, tests); nothing is stored.
  void setChannel(const wxString& channel) { m_channel = channel; }
  void setHost(const wxString& host) { m_host = host; }
  void setTimeoutSeconds(int seconds) { m_timeoutSeconds = seconds; }

  const wxString& channel() const { return m_channel; }
  const wxString& productCode() const { return m_productCode; }
  const MacOSCode& osCode() const { return m_osCode; }
  const Version& currentVersion() const { return m_currentVersion; }
  bool failed() const { return m_failed; }
  bool updateAvailable() const { return m_updateAvailable; }
  const RemoteVersion& foundVersion() const { return m_foundVersion; }
  const std::vector<wxString>& skippedVersions() const { return m_skippedVersions; }
  const wxString& errorTitle() const { return m_errorTitle; }
  const wxString& errorDetails() const { return m_errorDetails; }
  const wxString& host() const { return m_host; }
  int timeoutSeconds() const { return m_timeoutSeconds; }
  const tesk::Settings& settings() const { return m_settings; }

 private:
  void fail(const wxString& title, const wxString& details);

  wxString m_channel;
  wxString m_productCode;
  MacOSCode m_osCode;
  Version m_currentVersion;
  bool m_failed = false;
  bool m_updateAvailable = false;
  RemoteVersion m_foundVersion;
  std::vector<wxString> m_skippedVersions;
  wxString m_errorTitle;
  wxString m_errorDetails;

  tesk::Settings m_settings;
  wxString m_host;
  int m_timeoutSeconds = defaultTimeoutSeconds;
  UpdateView* m_view = nullptr;
  BlockingRunner m_runBlocking;
};

// "a;b;" -> {"a", "b"}: an empty piece between two ";" is kept, the one after the last ";" is not.
std::vector<wxString> splitSkippedVersions(const wxString& stored);
wxString joinSkippedVersions(const std::vector<wxString>& codes);

// The process's one service: built during static initialisation with its
// defaults, its settings read as soon as wxWidgets starts; never destroyed.
UpdateService& updateService();

}  // namespace Updates
