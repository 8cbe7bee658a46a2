// The outcome of anything that touches a file: ok, or why not, in one line fit
// for an alert. The compiler refuses to let a caller drop one unread; a caller
// that means to ignore a failure says so with ignoreError() and a reason.
#pragma once

#include <string>
#include <utility>

namespace io {

class [[nodiscard]] Status {
 public:
  // Ok.
  Status() = default;

  // A failure: the errno behind it, or 0 for a refusal of our own (a file too
  // large, a text a file cannot keep), and the line the alert shows.
  [[nodiscard]] static Status error(int code, std::string description) {
    Status failed;
    failed.failed_ = true;
    failed.code_ = code;
    failed.description_ = std::move(description);
    return failed;
  }

  bool ok() const { return !failed_; }
  // 0 when ok.
  int code() const { return code_; }
  // Empty when ok.
  const std::string& description() const { return description_; }

  // Drops the outcome on purpose; the caller's comment says why that is safe.
  void ignoreError() const {}

 private:
  bool failed_ = false;
  int code_ = 0;
  std::string description_;
};

}  // namespace io
