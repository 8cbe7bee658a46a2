// Reader for old-style (OpenStep) property-list text: quoted and bare
// strings, dictionaries, arrays, data and comments, with every escape the
// format knows. Errors come back as values; depth and size are bounded.
#include <cstdio>

#include "casefile/PropertyList.h"
#include "casefile/Utf.h"

namespace casefile {

namespace {

// Characters 0x80..0xFF of the NeXTSTEP encoding, which octal escapes such as
// \351 refer to.
constexpr char16_t kNextStepHigh[128] = {
    0x00A0, 0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C7, 0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC,
    0x00CD, 0x00CE, 0x00CF, 0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D9, 0x00DA, 0x00DB,
    0x00DC, 0x00DD, 0x00DE, 0x00B5, 0x00D7, 0x00F7, 0x00A9, 0x00A1, 0x00A2, 0x00A3, 0x2044, 0x00A5, 0x0192,
    0x00A7, 0x00A4, 0x2019, 0x201C, 0x00AB, 0x2039, 0x203A, 0xFB01, 0xFB02, 0x00AE, 0x2013, 0x2020, 0x2021,
    0x00B7, 0x00A6, 0x00B6, 0x2022, 0x201A, 0x201E, 0x201D, 0x00BB, 0x2026, 0x2030, 0x00AC, 0x00BF, 0x00B9,
    0x02CB, 0x00B4, 0x02C6, 0x02DC, 0x00AF, 0x02D8, 0x02D9, 0x00A8, 0x00B2, 0x02DA, 0x00B8, 0x00B3, 0x02DD,
    0x02DB, 0x02C7, 0x2014, 0x00B1, 0x00BC, 0x00BD, 0x00BE, 0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5,
    0x00E7, 0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00C6, 0x00ED, 0x00AA, 0x00EE, 0x00EF, 0x00F0, 0x00F1,
    0x0141, 0x00D8, 0x0152, 0x00BA, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00E6, 0x00F9, 0x00FA, 0x00FB,
    0x0131, 0x00FC, 0x00FD, 0x0142, 0x00F8, 0x0153, 0x00DF, 0x00FE, 0x00FF, 0xFFFD, 0xFFFD,
};

// The characters an unquoted string may hold; any other character ends the string. "a-b.c/d:e" is
// one string, while "a b" is two tokens.
bool isBareCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$' ||
         c == '/' || c == ':' || c == '.' || c == '-';
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Thrown anywhere inside Parser and caught only by readOldStylePropertyList. That function turns
// position, a byte offset into the decoded text, into a line and column.
struct ParseError {
  std::size_t position;
  std::string message;
};

// Makes one forward pass over the decoded text. values_ and payload_ count across the whole
// document against the limits. limits_ is a reference, so the limits must outlive the parser.
class Parser {
 public:
  Parser(std::string_view text, const PlistLimits& limits) : text_(text), limits_(limits) {}

  PlistValue parseDocument() {
    if (!skipSpace()) throw ParseError{pos_, "the property list is empty"};
    const std::size_t start = pos_;
    PlistValue result = parseValue(0);
    if (skipSpace()) {
      // A bare or quoted string followed by more text is a strings file: a
      // dictionary written without its braces.
      if (result.kind() != PlistValue::Kind::String) throw ParseError{pos_, "unexpected text after the property list"};
      // Rewinds and reads the whole text again as dictionary entries at depth 1, so "a" = "b"; "c"
      // = "d"; gives {a = b; c = d;}.
      pos_ = start;
      PlistDict dict;
      parseDictContent(dict, 1);
      // parseDictContent also stops at a '}'; here no brace opened it, so it is refused.
      if (skipSpace()) throw ParseError{pos_, "unexpected text after the property list"};
      return PlistValue(std::move(dict));
    }
    return result;
  }

  std::size_t position() const { return pos_; }

 private:
  bool atEnd() const { return pos_ >= text_.size(); }
  // Does no bounds check; callers test atEnd or skipSpace first.
  char peek() const { return text_[pos_]; }

