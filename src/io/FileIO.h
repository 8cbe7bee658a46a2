// The one whole-file reader and the one atomic whole-file writer of the program
// (case files, worksheet PDFs, saved copies), with failures as values whose
// description is fit to show the user.
#pragma once

#include <cstddef>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "io/Status.h"

namespace io {

// The contents, or nothing and why (a file too large has code 0).
struct [[nodiscard]] ReadFileResult {
  std::optional<std::string> contents;
  Status status;
  explicit operator bool() const { return contents.has_value(); }
};

// Reads the whole file; refuses anything but a regular file and anything
// larger than maxBytes.
[[nodiscard]] ReadFileResult readWholeFile(const std::filesystem::path& path, std::size_t maxBytes);

// Writes contents to a file without a name (O_TMPFILE) in the target's
// folder, flushes it to disk and only then puts it in place: linked to the
// target's name when there is no target, else given a hidden name beside it
// and renamed over it. The target is either the old file or the new one,
// never a mix, and a process killed while writing leaves nothing behind (only
// a kill between that link and the rename can leave the finished file under
// its hidden name, which the next write of the same target removes). File
// systems without anonymous files get a hidden named file from the start.
// An existing target keeps its permission bits (and owner, where allowed); a
// symbolic link is written through, a dangling one too (the file it names is
// made). An existing target that is not a regular file (a folder, device,
// pipe or socket) is refused and left as it is. On failure nothing is left
// behind and the old file is untouched.
[[nodiscard]] Status writeFileAtomically(const std::filesystem::path& path, std::string_view contents);

// Stages every file under a hidden name, as on file systems without anonymous
// files (FAT and exFAT, NFS, SMB, most FUSE mounts), on any disk: for tests of
// that path where the disk at hand has anonymous files.
void forceNamedStaging(bool named);

// Makes the names in a folder (new and renamed files) durable.
[[nodiscard]] Status syncFolder(const std::filesystem::path& folder);

// Many files replaced as writeFileAtomically replaces one, with one wait for
// the disk for all of them instead of two for each: stage() writes each file
// beside its target (from any thread) and keeps it open, unnamed (when the
// process runs out of descriptors, under a random hidden name), until commit()
// syncs the file systems once, then puts every file staged so far in
// its place and syncs the folders. A batch may be committed many times. Files
// staged but never committed vanish. A batch never follows a symbolic link at
// a target's name: stage() refuses such a target, as it refuses any existing
// target that is not a regular file.
class AtomicBatch {
 public:
  AtomicBatch();
  ~AtomicBatch();
  AtomicBatch(const AtomicBatch&) = delete;
  AtomicBatch& operator=(const AtomicBatch&) = delete;

  [[nodiscard]] Status stage(const std::filesystem::path& path, std::string_view contents);
  // The files (or folders) that failed, with why; empty when all are in place.
  [[nodiscard]] std::vector<std::pair<std::filesystem::path, Status>> commit();

  struct Staged;  // one file written beside its target

 private:
  // Out of file descriptors: gives the staged files random hidden names
  // (which no later writer takes for a killed one's) and closes them, so that
  // staging can go on. Whether any was closed.
  bool closeStaged();

  std::mutex mutex_;
  std::vector<Staged> staged_;
};

}  // namespace io
