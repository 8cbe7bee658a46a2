// Property lists: a small value type, the old-style (OpenStep) text writer,
// and a reader for old-style text, XML and binary property lists.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace casefile {

class PlistValue;
// Keys are held in byte (code point) order; the writer sorts them by UTF-16
// code units itself.
using PlistDict = std::map<std::string, PlistValue>;
using PlistArray = std::vector<PlistValue>;
using PlistData = std::vector<std::uint8_t>;

// One property-list value. Strings are UTF-8. Numbers, booleans and dates of
// XML or binary lists are read as text (see docs/case-file.md).
class PlistValue {
 public:
  enum class Kind { String, Dict, Array, Data };

  PlistValue() : value_(std::string()) {}
  PlistValue(std::string text) : value_(std::move(text)) {}
  PlistValue(const char* text) : value_(std::string(text)) {}
  PlistValue(PlistDict dict) : value_(std::move(dict)) {}
  PlistValue(PlistArray array) : value_(std::move(array)) {}
  PlistValue(PlistData data) : value_(std::move(data)) {}

  Kind kind() const { return static_cast<Kind>(value_.index()); }
  const std::string* string() const { return std::get_if<std::string>(&value_); }
  const PlistDict* dict() const { return std::get_if<PlistDict>(&value_); }
  const PlistArray* array() const { return std::get_if<PlistArray>(&value_); }
  const PlistData* data() const { return std::get_if<PlistData>(&value_); }
  PlistDict* dict() { return std::get_if<PlistDict>(&value_); }

  bool operator==(const PlistValue& other) const { return value_ == other.value_; }

 private:
  std::variant<std::string, PlistDict, PlistArray, PlistData> value_;
};

// Bounds that keep a damaged or hostile file from exhausting the stack or the
// memory. A genuine case file is a few kilobytes, two levels deep.
struct PlistLimits {
  std::size_t maxBytes = 16u * 1024u * 1024u;
  int maxDepth = 64;
  // Values in the expanded tree (binary lists can share objects).
  std::size_t maxValues = 1'000'000;
  // Bytes of strings and data in the expanded tree.
  std::size_t maxPayloadBytes = 64u * 1024u * 1024u;
  // Keys of one XML dictionary: libplist's XML reader takes time quadratic in
  // a dictionary's size. A case file's largest holds 54.
  std::size_t maxXmlDictKeys = 256;
};

enum class PlistFormat { OldStyle, Xml, Binary };

// Either a value or a one-line description of why the data is not a
// property list.
struct PlistReadResult {
  std::optional<PlistValue> value;
  std::string error;
  explicit operator bool() const { return value.has_value(); }
};

// Detects the encoding (binary "bplist", XML, else old-style text) and reads.
PlistReadResult readPropertyList(std::string_view bytes, const PlistLimits& limits = {});
PlistReadResult readOldStylePropertyList(std::string_view bytes, const PlistLimits& limits = {});
PlistFormat detectPlistFormat(std::string_view bytes);

// The old-style text of a value: dictionaries as "{", a line break, one
// "key = value;" line per entry four spaces deeper, "}"; keys sorted by UTF-16
// code units; strings bare only when made of ASCII letters and digits.
// No line break after the closing brace. A top-level entry named firstKey,
// when there is one, comes before the others.
std::string writeOldStylePropertyList(const PlistValue& value, std::string_view firstKey = {});

// A string as the writer puts it: bare or quoted with \" \\ \n \t and \Uxxxx.
std::string quoteOldStyleString(std::string_view text);

// Orders UTF-8 texts by their UTF-16 code units.
bool utf16Less(std::string_view a, std::string_view b);

}  // namespace casefile
