#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "updates/HostAddress.h"
#include "base/ProductVersion.h"
#include "WxSupport.h"
#include "updates/UpdateReport.h"
#include "updates/UpdateService.h"
#include "updates/Version.h"

using Updates::HostAddress;
using Updates::MacOSCode;
using Updates::Version;

namespace {

struct ParseCase {
  const char* text;
  Version expected;
  const char* shown;
};

// Reading follows sscanf("%d.%d.%d.%d"): it stops at the first piece that does
// not match; components not read are 0 (our choice for short codes).
const ParseCase parseCases[] = {
    {"12.3.18.627", {12, 3, 18, 627}, "12.03.18.0627"},
    {"1.2.3.4", {1, 2, 3, 4}, "01.02.03.0004"},
    {"12.3", {12, 3, 0, 0}, "12.03.00.0000"},
    {"", {0, 0, 0, 0}, "00.00.00.0000"},
    {"12.x.3.4", {12, 0, 0, 0}, "12.00.00.0000"},
    {"12.3.18.627-beta", {12, 3, 18, 627}, "12.03.18.0627"},
    {" 12. 3.18.627", {12, 3, 18, 627}, "12.03.18.0627"},  // %d skips leading blanks
    {"12 .3.18.627", {12, 0, 0, 0}, "12.00.00.0000"},      // a literal "." does not
    {"-1.+2.3.4", {-1, 2, 3, 4}, "-1.02.03.0004"},
    {"99999999999.1.1.1", {2147483647, 1, 1, 1}, "2147483647.01.01.0001"},  // clamped, not wrapped
    {"123.45.678.12345", {123, 45, 678, 12345}, "123.45.678.12345"},
};

TEST(VersionTest, ReadsAndShowsCodes) {
  for (const auto& c : parseCases) {
    const Version v{wxString(c.text)};
    EXPECT_EQ(v, c.expected) << c.text;
    EXPECT_EQ(v.toString(), c.shown) << c.text;
  }
}

// Every version the program shows comes from the one the build sets: the
// update check's, and the form's "major.minor" with a two-digit minor.
TEST(VersionTest, CurrentIsTheBuildsProductVersion) {
  const Version current = Version::current();
  EXPECT_EQ(current, Version(wxString(tesk::kProductVersion)));
  EXPECT_EQ(std::string(tesk::kFormVersion),
            std::to_string(current.major) + (current.minor < 10 ? ".0" : ".") + std::to_string(current.minor));
}

struct OrderCase {
  Version a;
  Version b;
  bool aLessOrEqual;
};

// The component-wise rule: equal, or some component of a below b's.
const OrderCase orderCases[] = {
    {{12, 3, 18, 627}, {12, 3, 18, 627}, true}, {{12, 3, 18, 628}, {12, 3, 18, 627}, false},
    {{12, 3, 19, 0}, {12, 3, 18, 627}, true},  // build 0 < 627
    {{13, 0, 0, 0}, {12, 3, 18, 627}, true},   // minor 0 < 3, although 13 > 12
    {{12, 4, 19, 700}, {12, 5, 20, 800}, true}, {{12, 5, 20, 800}, {12, 4, 19, 700}, false},
    {{12, 5, 19, 900}, {12, 4, 20, 800}, true},  // neither dominates: both are <=
    {{12, 4, 20, 800}, {12, 5, 19, 900}, true}, {{0, 0, 0, 0}, {0, 0, 0, 0}, true},
};

TEST(VersionTest, LessOrEqualIsComponentWise) {
  for (const auto& c : orderCases) {
    EXPECT_EQ(c.a <= c.b, c.aLessOrEqual) << c.a.toString() << " <= " << c.b.toString();
  }
}

struct OsReleaseCase {
  const char* content;
  MacOSCode expected;
  const char* shown;      // what the feed's os-codes are matched against
  const char* described;  // what the update dialog tells the user
};

// The first two are the files of Debian 12 and Ubuntu 22.04 as shipped, cut to the keys read.
const OsReleaseCase osReleaseCases[] = {
    {"PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12\"\nID=debian\n",
     {12, 0, "Debian"},
     "12.0",
     "Debian 12.0"},
    {"NAME=\"Ubuntu\"\nVERSION_ID=\"22.04\"\n", {22, 4, "Ubuntu"}, "22.4", "Ubuntu 22.4"},
    {"VERSION_ID='3.18.4'\nNAME='Alpine Linux'\n", {3, 18, "Alpine Linux"}, "3.18", "Alpine Linux 3.18"},
    {"NAME=\"Fedora Linux\"\nVERSION_ID=39\n", {39, 0, "Fedora Linux"}, "39.0", "Fedora Linux 39.0"},
    // testing releases have no VERSION_ID
    {"NAME=\"Debian GNU/Linux\"\nID=debian\nVERSION_CODENAME=trixie\n", {0, 0, "Debian"}, "0.0", "Debian 0.0"},
    {"XVERSION_ID=7\nPRETTY_NAME=Something\n", {0, 0, ""}, "0.0", "Linux 0.0"},
};

TEST(MacOSCodeTest, ReadsVersionIdAndNameFromOsRelease) {
  testing_support::TempConfigHome dir;
  const auto file = dir.path() / "os-release";
  for (const auto& c : osReleaseCases) {
    std::ofstream(file) << c.content;
    const MacOSCode code = MacOSCode::fromOsRelease(file.string());
    EXPECT_EQ(code.major, c.expected.major) << c.content;
    EXPECT_EQ(code.minor, c.expected.minor) << c.content;
    EXPECT_EQ(code.name, c.expected.name) << c.content;
    EXPECT_EQ(code.toString(), c.shown) << c.content;
    EXPECT_EQ(code.describe(), c.described) << c.content;
  }
  EXPECT_EQ(MacOSCode::fromOsRelease((dir.path() / "missing").string()).describe(), "Linux 0.0");
}

struct SplitCase {
  const char* stored;
  std::vector<wxString> codes;
};

const SplitCase splitCases[] = {
    {"", {}},
    {"a;b;", {"a", "b"}},
    {"12.3.18.628;", {"12.3.18.628"}},
    {"a;;b;", {"a", "", "b"}},  // an empty piece between two ";" is an entry
    {";", {""}},
    {"a;b", {"a", "b"}},  // a last piece without ";" still counts
};

TEST(SkippedVersionsTest, SplitsStoredText) {
  for (const auto& c : splitCases) {
    EXPECT_EQ(Updates::splitSkippedVersions(c.stored), c.codes) << c.stored;
  }
  EXPECT_EQ(Updates::joinSkippedVersions({"a", "b"}), "a;b;");
  EXPECT_EQ(Updates::joinSkippedVersions({}), "");
}

struct HostCase {
  const char* text;
  bool valid;
  const char* host;
  unsigned short port;
  const char* header;
  const char* feedUrl;
};

const HostCase hostCases[] = {
    {"updates.teskzizo.com", true, "updates.teskzizo.com", 80, "updates.teskzizo.com",
     "http://updates.teskzizo.com/mac/update.json"},
    {"127.0.0.1:8080", true, "127.0.0.1", 8080, "127.0.0.1:8080", "http://127.0.0.1:8080/mac/update.json"},
    {"localhost:80", true, "localhost", 80, "localhost", "http://localhost/mac/update.json"},
    // A scheme, in any case; the port is left out where it is the scheme's own.
    {"http://updates.teskzizo.com", true, "updates.teskzizo.com", 80, "updates.teskzizo.com",
     "http://updates.teskzizo.com/mac/update.json"},
    {"https://updates.teskzizo.com", true, "updates.teskzizo.com", 443, "updates.teskzizo.com",
     "https://updates.teskzizo.com/mac/update.json"},
    {"HTTPS://h:8443", true, "h", 8443, "h:8443", "https://h:8443/mac/update.json"},
    {"https://h:80", true, "h", 80, "h:80", "https://h:80/mac/update.json"},
    {"http://h:443", true, "h", 443, "h:443", "http://h:443/mac/update.json"},
    {"host:0", false, "", 0, "", ""},
    {"host:65536", false, "", 0, "", ""},
    {"host:", false, "", 0, "", ""},
    {"host:http", false, "", 0, "", ""},
    {"", false, "", 0, "", ""},
    {":8080", false, "", 0, "", ""},
    {"bad host", false, "", 0, "", ""},
    {"host\r\nX-Injected: 1", false, "", 0, "", ""},
    // Only a bare scheme before the host: no other scheme, user, path or query.
    {"https://", false, "", 0, "", ""},
    {"ftp://h", false, "", 0, "", ""},
    {"https:/h", false, "", 0, "", ""},
    {"https://user@h", false, "", 0, "", ""},
    {"https://h/mac", false, "", 0, "", ""},
    {"https://h:8443/", false, "", 0, "", ""},
    {"https://h?x", false, "", 0, "", ""},
    {"http://https://h", false, "", 0, "", ""},
};

TEST(HostAddressTest, ParsesSchemeHostAndPort) {
  for (const auto& c : hostCases) {
    const auto address = HostAddress::parse(c.text);
    ASSERT_EQ(address.has_value(), c.valid) << c.text;
    if (address) {
      EXPECT_EQ(address->host, c.host) << c.text;
      EXPECT_EQ(address->port, c.port) << c.text;
      EXPECT_EQ(address->hostHeader(), c.header) << c.text;
      EXPECT_EQ(address->url("/mac/update.json"), c.feedUrl) << c.text;
    }
  }
}

struct AddressCase {
  const char* url;
  bool web;
};

const AddressCase addressCases[] = {
    {"https://downloads.example.com/tesk-zizo", true},
    {"http://example.com", true},
    {"HTTPS://EXAMPLE.COM/x", true},
    {"file:///etc/passwd", false},
    {"javascript:alert(1)", false},
    {"/usr/bin/xterm", false},
    {"xterm -e rm", false},
    {"ftp://example.com/file", false},
    {"https://", false},
    {"http:///path", false},
    {"https://example.com/a b", false},
    {"https://example.com/\nfile:///x", false},
    {"", false},
    // User information makes an address look like another: this one goes to 127.0.0.1.
    {"https://example.com@127.0.0.1:1/", false},
    {"https://user:secret@example.com/x", false},
    {"https://example.com/a@b", true},  // an "@" in the path is no user information
    {"https://example.com:8443/x?mail=a@b", true},
    // Bidi controls and other invisible characters: "\u202Egpj.exe" shows as "exe.jpg".
    {"https://example.com/\u202Egpj.exe", false},
    {"https://example.com/\u200Fx", false},
    {"https://exa\u200Bmple.com/", false},
    {"https://example.com/\u0085", false},
    {"https://example.com/\u00E9t\u00E9", true},
};

TEST(UpdateReportTest, OnlyHttpAndHttpsAreWebAddresses) {
  for (const auto& c : addressCases) {
    EXPECT_EQ(Updates::isWebAddress(wxString::FromUTF8(c.url)), c.web) << c.url;
  }
}

// The link names where it goes, as its address has it.
TEST(UpdateReportTest, TheHostALinkGoesTo) {
  EXPECT_EQ(Updates::webAddressHost("https://Downloads.Example.com/tesk-zizo"), "downloads.example.com");
  EXPECT_EQ(Updates::webAddressHost("http://127.0.0.1:8080?x=1"), "127.0.0.1:8080");
  EXPECT_EQ(Updates::webAddressHost("https://example.com@127.0.0.1:1/"), "");
}

// The dialog shows the feed's line ends and bidi controls as escapes, as the
// command line does, instead of obeying them.
TEST(UpdateReportTest, FeedTextShowsItsControlsAsEscapes) {
  const wxString shown = Updates::visibleFeedText(wxString::FromUTF8("Fixes\r\nDownload: \u202Egpj.exe"));
  EXPECT_EQ(shown.Find('\r'), wxNOT_FOUND);
  EXPECT_EQ(shown.Find('\n'), wxNOT_FOUND);
  EXPECT_EQ(shown.Find(wxUniChar(0x202E)), wxNOT_FOUND);
  EXPECT_NE(shown.Find("gpj.exe"), wxNOT_FOUND);
}

}  // namespace
