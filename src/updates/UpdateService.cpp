#include "updates/UpdateService.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <utility>

#include <wx/log.h>

#include "updates/HostAddress.h"
#include "updates/HttpGet.h"
#include "worksheet/Utf8.h"

namespace Updates {

namespace {

// Every feed value is read as text: strings as they are, numbers and booleans
// as their JSON text, anything else (null, arrays, objects) as empty.
wxString textOf(const nlohmann::json& value) {
  if (value.is_string()) {
    return wxString::FromUTF8(value.get_ref<const std::string&>());
  }
  if (value.is_number() || value.is_boolean()) {
    return wxString::FromUTF8(value.dump());
  }
  return wxString();
}

wxString memberText(const nlohmann::json& object, const char* key) {
  const auto it = object.find(key);
  return it == object.end() ? wxString() : textOf(*it);
}

std::vector<wxString> memberTexts(const nlohmann::json& object, const char* key) {
  std::vector<wxString> texts;
  const auto it = object.find(key);
  if (it != object.end() && it->is_array()) {
    for (const auto& item : *it) {
      texts.push_back(textOf(item));
    }
  }
  return texts;
}

bool contains(const std::vector<wxString>& list, const wxString& text) {
  for (const auto& item : list) {
    if (item == text) {
      return true;
    }
  }
  return false;
}

bool everyComponentAtLeast(const Version& a, const Version& b) {
  return a.major >= b.major && a.minor >= b.minor && a.release >= b.release && a.build >= b.build;
}

}  // namespace

std::vector<wxString> splitSkippedVersions(const wxString& stored) {
  std::vector<wxString> pieces;
  wxString piece;
  for (const auto ch : stored) {
    if (ch == ';') {
      pieces.push_back(piece);
      piece.clear();
    } else {
      piece += ch;
    }
  }
  // The piece after the last ";" is kept only when it holds something.
  if (!piece.empty()) {
    pieces.push_back(piece);
  }
  return pieces;
}

wxString joinSkippedVersions(const std::vector<wxString>& codes) {
  wxString text;
  for (const auto& code : codes) {
    text << code << ";";
  }
  return text;
}

UpdateService::UpdateService() : UpdateService(tesk::Settings::user(), MacOSCode::running()) {}

UpdateService::UpdateService(tesk::Settings settings, MacOSCode osCode) : UpdateService(SettingsLater{}) {
  m_osCode = osCode;
  loadSettings(std::move(settings));
}

UpdateService::UpdateService(SettingsLater)
    : m_channel(wxString::FromUTF8(tesk::Settings::updateChannel.fallback)),
      m_productCode(wxString::FromUTF8(productCodeText)),
      m_osCode(MacOSCode::running()),
      m_currentVersion(Version::current()),
      m_settings(wxString()),
      m_host(wxString::FromUTF8(tesk::Settings::updateHost.fallback)) {}

void UpdateService::loadSettings(tesk::Settings settings) {
  m_settings = std::move(settings);
  m_channel = m_settings.channel();
  m_host = m_settings.host();
  m_skippedVersions = splitSkippedVersions(m_settings.skippedVersions());
}

void UpdateService::fail(const wxString& title, const wxString& details) {
  m_errorTitle = title;
  m_errorDetails = details;
}

bool UpdateService::jsonHttpRequest(const wxString& host, const wxString& path, nlohmann::json& out) {
  // One time limit from the name lookup to the parsed feed; reading at most
  // 1 MiB of JSON takes milliseconds, so the transfer gets all of it.
  const auto address = HostAddress::parse(host);
  if (!address) {
    fail("Can't connect to update server", wxString());
    return false;
  }
  // Plain strings only cross to the worker that may run the request; it owns
  // them and its answer, since a skipped request finishes after we have gone.
  struct Exchange {
    std::string url;
    std::vector<std::string> headers;
    HttpGetLimits limits;
    HttpGetResult answer;
    std::atomic<bool> done{false};
  };
  auto exchange = std::make_shared<Exchange>();
  exchange->limits.timeLimit = std::chrono::seconds(m_timeoutSeconds);
  exchange->limits.maxHeadBytes = maxResponseHeadBytes;
  exchange->limits.maxBodyBytes = maxResponseBytes;
  exchange->url = address->url(std::string(path.utf8_str()));
  exchange->headers = {"Content-type: application/json; charset=utf-8", "User-Agent: tesk-calc-mac-v1.0",
                       "Host: " + std::string(address->hostHeader().utf8_str())};
  const auto request = [exchange] {
    exchange->answer = httpGet(exchange->url, exchange->headers, exchange->limits);
    exchange->done = true;
  };
  if (m_runBlocking) {
    m_runBlocking(request);
  } else {
    request();
  }
  if (!exchange->done) {
    fail(skippedTitle, wxString());
    return false;
  }
  const HttpGetResult& answer = exchange->answer;
  if (answer.outcome == HttpGetResult::Outcome::received) {
    return readJson(answer.body, out);
  }
  // The alert names no cause; libcurl's is there for whoever turns on verbose logging.
  wxLogVerbose("UpdateService::jsonHttpRequest: %s", wxString::FromUTF8(answer.error));
  fail(answer.outcome == HttpGetResult::Outcome::notConnected ? "Can't connect to update server"
                                                              : "Can't read data from update server",
       wxString());
  return false;
}

bool UpdateService::readJson(const std::string& text, nlohmann::json& out) {
  try {
    out = nlohmann::json::parse(text, nullptr, true, true);
  } catch (const nlohmann::json::exception& error) {
    fail("Error parsing server response", wxString("JSON Errors:\n") + wxString::FromUTF8(error.what()) + "\n");
    return false;
  }
  return true;
}

bool UpdateService::parseJson(const nlohmann::json& json, RemotePackage& out) {
  const auto products = json.is_object() ? json.find("products") : json.end();
  if (products == json.end() || !products->is_array()) {
    fail("JSON does not contain 'products' key", wxString());
    return false;
  }

  out.clear();
  for (const auto& productJson : *products) {
    if (!productJson.is_object() || !productJson.contains("code")) {
      continue;
    }
    const auto versions = productJson.find("versions");
    if (versions == productJson.end() || !versions->is_array()) {
      continue;
    }
    RemoteProduct product;
    product.code = memberText(productJson, "code");
    product.name = memberText(productJson, "name");
    for (const auto& versionJson : *versions) {
      if (!versionJson.is_object() || !versionJson.contains("code")) {
        continue;
      }
      RemoteVersion version;
      version.code = memberText(versionJson, "code");
      version.name = memberText(versionJson, "name");
      version.description = memberText(versionJson, "description");
      version.url = memberText(versionJson, "url");
      version.osCodes = memberTexts(versionJson, "os-codes");
      version.channels = memberTexts(versionJson, "channels");

      // The date is only checked; a version with a bad date is still offered.
      const wxString dateText = memberText(versionJson, "date");
      wxDateTime date;
      wxString::const_iterator end;
      if (date.ParseFormat(dateText, "%Y-%m-%d", &end) && end == dateText.end()) {
        version.date = date;
      } else {
        // The log may be a terminal: the feed's text is shown, not obeyed.
        wxLogMessage("UpdateService::parseJson: wrong date format: %s",
                     wxString::FromUTF8(utf8::visible(dateText.utf8_string())));
      }
      product.versions.push_back(std::move(version));
    }
    out.push_back(std::move(product));
  }
  return true;
}

void UpdateService::checkForUpdates(bool includeSkipped) {
  m_updateAvailable = false;

  nlohmann::json json;
  RemotePackage package;
  if (!jsonHttpRequest(m_host, feedPath, json) || !parseJson(json, package)) {
    m_failed = true;
    return;
  }

  selectUpdate(package, includeSkipped);
  m_failed = false;
}

void UpdateService::selectUpdate(const RemotePackage& package, bool includeSkipped) {
  const wxString os = m_osCode.toString();
  for (const auto& product : package) {
    if (product.code.CmpNoCase(m_productCode) != 0) {
      continue;
    }
    const RemoteVersion* best = nullptr;
    for (const auto& version : product.versions) {
      const Version v(version.code);
      if (v <= m_currentVersion) {
        continue;
      }
      if (!contains(version.channels, m_channel) || !contains(version.osCodes, os)) {
        continue;
      }
      if (!includeSkipped && contains(m_skippedVersions, version.code)) {
        continue;
      }
      // A later entry replaces the best one unless the best is at least as
      // high in every component.
      if (best == nullptr || !everyComponentAtLeast(Version(best->code), v)) {
        best = &version;
      }
    }
    if (best != nullptr) {
      m_updateAvailable = true;
      m_foundVersion = *best;
    }
  }
}

void UpdateService::initialCheck() {
  const int manualTimeout = m_timeoutSeconds;
  m_timeoutSeconds = std::min(manualTimeout, startupTimeoutSeconds);
  checkForUpdates(false);
  m_timeoutSeconds = manualTimeout;
  if (m_failed) {
    wxLogMessage("UpdateService::initialCheck: error: %s\n\n%s", m_errorTitle, m_errorDetails);
  } else if (m_updateAvailable) {
    if (m_view != nullptr) {
      m_view->runUpdatesForm(FormMode::startupNotice, *this, 400, 380);
    } else {
      wxLogMessage("UpdateService::initialCheck: update %s found but no window to show it", m_foundVersion.code);
    }
  } else {
    wxLogMessage("UpdateService::initialCheck: no updates available");
  }
}

void UpdateService::showUpdates() {
  if (m_view != nullptr) {
    m_view->runUpdatesForm(FormMode::manualCheck, *this, 400, 300);
  }
}

void UpdateService::appendSkippedVersions(const wxString& code) {
  m_skippedVersions.push_back(code);
  if (m_settings.filePath().empty() || !m_settings.setSkippedVersions(joinSkippedVersions(m_skippedVersions))) {
    wxLogMessage("UpdateService::appendSkippedVersions: could not store the skipped versions");
  }
}

void UpdateService::resetSkippedVersions() {
  if (!m_settings.filePath().empty()) {
    m_settings.removeSkippedVersions();
  }
}

}  // namespace Updates
