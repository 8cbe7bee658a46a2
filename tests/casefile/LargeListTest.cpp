// Lists at the size limits must be read or refused in well under a second.
// Arrays read from binary lists used to be converted by asking libplist for
// item i, which walks the list from its start each time: 100,000 items took
// about a minute and a million never finished. The elapsed-time bounds below
// are generous hang guards, not performance goals.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "casefile/CaseFile.h"
#include "casefile/PropertyList.h"
#include "TempDir.h"

using casefile::CaseFileStatus;
using casefile::PlistValue;
using casefile::readPropertyList;

namespace {

// AddressSanitizer's allocator makes libplist's million small allocations
// twenty to eighty times slower; the guard is still far below a hang.
#if defined(__SANITIZE_ADDRESS__)
constexpr double kHangGuardSeconds = 120.0;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr double kHangGuardSeconds = 120.0;
#else
constexpr double kHangGuardSeconds = 10.0;
#endif
#else
constexpr double kHangGuardSeconds = 10.0;
#endif

// Writes binary lists of any size: eight-byte offsets, four-byte references.
class BinaryListBuilder {
 public:
  std::uint32_t ascii(const std::string& text) { return add(counted(0x5, text.size()) + text); }
  std::uint32_t array(const std::vector<std::uint32_t>& refs) { return container(0xA, refs, refs.size()); }
  // Keys first, then values, as the format stores them.
  std::uint32_t dict(const std::vector<std::uint32_t>& keys, const std::vector<std::uint32_t>& values) {
    std::vector<std::uint32_t> refs = keys;
    refs.insert(refs.end(), values.begin(), values.end());
    return container(0xD, refs, keys.size());
  }
  std::string finish(std::uint32_t top) const {
    std::string out = body_;
    const std::uint64_t table = out.size();
    for (std::uint64_t offset : offsets_) bigEndian(out, offset, 8);
    out += std::string(6, '\0');
    out += '\x08';  // offset size
    out += '\x04';  // reference size
    bigEndian(out, offsets_.size(), 8);
    bigEndian(out, top, 8);
    bigEndian(out, table, 8);
    return out;
  }

 private:
  static void bigEndian(std::string& out, std::uint64_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>(value >> (8 * i));
  }
  static std::string counted(unsigned type, std::uint64_t count) {
    std::string marker;
    if (count < 15) {
      marker += static_cast<char>(type << 4 | count);
    } else {
      marker += static_cast<char>(type << 4 | 0xF);
      marker += '\x13';  // an eight-byte integer follows
      bigEndian(marker, count, 8);
    }
    return marker;
  }
  std::uint32_t container(unsigned type, const std::vector<std::uint32_t>& refs, std::size_t count) {
    std::string object = counted(type, count);
    for (std::uint32_t ref : refs) bigEndian(object, ref, 4);
    return add(object);
  }
  std::uint32_t add(const std::string& object) {
    offsets_.push_back(body_.size());
    body_ += object;
    return static_cast<std::uint32_t>(offsets_.size() - 1);
  }

