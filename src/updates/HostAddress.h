#pragma once

#include <optional>
#include <string>

#include <wx/string.h>

namespace Updates {

// "HOST", "HOST:PORT", optionally after "http://" or "https://", as the
// "update-host" setting holds it.
struct HostAddress {
  bool https = false;
  std::string host;
  unsigned short port = 80;

  // Empty when the text is not a host name with an optional port 1..65535,
  // after at most a scheme: no user, path, query or other scheme.
  static std::optional<HostAddress> parse(const wxString& text);

  // What the request's Host header says: the port only when it is not the
  // scheme's own (80 for http, 443 for https).
  wxString hostHeader() const;

  // The address of `path` (which starts with "/") on this host.
  std::string url(const std::string& path) const;
};

}  // namespace Updates
