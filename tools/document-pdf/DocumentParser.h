#pragma once
// Reads a help document's source into blocks. The source is plain text:
//   "# " title, "## " heading, "### " subheading; a heading may end in
//        "{#id}", the name the program opens the document at (else the
//        heading's words in lower case joined by "-")
//   "- " bullet, "1. " numbered step
//   "| a | b |" table rows (the first row is the heading; a "|---|" row is skipped)
//   "@image NAME.png Caption" a picture from the pictures folder, with its caption
//   "@fieldhelp ID" the worksheet form's help lines of section ID
//   "@schedule" the schedule of basic obligations as a table
//   "@example NAME" marks the table that follows as a worked example (tests
//        compare it with the engine); prints nothing
//   a blank line between paragraphs; other lines join into their paragraph.
// A character WinAnsi cannot print (the PDF's core fonts hold no other), a
// missing picture, an unknown directive or a repeated id is refused.

#include <filesystem>
#include <functional>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "Document.h"

namespace document {

// What the source's directives bring in from beside it.
struct DocumentSources {
  std::string name;                // the source's file name, as messages give it: "NAME:LINE: ..."
  std::filesystem::path schedule;  // "@schedule": the table's "income,c1,...,c6" rows
  std::filesystem::path pictures;  // "@image": the folder of pictures; empty when there is none
};

// Hands each block to `emit` as soon as the line that ends it is read, so the
// first fault in the source stops the run whether the reader or a writer
// finds it. Throws DocumentError, its message naming the line at fault.
void parseDocument(std::istream& source, const DocumentSources& sources, const std::function<void(Block)>& emit);

// The whole document's blocks.
std::vector<Block> parseDocument(std::string_view text, const DocumentSources& sources);

}  // namespace document
