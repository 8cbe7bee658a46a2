// The layout cipher: DES known answers, triple DES against OpenSSL, the
// stored-record form and the lenient rules for bad records.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "pdf/Base64.h"
#include "pdf/McbDESImpl.h"
#include "pdf/Security.h"
#include "PdfSupport.h"

using Security::extrenals::McbDESImpl;

namespace {

McbDESImpl::Block blockFromHex(const std::string& hex) {
  McbDESImpl::Block block{};
  for (std::size_t i = 0; i < 8; ++i)
    block[i] = static_cast<std::uint8_t>(std::stoul(hex.substr(2 * i, 2), nullptr, 16));
  return block;
}

std::uint64_t valueFromHex(const std::string& hex) { return std::stoull(hex, nullptr, 16); }

std::string hexOf(const std::uint8_t* bytes, std::size_t length) {
  std::string out;
  char buffer[3];
  for (std::size_t i = 0; i < length; ++i) {
    std::snprintf(buffer, sizeof buffer, "%02x", bytes[i]);
    out += buffer;
  }
  return out;
}

std::vector<std::uint8_t> bytesOf(std::wstring_view stored) {
  const std::string ascii(stored.begin(), stored.end());
  return pdf::base64::decode(ascii).value();
}

std::wstring storedFrom(const std::vector<std::uint8_t>& bytes) {
  const std::string text = pdf::base64::encode(bytes);
  return std::wstring(text.begin(), text.end());
}

constexpr char kKey1[] = "abcdefgh";
constexpr char kKey2[] = "ijklmnopqrst";

}  // namespace

// Published single-DES known answers: the textbook worked example, the FIPS 81
// sample ("Now is t"), a key that maps 8787... to zero, and entries of the
// NBS variable-plaintext and variable-key tables (NIST SP 800-17).
struct DesVector {
  const char* key;
  const char* plain;
  const char* cipher;
};

void PrintTo(const DesVector& v, std::ostream* os) { *os << v.key << " " << v.plain; }

class DesKnownAnswer : public testing::TestWithParam<DesVector> {};

TEST_P(DesKnownAnswer, EncryptsAndDecrypts) {
  const DesVector& v = GetParam();
  const auto keys = McbDESImpl::McbCreateSubKeys(blockFromHex(v.key));
  EXPECT_EQ(McbDESImpl::McbEncode64Bits(valueFromHex(v.plain), keys, true), valueFromHex(v.cipher));
  EXPECT_EQ(McbDESImpl::McbEncode64Bits(valueFromHex(v.cipher), keys, false), valueFromHex(v.plain));
}

INSTANTIATE_TEST_SUITE_P(Fips46, DesKnownAnswer,
                         testing::Values(DesVector{"133457799BBCDFF1", "0123456789ABCDEF", "85E813540F0AB405"},
                                         DesVector{"0123456789ABCDEF", "4E6F772069732074", "3FA40E8A984D4815"},
                                         DesVector{"0E329232EA6D0D73", "8787878787878787", "0000000000000000"},
                                         DesVector{"0101010101010101", "8000000000000000", "95F8A5E5DD31D900"},
                                         DesVector{"0101010101010101", "0000000000000001", "166B40B44ABA4BD6"},
                                         DesVector{"8001010101010101", "0000000000000000", "95A8D72813DAA94D"},
                                         DesVector{"0101010101010102", "0000000000000000", "869EFD7F9F265A09"}),
                         [](const testing::TestParamInfo<DesVector>& info) {
                           return std::string("key_") + info.param.key + "_plain_" + info.param.plain;
                         });

TEST(McbDESImpl, LowBitOfEachKeyByteIsIgnored) {
  const auto a = McbDESImpl::McbCreateSubKeys(blockFromHex("133457799BBCDFF1"));
  const auto b = McbDESImpl::McbCreateSubKeys(blockFromHex("123556789ABCDEF0"));
  EXPECT_EQ(a, b);
}

