// A fresh folder under the system's temporary folder, removed with its contents.
#pragma once

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tesk-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    // Give write access back first so a test's read-only folder can go.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
      if (it->is_directory(ec)) ::chmod(it->path().c_str(), 0755);
    ::chmod(path_.c_str(), 0755);
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The attack on a shared output folder: "out" in `dir` with a symbolic link
// planted at "case.pdf", leading to `to` (from "out"), and "outside" beside it
// holding someone else's "victim.pdf".
struct PlantedLink {
  std::filesystem::path out, outside;
};
// Where a planted link leads: the victim, a new file beside it, the folder.
inline const char* const kPlantedLinkTargets[] = {"../outside/victim.pdf", "../outside/new.pdf", "../outside"};
inline PlantedLink plantLink(const std::filesystem::path& dir, const char* to) {
  PlantedLink planted{dir / "out", dir / "outside"};
  std::filesystem::create_directories(planted.out);
  std::filesystem::create_directories(planted.outside);
  std::ofstream(planted.outside / "victim.pdf") << "someone else's file";
  std::filesystem::create_symlink(to, planted.out / "case.pdf");
  return planted;
}

// Runs fn where folder permissions apply: as is for an ordinary user, and in a
// child process that drops to "nobody" when the tests run as root (root may
// write into any folder). Returns fn's result.
inline bool runWithoutRootPrivileges(const std::function<bool()>& fn) {
  if (::geteuid() != 0) return fn();
  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
    ::_exit(fn() ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
