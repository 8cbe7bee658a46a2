#include "cli/Commands.h"

#include <ostream>

#include "base/ProductVersion.h"
#include "cli/CheckUpdates.h"
#include "cli/Compute.h"
#include "cli/Curve.h"
#include "worksheet/CaseRecord.h"
#include "worksheet/GuidelineLaw.h"
#include "worksheet/Utf8.h"

namespace cli {

namespace {

constexpr std::size_t kUsageColumns = 80;

// The options compute and pdf share.
const Option kCourt{.name = "--court", .value = "circuit|district"};
// An empty name leaves the worksheet's preparer blank, as an empty field does.
const Option kPreparer{.name = "--preparer", .value = "NAME", .mayBeEmpty = true};
// The rules' names, "2025-10-01|2022-07-01|classic".
const std::string& rulesNames() {
  static const std::string names = [] {
    std::string text;
    for (worksheet::Rules rules : worksheet::kAllRules)
      text += (text.empty() ? "" : "|") + std::string(worksheet::rulesName(rules));
    return text;
  }();
  return names;
}
const Option kGuidelines{.name = "--guidelines", .value = rulesNames()};
// A case with a field its text gives only in part is refused without it.
const Option kAcceptPartial{.name = "--accept-partial"};

const std::vector<Command>& table() {
  static const std::vector<Command> kCommands = {
      {"compute", runCompute, {"CASE..."}, {kCourt, kPreparer, kGuidelines, kAcceptPartial}, true},
      {"pdf",
       runPdf,
       {"CASE -o OUT.pdf", "CASE... --out-dir DIR"},
       {{.name = "--output", .value = "OUT.pdf", .shortName = "-o", .inForms = true},
        {.name = "--out-dir", .value = "DIR", .inForms = true},
        kCourt,
        kPreparer,
        kGuidelines,
        kAcceptPartial},
       true},
      {"curve", runCurve, {"CASE"}, {kGuidelines, {.name = "--format", .value = "csv|json"}}, true},
      {"check-updates",
       runCheckUpdates,
       {""},
       {{.name = "--include-skipped"},
        {.name = "--host", .value = "[http[s]://]HOST[:PORT]"},
        {.name = "--channel", .value = "NAME"}},
       false},
  };
  return kCommands;
}

// Words joined by spaces into lines of at most kUsageColumns (a longer word
// stands alone), each further line indented under the first one's command.
std::string folded(const std::vector<std::string>& words) {
  const std::string first = "  ", further = "      ";
  std::string lines, line = first;
  bool fresh = true;
  for (const std::string& word : words) {
    if (!fresh && line.size() + 1 + word.size() > kUsageColumns) {
      lines += line + "\n";
      line = further;
    } else if (!fresh) {
      line += ' ';
    }
    line += word;
    fresh = false;
  }
  return lines + line + "\n";
}

int usageError(std::ostream& err, std::string_view problem, const Command* command) {
  // A problem may quote an argument, which may be any file name.
  err << "teskcalc-cli: " << utf8::visible(problem) << "\n";
  err << (command ? "usage:\n" + usageLines(*command) : usageText());
  return kExitUsage;
}

void help(std::ostream& out) {
  using worksheet::DateStyle;
  using worksheet::Rules;
  const worksheet::GuidelineLaw& law = worksheet::kMarylandLaw;
  out << usageText()
      << "\n"
         "compute prints the worksheet of the case as JSON; pdf writes its worksheet PDF;\n"
         "curve prints the order for each split of the year's overnights as JSON or CSV;\n"
         "check-updates runs one update check. --guidelines computes the case under the\n"
         "current guidelines ("
      << worksheet::rulesName(Rules::Guidelines2025) << ": cases filed on or after "
      << worksheet::formatDate(law.multifamilySince, DateStyle::Long)
      << "), those\n"
         "for cases filed "
      << worksheet::formatDate(law.scheduleSince, DateStyle::Long) << " to "
      << worksheet::formatDate(worksheet::dayBefore(law.multifamilySince), DateStyle::Long) << " ("
      << worksheet::rulesName(Rules::Guidelines2022)
      << "), or the classic\n"
         "worksheet of earlier versions of this program ("
      << worksheet::rulesName(Rules::Classic)
      << "), whatever its file\n"
         "names; a file that names none is classic, with a note on standard error.\n"
         "A field whose text reads only in part (\"4,000\" reads 4) is named on standard\n"
         "error with the amount used, and the case fails unless --accept-partial is given.\n"
         "A long option's value is the next word or follows \"=\" (--court=district);\n"
         "a value that starts with \"--\" follows \"=\". \"--\" ends the options.\n"
         "Exit status: 0 done, 1 failed (the reason on standard error), 2 wrong usage.\n"
         "See teskcalc-cli(1).\n";
}

}  // namespace

std::span<const Command> commands() { return table(); }

const Command* findCommand(std::string_view name) {
  for (const Command& command : table())
    if (command.name == name) return &command;
  return nullptr;
}

Arguments parseArguments(const Command& command, const std::vector<std::string>& args) {
  Arguments parsed;
  bool options = true;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // "--" ends the options: a case named "-draft.cml" follows it.
    if (options && arg == "--") {
      options = false;
      continue;
    }
    // A lone "-" is a name like any other.
    if (!options || arg.size() < 2 || arg[0] != '-') {
      if (!command.takesOperands) throw Usage{"unknown argument '" + arg + "'"};
      parsed.operands.push_back(arg);
      continue;
    }
    // Only a long option takes "=VALUE"; "-o=x" is no option.
    const bool isLong = arg.starts_with("--");
    const std::size_t equals = isLong ? arg.find('=') : std::string::npos;
    const std::string typed = arg.substr(0, equals);
    const Option* option = nullptr;
    for (const Option& candidate : command.options)
      if (typed == candidate.name || (!isLong && typed == candidate.shortName)) option = &candidate;
    if (option == nullptr) throw Usage{"unknown option " + typed};

    GivenOption given{option->name, {}};
    if (option->value.empty()) {
      if (equals != std::string::npos) throw Usage{typed + " takes no value"};
    } else {
      // After "=", or the next word unless it is the next option: "--preparer
      // --court district" is a preparer forgotten, not one named "--court".
      if (equals != std::string::npos)
        given.value = arg.substr(equals + 1);
      else if (i + 1 < args.size() && !args[i + 1].starts_with("--"))
        given.value = args[++i];
      else
        throw Usage{typed + " needs a value"};
      if (given.value.empty() && !option->mayBeEmpty) throw Usage{typed + " needs a value"};
    }
    parsed.options.push_back(std::move(given));
  }
  return parsed;
}

