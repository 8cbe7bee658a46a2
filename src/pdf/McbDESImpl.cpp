#include "pdf/McbDESImpl.h"

#include <algorithm>
#include <cstdlib>

namespace Security::extrenals {
namespace {

// The permutation and selection tables as published in FIPS 46-3.
constexpr std::uint8_t kInitialPermutation[64] = {58, 50, 42, 34, 26, 18, 10, 2, 60, 52, 44, 36, 28, 20, 12, 4,
                                                  62, 54, 46, 38, 30, 22, 14, 6, 64, 56, 48, 40, 32, 24, 16, 8,
                                                  57, 49, 41, 33, 25, 17, 9,  1, 59, 51, 43, 35, 27, 19, 11, 3,
                                                  61, 53, 45, 37, 29, 21, 13, 5, 63, 55, 47, 39, 31, 23, 15, 7};

constexpr std::uint8_t kFinalPermutation[64] = {40, 8, 48, 16, 56, 24, 64, 32, 39, 7, 47, 15, 55, 23, 63, 31,
                                                38, 6, 46, 14, 54, 22, 62, 30, 37, 5, 45, 13, 53, 21, 61, 29,
                                                36, 4, 44, 12, 52, 20, 60, 28, 35, 3, 43, 11, 51, 19, 59, 27,
                                                34, 2, 42, 10, 50, 18, 58, 26, 33, 1, 41, 9,  49, 17, 57, 25};

constexpr std::uint8_t kExpansion[48] = {32, 1,  2,  3,  4,  5,  4,  5,  6,  7,  8,  9,  8,  9,  10, 11,
                                         12, 13, 12, 13, 14, 15, 16, 17, 16, 17, 18, 19, 20, 21, 20, 21,
                                         22, 23, 24, 25, 24, 25, 26, 27, 28, 29, 28, 29, 30, 31, 32, 1};

// The rounds take E by rotation: S-box j reads the bits of R at positions
// 4j .. 4j+5 (counted from 1, position 0 being bit 32). The published table says so.
constexpr bool expansionIsRotation() {
  for (int j = 0; j < 8; ++j)
    for (int b = 0; b < 6; ++b)
      if (kExpansion[6 * j + b] != (4 * j - 1 + b + 32) % 32 + 1) return false;
  return true;
}
static_assert(expansionIsRotation());

constexpr std::uint8_t kPermutationP[32] = {16, 7, 20, 21, 29, 12, 28, 17, 1,  15, 23, 26, 5,  18, 31, 10,
                                            2,  8, 24, 14, 32, 27, 3,  9,  19, 13, 30, 6,  22, 11, 4,  25};

constexpr std::uint8_t kPermutedChoice1[56] = {
    57, 49, 41, 33, 25, 17, 9,  1, 58, 50, 42, 34, 26, 18, 10, 2, 59, 51, 43, 35, 27, 19, 11, 3, 60, 52, 44, 36,
    63, 55, 47, 39, 31, 23, 15, 7, 62, 54, 46, 38, 30, 22, 14, 6, 61, 53, 45, 37, 29, 21, 13, 5, 28, 20, 12, 4};

constexpr std::uint8_t kPermutedChoice2[48] = {14, 17, 11, 24, 1,  5,  3,  28, 15, 6,  21, 10, 23, 19, 12, 4,
                                               26, 8,  16, 7,  27, 20, 13, 2,  41, 52, 31, 37, 47, 55, 30, 40,
                                               51, 45, 33, 48, 44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32};

constexpr std::uint8_t kLeftShifts[16] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};

constexpr std::uint8_t kSBoxes[8][64] = {
    {14, 4,  13, 1, 2,  15, 11, 8, 3, 10, 6, 12, 5,  9,  0,  7,  0,  15, 7,  4,  14, 2,
     13, 1,  10, 6, 12, 11, 9,  5, 3, 8,  4, 1,  14, 8,  13, 6,  2,  11, 15, 12, 9,  7,
     3,  10, 5,  0, 15, 12, 8,  2, 4, 9,  1, 7,  5,  11, 3,  14, 10, 0,  6,  13},
    {15, 1,  8, 14, 6,  11, 3,  4, 9, 7, 2,  13, 12, 0, 5, 10, 3,  13, 4,  7, 15, 2,  8, 14, 12, 0, 1, 10, 6, 9, 11, 5,
     0,  14, 7, 11, 10, 4,  13, 1, 5, 8, 12, 6,  9,  3, 2, 15, 13, 8,  10, 1, 3,  15, 4, 2,  11, 6, 7, 12, 0, 5, 14, 9},
    {10, 0,  9,  14, 6, 3,  15, 5,  1,  13, 12, 7, 11, 4,  2,  8,  13, 7, 0,  9, 3, 4,
     6,  10, 2,  8,  5, 14, 12, 11, 15, 1,  13, 6, 4,  9,  8,  15, 3,  0, 11, 1, 2, 12,
     5,  10, 14, 7,  1, 10, 13, 0,  6,  9,  8,  7, 4,  15, 14, 3,  11, 5, 2,  12},
    {7, 13, 14, 3, 0, 6,  9, 10, 1,  2, 8,  5, 11, 12, 4,  15, 13, 8,  11, 5, 6, 15,
     0, 3,  4,  7, 2, 12, 1, 10, 14, 9, 10, 6, 9,  0,  12, 11, 7,  13, 15, 1, 3, 14,
     5, 2,  8,  4, 3, 15, 0, 6,  10, 1, 13, 8, 9,  4,  5,  11, 12, 7,  2,  14},
    {2,  12, 4, 1,  7,  10, 11, 6, 8, 5,  3, 15, 13, 0,  14, 9,  14, 11, 2,  12, 4,  7,
     13, 1,  5, 0,  15, 10, 3,  9, 8, 6,  4, 2,  1,  11, 10, 13, 7,  8,  15, 9,  12, 5,
     6,  3,  0, 14, 11, 8,  12, 7, 1, 14, 2, 13, 6,  15, 0,  9,  10, 4,  5,  3},
    {12, 1,  10, 15, 9,  2,  6, 8,  0, 13, 3,  4,  14, 7,  5, 11, 10, 15, 4, 2, 7, 12,
     9,  5,  6,  1,  13, 14, 0, 11, 3, 8,  9,  14, 15, 5,  2, 8,  12, 3,  7, 0, 4, 10,
     1,  13, 11, 6,  4,  3,  2, 12, 9, 5,  15, 10, 11, 14, 1, 7,  6,  0,  8, 13},
    {4, 11, 2,  14, 15, 0, 8, 13, 3,  12, 9, 7, 5, 10, 6, 1, 13, 0,  11, 7, 4, 9, 1,  10, 14, 3, 5, 12, 2,  15, 8, 6,
     1, 4,  11, 13, 12, 3, 7, 14, 10, 15, 6, 8, 0, 5,  9, 2, 6,  11, 13, 8, 1, 4, 10, 7,  9,  5, 0, 15, 14, 2,  3, 12},
    {13, 2, 8, 4, 6,  15, 11, 1, 10, 9,  3,  14, 5, 0, 12, 7, 1, 15, 13, 8, 10, 3, 7,  4,  12, 5, 6, 11, 0, 14, 9, 2, 7,
     11, 4, 1, 9, 12, 14, 2,  0, 6,  10, 13, 15, 3, 5, 8,  2, 1, 14, 7,  4, 10, 8, 13, 15, 12, 9, 0, 3,  5, 6,  11}};

// The bit permutation behind McbMapTrueBits, usable at compile time.
constexpr std::uint64_t mapBits(std::uint64_t input, int inputBits, const std::uint8_t* table, int outputBits) {
  std::uint64_t out = 0;
  for (int i = 0; i < outputBits; ++i) {
    const std::uint64_t bit = (input >> (inputBits - table[i])) & 1U;
    out |= bit << (outputBits - 1 - i);
  }
  return out;
}

// Lookup tables derived at compile time from the published tables: a
// permutation is linear in its input bits, so it is the OR of the images of
// each input byte; the S-boxes are merged with P. Being constant data, they
// cost nothing at start-up and need no guard on each use.
struct FastTables {
  std::uint64_t initial[8][256]{};
  std::uint64_t final[8][256]{};
  std::uint64_t choice2[7][256]{};  // PC2 over the 56-bit C and D, a byte at a time
  std::uint32_t sboxP[8][64]{};
  std::uint32_t sboxPRotated[8][64]{};  // sboxP rotated left by one bit, for the halves kept so

