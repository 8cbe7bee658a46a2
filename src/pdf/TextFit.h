#pragma once
// Fitting a value into its box on the worksheet: smaller first, down to a
// legible size, then over more lines, and only what still does not fit is cut
// with an ellipsis. Works on widths measured once, so a value of any length
// costs one pass to measure and a few binary searches to place.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pdf {

// Smallest size a value is set in to make it fit (a record smaller than this
// keeps its own size).
inline constexpr double kMinimumFitSize = 6;
// Distance between the baselines of a wrapped value, as a multiple of its size.
inline constexpr double kFitLeading = 1.15;
// Room a line needs above its baseline, as a multiple of its size (capitals
// and accents of Helvetica).
inline constexpr double kFitAscent = 0.75;

struct FitBox {
  double width = 0;   // <= 0: no fitting at all
  double height = 0;  // room above the baseline for more lines; <= 0: one line
};

struct FittedText {
  double size = 0;
  // Top line first; the last one sits on the record's baseline. Each line is a
  // piece of the value, the last one possibly cut and ending in an ellipsis.
  std::vector<std::wstring> lines;
  std::vector<double> widths;  // of each line at `size`
  bool cut = false;
};

// `unitWidths` holds the advance of each character of `text` at size 1 and
// `ellipsisWidth` that of U+2026. The lines break after blanks and hyphens,
// inside a word only when the word alone is wider than the box.
FittedText fitText(std::wstring_view text, std::span<const double> unitWidths, double ellipsisWidth, double size,
                   const FitBox& box);

// How many lines of `size` fit in `height` above the baseline (at least 1).
int linesThatFit(double height, double size);

}  // namespace pdf
