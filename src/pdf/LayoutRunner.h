#pragma once
// Carries out one record of the layout language on a drawing surface.

#include <functional>
#include <string>
#include <vector>

#include "pdf/PdfSurface.h"

namespace pdf {

using ValueLookup = std::function<std::wstring(const std::wstring& key)>;

// Fields as read by readLayoutFields. A record lacking a field that its
// command reads draws nothing.
void runLayoutRecord(const std::vector<std::wstring>& fields, PdfSurface& surface, const ValueLookup& valueOf);

}  // namespace pdf
