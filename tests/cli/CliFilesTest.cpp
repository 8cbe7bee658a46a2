// What `pdf` does with what stands around its targets: cases that would write
// the same PDF, targets that are not regular files, links planted at a
// batch's targets, and runs killed at any moment.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <thread>

#include "Interrupted.h"
#include "NodeIdentity.h"
#include "ReadFile.h"
#include "RunCli.h"
#include "TempDir.h"

namespace {

using namespace clitest;
using testsupport::readFile;

std::filesystem::path copyCase(const char* fixtureName, const std::filesystem::path& to) {
  std::filesystem::create_directories(to.parent_path());
  std::filesystem::copy_file(fixture(fixtureName), to, std::filesystem::copy_options::overwrite_existing);
  return to;
}

std::size_t entriesIn(const std::filesystem::path& folder) {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++n;
  return n;
}

bool isPdf(const std::string& bytes) {
  return bytes.rfind("%PDF-", 0) == 0 && bytes.size() > 6 && bytes.compare(bytes.size() - 6, 6, "%%EOF\n") == 0;
}

// Two cases that would write the same PDF: neither is written, both are
// reported, and the others go on.
TEST(CliBatchClashes, NeitherCaseIsWrittenAndBothAreReported) {
  const struct {
    const char* name;
    std::vector<std::string> cases;     // under the test folder; the fixture is the last part's stem
    std::vector<std::size_t> clashing;  // indices into cases
    std::vector<std::string> written;   // PDFs in the out folder afterwards
  } rows[] = {
      {"one name in two folders", {"a/case.cml", "b/case.cml", "a/other.cml"}, {0, 1}, {"other.pdf"}},
      // On FAT and exFAT disks these are one file.
      {"names that differ only in case", {"a/Case.cml", "b/case.CML", "a/other.cml"}, {0, 1}, {"other.pdf"}},
      // exFAT compares names by Unicode's upper case, not only ASCII's.
      {"names that differ only in the case of an accented letter",
       {"a/\u00C9mile.cml", "b/\u00E9mile.cml", "a/other.cml"},
       {0, 1},
       {"other.pdf"}},
      {"names that differ only in the case of Polish, Vietnamese, Greek and Cyrillic letters",
       {"a/\u0141UCJA-NGUY\u1EC4N-\u0394-\u0416.cml", "b/\u0142ucja-nguy\u1EC5n-\u03B4-\u0436.cml", "a/other.cml"},
       {0, 1},
       {"other.pdf"}},
      {"one file given twice", {"a/case.cml", "a/other.cml", "a/case.cml"}, {0, 2}, {"other.pdf"}},
      {"a name without the extension", {"a/case", "b/case.cml", "c/case.cml", "a/other.cml"}, {0, 1, 2}, {"other.pdf"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    TempDir dir;
    const auto out = dir.path() / "out";
    std::filesystem::create_directories(out);
    std::ofstream(out / "case.pdf") << "the PDF of an earlier run";
    std::vector<std::string> args = {"pdf"};
    for (const std::string& name : row.cases) {
      const auto path = dir.path() / name;
      if (!std::filesystem::exists(path)) copyCase("sole-mother.cml", path);
      args.push_back(path.string());
    }
    args.insert(args.end(), {"--out-dir", out.string()});
    const CliRun run = runCli(args);
    EXPECT_EQ(run.status, 1);
    for (std::size_t i : row.clashing) {
      const std::string own = (out / (std::filesystem::path(row.cases[i]).stem().string() + ".pdf")).string();
      const std::string said =
          (dir.path() / row.cases[i]).string() + ": not written: its PDF, " + own + ", is also the PDF of ";
      EXPECT_NE(run.err.find(said), std::string::npos) << said << "\n" << run.err;
    }
    EXPECT_EQ(readFile(out / "case.pdf"), "the PDF of an earlier run");
    for (const std::string& name : row.written) EXPECT_TRUE(isPdf(readFile(out / name))) << name;
    EXPECT_EQ(entriesIn(out), row.written.size() + 1);
  }
}

TEST(CliBatchClashes, TheMessageNamesTheOtherCase) {
  TempDir dir;
  const auto a = copyCase("sole-mother.cml", dir.path() / "a" / "case.cml");
  const auto b = copyCase("shared-200-165.cml", dir.path() / "b" / "case.cml");
  const auto out = dir.path() / "out";
  std::filesystem::create_directories(out);
  const CliRun run = runCli({"pdf", a.string(), b.string(), "--out-dir", out.string()});
  EXPECT_EQ(run.status, 1);
  const std::string pdf = (out / "case.pdf").string();
  EXPECT_EQ(run.err, a.string() + ": not written: its PDF, " + pdf + ", is also the PDF of " + b.string() +
                         " (PDFs are named after their case files); no case with that PDF is written.\n" + b.string() +
                         ": not written: its PDF, " + pdf + ", is also the PDF of " + a.string() +
                         " (PDFs are named after their case files); no case with that PDF is written.\n");
  EXPECT_TRUE(std::filesystem::is_empty(out));
}

using testsupport::identityOf;
using testsupport::NodeIdentity;

// A PDF that cannot be written says why on standard error, for -o and in a
// batch; the folders fail for root too. The reasons are the file writer's.
TEST(CliTargets, AnUnwritableFolderIsReportedWithItsReason) {
  const struct {
    const char* name;
    const char* folder;  // under the test folder; "notes.txt" is a regular file
    bool batch;
  } rows[] = {
      {"-o in a missing folder", "missing", false},
      {"-o in a folder that is a file", "notes.txt", false},
      {"a batch in a missing folder", "missing", true},
      {"a batch in a folder that is a file", "notes.txt", true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    TempDir dir;
    std::ofstream(dir.path() / "notes.txt") << "a file, not a folder";
    const auto casePath = copyCase("sole-mother.cml", dir.path() / "target.cml");
    const auto folder = dir.path() / row.folder;
    const CliRun run = row.batch ? runCli({"pdf", casePath.string(), "--out-dir", folder.string()})
                                 : runCli({"pdf", casePath.string(), "-o", (folder / "target.pdf").string()});
    EXPECT_EQ(run.status, 1);
    const std::string said =
        std::string("The file \u201Ctarget.pdf\u201D couldn\u2019t be saved because the folder \u201C") + row.folder +
        "\u201D doesn\u2019t exist.\n";
    EXPECT_NE(run.err.find(row.batch ? casePath.string() + ": " + said : said), std::string::npos) << run.err;
  }
}

// A target that is not a regular file (what /dev/null is) is refused with a
// message and left as it is, for -o (after following a link the user named)
// and in a batch.
TEST(CliTargets, ThoseThatAreNotRegularFilesAreRefused) {
  const auto fifo = [](const std::filesystem::path& p) { return ::mkfifo(p.c_str(), 0644) == 0; };
  // The null device's numbers, made in the test's own folder: never the real
  // /dev/null, which a faulty run as root would replace.
  const auto device = [](const std::filesystem::path& p) {
    return ::mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
  };
  const auto folder = [](const std::filesystem::path& p) { return std::filesystem::create_directory(p); };
  const struct {
    const char* name;
    std::function<bool(const std::filesystem::path&)> make;  // at out/target.pdf
    bool batch;
    const char* outputName;  // what -o names, beside the target
    const char* because;
  } rows[] = {
      {"-o a pipe", fifo, false, "target.pdf", "it is a pipe (FIFO), not a regular file; it was left as it is."},
      {"-o a device", device, false, "target.pdf", "it is a device, not a regular file; it was left as it is."},
      {"-o a link to a device", device, false, "link.pdf", "it is a device, not a regular file; it was left as it is."},
      {"-o a folder", folder, false, "target.pdf", "a folder has that name; it was left as it is."},
      {"a batch's pipe", fifo, true, "target.pdf", "it is a pipe (FIFO), not a regular file; it was left as it is."},
      {"a batch's device", device, true, "target.pdf", "it is a device, not a regular file; it was left as it is."},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    TempDir dir;
    const auto out = dir.path() / "out";
    std::filesystem::create_directories(out);
    if (!row.make(out / "target.pdf")) {
      std::cout << "skipped " << row.name << ": cannot be made here (" << std::strerror(errno) << ")\n";
      continue;
    }
    std::filesystem::create_symlink("target.pdf", out / "link.pdf");
    const NodeIdentity before = identityOf(out / "target.pdf");
    const auto casePath = copyCase("sole-mother.cml", dir.path() / "target.cml");
    const CliRun run = row.batch ? runCli({"pdf", casePath.string(), "--out-dir", out.string()})
                                 : runCli({"pdf", casePath.string(), "-o", (out / row.outputName).string()});
    EXPECT_EQ(run.status, 1);
    const std::string said =
        std::string("The file \u201C") + row.outputName + "\u201D couldn\u2019t be saved because " + row.because;
    EXPECT_NE(run.err.find(row.batch ? casePath.string() + ": " + said : said), std::string::npos) << run.err;
    EXPECT_EQ(identityOf(out / "target.pdf"), before);
    EXPECT_EQ(entriesIn(out), 2u);
  }
}

// A link planted at a batch's target name (the attack on a shared folder)
// never makes the batch write where it leads: the case is reported and
// skipped, the others are written.
TEST(CliTargets, LinksAtABatchsTargetsAreReportedAndSkipped) {
  for (const char* to : kPlantedLinkTargets) {
    SCOPED_TRACE(to);
    TempDir dir;
    const auto [out, outside] = plantLink(dir.path(), to);
    const auto linked = copyCase("sole-mother.cml", dir.path() / "cases" / "case.cml");
    const auto other = copyCase("shared-200-165.cml", dir.path() / "cases" / "other.cml");
    const CliRun run = runCli({"pdf", linked.string(), other.string(), "--out-dir", out.string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(
        run.err.find(linked.string() +
                     ": The file \u201Ccase.pdf\u201D couldn\u2019t be saved because it is a symbolic link, which "
                     "a batch never writes through; the link was left as it is.\n"),
        std::string::npos)
        << run.err;
    EXPECT_EQ(std::filesystem::read_symlink(out / "case.pdf"), to);
    EXPECT_EQ(readFile(outside / "victim.pdf"), "someone else's file");
    EXPECT_EQ(entriesIn(outside), 1u);
    EXPECT_TRUE(isPdf(readFile(out / "other.pdf")));
    EXPECT_EQ(entriesIn(out), 2u);
  }
}

// A dangling link given as -o is written through, as a save through a link
// is: the PDF is made where the link leads, and the link stays.
TEST(CliTargets, ADanglingLinkGivenAsOutputIsWrittenThrough) {
  TempDir dir;
  std::filesystem::create_directories(dir.path() / "pdfs");
  std::filesystem::create_symlink("pdfs/worksheet.pdf", dir.path() / "latest.pdf");
  const CliRun run = runCli({"pdf", fixture("sole-mother.cml"), "-o", (dir.path() / "latest.pdf").string()});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(isPdf(readFile(dir.path() / "pdfs" / "worksheet.pdf")));
  EXPECT_EQ(std::filesystem::read_symlink(dir.path() / "latest.pdf"), "pdfs/worksheet.pdf");
}

// Runs the tool with its output thrown away, killed after `delay`; true when
// the kill came before the run ended.
bool runKilledAfter(const std::vector<std::string>& args, std::chrono::microseconds delay) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const pid_t pid = startCli(args, actions);
  posix_spawn_file_actions_destroy(&actions);
  return pid > 0 && testsupport::killAfter(pid, delay);
}

std::chrono::microseconds timeOf(const std::function<void()>& work) {
  const auto started = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
}

// Kills a run at random moments, each time over the old files, and checks that
// every target is its old file or its whole new PDF and that nothing else is
// left; a complete run afterwards leaves only the targets.
void killAtRandomMoments(const std::vector<std::string>& args, const std::filesystem::path& out,
                         const std::map<std::string, std::size_t>& newSizes, int trials) {
  std::map<std::string, testsupport::ExpectedTarget> targets;
  for (const auto& [name, size] : newSizes)
    targets[name] = {"the PDF of an earlier run: " + name,
                     [size = size](const std::string& bytes) { return bytes.size() == size && isPdf(bytes); }};
  const std::chrono::microseconds whole = timeOf([&] { EXPECT_EQ(runCli(args).status, 0); });
  testsupport::RandomMoments moments(whole + whole / 5);
  int killed = 0, leftAtTheInstant = 0;
  for (int trial = 0; trial < trials; ++trial) {
    for (const auto& entry : std::filesystem::directory_iterator(out)) std::filesystem::remove(entry.path());
    for (const auto& [name, expected] : targets) std::ofstream(out / name) << expected.old;
    if (runKilledAfter(args, moments.next())) ++killed;
    leftAtTheInstant += testsupport::expectOldOrNewAndNothingElse(out, targets);
  }
  std::cout << killed << " of " << trials << " runs killed before they ended; " << leftAtTheInstant
            << " left a finished PDF under its staging name\n";
  EXPECT_EQ(runCli(args).status, 0);
  for (const auto& [name, expected] : targets) EXPECT_TRUE(expected.isWholeNew(readFile(out / name))) << name;
  EXPECT_EQ(entriesIn(out), targets.size()) << "the next run removes what a killed one left";
}

TEST(CliInterrupted, PdfToOneFileKilledAtAnyMoment) {
  TempDir dir;
  const auto out = dir.path() / "out";
  std::filesystem::create_directories(out);
  const std::vector<std::string> args = {"pdf", fixture("shared-200-165.cml"), "-o", (out / "worksheet.pdf").string()};
  ASSERT_EQ(runCli(args).status, 0);
  const std::size_t size = readFile(out / "worksheet.pdf").size();
  killAtRandomMoments(args, out, {{"worksheet.pdf", size}}, 30);
}

TEST(CliInterrupted, PdfBatchKilledAtAnyMoment) {
  TempDir dir;
  const auto out = dir.path() / "out";
  std::filesystem::create_directories(out);
  const char* const fixtures[] = {"sole-mother.cml", "shared-200-165.cml", "no-children.cml"};
  std::vector<std::string> args = {"pdf"};
  for (int i = 0; i < 30; ++i) {
    const std::string name = "case" + std::to_string(i) + ".cml";
    args.push_back(copyCase(fixtures[i % 3], dir.path() / "cases" / name).string());
  }
  args.insert(args.end(), {"--out-dir", out.string()});
  ASSERT_EQ(runCli(args).status, 0);
  std::map<std::string, std::size_t> sizes;
  for (const auto& entry : std::filesystem::directory_iterator(out))
    sizes[entry.path().filename().string()] = readFile(entry.path()).size();
  ASSERT_EQ(sizes.size(), 30u);
  killAtRandomMoments(args, out, sizes, 15);
}

// The largest memory a run of the tool reached, in KiB, and its exit status.
std::pair<long, int> peakMemoryOf(const std::vector<std::string>& args) {
  std::vector<std::string> all{TESK_CLI_PATH};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const bool started = posix_spawn(&pid, TESK_CLI_PATH, &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  if (!started) return {-1, -1};
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  return {usage.ru_maxrss, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

// A docket read its files on every core at once: two 16 MiB hostile files
// took 1.2 GB, and a machine of many cores many times that. Files of
// megabytes are read one at a time, so a docket of them needs about what one
// of them needs, whatever the number of cores.
TEST(CliDocketMemory, LargeCaseFilesAreReadOneAtATime) {
  if (std::thread::hardware_concurrency() < 2) GTEST_SKIP() << "one core reads one file at a time anyway";
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "a sanitizer's allocator keeps what is freed";
#endif
  TempDir dir;
  std::string items;
  for (int i = 0; i < 900'000; ++i) items += "<true/>";
  const std::string large = "<?xml version=\"1.0\"?><plist version=\"1.0\"><array>" + items + "</array></plist>";
  std::vector<std::string> one{"compute"}, many{"compute"}, small{"compute"};
  for (int i = 0; i < 4; ++i) {
    const auto path = dir.path() / ("large" + std::to_string(i) + ".cml");
    std::ofstream(path) << large;
    if (i == 0) one.push_back(path.string());
    many.push_back(path.string());
    small.push_back(fixture("sole-mother.cml"));
  }
  const auto [base, baseStatus] = peakMemoryOf(small);
  const auto [single, singleStatus] = peakMemoryOf(one);
  const auto [docket, docketStatus] = peakMemoryOf(many);
  ASSERT_EQ(baseStatus, 0);
  ASSERT_EQ(singleStatus, 1) << "a list that is not a case file is refused";
  ASSERT_EQ(docketStatus, 1);
  const long oneReading = single - base;
  ASSERT_GT(oneReading, 20'000) << "the large file should cost tens of megabytes to read";
  RecordProperty("peak_kib", std::to_string(base) + " " + std::to_string(single) + " " + std::to_string(docket));
  EXPECT_LT(docket - base, oneReading * 3 / 2)
      << "base " << base << " KiB, one " << single << " KiB, four " << docket << " KiB";
}

}  // namespace
