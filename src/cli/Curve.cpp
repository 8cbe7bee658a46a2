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

enum class Format { Json, Csv };

// Takes "--format csv|json" (or "--format=...") out of the arguments; the
// rest are the case options compute reads.
Format takeFormat(std::vector<std::string>& args) {
  std::optional<Format> format;
  std::vector<std::string> rest;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name;
    if (args[i] == "--format") {
      if (i + 1 >= args.size()) throw Usage{"option --format needs a value"};
      name = args[++i];
    } else if (args[i].rfind("--format=", 0) == 0) {
      name = args[i].substr(9);
    } else {
      rest.push_back(args[i]);
      continue;
    }
    if (name == "json")
      format = Format::Json;
    else if (name == "csv")
      format = Format::Csv;
    else
      throw Usage{"--format takes csv or json, not \"" + name + "\""};
  }
  args = std::move(rest);
  return format.value_or(Format::Json);
}

std::string worksheetName(const form::CurvePoint& point) {
  return point.worksheet ? std::string(1, *point.worksheet) : std::string();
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

int runCurve(const std::vector<std::string>& given, std::ostream& out, std::ostream& err) {
  std::vector<std::string> args = given;
  const Format format = takeFormat(args);
  const CaseOptions options = parseCaseOptions(args, false);
  if (options.casePaths.size() > 1) throw Usage{"curve takes one case file"};
  std::optional<form::OvernightsCurve> curve;
  std::ostringstream why;
  const bool opened = withOpenedCase(options, options.casePath, why, [&](form::TeskCalFormController& form) {
    curve = form::overnightsCurve(form.record(), form.schedule(), form.record().rules);
  });
  if (!opened || !curve) {
    err << utf8::visible(why.str(), true);
    return kExitFailure;
  }
  if (format == Format::Csv)
    printCsv(*curve, out);
  else
    printJson(*curve, out);
  return out ? kExitOk : kExitFailure;
}

}  // namespace cli