  constexpr FastTables() {
    for (int position = 0; position < 8; ++position) {
      for (std::uint64_t value = 0; value < 256; ++value) {
        const std::uint64_t input = value << (8 * (7 - position));
        initial[position][value] = mapBits(input, 64, kInitialPermutation, 64);
        final[position][value] = mapBits(input, 64, kFinalPermutation, 64);
        if (position < 7) choice2[position][value] = mapBits(value << (8 * (6 - position)), 56, kPermutedChoice2, 48);
      }
    }
    for (int box = 0; box < 8; ++box) {
      for (int chunk = 0; chunk < 64; ++chunk) {
        // Outer bits choose the row, inner four the column.
        const int row = ((chunk >> 4) & 2) | (chunk & 1);
        const int column = (chunk >> 1) & 15;
        const std::uint64_t nibble = kSBoxes[box][row * 16 + column];
        sboxP[box][chunk] = static_cast<std::uint32_t>(mapBits(nibble << (4 * (7 - box)), 32, kPermutationP, 32));
        sboxPRotated[box][chunk] = (sboxP[box][chunk] << 1) | (sboxP[box][chunk] >> 31);
      }
    }
  }
};

constexpr FastTables kTables;

std::uint64_t loadBlock(const std::uint8_t* bytes) {
  std::uint64_t v = 0;
  for (int i = 0; i < 8; ++i) v = (v << 8) | bytes[i];
  return v;
}

void storeBlock(std::uint64_t v, std::uint8_t* bytes) {
  for (int i = 7; i >= 0; --i) {
    bytes[i] = static_cast<std::uint8_t>(v & 0xFF);
    v >>= 8;
  }
}

template <std::size_t N>
std::uint64_t permuteBytes(const std::uint64_t (&table)[N][256], std::uint64_t v, int inputBits) {
  std::uint64_t out = 0;
  for (std::size_t position = 0; position < N; ++position) {
    out |= table[position][(v >> (inputBits - 8 * (position + 1))) & 0xFF];
  }
  return out;
}

constexpr std::uint32_t rotateLeft(std::uint32_t v, int n) { return (v << n) | (v >> ((32 - n) & 31)); }

// f(R, K). The expansion E takes, for S-box j, the six bits of R at positions
// 4j .. 4j+5 (1-based, position 0 being bit 32): R rotated left by 4j-1 brings
// them to the top, so E needs no table.
inline std::uint32_t roundFunction(std::uint32_t r, std::uint64_t k) {
  const auto& s = kTables.sboxP;
  const auto box = [&](int j, int rotation) {
    return s[j][((rotateLeft(r, rotation) >> 26) ^ static_cast<std::uint32_t>(k >> (42 - 6 * j))) & 63];
  };
  return box(0, 31) | box(1, 3) | box(2, 7) | box(3, 11) | box(4, 15) | box(5, 19) | box(6, 23) | box(7, 27);
}

constexpr std::uint32_t rotateRight(std::uint32_t v, int n) { return (v >> n) | (v << ((32 - n) & 31)); }

// The 16 rounds on the permuted halves, ending with the exchange of halves that
// precedes the final permutation. The halves are held rotated left by one bit:
// then the six bits of every even S-box lie byte-aligned in the half rotated
// right by four, those of every odd S-box in the half itself, and each round
// takes two key words (McbDESImpl::CookedKeys) instead of eight key chunks.
inline void sixteenRounds(std::uint32_t& left, std::uint32_t& right, const McbDESImpl::CookedKeys& keys, bool encrypt) {
  const auto f = [](std::uint32_t r, const std::uint32_t* k) {
    const auto& s = kTables.sboxPRotated;
    const std::uint32_t even = rotateRight(r, 4) ^ k[0];
    const std::uint32_t odd = r ^ k[1];
    return s[6][even & 63] | s[4][(even >> 8) & 63] | s[2][(even >> 16) & 63] | s[0][(even >> 24) & 63] |
           s[7][odd & 63] | s[5][(odd >> 8) & 63] | s[3][(odd >> 16) & 63] | s[1][(odd >> 24) & 63];
  };
  std::uint32_t l = rotateLeft(left, 1), r = rotateLeft(right, 1);
  if (encrypt) {
    for (int round = 0; round < 16; round += 2) {
      l ^= f(r, keys[round].data());
      r ^= f(l, keys[round + 1].data());
    }
  } else {
    for (int round = 15; round > 0; round -= 2) {
      l ^= f(r, keys[round].data());
      r ^= f(l, keys[round - 1].data());
    }
  }
  left = rotateRight(r, 1);
  right = rotateRight(l, 1);
}

// A round key's eight 6-bit chunks placed where sixteenRounds meets them:
// even S-boxes 0, 2, 4, 6 at bits 24, 16, 8, 0 of the first word, odd ones
// 1, 3, 5, 7 likewise in the second.
McbDESImpl::CookedKeys cooked(const McbDESImpl::SubKeys& keys) {
  McbDESImpl::CookedKeys out{};
  for (std::size_t round = 0; round < 16; ++round) {
    for (int j = 0; j < 8; ++j) {
      const auto chunk = static_cast<std::uint32_t>(keys[round] >> (42 - 6 * j)) & 63;
      out[round][j % 2] |= chunk << (24 - 8 * (j / 2));
    }
  }
  return out;
}

// One block through single DES with prepared keys.
std::uint64_t desBlock(std::uint64_t block, const McbDESImpl::CookedKeys& keys, bool encrypt) {
  const std::uint64_t permuted = permuteBytes(kTables.initial, block, 64);
  std::uint32_t left = static_cast<std::uint32_t>(permuted >> 32);
  std::uint32_t right = static_cast<std::uint32_t>(permuted);
  sixteenRounds(left, right, keys, encrypt);
  return permuteBytes(kTables.final, (static_cast<std::uint64_t>(left) << 32) | right, 64);
}

}  // namespace