  // Skips white space and comments; returns whether a character follows.
  bool skipSpace() {
    while (!atEnd()) {
      const char c = peek();
      if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f') {
        ++pos_;
      } else if (c == '/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '/') {
        // A // comment ends before the next \n or \r, which the loop then skips as white space.
        pos_ += 2;
        while (!atEnd() && peek() != '\n' && peek() != '\r') ++pos_;
      } else if (c == '/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '*') {
        const std::size_t start = pos_;
        const std::size_t close = text_.find("*/", pos_ + 2);
        if (close == std::string_view::npos) throw ParseError{start, "unterminated comment"};
        pos_ = close + 2;
      } else if (text_.compare(pos_, 3, "\xE2\x80\xA8") == 0 || text_.compare(pos_, 3, "\xE2\x80\xA9") == 0) {
        pos_ += 3;  // U+2028, U+2029
      } else {
        return true;
      }
    }
    return false;
  }

  // Each value counts once toward maxValues and adds its decoded byte length to the payload total;
  // containers add no bytes. The check runs as each value completes, so oversized input fails
  // close to where it crosses the limit.
  void account(std::size_t payload) {
    if (++values_ > limits_.maxValues) throw ParseError{pos_, "too many values"};
    payload_ += payload;
    if (payload_ > limits_.maxPayloadBytes) throw ParseError{pos_, "too much text"};
  }

  // depth is that of the enclosing container, 0 at the top. With maxDepth 1, "{a = b;}" passes but
  // "{a = {b = c;};}" fails at the inner brace. Bare text such as 12.5 stays a string; this reader
  // makes no numbers.
  PlistValue parseValue(int depth) {
    if (!skipSpace()) throw ParseError{pos_, "unexpected end of the property list"};
    const char c = peek();
    if (c == '{' || c == '(') {
      if (depth + 1 > limits_.maxDepth) throw ParseError{pos_, "nesting too deep"};
      ++pos_;
      account(0);
      if (c == '{') {
        PlistDict dict;
        parseDictContent(dict, depth + 1);
        if (!skipSpace() || peek() != '}') throw ParseError{pos_, "expected ';' or '}' in a dictionary"};
        ++pos_;
        return PlistValue(std::move(dict));
      }
      return PlistValue(parseArray(depth + 1));
    }
    if (c == '<') {
      ++pos_;
      return PlistValue(parseData());
    }
    if (c == '"' || c == '\'') return PlistValue(parseString());
    if (isBareCharacter(c)) return PlistValue(parseString());
    throw ParseError{pos_, describeUnexpected()};
  }

  // Printable ASCII is quoted as itself. Any other byte, each byte of a multi-byte character
  // included, is shown as two hex digits, such as 0x7f.
  std::string describeUnexpected() const {
    const unsigned char c = static_cast<unsigned char>(peek());
    char buffer[48];
    if (c >= 0x21 && c <= 0x7E)
      std::snprintf(buffer, sizeof buffer, "unexpected character '%c'", c);
    else
      std::snprintf(buffer, sizeof buffer, "unexpected character 0x%02x", c);
    return buffer;
  }

  // Entries up to (not including) the closing brace or the end of the text.
  void parseDictContent(PlistDict& dict, int depth) {
    while (skipSpace() && peek() != '}') {
      const char c = peek();
      if (c != '"' && c != '\'' && !isBareCharacter(c)) throw ParseError{pos_, describeUnexpected()};
      std::string key = parseString();
      if (!skipSpace()) throw ParseError{pos_, "expected '=' after a dictionary key"};
      if (peek() == ';') {
        // "key;" stands for "key = key;" (the strings-file shortcut).
        account(key.size());
        dict.insert_or_assign(key, PlistValue(key));
      } else if (peek() == '=') {
        ++pos_;
        dict.insert_or_assign(std::move(key), parseValue(depth));
      } else {
        throw ParseError{pos_, "expected '=' after a dictionary key"};
      }
      if (!skipSpace() || peek() != ';') throw ParseError{pos_, "expected ';' after a dictionary entry"};
      ++pos_;
    }
  }

  // Items get the array's own depth for any containers inside them. "()" is empty and "(a,)" has
  // one item, while "(,)" fails on the comma as an unexpected character.
  PlistArray parseArray(int depth) {
    PlistArray array;
    if (!skipSpace()) throw ParseError{pos_, "expected ')' to close an array"};
    if (peek() == ')') {
      ++pos_;
      return array;
    }
    while (true) {
      array.push_back(parseValue(depth));
      if (!skipSpace()) throw ParseError{pos_, "expected ',' or ')' in an array"};
      if (peek() == ')') {
        ++pos_;
        return array;
      }
      if (peek() != ',') throw ParseError{pos_, "expected ',' or ')' in an array"};
      ++pos_;
      // A comma may close the list: "(a, b,)".
      if (!skipSpace()) throw ParseError{pos_, "expected ')' to close an array"};
      if (peek() == ')') {
        ++pos_;
        return array;
      }
    }
  }

