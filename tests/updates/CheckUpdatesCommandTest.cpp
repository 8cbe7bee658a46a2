/*
 * Runs the command-line update check against a loopback HTTP server inside a scratch settings
 * folder, and compares its exit status and printed text with the expected report. Each run builds
 * a one-off request; the tests cover an offered version, none found, skipped versions and a failed
 * connection.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "updates/CheckUpdatesCommand.h"
#include "Feeds.h"
#include "LoopbackHttpServer.h"
#include "base/Settings.h"
#include "WxSupport.h"
#include "updates/Version.h"

using testing_support::feedVersion;
using testing_support::feedWithVersions;
using testing_support::LoopbackHttpServer;

namespace {

struct CommandRun {
  int status;
  std::string out;
  std::string err;
};

// The request carries host, channel and includeSkipped for this call only; both streams are
// captured so a test can compare whole outputs.
CommandRun runCommand(std::string host, std::optional<std::string> channel = std::nullopt,
                      bool includeSkipped = false) {
  Updates::CheckUpdatesRequest request;
  request.host = std::move(host);
  request.channel = std::move(channel);
  request.includeSkipped = includeSkipped;
  std::ostringstream out;
  std::ostringstream err;
  const int status = Updates::runCheckUpdatesCommand(request, out, err);
  return {status, out.str(), err.str()};
}

// The heading printed before every result. Its System line comes from the running system, so the
// expected text holds on any machine.
std::string informationLines(const char* channel) {
  return "Installed Version: Tesk-Zizo Professional v12.03.18.0627\nUpdate channel: " + std::string(channel) +
         "\nSystem: " + std::string(Updates::MacOSCode::running().describe().utf8_str()) + "\n";
}

TEST(CheckUpdatesCommandTest, PrintsWhatTheDialogWouldShow) {
  testing_support::TempConfigHome home;
  // The version lists the running system's code, so only the channel decides whether it is
  // offered.
  LoopbackHttpServer server(
      {200, feedWithVersions({feedVersion("12.3.18.628", {"beta"},
                                          {std::string(Updates::MacOSCode::running().toString().utf8_str())})})});

  const CommandRun found = runCommand(server.hostAndPort(), "beta");
  EXPECT_EQ(found.status, 0);
  EXPECT_EQ(found.out, informationLines("beta") +
                           "Remote Version: 12.03.18.0628\nDescription: Release 12.3.18.628\n"
                           "Download: https://downloads.example.com/tesk-zizo\n");

  // With no channel given the command reports "stable", and the beta-only version is not offered.
  const CommandRun none = runCommand(server.hostAndPort());
  EXPECT_EQ(none.status, 0);
  EXPECT_EQ(none.out, informationLines("stable") + "No updates available\n");

  // The options are for this run only.
  EXPECT_FALSE(std::filesystem::exists(home.settingsFile()));
}

TEST(CheckUpdatesCommandTest, SkippedVersionsNeedIncludeSkipped) {
  testing_support::TempConfigHome home;
  const std::string os(Updates::MacOSCode::running().toString().utf8_str());
  LoopbackHttpServer server({200, feedWithVersions({feedVersion("12.3.18.628", {"stable"}, {os})})});
  // Stored in the scratch settings file, so the plain check below leaves this version out.
  tesk::Settings::user().setSkippedVersions("12.3.18.628;");

  EXPECT_NE(runCommand(server.hostAndPort()).out.find("No updates available"), std::string::npos);
  EXPECT_NE(runCommand(server.hostAndPort(), std::nullopt, true).out.find("Remote Version: 12.03.18.0628"),
            std::string::npos);
  // Offering a skipped version does not change the stored list.
  EXPECT_EQ(tesk::Settings::user().skippedVersions(), "12.3.18.628;");
}

TEST(CheckUpdatesCommandTest, FailedCheckExitsWithOne) {
  testing_support::TempConfigHome home;
  // Nothing answers on this port, so the command exits with 1 and prints the error after the usual
  // heading.
  const CommandRun run = runCommand("127.0.0.1:" + std::to_string(testing_support::closedPort()));
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, informationLines("stable") + "Error receiving updates:\nCan't connect to update server\n");
}

}  // namespace
