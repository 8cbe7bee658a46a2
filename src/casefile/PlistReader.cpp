// Binary property lists by our own reader; XML ones through libplist, behind
// checks that keep a hostile file from driving it into deep recursion or a
// memory blow-up.
#include <plist/plist.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <unordered_map>
#include <stdexcept>
#include <vector>

#include "casefile/PropertyList.h"
#include "casefile/Utf.h"

namespace casefile {

namespace {

struct PlistDeleter {
  void operator()(plist_t node) const { plist_free(node); }
};
using PlistPtr = std::unique_ptr<void, PlistDeleter>;

struct MallocDeleter {
  void operator()(void* p) const { std::free(p); }
};

bool startsWithAfterSpace(std::string_view bytes, std::string_view prefix) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  std::size_t i = 0;
  while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\n' || bytes[i] == '\r')) ++i;
  return bytes.substr(i, prefix.size()) == prefix;
}

// --- binary lists -------------------------------------------------------

std::uint64_t readBigEndian(std::string_view bytes, std::size_t offset, std::size_t size) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < size; ++i) value = value << 8 | static_cast<unsigned char>(bytes[offset + i]);
  return value;
}

std::size_t saturatingAdd(std::size_t a, std::size_t b) {
  const std::size_t sum = a + b;
  return sum < a ? SIZE_MAX : sum;
}

// Dates count seconds from 2001-01-01 00:00:00 UTC. Years 1 to 9999 keep
// the written form at four digits.
constexpr std::int64_t kSecondsPerDay = 86400;
constexpr std::int64_t kFirstDateSeconds = -63113904000;  // 0001-01-01T00:00:00Z
constexpr std::int64_t kLastDateSeconds = 252423993599;   // 9999-12-31T23:59:59Z
constexpr const char* kDateRangeError = "the property list has a date outside the years 1 to 9999";

// Days from 2001-01-01 to a civil date (proleptic Gregorian calendar).
std::int64_t daysFrom2001(std::int64_t year, unsigned month, unsigned day) {
  year -= month <= 2;
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const auto yearOfEra = static_cast<unsigned>(year - era * 400);
  const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468 - 11323;
}

// "YYYY-MM-DDTHH:MM:SSZ" for a time within the years 1 to 9999.
std::string formatDate(std::int64_t seconds) {
  std::int64_t days = seconds / kSecondsPerDay;
  std::int64_t rest = seconds % kSecondsPerDay;
  if (rest < 0) rest += kSecondsPerDay, --days;
  // The civil date of a day count (the inverse of daysFrom2001).
  const std::int64_t z = days + 719468 + 11323;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto dayOfEra = static_cast<unsigned>(z - era * 146097);
  const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const unsigned mp = (5 * dayOfYear + 2) / 153;
  const unsigned day = dayOfYear - (153 * mp + 2) / 5 + 1;
  const unsigned month = mp < 10 ? mp + 3 : mp - 9;
  const std::int64_t year = static_cast<std::int64_t>(yearOfEra) + era * 400 + (month <= 2);
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%04lld-%02u-%02uT%02lld:%02lld:%02lldZ", static_cast<long long>(year), month,
                day, static_cast<long long>(rest / 3600), static_cast<long long>(rest / 60 % 60),
                static_cast<long long>(rest % 60));
  return buffer;
}

// A 128-bit magnitude in decimal, with a minus sign when negative and not zero.
std::string decimal(unsigned __int128 magnitude, bool negative) {
  std::string digits;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(magnitude % 10)));
    magnitude /= 10;
  } while (magnitude != 0);
  return negative && digits != "0" ? "-" + digits : digits;
}

// A binary list read by our own walk of its object graph: every offset and
// reference is checked, self-references refused, and the tree that shared
// objects would expand into is measured before anything is built. Integers
// and dates are read in full (libplist 2.2 keeps 64 bits of an integer and 32
// bits of a date's seconds).
class BinaryList {
 public:
  BinaryList(std::string_view bytes, const PlistLimits& limits) : bytes_(bytes), limits_(limits) {}

  PlistReadResult read() {
    PlistReadResult result;
    result.error = check();
    if (result.error.empty()) result.value = convert(top_);
    return result;
  }

