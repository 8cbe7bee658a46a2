#include "io/FileIO.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <random>
#include <system_error>
#include <thread>

namespace io {

namespace {

// The process's umask. Linux reports it in /proc; elsewhere it can only be read
// by setting it for a moment, which threads writing at once (the command
// line's batches) must not see, and which files other threads create in that
// moment would take.
mode_t currentUmask() {
  if (const ReadFileResult status = readWholeFile("/proc/self/status", 1 << 16)) {
    const std::string& text = *status.contents;
    const std::size_t at = text.find("\nUmask:");
    if (at != std::string::npos) {
      char* end = nullptr;
      const unsigned long mask = std::strtoul(text.c_str() + at + 8, &end, 8);
      if (end != text.c_str() + at + 8 && mask <= 0777) return static_cast<mode_t>(mask);
    }
  }
  static std::mutex umaskLock;
  const std::lock_guard<std::mutex> lock(umaskLock);
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

std::string quoted(const std::filesystem::path& path) { return "\u201C" + path.filename().string() + "\u201D"; }

std::string folderName(const std::filesystem::path& path) {
  std::filesystem::path folder = path.parent_path();
  // The working folder; the non-throwing call keeps the writer free of
  // exceptions when that folder has gone away meanwhile.
  std::error_code ec;
  if (folder.empty()) folder = std::filesystem::current_path(ec);
  if (ec) folder = ".";
  return "\u201C" + folder.filename().string() + "\u201D";
}

// Owns one open descriptor and closes it on every way out of a function.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  // Closes now, for a caller that must know whether the close succeeded (a
  // written file's last data can fail there): 0, or the errno of the failure.
  int close() {
    const int fd = fd_;
    fd_ = -1;
    return fd >= 0 && ::close(fd) != 0 ? errno : 0;
  }

 private:
  int fd_;
};

Status readError(const std::filesystem::path& path, int code) {
  const std::string name = quoted(path);
  switch (code) {
    case ENOENT:
    case ENOTDIR:
      return Status::error(code, "The file " + name + " couldn\u2019t be opened because there is no such file.");
    case EACCES:
    case EPERM:
      return Status::error(
          code, "The file " + name + " couldn\u2019t be opened because you don\u2019t have permission to view it.");
    case EISDIR:
      return Status::error(code, "The file " + name + " couldn\u2019t be opened because it is a folder.");
    default:
      return Status::error(code, "The file " + name + " couldn\u2019t be opened (" + std::strerror(code) + ").");
  }
}

// `path` names the file; the folder named is `in`'s, when given (the folder of
// the file a symbolic link leads to).
Status writeError(const std::filesystem::path& path, int code, const std::filesystem::path& in = {}) {
  const std::string name = quoted(path);
  const std::string folder = folderName(in.empty() ? path : in);
  switch (code) {
    case EACCES:
    case EPERM:
    case EROFS:
      return Status::error(
          code, "You don\u2019t have permission to save the file " + name + " in the folder " + folder + ".");
    case ENOENT:
    case ENOTDIR:
      return Status::error(
          code, "The file " + name + " couldn\u2019t be saved because the folder " + folder + " doesn\u2019t exist.");
    case ENOSPC:
    case EDQUOT:
      return Status::error(code, "The file " + name + " couldn\u2019t be saved because there isn\u2019t enough space.");
    default:
      return Status::error(code, "The file " + name + " couldn\u2019t be saved in the folder " + folder + " (" +
                                     std::strerror(code) + ").");
  }
}

bool writeAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t written = ::write(fd, data.data(), data.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

ReadFileResult readWholeFile(const std::filesystem::path& path, std::size_t maxBytes) {
  ReadFileResult result;
  const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (!fd) {
    result.status = readError(path, errno);
    return result;
  }
  const auto tooLarge = [&] {
    return Status::error(0, "The file " + quoted(path) + " couldn\u2019t be opened because it is too large.");
  };
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) {
    result.status = readError(path, errno);
    return result;
  }
  // Devices and pipes could block or never end; a case file is a regular file.
  if (!S_ISREG(info.st_mode)) {
    result.status = readError(path, S_ISDIR(info.st_mode) ? EISDIR : EINVAL);
    return result;
  }
  if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
    result.status = tooLarge();
    return result;
  }
  std::string contents;
  contents.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[65536];
  while (true) {
    const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      result.status = readError(path, errno);
      return result;
    }
    if (got == 0) break;
    // The file may have grown since fstat.
    if (contents.size() + static_cast<std::size_t>(got) > maxBytes) {
      result.status = tooLarge();
      return result;
    }
    contents.append(buffer, static_cast<std::size_t>(got));
  }
  result.contents = std::move(contents);
  return result;
}

