#include "pdf/Security.h"

#include <cstdint>
#include <optional>

#include "pdf/Base64.h"
#include "pdf/McbDESImpl.h"
#include "pdf/TextCodec.h"

namespace Security {
namespace {

using extrenals::McbDESImpl;

McbDESImpl::Block keyBlock(std::string_view key) {
  McbDESImpl::Block block{};
  for (std::size_t i = 0; i < block.size() && i < key.size(); ++i) block[i] = static_cast<std::uint8_t>(key[i]);
  return block;
}

std::wstring encryptWith(std::wstring_view text, std::string_view key, std::string_view key2,
                         std::optional<McbDESImpl::Block> seed) {
  const std::string utf8 = pdf::toUtf8(text);
  McbDESImpl engine(keyBlock(key), keyBlock(key2));
  if (seed) engine.setVectorSeed(*seed);
  if (!engine.McbDoDES(reinterpret_cast<const std::uint8_t*>(utf8.data()), utf8.size(), true)) return {};
  const std::string stored = pdf::base64::encode({engine.output(), engine.outputLength()});
  return std::wstring(stored.begin(), stored.end());
}

// The prepared round keys of the last pair of keys this thread deciphered with. The
// layout keys are fixed, so each thread derives them once; keys are not
// deciphered text, and nothing deciphered is kept here.
const McbDESImpl::CookedKeys* cachedSchedule(std::string_view key, std::string_view key2) {
  struct Schedule {
    McbDESImpl::Block key1{}, key2{};
    McbDESImpl::CookedKeys subKeys[2]{};
    bool set = false;
  };
  thread_local Schedule last;
  const McbDESImpl::Block block1 = keyBlock(key), block2 = keyBlock(key2);
  if (!last.set || last.key1 != block1 || last.key2 != block2) {
    last.key1 = block1;
    last.key2 = block2;
    last.subKeys[0] = McbDESImpl::prepareKeys(McbDESImpl::McbCreateSubKeys(block1));
    last.subKeys[1] = McbDESImpl::prepareKeys(McbDESImpl::McbCreateSubKeys(block2));
    last.set = true;
  }
  return last.subKeys;
}

}  // namespace

std::wstring decrypt(std::wstring_view text, std::string_view key, std::string_view key2) {
  std::string ascii;
  ascii.reserve(text.size());
  for (wchar_t c : text) {
    if (c < 0 || c > 0x7F) return {};
    ascii.push_back(static_cast<char>(c));
  }
  const auto bytes = pdf::base64::decode(ascii);
  // The vector block and at least one cipher block, in whole blocks.
  if (!bytes || bytes->size() < 16 || bytes->size() % 8 != 0) return {};
  const McbDESImpl::CookedKeys* schedule = cachedSchedule(key, key2);
  McbDESImpl engine(schedule[0], schedule[1]);
  if (!engine.McbDoDES(bytes->data(), bytes->size(), false)) return {};
  const std::string_view plain(reinterpret_cast<const char*>(engine.output()), engine.outputLength());
  return pdf::fromUtf8Strict(plain).value_or(std::wstring{});
}

std::wstring encrypt(std::wstring_view text, std::string_view key, std::string_view key2) {
  return encryptWith(text, key, key2, std::nullopt);
}

std::wstring encryptReproducible(std::wstring_view text, std::string_view key, std::string_view key2) {
  // The seed is a CBC-MAC of the padded text under the same keys: the last
  // cipher block of an encipherment that starts from a fixed vector.
  const std::string utf8 = pdf::toUtf8(text);
  McbDESImpl mac(keyBlock(key), keyBlock(key2));
  mac.setVectorSeed(McbDESImpl::Block{});
  mac.McbDoDES(reinterpret_cast<const std::uint8_t*>(utf8.data()), utf8.size(), true);
  McbDESImpl::Block seed{};
  const std::uint8_t* last = mac.output() + mac.outputLength() - 8;
  for (std::size_t i = 0; i < seed.size(); ++i) seed[i] = last[i];
  return encryptWith(text, key, key2, seed);
}

}  // namespace Security
