/*
 * Builds one standalone HTML page from document blocks fed to add() in reading order, appending
 * markup to body_ as each block arrives. openList and endList keep one list element open across
 * consecutive bullets, steps or field-help blocks and close it when any other block arrives. The
 * first level-1 heading is held aside as the page title, while level-2 and level-3 headings are
 * recorded for the contents along with the body offset of the first chapter. page() closes any
 * open list, writes the head with title and style, and splices a nested contents list into the
 * body at that offset.
 */
#include "DocumentHtmlWriter.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string_view>
#include <type_traits>
#include <utility>

namespace document {
namespace {

// The width and height in pixels of a PNG, from its header.
std::pair<unsigned, unsigned> pngSize(const std::filesystem::path& file) {
  // A PNG's first 24 bytes hold the signature, the IHDR chunk type at offset 12, then width at 16
  // and height at 20, each four bytes big-endian; a short or unreadable file fails the read.
  std::ifstream in(file, std::ios::binary);
  unsigned char header[24] = {};
  if (!in.read(reinterpret_cast<char*>(header), sizeof header) ||
      std::string_view(reinterpret_cast<char*>(header + 12), 4) != "IHDR")
    throw DocumentError("not a PNG picture: " + file.string());
  auto big = [&](int at) {
    return (unsigned{header[at]} << 24) | (unsigned{header[at + 1]} << 16) | (unsigned{header[at + 2]} << 8) |
           unsigned{header[at + 3]};
  };
  return {big(16), big(20)};
}

// Text as HTML (and XML) content or attribute value.
std::string escape(const std::string& utf8) {
  std::string out;
  for (char c : utf8) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        // Control characters have no place in a page (nor in XML).
        out += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
    }
  }
  return out;
}

