// What every property-list fuzz target checks of a list it reads: a refusal
// says why, and what is read comes back the same through the old-style text.
#pragma once

#include <cstdlib>
#include <string>

#include "casefile/PropertyList.h"

inline int checkReadAndRoundTrip(const std::string& bytes) {
  const casefile::PlistReadResult read = casefile::readPropertyList(bytes);
  if (!read) {
    if (read.error.empty()) std::abort();  // every refusal says why
    return 0;
  }
  const std::string text = casefile::writeOldStylePropertyList(*read.value);
  const casefile::PlistReadResult again = casefile::readOldStylePropertyList(text);
  if (!again || !(*again.value == *read.value)) std::abort();
  return 0;
}