  std::string body_ = "bplist00";
  std::vector<std::uint64_t> offsets_;
};

// An array of `count` references to one shared string.
std::string binaryArrayOf(std::size_t count) {
  BinaryListBuilder list;
  const std::uint32_t x = list.ascii("x");
  return list.finish(list.array(std::vector<std::uint32_t>(count, x)));
}

std::string binaryDictOf(std::size_t count) {
  BinaryListBuilder list;
  const std::uint32_t value = list.ascii("v");
  std::vector<std::uint32_t> keys;
  for (std::size_t i = 0; i < count; ++i) keys.push_back(list.ascii("k" + std::to_string(i)));
  return list.finish(list.dict(keys, std::vector<std::uint32_t>(keys.size(), value)));
}

std::string xmlDictOf(const std::vector<std::string>& keys) {
  std::string xml = "<dict>";
  for (const std::string& key : keys) xml += "<key>" + key + "</key><true/>";
  return xml + "</dict>";
}

std::string xmlList(const std::string& body) {
  return "<?xml version=\"1.0\"?><plist version=\"1.0\">" + body + "</plist>";
}

std::vector<std::string> plainKeys(std::size_t count) {
  std::vector<std::string> keys;
  for (std::size_t i = 0; i < count; ++i) keys.push_back("k" + std::to_string(i));
  return keys;
}

// Keys that all land in one bucket of libplist's XML key table (the djb2 hash
// of the key, low twelve bits), so each key is compared with every earlier one.
std::vector<std::string> collidingKeys(std::size_t count) {
  std::vector<std::string> keys;
  for (std::size_t i = 0; keys.size() < count; ++i) {
    const std::string stem = "k" + std::to_string(i);
    std::uint32_t hash = 5381;
    for (char c : stem) hash = hash * 33 + static_cast<unsigned char>(c);
    const auto suffix = [&]() -> std::string {
      for (char a = 'a'; a <= 'z'; ++a)
        for (char b = 'a'; b <= 'z'; ++b)
          for (char c = 'a'; c <= 'z'; ++c)
            if ((((hash * 33 + a) * 33 + b) * 33 + c) % 4096 == 0) return {a, b, c};
      return {};
    }();
    if (!suffix.empty()) keys.push_back(stem + suffix);
  }
  return keys;
}

struct LargeCase {
  const char* name;
  std::function<std::string()> make;
  const char* refusal;        // part of the error, or nullptr when the list reads
  std::size_t topLevelCount;  // items or entries of the top container when it reads
};

void PrintTo(const LargeCase& c, std::ostream* os) { *os << c.name; }

std::size_t topLevelCount(const PlistValue& value) {
  if (value.array()) return value.array()->size();
  if (value.dict()) return value.dict()->size();
  return 0;
}

const LargeCase kLargeCases[] = {
    // 999,999 items and the array itself: exactly the 1,000,000 values allowed.
    {"binary_array_at_the_value_limit", [] { return binaryArrayOf(999'999); }, nullptr, 999'999},
    {"binary_array_of_a_million", [] { return binaryArrayOf(1'000'000); }, "too many values", 0},
    {"binary_dict_of_half_a_million", [] { return binaryDictOf(499'999); }, nullptr, 499'999},
    {"xml_array_at_the_value_limit",
     [] {
       std::string items;
       for (int i = 0; i < 999'999; ++i) items += "<true/>";
       return xmlList("<array>" + items + "</array>");
     },
     nullptr, 999'999},
    {"xml_dict_at_the_key_limit", [] { return xmlList(xmlDictOf(plainKeys(256))); }, nullptr, 256},
    {"xml_dict_over_the_key_limit", [] { return xmlList(xmlDictOf(plainKeys(257))); }, "too many keys", 0},
    {"xml_dict_of_half_a_million", [] { return xmlList(xmlDictOf(plainKeys(499'999))); }, "too many keys", 0},
    // About 14 MB of dictionaries whose keys all collide: the worst the limits allow.
    {"xml_dicts_of_colliding_keys",
     [] {
       const std::string dict = xmlDictOf(collidingKeys(256));
       std::string dicts;
       for (int i = 0; i < 2000; ++i) dicts += dict;
       return xmlList("<array>" + dicts + "</array>");
     },
     nullptr, 2000},
};

class LargeListTest : public testing::TestWithParam<LargeCase> {};

TEST_P(LargeListTest, IsReadOrRefusedQuickly) {
  const LargeCase& c = GetParam();
  const std::string bytes = c.make();
  ASSERT_LE(bytes.size(), casefile::PlistLimits{}.maxBytes);

  const auto start = std::chrono::steady_clock::now();
  const auto read = readPropertyList(bytes);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  EXPECT_LT(seconds, kHangGuardSeconds);
  if (c.refusal == nullptr) {
    ASSERT_TRUE(read) << read.error;
    EXPECT_EQ(topLevelCount(*read.value), c.topLevelCount);
  } else {
    ASSERT_FALSE(read);
    EXPECT_NE(read.error.find(c.refusal), std::string::npos) << read.error;
  }
}

INSTANTIATE_TEST_SUITE_P(AtTheLimits, LargeListTest, testing::ValuesIn(kLargeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LargeListTest, BinaryArrayKeepsItemsInOrder) {
  BinaryListBuilder list;
  std::vector<std::uint32_t> items;
  for (int i = 0; i < 50'000; ++i) items.push_back(list.ascii(std::to_string(i)));
  const auto read = readPropertyList(list.finish(list.array(items)));
  ASSERT_TRUE(read) << read.error;
  const casefile::PlistArray& array = *read.value->array();
  ASSERT_EQ(array.size(), items.size());
  for (std::size_t i = 0; i < array.size(); ++i) ASSERT_EQ(*array[i].string(), std::to_string(i)) << i;
}

// The file that used to hang Open: a case file whose note map is an array of
// about a million references. It opens (an array is no note map) and quickly.
TEST(LargeListTest, CaseFileWithAHugeArrayAsItsNoteMapOpensQuickly) {
  BinaryListBuilder list;
  const std::uint32_t marker = list.ascii("teskcalFromValue");
  const std::uint32_t comment = list.ascii("commentNote");
  const std::uint32_t footer = list.ascii("footerNote");
  const std::uint32_t note = list.ascii("a note");
  const std::uint32_t huge = list.array(std::vector<std::uint32_t>(999'980, note));
  std::vector<std::uint32_t> tags, texts;
  for (int tag = 1; tag <= 3; ++tag) {
    tags.push_back(list.ascii(std::to_string(1000 + tag)));
    texts.push_back(note);
  }
  const std::uint32_t footnotes = list.dict(tags, texts);
  TempDir dir;
  const auto path = dir.path() / "huge.cml";
  std::ofstream(path, std::ios::binary) << list.finish(list.dict({marker, comment, footer}, {marker, huge, footnotes}));

  const auto start = std::chrono::steady_clock::now();
  const auto result = casefile::readCaseFile(path);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  EXPECT_LT(seconds, kHangGuardSeconds);
  ASSERT_EQ(result.status, CaseFileStatus::Ok) << result.errorDescription;
  EXPECT_TRUE(result.contents->notes.dictCommentsNotes.empty());
  EXPECT_EQ(result.contents->notes.dictFootNotes.size(), 3u);
}

}  // namespace
