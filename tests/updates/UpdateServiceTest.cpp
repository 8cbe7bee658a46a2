#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>

#include "Feeds.h"
#include "updates/HttpGet.h"
#include "LoopbackHttpServer.h"
#include "ServiceFixture.h"
#include "WxSupport.h"
#include "updates/UpdateReport.h"
#include "updates/UpdateService.h"

using tesk::Settings;
using testing_support::feedProduct;
using testing_support::feedText;
using testing_support::feedVersion;
using testing_support::feedWithVersions;
using testing_support::LoopbackHttpServer;
using testing_support::ServiceFixture;
using Updates::MacOSCode;
using Updates::UpdateService;

namespace {

const MacOSCode debian12{12, 0};

struct CheckCase {
  const char* name;
  std::string feed;
  const char* channel;  // stored "update-channel"; empty means the default "stable"
  MacOSCode os;
  const char* skipped;  // stored "update-skipped-versions"
  bool includeSkipped;
  const char* offered;  // code of the update found, or nullptr for none
};

// Running version 12.3.18.627 throughout.
const CheckCase checkCases[] = {
    {"update_found", feedWithVersions({feedVersion("12.3.18.628")}), "", debian12, "", false, "12.3.18.628"},
    {"own_version_only", feedWithVersions({feedVersion("12.3.18.627")}), "", debian12, "", false, nullptr},
    // One component of these is below the running version's, so none is offered.
    {"release_up_build_down", feedWithVersions({feedVersion("12.3.19.0")}), "", debian12, "", false, nullptr},
    {"major_up_minor_down", feedWithVersions({feedVersion("13.0.0.0")}), "", debian12, "", false, nullptr},
    {"older", feedWithVersions({feedVersion("12.3.18.626")}), "", debian12, "", false, nullptr},
    // Two candidates: the later replaces the best unless the best dominates it.
    {"later_dominates", feedWithVersions({feedVersion("12.4.19.700"), feedVersion("12.5.20.800")}), "", debian12, "",
     false, "12.5.20.800"},
    {"earlier_dominates", feedWithVersions({feedVersion("12.5.20.800"), feedVersion("12.4.19.700")}), "", debian12, "",
     false, "12.5.20.800"},
    {"neither_dominates_later_wins", feedWithVersions({feedVersion("12.5.19.900"), feedVersion("12.4.20.800")}), "",
     debian12, "", false, "12.4.20.800"},
    // Channels are compared exactly.
    {"beta_only_for_stable_user", feedWithVersions({feedVersion("12.3.18.628", {"beta"})}), "", debian12, "", false,
     nullptr},
    {"beta_for_beta_user", feedWithVersions({feedVersion("12.3.18.628", {"beta"})}), "beta", debian12, "", false,
     "12.3.18.628"},
    {"capital_Stable", feedWithVersions({feedVersion("12.3.18.628", {"Stable"})}), "", debian12, "", false, nullptr},
    {"no_channels", feedWithVersions({feedVersion("12.3.18.628", {})}), "", debian12, "", false, nullptr},
    // The system code must be listed exactly as "%d.%d".
    {"other_system", feedWithVersions({feedVersion("12.3.18.628", {"stable"}, {"10.12"})}), "", MacOSCode{10, 13}, "",
     false, nullptr},
    {"listed_system", feedWithVersions({feedVersion("12.3.18.628", {"stable"}, {"10.12", "10.13"})}), "",
     MacOSCode{10, 13}, "", false, "12.3.18.628"},
    {"major_only_os_code", feedWithVersions({feedVersion("12.3.18.628", {"stable"}, {"12"})}), "", debian12, "", false,
     nullptr},
    // The product code is compared ignoring case; other products are not looked at.
    {"product_code_case", feedText({feedProduct({feedVersion("12.3.18.628")}, "TeskCalc-Pro-MAC")}), "", debian12, "",
     false, "12.3.18.628"},
    {"other_product", feedText({feedProduct({feedVersion("12.3.18.628")}, "teskcalc-lite-mac")}), "", debian12, "",
     false, nullptr},
    {"second_matching_product_replaces",
     feedText({feedProduct({feedVersion("12.5.20.800")}), feedProduct({feedVersion("12.3.18.628")})}), "", debian12, "",
     false, "12.3.18.628"},
    // Skipped versions: left out by the start-up check, offered by the manual one.
    {"skipped_left_out", feedWithVersions({feedVersion("12.3.18.628")}), "", debian12, "12.3.18.628;", false, nullptr},
    {"skipped_offered_manually", feedWithVersions({feedVersion("12.3.18.628")}), "", debian12, "12.3.18.628;", true,
     "12.3.18.628"},
    {"skip_falls_back_to_other", feedWithVersions({feedVersion("12.3.18.628"), feedVersion("12.3.18.629")}), "",
     debian12, "12.3.18.629;", false, "12.3.18.628"},
    // Entries the reader ignores.
    {"version_without_code",
     feedText({{{"code", "teskcalc-pro-mac"}, {"versions", {{{"channels", {"stable"}}, {"os-codes", {"12.0"}}}}}}}), "",
     debian12, "", false, nullptr},
    {"product_versions_not_array",
     feedText({{{"code", "teskcalc-pro-mac"}, {"versions", feedVersion("12.3.18.628")}},
               feedProduct({feedVersion("12.3.18.629")})}),
     "", debian12, "", false, "12.3.18.629"},
    {"product_without_code", feedText({{{"versions", {feedVersion("12.3.18.628")}}}}), "", debian12, "", false,
     nullptr},
    {"empty_products", feedText({}), "", debian12, "", false, nullptr},
    {"comments_allowed",
     "// feed\n{ /* list */ \"products\": [" + feedProduct({feedVersion("12.3.18.628")}).dump() + "]}", "", debian12,
     "", false, "12.3.18.628"},
};

void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

class CheckTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckTest, OffersTheExpectedVersion) {
  const CheckCase& c = GetParam();
  LoopbackHttpServer server({200, c.feed});
  ServiceFixture fixture(server.hostAndPort(), c.channel, c.skipped);
  UpdateService service = fixture.service(c.os);

