#include "HaruSurface.h"

#include <hpdf_doc.h>
#include <hpdf_objects.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <random>

#include "FileIO.h"
#include "TextCodec.h"

namespace pdf {
namespace {

// libharu reports errors through this handler; the failing call returns an
// error code as well, which is what the writer acts on.
void onHaruError(HPDF_STATUS error, HPDF_STATUS detail, void* /*user*/) {
  std::fprintf(stderr, "PDF library error 0x%04X (detail %u)\n", static_cast<unsigned>(error),
               static_cast<unsigned>(detail));
}

// A paragraph cell keeps this much room at each side (a tenth of the margin).
constexpr double kCellMargin = HaruSurface::kMargin / 10;
constexpr double kPageBreakAt = HaruSurface::kPageHeight - 2 * HaruSurface::kMargin;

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

}  // namespace

HaruSurface::HaruSurface(bool repeatable) : m_repeatable(repeatable) {
  m_doc = HPDF_New(onHaruError, this);
  HPDF_SetCompressionMode(m_doc, HPDF_COMP_NONE);
  m_regular = HPDF_GetFont(m_doc, "Helvetica", "WinAnsiEncoding");
  m_bold = HPDF_GetFont(m_doc, "Helvetica-Bold", "WinAnsiEncoding");
  m_font = m_regular;
}

HaruSurface::~HaruSurface() { HPDF_Free(m_doc); }

void HaruSurface::addPage() {
  m_page = HPDF_AddPage(m_doc);
  HPDF_Page_SetSize(m_page, HPDF_PAGE_SIZE_LETTER, HPDF_PAGE_PORTRAIT);
  HPDF_Page_SetLineWidth(m_page, static_cast<HPDF_REAL>(kLineWidth));
  ++m_pageCount;
  m_x = kMargin;
  m_y = kMargin;
}

void HaruSurface::line(double x1, double y1, double x2, double y2) {
  if (!m_page) return;
  HPDF_Page_MoveTo(m_page, static_cast<HPDF_REAL>(x1), static_cast<HPDF_REAL>(pdfY(y1)));
  HPDF_Page_LineTo(m_page, static_cast<HPDF_REAL>(x2), static_cast<HPDF_REAL>(pdfY(y2)));
  HPDF_Page_Stroke(m_page);
}

void HaruSurface::rect(double x, double y, double width, double height) {
  if (!m_page) return;
  HPDF_Page_Rectangle(m_page, static_cast<HPDF_REAL>(x), static_cast<HPDF_REAL>(pdfY(y + height)),
                      static_cast<HPDF_REAL>(width), static_cast<HPDF_REAL>(height));
  HPDF_Page_Stroke(m_page);
}

void HaruSurface::setFont(std::wstring_view /*family*/, FontStyle style, double size) {
  // "Arial" and every other family are served by the core Helvetica faces.
  m_font = style == FontStyle::Bold ? m_bold : m_regular;
  m_fontSize = size;
}

double HaruSurface::widthOf(const std::string& cp1252) const {
  if (!m_font || cp1252.empty()) return 0;
  const HPDF_TextWidth width =
      HPDF_Font_TextWidth(m_font, reinterpret_cast<const HPDF_BYTE*>(cp1252.data()),
                          static_cast<HPDF_UINT>(cp1252.size()));
  return width.width * m_fontSize / 1000.0;
}

double HaruSurface::stringWidth(std::wstring_view text) { return widthOf(toCp1252(text)); }

void HaruSurface::showText(double x, double y, const std::string& cp1252, double wordSpacing) {
  // Sizes the library refuses draw nothing; word spacing is kept to its range.
  if (!m_page || cp1252.empty() || !(m_fontSize > 0 && m_fontSize <= HPDF_MAX_FONTSIZE)) return;
  wordSpacing = std::clamp(wordSpacing, 0.0, static_cast<double>(HPDF_MAX_WORDSPACE));
  HPDF_Page_BeginText(m_page);
  HPDF_Page_SetFontAndSize(m_page, m_font, static_cast<HPDF_REAL>(m_fontSize));
  if (wordSpacing != 0) HPDF_Page_SetWordSpace(m_page, static_cast<HPDF_REAL>(wordSpacing));
  HPDF_Page_TextOut(m_page, static_cast<HPDF_REAL>(x), static_cast<HPDF_REAL>(pdfY(y)), cp1252.c_str());
  if (wordSpacing != 0) HPDF_Page_SetWordSpace(m_page, 0);
  HPDF_Page_EndText(m_page);
}

void HaruSurface::text(double x, double y, std::wstring_view text) { showText(x, y, toCp1252(text), 0); }

void HaruSurface::moveTo(double x, double y) {
  m_x = x;
  m_y = y;
}

void HaruSurface::multiCellJustified(double width, double lineHeight, std::wstring_view text) {
  if (width == 0) width = kPageWidth - kMargin - m_x;
  const double maxWidth = width - 2 * kCellMargin;
  // Carriage returns go; line feeds stay as breaks; the rest becomes CP1252.
  std::string s;
  for (wchar_t c : text) {
    if (c == L'\r') continue;
    s += c == L'\n' ? std::string("\n") : toCp1252(std::wstring_view(&c, 1));
  }
  if (!s.empty() && s.back() == '\n') s.pop_back();

  std::array<double, 256> charWidth{};
  for (int b = 0; b < 256; ++b) charWidth[b] = widthOf(std::string(1, static_cast<char>(b)));

  const auto emit = [&](std::size_t from, std::size_t to, double wordSpacing) {
    if (m_y + lineHeight > kPageBreakAt) {
      const double x = m_x;
      addPage();
      m_x = x;
    }
    const double baseline = m_y + 0.5 * lineHeight + 0.3 * m_fontSize;
    showText(m_x + kCellMargin, baseline, s.substr(from, to - from), wordSpacing);
    m_y += lineHeight;
  };

  // Greedy filling as the original library does it: break at the last blank
  // that fits, or inside a word longer than the line; the last line of each
  // paragraph is set flush left, the others are spread by word spacing.
  std::size_t i = 0, start = 0;
  std::size_t breakAt = std::string::npos;
  double lineWidth = 0, widthAtBreak = 0;
  int blanks = 0;
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c == '\n') {
      emit(start, i, 0);
      ++i;
      start = i, breakAt = std::string::npos, lineWidth = 0, blanks = 0;
      continue;
    }
    if (c == ' ') {
      breakAt = i;
      widthAtBreak = lineWidth;
      ++blanks;
    }
    lineWidth += charWidth[c];
    if (lineWidth > maxWidth) {
      if (breakAt == std::string::npos) {
        if (i == start) ++i;
        emit(start, i, 0);
      } else {
        const double spacing = blanks > 1 ? (maxWidth - widthAtBreak) / (blanks - 1) : 0;
        emit(start, breakAt, spacing);
        i = breakAt + 1;
      }
      start = i, breakAt = std::string::npos, lineWidth = 0, blanks = 0;
    } else {
      ++i;
    }
  }
  emit(start, i, 0);
}

