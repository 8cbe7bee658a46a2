// The command-line tool's commands: one table of each command's options, one
// reader of them, and the one usage text that --help and every usage error
// print.
#pragma once

#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

// Wrong usage, thrown by a command: the problem, printed before its usage.
struct Usage {
  std::string message;
};

// One option of a command. The long name takes its value as the next word or
// after "=" ("--court district", "--court=district"); the short name takes it
// as the next word ("-o OUT.pdf").
struct Option {
  std::string_view name = {};       // "--court"
  std::string_view value = {};      // as the usage shows it ("circuit|district"); empty for a switch
  std::string_view shortName = {};  // "-o", or empty
  bool mayBeEmpty = false;          // whether "" is a value, rather than a missing one
  bool inForms = false;             // shown in the command's forms rather than among the bracketed options
};

using Runner = int (*)(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

struct Command {
  std::string_view name;
  Runner run;
  // One usage line each: what comes between the name and the bracketed options.
  std::vector<std::string_view> forms;
  std::vector<Option> options;
  bool takesOperands = false;  // words that are not options (the case files)
};

// Every command, in the order the usage lists them.
std::span<const Command> commands();
// The command of that name, or nullptr.
const Command* findCommand(std::string_view name);

// An option as given, by its long name; the value is empty for a switch.
struct GivenOption {
  std::string_view name;
  std::string value;
};

struct Arguments {
  std::vector<std::string> operands;  // in the order given
  std::vector<GivenOption> options;   // in the order given (of a repeated option the last counts)
};

// Reads a command's arguments against its table. Throws Usage, naming the
// option, for an unknown option, a missing (or empty) value, a value given to
// a switch, and for any operand of a command that takes none.
Arguments parseArguments(const Command& command, const std::vector<std::string>& args);

// The command's usage lines ("  teskcalc-cli NAME ...", folded to 80 columns).
std::string usageLines(const Command& command);
// "usage:" and every command's lines, then --help and --version.
std::string usageText();

// The whole tool: args are the words after the program's name. Wrong usage
// prints "teskcalc-cli: PROBLEM" and the usage on err and gives kExitUsage.
int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace cli
