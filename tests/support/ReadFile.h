// Tests read files back through the program's own whole-file reader, so a
// file a test cannot read fails that test instead of comparing as empty.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <string>

#include "io/FileIO.h"

namespace testsupport {

// Large enough for every file a test writes or reads (PDFs, fonts, fixtures).
inline constexpr std::size_t kMaxTestFileBytes = std::size_t{256} << 20;

// The file's bytes; an empty string after a failure of the calling test.
inline std::string readFile(const std::filesystem::path& path) {
  io::ReadFileResult read = io::readWholeFile(path, kMaxTestFileBytes);
  if (!read) {
    ADD_FAILURE() << path << ": " << read.status.description();
    return {};
  }
  return std::move(*read.contents);
}

}  // namespace testsupport
