// Finding and starting the PDF reader, with a fake reader: a small script,
// registered through a desktop entry, that writes down the arguments it got.

#include "desktop/PdfReader.h"

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "DesktopTestFolders.h"
#include "ReadFile.h"

namespace desktop {
namespace {

namespace fs = std::filesystem;

// --- the command line from an Exec key ---------------------------------------

constexpr const char* kForm = "/home/ann/My Forms/Short Form Financial 2016.pdf";

struct CommandCase {
  const char* note;
  const char* exec;
  std::vector<std::string> expected;  // empty: the command is refused
};

// From freedesktop.org's desktop entry format for the Exec key, with the form as the file.
const CommandCase kCommands[] = {
    {"a single file", "reader %f", {"reader", kForm}},
    {"a list of URLs gets the local path, one argument", "reader %U", {"reader", kForm}},
    {"a single URL", "reader --new-window %u", {"reader", "--new-window", kForm}},
    {"a list of files", "reader %F", {"reader", kForm}},
    {"no file code: the path goes last", "reader", {"reader", kForm}},
    {"a code inside a word", "reader --file=%f", {"reader", std::string("--file=") + kForm}},
    {"a quoted program with spaces", "\"/opt/PDF Tools/bin/reader\" %f", {"/opt/PDF Tools/bin/reader", kForm}},
    {"escapes inside quotes", "\"/opt/say \\\"hi\\\"/reader\" %f", {"/opt/say \"hi\"/reader", kForm}},
    {"icon, name and entry location",
     "reader %i %c %k %f",
     {"reader", "--icon", "reader-icon", "The Reader", "/usr/share/applications/reader.desktop", kForm}},
    {"a literal percent sign", "reader --zoom=100%% %f", {"reader", "--zoom=100%", kForm}},
    {"deprecated codes stand for nothing", "reader %d %D %n %N %v %m %f", {"reader", kForm}},
    {"a sandboxed reader's forwarding markers",
     "flatpak run --file-forwarding org.gnome.Evince @@ %U @@",
     {"flatpak", "run", "--file-forwarding", "org.gnome.Evince", "@@", kForm, "@@"}},
    // The path goes into the command quoted, so a shell given the command
    // sees it as one word and runs nothing in it.
    {"a code inside a quoted command for a shell",
     "sh -c \"reader %f\"",
     {"sh", "-c", std::string("reader '") + kForm + "'"}},
    {"an unclosed quote", "\"reader %f", {}},
    {"nothing at all", "   ", {}},
    {"only codes for nothing", "%d %m", {}},
};

// On Debian, and the systems built on it, the alert names the package to
// install rather than a web page for another kind of system.
TEST(MissingReaderAdvice, NamesTheDebianPackageOnDebianAndItsKin) {
  const std::string page = "https://example.org/readers";
  const std::string debian =
      "No PDF reader found.\nConsider installing one, for example the package \u201Cevince\u201D:\n"
      "sudo apt install evince";
  const std::string elsewhere = "No PDF reader found.\nConsider installing one, for example from\n" + page;
  const struct {
    const char* osRelease;
    const std::string& advice;
  } cases[] = {
      {"PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12\"\nID=debian\n",
       debian},
      {"NAME=\"Ubuntu\"\nID=ubuntu\nID_LIKE=debian\n", debian},
      {"NAME=\"Linux Mint\"\nID=linuxmint\nID_LIKE=\"ubuntu debian\"\n", debian},
      {"NAME=\"Fedora Linux\"\nID=fedora\n", elsewhere},
      {"NAME=\"Debianish\"\nID=debianish\n", elsewhere},
      {"", elsewhere},
  };
  for (const auto& c : cases) EXPECT_EQ(missingReaderAdvice(c.osRelease, page), c.advice) << c.osRelease;
}

TEST(ReaderArguments, FollowTheDesktopEntryRules) {
  const EntryDetails entry{"reader-icon", "The Reader", "/usr/share/applications/reader.desktop"};
  for (const CommandCase& c : kCommands) {
    std::string error;
    const auto args = readerArguments(c.exec, kForm, entry, error);
    if (c.expected.empty()) {
      EXPECT_FALSE(args.has_value()) << c.note;
      EXPECT_FALSE(error.empty()) << c.note;
    } else {
      ASSERT_TRUE(args.has_value()) << c.note << ": " << error;
      EXPECT_EQ(*args, c.expected) << c.note;
    }
  }
}

TEST(ReaderArguments, AnEntryWithoutIconDropsTheIconCode) {
  std::string error;
  EXPECT_EQ(readerArguments("reader %i %f", kForm, {}, error), (std::vector<std::string>{"reader", kForm}));
}

// --- finding and starting the reader -----------------------------------------

constexpr const char* kDefaultEntry = "tesk-fake-reader.desktop";

using testsupport::readFile;

void write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// GIO notices new entries and defaults through file monitors, a moment later.
template <typename Done>
bool waitFor(Done done) {
  for (int i = 0; i < 250; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return done();
}

std::string defaultPdfApp() {
  GAppInfo* app = g_app_info_get_default_for_type("application/pdf", FALSE);
  std::string id = app && g_app_info_get_id(app) ? g_app_info_get_id(app) : "";
  if (app) g_object_unref(app);
  return id;
}

class PdfReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static int counter = 0;
    dir = desktoptest::root / ("test " + std::to_string(++counter));  // a space in every path
    fs::create_directories(dir / "fake bin");
    form = dir / "Short Form Financial 2016.pdf";
    write(form, "%PDF-1.4\n");
  }
  void TearDown() override {
    unregisterDefault();
    std::error_code ignored;
    fs::remove(applications() / "other-reader.desktop", ignored);
  }

