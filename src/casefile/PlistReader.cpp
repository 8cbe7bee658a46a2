// XML and binary property lists through libplist, behind checks that keep a
// hostile file from driving it into deep recursion or a memory blow-up.
#include <plist/plist.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "PropertyList.h"
#include "Utf.h"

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

// Walks the object graph of a binary list without building it: checks every
// offset and reference, refuses cycles, and measures the tree the references
// would expand into, so that libplist only sees lists of a sane size.
class BinaryCheck {
 public:
  BinaryCheck(std::string_view bytes, const PlistLimits& limits) : bytes_(bytes), limits_(limits) {}

  std::string run() {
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
    state_.assign(objects_, Unvisited);
    values_.assign(objects_, 0);
    payload_.assign(objects_, 0);
    return visit(static_cast<std::size_t>(top), 1);
  }

 private:
  enum State : unsigned char { Unvisited, Visiting, Done };

  std::string visit(std::size_t object, int depth) {
    if (depth > limits_.maxDepth) return "the binary property list is nested too deep";
    if (state_[object] == Done) return {};
    if (state_[object] == Visiting) return "the binary property list refers to itself";
    state_[object] = Visiting;

    const std::uint64_t offset64 = readBigEndian(bytes_, table_ + object * offsetSize_, offsetSize_);
    if (offset64 < 8 || offset64 >= table_) return "the binary property list has a bad object offset";
    std::size_t offset = static_cast<std::size_t>(offset64);
    const unsigned char marker = static_cast<unsigned char>(bytes_[offset]);
    const unsigned type = marker >> 4;
    std::uint64_t length = marker & 0x0F;
    ++offset;
    const bool counted = type == 0x4 || type == 0x5 || type == 0x6 || type == 0xA || type == 0xC || type == 0xD;
    if (counted && length == 0x0F) {
      if (offset >= table_) return "the binary property list is truncated";
      const unsigned char intMarker = static_cast<unsigned char>(bytes_[offset]);
      const std::size_t intSize = std::size_t{1} << (intMarker & 0x0F);
      if ((intMarker >> 4) != 0x1 || intSize > 8 || offset + 1 + intSize > table_)
        return "the binary property list has a bad length";
      length = readBigEndian(bytes_, offset + 1, intSize);
      offset += 1 + intSize;
    }

    std::size_t values = 1;
    std::size_t payload = 0;
    if (type == 0x4 || type == 0x5 || type == 0x6) {
      const std::uint64_t unit = type == 0x6 ? 2 : 1;
      if (length > (table_ - offset) / unit) return "the binary property list is truncated";
      // UTF-16 text can grow by half again as UTF-8.
      payload = static_cast<std::size_t>(length * (type == 0x6 ? 3 : 1));
      // libplist cuts text at a NUL, or aborts on one in a key: refuse it.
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
        values = saturatingAdd(values, values_[child]);
        payload = saturatingAdd(payload, payload_[child]);
        if (values > limits_.maxValues) return "the binary property list has too many values";
        if (payload > limits_.maxPayloadBytes) return "the binary property list holds too much data";
      }
    }
    if (values > limits_.maxValues) return "the binary property list has too many values";
    if (payload > limits_.maxPayloadBytes) return "the binary property list holds too much data";
    values_[object] = values;
    payload_[object] = payload;
    state_[object] = Done;
    return {};
  }

  std::string_view bytes_;
  const PlistLimits& limits_;
  std::size_t offsetSize_ = 0, refSize_ = 0, objects_ = 0, table_ = 0;
  std::vector<State> state_;
  std::vector<std::size_t> values_, payload_;
};

// --- XML lists --------------------------------------------------------------

// Checks the nesting of <dict> and <array> elements and the keys of each
// dictionary by a plain scan of the tags (comments, CDATA and processing
// instructions skipped). libplist 2.2 files each XML key by searching the keys
// already in its dictionary, so a dictionary of many (or crafted) keys costs
// time quadratic in its size.
std::string checkXmlNesting(std::string_view text, const PlistLimits& limits) {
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
    } else if (rest.starts_with("</")) {
      if ((rest.starts_with("</dict") || rest.starts_with("</array")) && !open.empty()) open.pop_back();
      skipPast(">");
    } else {
      const bool dict = rest.starts_with("<dict");
      const bool container = dict || rest.starts_with("<array");
      const std::size_t close = text.find('>', pos);
      if (close == std::string_view::npos) break;
      const bool selfClosing = text[close - 1] == '/';
      if (named(rest.substr(1), "key") && !open.empty() && open.back() && ++*open.back() > limits.maxXmlDictKeys)
        return "the XML property list has a dictionary of too many keys";
      if (container && !selfClosing) {
        open.push_back(dict ? std::optional<std::size_t>(0) : std::nullopt);
        if (open.size() > static_cast<std::size_t>(limits.maxDepth)) return "the XML property list is nested too deep";
      }
      pos = close + 1;
    }
  }
  return {};
}

// --- conversion ------------------------------------------------------------

std::string takeString(char* raw) {
  std::unique_ptr<char, MallocDeleter> owned(raw);
  return raw ? utf8::repair(raw) : std::string();
}

std::string formatDate(std::int32_t seconds) {
  // Property-list dates count from 2001-01-01 00:00:00 UTC.
  const std::time_t unixTime = static_cast<std::time_t>(seconds) + 978307200;
  std::tm parts{};
  char buffer[32];
  if (gmtime_r(&unixTime, &parts) == nullptr || std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ", &parts) == 0)
    return std::to_string(seconds);
  return buffer;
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

PlistReadResult readWithLibplist(std::string_view bytes, PlistFormat format, const PlistLimits& limits) {
  PlistReadResult result;
  const std::string check =
      format == PlistFormat::Binary ? BinaryCheck(bytes, limits).run() : checkXmlNesting(bytes, limits);
  if (!check.empty()) {
    result.error = check;
    return result;
  }
  plist_t raw = nullptr;
  const auto length = static_cast<std::uint32_t>(bytes.size());
  if (format == PlistFormat::Binary)
    plist_from_bin(bytes.data(), length, &raw);
  else
    plist_from_xml(bytes.data(), length, &raw);
  PlistPtr root(raw);
  if (!root) {
    result.error =
        format == PlistFormat::Binary ? "the binary property list is damaged" : "the XML property list is damaged";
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
  return readWithLibplist(bytes, format, limits);
}

}  // namespace casefile
