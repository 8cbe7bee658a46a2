#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace Updates {

// Bounds of one request: what a hostile or broken server can cost us.
struct HttpGetLimits {
  // From the start of the name lookup to the last byte of the body.
  std::chrono::milliseconds timeLimit{10'000};
  // The status line and the header lines together.
  std::size_t maxHeadBytes = 64 * 1024;
  std::size_t maxBodyBytes = 1024 * 1024;
};

struct HttpGetResult {
  enum class Outcome {
    received,      // a whole answer with status 200
    notConnected,  // no connection made: bad address, name unknown, refused, time-out, TLS failure
    failed,        // connected, but no whole 200 answer: any other status, time-out, over a limit, cut off
  };
  Outcome outcome = Outcome::notConnected;
  std::string body;
  std::string error;  // libcurl's description when not received
};

// One HTTP/1.0 GET of `url` (http or https only; redirects are not followed,
// proxies are not used). Only a 200 answer is received: the body of any other
// status (a redirect, a partial answer, an error) is not read. The request holds the request line and exactly the
// given header lines ("Name: value"; a "Host" line replaces the one built from
// the address).
HttpGetResult httpGet(const std::string& url, const std::vector<std::string>& headers, const HttpGetLimits& limits);

}  // namespace Updates
