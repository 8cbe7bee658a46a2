#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "base/Settings.h"
#include "WxSupport.h"

using tesk::Settings;

namespace {

TEST(SettingsTest, UserFileLivesUnderXdgConfigHome) {
  testing_support::TempConfigHome home;
  EXPECT_EQ(Settings::userFilePath(), home.settingsFile().string());

  // A relative XDG_CONFIG_HOME is ignored, as XDG says: ~/.config is used.
  ::setenv("XDG_CONFIG_HOME", "relative/dir", 1);
  const char* userHome = std::getenv("HOME");
  ASSERT_NE(userHome, nullptr);
  EXPECT_EQ(Settings::userFilePath(), std::string(userHome) + "/.config/tesk-zizo/tesk-zizo.conf");
  ::unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(Settings::userFilePath(), std::string(userHome) + "/.config/tesk-zizo/tesk-zizo.conf");
}

TEST(SettingsTest, AbsentOrEmptyKeysReadAsTheirDefaults) {
  testing_support::TempConfigHome home;
  const Settings settings = Settings::user();
  EXPECT_EQ(settings.channel(), "stable");
  EXPECT_EQ(settings.host(), "updates.teskzizo.com");
  EXPECT_EQ(settings.skippedVersions(), "");
  EXPECT_FALSE(std::filesystem::exists(home.settingsFile())) << "reading must not create the file";

  ASSERT_TRUE(settings.write(Settings::updateChannel, ""));
  EXPECT_EQ(settings.channel(), "stable");
}

TEST(SettingsTest, WritesAreOnDiskAtOnceAndKeepOtherKeys) {
  testing_support::TempConfigHome home;
  const Settings settings = Settings::user();
  ASSERT_TRUE(settings.write(Settings::updateChannel, "beta"));
  ASSERT_TRUE(settings.setSkippedVersions("12.3.18.628;12.3.18.629;"));

  // A second object reads the file afresh.
  const Settings again(home.settingsFile().string());
  EXPECT_EQ(again.channel(), "beta");
  EXPECT_EQ(again.skippedVersions(), "12.3.18.628;12.3.18.629;");

  ASSERT_TRUE(again.removeSkippedVersions());
  EXPECT_EQ(settings.skippedVersions(), "");
  EXPECT_EQ(settings.channel(), "beta");
  EXPECT_TRUE(again.removeSkippedVersions()) << "removing an absent key is not an error";
}

TEST(SettingsTest, ValuesComeBackAsWritten) {
  testing_support::TempConfigHome home;
  const Settings settings = Settings::user();
  for (const wxString& value : {wxString("$HOME;${USER};"), wxString("  padded  "), wxString("back\\slash;\"q\";"),
                                wxString::FromUTF8("caf\xc3\xa9;")}) {
    ASSERT_TRUE(settings.setSkippedVersions(value));
    EXPECT_EQ(settings.skippedVersions(), value);
  }
}

TEST(SettingsTest, ReadsAHandWrittenFile) {
  testing_support::TempConfigHome home;
  std::filesystem::create_directories(home.settingsFile().parent_path());
  std::ofstream(home.settingsFile()) << "update-channel=beta\nupdate-host=127.0.0.1:8080\n";
  const Settings settings = Settings::user();
  EXPECT_EQ(settings.channel(), "beta");
  EXPECT_EQ(settings.host(), "127.0.0.1:8080");
}

// Counts the openings of one file, as the kernel reports them.
class OpenCounter {
 public:
  explicit OpenCounter(const std::filesystem::path& file) : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    // Closes are watched too: inotify merges an event into an identical one
    // still unread, so only alternating events count every opening.
    ::inotify_add_watch(m_fd, file.c_str(), IN_OPEN | IN_CLOSE_NOWRITE | IN_CLOSE_WRITE);
  }
  ~OpenCounter() { ::close(m_fd); }
  OpenCounter(const OpenCounter&) = delete;
  OpenCounter& operator=(const OpenCounter&) = delete;

  // Openings since the last call.
  int opened() {
    int count = 0;
    alignas(inotify_event) char buffer[4096];
    for (ssize_t n; (n = ::read(m_fd, buffer, sizeof buffer)) > 0;) {
      for (char* p = buffer; p < buffer + n; p += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(p)->len) {
        if (reinterpret_cast<inotify_event*>(p)->mask & IN_OPEN) {
          ++count;
        }
      }
    }
    return count;
  }

 private:
  int m_fd;
};