  static fs::path applications() { return desktoptest::root / "data" / "applications"; }

  // A reader that writes the number of its arguments and each argument on a
  // line of its own into "<name> runs/<its process id>", then stays a moment,
  // as a reader that is still open would.
  fs::path fakeReader(const std::string& name) {
    const fs::path script = dir / "fake bin" / name;
    const fs::path runs = dir / (name + " runs");
    fs::create_directories(runs);
    write(script,
          "#!/bin/sh\n"
          "out='" +
              runs.string() +
              "'/$$\n"
              "{ printf '%s\\n' \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > \"$out.part\"\n"
              "mv \"$out.part\" \"$out\"\n"
              "sleep 1\n");
    fs::permissions(script, fs::perms::owner_all);
    return script;
  }
  // What each start of the reader got, one text per start ("1\n<path>\n").
  std::vector<std::string> runsOf(const std::string& name, std::size_t expected) {
    const fs::path runs = dir / (name + " runs");
    std::vector<std::string> seen;
    waitFor([&] {
      seen.clear();
      for (const auto& f : fs::directory_iterator(runs))
        if (f.path().extension() != ".part") seen.push_back(readFile(f.path()));
      return seen.size() >= expected;
    });
    return seen;
  }

  void writeEntry(const std::string& id, const std::string& exec, bool forPdf) {
    write(applications() / id, "[Desktop Entry]\nType=Application\nName=Fake Reader\nIcon=fake-reader\nExec=" + exec +
                                   "\n" + (forPdf ? "MimeType=application/pdf;\n" : ""));
  }
  // The desktop's default for PDF, as "Open With" > "Set as default" makes it.
  void registerDefault(const fs::path& script) {
    writeEntry(kDefaultEntry, "\"" + script.string() + "\" %U", true);
    write(desktoptest::root / "config" / "mimeapps.list",
          std::string("[Default Applications]\napplication/pdf=") + kDefaultEntry + ";\n");
    ASSERT_TRUE(waitFor([] { return defaultPdfApp() == kDefaultEntry; })) << "GIO did not see the fake reader";
  }
  void unregisterDefault() {
    std::error_code ignored;
    fs::remove(desktoptest::root / "config" / "mimeapps.list", ignored);
    fs::remove(applications() / kDefaultEntry, ignored);
    EXPECT_TRUE(waitFor([] { return defaultPdfApp().empty(); })) << "GIO still sees a PDF reader";
  }