// A file written in full beside its target, not yet in its place. It stays
// open (and locked) until it is in place: an anonymous file exists only
// through that descriptor, so a killed process leaves nothing of it.
struct AtomicBatch::Staged {
  std::filesystem::path requested;  // as the caller named it, for messages
  std::filesystem::path target;     // where it goes (a symbolic link's file, for single writes)
  int fd = -1;
  std::string temporary;  // its name in the target's folder; empty while it has none
  bool replaces = false;  // the target existed when the file was staged
};

namespace {

using StagedFile = AtomicBatch::Staged;

// Closes a staged file and removes any name it has; an anonymous one vanishes.
void discard(StagedFile& staged) {
  if (!staged.temporary.empty()) ::unlink(staged.temporary.c_str());
  staged.temporary.clear();
  if (staged.fd >= 0) ::close(staged.fd);
  staged.fd = -1;
}

std::filesystem::path folderOf(const std::filesystem::path& target) {
  return target.parent_path().empty() ? "." : target.parent_path();
}

// What an existing target is, when it is not a regular file.
Status refuseUnlessRegular(const std::filesystem::path& requested, mode_t mode) {
  if (S_ISREG(mode)) return Status();
  if (S_ISDIR(mode))
    return Status::error(EISDIR, "The file " + quoted(requested) +
                                     " couldn\u2019t be saved because a folder has that name; it was left as it is.");
  const char* kind = S_ISCHR(mode) || S_ISBLK(mode) ? "a device"
                     : S_ISFIFO(mode)               ? "a pipe (FIFO)"
                     : S_ISSOCK(mode)               ? "a socket"
                                                    : "not a file";
  return Status::error(EINVAL, "The file " + quoted(requested) + " couldn\u2019t be saved because it is " + kind +
                                   ", not a regular file; it was left as it is.");
}

// The file that opening `path` would reach through symbolic links at its last
// component, which need not exist: a dangling link is written through too.
// Nothing when the links go round in a loop (or further than the kernel follows).
std::optional<std::filesystem::path> endOfLinks(const std::filesystem::path& path) {
  std::filesystem::path at = path;
  for (int hop = 0; hop <= 40; ++hop) {
    struct stat info {};
    if (::lstat(at.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return at;
    std::error_code ec;
    const std::filesystem::path next = std::filesystem::read_symlink(at, ec);
    if (ec) return at;
    at = next.is_absolute() ? next : at.parent_path() / next;
  }
  return std::nullopt;
}

// The names a staged file takes beside its target. The fixed one lets the next
// write of the same target find and remove what a killed process left; the
// random ones serve while another process holds the fixed one. Long names are
// shortened so that the temporary name stays within the file system's limit.
std::string stagingPrefix(const std::filesystem::path& target) {
  std::string name = target.filename().string();
  if (name.size() > 200) name.resize(200);
  return (folderOf(target) / ("." + name)).string();
}

std::string fixedStagingName(const std::filesystem::path& target) { return stagingPrefix(target) + ".tesk-new"; }

std::string randomStagingName(const std::filesystem::path& target) {
  static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  thread_local std::mt19937_64 random{std::random_device{}()};
  std::string name = stagingPrefix(target) + ".";
  for (int i = 0; i < 6; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
  return name;
}

// Removes a staging file left by a process that died before putting it in
// place: one that no live writer holds locked. A writer locks its file before
// writing anything, so an empty unlocked one may be a newborn whose writer is
// about to lock it, and is left alone. Returns whether the name is free.
bool removeIfAbandoned(const std::string& name) {
  const FileDescriptor fd(::open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!fd) return errno == ENOENT;
  struct stat opened {};
  if (::fstat(fd.get(), &opened) != 0 || !S_ISREG(opened.st_mode)) return false;
  if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) return false;  // a live writer's, or no locks here
  if (::fstat(fd.get(), &opened) != 0 || opened.st_size == 0) return false;
  // The name must still be the file we locked, not a newer writer's.
  struct stat named {};
  if (::lstat(name.c_str(), &named) != 0 || named.st_dev != opened.st_dev || named.st_ino != opened.st_ino)
    return false;
  return ::unlink(name.c_str()) == 0;
}

std::atomic<bool> namedStagingForced{false};

// Whether files can be staged without a name: the kernel makes O_TMPFILE
// files, and /proc (or root's AT_EMPTY_PATH) lets one be linked into place.
bool canLinkAnonymousFiles() {
  static const bool can = ::access("/proc/self/fd", X_OK) == 0 || ::geteuid() == 0;
  return can;
}

// Gives an anonymous file the name `dest`; fails with EEXIST when it is taken.
int linkAnonymous(int fd, const char* dest) {
  const std::string proc = "/proc/self/fd/" + std::to_string(fd);
  if (::linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, dest, AT_SYMLINK_FOLLOW) == 0) return 0;
  const int code = errno;
  if (code == ENOENT && ::access("/proc/self/fd", X_OK) != 0 && ::linkat(fd, "", AT_FDCWD, dest, AT_EMPTY_PATH) == 0)
    return 0;
  return code;
}

// Names an anonymous staged file beside its target, for a rename over it.
Status nameAnonymous(StagedFile& staged) {
  std::string name = fixedStagingName(staged.target);
  int code = linkAnonymous(staged.fd, name.c_str());
  if (code == EEXIST && removeIfAbandoned(name)) code = linkAnonymous(staged.fd, name.c_str());
  for (int attempt = 0; code == EEXIST && attempt < 100; ++attempt) {
    name = randomStagingName(staged.target);
    code = linkAnonymous(staged.fd, name.c_str());
  }
  if (code != 0) return writeError(staged.requested, code, staged.target);
  staged.temporary = std::move(name);
  return Status();
}

// Locks a staging file just made: until it holds contents only its writer
// touches it, so the lock is taken at once unless a clean-up is looking at it
// for a moment. Where locks are not kept it is simply not taken.
void lockNewborn(int fd) {
  for (int attempt = 0; attempt < 2000; ++attempt) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// Creates a named staging file, where the file system has no anonymous ones:
// the fixed name, else (held by a live writer, or shared by a longer target
// name) a random one. Sets errno on failure.
int createNamed(const std::filesystem::path& target, std::string& name) {
  name = fixedStagingName(target);
  const auto create = [&] { return ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600); };
  int fd = create();
  // errno is kept where it is made: the clean-up in between sets its own.
  int code = errno;
  if (fd < 0 && code == EEXIST && removeIfAbandoned(name)) {
    fd = create();
    code = errno;
  }
  if (fd < 0 && code == EEXIST) {
    name = stagingPrefix(target) + ".XXXXXX";
    fd = ::mkostemp(name.data(), O_CLOEXEC);
    code = errno;
  }
  if (fd < 0) {
    errno = code;
    return -1;
  }
  lockNewborn(fd);
  return fd;
}

// Writes contents to a file in the target's folder with the target's
// permissions (and owner, where allowed), synced to disk when asked: an
// anonymous file where the file system has them, else a hidden named one.
// Single writes follow a symbolic link at the target (the link stays and its
// file is replaced, or made when it does not exist); a batch never follows
// one. Any existing target that is not a regular file is refused. On failure
// nothing is left behind.
Status stageFile(const std::filesystem::path& requested, std::string_view contents, bool sync, bool followLinks,
                 StagedFile& staged) {
  // A bare name is saved in the working folder; when that folder is gone
  // there is nowhere to save it and no folder name to show.
  std::error_code ec;
  if (requested.parent_path().empty() && std::filesystem::current_path(ec).empty())
    return Status::error(ec.value(), "The file " + quoted(requested) +
                                         " couldn\u2019t be saved because the current folder is no longer available.");
  struct stat existing {};
  bool hasExisting = false;
  std::filesystem::path target = requested;
  if (followLinks) {
    // What opening the name would reach, so that /dev/stdout and the like
    // show what they are; a dangling link reaches nothing yet.
    hasExisting = ::stat(requested.c_str(), &existing) == 0;
    const bool looped = !hasExisting && errno == ELOOP;
    const std::optional<std::filesystem::path> end = endOfLinks(requested);
    if (!end || looped) return writeError(requested, ELOOP);
    target = *end;
  } else {
    hasExisting = ::lstat(requested.c_str(), &existing) == 0;
    if (hasExisting && S_ISLNK(existing.st_mode))
      return Status::error(ELOOP, "The file " + quoted(requested) +
                                      " couldn\u2019t be saved because it is a symbolic link, which a batch never "
                                      "writes through; the link was left as it is.");
  }
  if (hasExisting) {
    if (Status refused = refuseUnlessRegular(requested, existing.st_mode); !refused.ok()) return refused;
  }

  const std::filesystem::path folder = folderOf(target);
  std::string temporary;
  int opened = -1;
  const bool anonymous = canLinkAnonymousFiles() && !namedStagingForced;
  if (anonymous) opened = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  // File systems without anonymous files (and older kernels, which take the
  // flag for O_DIRECTORY) get a named one.
  if (opened < 0 && (!anonymous || errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL))
    opened = createNamed(target, temporary);
  if (opened < 0) return writeError(requested, errno, target);
  staged = StagedFile{requested, std::move(target), opened, std::move(temporary), hasExisting};

  // Every failure from here on closes the file and removes any name it has,
  // so nothing is left behind.
  const auto fail = [&](int code) {
    discard(staged);
    return writeError(requested, code, staged.target);
  };
  // The lock tells a later writer of the same target that this staging file
  // is alive; where locks are not kept it is simply not taken.
  ::flock(staged.fd, LOCK_EX | LOCK_NB);

  mode_t mode;
  if (hasExisting) {
    mode = existing.st_mode & 07777;
    // Keep the owner when we may (running as root, or the same owner).
    if (::fchown(staged.fd, existing.st_uid, existing.st_gid) != 0) {
      // Not allowed to give the file away: it stays ours, which is what an
      // ordinary save does too.
    }
  } else {
    mode = 0666 & ~currentUmask();
  }
  if (::fchmod(staged.fd, mode) != 0) return fail(errno);
  if (!writeAll(staged.fd, contents)) return fail(errno);
  if (sync && ::fsync(staged.fd) != 0) return fail(errno);
  return Status();
}

// Puts a staged (and synced) file in its target's place and closes it. A new
// target is made by linking the anonymous file to its name; an existing one is
// replaced by a rename, which needs the file to have a name first.
Status replaceTarget(StagedFile& staged) {
  Status failed;
  if (staged.temporary.empty()) {
    const int code = staged.replaces ? EEXIST : linkAnonymous(staged.fd, staged.target.c_str());
    if (code == 0) {
      discard(staged);
      return Status();
    }
    if (code != EEXIST) failed = writeError(staged.requested, code, staged.target);
    if (failed.ok()) failed = nameAnonymous(staged);
  }
  if (failed.ok() && ::rename(staged.temporary.c_str(), staged.target.c_str()) == 0) staged.temporary.clear();
  if (failed.ok() && !staged.temporary.empty()) failed = writeError(staged.requested, errno, staged.target);
  discard(staged);
  return failed;
}

// Gives a staged file that is about to be closed a random hidden name. Closing
// drops its lock, and a file under the fixed name without a lock is what a
// later writer of the same target takes for a killed writer's and removes; no
// one removes a random name.
Status nameForClosing(StagedFile& staged) {
  const std::string fixed = fixedStagingName(staged.target);
  if (!staged.temporary.empty() && staged.temporary != fixed) return Status();
  int code = EEXIST;
  for (int attempt = 0; code == EEXIST && attempt < 100; ++attempt) {
    std::string name = randomStagingName(staged.target);
    if (staged.temporary.empty()) {
      code = linkAnonymous(staged.fd, name.c_str());
    } else {
      // No descriptor may be left for a placeholder: move the name only
      // where nothing has it.
      code = ::renameat2(AT_FDCWD, fixed.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) == 0 ? 0 : errno;
      if (code == EINVAL || code == ENOSYS) {
        struct stat taken {};
        code = ::lstat(name.c_str(), &taken) == 0 ? EEXIST : ::rename(fixed.c_str(), name.c_str()) == 0 ? 0 : errno;
      }
    }
    if (code == 0) staged.temporary = std::move(name);
  }
  return code == 0 ? Status() : writeError(staged.requested, code, staged.target);
}

// Gives staged files their hidden names and closes them, for a process out of
// descriptors. Whether any was closed.
bool nameAndClose(std::vector<StagedFile>& files) {
  bool closed = false;
  for (StagedFile& file : files) {
    if (file.fd < 0 || !nameForClosing(file).ok()) continue;
    ::close(file.fd);
    file.fd = -1;
    closed = true;
  }
  return closed;
}

}  // namespace

void forceNamedStaging(bool named) { namedStagingForced = named; }

Status syncFolder(const std::filesystem::path& folder) {
  const FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir || ::fsync(dir.get()) != 0) return writeError(folder, errno);
  return Status();
}

