#include "worksheet/Resources.h"

#include <cstdlib>
#include <system_error>
#include <vector>

#ifndef TESK_INSTALLED_RESOURCE_DIR
#error "TESK_INSTALLED_RESOURCE_DIR must name the resources' folder relative to the installed programs"
#endif

namespace worksheet {
namespace {

std::vector<std::filesystem::path> resourceFolders() {
  std::vector<std::filesystem::path> folders;
  if (const char* env = std::getenv("TESK_RESOURCE_DIR"); env && *env) folders.emplace_back(env);
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    // Installed first, so that a stray "resources" folder higher up never
    // shadows what the package installed.
    folders.push_back((exe.parent_path() / TESK_INSTALLED_RESOURCE_DIR).lexically_normal());
    auto dir = exe.parent_path();
    for (int up = 0; up < 3 && !dir.empty(); ++up) {
      folders.push_back(dir / "resources");
      if (dir == dir.root_path()) break;
      dir = dir.parent_path();
    }
  }
  return folders;
}

}  // namespace

std::filesystem::path resourcePath(std::string_view name, std::string_view type) {
  std::string file(name);
  if (!type.empty()) {
    file += '.';
    file += type;
  }
  for (const auto& folder : resourceFolders()) {
    std::error_code ec;
    const auto candidate = folder / file;
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
  }
  return {};
}

}  // namespace worksheet