  fs::path dir;
  fs::path form;
};

TEST_F(PdfReaderTest, NoReaderAtAllIsNotFound) {
  const ReaderLaunch launch = openInPdfReader(form.string(), "");
  EXPECT_EQ(launch.outcome, ReaderOutcome::notFound);
  EXPECT_TRUE(launch.arguments.empty());
}

TEST_F(PdfReaderTest, TheDefaultReaderGetsTheFullPathAsItsOneArgumentEveryTime) {
  registerDefault(fakeReader("reader"));
  // The first reader is still open when the second form is opened: a second one starts.
  for (int i = 0; i < 2; ++i) {
    const ReaderLaunch launch = openInPdfReader(form.string(), "");
    ASSERT_EQ(launch.outcome, ReaderOutcome::started) << launch.error;
    EXPECT_EQ(launch.reader, kDefaultEntry);
    EXPECT_EQ(launch.arguments.back(), form.string());
  }
  const auto runs = runsOf("reader", 2);
  ASSERT_EQ(runs.size(), 2u);
  for (const std::string& run : runs) EXPECT_EQ(run, "1\n" + form.string() + "\n");
}

TEST_F(PdfReaderTest, AReaderNamedInTheSettingsComesBeforeTheDefault) {
  registerDefault(fakeReader("default reader"));
  const fs::path chosen = fakeReader("chosen reader");

  // As a command ...
  const ReaderLaunch command = openInPdfReader(form.string(), "'" + chosen.string() + "'");
  ASSERT_EQ(command.outcome, ReaderOutcome::started) << command.error;
  // ... and as a desktop entry of its own, not registered for PDF.
  writeEntry("other-reader.desktop", "\"" + chosen.string() + "\" %f", false);
  ASSERT_TRUE(waitFor([] {
    GDesktopAppInfo* entry = g_desktop_app_info_new("other-reader.desktop");
    if (entry) g_object_unref(entry);
    return entry != nullptr;
  }));
  const ReaderLaunch entry = openInPdfReader(form.string(), "other-reader.desktop");
  ASSERT_EQ(entry.outcome, ReaderOutcome::started) << entry.error;
  EXPECT_EQ(entry.reader, "other-reader.desktop");

  const auto runs = runsOf("chosen reader", 2);
  ASSERT_EQ(runs.size(), 2u);
  for (const std::string& run : runs) EXPECT_EQ(run, "1\n" + form.string() + "\n");
  EXPECT_TRUE(runsOf("default reader", 0).empty());
}

// A reader whose command hands the path to a shell, as wrappers and some
// packaged readers do: every form of the setting gets the path whole, as one
// argument, and nothing in it is run.
TEST_F(PdfReaderTest, AReaderBehindAShellGetsThePathAsOneWordAndRunsNothingInIt) {
  fakeReader("shell reader");
  const std::string exec = "sh -c \"'" + (dir / "fake bin" / "shell reader").string() + "' %f\"";
  writeEntry("shell-reader.desktop", exec, false);
  const fs::path entryFile = applications() / "shell-reader.desktop";
  ASSERT_TRUE(waitFor([] {
    GDesktopAppInfo* entry = g_desktop_app_info_new("shell-reader.desktop");
    if (entry) g_object_unref(entry);
    return entry != nullptr;
  }));
  // What a shell would run in these names leaves this file behind (a path
  // without spaces, so the names need no quotes of their own).
  const fs::path ran = desktoptest::root / "ran";
  ::setenv("TESK_RAN", ran.c_str(), 1);
  const char* const names[] = {
      "Short Form Financial 2016.pdf",    "$(touch $TESK_RAN).pdf",     "`touch $TESK_RAN`.pdf",
      "it's; touch $TESK_RAN & echo.pdf", "two  spaces\tand a tab.pdf",
  };
  const struct {
    const char* note;
    std::string configured;
  } forms[] = {
      {"a desktop file id", "shell-reader.desktop"},
      {"a desktop file's path", entryFile.string()},
      {"a command", exec},
  };
  const fs::path runs = dir / "shell reader runs";
  for (const char* name : names) {
    const fs::path form = dir / name;
    write(form, "%PDF-1.4\n");
    for (const auto& f : forms) {
      const ReaderLaunch launch = openInPdfReader(form.string(), f.configured);
      ASSERT_EQ(launch.outcome, ReaderOutcome::started) << f.note << ", " << name << ": " << launch.error;
      EXPECT_EQ(runsOf("shell reader", 1), std::vector<std::string>{"1\n" + form.string() + "\n"})
          << f.note << ", " << name;
      for (const auto& run : fs::directory_iterator(runs)) fs::remove(run.path());
    }
  }
  EXPECT_FALSE(fs::exists(ran)) << "a command in a file name was run";
  ::unsetenv("TESK_RAN");
  std::error_code ignored;
  fs::remove(entryFile, ignored);
}

struct SettingCase {
  const char* note;
  std::string configured;
  ReaderOutcome outcome;
  std::string errorHas;  // a piece of the message the user is shown
};

TEST_F(PdfReaderTest, ALookupThatFailsAndAStartThatFailsAreToldApart) {
  // An entry whose program is gone: GIO will not start it.
  writeEntry("gone-reader.desktop", "/nonexistent/gone-reader %f", false);
  const fs::path notExecutable = dir / "not executable";
  write(notExecutable, "#!/bin/sh\n");
  fs::permissions(notExecutable, fs::perms::owner_read | fs::perms::owner_write);

  const SettingCase cases[] = {
      {"an entry that is not installed", "no-such-reader.desktop", ReaderOutcome::lookupFailed,
       "\u201Cno-such-reader.desktop\u201D named in the settings"},
      {"an entry whose program is missing", "gone-reader.desktop", ReaderOutcome::lookupFailed,
       "not an application this desktop can start"},
      {"an entry file that cannot be read", (dir / "missing.desktop").string(), ReaderOutcome::lookupFailed,
       "missing.desktop"},
      {"a command with an unclosed quote", "'/usr/bin/reader", ReaderOutcome::lookupFailed, "quote"},
      {"a program that does not exist", "/nonexistent/tesk-reader", ReaderOutcome::startFailed,
       "/nonexistent/tesk-reader"},
      {"a program that may not be run", "'" + notExecutable.string() + "'", ReaderOutcome::startFailed,
       notExecutable.string()},
  };
  for (const SettingCase& c : cases) {
    const ReaderLaunch launch = openInPdfReader(form.string(), c.configured);
    EXPECT_EQ(launch.outcome, c.outcome) << c.note << ": " << launch.error;
    EXPECT_NE(launch.error.find(c.errorHas), std::string::npos) << c.note << ": " << launch.error;
    EXPECT_TRUE(launch.arguments.empty()) << c.note;
  }
  std::error_code ignored;
  fs::remove(applications() / "gone-reader.desktop", ignored);
}

}  // namespace
}  // namespace desktop
