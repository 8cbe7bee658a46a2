#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "FileIO.h"
#include "ReadFile.h"
#include "TempDir.h"

namespace {

using testsupport::readFile;

mode_t modeOf(const std::filesystem::path& path) {
  struct stat info {};
  ::stat(path.c_str(), &info);
  return info.st_mode & 07777;
}

std::size_t entriesIn(const std::filesystem::path& folder) {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++n;
  return n;
}

TEST(AtomicWrite, ReplacesTheFileAndLeavesNoTemporaryBehind) {
  TempDir dir;
  const auto path = dir.path() / "case.cml";
  ASSERT_FALSE(io::writeFileAtomically(path, "first"));
  ASSERT_FALSE(io::writeFileAtomically(path, "second, longer"));
  EXPECT_EQ(readFile(path), "second, longer");
  EXPECT_EQ(entriesIn(dir.path()), 1u);
}

TEST(AtomicWrite, KeepsThePermissionsOfTheFileItReplaces) {
  TempDir dir;
  const auto path = dir.path() / "case.cml";
  std::ofstream(path) << "old";
  ::chmod(path.c_str(), 0640);
  ASSERT_FALSE(io::writeFileAtomically(path, "new"));
  EXPECT_EQ(modeOf(path), 0640u);
}

TEST(AtomicWrite, NewFileGetsTheUsualPermissions) {
  // A new file is what open(..., 0666) would make under the umask, not the
  // 0600 of the temporary file it starts as.
  const struct {
    mode_t umask;
    mode_t expected;
  } cases[] = {{022, 0644}, {077, 0600}, {002, 0664}};
  for (const auto& c : cases) {
    TempDir dir;
    const mode_t saved = ::umask(c.umask);
    const auto path = dir.path() / "new.cml";
    const auto failed = io::writeFileAtomically(path, "x");
    ::umask(saved);
    ASSERT_FALSE(failed);
    EXPECT_EQ(modeOf(path), c.expected) << "umask " << std::oct << c.umask;
  }
}

TEST(AtomicWrite, WritesThroughASymbolicLink) {
  TempDir dir;
  const auto real = dir.path() / "real.cml";
  const auto link = dir.path() / "link.cml";
  std::ofstream(real) << "old";
  std::filesystem::create_symlink(real, link);
  ASSERT_FALSE(io::writeFileAtomically(link, "new"));
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(readFile(real), "new");
}

TEST(AtomicWrite, ReadOnlyFolderFailsAndKeepsTheOldFile) {
  TempDir dir;
  ::chmod(dir.path().c_str(), 0755);
  const auto folder = dir.path() / "locked";
  std::filesystem::create_directory(folder);
  const auto path = folder / "case.cml";
  std::ofstream(path) << "the user's work";
  ::chmod(path.c_str(), 0666);
  ::chmod(folder.c_str(), 0555);
  const bool failedWithPermission = runWithoutRootPrivileges([&] {
    const auto error = io::writeFileAtomically(path, "replacement");
    return error && error->code == EACCES &&
           error->description ==
               "You don\u2019t have permission to save the file \u201Ccase.cml\u201D in the folder \u201Clocked\u201D.";
  });
  EXPECT_TRUE(failedWithPermission);
  EXPECT_EQ(readFile(path), "the user's work");
  EXPECT_EQ(entriesIn(folder), 1u);
}

TEST(AtomicWrite, MissingFolderAndFolderTargetFail) {
  TempDir dir;
  const auto missing = io::writeFileAtomically(dir.path() / "nope" / "case.cml", "x");
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->code, ENOENT);
  const auto intoFolder = io::writeFileAtomically(dir.path(), "x");
  ASSERT_TRUE(intoFolder);
  EXPECT_EQ(intoFolder->code, EISDIR);
  EXPECT_TRUE(std::filesystem::is_directory(dir.path()));
}

// A bare file name is saved in the working folder; once that folder is
// deleted the writer used to throw from asking for the folder's name.
TEST(AtomicWrite, BareNameInADeletedWorkingFolderIsAnErrorNotAnException) {
  TempDir dir;
  const auto before = std::filesystem::current_path();
  const auto gone = dir.path() / "gone";
  std::filesystem::create_directory(gone);
  std::filesystem::current_path(gone);
  std::filesystem::remove(gone);
  std::optional<io::FileError> error;
  EXPECT_NO_THROW(error = io::writeFileAtomically("case.cml", "x"));
  std::filesystem::current_path(before);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->code, ENOENT);
  EXPECT_EQ(error->description,
            "The file \u201Ccase.cml\u201D couldn\u2019t be saved because the current folder is no longer available.");
}