 private:
  enum State : unsigned char { Unvisited, Visiting, Done };

  // An object's marker: its kind (high nibble), its low nibble, the count of
  // a string, data or container (read from the next integer when the nibble
  // is 0xF), and where its content starts.
  struct Object {
    unsigned type = 0;
    unsigned nibble = 0;
    std::uint64_t length = 0;
    std::size_t content = 0;
  };

  std::string check() {
    const std::size_t size = bytes_.size();
    if (size < 8 + 32) return "the binary property list is truncated";
    const std::size_t trailer = size - 32;
    offsetSize_ = static_cast<unsigned char>(bytes_[trailer + 6]);
    refSize_ = static_cast<unsigned char>(bytes_[trailer + 7]);
    const std::uint64_t count = readBigEndian(bytes_, trailer + 8, 8);
    const std::uint64_t top = readBigEndian(bytes_, trailer + 16, 8);
    const std::uint64_t table = readBigEndian(bytes_, trailer + 24, 8);
    const auto validSize = [](std::size_t s) { return s == 1 || s == 2 || s == 4 || s == 8; };
    if (!validSize(offsetSize_) || !validSize(refSize_)) return "the binary property list has a bad trailer";
    if (count == 0 || top >= count || table < 8 || table > trailer || count > (trailer - table) / offsetSize_)
      return "the binary property list has a bad offset table";
    objects_ = static_cast<std::size_t>(count);
    table_ = static_cast<std::size_t>(table);
    top_ = static_cast<std::size_t>(top);
    return visit(top_, 1);
  }

  // Reads the marker of an object whose offset has been checked.
  Object objectAt(std::size_t object) const {
    Object o;
    std::size_t offset = static_cast<std::size_t>(readBigEndian(bytes_, table_ + object * offsetSize_, offsetSize_));
    const unsigned char marker = static_cast<unsigned char>(bytes_[offset]);
    o.type = marker >> 4;
    o.nibble = marker & 0x0F;
    o.length = o.nibble;
    o.content = offset + 1;
    return o;
  }

  static bool counted(unsigned type) {
    return type == 0x4 || type == 0x5 || type == 0x6 || type == 0xA || type == 0xC || type == 0xD;
  }

  // The count of a string, data or container whose nibble is 0xF follows as an integer object.
  std::string readCount(Object& o) const {
    if (!counted(o.type) || o.nibble != 0x0F) return {};
    if (o.content >= table_) return "the binary property list is truncated";
    const unsigned char intMarker = static_cast<unsigned char>(bytes_[o.content]);
    const std::size_t intSize = std::size_t{1} << (intMarker & 0x0F);
    if ((intMarker >> 4) != 0x1 || intSize > 8 || o.content + 1 + intSize > table_)
      return "the binary property list has a bad length";
    o.length = readBigEndian(bytes_, o.content + 1, intSize);
    o.content += 1 + intSize;
    return {};
  }

  // The fixed size of a scalar object's content, or nothing for a kind this reader does not know.
  static std::optional<std::size_t> scalarSize(const Object& o) {
    switch (o.type) {
      case 0x0:  // false and true
        return o.nibble == 0x8 || o.nibble == 0x9 ? std::optional<std::size_t>(0) : std::nullopt;
      case 0x1:  // integers of 1 to 16 bytes
        return o.nibble <= 4 ? std::optional<std::size_t>(std::size_t{1} << o.nibble) : std::nullopt;
      case 0x2:  // reals of 4 or 8 bytes
        return o.nibble == 2 || o.nibble == 3 ? std::optional<std::size_t>(std::size_t{1} << o.nibble) : std::nullopt;
      case 0x3:  // dates, 8 bytes
        return o.nibble == 3 ? std::optional<std::size_t>(8) : std::nullopt;
      case 0x8:  // UIDs of 1 to 8 bytes
        return o.nibble < 8 ? std::optional<std::size_t>(o.nibble + 1) : std::nullopt;
      default:
        return std::nullopt;
    }
  }

