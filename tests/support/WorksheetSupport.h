#pragma once
// Recorded alerts and small case records for the engine's and the form's tests.

#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "worksheet/AlertSink.h"
#include "worksheet/CaseRecord.h"
#include "worksheet/Schedule.h"

namespace worksheet::test {

struct RecordedAlert {
  std::string title, message, button;
  bool operator==(const RecordedAlert&) const = default;
};

class RecordingAlerts : public AlertSink {
 public:
  void showAlert(const std::string& title, const std::string& message, const std::string& button) override {
    alerts.push_back({title, message, button});
  }
  std::vector<RecordedAlert> alerts;
};

inline CaseRecord makeRecord(std::initializer_list<std::pair<Field, const char*>> texts, int custody = kCustodyShared) {
  CaseRecord r;
  for (const auto& [field, text] : texts) r[field] = text;
  r.selectedIndexCustodyType = custody;
  return r;
}

#ifdef TESK_TEST_RESOURCE_DIR
// The Maryland table the program ships, as the build copied it; read once.
inline const Schedule& shipped() {
  static const Schedule schedule =
      Schedule::fromFile(std::filesystem::path(TESK_TEST_RESOURCE_DIR) / "mdtables2010decrypted.txt");
  return schedule;
}
#endif

// A one-row table: adjusted combined income 5000 gives B for one child.
inline Schedule oneRowSchedule(const std::string& b) { return Schedule::fromText("5000," + b + ",0,0,0,0,0\n"); }

}  // namespace worksheet::test
