#pragma once
// DES (FIPS 46-3) and the two-key triple-DES CBC engine that enciphers the
// layout records. One engine object serves one encrypt or decrypt call.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace Security::extrenals {

class McbDESImpl {
 public:
  using Block = std::array<std::uint8_t, 8>;
  // The 16 round keys of one key, 48 bits each, round 1 first.
  using SubKeys = std::array<std::uint64_t, 16>;
  // The same round keys laid out for the table-driven rounds: two words a round.
  using CookedKeys = std::array<std::array<std::uint32_t, 2>, 16>;

  // Only the first 8 bytes of each key count; DES ignores the low bit of each.
  McbDESImpl(const Block& key1, const Block& key2);
  // The same engine from the two keys' prepared round keys (prepareKeys of
  // McbCreateSubKeys), for callers that use one pair of keys many times.
  McbDESImpl(const CookedKeys& keys1, const CookedKeys& keys2);

  // Runs triple DES in CBC over `length` bytes. Encrypting pads the text and
  // writes the vector block in front; decrypting takes the vector from the
  // first block and drops valid padding. Returns false only when the output
  // buffer is too small and may not be reallocated.
  bool McbDoDES(const std::uint8_t* input, std::size_t length, bool encrypt);

  const std::uint8_t* output() const { return m_output.data(); }
  std::size_t outputLength() const { return m_outputLength; }
  std::size_t outputCapacity() const { return m_output.empty() ? 0 : m_output.size() - 1; }

  // By default the vector is drawn from rand(). A fixed seed makes the output
  // a function of the text and the keys (for reproducible builds).
  void setVectorSeed(const Block& seed) { m_vectorSeed = seed; }
  void setMayReallocate(bool allowed) { m_mayReallocate = allowed; }

  static SubKeys McbCreateSubKeys(const Block& key);
  static CookedKeys prepareKeys(const SubKeys& keys);
  // One block through DES: round keys in order to encrypt, reversed to decrypt.
  static std::uint64_t McbEncode64Bits(std::uint64_t block, const SubKeys& keys, bool encrypt);
  // The round function f(R, K): expansion, key mix, S-boxes, permutation P.
  static std::uint32_t McbMapThroughSBox(std::uint32_t right, std::uint64_t subKey);
  // Permutes the low `inputBits` bits of `input` by `table` (1-based source
  // bit positions, most significant bit first) into `outputBits` bits.
  static std::uint64_t McbMapTrueBits(std::uint64_t input, int inputBits, const std::uint8_t* table, int outputBits);

 private:
  std::uint64_t runPasses(std::uint64_t block, bool encrypt) const;
  bool ensureCapacity(std::size_t length);

  CookedKeys m_subKeys1;
  CookedKeys m_subKeys2;
  // Capacity plus one zero byte after it.
  std::vector<std::uint8_t> m_output;
  std::size_t m_outputLength = 0;
  bool m_mayReallocate = true;
  bool m_padding = true;
  bool m_vectorBlock = true;
  static constexpr int kPasses = 3;
  std::optional<Block> m_vectorSeed;
};

}  // namespace Security::extrenals