McbDESImpl::McbDESImpl(const Block& key1, const Block& key2)
    : McbDESImpl(cooked(McbCreateSubKeys(key1)), cooked(McbCreateSubKeys(key2))) {}

McbDESImpl::McbDESImpl(const CookedKeys& keys1, const CookedKeys& keys2) : m_subKeys1(keys1), m_subKeys2(keys2) {}

McbDESImpl::CookedKeys McbDESImpl::prepareKeys(const SubKeys& keys) { return cooked(keys); }

std::uint64_t McbDESImpl::McbMapTrueBits(std::uint64_t input, int inputBits, const std::uint8_t* table,
                                         int outputBits) {
  return mapBits(input, inputBits, table, outputBits);
}

McbDESImpl::SubKeys McbDESImpl::McbCreateSubKeys(const Block& key) {
  const std::uint64_t permuted = McbMapTrueBits(loadBlock(key.data()), 64, kPermutedChoice1, 56);
  constexpr std::uint32_t kMask28 = (1U << 28) - 1;
  std::uint32_t c = static_cast<std::uint32_t>(permuted >> 28) & kMask28;
  std::uint32_t d = static_cast<std::uint32_t>(permuted) & kMask28;
  SubKeys keys{};
  for (int round = 0; round < 16; ++round) {
    const int shift = kLeftShifts[round];
    c = ((c << shift) | (c >> (28 - shift))) & kMask28;
    d = ((d << shift) | (d >> (28 - shift))) & kMask28;
    keys[round] = permuteBytes(kTables.choice2, (static_cast<std::uint64_t>(c) << 28) | d, 56);
  }
  return keys;
}

