// Old-style property-list text, written the way the dictionary text form of
// the original platform writes it, so files stay byte for byte the same.
#include <algorithm>
#include <cstdio>

#include "casefile/PropertyList.h"
#include "casefile/Utf.h"

namespace casefile {

namespace {

bool isBareCharacter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

std::string indent(int level) { return std::string(static_cast<std::size_t>(level) * 4, ' '); }

void writeValue(std::string& out, const PlistValue& value, int level);

void writeDict(std::string& out, const PlistDict& dict, int level, std::string_view firstKey = {}) {
  std::vector<const PlistDict::value_type*> entries;
  entries.reserve(dict.size());
  for (const auto& entry : dict) entries.push_back(&entry);
  std::sort(entries.begin(), entries.end(), [](const auto* a, const auto* b) { return utf16Less(a->first, b->first); });
  if (!firstKey.empty()) {
    const auto first =
        std::find_if(entries.begin(), entries.end(), [&](const auto* e) { return e->first == firstKey; });
    if (first != entries.end()) std::rotate(entries.begin(), first, first + 1);
  }
  out += indent(level);
  out += "{\n";
  for (const auto* entry : entries) {
    out += indent(level + 1);
    out += quoteOldStyleString(entry->first);
    out += " = ";
    writeValue(out, entry->second, level + 1);
    out += ";\n";
  }
  out += indent(level);
  out += "}";
}

void writeArray(std::string& out, const PlistArray& array, int level) {
  out += indent(level);
  out += "(\n";
  for (std::size_t i = 0; i < array.size(); ++i) {
    out += indent(level + 1);
    writeValue(out, array[i], level + 1);
    out += i + 1 < array.size() ? ",\n" : "\n";
  }
  out += indent(level);
  out += ")";
}

void writeData(std::string& out, const PlistData& data) {
  static const char* const hex = "0123456789abcdef";
  out += '<';
  for (std::size_t i = 0; i < data.size(); ++i) {
    if (i > 0 && i % 4 == 0) out += ' ';
    out += hex[data[i] >> 4];
    out += hex[data[i] & 0x0F];
  }
  out += '>';
}

void writeValue(std::string& out, const PlistValue& value, int level) {
  switch (value.kind()) {
    case PlistValue::Kind::String:
      out += quoteOldStyleString(*value.string());
      break;
    case PlistValue::Kind::Dict:
      writeDict(out, *value.dict(), level);
      break;
    case PlistValue::Kind::Array:
      writeArray(out, *value.array(), level);
      break;
    case PlistValue::Kind::Data:
      writeData(out, *value.data());
      break;
  }
}

}  // namespace

bool utf16Less(std::string_view a, std::string_view b) {
  // UTF-8 byte order is code point order, which differs from UTF-16 order
  // only where a character from U+E000..U+FFFF meets one beyond U+FFFF.
  const std::size_t common = std::min(a.size(), b.size());
  std::size_t i = 0;
  while (i < common && a[i] == b[i]) ++i;
  if (i == common) return a.size() < b.size();
  if (static_cast<unsigned char>(a[i]) < 0x80 && static_cast<unsigned char>(b[i]) < 0x80)
    return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]);
  return utf::toUtf16(a) < utf::toUtf16(b);
}

std::string quoteOldStyleString(std::string_view text) {
  if (!text.empty() && std::all_of(text.begin(), text.end(), isBareCharacter)) return std::string(text);
  std::string out = "\"";
  for (char16_t unit : utf::toUtf16(text)) {
    switch (unit) {
      case u'"':
        out += "\\\"";
        break;
      case u'\\':
        out += "\\\\";
        break;
      case u'\n':
        out += "\\n";
        break;
      case u'\t':
        out += "\\t";
        break;
      default:
        if (unit >= 0x20 && unit <= 0x7E) {
          out += static_cast<char>(unit);
        } else {
          char buffer[8];
          std::snprintf(buffer, sizeof buffer, "\\U%04x", static_cast<unsigned>(unit));
          out += buffer;
        }
    }
  }
  out += '"';
  return out;
}

std::string writeOldStylePropertyList(const PlistValue& value, std::string_view firstKey) {
  std::string out;
  if (const PlistDict* dict = value.dict())
    writeDict(out, *dict, 0, firstKey);
  else
    writeValue(out, value, 0);
  return out;
}

}  // namespace casefile