std::string manyKeys(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    text += "window-tool" + std::to_string(i) + "-width=" + std::to_string(400 + i % 500) + "\n";
  }
  return text;
}

// Start-up reads a dozen settings, each window its size: the file is parsed
// once, and again only after it changed.
TEST(SettingsTest, AFileOfManyKeysIsReadOnceUntilItChanges) {
  testing_support::TempConfigHome home;
  std::filesystem::create_directories(home.settingsFile().parent_path());
  std::ofstream(home.settingsFile()) << manyKeys(5000) << "update-channel=beta\nupdate-host=127.0.0.1:8080\n";
  ASSERT_LT(std::filesystem::file_size(home.settingsFile()), Settings::maxFileBytes);
  OpenCounter counter(home.settingsFile());

  for (int i = 0; i < 500; ++i) {
    const Settings settings = Settings::user();
    ASSERT_EQ(settings.channel(), "beta");
    ASSERT_EQ(settings.host(), "127.0.0.1:8080");
    ASSERT_EQ(settings.readRaw({"window-tool4999-width", ""}), "899");
  }
  EXPECT_EQ(counter.opened(), 1);

  // Our own write is seen at the next read ...
  ASSERT_TRUE(Settings::user().write(Settings::updateChannel, "gamma"));
  EXPECT_EQ(Settings::user().channel(), "gamma");
  EXPECT_EQ(Settings::user().readRaw({"window-tool4999-width", ""}), "899");
  // ... and so is another program's, written in place or renamed over it.
  std::ofstream(home.settingsFile()) << "update-channel=delta\n";
  EXPECT_EQ(Settings::user().channel(), "delta");
  EXPECT_EQ(Settings::user().host(), "updates.teskzizo.com");
  const auto replacement = home.settingsFile().string() + ".new";
  std::ofstream(replacement) << "update-channel=omega\n";
  std::filesystem::rename(replacement, home.settingsFile());
  EXPECT_EQ(Settings::user().channel(), "omega");
}

// A file too large to be settings, or one that is no file at all: the
// defaults, a message on standard error once, and the file left alone.
TEST(SettingsTest, AFileThatIsNotSettingsGivesTheDefaultsAndSaysSoOnce) {
  testing_support::TempConfigHome home;
  std::filesystem::create_directories(home.settingsFile().parent_path());
  const std::string large = "update-channel=beta\n" + manyKeys(100'000);
  ASSERT_GT(large.size(), Settings::maxFileBytes);
  const std::string file = home.settingsFile().string();
  const struct {
    const char* note;
    std::function<void()> make;
    const char* why;
  } cases[] = {
      {"100,000 keys", [&] { std::ofstream(file) << large; }, "is larger than 256 KiB"},
      // A pipe that no one writes: reading it would never end.
      {"a pipe", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }, "is not a regular file"},
  };
  for (const auto& c : cases) {
    std::filesystem::remove(file);
    c.make();
    testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(Settings::user().channel(), "stable") << c.note;
      EXPECT_EQ(Settings::user().skippedVersions(), "") << c.note;
    }
    EXPECT_FALSE(Settings::user().write(Settings::updateChannel, "gamma")) << c.note;
    EXPECT_FALSE(Settings::user().removeSkippedVersions()) << c.note;
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "The settings file \u201C" + file + "\u201D " + c.why + ": every setting has its default value.\n")
        << c.note;
  }
  std::filesystem::remove(file);
  std::ofstream(file) << large;
  EXPECT_FALSE(Settings::user().write(Settings::updateChannel, "gamma"));
  EXPECT_EQ(std::filesystem::file_size(file), large.size()) << "the file is left as it was";
}

