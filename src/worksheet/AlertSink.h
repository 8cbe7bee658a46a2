#pragma once

#include <string>

namespace worksheet {

// Where the worksheet's modal alerts go: the windows show them, tests record them.
class AlertSink {
 public:
  virtual ~AlertSink() = default;
  virtual void showAlert(const std::string& title, const std::string& message, const std::string& button) = 0;
};

}  // namespace worksheet
