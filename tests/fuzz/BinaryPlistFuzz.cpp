// Fuzz target for the binary property-list reader. Inputs are taken as binary
// lists (the marker is put in front when missing); whatever the reader
// accepts must survive the old-style writer unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "PropertyList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  if (!bytes.starts_with("bplist00")) bytes.insert(0, "bplist00");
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