  PlistData parseData() {
    // start points at the '<' already consumed, so an unterminated block is reported where it
    // opened.
    const std::size_t start = pos_ - 1;
    PlistData data;
    while (true) {
      if (atEnd()) throw ParseError{start, "unterminated data"};
      const char c = peek();
      if (c == '>') {
        ++pos_;
        account(data.size());
        return data;
      }
      // White space may sit between byte pairs but not inside one. "<0aff 10>" gives three bytes,
      // while "<0 a>" and an odd digit count are malformed.
      if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
        ++pos_;
        continue;
      }
      const int high = hexValue(c);
      if (high < 0 || pos_ + 1 >= text_.size() || hexValue(text_[pos_ + 1]) < 0)
        throw ParseError{pos_, "malformed data"};
      data.push_back(static_cast<std::uint8_t>(high * 16 + hexValue(text_[pos_ + 1])));
      pos_ += 2;
    }
  }

  // A bare string is never empty, because callers check its first character. A quoted string
  // closes only on its own quote, so 'say "hi"' keeps its double quotes. Raw runs between escapes
  // are copied byte for byte; decodeText has already checked them as UTF-8.
  std::string parseString() {
    std::string out;
    const char quote = peek();
    if (quote != '"' && quote != '\'') {
      const std::size_t start = pos_;
      while (!atEnd() && isBareCharacter(peek())) ++pos_;
      out.assign(text_.substr(start, pos_ - start));
      account(out.size());
      return out;
    }
    const std::size_t start = pos_;
    ++pos_;
    // Escapes give UTF-16 units; a high surrogate waits here for its partner.
    char16_t pendingHigh = 0;
    // A high surrogate not followed by a low one becomes utf8::kReplacement as soon as anything
    // else arrives.
    const auto flushPending = [&] {
      if (pendingHigh != 0) utf8::append(out, utf8::kReplacement);
      pendingHigh = 0;
    };
    while (true) {
      if (atEnd()) throw ParseError{start, "unterminated quoted string"};
      const char c = peek();
      if (c == quote) {
        ++pos_;
        break;
      }
      if (c != '\\') {
        flushPending();
        const std::size_t runStart = pos_;
        while (!atEnd() && peek() != quote && peek() != '\\') ++pos_;
        out.append(text_.substr(runStart, pos_ - runStart));
        continue;
      }
      ++pos_;
      if (atEnd()) throw ParseError{start, "unterminated quoted string"};
      const std::int32_t escaped = parseEscape();
      if (escaped == kCopyCharacter) {
        flushPending();
        std::size_t next = pos_;
        // decodeOrReplace moves next past the whole character, so pos_ skips every byte of it.
        utf8::append(out, utf8::decodeOrReplace(text_, next));
        pos_ = next;
        continue;
      }
      const auto unit = static_cast<char16_t>(escaped);
      if (unit >= 0xD800 && unit <= 0xDBFF) {
        flushPending();
        pendingHigh = unit;
      } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
        if (pendingHigh != 0) {
          // Worked pair: \UD83D\UDE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
          utf8::append(out, 0x10000 + ((char32_t(pendingHigh) - 0xD800) << 10) + (char32_t(unit) - 0xDC00));
          pendingHigh = 0;
        } else {
          // A low surrogate with no high one before it is replaced.
          utf8::append(out, utf8::kReplacement);
        }
      } else {
        flushPending();
        utf8::append(out, unit);
      }
    }
    // A high surrogate still waiting at the closing quote is replaced too.
    flushPending();
    account(out.size());
    return out;
  }

  // A backslash before a multi-byte character stands for that character.
  static constexpr std::int32_t kCopyCharacter = -1;

  // After the backslash. Returns a UTF-16 unit, or kCopyCharacter when the
  // caller should copy the (non-ASCII) character at the current position.
  std::int32_t parseEscape() {
    const char c = peek();
    // Takes up to three octal digits: "\1234" reads \123 and leaves 4 as text. \400 is 256, and
    // the mask keeps its low byte, 0, so it gives a NUL.
    if (c >= '0' && c <= '7') {
      unsigned value = 0;
      for (int digits = 0; digits < 3 && !atEnd() && peek() >= '0' && peek() <= '7'; ++digits) {
        value = value * 8 + static_cast<unsigned>(peek() - '0');
        ++pos_;
      }
      value &= 0xFF;  // three octal digits can exceed a byte; the byte is what counts
      return value < 0x80 ? static_cast<char16_t>(value) : kNextStepHigh[value - 0x80];
    }
    // A non-ASCII byte is left unconsumed so that the caller copies the full character.
    if (static_cast<unsigned char>(c) >= 0x80) return kCopyCharacter;
    ++pos_;
    switch (c) {
      // Takes up to four hex digits and stops at the first other character. "\U41" gives unit
      // 0x41, and "\U" followed by no digit gives 0.
      case 'U': {
        unsigned value = 0;
        for (int digits = 0; digits < 4 && !atEnd() && hexValue(peek()) >= 0; ++digits) {
          value = value * 16 + static_cast<unsigned>(hexValue(peek()));
          ++pos_;
        }
        return static_cast<char16_t>(value);
      }
      case 'a':
        return u'\a';
      case 'b':
        return u'\b';
      case 'f':
        return u'\f';
      case 'n':
        return u'\n';
      case 'r':
        return u'\r';
      case 't':
        return u'\t';
      case 'v':
        return u'\v';
      // Any other escaped character stands for itself, which covers \\, \" and \'.
      default:
        return static_cast<char16_t>(static_cast<unsigned char>(c));
    }
  }

  std::string_view text_;
  const PlistLimits& limits_;
  std::size_t pos_ = 0;
  std::size_t values_ = 0;
  std::size_t payload_ = 0;
};

