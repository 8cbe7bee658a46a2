// Whatever a layout record holds, stored or plain, deciphering, reading,
// checking and drawing it must neither crash nor misbehave.
#include <cstddef>
#include <cstdint>
#include <string>

#include "pdf/HaruSurface.h"
#include "pdf/LayoutRecord.h"
#include "pdf/LayoutRunner.h"
#include "pdf/Security.h"
#include "pdf/TemplateKeys.h"
#include "pdf/TextCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::wstring text = pdf::fromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
  const std::wstring deciphered = Security::decrypt(text, pdf::kTemplateKey1, pdf::kTemplateKey2);
  (void)pdf::checkLayoutRecord(text);
  pdf::HaruSurface surface(true);
  surface.addPage();
  const pdf::ValueLookup lookup = [](const std::wstring& key) {
    return key == L"comments" ? std::wstring(L"one two three\r\nfour five six seven eight") : key;
  };
  pdf::runLayoutRecord(pdf::readLayoutFields(text), surface, lookup);
  pdf::runLayoutRecord(pdf::readLayoutFields(deciphered), surface, lookup);
  return 0;
}