Status writeFileAtomically(const std::filesystem::path& requested, std::string_view contents) {
  StagedFile staged;
  if (Status failed = stageFile(requested, contents, true, true, staged); !failed.ok()) return failed;
  const std::filesystem::path folder = folderOf(staged.target);
  if (Status failed = replaceTarget(staged); !failed.ok()) return failed;
  // Make the new name durable; the file is in place either way, so a folder
  // that cannot be synced is not a failed save.
  syncFolder(folder).ignoreError();
  return Status();
}

AtomicBatch::AtomicBatch() {
  // Every staged file stays open until its commit: allow as many open files
  // as the system lets this process have.
  struct rlimit limit {};
  if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &limit);
  }
}

AtomicBatch::~AtomicBatch() {
  for (Staged& file : staged_) discard(file);
}

Status AtomicBatch::stage(const std::filesystem::path& path, std::string_view contents) {
  Staged file;
  Status failed = stageFile(path, contents, false, false, file);
  if ((failed.code() == EMFILE || failed.code() == ENFILE) && closeStaged())
    failed = stageFile(path, contents, false, false, file);
  if (!failed.ok()) return failed;
  const std::lock_guard<std::mutex> lock(mutex_);
  staged_.push_back(std::move(file));
  return Status();
}

bool AtomicBatch::closeStaged() {
  const std::lock_guard<std::mutex> lock(mutex_);
  return nameAndClose(staged_);
}

