/*
 * Implements the curve command. It reads the case options through the "curve" command table and
 * rejects more than one case. It opens that case as compute does, and inside the callback it
 * computes the overnights curve from the form's record, schedule and rules. It then prints the
 * curve as JSON or CSV. The curve is held in an optional and the open failure's reason in a string
 * buffer, so nothing reaches the output unless a curve was produced.
 */
#include "cli/Curve.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <ostream>
#include <sstream>

#include "cli/Compute.h"
#include "form/OvernightsCurve.h"
#include "form/TeskCalFormController.h"
#include "worksheet/Utf8.h"

namespace cli {

namespace {

std::string worksheetName(const form::CurvePoint& point) {
  // A point with no worksheet gets an empty name, so its CSV column is left blank; the JSON writer
  // writes null for it instead.
  return point.worksheet ? worksheet::guidelines2020::formLetter(*point.worksheet) : std::string();
}

void printJson(const form::OvernightsCurve& curve, std::ostream& out) {
  // One point a line: 366 lines a reader can scan, and any JSON reader takes.
  out << "{\"points\": [\n";
  for (std::size_t i = 0; i < curve.points.size(); ++i) {
    const form::CurvePoint& point = curve.points[i];
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["overnights"] = point.overnights;
    json["mother"] = point.mother;
    json["father"] = point.father;
    json["worksheet"] = point.worksheet ? nlohmann::ordered_json(worksheetName(point)) : nlohmann::ordered_json();
    // dump(-1) keeps each object on one line, and only the last point goes without a comma; with
    // three points, the first two lines end in "," so the array stays valid JSON.
    out << "  " << json.dump(-1) << (i + 1 < curve.points.size() ? ",\n" : "\n");
  }
  out << "]}\n";
}

void printCsv(const form::OvernightsCurve& curve, std::ostream& out) {
  out << "overnights,mother,father,worksheet\n";
  for (const form::CurvePoint& point : curve.points)
    out << point.overnights << ',' << point.mother << ',' << point.father << ',' << worksheetName(point) << '\n';
}

}  // namespace

CurveOptions parseCurveOptions(const std::vector<std::string>& args) {
  const Arguments parsed = parseArguments(*findCommand("curve"), args);
  // The shared case options are read as compute reads them (wantsOutput false), and --format is
  // left to this loop.
  CurveOptions options{caseOptions(parsed, false)};
  for (const GivenOption& option : parsed.options) {
    // Each --format overwrites the last, so the final one given wins.
    if (option.name != "--format") continue;
    if (option.value == "json")
      options.format = CurveFormat::Json;
    else if (option.value == "csv")
      options.format = CurveFormat::Csv;
    else
      throw Usage{"--format takes csv or json, not \"" + option.value + "\""};
  }
  // A second case file is a usage error, which main turns into the usage listing.
  if (options.cases.casePaths.size() > 1) throw Usage{"curve takes one case file"};
  return options;
}

int runCurve(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const CurveOptions parsed = parseCurveOptions(args);
  const CaseOptions& options = parsed.cases;
  std::optional<form::OvernightsCurve> curve;
  // The reason is buffered, not written straight to err, so it is printed once, after the check
  // below, and made visible as UTF-8.
  std::ostringstream why;
  const bool opened = withOpenedCase(options, options.casePath, why, [&](form::TeskCalFormController& form) {
    curve = form::overnightsCurve(form.record(), form.schedule(), form.record().rules);
  });
  // An unopened case or a curve never set both end here with failure.
  if (!opened || !curve) {
    err << utf8::visible(why.str(), true);
    return kExitFailure;
  }
  if (parsed.format == CurveFormat::Csv)
    printCsv(*curve, out);
  else
    printJson(*curve, out);
  // The status also reflects the output stream, so a failed write returns failure even after a
  // full print.
  return out ? kExitOk : kExitFailure;
}

}  // namespace cli