// The intermediate values of the textbook worked example (key 133457799BBCDFF1,
// text 0123456789ABCDEF): the first and last round keys, the first round's
// f(R0, K1), and the initial permutation as a table permutation of 64 bits.
TEST(McbDESImpl, WorkedExampleIntermediateValues) {
  const auto keys = McbDESImpl::McbCreateSubKeys(blockFromHex("133457799BBCDFF1"));
  EXPECT_EQ(keys[0], 0x1B02EFFC7072u);
  EXPECT_EQ(keys[1], 0x79AED9DBC9E5u);
  EXPECT_EQ(keys[15], 0xCB3D8B0E17F5u);
  EXPECT_EQ(McbDESImpl::McbMapThroughSBox(0xF0AAF0AAu, keys[0]), 0x234AA9BBu);
  // The E bit-selection of R0 (32 bits to 48).
  const std::uint8_t expansion[48] = {32, 1,  2,  3,  4,  5,  4,  5,  6,  7,  8,  9,  8,  9,  10, 11,
                                      12, 13, 12, 13, 14, 15, 16, 17, 16, 17, 18, 19, 20, 21, 20, 21,
                                      22, 23, 24, 25, 24, 25, 26, 27, 28, 29, 28, 29, 30, 31, 32, 1};
  EXPECT_EQ(McbDESImpl::McbMapTrueBits(0xF0AAF0AAu, 32, expansion, 48), 0x7A15557A1555u);
}

// Every round of every S-box input: a 3DES CBC text long enough to pass many
// distinct blocks through both engines' directions comes back whole.
TEST(McbDESImpl, LongTextRoundTripsThroughTripleDes) {
  std::vector<std::uint8_t> text(4096);
  for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<std::uint8_t>((i * 131 + 7) ^ (i >> 3));
  McbDESImpl encipher(blockFromHex("0123456789ABCDEF"), blockFromHex("23456789ABCDEF01"));
  encipher.setVectorSeed(blockFromHex("1122334455667788"));
  ASSERT_TRUE(encipher.McbDoDES(text.data(), text.size(), true));
  const std::vector<std::uint8_t> cipher(encipher.output(), encipher.output() + encipher.outputLength());
  McbDESImpl decipher(McbDESImpl::prepareKeys(McbDESImpl::McbCreateSubKeys(blockFromHex("0123456789ABCDEF"))),
                      McbDESImpl::prepareKeys(McbDESImpl::McbCreateSubKeys(blockFromHex("23456789ABCDEF01"))));
  ASSERT_TRUE(decipher.McbDoDES(cipher.data(), cipher.size(), false));
  EXPECT_EQ(std::vector<std::uint8_t>(decipher.output(), decipher.output() + decipher.outputLength()), text);
}

TEST(McbDESImpl, RefusesToGrowItsBufferWhenNotAllowed) {
  McbDESImpl engine(blockFromHex("0123456789ABCDEF"), blockFromHex("FEDCBA9876543210"));
  engine.setMayReallocate(false);
  const std::uint8_t text[3] = {1, 2, 3};
  EXPECT_FALSE(engine.McbDoDES(text, sizeof text, true));
}

// Triple DES in CBC checked against a second implementation: OpenSSL's
// des-ede-cbc with key 1 followed by key 2 and our vector block as its IV must
// produce our cipher blocks.
TEST(Security, TripleDesMatchesOpenSsl) {
  const std::wstring texts[] = {L"x", L"exactly8", L"\"TB\",\"306\",\"40\",\"\",\"Case No.\",\"10\",\"b\",\"\",\"bc\"",
                                L"Cañón, Zoë & Müller"};
  for (const std::wstring& text : texts) {
    const std::vector<std::uint8_t> stored = bytesOf(Security::encrypt(text, kKey1, kKey2));
    const std::string utf8 = testsupport::utf8(text);
    const std::string plainFile = testsupport::tempPath("plain.bin");
    std::ofstream(plainFile, std::ios::binary) << utf8;
    const std::string command = "openssl enc -des-ede-cbc -K " +
                                hexOf(reinterpret_cast<const std::uint8_t*>(kKey1), 8) +
                                hexOf(reinterpret_cast<const std::uint8_t*>(kKey2), 8) + " -iv " +
                                hexOf(stored.data(), 8) + " -in " + plainFile;
    const std::string openssl = testsupport::runCommand(command);
    ASSERT_EQ(openssl.size(), stored.size() - 8) << command;
    EXPECT_EQ(hexOf(reinterpret_cast<const std::uint8_t*>(openssl.data()), openssl.size()),
              hexOf(stored.data() + 8, stored.size() - 8));
  }
}

TEST(Security, EightByteTextTakesThreeBlocks) {
  const std::wstring stored = Security::encrypt(L"12345678", kKey1, kKey2);
  EXPECT_EQ(stored.size(), 32u);  // vector, text, a whole padding block: 24 bytes
  EXPECT_EQ(Security::decrypt(stored, kKey1, kKey2), L"12345678");
}

