#pragma once
// Writes a help document as one web page: headings with their ids as anchors
// and a contents list, its style inline, no script, each picture as
// <img src="pictures/NAME.png"> (the build installs the pictures it names in
// pictures/ beside it). The markup is well-formed XML as well as HTML.

#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

#include "Document.h"

namespace document {

class DocumentHtmlWriter {
 public:
  // Throws DocumentError for a picture that is not a PNG, whose size the page gives.
  void add(const Block& block);
  // The whole page, once every block is added.
  std::string page();

 private:
  struct Entry {
    int level;
    std::string words, id;
  };
  enum class List { none, bullets, steps, fieldHelp };

  void openList(List kind, const std::string& open, const char* close);
  void endList();
  void heading(const Heading& heading);
  void table(const Rows& rows, const std::vector<bool>& right, const std::string& classes, const std::string& id);
  void image(const Picture& picture);

  std::string title_, titleId_;
  std::ostringstream body_;
  std::vector<Entry> contents_;
  std::size_t contentsAt_ = std::string::npos;  // where the first chapter starts in `body_`
  List list_ = List::none;
  const char* listClose_ = "";
};

}  // namespace document
