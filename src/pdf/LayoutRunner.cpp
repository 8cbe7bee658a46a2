#include "LayoutRunner.h"

#include <cmath>

#include "LayoutRecord.h"

namespace pdf {
namespace {

const std::wstring kFontFamily = L"Arial";
constexpr wchar_t kEllipsis = L'\u2026';

// Makes `text` fit `maxWidth`: first by a smaller size, down to the minimum
// scale, then by cutting it short with an ellipsis. Leaves the chosen font
// set on the surface and returns the width.
double fitText(std::wstring& text, double maxWidth, FontStyle style, double size, PdfSurface& surface) {
  double width = surface.stringWidth(text);
  if (maxWidth <= 0 || width <= maxWidth) return width;
  // Widths scale linearly with the size; round down so the fit holds.
  const double fitted = std::floor(size * maxWidth / width * 100) / 100;
  if (fitted >= size * kMinimumFitScale) {
    surface.setFont(kFontFamily, style, fitted);
    return surface.stringWidth(text);
  }
  surface.setFont(kFontFamily, style, size * kMinimumFitScale);
  while (!text.empty()) {
    text.pop_back();
    width = surface.stringWidth(text + kEllipsis);
    if (width <= maxWidth) break;
  }
  text = trimTrailingWhiteSpace(text) + kEllipsis;
  return surface.stringWidth(text);
}

}  // namespace

void runLayoutRecord(const std::vector<std::wstring>& fields, PdfSurface& surface, const ValueLookup& valueOf) {
  if (fields.empty()) return;
  const std::wstring& command = fields[0];
  const auto number = [&](std::size_t i) { return layoutNumber(fields[i]); };

  if (command == L"BPG") {
    surface.addPage();
  } else if (command == L"G") {
    if (fields.size() < 5) return;
    surface.line(number(1), number(2), number(3), number(4));
  } else if (command == L"B") {
    if (fields.size() < 5) return;
    const double x1 = number(1), y1 = number(2);
    surface.rect(x1, y1, number(3) - x1, number(4) - y1);
  } else if (command == L"T") {
    if (fields.size() < 4) return;
    surface.setFont(kFontFamily, FontStyle::Regular, 12);
    surface.text(number(1), number(2), fields[3]);
  } else if (command == L"TB" || command == L"DT") {
    if (fields.size() < 9) return;
    std::wstring text = trimTrailingWhiteSpace(fields[4]);
    std::wstring key;
    if (fields.size() >= 10 && fields[9] == L"d") {
      if (fields.size() < 11) return;
      key = fields[10];
      text = valueOf(key);
    }
    double x = number(1);
    const double y = number(2);
    const double size = number(5);
    const FontStyle style = fields[6] == L"b" ? FontStyle::Bold : FontStyle::Regular;
    surface.setFont(kFontFamily, style, size);
    if (key == L"comments") {
      // The paragraph keeps its own size, breaks and margin-to-margin width.
      const double width = surface.stringWidth(text);
      const std::wstring alignment = trimTrailingWhiteSpace(fields[8]);
      if (alignment == L"bc") x -= width / 2;
      if (alignment == L"br") x -= width;
      surface.moveTo(x, y);
      surface.multiCellJustified(0, size, text);
      return;
    }
    // Field 7, when it holds a width, is the room the text must fit into.
    const double width = fitText(text, layoutNumber(fields[7]), style, size, surface);
    const std::wstring alignment = trimTrailingWhiteSpace(fields[8]);
    if (alignment == L"bc") x -= width / 2;
    if (alignment == L"br") x -= width;
    surface.text(x, y, text);
  }
}

}  // namespace pdf