std::string usageLines(const Command& command) {
  std::string lines;
  for (std::string_view form : command.forms) {
    std::vector<std::string> words = {"teskcalc-cli", std::string(command.name)};
    if (!form.empty()) words.emplace_back(form);
    for (const Option& option : command.options) {
      if (option.inForms) continue;
      std::string word = "[" + std::string(option.name);
      if (!option.value.empty()) word += " " + std::string(option.value);
      words.push_back(word + "]");
    }
    lines += folded(words);
  }
  return lines;
}

std::string usageText() {
  std::string text = "usage:\n";
  for (const Command& command : table()) text += usageLines(command);
  return text + "  teskcalc-cli --help | --version\n";
}

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty()) {
    err << usageText();
    return kExitUsage;
  }
  const std::string& name = args[0];
  if (name == "-h" || name == "--help" || name == "help") {
    help(out);
    return kExitOk;
  }
  if (name == "--version") {
    out << "teskcalc-cli " << tesk::kProductVersion << "\n";
    return kExitOk;
  }
  const Command* command = findCommand(name);
  if (command == nullptr) return usageError(err, "unknown command \"" + name + "\"", nullptr);
  try {
    return command->run(std::vector<std::string>(args.begin() + 1, args.end()), out, err);
  } catch (const Usage& wrong) {
    return usageError(err, wrong.message, command);
  } catch (const std::exception& e) {
    err << "teskcalc-cli: " << utf8::visible(e.what()) << "\n";
    return kExitFailure;
  }
}

}  // namespace cli