std::uint32_t McbDESImpl::McbMapThroughSBox(std::uint32_t right, std::uint64_t subKey) {
  return roundFunction(right, subKey);
}

std::uint64_t McbDESImpl::McbEncode64Bits(std::uint64_t block, const SubKeys& keys, bool encrypt) {
  return desBlock(block, cooked(keys), encrypt);
}

std::uint64_t McbDESImpl::runPasses(std::uint64_t block, bool encrypt) const {
  // The final permutation of one pass and the initial permutation of the next
  // cancel out, so the passes share one of each.
  const std::uint64_t permuted = permuteBytes(kTables.initial, block, 64);
  std::uint32_t left = static_cast<std::uint32_t>(permuted >> 32);
  std::uint32_t right = static_cast<std::uint32_t>(permuted);
  bool direction = encrypt;
  for (int pass = 0; pass < kPasses; ++pass) {
    sixteenRounds(left, right, pass % 2 == 0 ? m_subKeys1 : m_subKeys2, direction);
    direction = !direction;
  }
  return permuteBytes(kTables.final, (static_cast<std::uint64_t>(left) << 32) | right, 64);
}

bool McbDESImpl::ensureCapacity(std::size_t length) {
  if (outputCapacity() >= length && !m_output.empty()) return true;
  if (!m_mayReallocate) return false;
  m_output.assign(length + 1, 0);
  return true;
}

