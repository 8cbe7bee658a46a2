// Runs teskcalc-cli as a process, as a script would, for the tests of the tool.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "ReadFile.h"
#include "TempDir.h"

extern char** environ;

namespace clitest {

struct CliRun {
  int status = -1;
  std::string out, err;
};

inline constexpr int kNotStarted = -2;

// Starts the tool with `args` and the given descriptors: its process id, or
// -1 when it could not start.
inline pid_t startCli(const std::vector<std::string>& args, const posix_spawn_file_actions_t& actions) {
  std::vector<std::string> all{TESK_CLI_PATH};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, TESK_CLI_PATH, &actions, nullptr, argv.data(), environ) != 0) return -1;
  return pid;
}

// Runs the tool with `args` and the given descriptors and waits for it: its
// exit status, -1 when it did not exit normally, kNotStarted when it could not start.
inline int spawnCli(const std::vector<std::string>& args, const posix_spawn_file_actions_t& actions) {
  const pid_t pid = startCli(args, actions);
  if (pid < 0) return kNotStarted;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline CliRun runCli(const std::vector<std::string>& args) {
  TempDir dir;
  const std::string outPath = (dir.path() / "out").string(), errPath = (dir.path() / "err").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  CliRun run;
  run.status = spawnCli(args, actions);
  posix_spawn_file_actions_destroy(&actions);
  run.out = testsupport::readFile(outPath);
  run.err = testsupport::readFile(errPath);
  return run;
}

inline std::string fixture(const char* name) { return std::string(TESK_CLI_FIXTURES) + "/" + name; }

}  // namespace clitest