TEST(ReadWholeFile, ReadsBytesExactly) {
  TempDir dir;
  const std::string bytes("a\0b\r\n\xFF", 6);
  std::ofstream(dir.path() / "f", std::ios::binary) << bytes;
  const auto read = io::readWholeFile(dir.path() / "f", 100);
  ASSERT_TRUE(read);
  EXPECT_EQ(*read.contents, bytes);
}

TEST(ReadWholeFile, RefusesLargeFilesFoldersAndDevices) {
  TempDir dir;
  std::ofstream(dir.path() / "big") << std::string(101, 'x');
  const auto big = io::readWholeFile(dir.path() / "big", 100);
  EXPECT_FALSE(big);
  EXPECT_NE(big.error.description.find("too large"), std::string::npos);
  EXPECT_FALSE(io::readWholeFile(dir.path(), 100));
  EXPECT_FALSE(io::readWholeFile("/dev/zero", 100)) << "would never end";
  const auto missing = io::readWholeFile(dir.path() / "none.cml", 100);
  EXPECT_EQ(missing.error.description,
            "The file \u201Cnone.cml\u201D couldn\u2019t be opened because there is no such file.");
}

}  // namespace

namespace {

// Batches: nothing is in place before commit, everything after it, and an
// abandoned batch leaves the folder as it found it.
TEST(AtomicBatch, TargetsChangeOnlyAtCommit) {
  TempDir dir;
  const auto kept = dir.path() / "old.pdf";
  ASSERT_FALSE(io::writeFileAtomically(kept, "old"));
  ::chmod(kept.c_str(), 0640);
  const auto fresh = dir.path() / "new.pdf";
  const mode_t saved = ::umask(022);
  {
    io::AtomicBatch batch;
    ASSERT_FALSE(batch.stage(kept, "replaced"));
    ASSERT_FALSE(batch.stage(fresh, "made"));
    EXPECT_EQ(readFile(kept), "old") << "replaced before commit";
    EXPECT_FALSE(std::filesystem::exists(fresh)) << "in place before commit";
    EXPECT_TRUE(batch.commit().empty());
  }
  ::umask(saved);
  EXPECT_EQ(readFile(kept), "replaced");
  EXPECT_EQ(readFile(fresh), "made");
  EXPECT_EQ(modeOf(kept), 0640u);
  EXPECT_EQ(modeOf(fresh), 0644u);
  EXPECT_EQ(entriesIn(dir.path()), 2u) << "a staged file left behind";
}

TEST(AtomicBatch, AnAbandonedBatchRemovesWhatItStaged) {
  TempDir dir;
  const auto kept = dir.path() / "old.pdf";
  ASSERT_FALSE(io::writeFileAtomically(kept, "old"));
  {
    io::AtomicBatch batch;
    ASSERT_FALSE(batch.stage(kept, "replaced"));
    ASSERT_FALSE(batch.stage(dir.path() / "new.pdf", "made"));
  }
  EXPECT_EQ(readFile(kept), "old");
  EXPECT_EQ(entriesIn(dir.path()), 1u);
}

TEST(AtomicBatch, EachCommitPutsInPlaceWhatWasStagedSinceTheLast) {
  TempDir dir;
  io::AtomicBatch batch;
  ASSERT_FALSE(batch.stage(dir.path() / "a.pdf", "a"));
  EXPECT_TRUE(batch.commit().empty());
  ASSERT_FALSE(batch.stage(dir.path() / "b.pdf", "b"));
  EXPECT_EQ(readFile(dir.path() / "a.pdf"), "a");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "b.pdf"));
  EXPECT_TRUE(batch.commit().empty());
  EXPECT_EQ(readFile(dir.path() / "b.pdf"), "b");
  EXPECT_EQ(entriesIn(dir.path()), 2u);
}

TEST(AtomicBatch, AFileThatCannotBeStagedDoesNotStopTheOthers) {
  TempDir dir;
  io::AtomicBatch batch;
  const auto refused = batch.stage(dir.path() / "no-such-folder" / "a.pdf", "a");
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->code, ENOENT);
  ASSERT_FALSE(batch.stage(dir.path() / "b.pdf", "b"));
  EXPECT_TRUE(batch.commit().empty());
  EXPECT_EQ(readFile(dir.path() / "b.pdf"), "b");
}

}  // namespace