bool McbDESImpl::McbDoDES(const std::uint8_t* input, std::size_t length, bool encrypt) {
  const std::size_t vectorLength = m_vectorBlock ? 8 : 0;
  std::size_t outputLength = 0;
  if (encrypt) {
    outputLength = (m_padding ? 8 * (length / 8 + 1) : (length + 7) / 8 * 8) + vectorLength;
  } else {
    outputLength = length >= vectorLength ? (length - vectorLength) / 8 * 8 : 0;
  }
  if (!ensureCapacity(outputLength)) return false;
  std::fill(m_output.begin(), m_output.end(), 0);

  std::uint8_t* out = m_output.data();
  std::uint64_t previous = 0;
  if (encrypt) {
    if (m_vectorBlock) {
      Block seed{};
      if (m_vectorSeed) {
        seed = *m_vectorSeed;
      } else {
        for (auto& byte : seed) byte = static_cast<std::uint8_t>(std::rand() >> 4);
      }
      previous = desBlock(loadBlock(seed.data()), m_subKeys1, true);
      storeBlock(previous, out);
      out += 8;
    }
    const std::size_t blocks = (outputLength - vectorLength) / 8;
    for (std::size_t b = 0; b < blocks; ++b) {
      std::uint8_t plain[8];
      for (std::size_t i = 0; i < 8; ++i) {
        const std::size_t at = b * 8 + i;
        // PKCS #5: the pad bytes each hold the pad length.
        plain[i] = at < length ? input[at] : static_cast<std::uint8_t>(blocks * 8 - length);
      }
      previous = runPasses(loadBlock(plain) ^ previous, true);
      storeBlock(previous, out + b * 8);
    }
  } else {
    const std::uint8_t* in = input;
    if (m_vectorBlock && length >= 8) {
      previous = loadBlock(input);
      in += 8;
    }
    for (std::size_t b = 0; b < outputLength / 8; ++b) {
      const std::uint64_t cipher = loadBlock(in + b * 8);
      storeBlock(runPasses(cipher, false) ^ previous, out + b * 8);
      previous = cipher;
    }
  }
  m_outputLength = outputLength;

  if (!encrypt && m_padding && m_outputLength > 0) {
    // Valid padding is removed; anything else is handed on whole.
    const std::uint8_t h = m_output[m_outputLength - 1];
    bool valid = h >= 1 && h <= 8 && h <= m_outputLength;
    for (std::size_t i = 0; valid && i < h; ++i) valid = m_output[m_outputLength - 1 - i] == h;
    if (valid) {
      for (std::size_t i = 0; i < h; ++i) m_output[m_outputLength - 1 - i] = 0;
      m_outputLength -= h;
    }
  }
  return true;
}

}  // namespace Security::extrenals
