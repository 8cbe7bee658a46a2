/*
 * Tests the file layer: the Status outcome, single atomic writes, whole-file reads, and
 * AtomicBatch, which stages several files and puts them in place only at commit. Each test works
 * in its own TempDir and judges a write by what is left in the folder: the contents, the
 * permission bits and the number of entries, which reveals any temporary file left behind. Single
 * writes follow a symbolic link at the target while a batch refuses one, and both refuse targets
 * that are not regular files, leaving them untouched. Tests that change the umask or the working
 * folder restore it before asserting, and the descriptor-limit test runs in a forked child.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>

#include "io/FileIO.h"
#include "NodeIdentity.h"
#include "ReadFile.h"
#include "Succeeded.h"
#include "TempDir.h"

namespace {

using testsupport::readFile;
using testsupport::succeeded;

// Keeps only the permission bits, so the type bits of st_mode don't spoil comparisons such as
// 0640; if stat fails, info stays zeroed and the result is 0.
mode_t modeOf(const std::filesystem::path& path) {
  struct stat info {};
  ::stat(path.c_str(), &info);
  return info.st_mode & 07777;
}

// Counts every entry, hidden ones included, so a dot-named staging file that was left behind
// raises the count above what the test expects.
std::size_t entriesIn(const std::filesystem::path& folder) {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++n;
  return n;
}

// A failure is a failure whatever it carries: callers that know no reason
// (an empty PDF, no pages to save) still fail with code 0 and no text.
TEST(Status, IsOkOnlyWhenNothingFailed) {
  // Each case pairs a Status with what its accessors must report; the last two show that code 0
  // with any description, even an empty one, is still a failure.
  const struct {
    const char* note;
    io::Status status;
    bool ok;
    int code;
    std::string description;
  } cases[] = {
      {"made ok", io::Status(), true, 0, ""},
      {"a system failure", io::Status::error(ENOSPC, "no space"), false, ENOSPC, "no space"},
      {"a refusal of our own", io::Status::error(0, "too large"), false, 0, "too large"},
      {"no reason known", io::Status::error(0, ""), false, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    EXPECT_EQ(c.status.ok(), c.ok);
    EXPECT_EQ(c.status.code(), c.code);
    EXPECT_EQ(c.status.description(), c.description);
    // succeeded() must agree with ok() in every case, including the failures that carry code 0.
    EXPECT_EQ(static_cast<bool>(succeeded(c.status)), c.ok);
  }
}

TEST(AtomicWrite, ReplacesTheFileAndLeavesNoTemporaryBehind) {
  TempDir dir;
  const auto path = dir.path() / "case.cml";
  ASSERT_TRUE(succeeded(io::writeFileAtomically(path, "first")));
  // The second, longer text replaces the first completely, and the single entry shows that no
  // temporary file stayed beside it.
  ASSERT_TRUE(succeeded(io::writeFileAtomically(path, "second, longer")));
  EXPECT_EQ(readFile(path), "second, longer");
  EXPECT_EQ(entriesIn(dir.path()), 1u);
}

TEST(AtomicWrite, KeepsThePermissionsOfTheFileItReplaces) {
  TempDir dir;
  const auto path = dir.path() / "case.cml";
  // The temporary ofstream is closed at the end of this statement, so the file exists with its
  // contents before chmod changes its mode.
  std::ofstream(path) << "old";
  ::chmod(path.c_str(), 0640);
  ASSERT_TRUE(succeeded(io::writeFileAtomically(path, "new")));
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
    // The umask is set only around the write and restored before the assertion, so a failing case
    // can't leave the process with the test's umask; for example 0666 under 022 gives 0644.
    const mode_t saved = ::umask(c.umask);
    const auto path = dir.path() / "new.cml";
    const io::Status written = io::writeFileAtomically(path, "x");
    ::umask(saved);
    ASSERT_TRUE(succeeded(written));
    EXPECT_EQ(modeOf(path), c.expected) << "umask " << std::oct << c.umask;
  }
}

TEST(AtomicWrite, WritesThroughASymbolicLink) {
  TempDir dir;
  const auto real = dir.path() / "real.cml";
  const auto link = dir.path() / "link.cml";
  std::ofstream(real) << "old";
  std::filesystem::create_symlink(real, link);
  ASSERT_TRUE(succeeded(io::writeFileAtomically(link, "new")));
  // The link must still be a link afterwards, and the new text must end up in the file it points
  // to.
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
  // Permission bits don't stop root, so the write and its checks run through
  // runWithoutRootPrivileges; the old contents and the lone entry are checked afterwards.
  const bool failedWithPermission = runWithoutRootPrivileges([&] {
    const auto error = io::writeFileAtomically(path, "replacement");
    return !error.ok() && error.code() == EACCES &&
           error.description() ==
               "You don\u2019t have permission to save the file \u201Ccase.cml\u201D in the folder \u201Clocked\u201D.";
  });
  EXPECT_TRUE(failedWithPermission);
  EXPECT_EQ(readFile(path), "the user's work");
  EXPECT_EQ(entriesIn(folder), 1u);
}

TEST(AtomicWrite, MissingFolderAndFolderTargetFail) {
  TempDir dir;
  const auto missing = io::writeFileAtomically(dir.path() / "nope" / "case.cml", "x");
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.code(), ENOENT);
  // Naming the test folder itself as the target must fail with EISDIR and leave it a folder.
  const auto intoFolder = io::writeFileAtomically(dir.path(), "x");
  ASSERT_FALSE(intoFolder.ok());
  EXPECT_EQ(intoFolder.code(), EISDIR);
  EXPECT_TRUE(std::filesystem::is_directory(dir.path()));
}

// A bare file name is saved in the working folder; once that folder is
// deleted the writer used to throw from asking for the folder's name.
TEST(AtomicWrite, BareNameInADeletedWorkingFolderIsAnErrorNotAnException) {
  TempDir dir;
  const auto before = std::filesystem::current_path();
  const auto gone = dir.path() / "gone";
  std::filesystem::create_directory(gone);
  // Entering the folder and then removing it leaves the process with a working folder that no
  // longer exists, and a bare name resolves against that folder.
  std::filesystem::current_path(gone);
  std::filesystem::remove(gone);
  io::Status error;
  EXPECT_NO_THROW(error = io::writeFileAtomically("case.cml", "x"));
  // The old working folder is restored before any assertion, so a failure can't leave later tests
  // running in a deleted folder.
  std::filesystem::current_path(before);
  ASSERT_FALSE(error.ok());
  EXPECT_EQ(error.code(), ENOENT);
  EXPECT_EQ(error.description(),
            "The file \u201Ccase.cml\u201D couldn\u2019t be saved because the current folder is no longer available.");
}

TEST(ReadWholeFile, ReadsBytesExactly) {
  TempDir dir;
  // The length argument keeps the embedded NUL, and together with the CR LF and the 0xFF byte it
  // shows that the read neither stops early nor translates bytes.
  const std::string bytes("a\0b\r\n\xFF", 6);
  std::ofstream(dir.path() / "f", std::ios::binary) << bytes;
  const auto read = io::readWholeFile(dir.path() / "f", 100);
  ASSERT_TRUE(read);
  EXPECT_EQ(*read.contents, bytes);
}

TEST(ReadWholeFile, RefusesLargeFilesFoldersAndDevices) {
  TempDir dir;
  // 101 bytes against a limit of 100: one byte over is already refused, with a description that
  // says so.
  std::ofstream(dir.path() / "big") << std::string(101, 'x');
  const auto big = io::readWholeFile(dir.path() / "big", 100);
  EXPECT_FALSE(big);
  EXPECT_NE(big.status.description().find("too large"), std::string::npos);
  EXPECT_FALSE(io::readWholeFile(dir.path(), 100));
  // Reading this device would never reach an end, so the read must come back as a failure.
  EXPECT_FALSE(io::readWholeFile("/dev/zero", 100)) << "would never end";
  const auto missing = io::readWholeFile(dir.path() / "none.cml", 100);
  EXPECT_EQ(missing.status.description(),
            "The file \u201Cnone.cml\u201D couldn\u2019t be opened because there is no such file.");
}

}  // namespace

namespace {

// Batches: nothing is in place before commit, everything after it, and an
// abandoned batch leaves the folder as it found it.
TEST(AtomicBatch, TargetsChangeOnlyAtCommit) {
  TempDir dir;
  const auto kept = dir.path() / "old.pdf";
  ASSERT_TRUE(succeeded(io::writeFileAtomically(kept, "old")));
  ::chmod(kept.c_str(), 0640);
  const auto fresh = dir.path() / "new.pdf";
  // The umask applies to the new file only: with 022 the fresh file gets 0644, while the replaced
  // file keeps its 0640.
  const mode_t saved = ::umask(022);
  {
    io::AtomicBatch batch;
    ASSERT_TRUE(succeeded(batch.stage(kept, "replaced")));
    ASSERT_TRUE(succeeded(batch.stage(fresh, "made")));
    // Before commit both targets still show their old state, even though both stage calls have
    // succeeded.
    EXPECT_EQ(readFile(kept), "old") << "replaced before commit";
    EXPECT_FALSE(std::filesystem::exists(fresh)) << "in place before commit";
    EXPECT_TRUE(batch.commit().empty());
  }
  ::umask(saved);
  EXPECT_EQ(readFile(kept), "replaced");
  EXPECT_EQ(readFile(fresh), "made");
  EXPECT_EQ(modeOf(kept), 0640u);
  EXPECT_EQ(modeOf(fresh), 0644u);
  // Exactly two entries means that commit left none of its staged files behind.
  EXPECT_EQ(entriesIn(dir.path()), 2u) << "a staged file left behind";
}

TEST(AtomicBatch, AnAbandonedBatchRemovesWhatItStaged) {
  TempDir dir;
  const auto kept = dir.path() / "old.pdf";
  ASSERT_TRUE(succeeded(io::writeFileAtomically(kept, "old")));
  {
    io::AtomicBatch batch;
    ASSERT_TRUE(succeeded(batch.stage(kept, "replaced")));
    ASSERT_TRUE(succeeded(batch.stage(dir.path() / "new.pdf", "made")));
  }
  EXPECT_EQ(readFile(kept), "old");
  EXPECT_EQ(entriesIn(dir.path()), 1u);
}

TEST(AtomicBatch, EachCommitPutsInPlaceWhatWasStagedSinceTheLast) {
  TempDir dir;
  io::AtomicBatch batch;
  ASSERT_TRUE(succeeded(batch.stage(dir.path() / "a.pdf", "a")));
  EXPECT_TRUE(batch.commit().empty());
  // After the first commit a new stage must not touch what is already in place, and it must stay
  // invisible until the next commit.
  ASSERT_TRUE(succeeded(batch.stage(dir.path() / "b.pdf", "b")));
  EXPECT_EQ(readFile(dir.path() / "a.pdf"), "a");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "b.pdf"));
  EXPECT_TRUE(batch.commit().empty());
  EXPECT_EQ(readFile(dir.path() / "b.pdf"), "b");
  EXPECT_EQ(entriesIn(dir.path()), 2u);
}

TEST(AtomicBatch, AFileThatCannotBeStagedDoesNotStopTheOthers) {
  TempDir dir;
  io::AtomicBatch batch;
  // The failed stage reports its own ENOENT, and the batch still stages and commits the next file.
  const auto refused = batch.stage(dir.path() / "no-such-folder" / "a.pdf", "a");
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.code(), ENOENT);
  ASSERT_TRUE(succeeded(batch.stage(dir.path() / "b.pdf", "b")));
  EXPECT_TRUE(batch.commit().empty());
  EXPECT_EQ(readFile(dir.path() / "b.pdf"), "b");
}

}  // namespace

namespace {

// Hostile targets: whatever stands at a target's name that is not a regular
// file is refused with a message that says what it is, and stays as it was.
struct OddTarget {
  // The target's file name inside the test folder.
  const char* name;
  const char* what;                                        // as the message says it
  std::function<bool(const std::filesystem::path&)> make;  // false: cannot be made here
};

bool makeSocket(const std::filesystem::path& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  const bool made = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return made;
}

// Each entry makes one kind of node that is not a regular file; making the device needs root, and
// otherwise it is skipped.
const OddTarget kOddTargets[] = {
    {"pipe.pdf", "a pipe (FIFO)", [](const auto& p) { return ::mkfifo(p.c_str(), 0644) == 0; }},
    {"sock.pdf", "a socket", makeSocket},
    // The null device's numbers, made in the test's own folder (only root may).
    {"null", "a device", [](const auto& p) { return ::mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; }},
};

using testsupport::identityOf;
using testsupport::NodeIdentity;

TEST(AtomicWrite, TargetsThatAreNotRegularFilesAreRefusedAndLeftAsTheyAre) {
  for (const OddTarget& odd : kOddTargets) {
    SCOPED_TRACE(odd.name);
    TempDir dir;
    const auto path = dir.path() / odd.name;
    // A kind that can't be made here is reported and skipped, not failed, so the test still covers
    // the kinds that can be made.
    if (!odd.make(path)) {
      std::cout << "skipped " << odd.name << ": cannot be made here (" << std::strerror(errno) << ")\n";
      continue;
    }
    // The node's identity is taken before any write, so the comparison after the writes shows the
    // node was neither replaced nor recreated.
    const NodeIdentity before = identityOf(path);
    const auto link = dir.path() / "link.pdf";
    // A relative link beside the node, used to check that a single write which follows a link
    // still refuses what it reaches.
    std::filesystem::create_symlink(odd.name, link);
    // The expected text starts with the opening quote so that substr can drop it, letting each
    // check prepend its own file name.
    const std::string expected = std::string("\u201C") + "\u201D couldn\u2019t be saved because it is " + odd.what +
                                 ", not a regular file; it was left as it is.";
    // The single writer follows the link the user named, then refuses what it reaches.
    for (const auto& named : {path, link}) {
      // Both the node's own name and the link are refused with EINVAL, and each message names the
      // file that was given, so the link case names link.pdf.
      const auto refused = io::writeFileAtomically(named, "%PDF-");
      ASSERT_FALSE(refused.ok());
      EXPECT_EQ(refused.code(), EINVAL);
      EXPECT_EQ(refused.description(),
                "The file \u201C" + named.filename().string() + expected.substr(std::strlen("\u201C")));
    }
    io::AtomicBatch batch;
    // A batch refuses the same node with the same message, and its commit then has nothing to put
    // in place.
    const auto staged = batch.stage(path, "%PDF-");
    ASSERT_FALSE(staged.ok());
    EXPECT_EQ(staged.description(), "The file \u201C" + std::string(odd.name) + expected.substr(std::strlen("\u201C")));
    EXPECT_TRUE(batch.commit().empty());
    EXPECT_EQ(identityOf(path), before);
    // Two entries, the node and the link, show that no staging file was left for the refused
    // targets.
    EXPECT_EQ(entriesIn(dir.path()), 2u);
  }
}

TEST(AtomicWrite, AFolderTargetIsRefusedByName) {
  TempDir dir;
  std::filesystem::create_directory(dir.path() / "out.pdf");
  const auto refused = io::writeFileAtomically(dir.path() / "out.pdf", "x");
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(
      refused.description(),
      "The file \u201Cout.pdf\u201D couldn\u2019t be saved because a folder has that name; it was left as it is.");
  // The folder stays empty, so nothing was written into it under the target's name.
  EXPECT_TRUE(std::filesystem::is_empty(dir.path() / "out.pdf"));
}

// A link the user names is written through, dangling or not: the file it
// leads to is made, and the links stay.
TEST(AtomicWrite, WritesThroughDanglingLinks) {
  const struct {
    const char* name;
    std::vector<std::pair<std::string, std::string>> links;  // link, what it holds, in the order made
    std::string made;                                        // the file written, under the test folder
  } cases[] = {
      {"relative", {{"case.cml", "real.cml"}}, "real.cml"},
      {"into a subfolder", {{"case.cml", "sub/real.cml"}}, "sub/real.cml"},
      {"a chain", {{"case.cml", "middle.cml"}, {"middle.cml", "sub/../real.cml"}}, "real.cml"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    std::filesystem::create_directory(dir.path() / "sub");
    // The links are made relative and in the listed order, so a chain's first link points at one
    // that already exists.
    for (const auto& [link, to] : c.links) std::filesystem::create_symlink(to, dir.path() / link);
    // Under umask 027 the file made at the end of the link chain must come out 0640, like any new
    // file.
    const mode_t saved = ::umask(027);
    const io::Status written = io::writeFileAtomically(dir.path() / "case.cml", "new");
    ::umask(saved);
    ASSERT_TRUE(succeeded(written));
    EXPECT_EQ(readFile(dir.path() / c.made), "new");
    EXPECT_EQ(modeOf(dir.path() / c.made), 0640u);
    // Each link must still hold exactly the text it was made with, so the write replaced none of
    // them.
    for (const auto& [link, to] : c.links) EXPECT_EQ(std::filesystem::read_symlink(dir.path() / link), to);
  }
}

TEST(AtomicWrite, LinksThatLeadNowhereUsableFailAndChangeNothing) {
  TempDir dir;
  // Two links that point at each other can never resolve, and the write must report ELOOP.
  std::filesystem::create_symlink("loop-b", dir.path() / "loop-a");
  std::filesystem::create_symlink("loop-a", dir.path() / "loop-b");
  std::filesystem::create_symlink("missing/case.cml", dir.path() / "case.cml");
  const auto looped = io::writeFileAtomically(dir.path() / "loop-a", "x");
  ASSERT_FALSE(looped.ok());
  EXPECT_EQ(looped.code(), ELOOP);
  const auto noFolder = io::writeFileAtomically(dir.path() / "case.cml", "x");
  ASSERT_FALSE(noFolder.ok());
  EXPECT_EQ(noFolder.description(),
            "The file \u201Ccase.cml\u201D couldn\u2019t be saved because the folder \u201Cmissing\u201D doesn\u2019t "
            "exist.");
  for (const char* name : {"loop-a", "loop-b", "case.cml"})
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / name)) << name;
  // Three entries, the three links, show that nothing was made, not even a temporary file.
  EXPECT_EQ(entriesIn(dir.path()), 3u);
}

// A batch writes into a folder others may share: a link planted at a target's
// name would make it overwrite the file the link leads to, outside the folder.
TEST(AtomicBatch, NeverFollowsASymbolicLinkAtATarget) {
  for (const char* to : kPlantedLinkTargets) {
    SCOPED_TRACE(to);
    TempDir dir;
    // out holds case.pdf as a link to the planted target, and outside holds victim.pdf, which must
    // come through unchanged.
    const auto [out, outside] = plantLink(dir.path(), to);
    io::AtomicBatch batch;
    const auto refused = batch.stage(out / "case.pdf", "%PDF-");
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.code(), ELOOP);
    EXPECT_EQ(refused.description(),
              "The file \u201Ccase.pdf\u201D couldn\u2019t be saved because it is a symbolic link, which a batch never "
              "writes through; the link was left as it is.");
    // A refused target doesn't spoil the batch: another file in the same folder stages and commits
    // normally.
    ASSERT_TRUE(succeeded(batch.stage(out / "other.pdf", "%PDF-")));
    EXPECT_TRUE(batch.commit().empty());
    EXPECT_EQ(std::filesystem::read_symlink(out / "case.pdf"), to);
    EXPECT_EQ(readFile(outside / "victim.pdf"), "someone else's file");
    EXPECT_EQ(entriesIn(outside), 1u);
    // out must then hold only the untouched link and other.pdf.
    EXPECT_EQ(entriesIn(out), 2u);
  }
}

// A link planted between staging and commit is replaced, never written through.
TEST(AtomicBatch, ALinkPlantedAfterStagingIsReplacedNotFollowed) {
  for (const bool targetExisted : {false, true}) {
    SCOPED_TRACE(targetExisted ? "over an old file" : "a new file");
    TempDir dir;
    std::ofstream(dir.path() / "victim") << "someone else's file";
    const auto target = dir.path() / "case.pdf";
    if (targetExisted) std::ofstream(target) << "old";
    io::AtomicBatch batch;
    ASSERT_TRUE(succeeded(batch.stage(target, "new")));
    // The target is swapped for a link to victim after staging, so commit must put the new file in
    // place of the link instead of writing into victim.
    std::filesystem::remove(target);
    std::filesystem::create_symlink("victim", target);
    EXPECT_TRUE(batch.commit().empty());
    EXPECT_FALSE(std::filesystem::is_symlink(target));
    EXPECT_EQ(readFile(target), "new");
    EXPECT_EQ(readFile(dir.path() / "victim"), "someone else's file");
    // Two entries, target and victim, so no staged file remained after the commit.
    EXPECT_EQ(entriesIn(dir.path()), 2u);
  }
}

// A writer killed between giving its finished file a name and renaming it
// over the target leaves that file under the target's staging name; the next
// write of the target removes it, unless a live writer still holds it.
TEST(AtomicWrite, TheNextWriteRemovesAStagingFileLeftByAKilledWriter) {
  for (const bool batched : {false, true}) {
    SCOPED_TRACE(batched ? "batch" : "single");
    TempDir dir;
    const auto target = dir.path() / "case.pdf";
    // The name under which an earlier writer would have left its finished file for case.pdf.
    const auto left = dir.path() / ".case.pdf.tesk-new";
    std::ofstream(target) << "old";
    std::ofstream(left) << "finished but never put in place";
    if (batched) {
      io::AtomicBatch batch;
      ASSERT_TRUE(succeeded(batch.stage(target, "new")));
      EXPECT_TRUE(batch.commit().empty());
    } else {
      ASSERT_TRUE(succeeded(io::writeFileAtomically(target, "new")));
    }
    EXPECT_EQ(readFile(target), "new");
    // One entry means the leftover file was removed and the new write left no staging file of its
    // own.
    EXPECT_EQ(entriesIn(dir.path()), 1u);
  }
}

TEST(AtomicWrite, AStagingFileALiveWriterHoldsIsLeftAlone) {
  TempDir dir;
  const auto target = dir.path() / "case.pdf";
  const auto live = dir.path() / ".case.pdf.tesk-new";
  std::ofstream(target) << "old";
  std::ofstream(live) << "another writer's";
  // An exclusive flock held on the staging file stands for a writer that is still running; the
  // write must still succeed without removing that file.
  const int held = ::open(live.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  ASSERT_TRUE(succeeded(io::writeFileAtomically(target, "new")));
  ::close(held);
  EXPECT_EQ(readFile(target), "new");
  EXPECT_EQ(readFile(live), "another writer's");
  // Two entries: the target and the held staging file, untouched.
  EXPECT_EQ(entriesIn(dir.path()), 2u);
}

}  // namespace

namespace {

// A batch keeps its staged files open until its commit; one that runs out of
// descriptors names and closes them instead of failing the files after.
TEST(AtomicBatch, MoreFilesThanTheProcessMayHaveOpenAreAllPutInPlace) {
  TempDir dir;
  constexpr int kFiles = 300;
  // The lowered descriptor limit is applied only in a forked child, and the child reports through
  // its exit status; _exit skips the child's destructors, so its copy of dir doesn't delete the
  // folder the parent still reads.
  const pid_t child = ::fork();
  if (child == 0) {
    // Sixty-four descriptors against 300 staged files, so staging can succeed only if the batch
    // stops holding every staged file open.
    const rlimit few{64, 64};
    if (::setrlimit(RLIMIT_NOFILE, &few) != 0) ::_exit(2);
    io::AtomicBatch batch;
    for (int i = 0; i < kFiles; ++i)
      if (!batch.stage(dir.path() / (std::to_string(i) + ".pdf"), "pdf " + std::to_string(i)).ok()) ::_exit(3);
    ::_exit(batch.commit().empty() ? 0 : 4);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0) << "2: no limit set, 3: a file not staged, 4: not put in place";
  for (int i = 0; i < kFiles; ++i)
    EXPECT_EQ(readFile(dir.path() / (std::to_string(i) + ".pdf")), "pdf " + std::to_string(i));
  // Exactly 300 entries: every file is in place and no staging file was left.
  EXPECT_EQ(entriesIn(dir.path()), std::size_t{kFiles});
}

}  // namespace
