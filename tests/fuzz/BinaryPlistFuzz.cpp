// Fuzz target for the binary property-list reader. Inputs are taken as binary
// lists (the marker is put in front when missing); whatever the reader
// accepts must survive the old-style writer unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "PlistRoundTrip.h"
#include "casefile/PropertyList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  if (!bytes.starts_with("bplist00")) bytes.insert(0, "bplist00");
  return checkReadAndRoundTrip(bytes);
}
