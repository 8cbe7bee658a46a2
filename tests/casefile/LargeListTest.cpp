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

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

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
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif
constexpr double kHangGuardSeconds = kAddressSanitizer ? 120.0 : 10.0;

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

// Arrays `levels` deep, each open tag carrying an attribute whose quoted text
// ends in "/>", which a scan that ends tags at the first '>' takes for empty
// elements while libplist builds every level.
std::string xmlNestedBehindQuotedAttributes(int levels) {
  std::string xml;
  xml.reserve(static_cast<std::size_t>(levels) * 23);
  for (int i = 0; i < levels; ++i) xml += "<array a=\"/>\">";
  xml += "<true/>";
  for (int i = 0; i < levels; ++i) xml += "</array>";
  return xmlList(xml);
}

// A dictionary whose open tag hides it the same way, over the key limit.
std::string xmlKeysBehindAQuotedAttribute(std::size_t keys) {
  std::string xml = xmlDictOf(plainKeys(keys));
  return xmlList("<dict a=\"/>\">" + xml.substr(6));
}

// Chains of `levels` nested arrays, each chain's innermost array holding the
// chain before it; the top array lists them all, first to last, so the walk
// meets each chain first just below the top and then again at the bottom of
// the next one. The tree they expand into is about levels * chains deep.
std::string binarySharedChains(int chains, int levels) {
  BinaryListBuilder list;
  std::uint32_t previous = list.ascii("x");
  std::vector<std::uint32_t> tops;
  for (int c = 0; c < chains; ++c) {
    std::uint32_t chain = previous;
    for (int l = 0; l < levels; ++l) chain = list.array({chain});
    tops.push_back(chain);
    previous = chain;
  }
  return list.finish(list.array(tops));
}

// One text of `size` bytes, all `byte`, referred to `count` times.
std::string binarySharedText(std::size_t size, char byte, std::size_t count) {
  BinaryListBuilder list;
  const std::uint32_t text = list.ascii(std::string(size, byte));
  return list.finish(list.array(std::vector<std::uint32_t>(count, text)));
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
    // 200,000 levels in 4.4 MB; libplist frees such a tree by recursion.
    {"xml_arrays_nested_behind_quoted_attributes", [] { return xmlNestedBehindQuotedAttributes(200'000); },
     "attributes", 0},
    {"xml_arrays_nested_behind_a_few_quoted_attributes", [] { return xmlNestedBehindQuotedAttributes(70); },
     "attributes", 0},
    {"xml_keys_behind_a_quoted_attribute", [] { return xmlKeysBehindAQuotedAttribute(300); }, "attributes", 0},
    {"xml_keys_of_600000_behind_a_quoted_attribute", [] { return xmlKeysBehindAQuotedAttribute(600'000); },
     "attributes", 0},
    // Each chain is within the depth limit on its own; together they are not.
    {"binary_shared_chains_within_the_depth_limit", [] { return binarySharedChains(1, 60); }, nullptr, 1},
    {"binary_two_shared_chains", [] { return binarySharedChains(2, 40); }, "nested too deep", 0},
    {"binary_shared_chains_11000_deep", [] { return binarySharedChains(180, 62); }, "nested too deep", 0},
    // Text that is not ASCII in an "ASCII" string is stored as U+FFFD, three
    // bytes a byte: 12 x 2 MiB of it is 72 MiB, over the 64 MiB limit.
    {"binary_shared_ascii_text_under_the_data_limit", [] { return binarySharedText(2u << 20, 'a', 12); }, nullptr, 12},
    {"binary_shared_text_of_0xff_bytes", [] { return binarySharedText(2u << 20, '\xFF', 12); }, "too much data", 0},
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

// A binary list of the largest size whose offset table lists 16 million
// objects, of which only the top is reachable: reading it must cost memory for
// what is reachable, not for every entry of the table (17 bytes each, 285 MB,
// were once allocated before the walk began).
TEST(LargeListTest, AHugeOffsetTableCostsOnlyWhatIsReachable) {
  // AddressSanitizer reserves terabytes of address space of its own.
  if (kAddressSanitizer) GTEST_SKIP() << "an address-space limit cannot be set under AddressSanitizer";
  const std::size_t size = casefile::PlistLimits{}.maxBytes;
  std::string bytes = "bplist00";
  bytes += '\x09';  // true, the top object, at offset 8
  const std::size_t table = bytes.size();
  const std::size_t count = size - table - 32;
  bytes.append(count, '\x08');  // one-byte offsets, all to that object
  std::string trailer(6, '\0');
  trailer += '\x01';  // offset size
  trailer += '\x01';  // reference size
  const auto bigEndian = [&trailer](std::uint64_t value) {
    for (int i = 7; i >= 0; --i) trailer += static_cast<char>(value >> (8 * i));
  };
  bigEndian(count);
  bigEndian(0);
  bigEndian(table);
  bytes += trailer;
  ASSERT_EQ(bytes.size(), size);

  // In a child whose address space may grow by 128 MiB at most: out of it,
  // the read throws and the child dies.
  const pid_t child = ::fork();
  if (child == 0) {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    statm >> pages;
    const rlim_t limit = pages * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + (rlim_t{128} << 20);
    const rlimit bound{limit, limit};
    if (::setrlimit(RLIMIT_AS, &bound) != 0) ::_exit(2);
    const auto read = readPropertyList(bytes);
    ::_exit(read && read.value->string() && *read.value->string() == "1" ? 0 : 3);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "the read ran out of memory (signal " << WTERMSIG(status) << ")";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "2: no limit set, 3: not read as true";
}

}  // namespace
