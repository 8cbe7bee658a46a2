#pragma once
// Small helpers shared by the PDF layer's tests.

#include <string>
#include <string_view>

namespace testsupport {

std::string utf8(std::wstring_view text);
// A path in a per-run scratch folder.
std::string tempPath(const std::string& name);
// Runs a shell command (fixed by the test, never built from input) and
// returns its standard output; fails the test on a non-zero exit status.
std::string runCommand(const std::string& command);
std::string readFile(const std::string& path);

}  // namespace testsupport