  double realAt(std::size_t offset, std::size_t size) const {
    const std::uint64_t raw = readBigEndian(bytes_, offset, size);
    if (size == 4) {
      float single = 0;
      const auto bits = static_cast<std::uint32_t>(raw);
      std::memcpy(&single, &bits, sizeof single);
      return static_cast<double>(single);
    }
    double real = 0;
    std::memcpy(&real, &raw, sizeof real);
    return real;
  }

  // Checks an object and what it holds at `depth` (the top is 1). An object
  // met again is not walked again, but its height still counts where it is
  // met: a shared object first met near the top may be referred to again
  // deep down, and the tree the reader builds holds it there too.
  std::string visit(std::size_t object, int depth) {
    if (depth > limits_.maxDepth) return "the binary property list is nested too deep";
    Seen& seen = seen_[object];
    if (seen.state == Done) {
      if (depth - 1 + seen.height > limits_.maxDepth) return "the binary property list is nested too deep";
      return {};
    }
    if (seen.state == Visiting) return "the binary property list refers to itself";
    seen.state = Visiting;

    const std::uint64_t offset64 = readBigEndian(bytes_, table_ + object * offsetSize_, offsetSize_);
    if (offset64 < 8 || offset64 >= table_) return "the binary property list has a bad object offset";
    Object o = objectAt(object);
    if (std::string error = readCount(o); !error.empty()) return error;
    const std::uint64_t length = o.length;
    const std::size_t offset = o.content;
    const unsigned type = o.type;

    std::size_t values = 1;
    std::size_t payload = 0;
    int height = 1;
    if (type == 0x4 || type == 0x5 || type == 0x6) {
      const std::uint64_t unit = type == 0x6 ? 2 : 1;
      if (length > (table_ - offset) / unit) return "the binary property list is truncated";
      // Counted as stored once read: UTF-16 text can grow by half again as
      // UTF-8, and a byte of "ASCII" text that is not ASCII is stored as the
      // three bytes of U+FFFD.
      payload = static_cast<std::size_t>(length * (type == 0x6 ? 3 : 1));
      if (type == 0x5)
        for (std::size_t i = 0; i < length; ++i)
          if (static_cast<unsigned char>(bytes_[offset + i]) >= 0x80) payload += 2;
      // A NUL would end the text in most programs that read it back: refuse it.
      if (type != 0x4)
        for (std::uint64_t i = 0; i < length; ++i)
          if (readBigEndian(bytes_, offset + static_cast<std::size_t>(i * unit), static_cast<std::size_t>(unit)) == 0)
            return "the binary property list holds a NUL character";
    } else if (type == 0xA || type == 0xC || type == 0xD) {
      const std::uint64_t refs = type == 0xD ? length * 2 : length;
      if (length > (table_ - offset) / refSize_ || refs > (table_ - offset) / refSize_)
        return "the binary property list is truncated";
      for (std::uint64_t i = 0; i < refs; ++i) {
        const std::uint64_t child = readBigEndian(bytes_, offset + i * refSize_, refSize_);
        if (child >= objects_) return "the binary property list has a bad reference";
        std::string error = visit(static_cast<std::size_t>(child), depth + 1);
        if (!error.empty()) return error;
        const Seen& done = seen_[static_cast<std::size_t>(child)];
        height = std::max(height, done.height + 1);
        if (type == 0xD && i < length) {
          const unsigned keyType = objectAt(static_cast<std::size_t>(child)).type;
          if (keyType != 0x5 && keyType != 0x6) return "the binary property list has a key that is not text";
        }
        values = saturatingAdd(values, done.values);
        payload = saturatingAdd(payload, done.payload);
        if (values > limits_.maxValues) return "the binary property list has too many values";
        if (payload > limits_.maxPayloadBytes) return "the binary property list holds too much data";
      }
    } else {
      const std::optional<std::size_t> size = scalarSize(o);
      if (!size) return "the binary property list holds an object of an unknown kind";
      if (*size > table_ - offset) return "the binary property list is truncated";
      if (type == 0x3) {
        const double seconds = realAt(offset, 8);
        if (!(seconds >= static_cast<double>(kFirstDateSeconds) && seconds < static_cast<double>(kLastDateSeconds + 1)))
          return kDateRangeError;
      }
    }
    if (values > limits_.maxValues) return "the binary property list has too many values";
    if (payload > limits_.maxPayloadBytes) return "the binary property list holds too much data";
    // Looked up again: the walk below may have moved the entry.
    Seen& checked = seen_[object];
    checked.values = values;
    checked.payload = payload;
    checked.height = height;
    checked.state = Done;
    return {};
  }

