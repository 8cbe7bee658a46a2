// Fuzz target for the property-list reader (old-style text, XML, binary).
// Besides not crashing, whatever the reader accepts must survive the writer:
// written as old-style text and read again, it gives the same value.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "casefile/CaseFile.h"
#include "casefile/PropertyList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const casefile::PlistReadResult read = casefile::readPropertyList(bytes);
  if (!read) {
    if (read.error.empty()) std::abort();  // every refusal says why
    return 0;
  }
  (void)casefile::caseFileContents(*read.value);
  const std::string text = casefile::writeOldStylePropertyList(*read.value);
  const casefile::PlistReadResult again = casefile::readOldStylePropertyList(text);
  if (!again || !(*again.value == *read.value)) std::abort();
  return 0;
}
