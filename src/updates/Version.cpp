#include "updates/Version.h"

#include <cctype>
#include <limits>
#include <sstream>

#include "io/FileIO.h"

#include "base/ProductVersion.h"

namespace Updates {

namespace {

// One "%d" conversion: optional leading white space, optional sign, at least one
// digit. Out-of-range values are clamped instead of wrapping.
bool scanInt(const char*& p, std::int32_t& out) {
  const char* s = p;
  while (std::isspace(static_cast<unsigned char>(*s))) {
    ++s;
  }
  bool negative = false;
  if (*s == '+' || *s == '-') {
    negative = *s == '-';
    ++s;
  }
  if (!std::isdigit(static_cast<unsigned char>(*s))) {
    return false;
  }
  const std::int64_t limit = negative ? -static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::min())
                                      : std::numeric_limits<std::int32_t>::max();
  std::int64_t value = 0;
  while (std::isdigit(static_cast<unsigned char>(*s))) {
    if (value <= limit) {
      value = value * 10 + (*s - '0');
    }
    ++s;
  }
  if (value > limit) {
    value = limit;
  }
  out = static_cast<std::int32_t>(negative ? -value : value);
  p = s;
  return true;
}

// Reads up to `count` dot-separated integers the way sscanf reads "%d.%d...":
// it stops at the first piece that does not match and leaves the rest alone.
void scanDotted(const std::string& text, std::int32_t* parts[], int count) {
  const char* p = text.c_str();
  for (int i = 0; i < count; ++i) {
    if (i > 0) {
      if (*p != '.') {
        return;
      }
      ++p;
    }
    if (!scanInt(p, *parts[i])) {
      return;
    }
  }
}

}  // namespace

Version::Version(std::int32_t majorPart, std::int32_t minorPart, std::int32_t releasePart, std::int32_t buildPart)
    : major{majorPart}, minor{minorPart}, release{releasePart}, build{buildPart} {}

Version::Version(const wxString& code) {
  std::int32_t* parts[] = {&major, &minor, &release, &build};
  scanDotted(std::string(code.utf8_str()), parts, 4);
}

Version Version::current() {
  return Version(tesk::kVersionMajor, tesk::kVersionMinor, tesk::kVersionRelease, tesk::kVersionBuild);
}

wxString Version::toString() const { return wxString::Format("%02d.%02d.%02d.%04d", major, minor, release, build); }

bool Version::operator<=(const Version& other) const {
  if (*this == other) {
    return true;
  }
  return major < other.major || minor < other.minor || release < other.release || build < other.build;
}

wxString MacOSCode::toString() const { return wxString::Format("%d.%d", major, minor); }

wxString MacOSCode::describe() const {
  return (name.empty() ? wxString("Linux") : wxString::FromUTF8(name)) + " " + toString();
}

namespace {

// os-release is a few hundred bytes.
constexpr std::size_t kMaxOsReleaseBytes = 64 * 1024;

// A value as os-release writes it: shell quoting with " or ', usually around the whole value.
std::string unquoted(std::string value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  return value;
}

MacOSCode codeFromOsRelease(const std::string& text) {
  MacOSCode code;
  std::istringstream in(text);
  std::string line;
  bool versionSeen = false;
  while (std::getline(in, line)) {
    static const std::string versionKey = "VERSION_ID=";
    static const std::string nameKey = "NAME=";
    if (!versionSeen && line.compare(0, versionKey.size(), versionKey) == 0) {
      std::int32_t* parts[] = {&code.major, &code.minor};
      scanDotted(unquoted(line.substr(versionKey.size())), parts, 2);
      versionSeen = true;
    } else if (code.name.empty() && line.compare(0, nameKey.size(), nameKey) == 0) {
      code.name = unquoted(line.substr(nameKey.size()));
      // Debian calls itself "Debian GNU/Linux"; the user knows it as Debian.
      static const std::string gnuLinux = " GNU/Linux";
      if (code.name.size() > gnuLinux.size() &&
          code.name.compare(code.name.size() - gnuLinux.size(), gnuLinux.size(), gnuLinux) == 0) {
        code.name.resize(code.name.size() - gnuLinux.size());
      }
    }
  }
  return code;
}

}  // namespace

MacOSCode MacOSCode::fromOsRelease(const std::string& path) {
  return codeFromOsRelease(io::readWholeFile(path, kMaxOsReleaseBytes).contents.value_or(std::string()));
}

MacOSCode MacOSCode::running() {
  for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
    if (const io::ReadFileResult file = io::readWholeFile(path, kMaxOsReleaseBytes)) {
      return codeFromOsRelease(*file.contents);
    }
  }
  return {};
}

}  // namespace Updates
