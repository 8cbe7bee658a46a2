// Feeds come from the network: whatever bytes arrive, reading, parsing and
// picking an update must neither crash nor misbehave.
#include <cstddef>
#include <cstdint>
#include <string>

#include <wx/init.h>
#include <wx/log.h>

#include "updates/UpdateService.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static wxInitializer library;
  wxLog::EnableLogging(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Updates::UpdateService service{Updates::UpdateService::SettingsLater{}};
  nlohmann::json json;
  Updates::RemotePackage package;
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (service.readJson(text, json) && service.parseJson(json, package)) {
    service.selectUpdate(package, size % 2 == 0);
    for (const auto& product : package) {
      for (const auto& version : product.versions) {
        (void)Updates::Version(version.code).toString();
      }
    }
  }
  return 0;
}