  // Builds the value of a checked object; shared objects are copied where referred to.
  PlistValue convert(std::size_t object) const {
    Object o = objectAt(object);
    (void)readCount(o);
    const std::size_t offset = o.content;
    const auto length = static_cast<std::size_t>(o.length);
    switch (o.type) {
      case 0x0:
        return PlistValue(o.nibble == 0x9 ? "1" : "0");
      case 0x1: {
        const std::size_t size = std::size_t{1} << o.nibble;
        if (size < 8) return PlistValue(std::to_string(readBigEndian(bytes_, offset, size)));
        if (size == 8) return PlistValue(std::to_string(static_cast<std::int64_t>(readBigEndian(bytes_, offset, 8))));
        // Sixteen bytes: a signed 128-bit integer, as written for 2^63 and more.
        const auto bits = static_cast<unsigned __int128>(readBigEndian(bytes_, offset, 8)) << 64 |
                          readBigEndian(bytes_, offset + 8, 8);
        const bool negative = (bits >> 127) != 0;
        return PlistValue(decimal(negative ? ~bits + 1 : bits, negative));
      }
      case 0x2: {
        char buffer[64];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, realAt(offset, std::size_t{1} << o.nibble));
        return PlistValue(std::string(buffer, result.ptr));
      }
      case 0x3:
        return PlistValue(formatDate(static_cast<std::int64_t>(std::floor(realAt(offset, 8)))));
      case 0x4:
        return PlistValue(PlistData(bytes_.begin() + static_cast<std::ptrdiff_t>(offset),
                                    bytes_.begin() + static_cast<std::ptrdiff_t>(offset + length)));
      case 0x5:
        return PlistValue(utf8::repair(bytes_.substr(offset, length)));
      case 0x6: {
        std::u16string units(length, u'\0');
        for (std::size_t i = 0; i < length; ++i)
          units[i] = static_cast<char16_t>(readBigEndian(bytes_, offset + 2 * i, 2));
        return PlistValue(utf::fromUtf16(units));
      }
      case 0x8:
        return PlistValue(std::to_string(readBigEndian(bytes_, offset, o.nibble + 1u)));
      case 0xA:
      case 0xC: {
        PlistArray array;
        array.reserve(length);
        for (std::size_t i = 0; i < length; ++i) array.push_back(convert(reference(offset, i)));
        return PlistValue(std::move(array));
      }
      default: {  // 0xD, the only kind left after the check
        PlistDict dict;
        for (std::size_t i = 0; i < length; ++i) {
          PlistValue key = convert(reference(offset, i));
          // A key written twice keeps its last value.
          dict.insert_or_assign(std::move(*key.string()), convert(reference(offset, length + i)));
        }
        return PlistValue(std::move(dict));
      }
    }
  }

  std::size_t reference(std::size_t offset, std::size_t index) const {
    return static_cast<std::size_t>(readBigEndian(bytes_, offset + index * refSize_, refSize_));
  }

  std::string_view bytes_;
  const PlistLimits& limits_;
  std::size_t offsetSize_ = 0, refSize_ = 0, objects_ = 0, table_ = 0, top_ = 0;
  // What the walk knows of each object it has reached, and only of those: an
  // offset table may list millions of objects nothing refers to.
  struct Seen {
    State state = Unvisited;
    int height = 0;  // levels of the tree below and including it
    std::size_t values = 0, payload = 0;
  };
  std::unordered_map<std::size_t, Seen> seen_;
};

// --- XML lists --------------------------------------------------------------

bool isXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view trimmedXml(std::string_view t) {
  while (!t.empty() && isXmlSpace(t.front())) t.remove_prefix(1);
  while (!t.empty() && isXmlSpace(t.back())) t.remove_suffix(1);
  return t;
}

