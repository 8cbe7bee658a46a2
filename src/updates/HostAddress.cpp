#include "updates/HostAddress.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace Updates {

namespace {

unsigned short defaultPort(bool https) { return https ? 443 : 80; }

// Strips a leading "http://" or "https://" (any case); true when `text` had one.
bool takeScheme(std::string_view& text, std::string_view scheme) {
  const std::string prefix = std::string(scheme) + "://";
  if (text.size() < prefix.size()) {
    return false;
  }
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) {
      return false;
    }
  }
  text.remove_prefix(prefix.size());
  return true;
}

}  // namespace

std::optional<HostAddress> HostAddress::parse(const wxString& text) {
  const std::string all(text.utf8_str());
  std::string_view rest(all);
  HostAddress address;
  if (takeScheme(rest, "https")) {
    address.https = true;
  } else {
    takeScheme(rest, "http");
  }
  address.port = defaultPort(address.https);
  address.host = std::string(rest);
  const auto colon = rest.rfind(':');
  if (colon != std::string_view::npos) {
    const std::string_view portText = rest.substr(colon + 1);
    if (portText.empty() || portText.size() > 5 ||
        !std::all_of(portText.begin(), portText.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      return std::nullopt;
    }
    const int port = std::stoi(std::string(portText));
    if (port < 1 || port > 65535) {
      return std::nullopt;
    }
    address.host = std::string(rest.substr(0, colon));
    address.port = static_cast<unsigned short>(port);
  }
  const bool nameChars = std::all_of(address.host.begin(), address.host.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_';
  });
  if (address.host.empty() || !nameChars) {
    return std::nullopt;
  }
  return address;
}

wxString HostAddress::hostHeader() const {
  wxString header = wxString::FromUTF8(host);
  if (port != defaultPort(https)) {
    header << ":" << port;
  }
  return header;
}

std::string HostAddress::url(const std::string& path) const {
  return std::string(https ? "https://" : "http://") + std::string(hostHeader().utf8_str()) + path;
}

}  // namespace Updates
