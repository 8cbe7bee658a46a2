#include "pdf/LayoutRunner.h"

#include "pdf/LayoutRecord.h"
#include "pdf/TextFit.h"

namespace pdf {
namespace {

const std::wstring kFontFamily = L"Arial";

// Fits the value into the record's box (TextFit), measuring it once. Leaves
// the font at the chosen size set on the surface.
FittedText fitValue(const std::wstring& text, const FitBox& box, FontStyle style, double size, PdfSurface& surface) {
  if (box.width <= 0 || size <= 0) {
    FittedText asIs;
    asIs.size = size;
    asIs.lines = {text};
    asIs.widths = {surface.stringWidth(text)};
    return asIs;
  }
  std::vector<double> widths = surface.charWidths(text);
  for (double& w : widths) w /= size;
  const std::vector<double> ellipsis = surface.charWidths(L"\u2026");
  FittedText fitted = fitText(text, widths, ellipsis.empty() ? 0 : ellipsis[0] / size, size, box);
  if (fitted.size != size) surface.setFont(kFontFamily, style, fitted.size);
  return fitted;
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
    const double x = number(1);
    const double y = number(2);
    const double size = number(5);
    const FontStyle style = fields[6] == L"b" ? FontStyle::Bold : FontStyle::Regular;
    surface.setFont(kFontFamily, style, size);
    if (key == L"comments") {
      // The paragraph keeps its own size, breaks and margin-to-margin width.
      const double width = surface.stringWidth(text);
      const std::wstring alignment = trimTrailingWhiteSpace(fields[8]);
      double left = x;
      if (alignment == L"bc") left -= width / 2;
      if (alignment == L"br") left -= width;
      surface.moveTo(left, y);
      surface.multiCellJustified(0, size, text);
      return;
    }
    // Field 7, when it holds a width, is the room the text must fit into;
    // field 11, when it holds a height, the room above the baseline for more
    // lines, and field 12, when it holds a depth, the room below it.
    const auto optionalNumber = [&](std::size_t i) { return fields.size() > i ? layoutNumber(fields[i]) : 0; };
    const FitBox box{layoutNumber(fields[7]), optionalNumber(11), optionalNumber(12)};
    const FittedText fitted = fitValue(text, box, style, size, surface);
    const std::wstring alignment = trimTrailingWhiteSpace(fields[8]);
    const auto startOf = [&](double width) {
      if (alignment == L"bc") return x - width / 2;
      if (alignment == L"br") return x - width;
      return x;
    };
    if (fitted.lines.size() == 1) {
      surface.text(startOf(fitted.widths[0]), y, fitted.lines[0]);
      return;
    }
    // With a depth the first line sits on the record's baseline and the
    // others below it; otherwise the last line does and the others go above.
    std::vector<PlacedText> lines;
    const double leading = kFitLeading * fitted.size;
    const double first = box.depth > 0 ? y : y - static_cast<double>(fitted.lines.size() - 1) * leading;
    for (std::size_t i = 0; i < fitted.lines.size(); ++i) {
      lines.push_back({startOf(fitted.widths[i]), first + static_cast<double>(i) * leading, fitted.lines[i]});
    }
    surface.textLines(lines);
  }
}

}  // namespace pdf