// The text of an XML <integer>: decimal digits of any length, or "0x" and up
// to 32 hex digits, with an optional sign; empty reads 0.
std::optional<std::string> xmlIntegerText(std::string_view content) {
  std::string_view t = trimmedXml(content);
  bool negative = false;
  if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
    negative = t.front() == '-';
    t.remove_prefix(1);
    if (t.empty()) return std::nullopt;
  }
  const auto all = [&t](auto test) {
    return std::all_of(t.begin(), t.end(), [test](char c) { return test(static_cast<unsigned char>(c)) != 0; });
  };
  if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
    t.remove_prefix(2);
    while (t.size() > 1 && t.front() == '0') t.remove_prefix(1);
    if (t.size() > 32 || !all([](int c) { return std::isxdigit(c); })) return std::nullopt;
    unsigned __int128 value = 0;
    for (char c : t) value = value * 16 + static_cast<unsigned>(std::isdigit(c) ? c - '0' : (c | 0x20) - 'a' + 10);
    return decimal(value, negative);
  }
  if (!all([](int c) { return std::isdigit(c); })) return std::nullopt;
  while (t.size() > 1 && t.front() == '0') t.remove_prefix(1);
  const std::string digits = t.empty() ? "0" : std::string(t);
  return negative && digits != "0" ? "-" + digits : digits;
}

// Whether the text of an XML <real> is one decimal number and nothing else
// (white space around it aside): optional sign, digits with an optional
// fraction, optional exponent.
bool isXmlReal(std::string_view content) {
  std::string_view t = trimmedXml(content);
  const auto digits = [&t] {
    std::size_t n = 0;
    while (n < t.size() && t[n] >= '0' && t[n] <= '9') ++n;
    t.remove_prefix(n);
    return n;
  };
  if (!t.empty() && (t.front() == '+' || t.front() == '-')) t.remove_prefix(1);
  std::size_t mantissa = digits();
  if (!t.empty() && t.front() == '.') {
    t.remove_prefix(1);
    mantissa += digits();
  }
  if (mantissa == 0) return false;
  if (!t.empty() && (t.front() == 'e' || t.front() == 'E')) {
    t.remove_prefix(1);
    if (!t.empty() && (t.front() == '+' || t.front() == '-')) t.remove_prefix(1);
    if (digits() == 0) return false;
  }
  return t.empty();
}

