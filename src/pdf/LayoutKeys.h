#pragma once
// The value keys of the worksheet PDF: the writer creates them with their
// defaults, the layouts name them, the value map fills them.

#include <span>
#include <string_view>

namespace pdf {

// Every key the writer creates, in creation order; the four party-label keys
// ("plaintiff_m", "defendant_d", "parent1_m", "parent2_d") come after
// "defendant" and exist only for the modes 1 to 6.
std::span<const std::string_view> defaultValueKeys(bool withPartyLabels);

// Keys that only the sole-custody value map adds (line 4 per expense kind).
std::span<const std::string_view> soleOnlyValueKeys();

bool isPartyLabelKey(std::string_view key);

// The line numbers of the 2020 worksheets, as the forms print them: Worksheet
// A's and B's lines ("1", "1a", ..., "16") and Worksheet C's ("C.a" to "C.l").
std::span<const std::string_view> worksheet2020Lines();
// The lines of the Worksheet A that limits line 16 of Worksheet B, printed
// under "cmp_<line>_<column>" ("4a" to "9"; lines 1 to 4 are Worksheet B's).
std::span<const std::string_view> worksheetALimitLines();

// Every key the writer creates for the 2020 worksheets, in creation order: the
// caption, the party labels, the children, one key per line and column
// ("ws_<line>_m", "_f", "_c"), the few texts around the lines, preparer, date
// and comments.
std::span<const std::string_view> worksheet2020ValueKeys();

}  // namespace pdf
