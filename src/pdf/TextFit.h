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
// Room a line needs below its baseline, as a multiple of its size (the
// descenders of Helvetica, with a little to spare).
inline constexpr double kFitDescent = 0.25;

struct FitBox {
  double width = 0;   // <= 0: no fitting at all
  double height = 0;  // room above the baseline for more lines; <= 0: one line
  // Room below the baseline for more lines, which then go downward from the
  // baseline; when positive it is used instead of `height`.
  double depth = 0;
};

struct FittedText {
  double size = 0;
  // Top line first. The last one sits on the record's baseline, or the first
  // one when the box has a depth. Each line is a piece of the value, the last
  // one possibly cut and ending in an ellipsis.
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
// How many lines of `size` fit when the first sits on the baseline and the
// others go down into `depth` below it (at least 1).
int linesThatFitBelow(double depth, double size);
// How many lines of `size` the box holds: downward when it has a depth.
int linesThatFit(const FitBox& box, double size);

}  // namespace pdf
