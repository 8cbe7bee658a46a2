// Saves where the disk has no anonymous files (FAT and exFAT sticks, NFS, SMB,
// FUSE mounts): every staged file has a name another writer can see. Each test
// runs on three disks: the temporary folder as it is, the temporary folder with
// named staging forced, and a FUSE mount through bindfs, which refuses
// O_TMPFILE as SMB and NFS do.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "io/FileIO.h"
#include "ReadFile.h"
#include "Succeeded.h"
#include "TempDir.h"

namespace {

using testsupport::readFile;
using testsupport::succeeded;

enum class Disk { kAsItIs, kNamedForced, kBindfs };

std::string diskName(const testing::TestParamInfo<Disk>& info) {
  switch (info.param) {
    case Disk::kAsItIs:
      return "AsItIs";
    case Disk::kNamedForced:
      return "NamedStagingForced";
    case Disk::kBindfs:
      return "Bindfs";
  }
  return "Unknown";
}

void PrintTo(Disk disk, std::ostream* os) { *os << diskName(testing::TestParamInfo<Disk>(disk, 0)); }

bool runs(const std::string& command) { return std::system(command.c_str()) == 0; }

class NamedStaging : public testing::TestWithParam<Disk> {
 protected:
  void SetUp() override {
    folder_ = dir_.path();
    if (GetParam() == Disk::kNamedForced) io::forceNamedStaging(true);
    if (GetParam() != Disk::kBindfs) return;
    if (!runs("command -v bindfs >/dev/null")) GTEST_SKIP() << "bindfs is not installed (scripts/packages.txt)";
    const auto under = dir_.path() / "under";
    folder_ = dir_.path() / "mount";
    std::filesystem::create_directories(under);
    std::filesystem::create_directories(folder_);
    ASSERT_TRUE(runs("bindfs '" + under.string() + "' '" + folder_.string() + "'")) << "could not mount bindfs";
    mounted_ = true;
    // The point of this disk: it has no anonymous files.
    const int anonymous = ::open(folder_.c_str(), O_TMPFILE | O_RDWR, 0600);
    ASSERT_LT(anonymous, 0);
  }
  void TearDown() override {
    io::forceNamedStaging(false);
    if (mounted_ && !runs("fusermount -u '" + folder_.string() + "'")) ADD_FAILURE() << "could not unmount " << folder_;
  }

  std::size_t entries() const {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder_)) ++n;
    return n;
  }

  TempDir dir_;
  std::filesystem::path folder_;
  bool mounted_ = false;
};