TEST(Security, RoundTripsAnyText) {
  const std::wstring texts[] = {
      L"", L"a", L"1234567", L"\"G\",\"36\",\"100\",\"576\",\"100\"", L"José Núñez – ½ € 😀", std::wstring(175, L'w')};
  for (const std::wstring& text : texts) {
    EXPECT_EQ(Security::decrypt(Security::encrypt(text, kKey1, kKey2), kKey1, kKey2), text);
  }
}

TEST(Security, WrongSecondKeyGarblesWithoutError) {
  const std::wstring text = L"\"TB\",\"36\",\"120\",\"\",\"Plaintiff\",\"10\",\"\",\"\",\"\",\"\"";
  const std::wstring stored = Security::encrypt(text, kKey1, kKey2);
  const std::wstring wrong = Security::decrypt(stored, kKey1, "zzzzzzzzzzzz");
  EXPECT_NE(wrong, text);
}

TEST(Security, OnlyTheFirstEightKeyBytesAndNotTheirLowBitsCount) {
  const std::wstring stored = Security::encrypt(L"court line", kKey1, kKey2);
  EXPECT_EQ(Security::decrypt(stored, "abcdefghXYZ", "ijklmnopAAAA"), L"court line");
  // 'a' and '`' differ only in the low bit, as do 'i' and 'h'.
  EXPECT_EQ(Security::decrypt(stored, "`bcdefgh", "hjklmnop"), L"court line");
}

TEST(Security, ReproducibleFormDependsOnlyOnTextAndKeys) {
  const std::wstring a = Security::encryptReproducible(L"\"BPG\"", kKey1, kKey2);
  EXPECT_EQ(a, Security::encryptReproducible(L"\"BPG\"", kKey1, kKey2));
  EXPECT_NE(a.substr(0, 11), Security::encryptReproducible(L"\"BPG\" ", kKey1, kKey2).substr(0, 11));
  EXPECT_EQ(Security::decrypt(a, kKey1, kKey2), L"\"BPG\"");
}

// A stored record that cannot be a cipher text deciphers to nothing (and the
// writer skips it) instead of reading past its end.
TEST(Security, MalformedRecordsDecipherToNothing) {
  const std::wstring good = Security::encrypt(L"0123456789abcdef", kKey1, kKey2);
  const std::vector<std::uint8_t> bytes = bytesOf(good);
  const struct {
    const char* what;
    std::wstring stored;
  } cases[] = {
      {"empty", L""},
      {"not base64", L"!!!!" + good.substr(4)},
      {"white space", good.substr(0, 8) + L" " + good.substr(9)},
      {"line break", good.substr(0, 8) + L"\n" + good.substr(8)},
      {"missing padding", good.substr(0, good.size() - 1)},
      {"non-ASCII", L"é" + good.substr(1)},
      {"one block only", storedFrom({bytes.begin(), bytes.begin() + 8})},
      {"not whole blocks", storedFrom({bytes.begin(), bytes.begin() + 21})},
  };
  for (const auto& c : cases) EXPECT_EQ(Security::decrypt(c.stored, kKey1, kKey2), L"") << c.what;
}

// Padding that does not check out is handed on, not refused; the record
// below lost its padding block, so its last text block is read as it is.
TEST(Security, LenientUnpadding) {
  const struct {
    std::wstring text;
    std::wstring expected;
  } cases[] = {
      {L"0123456789abcdef", L"0123456789abcdef"},      // last byte 'f': no padding
      {L"0123456789abcd\x02\x02", L"0123456789abcd"},  // looks like padding: removed
      {L"0123456789abcd\x01\x02", L"0123456789abcd\x01\x02"},
  };
  for (const auto& c : cases) {
    std::vector<std::uint8_t> bytes = bytesOf(Security::encrypt(c.text, kKey1, kKey2));
    bytes.resize(bytes.size() - 8);
    EXPECT_EQ(Security::decrypt(storedFrom(bytes), kKey1, kKey2), c.expected);
  }
}

TEST(Security, DecipheredBytesThatAreNotUtf8GiveNothing) {
  McbDESImpl engine(McbDESImpl::Block{'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'},
                    McbDESImpl::Block{'i', 'j', 'k', 'l', 'm', 'n', 'o', 'p'});
  const std::uint8_t latin1[] = {'C', 'a', 0xF1, 'o', 'n'};
  ASSERT_TRUE(engine.McbDoDES(latin1, sizeof latin1, true));
  const std::wstring stored = storedFrom({engine.output(), engine.output() + engine.outputLength()});
  EXPECT_EQ(Security::decrypt(stored, kKey1, kKey2), L"");
}
