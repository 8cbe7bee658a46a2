/*
 * Parses a statement form's line-based description into a Description of elements and the fields
 * they hold, gathering every fault as a message instead of stopping. The Reader walks the lines,
 * skips blank lines and "#" comments, follows "include" lines into other files up to a fixed
 * depth, and turns each command into an Element stamped with its file and line. Field names are
 * claimed in one set across all files, so a repeat is reported wherever it is. finish() adds the
 * missing-title check and hands back the result; allFields flattens each table into one field per
 * row and column.
 */
#include "StatementForm.h"

#include <set>
#include <sstream>

#include "io/FileIO.h"
#include "pdf/TextCodec.h"

namespace statement {
namespace {

constexpr int kMaxIncludeDepth = 4;
// A cap of 1 MiB on each file read, included files as well.
constexpr std::size_t kMaxFileBytes = 1 << 20;
// A weight runs from 1 to 12 and a table from 1 to 20 rows.
constexpr int kMaxWeight = 12;
constexpr int kMaxTableRows = 20;

std::string trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t\r");
  return std::string(s.substr(first, last - first + 1));
}

// Always returns at least one part, so parts[0] exists even without a bar; "a | | b" gives "a", ""
// and "b".
std::vector<std::string> splitBars(const std::string& s) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const auto bar = s.find('|', start);
    parts.push_back(
        trim(std::string_view(s).substr(start, bar == std::string::npos ? std::string::npos : bar - start)));
    if (bar == std::string::npos) return parts;
    start = bar + 1;
  }
}

// "word rest of line" -> {"word", "rest of line"}
std::pair<std::string, std::string> firstWord(const std::string& s) {
  // Splits at the first space or tab and trims the rest: "name  Label x" gives "name" and "Label
  // x"; a lone word gives an empty rest.
  const auto space = s.find_first_of(" \t");
  if (space == std::string::npos) return {s, {}};
  return {s.substr(0, space), trim(std::string_view(s).substr(space))};
}

