#pragma once
// The drawing operations the layout language needs from a PDF library, in
// page points measured from the top-left corner (x right, y down).

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "io/Status.h"

namespace pdf {

enum class FontStyle { Regular, Bold };

// One line of text whose baseline starts at (x, y).
struct PlacedText {
  double x = 0;
  double y = 0;
  std::wstring text;
};

class PdfSurface {
 public:
  virtual ~PdfSurface() = default;

  virtual void addPage() = 0;
  virtual void line(double x1, double y1, double x2, double y2) = 0;
  // Outline of the box with top-left corner (x, y).
  virtual void rect(double x, double y, double width, double height) = 0;
  virtual void setFont(std::wstring_view family, FontStyle style, double size) = 0;
  // Width of `text` in the current font and size.
  virtual double stringWidth(std::wstring_view text) = 0;
  // The advance of each character of `text` in the current font and size, in
  // order: they add up to stringWidth(text). Fitting a value measures it once
  // through this, however long it is.
  virtual std::vector<double> charWidths(std::wstring_view text) {
    std::vector<double> widths;
    widths.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) widths.push_back(stringWidth(text.substr(i, 1)));
    return widths;
  }
  // One line of text whose baseline starts at (x, y).
  virtual void text(double x, double y, std::wstring_view text) = 0;
  // The lines of one value. A surface with more than one face sets them all
  // in the same face.
  virtual void textLines(std::span<const PlacedText> lines) {
    for (const PlacedText& line : lines) text(line.x, line.y, line.text);
  }
  virtual void moveTo(double x, double y) = 0;
  // A justified paragraph from the current position: lines `lineHeight`
  // apart, `width` wide (0: up to the right margin), breaking at the margin
  // and at the line breaks of `text`.
  virtual void multiCellJustified(double width, double lineHeight, std::wstring_view text) = 0;
  // Writes the finished document over `path` in one step. Why not when the
  // document or the file could not be written; the file is then as it was.
  [[nodiscard]] virtual io::Status saveAsFile(const std::string& path) = 0;
};

}  // namespace pdf
