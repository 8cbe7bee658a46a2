#pragma once

#include <string>

#include "base/Settings.h"
#include "WxSupport.h"
#include "updates/UpdateService.h"

namespace testing_support {

// A temporary settings folder whose "update-host" points at `host`, and
// services built from it as the program builds its own.
struct ServiceFixture {
  TempConfigHome home;
  tesk::Settings settings{tesk::Settings::user()};

  explicit ServiceFixture(const std::string& host, const wxString& channel = "", const wxString& skipped = "") {
    settings.write(tesk::Settings::updateHost, wxString::FromUTF8(host));
    if (!channel.empty()) {
      settings.write(tesk::Settings::updateChannel, channel);
    }
    if (!skipped.empty()) {
      settings.setSkippedVersions(skipped);
    }
  }

  Updates::UpdateService service(Updates::MacOSCode os = {12, 0}) const { return Updates::UpdateService(settings, os); }
};

}  // namespace testing_support