void HaruSurface::stampDocument() {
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
  HPDF_SetInfoAttr(m_doc, HPDF_INFO_CREATOR, "Tesk-Zizo Professional");
  if (!m_title.empty()) HPDF_Dict_Add(m_doc->info, "Title", infoText(m_doc->mmgr, m_title));
  // Screen readers and spelling tools take the language from the catalog.
  HPDF_Dict_Add(m_doc->catalog, "Lang", HPDF_String_New(m_doc->mmgr, "en-US", nullptr));
  // libharu writes an identifier only for encrypted files; readers and
  // qpdf's repeatable comparisons want one in every file.
  HPDF_Array ids = HPDF_Array_New(m_doc->mmgr);
  HPDF_Array_Add(ids, HPDF_Binary_New(m_doc->mmgr, id.data(), id.size()));
  HPDF_Array_Add(ids, HPDF_Binary_New(m_doc->mmgr, id.data(), id.size()));
  HPDF_Dict_Add(m_doc->trailer, "ID", ids);
}

std::string HaruSurface::saveToMemory() {
  stampDocument();
  if (HPDF_SaveToStream(m_doc) != HPDF_OK) return {};
  std::string bytes(HPDF_GetStreamSize(m_doc), '\0');
  HPDF_UINT32 size = static_cast<HPDF_UINT32>(bytes.size());
  HPDF_ReadFromStream(m_doc, reinterpret_cast<HPDF_BYTE*>(bytes.data()), &size);
  bytes.resize(size);
  return bytes;
}

bool HaruSurface::saveAsFile(const std::string& path) {
  // The document is made in memory first; the file is touched only once the
  // whole document exists, and then replaced atomically, so a failure leaves
  // the previous worksheet as it was.
  const std::string bytes = saveToMemory();
  if (bytes.empty()) return false;
  return !io::writeFileAtomically(path, bytes);
}

}  // namespace pdf
