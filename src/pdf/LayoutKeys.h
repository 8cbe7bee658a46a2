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

}  // namespace pdf
