#include "FileIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <system_error>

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

FileError readError(const std::filesystem::path& path, int code) {
  const std::string name = quoted(path);
  switch (code) {
    case ENOENT:
    case ENOTDIR:
      return {code, "The file " + name + " couldn\u2019t be opened because there is no such file."};
    case EACCES:
    case EPERM:
      return {code, "The file " + name + " couldn\u2019t be opened because you don\u2019t have permission to view it."};
    case EISDIR:
      return {code, "The file " + name + " couldn\u2019t be opened because it is a folder."};
    default:
      return {code, "The file " + name + " couldn\u2019t be opened (" + std::strerror(code) + ")."};
  }
}

FileError writeError(const std::filesystem::path& path, int code) {
  const std::string name = quoted(path);
  switch (code) {
    case EACCES:
    case EPERM:
    case EROFS:
      return {code,
              "You don\u2019t have permission to save the file " + name + " in the folder " + folderName(path) + "."};
    case ENOENT:
    case ENOTDIR:
      return {code, "The file " + name + " couldn\u2019t be saved because the folder " + folderName(path) +
                        " doesn\u2019t exist."};
    case ENOSPC:
    case EDQUOT:
      return {code, "The file " + name + " couldn\u2019t be saved because there isn\u2019t enough space."};
    default:
      return {code, "The file " + name + " couldn\u2019t be saved in the folder " + folderName(path) + " (" +
                        std::strerror(code) + ")."};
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
    result.error = readError(path, errno);
    return result;
  }
  const auto tooLarge = [&] {
    return FileError{0, "The file " + quoted(path) + " couldn\u2019t be opened because it is too large."};
  };
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) {
    result.error = readError(path, errno);
    return result;
  }
  // Devices and pipes could block or never end; a case file is a regular file.
  if (!S_ISREG(info.st_mode)) {
    result.error = readError(path, S_ISDIR(info.st_mode) ? EISDIR : EINVAL);
    return result;
  }
  if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
    result.error = tooLarge();
    return result;
  }
  std::string contents;
  contents.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[65536];
  while (true) {
    const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      result.error = readError(path, errno);
      return result;
    }
    if (got == 0) break;
    // The file may have grown since fstat.
    if (contents.size() + static_cast<std::size_t>(got) > maxBytes) {
      result.error = tooLarge();
      return result;
    }
    contents.append(buffer, static_cast<std::size_t>(got));
  }
  result.contents = std::move(contents);
  return result;
}

// A file written in full beside its target, not yet in its place.
struct AtomicBatch::Staged {
  std::filesystem::path requested;  // as the caller named it, for messages
  std::filesystem::path target;     // a symbolic link's file
  std::string temporary;
};

namespace {

using StagedFile = AtomicBatch::Staged;

// Writes contents to a temporary file in the target's folder with the
// target's permissions (and owner, where allowed), synced to disk when asked.
// On failure nothing is left behind.
std::optional<FileError> stageFile(const std::filesystem::path& requested, std::string_view contents, bool sync,
                                   StagedFile& staged) {
  // A bare name is saved in the working folder; when that folder is gone
  // there is nowhere to save it and no folder name to show.
  std::error_code ec;
  if (requested.parent_path().empty() && std::filesystem::current_path(ec).empty())
    return FileError{ec.value(), "The file " + quoted(requested) +
                                     " couldn\u2019t be saved because the current folder is no longer available."};
  std::filesystem::path target = requested;
  // Write through a symbolic link so the link stays and its file is replaced.
  if (std::filesystem::is_symlink(std::filesystem::symlink_status(requested, ec))) {
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(requested, ec);
    if (!ec) target = resolved;
  }

  struct stat existing {};
  const bool hasExisting = ::stat(target.c_str(), &existing) == 0;
  if (hasExisting && S_ISDIR(existing.st_mode)) return writeError(requested, EISDIR);

  const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
  std::string temporary = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
  FileDescriptor fd(::mkstemp(temporary.data()));
  if (!fd) return writeError(requested, errno);

  // Every failure from here on closes the descriptor (its guard) and removes
  // the temporary file, so nothing is left behind.
  const auto fail = [&](int code) {
    fd.close();
    ::unlink(temporary.c_str());
    return writeError(requested, code);
  };

  mode_t mode;
  if (hasExisting) {
    mode = existing.st_mode & 07777;
    // Keep the owner when we may (running as root, or the same owner).
    if (::fchown(fd.get(), existing.st_uid, existing.st_gid) != 0) {
      // Not allowed to give the file away: it stays ours, which is what an
      // ordinary save does too.
    }
  } else {
    mode = 0666 & ~currentUmask();
  }
  if (::fchmod(fd.get(), mode) != 0) return fail(errno);
  if (!writeAll(fd.get(), contents)) return fail(errno);
  if (sync && ::fsync(fd.get()) != 0) return fail(errno);
  if (const int code = fd.close(); code != 0) return fail(code);
  staged = StagedFile{requested, std::move(target), std::move(temporary)};
  return std::nullopt;
}

std::filesystem::path folderOf(const std::filesystem::path& target) {
  return target.parent_path().empty() ? "." : target.parent_path();
}

// Puts a staged (and synced) file in its target's place.
std::optional<FileError> replaceTarget(const StagedFile& staged) {
  if (::rename(staged.temporary.c_str(), staged.target.c_str()) != 0) {
    const int code = errno;
    ::unlink(staged.temporary.c_str());
    return writeError(staged.requested, code);
  }
  return std::nullopt;
}

}  // namespace

std::optional<FileError> syncFolder(const std::filesystem::path& folder) {
  const FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir || ::fsync(dir.get()) != 0) return writeError(folder, errno);
  return std::nullopt;
}

std::optional<FileError> writeFileAtomically(const std::filesystem::path& requested, std::string_view contents) {
  StagedFile staged;
  if (auto failed = stageFile(requested, contents, true, staged)) return failed;
  if (auto failed = replaceTarget(staged)) return failed;
  // Make the rename itself durable; the file is in place either way, so a
  // folder that cannot be synced is not a failed save.
  syncFolder(folderOf(staged.target));
  return std::nullopt;
}

AtomicBatch::AtomicBatch() = default;

AtomicBatch::~AtomicBatch() {
  for (const Staged& file : staged_) ::unlink(file.temporary.c_str());
}

std::optional<FileError> AtomicBatch::stage(const std::filesystem::path& path, std::string_view contents) {
  Staged file;
  if (auto failed = stageFile(path, contents, false, file)) return failed;
  const std::lock_guard<std::mutex> lock(mutex_);
  staged_.push_back(std::move(file));
  return std::nullopt;
}

std::vector<std::pair<std::filesystem::path, FileError>> AtomicBatch::commit() {
  std::vector<std::pair<std::filesystem::path, FileError>> failures;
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
  for (const std::filesystem::path& folder : folders) {
    const FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir || ::syncfs(dir.get()) != 0) {
      const int code = errno;
      // Unsynced data must not replace anything: every file of the batch fails.
      for (const Staged& file : files) {
        ::unlink(file.temporary.c_str());
        failures.emplace_back(file.requested, writeError(file.requested, code));
      }
      return failures;
    }
  }
  for (const Staged& file : files) {
    if (auto failed = replaceTarget(file)) failures.emplace_back(file.requested, *failed);
  }
  for (const std::filesystem::path& folder : folders) {
    if (auto failed = syncFolder(folder)) failures.emplace_back(folder, *failed);
  }
  return failures;
}

}  // namespace io
