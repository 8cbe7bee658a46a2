#pragma once

#include <vector>

#include <wx/datetime.h>
#include <wx/string.h>

namespace Updates {

// One entry of a product's "versions" in the update feed.
struct RemoteVersion {
  wxString code;
  wxString name;
  wxString description;
  wxDateTime date;  // invalid unless the feed's "date" reads as "%Y-%m-%d"
  wxString url;
  std::vector<wxString> osCodes;
  std::vector<wxString> channels;
};

struct RemoteProduct {
  wxString code;
  wxString name;
  std::vector<RemoteVersion> versions;
};

// The feed's products, in feed order.
using RemotePackage = std::vector<RemoteProduct>;

}  // namespace Updates