// The text of an XML <date>, "YYYY-MM-DDTHH:MM:SS" with an optional fraction
// (dropped) and "Z", written back in the reader's form; a day past the end of
// its month runs on into the next.
std::optional<std::string> xmlDateText(std::string_view content) {
  const std::string_view t = trimmedXml(content);
  if (t.size() < 19) return std::nullopt;
  const auto number = [&](std::size_t at, std::size_t width, int& out) {
    out = 0;
    for (std::size_t i = at; i < at + width; ++i) {
      if (t[i] < '0' || t[i] > '9') return false;
      out = out * 10 + (t[i] - '0');
    }
    return true;
  };
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  if (!number(0, 4, year) || t[4] != '-' || !number(5, 2, month) || t[7] != '-' || !number(8, 2, day) || t[10] != 'T' ||
      !number(11, 2, hour) || t[13] != ':' || !number(14, 2, minute) || t[16] != ':' || !number(17, 2, second))
    return std::nullopt;
  std::string_view rest = t.substr(19);
  if (rest.starts_with('.')) {
    std::size_t i = 1;
    while (i < rest.size() && rest[i] >= '0' && rest[i] <= '9') ++i;
    if (i == 1) return std::nullopt;
    rest.remove_prefix(i);
  }
  if (rest.starts_with('Z')) rest.remove_prefix(1);
  if (!rest.empty() || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60)
    return std::nullopt;
  const std::int64_t seconds =
      daysFrom2001(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * kSecondsPerDay + hour * 3600 +
      minute * 60 + second;
  if (seconds < kFirstDateSeconds || seconds > kLastDateSeconds) return std::string();
  return formatDate(seconds);
}

// Where the tag that starts at `at` ends (its '>'), found as libplist finds
// it: the name runs to white space, '<' or '>', the rest to a '<' or '>' that
// is not inside double quotes. npos when libplist would find no end.
std::size_t tagEnd(std::string_view text, std::size_t at) {
  std::size_t i = at + 1;
  while (i < text.size() && std::string_view(" \t\r\n<>").find(text[i]) == std::string_view::npos) ++i;
  while (i < text.size() && text[i] != '<' && text[i] != '>') {
    if (text[i] == '"' && (i = text.find('"', i + 1)) == std::string_view::npos) return std::string_view::npos;
    ++i;
  }
  return i < text.size() && text[i] == '>' ? i : std::string_view::npos;
}

// Whether a start or end tag (from its '<' to its '>') carries anything but
// its name, white space and an empty element's '/'. Property lists put
// attributes only on <plist>; anywhere else they only serve to hide an
// element's end from a scan.
bool hasAttributes(std::string_view tag) {
  tag.remove_prefix(tag.starts_with("</") ? 2 : 1);
  tag.remove_suffix(1);
  if (tag.ends_with('/')) tag.remove_suffix(1);
  const std::size_t name = tag.find_first_of(" \t\r\n");
  if (name == std::string_view::npos) return tag.find_first_of("\"'=") != std::string_view::npos;
  return !trimmedXml(tag.substr(name)).empty();
}

// Checks the nesting of <dict> and <array> elements and the keys of each
// dictionary by a plain scan of the tags (comments, CDATA and processing
// instructions skipped). libplist 2.2 files each XML key by searching the keys
// already in its dictionary, so a dictionary of many (or crafted) keys costs
// time quadratic in its size.
// Integers and dates are read here, in full, and handed on as strings in
// `rewritten` (libplist 2.2 keeps 64 bits of an integer and 32 bits of a
// date's seconds); `rewritten` stays empty when the text holds neither.
std::string checkXml(std::string_view text, const PlistLimits& limits, std::string& rewritten) {
  // A NUL, raw or as a character reference, is not XML text; libplist would
  // also abort on one inside a key.
  if (text.find('\0') != std::string_view::npos) return "the XML property list holds a NUL byte";
  for (std::size_t ref = text.find("&#"); ref != std::string_view::npos; ref = text.find("&#", ref + 2)) {
    std::size_t i = ref + 2;
    const bool hex = i < text.size() && (text[i] == 'x' || text[i] == 'X');
    if (hex) ++i;
    while (i < text.size() && text[i] == '0') ++i;
    std::size_t digits = 0;
    while (i + digits < text.size() && (hex ? std::isxdigit(static_cast<unsigned char>(text[i + digits]))
                                            : std::isdigit(static_cast<unsigned char>(text[i + digits]))))
      ++digits;
    if (digits == 0 || digits > (hex ? 6u : 7u)) return "the XML property list has a bad character reference";
  }
  // One entry per open container: the keys seen directly inside it so far, or
  // nothing for an array.
  std::vector<std::optional<std::size_t>> open;
  std::size_t pos = 0;
  std::size_t copied = 0;  // how much of the text `rewritten` holds
  const auto skipPast = [&](std::string_view end) {
    const std::size_t found = text.find(end, pos);
    pos = found == std::string_view::npos ? text.size() : found + end.size();
  };
  const auto named = [](std::string_view tag, std::string_view name) {
    return tag.starts_with(name) && (tag.size() == name.size() ||
                                     std::string_view(" \t\r\n/>").find(tag[name.size()]) != std::string_view::npos);
  };
  while ((pos = text.find('<', pos)) != std::string_view::npos) {
    const std::string_view rest = text.substr(pos);
    if (rest.starts_with("<!--")) {
      skipPast("-->");
    } else if (rest.starts_with("<![CDATA[")) {
      skipPast("]]>");
    } else if (rest.starts_with("<?") || rest.starts_with("<!")) {
      skipPast(">");
    } else {
      // Tags end where libplist ends them, so that what is counted here is
      // what it builds.
      const std::size_t close = tagEnd(text, pos);
      if (close == std::string_view::npos) return "the XML property list is damaged";
      const bool plistTag = named(rest.substr(1), "plist") || named(rest.substr(1), "/plist");
      if (!plistTag && hasAttributes(text.substr(pos, close + 1 - pos)))
        return "the XML property list has attributes on an element other than <plist>";
      if (rest.starts_with("</")) {
        if ((named(rest.substr(2), "dict") || named(rest.substr(2), "array")) && !open.empty()) open.pop_back();
        pos = close + 1;
        continue;
      }
      const bool dict = named(rest.substr(1), "dict");
      const bool container = dict || named(rest.substr(1), "array");
      const bool selfClosing = text[close - 1] == '/';
      const bool integer = named(rest.substr(1), "integer");
      const bool real = named(rest.substr(1), "real");
      if (integer || real || named(rest.substr(1), "date")) {
        const std::string_view name = integer ? "integer" : real ? "real" : "date";
        std::optional<std::string> value;
        std::size_t end = close + 1;
        if (selfClosing) {
          if (integer) value = "0";
          // libplist reads an empty real as 0, as it always has.
          if (real) value = "0";
        } else {
          // Plain text up to the element's own end tag: no comment, CDATA or markup inside.
          const std::size_t endTag = text.find('<', close + 1);
          const std::string_view closing = endTag == std::string_view::npos ? std::string_view() : text.substr(endTag);
          if (closing.starts_with("</") && named(closing.substr(2), name)) {
            const std::size_t endClose = text.find('>', endTag);
            if (endClose != std::string_view::npos &&
                trimmedXml(text.substr(endTag + 2 + name.size(), endClose - endTag - 2 - name.size())).empty()) {
              const std::string_view content = text.substr(close + 1, endTag - close - 1);
              end = endClose + 1;
              if (real && isXmlReal(content)) {
                // A number libplist reads in full: read by it, as always.
                pos = end;
                continue;
              }
              // Any other real ("4,500.00", "12abc", "0x1p3", empty) goes on
              // as its text, which the reading rules read (and mark) like any
              // other; libplist would read what it could of it without a word.
              value = integer ? xmlIntegerText(content) : real ? std::string(content) : xmlDateText(content);
            }
          }
        }
        if (!value) {
          if (real) return "the XML property list has a real that is not plain text";
          return integer ? "the XML property list has an integer that is not a whole number"
                         : "the XML property list has a date not written as YYYY-MM-DDTHH:MM:SSZ";
        }
        if (value->empty() && !real) return kDateRangeError;
        rewritten.append(text.substr(copied, pos - copied));
        rewritten += "<string>" + *value + "</string>";
        copied = pos = end;
        continue;
      }
      if (named(rest.substr(1), "key") && !open.empty() && open.back() && ++*open.back() > limits.maxXmlDictKeys)
        return "the XML property list has a dictionary of too many keys";
      if (container && !selfClosing) {
        open.push_back(dict ? std::optional<std::size_t>(0) : std::nullopt);
        if (open.size() > static_cast<std::size_t>(limits.maxDepth)) return "the XML property list is nested too deep";
      }
      pos = close + 1;
    }
  }
  if (!rewritten.empty()) rewritten.append(text.substr(copied));
  return {};
}

// --- conversion ------------------------------------------------------------

std::string takeString(char* raw) {
  std::unique_ptr<char, MallocDeleter> owned(raw);
  return raw ? utf8::repair(raw) : std::string();
}

PlistValue convert(plist_t node, int depth, const PlistLimits& limits, std::size_t& values) {
  if (depth > limits.maxDepth || ++values > limits.maxValues)
    throw std::runtime_error("the property list is too large");
  switch (plist_get_node_type(node)) {
    case PLIST_DICT: {
      PlistDict dict;
      plist_dict_iter iter = nullptr;
      plist_dict_new_iter(node, &iter);
      if (iter == nullptr) throw std::runtime_error("the property list is too large");
      std::unique_ptr<void, MallocDeleter> ownedIter(iter);
      while (true) {
        char* key = nullptr;
        plist_t child = nullptr;
        plist_dict_next_item(node, iter, &key, &child);
        if (child == nullptr) {
          std::free(key);
          break;
        }
        std::string name = takeString(key);
        dict.insert_or_assign(std::move(name), convert(child, depth + 1, limits, values));
      }
      return PlistValue(std::move(dict));
    }
    case PLIST_ARRAY: {
      // The iterator walks the item list once; asking for item i instead walks
      // it from the start each time for arrays read from binary (quadratic).
      PlistArray array;
      array.reserve(std::min<std::size_t>(plist_array_get_size(node), limits.maxValues - values));
      plist_array_iter iter = nullptr;
      plist_array_new_iter(node, &iter);
      if (iter == nullptr) throw std::runtime_error("the property list is too large");
      std::unique_ptr<void, MallocDeleter> ownedIter(iter);
      while (true) {
        plist_t child = nullptr;
        plist_array_next_item(node, iter, &child);
        if (child == nullptr) break;
        array.push_back(convert(child, depth + 1, limits, values));
      }
      return PlistValue(std::move(array));
    }
    case PLIST_STRING: {
      // The pointer form keeps a NUL inside the text (the copying accessor
      // asserts on one).
      std::uint64_t length = 0;
      const char* text = plist_get_string_ptr(node, &length);
      return PlistValue(text ? utf8::repair(std::string_view(text, static_cast<std::size_t>(length))) : std::string());
    }
    case PLIST_DATA: {
      char* raw = nullptr;
      std::uint64_t length = 0;
      plist_get_data_val(node, &raw, &length);
      std::unique_ptr<char, MallocDeleter> owned(raw);
      return PlistValue(PlistData(raw, raw + (raw ? length : 0)));
    }
    case PLIST_BOOLEAN: {
      std::uint8_t flag = 0;
      plist_get_bool_val(node, &flag);
      return PlistValue(flag ? "1" : "0");
    }
    case PLIST_UINT: {
      // libplist hands negative integers back through the unsigned accessor.
      std::uint64_t raw = 0;
      plist_get_uint_val(node, &raw);
      return PlistValue(std::to_string(static_cast<std::int64_t>(raw)));
    }
    case PLIST_UID: {
      std::uint64_t raw = 0;
      plist_get_uid_val(node, &raw);
      return PlistValue(std::to_string(raw));
    }
    case PLIST_REAL: {
      double real = 0;
      plist_get_real_val(node, &real);
      char buffer[64];
      const auto result = std::to_chars(buffer, buffer + sizeof buffer, real);
      return PlistValue(std::string(buffer, result.ptr));
    }
    case PLIST_DATE: {
      std::int32_t seconds = 0, micro = 0;
      plist_get_date_val(node, &seconds, &micro);
      return PlistValue(formatDate(seconds));
    }
    default:
      return PlistValue(std::string());
  }
}

PlistReadResult readXml(std::string_view bytes, const PlistLimits& limits) {
  PlistReadResult result;
  std::string rewritten;
  result.error = checkXml(bytes, limits, rewritten);
  if (!result.error.empty()) return result;
  if (!rewritten.empty()) bytes = rewritten;
  plist_t raw = nullptr;
  plist_from_xml(bytes.data(), static_cast<std::uint32_t>(bytes.size()), &raw);
  PlistPtr root(raw);
  if (!root) {
    result.error = "the XML property list is damaged";
    return result;
  }
  try {
    std::size_t values = 0;
    result.value = convert(root.get(), 1, limits, values);
  } catch (const std::exception& e) {
    result.error = e.what();
  }
  return result;
}

}  // namespace

PlistFormat detectPlistFormat(std::string_view bytes) {
  if (bytes.starts_with("bplist00")) return PlistFormat::Binary;
  if (startsWithAfterSpace(bytes, "<?xml") || startsWithAfterSpace(bytes, "<!DOCTYPE") ||
      startsWithAfterSpace(bytes, "<plist"))
    return PlistFormat::Xml;
  return PlistFormat::OldStyle;
}

PlistReadResult readPropertyList(std::string_view bytes, const PlistLimits& limits) {
  if (bytes.size() > limits.maxBytes) return PlistReadResult{std::nullopt, "the property list is too large"};
  const PlistFormat format = detectPlistFormat(bytes);
  if (format == PlistFormat::OldStyle) return readOldStylePropertyList(bytes, limits);
  if (format == PlistFormat::Binary) return BinaryList(bytes, limits).read();
  return readXml(bytes, limits);
}

}  // namespace casefile