  service.checkForUpdates(c.includeSkipped);

  ASSERT_FALSE(service.failed()) << service.errorTitle() << "\n" << service.errorDetails();
  EXPECT_EQ(service.updateAvailable(), c.offered != nullptr);
  if (c.offered != nullptr) {
    EXPECT_EQ(service.foundVersion().code, c.offered);
    EXPECT_EQ(service.foundVersion().description, wxString("Release ") + c.offered);
  }
}

INSTANTIATE_TEST_SUITE_P(Feeds, CheckTest, ::testing::ValuesIn(checkCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UpdateServiceTest, SendsTheFeedRequest) {
  LoopbackHttpServer server({200, feedWithVersions({})});
  ServiceFixture fixture(server.hostAndPort());
  UpdateService service = fixture.service();
  service.checkForUpdates(false);
  ASSERT_FALSE(service.failed());

  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  const std::string& head = requests[0];
  EXPECT_EQ(head.rfind("GET /mac/update.json HTTP/1.0\r\n", 0), 0u) << head;
  EXPECT_NE(head.find("\r\nContent-type: application/json; charset=utf-8\r\n"), std::string::npos) << head;
  EXPECT_NE(head.find("\r\nUser-Agent: tesk-calc-mac-v1.0\r\n"), std::string::npos) << head;
  EXPECT_NE(head.find("\r\nHost: " + server.hostAndPort() + "\r\n"), std::string::npos) << head;

  // Nothing else: no Accept, Connection or proxy lines the feed never asked for.
  std::vector<std::string> lines;
  for (std::size_t start = head.find("\r\n") + 2, end; (end = head.find("\r\n", start)) != start; start = end + 2) {
    lines.push_back(head.substr(start, end - start));
  }
  std::sort(lines.begin(), lines.end());
  EXPECT_EQ(lines, (std::vector<std::string>{"Content-type: application/json; charset=utf-8",
                                             "Host: " + server.hostAndPort(), "User-Agent: tesk-calc-mac-v1.0"}));
}

TEST(UpdateServiceTest, KeepsEveryFieldOfTheVersionFound) {
  nlohmann::json version = feedVersion("12.3.18.628", {"beta", "stable"}, {"11.0", "12.0"});
  version["date"] = "2024-02-29";
  version["unknown-key"] = "ignored";
  LoopbackHttpServer server({200, feedWithVersions({version})});
  ServiceFixture fixture(server.hostAndPort());
  UpdateService service = fixture.service();
  service.checkForUpdates(false);

  ASSERT_TRUE(service.updateAvailable());
  const Updates::RemoteVersion& found = service.foundVersion();
  EXPECT_EQ(found.name, "Tesk-Zizo 12.3.18.628");
  EXPECT_EQ(found.url, "https://downloads.example.com/tesk-zizo");
  ASSERT_TRUE(found.date.IsValid());
  EXPECT_EQ(found.date.FormatISODate(), "2024-02-29");
  EXPECT_EQ(found.osCodes, (std::vector<wxString>{"11.0", "12.0"}));
  EXPECT_EQ(found.channels, (std::vector<wxString>{"beta", "stable"}));
}

TEST(UpdateServiceTest, BadDateIsLoggedAndTheVersionStillOffered) {
  nlohmann::json version = feedVersion("12.3.18.628");
  version["date"] = "2018-3-5x";
  LoopbackHttpServer server({200, feedWithVersions({version})});
  ServiceFixture fixture(server.hostAndPort());
  UpdateService service = fixture.service();

  testing_support::LogCapture log;
  service.checkForUpdates(false);

  EXPECT_TRUE(log.contains("UpdateService::parseJson: wrong date format: 2018-3-5x"));
  ASSERT_TRUE(service.updateAvailable());
  EXPECT_EQ(service.foundVersion().code, "12.3.18.628");
  EXPECT_FALSE(service.foundVersion().date.IsValid());
}

struct FailureCase {
  const char* name;
  LoopbackHttpServer::Response response;
  const char* title;
  const char* detailsStart;  // nullptr: details must be empty
};

std::string oversized() {
  return "{\"products\": [], \"padding\": \"" + std::string(UpdateService::maxResponseBytes, 'x') + "\"}";
}

const FailureCase failureCases[] = {
    {"invalid_json",
     {200, "{\"products\": [ {\"code\": } ]}"},
     "Error parsing server response",
     "JSON Errors:\n[json.exception.parse_error.101] parse error at line 1, column 25"},
    {"empty_body", {200, ""}, "Error parsing server response", "JSON Errors:\n"},
    {"no_products", {200, "{\"items\": []}"}, "JSON does not contain 'products' key", nullptr},
    {"products_not_array", {200, "{\"products\": {}}"}, "JSON does not contain 'products' key", nullptr},
    {"root_is_array", {200, "[{\"products\": []}]"}, "JSON does not contain 'products' key", nullptr},
    {"not_found_status", {404, "{\"products\": []}"}, "Can't read data from update server", nullptr},
    {"server_error_status", {500, ""}, "Can't read data from update server", nullptr},
    {"oversized_with_length", {200, oversized()}, "Can't read data from update server", nullptr},
    {"oversized_without_length", {200, oversized(), false}, "Can't read data from update server", nullptr},
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class FailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(FailureTest, ReportsTheFailure) {
  const FailureCase& c = GetParam();
  LoopbackHttpServer server(c.response);
  ServiceFixture fixture(server.hostAndPort());
  UpdateService service = fixture.service();

  service.checkForUpdates(true);

  EXPECT_TRUE(service.failed());
  EXPECT_FALSE(service.updateAvailable());
  EXPECT_EQ(service.errorTitle(), c.title);
  if (c.detailsStart == nullptr) {
    EXPECT_EQ(service.errorDetails(), "");
  } else {
    const wxString details = service.errorDetails();
    EXPECT_TRUE(details.StartsWith(c.detailsStart)) << details;
    // "JSON Errors:" then one line per parser message, each ending in a line feed.
    EXPECT_TRUE(details.EndsWith("\n")) << details;
    EXPECT_EQ(details.Freq('\n'), 2) << details;
  }
}

INSTANTIATE_TEST_SUITE_P(Feeds, FailureTest, ::testing::ValuesIn(failureCases),
                         [](const auto& info) { return std::string(info.param.name); });

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

TEST(UpdateServiceTest, ConnectionRefusedCannotConnect) {
  ServiceFixture fixture("127.0.0.1:" + std::to_string(testing_support::closedPort()));
  UpdateService service = fixture.service();
  const auto start = Clock::now();
  service.checkForUpdates(false);
  // At once, not at the end of the 10-second limit; the bound leaves a loaded
  // machine its time and still tells the two apart.
  EXPECT_LT(secondsSince(start), 8.0);
  EXPECT_TRUE(service.failed());
  EXPECT_EQ(service.errorTitle(), "Can't connect to update server");
  EXPECT_EQ(service.errorDetails(), "");
}

TEST(UpdateServiceTest, UnknownHostCannotConnect) {
  ServiceFixture fixture("no-such-host.invalid");
  UpdateService service = fixture.service();
  service.checkForUpdates(false);
  EXPECT_TRUE(service.failed());
  EXPECT_EQ(service.errorTitle(), "Can't connect to update server");
}

TEST(UpdateServiceTest, MalformedHostSettingCannotConnect) {
  ServiceFixture fixture("127.0.0.1:99999");
  UpdateService service = fixture.service();
  service.checkForUpdates(false);
  EXPECT_TRUE(service.failed());
  EXPECT_EQ(service.errorTitle(), "Can't connect to update server");
}

TEST(UpdateServiceTest, ServerThatNeverAnswersTimesOut) {
  auto server = LoopbackHttpServer::silent();
  ServiceFixture fixture(server.hostAndPort());
  UpdateService service = fixture.service();
  service.setTimeoutSeconds(2);

  const auto start = Clock::now();
  service.checkForUpdates(false);
  const double elapsed = secondsSince(start);

  EXPECT_TRUE(service.failed());
  EXPECT_EQ(service.errorTitle(), "Can't read data from update server");
  // Ended by the limit: without it the check would never end.
  EXPECT_GE(elapsed, 1.5);
  EXPECT_LT(elapsed, 10.0);
}

// The start-up check holds the program's start: against a host that never
// completes the connection (a firewall dropping packets) it gives up after
// 3 seconds and shows nothing. The manual check keeps its 10 seconds.
TEST(UpdateServiceTest, StartupCheckAgainstUnreachableHostGivesUpAfterThreeSeconds) {
  testing_support::UnansweredConnectPort port;
  ServiceFixture fixture(port.hostAndPort());
  UpdateService service = fixture.service();
  ASSERT_EQ(service.timeoutSeconds(), 10);

  struct NoView : Updates::UpdateView {
    void runUpdatesForm(Updates::FormMode, UpdateService&, int, int) override { ADD_FAILURE(); }
  } view;
  service.setView(&view);
  testing_support::LogCapture log;

  const auto start = Clock::now();
  service.initialCheck();
  const double elapsed = secondsSince(start);

  EXPECT_EQ(service.errorTitle(), "Can't connect to update server");
  EXPECT_TRUE(log.contains("UpdateService::initialCheck: error: Can't connect to update server\n\n"));
  // The start-up's 3 seconds, not the manual check's 10.
  EXPECT_GE(elapsed, 2.5);
  EXPECT_LT(elapsed, 9.0);
  EXPECT_EQ(service.timeoutSeconds(), 10) << "the manual check's limit is left as it was";
}

// The time limit covers the whole check. A host that trickles a valid feed a
// byte at a time used to hold the check (and so the program's start) for as
// long as it liked, since each read only had to bring one byte in time.
TEST(UpdateServiceTest, TricklingServerIsCutAtTheDeadline) {
  LoopbackHttpServer::Response trickle{200, feedWithVersions({feedVersion("12.3.18.628")})};
  trickle.trickleInterval = std::chrono::milliseconds(50);  // the whole answer would take over 20 s
  LoopbackHttpServer server(trickle);
  ServiceFixture fixture(server.hostAndPort());
  UpdateService service = fixture.service();
  service.setTimeoutSeconds(1);

  const auto start = Clock::now();
  service.checkForUpdates(false);
  const double elapsed = secondsSince(start);

  EXPECT_TRUE(service.failed());
  EXPECT_FALSE(service.updateAvailable());
  EXPECT_EQ(service.errorTitle(), "Can't read data from update server");
  EXPECT_EQ(service.errorDetails(), "");
  // Cut at the limit, long before the 20 s the whole answer would take.
  EXPECT_GE(elapsed, 0.9);
  EXPECT_LT(elapsed, 15.0);
}

// The user may stop waiting for the start-up check: its request then finishes
// after the check has returned, so it must own everything it writes, and the
// check fails as skipped. (Under AddressSanitizer a write into the finished
// check's stack would show here.)
TEST(UpdateServiceTest, SkippedRequestFailsTheCheckAndFinishesOnItsOwn) {
  LoopbackHttpServer server({200, feedWithVersions({feedVersion("12.3.18.628")})});
  ServiceFixture fixture(server.hostAndPort());
  UpdateService service = fixture.service();
  std::function<void()> left;
  service.setBlockingRunner([&left](const std::function<void()>& request) { left = request; });

  service.checkForUpdates(false);
  EXPECT_TRUE(service.failed());
  EXPECT_FALSE(service.updateAvailable());
  EXPECT_EQ(service.errorTitle(), "Update check skipped");

  service.setBlockingRunner({});
  ASSERT_TRUE(left);
  left();  // the worker, finishing late
  EXPECT_EQ(server.requests().size(), 1u);
  EXPECT_FALSE(service.updateAvailable()) << "a late answer changes nothing";
}

struct HostileHeadCase {
  const char* name;
  std::string prefix;
  std::string repeat;
  std::size_t repeats;
  std::string suffix;
  bool refused;
};

void PrintTo(const HostileHeadCase& c, std::ostream* os) { *os << c.name; }

// Heads past 64 KiB are refused as soon as they pass it. The old client read a
// 200 MB header line into memory (about 1 GB) and spent a quarter of an hour on
// 2.4 million header lines; the time bound here is a generous hang guard.
const HostileHeadCase hostileHeads[] = {
    {"header_line_of_200_MB", "X-Padding: ", std::string(64 * 1024, 'a'), 3200, "\r\n", true},
    {"million_header_lines", "", "X-Line: y\r\n", 2'400'000, "", true},
    {"head_just_over_the_limit", "", std::string(98, 'h').replace(0, 3, "X: ") + "\r\n", 660, "", true},
    {"head_just_under_the_limit", "", std::string(98, 'h').replace(0, 3, "X: ") + "\r\n", 640, "", false},
};

class HostileHeadTest : public ::testing::TestWithParam<HostileHeadCase> {};

TEST_P(HostileHeadTest, OversizedHeadIsRefusedQuickly) {
  const HostileHeadCase& c = GetParam();
  LoopbackHttpServer::Response response{200, feedWithVersions({feedVersion("12.3.18.628")})};
  response.headPrefix = c.prefix;
  response.headRepeat = c.repeat;
  response.headRepeats = c.repeats;
  response.headSuffix = c.suffix;
  LoopbackHttpServer server(response);
  ServiceFixture fixture(server.hostAndPort());
  UpdateService service = fixture.service();

  const auto start = Clock::now();
  service.checkForUpdates(false);
  // Decided by the head itself, not by the 10-second limit.
  EXPECT_LT(secondsSince(start), 9.0);

  if (c.refused) {
    EXPECT_TRUE(service.failed());
    EXPECT_EQ(service.errorTitle(), "Can't read data from update server");
    EXPECT_EQ(service.errorDetails(), "");
  } else {
    ASSERT_FALSE(service.failed()) << service.errorTitle();
    EXPECT_TRUE(service.updateAvailable());
  }
}

INSTANTIATE_TEST_SUITE_P(Heads, HostileHeadTest, ::testing::ValuesIn(hostileHeads),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UpdateServiceTest, FeedOfExactlyTheBodyLimitIsRead) {
  std::string feed = feedWithVersions({feedVersion("12.3.18.628")});
  feed += std::string(UpdateService::maxResponseBytes - feed.size(), ' ');
  for (const bool withLength : {true, false}) {
    LoopbackHttpServer server({200, feed, withLength});
    ServiceFixture fixture(server.hostAndPort());
    UpdateService service = fixture.service();
    service.checkForUpdates(false);
    ASSERT_FALSE(service.failed()) << service.errorTitle();
    EXPECT_TRUE(service.updateAvailable());
  }
}

// The setting may name the scheme; https really speaks TLS (so the plain test
// server never sees a request), and names are looked up.
TEST(UpdateServiceTest, HostSettingForms) {
  struct HostForm {
    const char* pattern;  // %d: the test server's port
    const char* failure;  // nullptr: the check runs
  };
  const HostForm forms[] = {
      {"127.0.0.1:%d", nullptr},
      {"http://127.0.0.1:%d", nullptr},
      {"HTTP://localhost:%d", nullptr},
      {"https://127.0.0.1:%d", "Can't connect to update server"},
  };
  for (const auto& form : forms) {
    LoopbackHttpServer server({200, feedWithVersions({feedVersion("12.3.18.628")})});
    const std::string host = wxString::Format(form.pattern, server.port()).utf8_str().data();
    ServiceFixture fixture(host);
    UpdateService service = fixture.service();
    service.setTimeoutSeconds(5);
    service.checkForUpdates(false);
    if (form.failure == nullptr) {
      EXPECT_FALSE(service.failed()) << host << ": " << service.errorTitle();
      EXPECT_TRUE(service.updateAvailable()) << host;
      EXPECT_EQ(server.requests().size(), 1u) << host;
    } else {
      EXPECT_TRUE(service.failed()) << host;
      EXPECT_EQ(service.errorTitle(), form.failure) << host;
      EXPECT_TRUE(server.requests().empty()) << host;
    }
  }
}

// Only a 200 answer is a feed: the same feed, offering an update, in the body
// of any other status is not read, and the check fails as for an error status.
TEST(UpdateServiceTest, OnlyAWholeAnswerIsAFeed) {
  const std::string feed = feedWithVersions({feedVersion("12.3.18.628")});
  const struct {
    int status;
    bool offered;
  } cases[] = {{200, true}, {206, false}, {301, false}, {302, false}, {404, false}};
  for (const auto& c : cases) {
    LoopbackHttpServer server({c.status, feed});
    ServiceFixture fixture(server.hostAndPort());
    UpdateService service = fixture.service();

    service.checkForUpdates(true);

    EXPECT_EQ(service.updateAvailable(), c.offered) << c.status;
    EXPECT_EQ(service.failed(), !c.offered) << c.status;
    EXPECT_EQ(service.errorTitle(), c.offered ? "" : "Can't read data from update server") << c.status;
    EXPECT_EQ(server.requests().size(), 1u) << c.status;

    const Updates::HttpGetResult answer =
        Updates::httpGet("http://" + server.hostAndPort() + "/mac/update.json", {}, Updates::HttpGetLimits{});
    if (c.offered) {
      EXPECT_EQ(answer.outcome, Updates::HttpGetResult::Outcome::received);
      EXPECT_EQ(answer.body, feed);
    } else {
      EXPECT_EQ(answer.outcome, Updates::HttpGetResult::Outcome::failed) << c.status;
      EXPECT_EQ(answer.body, "") << c.status;
      // 404 is refused by libcurl itself; the others by their status.
      if (c.status != 404) {
        EXPECT_EQ(answer.error, "the server answered with status " + std::to_string(c.status) + ", not 200");
      }
    }
  }
}

// A redirect is not followed, and its body is not read as the feed.
TEST(UpdateServiceTest, RedirectIsNotFollowed) {
  LoopbackHttpServer target({200, feedWithVersions({feedVersion("12.3.18.628")})});
  LoopbackHttpServer::Response redirect{302, ""};
  redirect.headPrefix = "Location: http://" + target.hostAndPort() + "/mac/update.json\r\n";
  LoopbackHttpServer server(redirect);
  ServiceFixture fixture(server.hostAndPort());
  UpdateService service = fixture.service();

  service.checkForUpdates(false);

  EXPECT_TRUE(service.failed());
  EXPECT_EQ(service.errorTitle(), "Can't read data from update server");
  EXPECT_EQ(server.requests().size(), 1u);
  EXPECT_TRUE(target.requests().empty());
}

TEST(UpdateServiceTest, FailureReplacesDetailsAndClearsTheUpdateFlag) {
  ServiceFixture fixture("placeholder");
  UpdateService service = fixture.service();
  {
    LoopbackHttpServer server({200, "{ not json"});
    service.setHost(wxString::FromUTF8(server.hostAndPort()));
    service.checkForUpdates(false);
    ASSERT_EQ(service.errorTitle(), "Error parsing server response");
    ASSERT_FALSE(service.errorDetails().empty());
  }
  {
    LoopbackHttpServer server({200, feedWithVersions({feedVersion("12.3.18.628")})});
    service.setHost(wxString::FromUTF8(server.hostAndPort()));
    service.checkForUpdates(false);
    ASSERT_FALSE(service.failed());
    ASSERT_TRUE(service.updateAvailable());
  }
  service.setHost(wxString::Format("127.0.0.1:%d", testing_support::closedPort()));
  service.checkForUpdates(false);
  EXPECT_TRUE(service.failed());
  EXPECT_FALSE(service.updateAvailable());
  EXPECT_EQ(service.errorTitle(), "Can't connect to update server");
  EXPECT_EQ(service.errorDetails(), "");
  // The last update found is kept until another check finds one.
  EXPECT_EQ(service.foundVersion().code, "12.3.18.628");
}

TEST(UpdateServiceTest, ReadsChannelHostAndSkipListAtConstruction) {
  ServiceFixture fixture("127.0.0.1:1234", "beta", "a;;b;");
  const UpdateService service = fixture.service(MacOSCode{10, 13, "Debian"});
  EXPECT_EQ(service.channel(), "beta");
  EXPECT_EQ(service.host(), "127.0.0.1:1234");
  EXPECT_EQ(service.skippedVersions(), (std::vector<wxString>{"a", "", "b"}));
  EXPECT_EQ(service.productCode(), "teskcalc-pro-mac");
  EXPECT_EQ(service.currentVersion().toString(), "12.03.18.0627");
  EXPECT_EQ(service.osCode().toString(), "10.13");
  EXPECT_FALSE(service.failed());
  EXPECT_FALSE(service.updateAvailable());
  EXPECT_EQ(Updates::informationText(service),
            "Installed Version: Tesk-Zizo Professional v12.03.18.0627\n"
            "Update channel: beta\n"
            "System: Debian 10.13");
}

TEST(SkipListTest, AppendStoresTheWholeListAtOnce) {
  ServiceFixture fixture("placeholder");
  UpdateService service = fixture.service();
  service.appendSkippedVersions("12.3.18.628");
  EXPECT_EQ(fixture.settings.skippedVersions(), "12.3.18.628;");
  service.appendSkippedVersions("12.3.18.629");
  EXPECT_EQ(fixture.settings.skippedVersions(), "12.3.18.628;12.3.18.629;");
}

TEST(SkipListTest, ResetClearsTheStoreButNotTheListInMemory) {
  ServiceFixture fixture("placeholder", "", "a;b;");
  UpdateService service = fixture.service();
  service.resetSkippedVersions();

  EXPECT_EQ(service.skippedVersions(), (std::vector<wxString>{"a", "b"}));
  EXPECT_EQ(fixture.settings.skippedVersions(), "");
  EXPECT_TRUE(fixture.service().skippedVersions().empty()) << "the next start skips nothing";

  // A skip in the same run stores the old entries again with the new one.
  service.appendSkippedVersions("c");
  EXPECT_EQ(fixture.settings.skippedVersions(), "a;b;c;");
}

// Records the dialogs the service asks for.
struct RecordingView : Updates::UpdateView {
  struct Call {
    Updates::FormMode mode;
    int width;
    int height;
  };
  std::vector<Call> calls;
  void runUpdatesForm(Updates::FormMode mode, UpdateService&, int width, int height) override {
    calls.push_back({mode, width, height});
  }
};

TEST(StartupCheckTest, ShowsTheNoticeOnlyForAnUpdateNotSkipped) {
  LoopbackHttpServer server({200, feedWithVersions({feedVersion("12.3.18.628")})});
  ServiceFixture fixture(server.hostAndPort());

  // First start: the update is shown in the start-up notice, 400 x 380.
  {
    UpdateService service = fixture.service();
    RecordingView view;
    service.setView(&view);
    service.initialCheck();
    ASSERT_EQ(view.calls.size(), 1u);
    EXPECT_EQ(view.calls[0].mode, Updates::FormMode::startupNotice);
    EXPECT_EQ(view.calls[0].width, 400);
    EXPECT_EQ(view.calls[0].height, 380);
    service.appendSkippedVersions(service.foundVersion().code);  // "Skip this version"
  }
  // Next start: skipped, nothing shown, logged.
  {
    UpdateService service = fixture.service();
    RecordingView view;
    service.setView(&view);
    testing_support::LogCapture log;
    service.initialCheck();
    EXPECT_TRUE(view.calls.empty());
    EXPECT_TRUE(log.contains("UpdateService::initialCheck: no updates available"));

    // The manual check offers it again, in the 400 x 300 dialog.
    service.showUpdates();
    ASSERT_EQ(view.calls.size(), 1u);
    EXPECT_EQ(view.calls[0].mode, Updates::FormMode::manualCheck);
    EXPECT_EQ(view.calls[0].width, 400);
    EXPECT_EQ(view.calls[0].height, 300);
    service.checkForUpdates(true);
    EXPECT_TRUE(service.updateAvailable());

    service.resetSkippedVersions();  // the dialog's link
  }
  // After the link was followed, the next start offers it again.
  {
    UpdateService service = fixture.service();
    RecordingView view;
    service.setView(&view);
    service.initialCheck();
    EXPECT_EQ(view.calls.size(), 1u);
  }
}

TEST(StartupCheckTest, FailureIsOnlyLogged) {
  LoopbackHttpServer server({200, "{\"products\": 1}"});
  ServiceFixture fixture(server.hostAndPort());
  UpdateService service = fixture.service();
  RecordingView view;
  service.setView(&view);
  testing_support::LogCapture log;

  service.initialCheck();

  EXPECT_TRUE(view.calls.empty());
  EXPECT_TRUE(log.contains("UpdateService::initialCheck: error: JSON does not contain 'products' key\n\n"));
}

struct MessageCase {
  const char* name;
  std::string feed;
  const char* message;
};

const MessageCase messageCases[] = {
    {"update", feedWithVersions({feedVersion("12.3.18.628")}),
     "Remote Version: 12.03.18.0628\nDescription: Release 12.3.18.628"},
    {"none", feedWithVersions({feedVersion("12.3.18.627")}), "No updates available"},
    {"not_json", "nonsense", "Error receiving updates:\nError parsing server response\nJSON Errors:\n"},
    {"no_products", "{}", "Error receiving updates:\nJSON does not contain 'products' key\n"},
    {"file_url", feedWithVersions({feedVersion("12.3.18.628", {"stable"}, {"12.0"}, "file:///etc/passwd")}),
     "Remote Version: 12.03.18.0628\nDescription: Release 12.3.18.628\nThe download link of this version is not "
     "usable."},
};

TEST(UpdateReportTest, MessageTellsTheOutcome) {
  for (const auto& c : messageCases) {
    LoopbackHttpServer server({200, c.feed});
    ServiceFixture fixture(server.hostAndPort());
    UpdateService service = fixture.service();
    service.checkForUpdates(true);
    EXPECT_TRUE(Updates::messageText(service).StartsWith(c.message)) << c.name << ": " << Updates::messageText(service);
  }
}

}  // namespace
