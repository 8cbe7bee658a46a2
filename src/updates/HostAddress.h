#pragma once

#include <chrono>
#include <optional>
#include <string>

#include <wx/string.h>

namespace Updates {

// "HOST" or "HOST:PORT" as the "update-host" setting holds it.
struct HostAddress {
    std::string host;
    unsigned short port = 80;

    // Empty when the text is not a host name with an optional port 1..65535.
    static std::optional<HostAddress> parse(const wxString& text);

    // What the request's Host header says: the port only when it is not 80.
    wxString hostHeader() const;
};

// The IPv4 address of `host` as dotted text, or nothing when the name does not
// resolve within `limit`. The system resolver has no time-out of its own that
// we control, so the lookup runs aside and is abandoned when it takes too long.
std::optional<std::string> resolveIPv4(const std::string& host, std::chrono::milliseconds limit);

}  // namespace Updates