// The file swapped, between the look at it and the reading, for a pipe no one
// writes (the program hung, 3 runs in 200) or a link to a device that never
// ends (it read until memory ran out). The reading must never wait and never
// read more than the bound, however the swaps fall.
TEST(SettingsTest, AFileSwappedForAPipeOrADeviceWhileItIsReadIsNeverWaitedOn) {
  testing_support::TempConfigHome home;
  std::filesystem::create_directories(home.settingsFile().parent_path());
  const std::string file = home.settingsFile().string();
  const pid_t child = ::fork();
  if (child == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    ::alarm(20);  // a hang fails the test instead of the run
#if !defined(__SANITIZE_ADDRESS__)
    // A device read to its end fails the test instead of the machine.
    const rlim_t fourGiB = rlim_t{4} << 30;
    const rlimit bound{fourGiB, fourGiB};
    ::setrlimit(RLIMIT_AS, &bound);
#endif
    // Each refusal says so on standard error; thousands of them say nothing new.
    const int quiet = ::open("/dev/null", O_WRONLY);
    ::dup2(quiet, STDERR_FILENO);
    const pid_t swapper = ::fork();
    if (swapper == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);
      const std::string regular = file + ".r", pipe = file + ".p", device = file + ".d";
      for (int i = 0;; ++i) {
        std::ofstream(regular) << "update-channel=beta\n";
        ::rename(regular.c_str(), file.c_str());
        if (i % 2 == 0) {
          ::mkfifo(pipe.c_str(), 0600);
          ::rename(pipe.c_str(), file.c_str());
        } else {
          if (::symlink("/dev/zero", device.c_str()) == 0) ::rename(device.c_str(), file.c_str());
        }
      }
    }
    int odd = 0;
    // Two seconds of readings against the swaps: the race is narrow.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < end) {
      const std::string channel = Settings::user().channel().utf8_string();
      if (channel != "beta" && channel != "stable") ++odd;
    }
    ::kill(swapper, SIGKILL);
    ::waitpid(swapper, nullptr, 0);
    ::_exit(odd == 0 ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "the reading hung or ran out of memory (signal " << WTERMSIG(status) << ")";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "a channel other than the file's or the default was read";
}

std::string readText(const std::filesystem::path& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A settings file that is a symbolic link was replaced by a regular file
// holding the whole text of what it led to (a link to /etc/shadow, written by
// root, copied the password hashes). A write goes through a link only to a
// regular file of the user's own, and never into a file with lines that are
// not settings; otherwise the file is left as it is, with one message.
TEST(SettingsTest, ALinkIsWrittenThroughOnlyToTheUsersOwnFileOfSettings) {
  testing_support::TempConfigHome home;
  const auto folder = home.settingsFile().parent_path();
  std::filesystem::create_directories(folder);
  const std::string file = home.settingsFile().string();
  const auto elsewhere = folder / "elsewhere";
  const std::string secret = "root:$6$salt$hash:19000:0:99999:7:::\n";
  const struct {
    const char* note;
    std::function<void()> make;
    bool written;
    const char* why;  // the message when not written
  } cases[] = {
      {"a link to the user's own settings",
       [&] {
         std::ofstream(elsewhere) << "update-host=example.com\n";
         std::filesystem::create_symlink(elsewhere, file);
       },
       true, nullptr},
      {"a link to a file of settings that is someone else's",
       [&] {
         std::ofstream(elsewhere) << "update-host=example.com\n";
         ASSERT_EQ(::chown(elsewhere.c_str(), ::geteuid() + 1, ::getegid()), 0);
         std::filesystem::create_symlink(elsewhere, file);
       },
       false, "is a symbolic link to something other than a file of your own"},
      {"a link to a file of the user's own that is not settings",
       [&] {
         std::ofstream(elsewhere) << secret;
         std::filesystem::create_symlink(elsewhere, file);
       },
       false, "holds lines that are not settings"},
      {"a file that is not settings", [&] { std::ofstream(file) << "update-host=x\n"
                                                                << secret; }, false,
       "holds lines that are not settings"},
      {"a link that leads nowhere", [&] { std::filesystem::create_symlink(folder / "nothing", file); }, false,
       "is a symbolic link to something other than a file of your own"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    std::filesystem::remove(file);
    std::filesystem::remove(elsewhere);
    c.make();
    const bool wasLink = std::filesystem::is_symlink(file);
    const std::string before = std::filesystem::exists(file) ? readText(file) : "";
    testing::internal::CaptureStderr();
    const bool wrote = Settings::user().write(Settings::updateChannel, "gamma");
    const bool wroteAgain = Settings::user().write(Settings::updateChannel, "delta");
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(wrote, c.written);
    EXPECT_EQ(wroteAgain, c.written);
    EXPECT_EQ(std::filesystem::is_symlink(file), wasLink) << "a link stays a link";
    if (c.written) {
      EXPECT_EQ(said, "");
      EXPECT_NE(readText(elsewhere).find("update-channel=delta"), std::string::npos);
      EXPECT_NE(readText(elsewhere).find("update-host=example.com"), std::string::npos);
    } else {
      EXPECT_EQ(said, "The settings file \u201C" + file + "\u201D " + c.why +
                          ": it was left as it is, and the change was not saved.\n");
      if (!before.empty()) {
        EXPECT_EQ(readText(file), before);
      }
    }
  }
}

}  // namespace
