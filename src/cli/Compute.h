// The command-line tool's commands over the worksheet form: a fresh form,
// Open of a case file, and the worksheet's values. No rule of the worksheet
// lives here; everything goes through TeskCalFormController.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

struct Usage {
  std::string message;
};

// What compute and pdf share: the case file and the options.
struct CaseOptions {
  std::string casePath;
  std::optional<int> courtType;  // 1 Circuit Court, 2 District Court
  std::optional<std::string> preparer;
  std::optional<std::string> output;  // pdf only
};

// Parses "CASE [--court circuit|district] [--preparer NAME] [-o OUT]".
// Throws Usage for anything else.
CaseOptions parseCaseOptions(const std::vector<std::string>& args, bool wantsOutput);

int runCompute(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int runPdf(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace cli
