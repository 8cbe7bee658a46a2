// What a path names, without following a link: enough to tell that a target
// was left as it was (the same inode, the same kind of node).
#pragma once

#include <sys/stat.h>

#include <filesystem>

namespace testsupport {

struct NodeIdentity {
  ino_t inode = 0;
  mode_t mode = 0;
  bool operator==(const NodeIdentity&) const = default;
};

inline NodeIdentity identityOf(const std::filesystem::path& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return {};
  return {info.st_ino, info.st_mode};
}

}  // namespace testsupport
