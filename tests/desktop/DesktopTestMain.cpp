// Every test here sees only the desktop entries and MIME defaults it writes:
// the XDG folders point into a fresh folder before GIO reads them (GIO keeps
// the folders it read first for the life of the process).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "DesktopTestFolders.h"

namespace desktoptest {
std::filesystem::path root;
}

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  char folder[] = "/tmp/tesk-desktop-XXXXXX";
  if (!::mkdtemp(folder)) {
    std::perror("mkdtemp");
    return 1;
  }
  desktoptest::root = folder;
  const auto at = [](const char* name) { return (desktoptest::root / name).string(); };
  for (const char* name : {"data/applications", "system-data", "config", "system-config"})
    std::filesystem::create_directories(desktoptest::root / name);
  setenv("XDG_DATA_HOME", at("data").c_str(), 1);
  setenv("XDG_DATA_DIRS", at("system-data").c_str(), 1);
  setenv("XDG_CONFIG_HOME", at("config").c_str(), 1);
  setenv("XDG_CONFIG_DIRS", at("system-config").c_str(), 1);
  const int status = RUN_ALL_TESTS();
  std::error_code ignored;
  std::filesystem::remove_all(desktoptest::root, ignored);
  return status;
}
