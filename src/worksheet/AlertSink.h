#pragma once

#include <string>
#include <string_view>

namespace worksheet {

// The words the alerts of every layer share.
inline constexpr std::string_view kAlertTitle = "TESK Zizo";
inline constexpr std::string_view kWarningTitle = "Warning";
inline constexpr std::string_view kOkButton = "OK";

// Where the worksheet's modal alerts go: the windows show them, tests record them.
class AlertSink {
 public:
  virtual ~AlertSink() = default;
  virtual void showAlert(const std::string& title, const std::string& message, const std::string& button) = 0;
};

}  // namespace worksheet