// Runs fn in a child process and gives its exit status (-1 when it died).
template <typename Fn>
pid_t spawn(Fn fn) {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(fn());
  return child;
}
int exitOf(pid_t child) {
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_P(NamedStaging, AStagingNameALiveWriterHoldsSendsTheSaveToAnotherName) {
  const auto target = folder_ / "case.pdf";
  const auto live = folder_ / ".case.pdf.tesk-new";
  std::ofstream(target) << "old";
  std::ofstream(live) << "another writer's";
  const int held = ::open(live.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  for (const bool batched : {false, true}) {
    SCOPED_TRACE(batched ? "batch" : "single");
    if (batched) {
      io::AtomicBatch batch;
      ASSERT_TRUE(succeeded(batch.stage(target, "batched")));
      EXPECT_TRUE(batch.commit().empty());
      EXPECT_EQ(readFile(target), "batched");
    } else {
      ASSERT_TRUE(succeeded(io::writeFileAtomically(target, "single")));
      EXPECT_EQ(readFile(target), "single");
    }
    EXPECT_EQ(readFile(live), "another writer's");
    EXPECT_EQ(entries(), 2u);
  }
  ::close(held);
}

// Staging names keep the first 200 bytes of the target's name, so these
// targets share one; each must still get a file of its own.
TEST_P(NamedStaging, ABatchOfNamesAlikeInTheirFirst200BytesIsAllPutInPlace) {
  const std::string stem(210, 'n');
  io::AtomicBatch batch;
  for (int i = 0; i < 30; ++i)
    ASSERT_TRUE(succeeded(batch.stage(folder_ / (stem + std::to_string(i)), "case " + std::to_string(i)))) << i;
  EXPECT_TRUE(batch.commit().empty());
  for (int i = 0; i < 30; ++i) EXPECT_EQ(readFile(folder_ / (stem + std::to_string(i))), "case " + std::to_string(i));
  EXPECT_EQ(entries(), 30u);
}

// A batch out of descriptors closes its staged files, which drops their
// locks; a write of one of its targets meanwhile must not take the closed
// file for a killed writer's and remove it.
TEST_P(NamedStaging, FilesABatchClosesForWantOfDescriptorsSurviveAnotherWriter) {
  constexpr int kFiles = 100;
  // The other writer replaces an existing file, so it too needs a staging name.
  std::ofstream(folder_ / "0.pdf") << "old";
  const int code = exitOf(spawn([&] {
    const rlimit few{64, 64};
    if (::setrlimit(RLIMIT_NOFILE, &few) != 0) return 2;
    io::AtomicBatch batch;
    for (int i = 0; i < kFiles; ++i)
      if (!batch.stage(folder_ / (std::to_string(i) + ".pdf"), "pdf " + std::to_string(i)).ok()) return 3;
    if (!io::writeFileAtomically(folder_ / "0.pdf", "the other writer's").ok()) return 4;
    return batch.commit().empty() ? 0 : 5;
  }));
  ASSERT_EQ(code, 0) << "2: no limit set, 3: a file not staged, 4: the other write failed, 5: not put in place";
  for (int i = 0; i < kFiles; ++i)
    EXPECT_EQ(readFile(folder_ / (std::to_string(i) + ".pdf")), "pdf " + std::to_string(i));
  EXPECT_EQ(entries(), std::size_t{kFiles});
}

// Two processes save one target over and over: each save succeeds (neither
// removes the other's file, nor fails because the other holds the fixed
// staging name), and the target is always one whole version.
TEST_P(NamedStaging, TwoWritersOfOneTargetBothAlwaysSucceed) {
  const auto target = folder_ / "case.pdf";
  const std::string first(50000, 'a'), second(50000, 'b');
  const auto writer = [&](const std::string& contents) {
    return [&target, contents] {
      for (int i = 0; i < 150; ++i)
        if (!io::writeFileAtomically(target, contents).ok()) return 1;
      return 0;
    };
  };
  const pid_t a = spawn(writer(first));
  const pid_t b = spawn(writer(second));
  EXPECT_EQ(exitOf(a), 0);
  EXPECT_EQ(exitOf(b), 0);
  const std::string last = readFile(target);
  EXPECT_TRUE(last == first || last == second);
  EXPECT_EQ(entries(), 1u);
}

// A writer killed at any moment leaves the target whole (old or new), and the
// next save succeeds.
TEST_P(NamedStaging, AWriterKilledAtRandomMomentsLeavesTheTargetWhole) {
  const auto target = folder_ / "case.pdf";
  const std::string oldText(100000, 'o'), newText(100000, 'n');
  std::mt19937 random{std::random_device{}()};
  for (int round = 0; round < 20; ++round) {
    ASSERT_TRUE(succeeded(io::writeFileAtomically(target, oldText)));
    const pid_t child = spawn([&] {
      for (;;)
        if (!io::writeFileAtomically(target, newText).ok()) return 1;
    });
    ::usleep(std::uniform_int_distribution<useconds_t>(0, 5000)(random));
    ::kill(child, SIGKILL);
    EXPECT_EQ(exitOf(child), -1) << "the writer failed a save before it was killed";
    const std::string now = readFile(target);
    EXPECT_TRUE(now == oldText || now == newText) << "round " << round << ": " << now.size() << " bytes";
  }
  ASSERT_TRUE(succeeded(io::writeFileAtomically(target, "last")));
  EXPECT_EQ(readFile(target), "last");
}

INSTANTIATE_TEST_SUITE_P(Disks, NamedStaging, testing::Values(Disk::kAsItIs, Disk::kNamedForced, Disk::kBindfs),
                         diskName);

}  // namespace
