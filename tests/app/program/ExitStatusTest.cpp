// The built tesk-zizo, started as a user starts it on the test's display and
// quit with real key presses: it must end with status 0 and say nothing of
// failed assertions or debug traces on its way out.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ReadFile.h"
#include "TempDir.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;

std::string run(const std::string& command) {
  std::string out;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buffer[1024];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
    ::pclose(p);
  }
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

// The first visible window whose title matches `pattern`, waiting up to 20 s.
std::string waitForWindow(const std::string& pattern) {
  for (int i = 0; i < 200; ++i) {
    std::string id = run("xdotool search --onlyvisible --name '" + pattern + "' 2>/dev/null | head -n1");
    if (!id.empty()) return id;
    std::this_thread::sleep_for(100ms);
  }
  return {};
}

// One user: settings, data and cache of their own; the update check meets a closed local port at once.
class Program {
 public:
  Program() {
    for (const char* sub : {"config/tesk-zizo", "data", "cache"})
      std::filesystem::create_directories(home_.path() / sub);
    std::ofstream(home_.path() / "config/tesk-zizo/tesk-zizo.conf") << "update-host=127.0.0.1:9\n";
  }
  ~Program() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  bool start(std::string caseFile) {
    std::vector<std::string> env = {"HOME=" + home_.path().string(),
                                    "XDG_CONFIG_HOME=" + (home_.path() / "config").string(),
                                    "XDG_DATA_HOME=" + (home_.path() / "data").string(),
                                    "XDG_CACHE_HOME=" + (home_.path() / "cache").string(),
                                    "TESK_RESOURCE_DIR=" TESK_TEST_RESOURCE_DIR,
                                    "GDK_BACKEND=x11",
                                    "NO_AT_BRIDGE=1"};
    for (const char* name : {"DISPLAY", "XAUTHORITY", "PATH", "LANG"})
      if (const char* value = std::getenv(name)) env.push_back(std::string(name) + "=" + value);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = TESK_PROGRAM_PATH;
    char* argv[] = {program.data(), caseFile.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string log = logPath().string();
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    const bool started = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, envp.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
    return started;
  }
  // The exit status once the program has ended within `limit`; -1 for a signal, nothing while it runs.
  std::optional<int> waitForExit(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    do {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      std::this_thread::sleep_for(50ms);
    } while (std::chrono::steady_clock::now() < deadline);
    return std::nullopt;
  }
  std::filesystem::path logPath() const { return home_.path() / "program.log"; }

 private:
  TempDir home_;
  pid_t pid_ = -1;
};

struct QuitCase {
  const char* name;
  // Each step is "focus" (the worksheet window takes the keyboard), "keys ..." (pressed as
  // xdotool names them) or "wait TITLE" (until a window with that title is shown).
  std::vector<std::string> steps;
};

// Wrong usage exits with status 2 and the usage, display or none; without a
// display GTK once ended the program with status 255 before it read its
// arguments.
TEST(ExitStatusTest, WrongUsageExitsWithStatusTwoWithoutADisplay) {
  const struct {
    const char* args;
    int status;
    const char* says;
  } cases[] = {
      {"--bogus", 2, "tesk-zizo: unknown option --bogus\nusage: tesk-zizo"},
      {"--display=:99 --bogus", 2, "tesk-zizo: unknown option --bogus\nusage: tesk-zizo"},
      {"a.cml b.cml", 2, "tesk-zizo: more than one case file given\nusage: tesk-zizo"},
      {"--help", 0, "usage: tesk-zizo"},
  };
  for (const auto& c : cases) {
    const std::string command = std::string("env -u DISPLAY -u WAYLAND_DISPLAY '") + TESK_PROGRAM_PATH + "' " + c.args +
                                " 2>&1; echo \"status $?\"";
    const std::string said = run(command);
    EXPECT_NE(said.find(c.says), std::string::npos) << c.args << ": " << said;
    EXPECT_NE(said.find("status " + std::to_string(c.status)), std::string::npos) << c.args << ": " << said;
  }
}

TEST(ExitStatusTest, QuittingFromTheMenuOrByKeyEndsWithStatusZero) {
  const QuitCase cases[] = {
      {"Ctrl+Q", {"focus", "keys ctrl+q"}},
      {"File > Exit", {"focus", "keys alt+f", "keys x"}},
      // Other windows open: every one goes, and the program still ends cleanly.
      {"Ctrl+Q with the manual and the preview open",
       {"focus", "keys F1", "wait ^User Manual$", "focus", "keys ctrl+r", "wait ^Worksheet$", "focus", "keys ctrl+q"}},
  };
  for (const QuitCase& c : cases) {
    SCOPED_TRACE(c.name);
    Program program;
    // A whole case, which Preview can show; opened and unchanged, so quitting asks nothing.
    // It names its rules, so Open asks nothing either.
    ASSERT_TRUE(program.start(TESK_TEST_CASE_DIR "/shared-265-100-2020.cml"));
    const std::string worksheet = waitForWindow("^Tesk-Zizo Professional");
    ASSERT_FALSE(worksheet.empty()) << testsupport::readFile(program.logPath());
    for (const std::string& step : c.steps) {
      if (step.rfind("wait ", 0) == 0) {
        ASSERT_FALSE(waitForWindow(step.substr(5)).empty()) << step;
      } else if (step == "focus") {
        std::this_thread::sleep_for(300ms);
        run("xdotool windowfocus --sync " + worksheet);
      } else {
        run("xdotool key " + step.substr(5));
        std::this_thread::sleep_for(300ms);
      }
    }
    const std::optional<int> status = program.waitForExit(10s);
    const std::string log = testsupport::readFile(program.logPath());
    ASSERT_TRUE(status.has_value()) << "still running after " << c.name << "\n" << log;
    EXPECT_EQ(*status, 0) << log;
    EXPECT_EQ(log.find("assert"), std::string::npos) << log;
    EXPECT_EQ(log.find("pure virtual"), std::string::npos) << log;
#ifdef NDEBUG
    EXPECT_EQ(log.find("Debug: "), std::string::npos) << "no debug trace in a release build\n" << log;
#endif
  }
}

// A case of an earlier version (its file names no rules) asks, before it is
// shown, which rules compute it: Escape and Enter keep the classic worksheet
// and leave the case unchanged (Ctrl+Q then quits without a question), Alt+U
// computes it under the current guidelines and marks it changed.
TEST(ExitStatusTest, AnEarlierVersionsCaseAsksWhichRulesBeforeItIsShown) {
  const struct {
    const char* name;
    const char* keys;
    bool changed;
  } cases[] = {{"Escape", "Escape", false}, {"Enter", "Return", false}, {"Alt+U", "alt+u", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Program program;
    ASSERT_TRUE(program.start(TESK_TEST_CASE_DIR "/sole-mother.cml"));
    const std::string worksheet = waitForWindow("^Tesk-Zizo Professional");
    ASSERT_FALSE(worksheet.empty()) << testsupport::readFile(program.logPath());
    const std::string question = waitForWindow("^TESK Zizo$");
    ASSERT_FALSE(question.empty()) << "no question\n" << testsupport::readFile(program.logPath());
    std::this_thread::sleep_for(300ms);
    run("xdotool windowfocus --sync " + question);
    run(std::string("xdotool key ") + c.keys);
    std::string title;
    for (int i = 0; i < 50 && title.find("sole-mother.cml") == std::string::npos; ++i) {
      std::this_thread::sleep_for(100ms);
      title = run("xdotool getwindowname " + worksheet);
    }
    EXPECT_NE(title.find("sole-mother.cml"), std::string::npos) << title;
    EXPECT_EQ(title.find("sole-mother.cml *") != std::string::npos, c.changed) << title;
    if (c.changed) continue;
    run("xdotool windowfocus --sync " + worksheet);
    run("xdotool key ctrl+q");
    const std::optional<int> status = program.waitForExit(10s);
    ASSERT_TRUE(status.has_value()) << "an unchanged case quits without a question";
    EXPECT_EQ(*status, 0);
  }
}

}  // namespace