bool validName(const std::string& name) {
  // A lower-case letter first, then lower-case letters, digits or "_", 60 characters at most:
  // "child_2" passes, "2child" and "Child" do not.
  if (name.empty() || name.size() > 60 || name[0] < 'a' || name[0] > 'z') return false;
  for (char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

class Reader {
 public:
  explicit Reader(const IncludeReader& include) : include_(include) {}

  void read(std::string_view text, const std::string& sourceName, int depth) {
    std::istringstream lines{std::string(text)};
    int number = 0;
    for (std::string raw; std::getline(lines, raw);) {
      ++number;
      // Set for each line, so every error and element names "FILE:LINE"; blank and comment lines
      // count toward the number.
      source_ = sourceName + ":" + std::to_string(number);
      const std::string line = trim(raw);
      if (line.empty() || line[0] == '#') continue;
      // A line that is not UTF-8 is reported and skipped; the rest of the file is still read.
      if (!pdf::fromUtf8Strict(line)) {
        error("the line is not UTF-8");
        continue;
      }
      const auto [command, rest] = firstWord(line);
      if (command == "include") {
        includeFile(rest, depth);
      } else {
        readCommand(command, rest);
      }
    }
  }

  ParseResult finish() {
    // A title dropped for an unprintable character also ends here, since it was never set.
    if (result_.description.title.empty()) result_.errors.push_back("the form has no title");
    return std::move(result_);
  }

 private:
  void error(const std::string& message) { result_.errors.push_back(source_ + ": " + message); }
  // Lets fieldSpec report a fault and return an empty result in one statement.
  std::nullopt_t fail(const std::string& message) {
    error(message);
    return std::nullopt;
  }

  // Every printed text goes out in the core Helvetica, which holds WinAnsi only.
  bool printable(const std::string& text) {
    for (wchar_t c : pdf::fromUtf8(text)) {
      if (!pdf::cp1252Byte(c)) {
        error("\"" + text + "\" has a character the form's font cannot print");
        return false;
      }
    }
    return true;
  }

  void includeFile(const std::string& name, int depth) {
    if (name.empty()) return error("include needs a file name");
    // The top file is depth 0, so four levels of include are read below it; a file that includes
    // itself stops at this error.
    if (depth >= kMaxIncludeDepth) return error("includes nest deeper than " + std::to_string(kMaxIncludeDepth));
    // With no include reader every include fails as unreadable.
    const auto text = include_ ? include_(name) : std::nullopt;
    if (!text) return error("cannot read " + name);
    // read overwrites source_ for each line, so it is restored to name this file's include line
    // once the included file is done.
    const std::string here = source_;
    read(*text, name, depth + 1);
    source_ = here;
  }

  void readCommand(const std::string& command, const std::string& rest) {
    Description& d = result_.description;
    using T = Element::Type;
    if (command == "title" || command == "subtitle" || command == "footer") {
      // Each of the three texts may be given once.
      std::string& target = command == "title" ? d.title : command == "subtitle" ? d.subtitle : d.footer;
      if (!target.empty()) return error(command + " is given twice");
      if (rest.empty()) return error(command + " needs its text");
      if (printable(rest)) target = rest;
    } else if (command == "section" || command == "heading" || command == "text" || command == "note" ||
               command == "signature") {
      if (rest.empty()) return error(command + " needs its text");
      if (!printable(rest)) return;
      const T type = command == "section"   ? T::section
                     : command == "heading" ? T::heading
                     : command == "text"    ? T::paragraph
                     : command == "note"    ? T::note
                                            : T::signature;
      Element e = element(type, rest);
      // A signature brings two fields of fixed names, so a second signature reports both names as
      // used twice.
      if (type == T::signature) {
        // The printed name and the date beside the handwritten signature.
        addField(e, {FieldKind::text, "signature_name", "Name (printed)", 2, {}});
        addField(e, {FieldKind::text, "signature_date", "Date", 1, {}});
      }
      push(std::move(e));
    } else if (command == "fields") {
      Element e = element(T::fields, {});
      // Each bar-separated part is one field and may carry a weight; the first bad part drops the
      // whole row.
      for (const std::string& part : splitBars(rest)) {
        auto wanted = fieldSpec(FieldKind::text, part, true);
        if (!wanted) return;
        addField(e, *wanted);
      }
      push(std::move(e));
    } else if (command == "amount" || command == "total") {
      auto wanted = fieldSpec(FieldKind::amount, rest, false);
      if (!wanted) return;
      // The element's text is the field's own label.
      Element e = element(command == "amount" ? T::amount : T::total, wanted->label);
      addField(e, *wanted);
      push(std::move(e));
    } else if (command == "checks") {
      const auto parts = splitBars(rest);
      // A label plus at least one box; boxes take no weight.
      if (parts.size() < 2) return error("checks needs a label and at least one box");
      if (!printable(parts[0])) return;
      Element e = element(T::checks, parts[0]);
      for (std::size_t i = 1; i < parts.size(); ++i) {
        auto wanted = fieldSpec(FieldKind::check, parts[i], false);
        if (!wanted) return;
        addField(e, *wanted);
      }
      push(std::move(e));
    } else if (command == "choice") {
      readChoice(rest);
    } else if (command == "table") {
      readTable(rest);
    } else {
      error("unknown command \"" + command + "\"");
    }
  }

  // "choice NAME Label | VALUE Label | VALUE Label ...": one field, one button per answer.
  void readChoice(const std::string& rest) {
    const auto parts = splitBars(rest);
    const auto [name, label] = firstWord(parts[0]);
    if (!validName(name)) return error("\"" + name + "\" is not a field name (a-z, 0-9, _)");
    if (label.empty()) return error("the choice " + name + " needs a label");
    if (parts.size() < 3) return error("a choice needs at least two answers");
    if (!printable(label)) return;
    Element e = element(Element::Type::choice, label);
    std::set<std::string> values;
    for (std::size_t i = 1; i < parts.size(); ++i) {
      const auto [value, answer] = firstWord(parts[i]);
      if (!validName(value)) return error("\"" + value + "\" is not an answer's name (a-z, 0-9, _)");
      if (answer.empty()) return error("the answer " + value + " needs a label");
      // Answer values must differ within one choice.
      if (!values.insert(value).second) return error("the choice " + name + " has the answer " + value + " twice");
      if (!printable(answer)) return;
      // Every answer shares the choice's name and differs by value, so the name is claimed once
      // after the loop rather than through addField.
      e.fields.push_back({FieldKind::choice, name, answer, 1, value});
    }
    claimName(name);
    push(std::move(e));
  }

  // "table NAME ROWS Caption | KIND COLUMN[:WEIGHT] Heading | ..."
  void readTable(const std::string& rest) {
    const auto parts = splitBars(rest);
    const auto [name, afterName] = firstWord(parts[0]);
    const auto [rowsText, caption] = firstWord(afterName);
    if (!validName(name)) return error("\"" + name + "\" is not a field name (a-z, 0-9, _)");
    // stoi's exceptions and trailing characters leave rows at 0, so "3x", "" and an out-of-range
    // number all fail the range check.
    int rows = 0;
    try {
      std::size_t used = 0;
      rows = std::stoi(rowsText, &used);
      if (used != rowsText.size()) rows = 0;
    } catch (...) {
    }
    if (rows < 1 || rows > kMaxTableRows)
      return error("a table has 1 to " + std::to_string(kMaxTableRows) + " rows, not \"" + rowsText + "\"");
    if (caption.empty()) return error("the table " + name + " needs a caption");
    if (!printable(caption)) return;
    if (parts.size() < 2) return error("a table needs at least one column");
    Element e = element(Element::Type::table, caption);
    e.tableName = name;
    e.rows = rows;
    for (std::size_t i = 1; i < parts.size(); ++i) {
      const auto [kindText, wanted] = firstWord(parts[i]);
      FieldKind kind;
      if (kindText == "text")
        kind = FieldKind::text;
      else if (kindText == "amount")
        kind = FieldKind::amount;
      else if (kindText == "check")
        kind = FieldKind::check;
      else
        return error("unknown column kind \"" + kindText + "\" (text, amount or check)");
      auto column = fieldSpec(kind, wanted, true);
      if (!column) return;
      e.fields.push_back(*column);
    }
    // Claims each cell's full name, from row 1, such as "debts_2_amount"; the bare column names
    // are not claimed.
    for (int row = 1; row <= rows; ++row)
      for (const FieldSpec& column : e.fields) claimName(tableFieldName(name, row, column.name));
    push(std::move(e));
  }

  // "name[:weight] Label words"
  std::optional<FieldSpec> fieldSpec(FieldKind kind, const std::string& text, bool weighted) {
    auto [head, label] = firstWord(text);
    FieldSpec wanted;
    wanted.kind = kind;
    const auto colon = head.find(':');
    if (colon != std::string::npos) {
      // A weight is refused for a lone amount, total or check box.
      if (!weighted) return fail("a weight is only given in a row of fields or a table");
      const std::string weight = head.substr(colon + 1);
      head.resize(colon);
      // At most two digits are read, so stoi cannot overflow: "name:3" gives 3, while "name:0",
      // "name:13" and "name:" are refused.
      if (weight.size() > 2 || weight.empty() || weight.find_first_not_of("0123456789") != std::string::npos ||
          std::stoi(weight) < 1 || std::stoi(weight) > kMaxWeight)
        return fail("a weight is a whole number from 1 to " + std::to_string(kMaxWeight));
      wanted.weight = std::stoi(weight);
    }
    if (!validName(head)) return fail("\"" + head + "\" is not a field name (a-z, 0-9, _)");
    if (label.empty()) return fail("the field " + head + " needs a label");
    if (!printable(label)) return std::nullopt;
    wanted.name = head;
    wanted.label = label;
    return wanted;
  }

  // Stamps the element with the current "FILE:LINE" so later checks can point to it.
  Element element(Element::Type type, std::string text) {
    Element e;
    e.type = type;
    e.text = std::move(text);
    e.source = source_;
    return e;
  }
  void addField(Element& e, FieldSpec wanted) {
    claimName(wanted.name);
    e.fields.push_back(std::move(wanted));
  }
  // A reader fills fields by name: two fields of one name would always show the same value.
  void claimName(const std::string& name) {
    // Only reports the repeat; the element holding it is still kept.
    if (!names_.insert(name).second) error("the field name " + name + " is used twice");
  }
  void push(Element e) { result_.description.elements.push_back(std::move(e)); }

  const IncludeReader& include_;
  ParseResult result_;
  std::set<std::string> names_;
  std::string source_;
};

}  // namespace

std::string tableFieldName(const std::string& table, int row, const std::string& column) {
  // ("debts", 2, "amount") gives "debts_2_amount".
  return table + "_" + std::to_string(row) + "_" + column;
}

ParseResult parseDescription(std::string_view text, const std::string& sourceName, const IncludeReader& include) {
  Reader reader(include);
  reader.read(text, sourceName, 0);
  return reader.finish();
}

ParseResult parseDescriptionFile(const std::filesystem::path& file) {
  auto slurp = [](const std::filesystem::path& p) { return io::readWholeFile(p, kMaxFileBytes).contents; };
  const auto text = slurp(file);
  // An unreadable top file gives an empty description with this one error.
  if (!text) return {{}, {file.string() + ": cannot read the file"}};
  const auto folder = file.parent_path();
  // Includes are looked up beside the top file, even when one included file names another.
  return parseDescription(*text, file.filename().string(),
                          [&](const std::string& name) { return slurp(folder / name); });
}

std::vector<FieldSpec> allFields(const Description& description) {
  std::vector<FieldSpec> fields;
  for (const Element& e : description.elements) {
    if (e.type != Element::Type::table) {
      fields.insert(fields.end(), e.fields.begin(), e.fields.end());
      continue;
    }
    // Rows come out in order, each row's columns in their declared order, with names as
    // tableFieldName builds them.
    for (int row = 1; row <= e.rows; ++row)
      for (FieldSpec column : e.fields) {
        column.name = tableFieldName(e.tableName, row, column.name);
        fields.push_back(std::move(column));
      }
  }
  return fields;
}

}  // namespace statement
