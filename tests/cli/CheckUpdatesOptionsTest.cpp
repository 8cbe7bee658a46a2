// check-updates' arguments, read by the tool as compute's and pdf's are; the
// check itself is the update layer's (tests/updates).

#include <gtest/gtest.h>

#include <sstream>

#include "cli/CheckUpdates.h"
#include "cli/Commands.h"

namespace {

TEST(CheckUpdatesOptions, ReadsEachOptionInBothSpellings) {
  const struct {
    std::vector<std::string> args;
    bool includeSkipped;
    std::optional<std::string> host, channel;
  } cases[] = {
      {{}, false, std::nullopt, std::nullopt},
      {{"--include-skipped"}, true, std::nullopt, std::nullopt},
      {{"--host", "127.0.0.1:8080", "--channel", "beta"}, false, "127.0.0.1:8080", "beta"},
      {{"--host=https://updates.example.com", "--channel=beta", "--include-skipped"},
       true,
       "https://updates.example.com",
       "beta"},
      // A repeated option: the last one counts.
      {{"--channel", "beta", "--channel=stable"}, false, std::nullopt, "stable"},
  };
  for (const auto& c : cases) {
    const Updates::CheckUpdatesRequest request = cli::parseCheckUpdatesOptions(c.args);
    EXPECT_EQ(request.includeSkipped, c.includeSkipped);
    EXPECT_EQ(request.host, c.host);
    EXPECT_EQ(request.channel, c.channel);
  }
}

// Wrong usage stops before any check: status 2, nothing on standard output,
// the problem and this command's usage on standard error.
TEST(CheckUpdatesOptions, WrongUsageExitsWithTwoAndTellsWhy) {
  const struct {
    std::vector<std::string> args;
    const char* problem;
  } cases[] = {
      {{"--host"}, "--host needs a value"},
      {{"--channel"}, "--channel needs a value"},
      {{"--host="}, "--host needs a value"},
      {{"--host", "bad host"}, "--host wants HOST or HOST:PORT, optionally after http:// or https://, not 'bad host'"},
      {{"--host=h:99999"}, "--host wants HOST or HOST:PORT, optionally after http:// or https://, not 'h:99999'"},
      {{"--bogus"}, "unknown option --bogus"},
      {{"extra"}, "unknown argument 'extra'"},
      {{"--include-skipped=yes"}, "--include-skipped takes no value"},
      {{"--hostname", "x"}, "unknown option --hostname"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"check-updates"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    std::ostringstream out, err;
    EXPECT_EQ(cli::run(args, out, err), cli::kExitUsage) << c.args[0];
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str(), std::string("teskcalc-cli: ") + c.problem +
                             "\nusage:\n  teskcalc-cli check-updates [--include-skipped]\n"
                             "      [--host [http[s]://]HOST[:PORT]] [--channel NAME]\n");
  }
}

}  // namespace
