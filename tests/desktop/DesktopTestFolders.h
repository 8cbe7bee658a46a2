#pragma once
// The private XDG folders of this test run (see DesktopTestMain.cpp):
// root/data (XDG_DATA_HOME), root/config (XDG_CONFIG_HOME) and the two
// empty system folders.

#include <filesystem>

namespace desktoptest {
extern std::filesystem::path root;
}