std::string lineAndColumn(std::string_view text, std::size_t position) {
  std::size_t line = 1, column = 1;
  for (std::size_t i = 0; i < position && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// UTF-16 text (with its byte order mark) becomes UTF-8; a UTF-8 mark is dropped.
std::optional<std::string> decodeText(std::string_view bytes, std::string& error) {
  // FF FE marks little-endian text and FE FF big-endian. The loop starts at byte 2 to skip the
  // mark, so FF FE 41 00 gives the unit 0x0041.
  if (bytes.size() >= 2 && ((bytes[0] == '\xFF' && bytes[1] == '\xFE') || (bytes[0] == '\xFE' && bytes[1] == '\xFF'))) {
    const bool little = bytes[0] == '\xFF';
    // An odd length cannot hold whole 16-bit units, so it is refused before conversion.
    if (bytes.size() % 2 != 0) {
      error = "the UTF-16 text has an odd number of bytes";
      return std::nullopt;
    }
    std::u16string units;
    units.reserve(bytes.size() / 2);
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
      const auto b0 = static_cast<unsigned char>(bytes[i]), b1 = static_cast<unsigned char>(bytes[i + 1]);
      units.push_back(static_cast<char16_t>(little ? (b1 << 8 | b0) : (b0 << 8 | b1)));
    }
    return utf::fromUtf16(units);
  }
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  // Without a UTF-16 mark the bytes must be valid UTF-8. The error names the line and column of
  // the first bad byte.
  const std::size_t bad = utf8::firstInvalid(bytes);
  if (bad != std::string_view::npos) {
    error = "the text is not valid UTF-8 (" + lineAndColumn(bytes, bad) + ")";
    return std::nullopt;
  }
  return std::string(bytes);
}

}  // namespace

// The size limit is checked on the raw bytes, before decoding. On any failure value stays empty
// and error holds the message with its position; on success error stays empty.
PlistReadResult readOldStylePropertyList(std::string_view bytes, const PlistLimits& limits) {
  PlistReadResult result;
  if (bytes.size() > limits.maxBytes) {
    result.error = "the property list is too large";
    return result;
  }
  const std::optional<std::string> text = decodeText(bytes, result.error);
  if (!text) return result;
  Parser parser(*text, limits);
  try {
    result.value = parser.parseDocument();
  } catch (const ParseError& e) {
    result.error = e.message + " (" + lineAndColumn(*text, e.position) + ")";
  }
  return result;
}

}  // namespace casefile
