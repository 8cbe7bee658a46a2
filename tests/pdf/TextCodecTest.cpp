// Base64, UTF-8 and the CP1252 conversion for the core fonts.

#include <gtest/gtest.h>

#include "pdf/Base64.h"
#include "pdf/TextCodec.h"

namespace {

std::vector<std::uint8_t> bytes(std::string_view s) { return {s.begin(), s.end()}; }

// RFC 4648, section 10.
TEST(Base64, RfcVectors) {
  const std::pair<const char*, const char*> vectors[] = {{"", ""},
                                                         {"f", "Zg=="},
                                                         {"fo", "Zm8="},
                                                         {"foo", "Zm9v"},
                                                         {"foob", "Zm9vYg=="},
                                                         {"fooba", "Zm9vYmE="},
                                                         {"foobar", "Zm9vYmFy"}};
  for (const auto& [plain, encoded] : vectors) {
    EXPECT_EQ(pdf::base64::encode(bytes(plain)), encoded);
    EXPECT_EQ(pdf::base64::decode(encoded), bytes(plain)) << encoded;
  }
}

TEST(Base64, StrictDecodingRefusesAnythingElse) {
  const char* bad[] = {"Zm9", "Zm9v\n", " Zm9v", "Zm 9v", "Zg=", "Z===", "Zg==Zg==", "Zm9*", "=Zm9", "Zm=v"};
  for (const char* text : bad) EXPECT_FALSE(pdf::base64::decode(text).has_value()) << text;
}

TEST(Utf8, RoundTripsEveryPlane) {
  const std::wstring text = L"Az é ñ ü € 中 😀";
  EXPECT_EQ(pdf::fromUtf8(pdf::toUtf8(text)), text);
  EXPECT_EQ(pdf::fromUtf8Strict(pdf::toUtf8(text)), text);
}

TEST(Utf8, StrictDecodingRefusesMalformedBytes) {
  const char* bad[] = {"\xC3", "\xC3\x28", "\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xFF"};
  for (const char* text : bad) {
    EXPECT_FALSE(pdf::fromUtf8Strict(text).has_value()) << text;
    // The lenient reader keeps going with a replacement character.
    EXPECT_EQ(pdf::fromUtf8(std::string("a") + text + "b").front(), L'a');
    EXPECT_NE(pdf::fromUtf8(std::string("a") + text + "b").find(L'\uFFFD'), std::wstring::npos);
  }
}

// Where each byte comes from: ISO 8859-1 for U+00A0..U+00FF, the CP1252 table
// for the typographic characters in 0x80..0x9F.
TEST(Cp1252, MapsWhatTheCoreFontsHoldAndMarksTheRest) {
  EXPECT_EQ(pdf::toCp1252(L"José Núñez, Zoë"),
            "Jos\xE9 N\xFA\xF1"
            "ez, Zo\xEB");
  EXPECT_EQ(pdf::toCp1252(L"€ – — “x” ’ …"), "\x80 \x96 \x97 \x93x\x94 \x92 \x85");
  EXPECT_EQ(pdf::toCp1252(L"Ω 中 😀"), "? ? ?");
  EXPECT_EQ(pdf::toCp1252(std::wstring(L"a\0b\tc\x85", 6)), "a?b?c?");
}

}  // namespace
