// Fuzz target for the XML property-list reader, with its own scan of the
// nesting, the keys, the integers and the dates in front of libplist. Inputs
// are taken as XML (a "<plist>" is put in front when the text would not be
// taken for XML); whatever the reader accepts must survive the old-style
// writer unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "PlistRoundTrip.h"
#include "casefile/PropertyList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  if (casefile::detectPlistFormat(bytes) != casefile::PlistFormat::Xml) bytes.insert(0, "<plist>");
  return checkReadAndRoundTrip(bytes);
}
