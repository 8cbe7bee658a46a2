// The manual's pictures stay one command away: scripts/manual-pictures.sh
// runs the built program on a screen of its own and captures every window the
// manual shows. Here it writes into a scratch folder (the committed pictures
// are left as they are), and each picture must show a window: not missing,
// not a sliver, not a blank or half-drawn rectangle.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "ReadFile.h"
#include "TempDir.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSource = TESK_SOURCE_DIR;

struct Command {
  int status = -1;
  std::string output;
};

Command run(const std::string& command) {
  Command result;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buffer[1024];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) result.output.append(buffer, n);
    const int status = ::pclose(p);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  return result;
}

// The pictures the manual names ("@image NAME.png Caption").
std::vector<std::string> manualPictures() {
  std::ifstream manual(kSource / "resources/documents/teskcal.txt");
  std::vector<std::string> names;
  static const std::regex image(R"(^@image (\S+))");
  std::smatch match;
  for (std::string line; std::getline(manual, line);)
    if (std::regex_search(line, match, image)) names.push_back(match[1]);
  return names;
}

std::map<std::string, std::string> committedPictures() {
  std::map<std::string, std::string> pictures;
  for (const auto& entry : fs::directory_iterator(kSource / "resources/documents/pictures"))
    pictures[entry.path().filename().string()] = testsupport::readFile(entry.path());
  return pictures;
}

TEST(ManualPictures, TheScriptCapturesEveryWindowTheManualShows) {
  const std::vector<std::string> expected = manualPictures();
  ASSERT_GE(expected.size(), 10u);
  const auto committed = committedPictures();

  TempDir scratch;
  // The script waits up to 20 s for each window; a hung run still ends here,
  // with its output, rather than at the test's own time limit.
  const Command script = run("timeout -k 10 240 '" + (kSource / "scripts/manual-pictures.sh").string() + "' --out '" +
                             scratch.path().string() + "' '" TESK_BUILD_DIR "' 2>&1");
  // On failure the script names the window that did not appear.
  ASSERT_EQ(script.status, 0) << script.output;

  for (const std::string& name : expected) {
    SCOPED_TRACE(name);
    const fs::path picture = scratch.path() / name;
    ASSERT_TRUE(fs::is_regular_file(picture)) << "the script made no " << name << "\n" << script.output;
    const Command identify = run("identify -format '%w %h %k' '" + picture.string() + "'");
    ASSERT_EQ(identify.status, 0) << identify.output;
    int width = 0, height = 0, colours = 0;
    std::istringstream(identify.output) >> width >> height >> colours;
    // A window within the 1366x768 screen, large enough to read.
    EXPECT_GE(width, 200);
    EXPECT_GE(height, 100);
    EXPECT_LE(width, 1366);
    EXPECT_LE(height, 768);
    // A drawn window has text, frames and shading; a blank one a colour or two.
    EXPECT_GE(colours, 16) << "a blank or half-drawn picture";
  }
  EXPECT_TRUE(committedPictures() == committed) << "the committed pictures changed";
}

}  // namespace
