#include "FileIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace io {

namespace {

std::string quoted(const std::filesystem::path& path) { return "\u201C" + path.filename().string() + "\u201D"; }

std::string folderName(const std::filesystem::path& path) {
  std::filesystem::path folder = path.parent_path();
  if (folder.empty()) folder = std::filesystem::current_path();
  return "\u201C" + folder.filename().string() + "\u201D";
}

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
      return {code, "You don\u2019t have permission to save the file " + name + " in the folder " +
                        folderName(path) + "."};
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
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    result.error = readError(path, errno);
    return result;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    result.error = readError(path, errno);
    ::close(fd);
    return result;
  }
  // Devices and pipes could block or never end; a case file is a regular file.
  if (!S_ISREG(info.st_mode)) {
    result.error = readError(path, S_ISDIR(info.st_mode) ? EISDIR : EINVAL);
    ::close(fd);
    return result;
  }
  if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
    result.error = {0, "The file " + quoted(path) + " couldn\u2019t be opened because it is too large."};
    ::close(fd);
    return result;
  }
  std::string contents;
  contents.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[65536];
  while (true) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      result.error = readError(path, errno);
      ::close(fd);
      return result;
    }
    if (got == 0) break;
    if (contents.size() + static_cast<std::size_t>(got) > maxBytes) {
      result.error = {0, "The file " + quoted(path) + " couldn\u2019t be opened because it is too large."};
      ::close(fd);
      return result;
    }
    contents.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  result.contents = std::move(contents);
  return result;
}

std::optional<FileError> writeFileAtomically(const std::filesystem::path& requested, std::string_view contents) {
  std::filesystem::path target = requested;
  // Write through a symbolic link so the link stays and its file is replaced.
  std::error_code ec;
  if (std::filesystem::is_symlink(std::filesystem::symlink_status(requested, ec))) {
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(requested, ec);
    if (!ec) target = resolved;
  }

  struct stat existing {};
  const bool hasExisting = ::stat(target.c_str(), &existing) == 0;
  if (hasExisting && S_ISDIR(existing.st_mode)) return writeError(requested, EISDIR);

  const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
  std::string pattern = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) return writeError(requested, errno);
  const std::string temporary = pattern;

  const auto fail = [&](int code) {
    ::close(fd);
    ::unlink(temporary.c_str());
    return writeError(requested, code);
  };

  mode_t mode;
  if (hasExisting) {
    mode = existing.st_mode & 07777;
    // Keep the owner when we may (running as root, or the same owner).
    if (::fchown(fd, existing.st_uid, existing.st_gid) != 0) {
      // Not allowed to give the file away: it stays ours, which is what an
      // ordinary save does too.
    }
  } else {
    // Reading the umask sets it for a moment; threads writing at once (the
    // command line's batches) must not read each other's 0.
    static std::mutex umaskLock;
    const std::lock_guard<std::mutex> lock(umaskLock);
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  if (::fchmod(fd, mode) != 0) return fail(errno);
  if (!writeAll(fd, contents)) return fail(errno);
  if (::fsync(fd) != 0) return fail(errno);
  if (::close(fd) != 0) {
    const int code = errno;
    ::unlink(temporary.c_str());
    return writeError(requested, code);
  }
  if (::rename(temporary.c_str(), target.c_str()) != 0) {
    const int code = errno;
    ::unlink(temporary.c_str());
    return writeError(requested, code);
  }
  // Make the rename itself durable.
  const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return std::nullopt;
}

}  // namespace io
