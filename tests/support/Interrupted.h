// Kills a writer at random moments and checks what it leaves in its folder.
#pragma once

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "ReadFile.h"

namespace testsupport {

// Kill moments drawn uniformly from [0, longest]; the seed is printed so that
// a failure can be repeated.
class RandomMoments {
 public:
  explicit RandomMoments(std::chrono::microseconds longest) : longest_(longest) {
    std::cout << "kill moments seed " << seed_ << "\n";
  }
  std::chrono::microseconds next() {
    return std::chrono::microseconds(std::uniform_int_distribution<long>(0, longest_.count())(random_));
  }

 private:
  std::chrono::microseconds longest_;
  unsigned seed_ = std::random_device{}();
  std::mt19937 random_{seed_};
};

// Sends SIGKILL to the child `pid` after `delay` and reaps it; true when the
// kill came before the child was done. (A child that is done stays a zombie
// until reaped, so the signal never reaches another process.)
inline bool killAfter(pid_t pid, std::chrono::microseconds delay) {
  std::this_thread::sleep_for(delay);
  ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// Waits for the child `pid`; true when it exited with status 0.
inline bool waitToEnd(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The hidden name under which the atomic writer renames a finished file over
// an existing target.
inline std::string stagingNameOf(const std::string& target) { return "." + target + ".tesk-new"; }

struct ExpectedTarget {
  std::string old;                                     // what it held before; empty: it did not exist
  std::function<bool(const std::string&)> isWholeNew;  // the complete new contents
};

// Checks a folder after a killed writer: each target is its old file or its
// whole new one, and nothing else is there but, at most, a finished new file
// under its target's staging name (left by a kill in the instant between the
// link that names it and the rename that puts it in place). Returns how many
// such files there were.
inline int expectOldOrNewAndNothingElse(const std::filesystem::path& folder,
                                        const std::map<std::string, ExpectedTarget>& targets) {
  int leftAtTheInstant = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    const auto target = targets.find(name);
    if (target != targets.end()) {
      const std::string contents = readFile(entry.path());
      EXPECT_TRUE(contents == target->second.old || target->second.isWholeNew(contents))
          << name << " is neither its old file nor its whole new one (" << contents.size() << " bytes)";
      continue;
    }
    const auto stagedFor =
        std::find_if(targets.begin(), targets.end(), [&](const auto& t) { return stagingNameOf(t.first) == name; });
    if (stagedFor == targets.end()) {
      ADD_FAILURE() << "left behind: " << name;
      continue;
    }
    EXPECT_TRUE(stagedFor->second.isWholeNew(readFile(entry.path()))) << name << " holds a partial file";
    ++leftAtTheInstant;
  }
  for (const auto& [name, expected] : targets) {
    if (!expected.old.empty()) {
      EXPECT_TRUE(std::filesystem::exists(folder / name)) << name << " is gone";
    }
  }
  return leftAtTheInstant;
}

}  // namespace testsupport
