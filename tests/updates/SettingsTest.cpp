/*
 * Tests the user settings file kept under XDG_CONFIG_HOME: where its path resolves, the defaults
 * read for absent or empty keys, writes that land on disk at once without dropping other keys, and
 * values that round-trip unchanged. Each test works in its own scratch config home.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Settings.h"
#include "TestSupport.h"

using Updates::Settings;

namespace {

TEST(SettingsTest, UserFileLivesUnderXdgConfigHome) {
  testing_support::TempConfigHome home;
  EXPECT_EQ(Settings::userFilePath(), home.settingsFile().string());

  // A relative XDG_CONFIG_HOME is ignored, as XDG says: ~/.config is used.
  ::setenv("XDG_CONFIG_HOME", "relative/dir", 1);
  // The fallback path is built from HOME, so the test needs it set.
  const char* userHome = std::getenv("HOME");
  ASSERT_NE(userHome, nullptr);
  EXPECT_EQ(Settings::userFilePath(), std::string(userHome) + "/.config/tesk-zizo/tesk-zizo.conf");
  ::unsetenv("XDG_CONFIG_HOME");
  // An unset XDG_CONFIG_HOME falls back to the same ~/.config path as a relative one.
  EXPECT_EQ(Settings::userFilePath(), std::string(userHome) + "/.config/tesk-zizo/tesk-zizo.conf");
}

TEST(SettingsTest, AbsentOrEmptyKeysReadAsTheirDefaults) {
  testing_support::TempConfigHome home;
  const Settings settings = Settings::user();
  EXPECT_EQ(settings.channel(), "stable");
  EXPECT_EQ(settings.host(), "updates.teskzizo.com");
  EXPECT_EQ(settings.skippedVersions(), "");
  EXPECT_FALSE(std::filesystem::exists(home.settingsFile())) << "reading must not create the file";

  // An empty stored value reads as the default, just as an absent key does.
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
  // This object reads the file by path, so it sees only what the first object wrote to disk.
  EXPECT_EQ(again.channel(), "beta");
  EXPECT_EQ(again.skippedVersions(), "12.3.18.628;12.3.18.629;");

  ASSERT_TRUE(again.removeSkippedVersions());
  // The removal made through one object shows through the other, and the channel key survives it.
  EXPECT_EQ(settings.skippedVersions(), "");
  EXPECT_EQ(settings.channel(), "beta");
  EXPECT_TRUE(again.removeSkippedVersions()) << "removing an absent key is not an error";
}

TEST(SettingsTest, ValuesComeBackAsWritten) {
  testing_support::TempConfigHome home;
  const Settings settings = Settings::user();
  for (const wxString& value : {wxString("$HOME;${USER};"), wxString("  padded  "), wxString("back\\slash;\"q\";"),
                                wxString::FromUTF8("caf\xc3\xa9;")}) {
    // Dollar signs, padding, backslashes, quotes and UTF-8 must come back with no expansion,
    // trimming or escaping.
    ASSERT_TRUE(settings.setSkippedVersions(value));
    EXPECT_EQ(settings.skippedVersions(), value);
  }
}

TEST(SettingsTest, ReadsAHandWrittenFile) {
  testing_support::TempConfigHome home;
  std::filesystem::create_directories(home.settingsFile().parent_path());
  // A file written by hand as key=value lines is read the same way.
  std::ofstream(home.settingsFile()) << "update-channel=beta\nupdate-host=127.0.0.1:8080\n";
  const Settings settings = Settings::user();
  EXPECT_EQ(settings.channel(), "beta");
  EXPECT_EQ(settings.host(), "127.0.0.1:8080");
}

}  // namespace
