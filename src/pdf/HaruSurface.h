#pragma once
// PdfSurface on libharu: US Letter portrait pages, uncompressed content, and
// the margins, line width and paragraph metrics of the layouts' original PDF
// library. Text is set in the core Helvetica faces in WinAnsi encoding; a
// value that WinAnsi cannot hold ("Łukasz", Greek, Cyrillic) is set in an
// embedded Liberation Sans instead, loaded only when such a value comes.

#include <hpdf.h>

#include <array>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "pdf/PageSize.h"
#include "pdf/PdfSurface.h"

namespace pdf {

class HaruSurface final : public PdfSurface {
 public:
  // The first character of `text` that no face of the document can draw (it
  // would print as "?"), or nothing. Line breaks and other controls are the
  // layout's, not drawn.
  std::optional<wchar_t> firstUndrawable(std::wstring_view text);
  static constexpr double kPageWidth = kLetterWidth;
  static constexpr double kPageHeight = kLetterHeight;
  // 1 cm: the left, top and right margins; the page break comes at 2 cm.
  static constexpr double kMargin = 72.0 / 2.54;
  static constexpr double kLineWidth = 0.567;

  // `repeatable`: fixed creation date and file identifier, so the same
  // drawing gives the same bytes.
  explicit HaruSurface(bool repeatable);
  ~HaruSurface() override;
  HaruSurface(const HaruSurface&) = delete;
  HaruSurface& operator=(const HaruSurface&) = delete;

  void addPage() override;
  void line(double x1, double y1, double x2, double y2) override;
  void rect(double x, double y, double width, double height) override;
  void setFont(std::wstring_view family, FontStyle style, double size) override;
  double stringWidth(std::wstring_view text) override;
  std::vector<double> charWidths(std::wstring_view text) override;
  void text(double x, double y, std::wstring_view text) override;
  void textLines(std::span<const PlacedText> lines) override;
  void moveTo(double x, double y) override;
  void multiCellJustified(double width, double lineHeight, std::wstring_view text) override;
  [[nodiscard]] io::Status saveAsFile(const std::string& path) override;

  // The document title readers show (Title in the document information).
  void setTitle(std::wstring_view title) { m_title = title; }

  // The finished document's bytes; empty when the library failed anywhere on
  // the way (reported once on standard error).
  std::string saveToMemory();
  int pageCount() const { return m_pageCount; }
  // Draws on an earlier page (0-based) from now on, so that what needs the
  // number of pages (the footers) can be written after the last one.
  void selectPage(int index);
  // Why the last save failed, in a line fit for an alert (the file's own
  // reason: "permission", "not enough space", the folder); ok after a save
  // that succeeded.
  const io::Status& lastError() const { return m_lastError; }

  // Called by libharu's error handler.
  void libraryError(HPDF_STATUS error, HPDF_STATUS detail);

 private:
  // The fonts of one style: the core face, and the embedded Unicode face once
  // a value has needed it (null when it is not installed).
  struct Faces {
    HPDF_Font winAnsi = nullptr;
    std::array<double, 256> winAnsiWidths{};  // per byte, in 1/1000 em
    bool winAnsiMeasured = false;
    HPDF_Font unicode = nullptr;
    HPDF_FontDef unicodeGlyphs = nullptr;
    bool unicodeTried = false;
    // The codes drawn in the Unicode face: its ToUnicode map names each.
    std::set<char16_t> unicodeCodes;
  };

  // Top-left page coordinates to libharu's bottom-left ones: the one place.
  static double pdfY(double y) { return kPageHeight - y; }
  Faces& faces() { return m_faces[m_style == FontStyle::Bold ? 1 : 0]; }
  HPDF_Font unicodeFont();
  bool hasUnicodeGlyph(wchar_t c);
  // Whether `text` is set in the Unicode face: it has a character that WinAnsi
  // lacks and the Unicode face has.
  bool needsUnicodeFace(std::wstring_view text);
  // Advance widths in 1/1000 em in the chosen face.
  double unitWidth(wchar_t c, bool unicodeFace);
  // The bytes libharu draws for `text` in the chosen face.
  std::string encode(std::wstring_view text, bool unicodeFace);
  void showText(double x, double y, std::string bytes, bool unicodeFace, double wordSpacing);
  void clearStandingError();
  // Replaces the ToUnicode map libharu writes (a CID range map that readers
  // refuse) with one that maps each drawn code to its character.
  void writeToUnicodeMap(const Faces& f);
  void stampDocument();

  HPDF_Doc m_doc = nullptr;
  HPDF_Page m_page = nullptr;
  std::vector<HPDF_Page> m_pages;
  std::array<Faces, 2> m_faces;  // regular, bold
  FontStyle m_style = FontStyle::Regular;
  double m_fontSize = 12;
  double m_x = kMargin;
  double m_y = kMargin;
  std::wstring m_title;
  io::Status m_lastError;
  int m_pageCount = 0;
  bool m_repeatable = false;
  // The library's errors: counted, the first one kept for the diagnostic.
  int m_errorCount = 0;
  HPDF_STATUS m_firstError = 0;
  HPDF_STATUS m_firstErrorDetail = 0;
  bool m_utfEncodings = false;
  bool m_loadingFont = false;
  bool m_fontLoadFailed = false;
};

}  // namespace pdf
