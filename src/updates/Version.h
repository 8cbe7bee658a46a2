#pragma once

#include <cstdint>
#include <string>

#include <wx/string.h>

namespace Updates {

// A dotted version number "major.minor.release.build" as the update feed writes it.
struct Version {
  std::int32_t major = 0;
  std::int32_t minor = 0;
  std::int32_t release = 0;
  std::int32_t build = 0;

  Version() = default;
  Version(std::int32_t majorPart, std::int32_t minorPart, std::int32_t releasePart, std::int32_t buildPart);

  // Reads "%d.%d.%d.%d"; components that are missing or unreadable stay 0.
  explicit Version(const wxString& code);

  // The running program's version, from the build's project version.
  static Version current();

  // "%02d.%02d.%02d.%04d": 12.3.18.627 shows as 12.03.18.0627.
  wxString toString() const;

  // True when all four components are equal, or when any component is smaller
  // than the same component of `other`. Deliberately component-wise: the feed
  // treats 13.0.0.0 <= 12.3.18.627 as true (0 < 3), so it is never offered.
  bool operator<=(const Version& other) const;

  bool operator==(const Version& other) const = default;
};

// The operating-system version the feed's "os-codes" are matched against, shown "%d.%d",
// with the system's name for the user.
struct MacOSCode {
  std::int32_t major = 0;
  std::int32_t minor = 0;
  // "Debian", "Ubuntu", "Fedora Linux": os-release's NAME without " GNU/Linux"; empty when unknown.
  std::string name = {};

  wxString toString() const;
  // What the user reads: "Debian 12.0"; "Linux 0.0" when the system does not name itself.
  wxString describe() const;

  // Major and minor of VERSION_ID in an os-release file: VERSION_ID="12" gives 12.0,
  // "22.04" gives 22.4. A missing file or key gives 0.0. NAME gives the name.
  static MacOSCode fromOsRelease(const std::string& path);

  // The running system: /etc/os-release, else /usr/lib/os-release.
  static MacOSCode running();
};

}  // namespace Updates
