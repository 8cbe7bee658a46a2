/*
 * Turns the help document's plain-text source into a stream of blocks, one line at a time. The
 * Reader keeps the open paragraph, the open table and the pending example name from one line to
 * the next. Each line either adds to them or first flushes them with endBlock and then emits its
 * own block through the caller's callback. Every text that will be printed is checked against
 * WinAnsi before it is emitted, and every fault throws DocumentError naming the source and line.
 * parseDocument drives the Reader over the stream and flushes the last block at the end of input.
 */
#include "DocumentParser.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <utility>

#include "form/FieldHelp.h"
#include "pdf/TextCodec.h"
#include "worksheet/GuidelineLaw.h"

namespace document {
namespace {

// The schedule of basic obligations: "income,c1,...,c6" rows.
Rows readSchedule(const std::string& csvPath) {
  // A file that will not open yields no lines, so it ends in the empty-rows error below rather
  // than in a failed read.
  std::ifstream in(csvPath);
  Rows rows;
  for (std::string row; std::getline(in, row);) {
    if (!row.empty() && row.back() == '\r') row.pop_back();
    std::vector<std::string> cells;
    std::istringstream fields(row);
    for (std::string cell; std::getline(fields, cell, ',');) cells.push_back(cell);
    // Only rows of exactly seven cells are kept; a blank line or a short row is dropped without a
    // message.
    if (cells.size() == 7) rows.push_back(cells);
  }
  if (rows.empty()) throw DocumentError("no schedule rows in " + csvPath);
  // The statute's first row, which the table file does not hold.
  std::vector<std::string> first = {"0 to " + std::to_string(worksheet::kMarylandLaw.firstRowTop)};
  for (auto amount : worksheet::kMarylandLaw.firstRow) first.push_back(std::to_string(amount));
  // Inserted at the front so the table opens at zero income, above the file's rows; the row's
  // cells are "0 to N" and the law's amounts as plain integers.
  rows.insert(rows.begin(), first);
  return rows;
}

std::string trim(const std::string& s) {
  const std::size_t first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  // Trims spaces and tabs only: for "  ab ", first is 2 and the last kept index is 3, so substr(2,
  // 2) gives "ab".
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// The heading's words and its id: "Title {#id}", or the words made into one.
std::pair<std::string, std::string> headingAndId(const std::string& line) {
  std::string words = trim(line);
  // An explicit id needs the line to end in "}": for "Costs {#costs}", open is 6 and the id is
  // substr(8, 14 - 6 - 3) = "costs".
  if (const std::size_t open = words.rfind("{#"); open != std::string::npos && words.back() == '}') {
    std::string id = words.substr(open + 2, words.size() - open - 3);
    return {trim(words.substr(0, open)), id};
  }
  // Otherwise letters and digits are lower-cased and each run of other characters becomes one "-",
  // with none trailing: "Child Support: Basics" becomes "child-support-basics".
  std::string id;
  for (char c : words) {
    if (std::isalnum(static_cast<unsigned char>(c)))
      id += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    else if (!id.empty() && id.back() != '-')
      id += '-';
  }
  while (!id.empty() && id.back() == '-') id.pop_back();
  return {words, id};
}

std::vector<std::string> tableCells(const std::string& line) {
  std::vector<std::string> cells;
  std::string body = trim(line);
  // The leading bar goes by substr(1) and one trailing bar by pop_back, so "| a | b |" gives "a"
  // and "b"; a row without the closing bar keeps its last cell, and "||" inside keeps an empty
  // one.
  if (body.size() >= 2 && body.back() == '|') body.pop_back();
  std::istringstream parts(body.substr(1));
  for (std::string cell; std::getline(parts, cell, '|');) cells.push_back(trim(cell));
  return cells;
}

bool separatorRow(const std::vector<std::string>& cells) {
  // A separator row has only cells made of "-", ":" and spaces, none of them empty; a row with no
  // cells is not one.
  for (const std::string& cell : cells)
    if (cell.empty() || cell.find_first_not_of("-: ") != std::string::npos) return false;
  return !cells.empty();
}

// One pass over the source. A paragraph or a table is checked and handed on
// when the line after it ends it, so its faults are named at that line.
class Reader {
 public:
  // Both are held by reference, so the sources and the callback must outlive the Reader, as
  // parseDocument's arguments do.
  Reader(const DocumentSources& sources, const std::function<void(Block)>& emit) : sources_(sources), emit_(emit) {}

  void line(std::string line) {
    ++lineNumber_;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Counts the leading digits, so "12. Pay" is step "12", while "12 Pay" or "1.5 ..." falls
    // through to a paragraph.
    std::size_t digits = 0;
    while (digits < line.size() && std::isdigit(static_cast<unsigned char>(line[digits]))) ++digits;
    if (line.rfind("# ", 0) == 0) {
      endBlock();
      heading(line.substr(2), 1);
    } else if (line.rfind("## ", 0) == 0) {
      endBlock();
      heading(line.substr(3), 2);
    } else if (line.rfind("### ", 0) == 0) {
      endBlock();
      heading(line.substr(4), 3);
    } else if (line.rfind("- ", 0) == 0) {
      endBlock();
      printable(line.substr(2));
      emit_(Bullet{trim(line.substr(2))});
    } else if (digits > 0 && line.compare(digits, 2, ". ") == 0) {
      endBlock();
      printable(line.substr(digits + 2));
      emit_(Step{line.substr(0, digits), trim(line.substr(digits + 2))});
    } else if (line.rfind('|', 0) == 0) {
      // A table row ends an open paragraph but not the table, so consecutive rows collect into one
      // table; the separator row is parsed and checked but not kept.
      if (!paragraph_.empty()) endBlock();
      std::vector<std::string> cells = tableCells(line);
      if (!separatorRow(cells)) {
        for (const std::string& cell : cells) printable(cell);
        table_.push_back(std::move(cells));
      }
    } else if (line.rfind("@image ", 0) == 0) {
      endBlock();
      const std::string rest = trim(line.substr(7));
      const std::string name = rest.substr(0, rest.find(' '));
      // The name runs to the first space: "@image a.png The form" gives "a.png" and "The form"; a
      // bare name gives no caption.
      const std::string caption = name.size() < rest.size() ? trim(rest.substr(name.size())) : std::string();
      if (sources_.pictures.empty()) throw DocumentError(where() + "a picture, but no pictures folder was given");
      const std::filesystem::path file = sources_.pictures / name;
      if (!std::filesystem::exists(file)) throw DocumentError(where() + "no picture " + file.string());
      printable(caption);
      emit_(Picture{file, name, caption});
    } else if (line.rfind("@fieldhelp ", 0) == 0) {
      endBlock();
      const std::string section = trim(line.substr(11));
      FieldHelpList list;
      // Keeps the entries of the named section in the help table's order, checking each in the
      // same "label: tip." form the PDF writer prints.
      for (const form::FieldHelp& help : form::fieldHelpTable()) {
        if (help.section != section) continue;
        list.lines.push_back({std::string(help.label), std::string(help.tip)});
        printable(list.lines.back().label + ": " + list.lines.back().tip + ".");
      }
      if (list.lines.empty()) throw DocumentError(where() + "no field help for the section \"" + section + "\"");
      emit_(std::move(list));
    } else if (line.rfind("@example ", 0) == 0) {
      endBlock();
      // Only records the name; the next table that ends, however many blocks later, takes it and
      // clears it in endBlock.
      example_ = trim(line.substr(9));
    } else if (line == "@schedule") {
      endBlock();
      emit_(Schedule{readSchedule(sources_.schedule.string())});
    } else if (line.rfind('@', 0) == 0) {
      throw DocumentError(where() + "unknown directive \"" + line.substr(0, line.find(' ')) + "\"");
    } else if (trim(line).empty()) {
      endBlock();
    } else {
      // A text line ends an open table but joins an open paragraph with one space.
      if (!table_.empty()) endBlock();
      paragraph_ += (paragraph_.empty() ? "" : " ") + trim(line);
    }
  }

  // At most one of the two is pending, since a table row flushes a paragraph and a text line
  // flushes a table; with neither pending the call does nothing, so every directive can call it
  // first. std::exchange leaves both empty for the next block.
  void endBlock() {
    if (!paragraph_.empty()) {
      printable(paragraph_);
      emit_(Paragraph{std::exchange(paragraph_, {})});
    }
    // The table that follows an "@example", however far, is the example.
    if (!table_.empty()) emit_(Table{std::exchange(table_, {}), std::exchange(example_, {})});
  }

 private:
  // lineNumber_ is the line last read, so a paragraph or table flushed by a later line is blamed
  // on that later line.
  std::string where() const { return sources_.name + ":" + std::to_string(lineNumber_) + ": "; }

  // WinAnsi text for the core fonts; a character it cannot hold would print as "?".
  void printable(const std::string& utf8) const {
    for (wchar_t c : pdf::fromUtf8(utf8))
      if (!pdf::cp1252Byte(c)) {
        char code[16];
        // Prints the code as at least four hex digits, so 0x2014 appears as "U+2014".
        std::snprintf(code, sizeof code, "U+%04lX", static_cast<unsigned long>(c));
        throw DocumentError(where() + "the character " + code + " cannot be printed in the document's font");
      }
  }

  void heading(const std::string& rest, int level) {
    auto [words, id] = headingAndId(rest);
    // Ids must be unique across the whole document, whether written as "{#id}" or derived from the
    // words.
    if (!ids_.insert(id).second) throw DocumentError(where() + "the section id \"" + id + "\" is used twice");
    printable(words);
    emit_(Heading{level, std::move(words), std::move(id)});
  }

  const DocumentSources& sources_;
  const std::function<void(Block)>& emit_;
  int lineNumber_ = 0;
  std::set<std::string> ids_;
  std::string paragraph_;
  Rows table_;
  std::string example_;  // the worked example the next table shows
};

}  // namespace

// The final endBlock emits the paragraph or table that the end of input, rather than a following
// line, ends.
void parseDocument(std::istream& source, const DocumentSources& sources, const std::function<void(Block)>& emit) {
  Reader reader(sources, emit);
  for (std::string line; std::getline(source, line);) reader.line(std::move(line));
  reader.endBlock();
}

std::vector<Block> parseDocument(std::string_view text, const DocumentSources& sources) {
  std::istringstream source{std::string(text)};
  std::vector<Block> blocks;
  // Blocks arrive in source order, so the vector keeps the document's order.
  parseDocument(source, sources, [&](Block block) { blocks.push_back(std::move(block)); });
  return blocks;
}

}  // namespace document
