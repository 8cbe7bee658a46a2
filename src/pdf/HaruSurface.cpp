#include "pdf/HaruSurface.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <numeric>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "base/Product.h"
#include "io/FileIO.h"
#include "pdf/HaruInternals.h"
#include "pdf/FontFiles.h"
#include "pdf/TextCodec.h"
#include "worksheet/Utf8.h"

namespace pdf {
namespace {

void onHaruError(HPDF_STATUS error, HPDF_STATUS detail, void* user) {
  static_cast<HaruSurface*>(user)->libraryError(error, detail);
}

// A paragraph cell keeps this much room at each side (a tenth of the margin).
constexpr double kCellMargin = HaruSurface::kMargin / 10;
constexpr double kPageBreakAt = HaruSurface::kPageHeight - 2 * HaruSurface::kMargin;

bool isControl(wchar_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

// The longest string libharu draws in one call is HPDF_LIMIT_MAX_STRING_LEN
// bytes; longer text runs off the page anyway, so the tail is dropped at a
// character boundary rather than let the library refuse the whole document.
void limitForLibrary(std::string& bytes) {
  if (bytes.size() <= HPDF_LIMIT_MAX_STRING_LEN) return;
  std::size_t end = HPDF_LIMIT_MAX_STRING_LEN;
  while (end > 0 && (static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80) --end;
  bytes.resize(end);
}

HPDF_Date makeDate(const std::tm& t) {
  HPDF_Date date{};
  date.year = t.tm_year + 1900;
  date.month = t.tm_mon + 1;
  date.day = t.tm_mday;
  date.hour = t.tm_hour;
  date.minutes = t.tm_min;
  date.seconds = t.tm_sec;
  date.ind = 'Z';
  return date;
}

// A text string of the document information: plain ASCII as a literal, anything
// else as UTF-16BE with its byte order mark, which every reader decodes.
void* infoText(HPDF_MMgr mmgr, std::wstring_view text) {
  const bool ascii = std::all_of(text.begin(), text.end(), [](wchar_t c) { return c >= 0x20 && c < 0x7F; });
  if (ascii) return HPDF_String_New(mmgr, std::string(text.begin(), text.end()).c_str(), nullptr);
  std::string utf16 = "\xFE\xFF";
  const auto unit = [&utf16](unsigned u) {
    utf16.push_back(static_cast<char>(u >> 8));
    utf16.push_back(static_cast<char>(u & 0xFF));
  };
  for (wchar_t c : text) {
    const auto code = static_cast<char32_t>(c);
    if (code < 0x20 || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
      unit(0xFFFD);
    } else if (code > 0xFFFF) {
      unit(0xD800 + ((code - 0x10000) >> 10));
      unit(0xDC00 + ((code - 0x10000) & 0x3FF));
    } else {
      unit(code);
    }
  }
  return HPDF_Binary_New(mmgr, reinterpret_cast<HPDF_BYTE*>(utf16.data()), static_cast<HPDF_UINT>(utf16.size()));
}

// The ToUnicode map of a face in libharu's UTF-8 encoding: there each code
// is the character's own UTF-16 value, so every code maps to itself. Runs of
// codes that share their high byte become one bfrange, lone codes a bfchar,
// at most 100 to a block as the CMap format asks.
std::string toUnicodeCMap(const std::set<char16_t>& codes) {
  std::vector<std::pair<unsigned, unsigned>> runs;
  for (const char16_t c : codes) {
    const unsigned code = c;
    if (!runs.empty() && runs.back().second + 1 == code && (runs.back().first >> 8) == (code >> 8)) {
      runs.back().second = code;
    } else {
      runs.emplace_back(code, code);
    }
  }
  std::vector<std::string> chars, ranges;
  char entry[40];
  for (const auto& [first, last] : runs) {
    if (first == last) {
      std::snprintf(entry, sizeof entry, "<%04X> <%04X>\n", first, first);
      chars.emplace_back(entry);
    } else {
      std::snprintf(entry, sizeof entry, "<%04X> <%04X> <%04X>\n", first, last, first);
      ranges.emplace_back(entry);
    }
  }
  std::string cmap =
      "/CIDInit /ProcSet findresource begin\n"
      "12 dict begin\n"
      "begincmap\n"
      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
      "/CMapName /Adobe-Identity-UCS def\n"
      "/CMapType 2 def\n"
      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
  const auto blocks = [&cmap](const std::vector<std::string>& entries, const char* operatorName) {
    for (std::size_t from = 0; from < entries.size(); from += 100) {
      const std::size_t to = std::min(entries.size(), from + 100);
      cmap += std::to_string(to - from) + " begin" + operatorName + "\n";
      for (std::size_t i = from; i < to; ++i) cmap += entries[i];
      cmap += std::string("end") + operatorName + "\n";
    }
  };
  blocks(chars, "bfchar");
  blocks(ranges, "bfrange");
  cmap +=
      "endcmap\n"
      "CMapName currentdict /CMap defineresource pop\n"
      "end\n"
      "end\n";
  return cmap;
}

}  // namespace

HaruSurface::HaruSurface(bool repeatable) : m_repeatable(repeatable) {
  m_doc = HPDF_New(onHaruError, this);
  // Page content stays uncompressed; an embedded font (rarely needed) is
  // compressed, or it would weigh hundreds of kilobytes.
  HPDF_SetCompressionMode(m_doc, HPDF_COMP_METADATA);
  m_faces[0].winAnsi = HPDF_GetFont(m_doc, "Helvetica", "WinAnsiEncoding");
  m_faces[1].winAnsi = HPDF_GetFont(m_doc, "Helvetica-Bold", "WinAnsiEncoding");
}

HaruSurface::~HaruSurface() { HPDF_Free(m_doc); }

void HaruSurface::libraryError(HPDF_STATUS error, HPDF_STATUS detail) {
  if (m_loadingFont) {
    m_fontLoadFailed = true;
    return;
  }
  if (m_errorCount++ == 0) {
    m_firstError = error;
    m_firstErrorDetail = detail;
  }
}

// libharu refuses every later call while an error stands, which turns one
// failure into hundreds; it is counted already, so the next call starts clean.
void HaruSurface::clearStandingError() {
  if (HPDF_GetError(m_doc) != HPDF_OK) HPDF_ResetError(m_doc);
}

void HaruSurface::addPage() {
  clearStandingError();
  m_page = HPDF_AddPage(m_doc);
  HPDF_Page_SetSize(m_page, HPDF_PAGE_SIZE_LETTER, HPDF_PAGE_PORTRAIT);
  HPDF_Page_SetLineWidth(m_page, static_cast<HPDF_REAL>(kLineWidth));
  ++m_pageCount;
  m_pages.push_back(m_page);
  m_x = kMargin;
  m_y = kMargin;
}

void HaruSurface::selectPage(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= m_pages.size()) return;
  m_page = m_pages[static_cast<std::size_t>(index)];
}

void HaruSurface::line(double x1, double y1, double x2, double y2) {
  if (!m_page) return;
  clearStandingError();
  HPDF_Page_MoveTo(m_page, static_cast<HPDF_REAL>(x1), static_cast<HPDF_REAL>(pdfY(y1)));
  HPDF_Page_LineTo(m_page, static_cast<HPDF_REAL>(x2), static_cast<HPDF_REAL>(pdfY(y2)));
  HPDF_Page_Stroke(m_page);
}

void HaruSurface::rect(double x, double y, double width, double height) {
  if (!m_page) return;
  clearStandingError();
  HPDF_Page_Rectangle(m_page, static_cast<HPDF_REAL>(x), static_cast<HPDF_REAL>(pdfY(y + height)),
                      static_cast<HPDF_REAL>(width), static_cast<HPDF_REAL>(height));
  HPDF_Page_Stroke(m_page);
}

void HaruSurface::setFont(std::wstring_view /*family*/, FontStyle style, double size) {
  // "Arial" and every other family are served by the Helvetica faces (or the
  // metric-compatible Liberation Sans).
  m_style = style;
  m_fontSize = size;
}

HPDF_Font HaruSurface::unicodeFont() {
  Faces& f = faces();
  if (f.unicodeTried) return f.unicode;
  f.unicodeTried = true;
  const std::optional<std::string> file = unicodeFontFile(m_style);
  if (!file) return nullptr;
  clearStandingError();
  m_loadingFont = true;
  m_fontLoadFailed = false;
  // The UTF-8 encoder may be registered only once per document.
  if (!m_utfEncodings) HPDF_UseUTFEncodings(m_doc);
  m_utfEncodings = true;
  const char* name = HPDF_LoadTTFontFromFile(m_doc, file->c_str(), HPDF_TRUE);
  HPDF_Font font = name ? HPDF_GetFont(m_doc, name, "UTF-8") : nullptr;
  HPDF_FontDef glyphs = name ? HPDF_Doc_FindFontDef(m_doc, name) : nullptr;
  m_loadingFont = false;
  if (m_fontLoadFailed || !font || !glyphs) {
    // Text that needs it prints as before, with "?" for what WinAnsi lacks.
    std::fprintf(stderr, "PDF: the font %s could not be loaded (library error 0x%04X)\n", file->c_str(),
                 static_cast<unsigned>(HPDF_GetError(m_doc)));
    clearStandingError();
    return nullptr;
  }
  f.unicode = font;
  f.unicodeGlyphs = glyphs;
  return font;
}

bool HaruSurface::hasUnicodeGlyph(wchar_t c) {
  const HPDF_FontDef glyphs = faces().unicodeGlyphs;
  // libharu maps the Basic Multilingual Plane only.
  return glyphs && !isControl(c) && static_cast<char32_t>(c) <= 0xFFFF &&
         HPDF_TTFontDef_GetGlyphid(glyphs, static_cast<HPDF_UINT16>(c)) != 0;
}

std::optional<wchar_t> HaruSurface::firstUndrawable(std::wstring_view text) {
  for (wchar_t c : text) {
    if (isControl(c) || cp1252Byte(c)) continue;
    if (!unicodeFont() || !hasUnicodeGlyph(c)) return c;
  }
  return std::nullopt;
}

bool HaruSurface::needsUnicodeFace(std::wstring_view text) {
  const auto lacking = [](wchar_t c) { return !isControl(c) && !cp1252Byte(c); };
  if (std::none_of(text.begin(), text.end(), lacking)) return false;
  if (!unicodeFont()) return false;
  return std::any_of(text.begin(), text.end(), [&](wchar_t c) { return lacking(c) && hasUnicodeGlyph(c); });
}

double HaruSurface::unitWidth(wchar_t c, bool unicodeFace) {
  Faces& f = faces();
  if (unicodeFace) {
    return HPDF_Font_GetUnicodeWidth(f.unicode, hasUnicodeGlyph(c) ? static_cast<HPDF_UNICODE>(c) : L'?');
  }
  if (!f.winAnsiMeasured) {
    // The standard faces' metrics are the same in every document: they are
    // measured once per process (libharu looks each width up one by one).
    const auto measure = [](HPDF_Font font) {
      std::array<double, 256> widths{};
      for (int b = 0; b < 256; ++b) {
        const HPDF_BYTE byte = static_cast<HPDF_BYTE>(b);
        widths[static_cast<std::size_t>(b)] = HPDF_Font_TextWidth(font, &byte, 1).width;
      }
      return widths;
    };
    if (!f.winAnsi) {
      f.winAnsiWidths = measure(f.winAnsi);
    } else if (m_style == FontStyle::Bold) {
      static const std::array<double, 256> bold = measure(f.winAnsi);
      f.winAnsiWidths = bold;
    } else {
      static const std::array<double, 256> regular = measure(f.winAnsi);
      f.winAnsiWidths = regular;
    }
    f.winAnsiMeasured = true;
  }
  return f.winAnsiWidths[cp1252Byte(c).value_or('?')];
}

std::string HaruSurface::encode(std::wstring_view text, bool unicodeFace) {
  std::string bytes;
  bytes.reserve(text.size());
  for (wchar_t c : text) {
    if (!unicodeFace) {
      bytes.push_back(static_cast<char>(cp1252Byte(c).value_or('?')));
    } else {
      const char32_t code = hasUnicodeGlyph(c) ? static_cast<char32_t>(c) : U'?';
      utf8::append(bytes, code);
      faces().unicodeCodes.insert(static_cast<char16_t>(code));
    }
  }
  return bytes;
}

std::vector<double> HaruSurface::charWidths(std::wstring_view text) {
  const bool unicodeFace = needsUnicodeFace(text);
  std::vector<double> widths;
  widths.reserve(text.size());
  for (wchar_t c : text) widths.push_back(unitWidth(c, unicodeFace) * m_fontSize / 1000.0);
  return widths;
}

double HaruSurface::stringWidth(std::wstring_view text) {
  const std::vector<double> widths = charWidths(text);
  return std::accumulate(widths.begin(), widths.end(), 0.0);
}

void HaruSurface::showText(double x, double y, std::string bytes, bool unicodeFace, double wordSpacing) {
  // Sizes the library refuses draw nothing; word spacing is kept to its range.
  if (!m_page || bytes.empty() || !(m_fontSize > 0 && m_fontSize <= HPDF_MAX_FONTSIZE)) return;
  clearStandingError();
  limitForLibrary(bytes);
  wordSpacing = std::clamp(wordSpacing, 0.0, static_cast<double>(HPDF_MAX_WORDSPACE));
  HPDF_Page_BeginText(m_page);
  HPDF_Page_SetFontAndSize(m_page, unicodeFace ? faces().unicode : faces().winAnsi, static_cast<HPDF_REAL>(m_fontSize));
  if (wordSpacing != 0) HPDF_Page_SetWordSpace(m_page, static_cast<HPDF_REAL>(wordSpacing));
  HPDF_Page_TextOut(m_page, static_cast<HPDF_REAL>(x), static_cast<HPDF_REAL>(pdfY(y)), bytes.c_str());
  if (wordSpacing != 0) HPDF_Page_SetWordSpace(m_page, 0);
  HPDF_Page_EndText(m_page);
}

void HaruSurface::text(double x, double y, std::wstring_view text) {
  const bool unicodeFace = needsUnicodeFace(text);
  showText(x, y, encode(text, unicodeFace), unicodeFace, 0);
}

void HaruSurface::textLines(std::span<const PlacedText> lines) {
  // One face for the whole value, chosen from all its lines.
  const bool unicodeFace =
      std::any_of(lines.begin(), lines.end(), [this](const PlacedText& line) { return needsUnicodeFace(line.text); });
  for (const PlacedText& line : lines) showText(line.x, line.y, encode(line.text, unicodeFace), unicodeFace, 0);
}

void HaruSurface::moveTo(double x, double y) {
  m_x = x;
  m_y = y;
}

void HaruSurface::multiCellJustified(double width, double lineHeight, std::wstring_view text) {
  if (width == 0) width = kPageWidth - kMargin - m_x;
  const double maxWidth = width - 2 * kCellMargin;
  // Carriage returns go; line feeds stay as breaks.
  std::wstring s;
  s.reserve(text.size());
  for (wchar_t c : text) {
    if (c != L'\r') s.push_back(c);
  }
  if (!s.empty() && s.back() == L'\n') s.pop_back();
  const bool unicodeFace = needsUnicodeFace(s);
  const auto widthOf = [&](wchar_t c) { return c == L'\n' ? 0.0 : unitWidth(c, unicodeFace) * m_fontSize / 1000.0; };

  const auto emit = [&](std::size_t from, std::size_t to, double wordSpacing) {
    if (m_y + lineHeight > kPageBreakAt) {
      const double x = m_x;
      addPage();
      m_x = x;
    }
    const double baseline = m_y + 0.5 * lineHeight + 0.3 * m_fontSize;
    const std::wstring_view line = std::wstring_view(s).substr(from, to - from);
    if (!unicodeFace || wordSpacing == 0) {
      showText(m_x + kCellMargin, baseline, encode(line, unicodeFace), unicodeFace, wordSpacing);
    } else {
      // Word spacing acts on single-byte blanks only: the words of a line in
      // the Unicode face are placed one by one.
      double x = m_x + kCellMargin;
      std::size_t start = 0;
      while (start <= line.size()) {
        const std::size_t blank = std::min(line.find(L' ', start), line.size());
        const std::wstring_view word = line.substr(start, blank - start);
        showText(x, baseline, encode(word, true), true, 0);
        for (wchar_t c : word) x += widthOf(c);
        x += widthOf(L' ') + wordSpacing;
        start = blank + 1;
      }
    }
    m_y += lineHeight;
  };

  // Greedy filling as the original library does it: break at the last blank
  // that fits, or inside a word longer than the line; the last line of each
  // paragraph is set flush left, the others are spread by word spacing.
  std::size_t i = 0, start = 0;
  std::size_t breakAt = std::wstring::npos;
  double lineWidth = 0, widthAtBreak = 0;
  int blanks = 0;
  while (i < s.size()) {
    const wchar_t c = s[i];
    if (c == L'\n') {
      emit(start, i, 0);
      ++i;
      start = i, breakAt = std::wstring::npos, lineWidth = 0, blanks = 0;
      continue;
    }
    if (c == L' ') {
      breakAt = i;
      widthAtBreak = lineWidth;
      ++blanks;
    }
    lineWidth += widthOf(c);
    if (lineWidth > maxWidth) {
      if (breakAt == std::wstring::npos) {
        if (i == start) ++i;
        emit(start, i, 0);
      } else {
        const double spacing = blanks > 1 ? (maxWidth - widthAtBreak) / (blanks - 1) : 0;
        emit(start, breakAt, spacing);
        i = breakAt + 1;
      }
      start = i, breakAt = std::wstring::npos, lineWidth = 0, blanks = 0;
    } else {
      ++i;
    }
  }
  emit(start, i, 0);
}

void HaruSurface::writeToUnicodeMap(const Faces& f) {
  if (!f.unicode) return;
  // libharu writes its UTF-8 encoding CMap (a begincidrange map, with a CMap's
  // keys) as the font's ToUnicode, which readers refuse; its stream is reused
  // in place, so no orphaned object is written.
  auto* map = static_cast<HPDF_Dict>(HPDF_Dict_GetItem(f.unicode, "ToUnicode", HPDF_OCLASS_DICT));
  if (map && haru::content(map)) {
    HPDF_MemStream_FreeData(haru::content(map));
    for (const char* key : {"Type", "CMapName", "CIDSystemInfo", "WMode"}) HPDF_Dict_RemoveElement(map, key);
  } else {
    map = HPDF_DictStream_New(haru::memory(m_doc), haru::objects(m_doc));
    if (!map || HPDF_Dict_Add(f.unicode, "ToUnicode", map) != HPDF_OK) return;
  }
  const std::string cmap = toUnicodeCMap(f.unicodeCodes);
  HPDF_Stream_Write(haru::content(map), reinterpret_cast<const HPDF_BYTE*>(cmap.data()),
                    static_cast<HPDF_UINT>(cmap.size()));
}

void HaruSurface::stampDocument() {
  for (const Faces& f : m_faces) writeToUnicodeMap(f);
  std::array<HPDF_BYTE, 16> id{};
  if (m_repeatable) {
    std::tm fixed{};
    fixed.tm_year = 2000 - 1900;
    fixed.tm_mon = 0;
    fixed.tm_mday = 1;
    HPDF_SetInfoDateAttr(m_doc, HPDF_INFO_CREATION_DATE, makeDate(fixed));
    for (std::size_t i = 0; i < id.size(); ++i) id[i] = static_cast<HPDF_BYTE>(0xA0 + i);
  } else {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    HPDF_SetInfoDateAttr(m_doc, HPDF_INFO_CREATION_DATE, makeDate(utc));
    std::random_device random;
    for (auto& byte : id) byte = static_cast<HPDF_BYTE>(random());
  }
  HPDF_SetInfoAttr(m_doc, HPDF_INFO_CREATOR, tesk::kProductName);
  // HPDF_SetInfoAttr writes the default encoding's bytes; a title beyond it
  // needs UTF-16, set in the information dictionary the calls above made.
  const HPDF_MMgr memory = haru::memory(m_doc);
  if (!m_title.empty()) HPDF_Dict_Add(haru::information(m_doc), "Title", infoText(memory, m_title));
  // Screen readers and spelling tools take the language from the catalog.
  HPDF_Dict_Add(haru::catalog(m_doc), "Lang", HPDF_String_New(memory, "en-US", nullptr));
  // libharu writes an identifier only for encrypted files; readers and
  // qpdf's repeatable comparisons want one in every file.
  HPDF_Array ids = HPDF_Array_New(memory);
  HPDF_Array_Add(ids, HPDF_Binary_New(memory, id.data(), id.size()));
  HPDF_Array_Add(ids, HPDF_Binary_New(memory, id.data(), id.size()));
  HPDF_Dict_Add(haru::trailer(m_doc), "ID", ids);
}

std::string HaruSurface::saveToMemory() {
  m_lastError = io::Status();
  clearStandingError();
  stampDocument();
  const HPDF_STATUS saved = HPDF_SaveToStream(m_doc);
  if (saved != HPDF_OK || m_errorCount > 0) {
    // One line for whoever reads the diagnostics; the user hears the code
    // only, for a report.
    const unsigned code = static_cast<unsigned>(m_errorCount > 0 ? m_firstError : saved);
    std::fprintf(stderr, "PDF library error 0x%04X (detail %u), %d in all: the document was not written\n", code,
                 static_cast<unsigned>(m_firstErrorDetail), std::max(m_errorCount, 1));
    char hex[8];
    std::snprintf(hex, sizeof hex, "%04X", code);
    m_lastError =
        io::Status::error(0, std::string("The PDF library couldn\u2019t make the document (error 0x") + hex + ").");
    return {};
  }
  std::string bytes(HPDF_GetStreamSize(m_doc), '\0');
  HPDF_UINT32 size = static_cast<HPDF_UINT32>(bytes.size());
  HPDF_ReadFromStream(m_doc, reinterpret_cast<HPDF_BYTE*>(bytes.data()), &size);
  bytes.resize(size);
  return bytes;
}

io::Status HaruSurface::saveAsFile(const std::string& path) {
  // The document is made in memory first; the file is touched only once the
  // whole document exists, and then replaced atomically, so a failure leaves
  // the previous worksheet as it was.
  const std::string bytes = saveToMemory();
  // saveToMemory has said why; a document that came out empty without a
  // reason is no less a failure.
  if (bytes.empty()) return m_lastError.ok() ? io::Status::error(0, std::string()) : m_lastError;
  m_lastError = io::writeFileAtomically(path, bytes);
  return m_lastError;
}

}  // namespace pdf
