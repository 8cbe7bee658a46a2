// A file operation's outcome as a test assertion: a failure shows its reason.
#pragma once

#include <gtest/gtest.h>

#include "io/Status.h"

namespace testsupport {

inline ::testing::AssertionResult succeeded(const io::Status& status) {
  if (status.ok()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "failed: " << status.description() << " (code " << status.code() << ")";
}

}  // namespace testsupport
