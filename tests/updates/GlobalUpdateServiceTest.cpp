// The program's one service is built during static initialisation, before
// wxWidgets starts, and reads its settings once the library is up. This program
// starts the library itself, so it can look at both moments.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <wx/init.h>

#include "WxSupport.h"
#include "updates/UpdateService.h"

namespace {

TEST(GlobalUpdateServiceTest, SettingsAreReadWhenTheLibraryStarts) {
  testing_support::TempConfigHome home;
  std::filesystem::create_directories(home.settingsFile().parent_path());
  std::ofstream(home.settingsFile()) << "update-channel=beta\nupdate-skipped-versions=a;b;\n";

  Updates::UpdateService& service = Updates::updateService();
  // Before the library starts: defaults only.
  EXPECT_EQ(service.channel(), "stable");
  EXPECT_TRUE(service.skippedVersions().empty());
  EXPECT_EQ(service.currentVersion().toString(), "12.03.18.0627");

  {
    wxInitializer library;
    ASSERT_TRUE(library.IsOk());
    EXPECT_EQ(&Updates::updateService(), &service);
    EXPECT_EQ(service.channel(), "beta");
    EXPECT_EQ(service.skippedVersions(), (std::vector<wxString>{"a", "b"}));
  }
  // Still there after the library has shut down; it lives to the end of the process.
  EXPECT_EQ(service.channel(), "beta");
}

}  // namespace
