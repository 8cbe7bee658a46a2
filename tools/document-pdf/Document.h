#pragma once
// A help document as its source describes it: blocks in reading order, their
// text in UTF-8. DocumentParser reads the source into them; the PDF and the
// HTML writers each lay them out in their own way.

#include <filesystem>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace document {

using Rows = std::vector<std::vector<std::string>>;

// A source the writers cannot print faithfully, or a file they cannot read or
// write; the message names the file (and the line) at fault.
class DocumentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Level 1 is the document's title, 2 a chapter, 3 a section of it. `id` is
// the name the program opens the document at.
struct Heading {
  int level = 1;
  std::string words, id;
  bool operator==(const Heading&) const = default;
};

struct Paragraph {
  std::string words;
  bool operator==(const Paragraph&) const = default;
};

struct Bullet {
  std::string words;
  bool operator==(const Bullet&) const = default;
};

// A numbered step, its number as the source writes it.
struct Step {
  std::string number, words;
  bool operator==(const Step&) const = default;
};

// The first row is the heading. `example` names the worked example the table
// shows (tests compare it with the engine), or is empty.
struct Table {
  Rows rows;
  std::string example;
  bool operator==(const Table&) const = default;
};

// A screenshot from the pictures folder; `name` is its file name there.
struct Picture {
  std::filesystem::path file;
  std::string name, caption;
  bool operator==(const Picture&) const = default;
};

// The worksheet form's help lines of one section, as its tooltips give them.
struct FieldHelpLine {
  std::string label, tip;
  bool operator==(const FieldHelpLine&) const = default;
};
struct FieldHelpList {
  std::vector<FieldHelpLine> lines;
  bool operator==(const FieldHelpList&) const = default;
};

// The schedule of basic obligations: per row the income band, then the
// amounts for 1 to 6 or more children; its headings are kScheduleHeadings.
struct Schedule {
  Rows rows;
  bool operator==(const Schedule&) const = default;
};

using Block = std::variant<Heading, Paragraph, Bullet, Step, Table, Picture, FieldHelpList, Schedule>;

inline const char* const kScheduleHeadings[7] = {"Income",     "1 child",    "2 children", "3 children",
                                                 "4 children", "5 children", "6 or more"};

// Which columns hold amounts, which both writers set flush right, heading
// too: those whose cells below the heading are all numbers or empty.
std::vector<bool> amountColumns(const Rows& rows);

}  // namespace document
