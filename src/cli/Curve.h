// The curve command: the recommended order of a case for every split of the
// year's overnights, as compute would give it for each.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "cli/Compute.h"

namespace cli {

enum class CurveFormat { Json, Csv };

struct CurveOptions {
  CaseOptions cases;
  CurveFormat format = CurveFormat::Json;
};

// "CASE [--guidelines 2025-10-01|2022-07-01|classic] [--format csv|json]" by the
// command's table; throws Usage for anything else.
CurveOptions parseCurveOptions(const std::vector<std::string>& args);

// Prints the 366 points of the case's curve (the father's overnights 0 to
// 365, the mother's the rest of the year): JSON by default, or CSV.
int runCurve(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace cli