// Plain and readable in any browser or help viewer; no web font, no script.
constexpr const char* kStyle = R"(
body { font-family: "DejaVu Sans", "Liberation Sans", Arial, sans-serif; font-size: 16px; line-height: 1.5;
       color: #1a1a1a; background: #fff; max-width: 52em; margin: 0 auto; padding: 1em 1.5em 4em; }
h1 { font-size: 1.8em; margin: 0.5em 0; }
h2 { font-size: 1.4em; margin: 1.8em 0 0.4em; padding-top: 0.4em; border-top: 1px solid #ccc; }
h3 { font-size: 1.15em; margin: 1.4em 0 0.3em; }
nav { background: #f4f4f4; padding: 0.5em 1.5em; border: 1px solid #ddd; }
nav ul { padding-left: 1.2em; }
nav h2 { font-size: 1.2em; margin: 0.4em 0; padding: 0; border: none; }
nav ul ul { font-size: 0.92em; }
a { color: #0645ad; }
li { margin: 0.2em 0; }
ul.fieldhelp { font-size: 0.95em; }
table { border-collapse: collapse; margin: 0.8em 0 1.2em; font-size: 0.92em; }
th, td { border-bottom: 1px solid #ccc; padding: 0.25em 0.6em; text-align: left; vertical-align: top; }
th { border-bottom: 2px solid #666; }
.amount { text-align: right; white-space: nowrap; }
table.schedule td, table.schedule th { padding: 0.1em 0.8em; }
figure { margin: 1em 0 1.5em; text-align: center; }
figure img { max-width: 100%; height: auto; border: 1px solid #999; }
figcaption { font-style: italic; font-size: 0.92em; margin-top: 0.3em; }
)";

}  // namespace

// Asking for the kind already open does nothing, so consecutive items share one list; a different
// kind closes the current list first.
void DocumentHtmlWriter::openList(List kind, const std::string& open, const char* close) {
  if (list_ == kind) return;
  endList();
  body_ << open << '\n';
  list_ = kind;
  listClose_ = close;
}

void DocumentHtmlWriter::endList() {
  if (list_ != List::none) body_ << listClose_ << '\n';
  list_ = List::none;
}

// Only the first level-1 heading becomes the title; a later one is written as an h1 in the body
// but kept out of the contents.
void DocumentHtmlWriter::heading(const Heading& heading) {
  const int level = heading.level;
  endList();
  if (level == 1 && title_.empty()) {
    title_ = heading.words;
    titleId_ = heading.id;
    return;
  }
  // npos means no chapter has appeared yet; the offset taken here is where page() will insert the
  // contents, just before the first chapter.
  if (level == 2 && contentsAt_ == std::string::npos) contentsAt_ = static_cast<std::size_t>(body_.tellp());
  if (level > 1) contents_.push_back({level, heading.words, heading.id});
  body_ << "<h" << level << " id=\"" << escape(heading.id) << "\">" << escape(heading.words) << "</h" << level << ">\n";
}

// Every row gets right.size() cells: short rows are padded with empty cells and longer rows are
// cut off, and a tbody appears only when there are rows below the heading.
void DocumentHtmlWriter::table(const Rows& rows, const std::vector<bool>& right, const std::string& classes,
                               const std::string& id) {
  endList();
  if (rows.empty()) return;
  body_ << "<table";
  if (!classes.empty()) body_ << " class=\"" << classes << "\"";
  if (!id.empty()) body_ << " id=\"" << escape(id) << "\"";
  body_ << ">\n";
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const char* cell = r == 0 ? "th" : "td";
    if (r == 0) body_ << "<thead>\n";
    if (r == 1) body_ << "<tbody>\n";
    body_ << "<tr>";
    for (std::size_t c = 0; c < right.size(); ++c) {
      body_ << '<' << cell << (right[c] ? " class=\"amount\"" : "") << '>';
      if (c < rows[r].size()) body_ << escape(rows[r][c]);
      body_ << "</" << cell << '>';
    }
    body_ << "</tr>\n";
    if (r == 0) body_ << "</thead>\n";
  }
  if (rows.size() > 1) body_ << "</tbody>\n";
  body_ << "</table>\n";
}

// The picture is measured before the open list is closed, so a bad file throws while leaving the
// body unchanged.
void DocumentHtmlWriter::image(const Picture& picture) {
  const std::pair<unsigned, unsigned> size = pngSize(picture.file);
  endList();
  const std::string src = "pictures/" + escape(picture.name);
  body_ << "<figure><a href=\"" << src << "\"><img src=\"" << src << "\" alt=\"" << escape(picture.caption)
        << "\" width=\"" << size.first << "\" height=\"" << size.second << "\"/></a>";
  if (!picture.caption.empty()) body_ << "<figcaption>" << escape(picture.caption) << "</figcaption>";
  body_ << "</figure>\n";
}

void DocumentHtmlWriter::add(const Block& block) {
  std::visit(
      [&](const auto& b) {
        using Kind = std::decay_t<decltype(b)>;
        if constexpr (std::is_same_v<Kind, Heading>) {
          heading(b);
        } else if constexpr (std::is_same_v<Kind, Paragraph>) {
          endList();
          body_ << "<p>" << escape(b.words) << "</p>\n";
        } else if constexpr (std::is_same_v<Kind, Bullet>) {
          openList(List::bullets, "<ul>", "</ul>");
          body_ << "<li>" << escape(b.words) << "</li>\n";
        } else if constexpr (std::is_same_v<Kind, Step>) {
          // The list's start number comes from the first step that opens it; each later item
          // carries its own value.
          openList(List::steps, "<ol start=\"" + b.number + "\">", "</ol>");
          body_ << "<li value=\"" << b.number << "\">" << escape(b.words) << "</li>\n";
        } else if constexpr (std::is_same_v<Kind, Table>) {
          table(b.rows, amountColumns(b.rows), b.example.empty() ? "" : "example",
                b.example.empty() ? std::string() : "example-" + b.example);
        } else if constexpr (std::is_same_v<Kind, Picture>) {
          image(b);
        } else if constexpr (std::is_same_v<Kind, FieldHelpList>) {
          openList(List::fieldHelp, "<ul class=\"fieldhelp\">", "</ul>");
          for (const FieldHelpLine& line : b.lines)
            body_ << "<li><strong>" << escape(line.label) << "</strong>: " << escape(line.tip) << ".</li>\n";
        } else {
          // Listing every other alternative above means a new Block type fails to compile here
          // until it is handled.
          static_assert(std::is_same_v<Kind, Schedule>);
          // The fixed seven headings go on top and all seven columns are set flush right; cells
          // past the seventh are dropped.
          Rows all{std::vector<std::string>(std::begin(kScheduleHeadings), std::end(kScheduleHeadings))};
          all.insert(all.end(), b.rows.begin(), b.rows.end());
          table(all, std::vector<bool>(7, true), "schedule", "");
        }
      },
      block);
}

// The markup is well-formed XML as well as HTML.
std::string DocumentHtmlWriter::page() {
  endList();
  std::ostringstream out;
  out << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\"/>\n"
      << "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"/>\n"
      << "<title>" << escape(title_) << "</title>\n<style>" << kStyle << "</style>\n</head>\n<body>\n";
  if (!title_.empty()) out << "<h1 id=\"" << escape(titleId_) << "\">" << escape(title_) << "</h1>\n";
  const std::string text = body_.str();
  // With no chapter heading, contentsAt_ is npos and the min puts the contents after the whole
  // body.
  const std::size_t split = std::min(contentsAt_, text.size());
  out << text.substr(0, split);
  // The contents: each chapter, its sections beneath it, as the PDF's bookmarks.
  std::vector<std::pair<Entry, std::vector<Entry>>> chapters;
  // A section nests under the last chapter; a section that comes before any chapter becomes a
  // top-level entry.
  for (const Entry& entry : contents_) {
    if (entry.level == 3 && !chapters.empty())
      chapters.back().second.push_back(entry);
    else
      chapters.push_back({entry, {}});
  }
  auto link = [&](const Entry& entry) {
    out << "<a href=\"#" << escape(entry.id) << "\">" << escape(entry.words) << "</a>";
  };
  if (!chapters.empty()) {
    out << "<nav>\n<h2>Contents</h2>\n<ul>\n";
    for (const auto& [chapter, sections] : chapters) {
      out << "<li>";
      link(chapter);
      if (!sections.empty()) {
        out << "\n<ul>\n";
        for (const Entry& section : sections) {
          out << "<li>";
          link(section);
          out << "</li>\n";
        }
        out << "</ul>\n";
      }
      out << "</li>\n";
    }
    out << "</ul>\n</nav>\n";
  }
  out << text.substr(split) << "</body>\n</html>\n";
  return out.str();
}

}  // namespace document
