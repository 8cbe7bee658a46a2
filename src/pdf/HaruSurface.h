#pragma once
// PdfSurface on libharu: US Letter portrait pages, uncompressed content, the
// core Helvetica fonts in WinAnsi encoding, and the margins, line width and
// paragraph metrics of the layouts' original PDF library.

#include <hpdf.h>

#include <string>

#include "PdfSurface.h"

namespace pdf {

class HaruSurface final : public PdfSurface {
 public:
  static constexpr double kPageWidth = 612;
  static constexpr double kPageHeight = 792;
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
  void text(double x, double y, std::wstring_view text) override;
  void moveTo(double x, double y) override;
  void multiCellJustified(double width, double lineHeight, std::wstring_view text) override;
  bool saveAsFile(const std::string& path) override;

  // The document title readers show (Title in the document information).
  void setTitle(std::wstring_view title) { m_title = title; }

  // The finished document's bytes (empty if the library fails).
  std::string saveToMemory();
  int pageCount() const { return m_pageCount; }

 private:
  // Top-left page coordinates to libharu's bottom-left ones: the one place.
  static double pdfY(double y) { return kPageHeight - y; }
  double widthOf(const std::string& cp1252) const;
  void showText(double x, double y, const std::string& cp1252, double wordSpacing);
  void stampDocument();

  HPDF_Doc m_doc = nullptr;
  HPDF_Page m_page = nullptr;
  HPDF_Font m_regular = nullptr;
  HPDF_Font m_bold = nullptr;
  HPDF_Font m_font = nullptr;
  double m_fontSize = 12;
  double m_x = kMargin;
  double m_y = kMargin;
  std::wstring m_title;
  int m_pageCount = 0;
  bool m_repeatable = false;
};

}  // namespace pdf
