#include "updates/HttpGet.h"

#include <curl/curl.h>

#include <algorithm>
#include <memory>
#include <string>

namespace Updates {

namespace {

// The only status whose body is the resource asked for, whole.
constexpr long kWholeAnswer = 200;

struct Transfer {
  explicit Transfer(const HttpGetLimits& bounds) : limits(bounds) {}
  const HttpGetLimits& limits;
  CURL* curl = nullptr;
  bool connected = false;
  std::size_t headBytes = 0;
  std::string body;
};

// Returning anything but `size` makes libcurl end the transfer with a write error.
std::size_t onHeader(char*, std::size_t size, std::size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const std::size_t bytes = size * count;
  transfer.headBytes += bytes;
  return transfer.headBytes > transfer.limits.maxHeadBytes ? 0 : bytes;
}

std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const std::size_t bytes = size * count;
  // The body of any other answer (a redirect, a part of the file) is no feed: not read at all.
  long status = 0;
  if (curl_easy_getinfo(transfer.curl, CURLINFO_RESPONSE_CODE, &status) != CURLE_OK || status != kWholeAnswer) {
    return 0;
  }
  if (bytes > transfer.limits.maxBodyBytes - transfer.body.size()) {
    return 0;
  }
  transfer.body.append(data, bytes);
  return bytes;
}

// Called once the connection (and any TLS handshake) is made, before the request goes out.
int onConnected(void* user, char*, char*, int, int) {
  static_cast<Transfer*>(user)->connected = true;
  return CURL_PREREQFUNC_OK;
}

struct EasyDeleter {
  void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct ListDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

bool libraryStarted() {
  // Once per process, before the first handle; libcurl 7.84 and later make this thread-safe.
  static const bool started = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return started;
}

}  // namespace

HttpGetResult httpGet(const std::string& url, const std::vector<std::string>& headers, const HttpGetLimits& limits) {
  HttpGetResult result;
  // Declared before the handle, which may write to it until it is cleaned up.
  char message[CURL_ERROR_SIZE] = {};
  std::unique_ptr<CURL, EasyDeleter> curl(libraryStarted() ? curl_easy_init() : nullptr);
  if (!curl) {
    result.error = "libcurl could not be started";
    return result;
  }

  // "Accept:" with no value keeps libcurl's default Accept line out of the request.
  std::vector<std::string> lines = headers;
  lines.push_back("Accept:");
  std::unique_ptr<curl_slist, ListDeleter> headerList;
  for (const std::string& header : lines) {
    curl_slist* longer = curl_slist_append(headerList.get(), header.c_str());
    if (longer == nullptr) {
      result.error = "out of memory";
      return result;
    }
    (void)headerList.release();  // `longer` is the same list, or its first node
    headerList.reset(longer);
  }

  Transfer transfer(limits);
  CURL* const h = curl.get();
  transfer.curl = h;
  // Zero would mean no limit at all.
  const long timeLimit = std::max<long>(1, static_cast<long>(limits.timeLimit.count()));
  bool configured =
      curl_easy_setopt(h, CURLOPT_URL, url.c_str()) == CURLE_OK &&
      curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK &&
      curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L) == CURLE_OK &&
      curl_easy_setopt(h, CURLOPT_PROXY, "") == CURLE_OK &&
      curl_easy_setopt(h, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_0) == CURLE_OK &&
      curl_easy_setopt(h, CURLOPT_HTTPHEADER, headerList.get()) == CURLE_OK &&
      // One bound for the whole transfer; the connect bound only makes it explicit.
      curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, timeLimit) == CURLE_OK &&
      curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, timeLimit) == CURLE_OK &&
      // No SIGALRM around name lookups: we may not be the main thread, and
      // the threaded resolver keeps the time limit without it.
      curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
      curl_easy_setopt(h, CURLOPT_FAILONERROR, 1L) == CURLE_OK &&
      curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBodyBytes)) == CURLE_OK &&
      curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, onHeader) == CURLE_OK &&
      curl_easy_setopt(h, CURLOPT_HEADERDATA, &transfer) == CURLE_OK &&
      curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, onBody) == CURLE_OK &&
      curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer) == CURLE_OK &&
      curl_easy_setopt(h, CURLOPT_PREREQFUNCTION, onConnected) == CURLE_OK &&
      curl_easy_setopt(h, CURLOPT_PREREQDATA, &transfer) == CURLE_OK;
  if (!configured) {
    result.error = "libcurl lacks an option this request needs";
    return result;
  }

  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, message);
  const CURLcode code = curl_easy_perform(h);
  long status = 0;
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
  if (code == CURLE_OK && status == kWholeAnswer) {
    result.outcome = HttpGetResult::Outcome::received;
    result.body = std::move(transfer.body);
    return result;
  }
  result.outcome = transfer.connected ? HttpGetResult::Outcome::failed : HttpGetResult::Outcome::notConnected;
  // A status other than 200 ends the transfer as a write error (or not at all,
  // when there was no body): the status is the cause worth telling.
  if (status != 0 && status != kWholeAnswer && (code == CURLE_OK || code == CURLE_WRITE_ERROR)) {
    result.error = "the server answered with status " + std::to_string(status) + ", not 200";
  } else {
    result.error = message[0] != '\0' ? message : curl_easy_strerror(code);
  }
  return result;
}

}  // namespace Updates
