#include "Resources.h"

#include <cstdlib>
#include <system_error>
#include <vector>

namespace worksheet {
namespace {

std::vector<std::filesystem::path> resourceFolders() {
  std::vector<std::filesystem::path> folders;
  if (const char* env = std::getenv("TESK_RESOURCE_DIR"); env && *env) folders.emplace_back(env);
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    auto dir = exe.parent_path();
    for (int up = 0; up < 3 && !dir.empty(); ++up) {
      folders.push_back(dir / "resources");
      if (dir == dir.root_path()) break;
      dir = dir.parent_path();
    }
    folders.push_back(exe.parent_path().parent_path() / "share" / "tesk-zizo");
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
