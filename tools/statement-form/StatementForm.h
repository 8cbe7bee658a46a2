#pragma once
// The plain description of a financial statement worksheet and its reader.
// The language is written down in docs/statement-forms.md.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace statement {

// A choice is one field with a button per answer: picking one clears the others.
enum class FieldKind { text, amount, check, choice };

// One fillable field as the description names it.
struct FieldSpec {
  FieldKind kind = FieldKind::text;
  std::string name;   // the PDF field name: lowercase letters, digits, '_'
  std::string label;  // what the page prints beside it (UTF-8)
  int weight = 1;     // share of the row's width
  std::string value;  // a choice's button: the answer it stands for (its "on" state)
};

struct Element {
  enum class Type { section, heading, paragraph, note, fields, amount, total, checks, choice, table, signature };
  Type type = Type::paragraph;
  std::string text;               // heading, paragraph, a check group's label, a table's caption
  std::vector<FieldSpec> fields;  // the row's fields; for a table, its columns; for a choice, its buttons
  std::string tableName;          // a table's fields are <tableName>_<row>_<column>
  int rows = 0;
  std::string source;  // "file:line", for messages
};

struct Description {
  std::string title;
  std::string subtitle;
  std::string footer;
  std::vector<Element> elements;
};

struct ParseResult {
  Description description;
  std::vector<std::string> errors;  // "file:line: message", in source order
};

// Reads an included file's text; nothing when it cannot be read.
using IncludeReader = std::function<std::optional<std::string>(const std::string& name)>;

// Reads a description from `text`; `sourceName` names it in messages.
ParseResult parseDescription(std::string_view text, const std::string& sourceName, const IncludeReader& include);
// Reads the file, with includes relative to its folder.
ParseResult parseDescriptionFile(const std::filesystem::path& file);

// Every field of the form in page order, a table expanded row by row and a
// choice as its buttons (each under the choice's name).
std::vector<FieldSpec> allFields(const Description& description);
// The name of a table cell's field: "asset_3_value".
std::string tableFieldName(const std::string& table, int row, const std::string& column);

}  // namespace statement
