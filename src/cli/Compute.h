// The command-line tool's commands over the worksheet form: a fresh form,
// Open of a case file, and the worksheet's values. No rule of the worksheet
// lives here; everything goes through TeskCalFormController.
#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "worksheet/CaseRecord.h"
#include "cli/Commands.h"

namespace form {
class TeskCalFormController;
}

namespace cli {

// What compute and pdf share: the case files and the options.
struct CaseOptions {
  std::string casePath;                // the first case file
  std::vector<std::string> casePaths;  // every case file, in the order given
  std::optional<int> courtType;        // 1 Circuit Court, 2 District Court
  std::optional<std::string> preparer;
  std::optional<worksheet::Rules> guidelines;  // overrides the file's rules
  std::optional<std::string> output;           // pdf only, one case
  std::optional<std::string> outDir;           // pdf only, one PDF per case
  bool acceptPartial = false;                  // compute a case with fields read in part
};

// Reads compute's arguments, or pdf's when wantsOutput, by the command's
// table: "CASE... [--court circuit|district] [--preparer NAME]
// [--guidelines 2025-10-01|2022-07-01|classic]", and for pdf "-o OUT" or "--out-dir DIR".
// Throws Usage for anything else.
CaseOptions parseCaseOptions(const std::vector<std::string>& args, bool wantsOutput);
// The case options of arguments already read by a command's table (options
// of its own are left to the command).
CaseOptions caseOptions(const Arguments& parsed, bool wantsOutput);

// Opens one case as compute does (File > Open, then the options' court,
// rules and preparer) and hands its form to `use`; false, with the reason on
// err, when the case cannot be opened. A case of an earlier version that
// names no rules gets its note on err first.
bool withOpenedCase(const CaseOptions& options, const std::string& casePath, std::ostream& err,
                    const std::function<void(form::TeskCalFormController&)>& use);

// One case: one JSON object. Several: one JSON object a line (JSON Lines),
// each with its "file", computed on every core; a case that fails is a line
// with its "error" and the others go on; the status is 1 when any failed.
int runCompute(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
// One case to -o OUT, or every case to --out-dir DIR as NAME.pdf after its file.
int runPdf(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace cli