std::vector<std::pair<std::filesystem::path, Status>> AtomicBatch::commit() {
  std::vector<std::pair<std::filesystem::path, Status>> failures;
  std::vector<Staged> files;
  {
    // Files staged from now on wait for the next commit.
    const std::lock_guard<std::mutex> lock(mutex_);
    files.swap(staged_);
  }
  if (files.empty()) return failures;
  // One sync of each file system makes every staged file's data durable
  // before any of them replaces its target.
  std::vector<std::filesystem::path> folders;
  for (const Staged& file : files) {
    const std::filesystem::path folder = folderOf(file.target);
    if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
  }
  const auto openFolder = [&](const std::filesystem::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Every descriptor may hold a staged file: name and close them.
    if (fd < 0 && (errno == EMFILE || errno == ENFILE) && nameAndClose(files))
      fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return fd;
  };
  for (const std::filesystem::path& folder : folders) {
    const FileDescriptor dir(openFolder(folder));
    if (!dir || ::syncfs(dir.get()) != 0) {
      const int code = errno;
      // Unsynced data must not replace anything: every file of the batch fails.
      for (Staged& file : files) {
        discard(file);
        failures.emplace_back(file.requested, writeError(file.requested, code, file.target));
      }
      return failures;
    }
  }
  for (Staged& file : files) {
    if (Status failed = replaceTarget(file); !failed.ok()) failures.emplace_back(file.requested, std::move(failed));
  }
  for (const std::filesystem::path& folder : folders) {
    if (Status failed = syncFolder(folder); !failed.ok()) failures.emplace_back(folder, std::move(failed));
  }
  return failures;
}

}  // namespace io
