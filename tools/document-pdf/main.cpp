// Build-time tool: turns a help document written in plain text into the PDF
// the document viewer shows, and records where each section starts.
//
//   tesk-document-pdf SOURCE.txt SCHEDULE.csv OUT.pdf [PICTURES] [--html OUT.html]
//
// Source lines:
//   "# " title, "## " heading, "### " subheading; a heading may end in
//        "{#id}", the name the program opens the document at (else the
//        heading's words in lower case joined by "-")
//   "- " bullet, "1. " numbered step
//   "| a | b |" table rows (the first row is the heading; a "|---|" row is skipped)
//   "@image NAME.png Caption" a picture from the PICTURES folder, as wide as the
//        text at most, with its caption
//   "@fieldhelp ID" the worksheet form's help lines of section ID
//   "@schedule" the schedule of basic obligations as a table
//   "@example NAME" marks the table that follows as a worked example (tests
//        compare it with the engine); prints nothing
//   a blank line between paragraphs; other lines join into their paragraph.
//
// Besides OUT.pdf it writes OUT.sections: "id<TAB>page<TAB>top<TAB>title<TAB>level"
// per heading, the page from 1, top in points from the top of the page and the
// level 1 to 3 of its "#". The
// PDF gets the same headings as bookmarks. A character WinAnsi cannot print, a
// missing picture, an unknown directive or a repeated id stops the build.
//
// With --html it writes the same document as one web page too, from the same
// pass over the source: headings with their ids as anchors and a contents list,
// its style inline, no script, each picture as <img src="pictures/NAME.png">
// (the build installs the pictures it names in pictures/ beside it).

#include <hpdf.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "form/FieldHelp.h"
#include "base/Product.h"
#include "pdf/PageSize.h"
#include "pdf/TextCodec.h"
#include "worksheet/Guidelines2020.h"

namespace {

constexpr float kPageWidth = pdf::kLetterWidth, kPageHeight = pdf::kLetterHeight, kMargin = 60;
constexpr float kTextWidth = kPageWidth - 2 * kMargin;
// Pictures are screenshots: one pixel is 1/96 inch on the screen they show.
constexpr float kPointsPerPixel = 72.0f / 96.0f;

struct Failure {
  std::string message;
};

using Rows = std::vector<std::vector<std::string>>;

// A column of amounts is set flush right, its heading too.
std::vector<bool> amountColumns(const Rows& rows) {
  std::size_t columns = 0;
  for (const auto& row : rows) columns = std::max(columns, row.size());
  std::vector<bool> right(columns, true);
  for (std::size_t r = 1; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].size(); ++c)
      if (!rows[r][c].empty() && rows[r][c].find_first_not_of("0123456789,.-%$() ") != std::string::npos)
        right[c] = false;
  return right;
}

// The schedule of basic obligations: "income,c1,...,c6" rows.
Rows readSchedule(const std::string& csvPath) {
  std::ifstream in(csvPath);
  Rows rows;
  for (std::string row; std::getline(in, row);) {
    if (!row.empty() && row.back() == '\r') row.pop_back();
    std::vector<std::string> cells;
    std::istringstream fields(row);
    for (std::string cell; std::getline(fields, cell, ',');) cells.push_back(cell);
    if (cells.size() == 7) rows.push_back(cells);
  }
  if (rows.empty()) throw Failure{"no schedule rows in " + csvPath};
  // The statute's first row, which the table file does not hold.
  std::vector<std::string> first = {"0 to " + std::to_string(worksheet::guidelines2020::kFirstRowTop)};
  for (auto amount : worksheet::guidelines2020::kFirstRow) first.push_back(std::to_string(amount));
  rows.insert(rows.begin(), first);
  return rows;
}

const char* const kScheduleHeadings[7] = {"Income",     "1 child",    "2 children", "3 children",
                                          "4 children", "5 children", "6 or more"};

struct Writer {
  HPDF_Doc doc = nullptr;
  HPDF_Page page = nullptr;
  HPDF_Font regular = nullptr, bold = nullptr, italic = nullptr;
  HPDF_Encoder encoder = nullptr;
  std::vector<HPDF_Page> pages;
  float y = 0;  // baseline of the next line, from the bottom

  void newPage() {
    page = HPDF_AddPage(doc);
    HPDF_Page_SetWidth(page, kPageWidth);
    HPDF_Page_SetHeight(page, kPageHeight);
    pages.push_back(page);
    y = kPageHeight - kMargin;
  }
  void need(float height) {
    if (!page || y - height < kMargin) newPage();
  }
  void text(float x, const std::string& cp1252, HPDF_Font font, float size) {
    HPDF_Page_BeginText(page);
    HPDF_Page_SetFontAndSize(page, font, size);
    HPDF_Page_TextOut(page, x, y, cp1252.c_str());
    HPDF_Page_EndText(page);
  }
  float width(const std::string& cp1252, HPDF_Font font, float size) {
    if (!page) newPage();
    HPDF_Page_SetFontAndSize(page, font, size);
    return HPDF_Page_TextWidth(page, cp1252.c_str());
  }
  // The words of `cp` in lines no wider than `limit`.
  std::vector<std::string> wrap(const std::string& cp, HPDF_Font font, float size, float limit) {
    std::istringstream words(cp);
    std::vector<std::string> lines;
    std::string word, line;
    while (words >> word) {
      const std::string candidate = line.empty() ? word : line + " " + word;
      if (!line.empty() && width(candidate, font, size) > limit) {
        lines.push_back(line);
        line = word;
      } else {
        line = candidate;
      }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
  }
  // Words wrapped to the text column, starting at `indent`; a `lead` (bullet,
  // step number) hangs to the left of the first line.
  void paragraph(const std::string& cp, HPDF_Font font, float size, float indent, float after,
                 const std::string& lead = {}) {
    const float step = size * 1.4f;
    bool first = true;
    for (const std::string& line : wrap(cp, font, size, kTextWidth - indent)) {
      need(step);
      if (first && !lead.empty()) text(kMargin + indent - width(lead, font, size) - 4, lead, font, size);
      text(kMargin + indent, line, font, size);
      y -= step;
      first = false;
    }
    y -= after;
  }

  void table(const std::vector<std::vector<std::string>>& rows) {
    if (rows.empty()) return;
    const float size = 9.5f, step = size * 1.3f, pad = 4;
    const std::vector<bool> right = amountColumns(rows);
    const std::size_t columns = right.size();
    std::vector<float> natural(columns, 0);
    for (std::size_t r = 0; r < rows.size(); ++r)
      for (std::size_t c = 0; c < rows[r].size(); ++c)
        natural[c] = std::max(natural[c], width(rows[r][c], r == 0 ? bold : regular, size) + 2 * pad);
    // Narrow columns keep their width; the wide ones share what is left, wrapping their words.
    std::vector<float> widths = natural;
    float total = 0;
    for (float w : natural) total += w;
    if (total > kTextWidth) {
      float fixed = 0, flexible = 0;
      const float fair = kTextWidth / static_cast<float>(columns);
      for (float w : natural) (w <= fair ? fixed : flexible) += w;
      for (std::size_t c = 0; c < columns; ++c)
        if (natural[c] > fair) widths[c] = (kTextWidth - fixed) * natural[c] / flexible;
    }
    auto drawRow = [&](const std::vector<std::string>& row, HPDF_Font font) {
      std::vector<std::vector<std::string>> cells;
      std::size_t height = 1;
      for (std::size_t c = 0; c < columns; ++c) {
        cells.push_back(c < row.size() ? wrap(row[c], font, size, widths[c] - 2 * pad) : std::vector<std::string>{});
        height = std::max(height, cells.back().size());
      }
      need(step * static_cast<float>(height) + 4);
      const float top = y;
      float x = kMargin;
      for (std::size_t c = 0; c < columns; ++c) {
        for (std::size_t l = 0; l < cells[c].size(); ++l) {
          const float lineWidth = width(cells[c][l], font, size);
          const float at = right[c] ? x + widths[c] - pad - lineWidth : x + pad;
          y = top - step * static_cast<float>(l);
          text(at, cells[c][l], font, size);
        }
        x += widths[c];
      }
      y = top - step * static_cast<float>(height);
      HPDF_Page_SetLineWidth(page, font == bold ? 0.8f : 0.3f);
      HPDF_Page_MoveTo(page, kMargin, y + size * 0.8f);
      HPDF_Page_LineTo(page, x, y + size * 0.8f);
      HPDF_Page_Stroke(page);
      y -= 3;
    };
    need(step * 3);
    drawRow(rows.front(), bold);
    for (std::size_t r = 1; r < rows.size(); ++r) {
      if (y - step * 2 < kMargin) {
        newPage();
        drawRow(rows.front(), bold);
      }
      drawRow(rows[r], regular);
    }
    y -= 8;
  }

  void image(const std::filesystem::path& file, const std::string& captionCp) {
    HPDF_Image picture = HPDF_LoadPngImageFromFile(doc, file.string().c_str());
    if (!picture) throw Failure{"cannot load the picture " + file.string()};
    const float pixelsWide = static_cast<float>(HPDF_Image_GetWidth(picture));
    const float pixelsHigh = static_cast<float>(HPDF_Image_GetHeight(picture));
    // As on the screen, but never wider than the text nor taller than a page.
    float w = std::min(kTextWidth, pixelsWide * kPointsPerPixel);
    float h = w * pixelsHigh / pixelsWide;
    const float tallest = kPageHeight - 2 * kMargin - 30;
    if (h > tallest) {
      w *= tallest / h;
      h = tallest;
    }
    need(h + 28);
    const float x = kMargin + (kTextWidth - w) / 2;
    HPDF_Page_DrawImage(page, picture, x, y - h, w, h);
    HPDF_Page_SetLineWidth(page, 0.5f);
    HPDF_Page_SetRGBStroke(page, 0.6f, 0.6f, 0.6f);
    HPDF_Page_Rectangle(page, x, y - h, w, h);
    HPDF_Page_Stroke(page);
    HPDF_Page_SetRGBStroke(page, 0, 0, 0);
    y -= h + 14;
    if (!captionCp.empty()) {
      const float size = 9.5f;
      for (const std::string& line : wrap(captionCp, italic, size, kTextWidth)) {
        need(size * 1.4f);
        text(kMargin + (kTextWidth - width(line, italic, size)) / 2, line, italic, size);
        y -= size * 1.4f;
      }
    }
    y -= 8;
  }

  void schedule(const Rows& rows) {
    const float size = 9, step = 12.5f;
    const float columns[7] = {kMargin + 70,  kMargin + 140, kMargin + 205, kMargin + 270,
                              kMargin + 335, kMargin + 400, kMargin + 465};
    const auto& headings = kScheduleHeadings;
    auto header = [&] {
      need(step * 2);
      for (int c = 0; c < 7; ++c) text(columns[c] - width(headings[c], bold, size), headings[c], bold, size);
      y -= 4;
      HPDF_Page_SetLineWidth(page, 0.5f);
      HPDF_Page_MoveTo(page, kMargin, y);
      HPDF_Page_LineTo(page, columns[6] + 4, y);
      HPDF_Page_Stroke(page);
      y -= step;
    };
    header();
    for (const auto& cells : rows) {
      if (y - step < kMargin) {
        newPage();
        header();
      }
      for (int c = 0; c < 7; ++c) text(columns[c] - width(cells[c], regular, size), cells[c], regular, size);
      y -= step;
    }
    y -= step;
  }

  // Page numbers at the foot of every page but the first.
  void footers() {
    for (std::size_t i = 1; i < pages.size(); ++i) {
      page = pages[i];
      y = kMargin / 2;
      const std::string number = std::to_string(i + 1);
      text(kMargin + (kTextWidth - width(number, regular, 9)) / 2, number, regular, 9);
    }
  }
};

// The width and height in pixels of a PNG, from its header.
std::pair<unsigned, unsigned> pngSize(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  unsigned char header[24] = {};
  if (!in.read(reinterpret_cast<char*>(header), sizeof header) ||
      std::string_view(reinterpret_cast<char*>(header + 12), 4) != "IHDR")
    throw Failure{"not a PNG picture: " + file.string()};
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

// The document as one web page, fed block by block by the same pass that
// writes the PDF.
struct Html {
  std::string title, titleId;
  std::ostringstream body;
  struct Entry {
    int level;
    std::string words, id;
  };
  std::vector<Entry> contents;
  std::size_t contentsAt = std::string::npos;  // where the first chapter starts in `body`
  enum class List { none, bullets, steps, fieldHelp } list = List::none;
  std::string example;  // the worked example the next table shows

  void openList(List kind, const std::string& open, const char* close) {
    if (list == kind) return;
    endList();
    body << open << '\n';
    list = kind;
    listClose = close;
  }
  void endList() {
    if (list != List::none) body << listClose << '\n';
    list = List::none;
  }
  void heading(int level, const std::string& words, const std::string& id) {
    endList();
    if (level == 1 && title.empty()) {
      title = words;
      titleId = id;
      return;
    }
    if (level == 2 && contentsAt == std::string::npos) contentsAt = static_cast<std::size_t>(body.tellp());
    if (level > 1) contents.push_back({level, words, id});
    body << "<h" << level << " id=\"" << escape(id) << "\">" << escape(words) << "</h" << level << ">\n";
  }
  void paragraph(const std::string& words) {
    endList();
    body << "<p>" << escape(words) << "</p>\n";
  }
  void bullet(const std::string& words) {
    openList(List::bullets, "<ul>", "</ul>");
    body << "<li>" << escape(words) << "</li>\n";
  }
  void step(const std::string& number, const std::string& words) {
    openList(List::steps, "<ol start=\"" + number + "\">", "</ol>");
    body << "<li value=\"" << number << "\">" << escape(words) << "</li>\n";
  }
  void fieldHelp(const std::string& label, const std::string& tip) {
    openList(List::fieldHelp, "<ul class=\"fieldhelp\">", "</ul>");
    body << "<li><strong>" << escape(label) << "</strong>: " << escape(tip) << ".</li>\n";
  }
  void table(const Rows& rows, const std::vector<bool>& right, const std::string& classes, const std::string& id) {
    endList();
    if (rows.empty()) return;
    body << "<table";
    if (!classes.empty()) body << " class=\"" << classes << "\"";
    if (!id.empty()) body << " id=\"" << escape(id) << "\"";
    body << ">\n";
    for (std::size_t r = 0; r < rows.size(); ++r) {
      const char* cell = r == 0 ? "th" : "td";
      if (r == 0) body << "<thead>\n";
      if (r == 1) body << "<tbody>\n";
      body << "<tr>";
      for (std::size_t c = 0; c < right.size(); ++c) {
        body << '<' << cell << (right[c] ? " class=\"amount\"" : "") << '>';
        if (c < rows[r].size()) body << escape(rows[r][c]);
        body << "</" << cell << '>';
      }
      body << "</tr>\n";
      if (r == 0) body << "</thead>\n";
    }
    if (rows.size() > 1) body << "</tbody>\n";
    body << "</table>\n";
  }
  void table(const Rows& rows) {
    const std::string id = example.empty() ? std::string() : "example-" + example;
    table(rows, amountColumns(rows), example.empty() ? "" : "example", id);
    example.clear();
  }
  void schedule(const Rows& rows) {
    Rows all{std::vector<std::string>(std::begin(kScheduleHeadings), std::end(kScheduleHeadings))};
    all.insert(all.end(), rows.begin(), rows.end());
    table(all, std::vector<bool>(7, true), "schedule", "");
  }
  void image(const std::string& name, const std::string& caption, std::pair<unsigned, unsigned> size) {
    endList();
    const std::string src = "pictures/" + escape(name);
    body << "<figure><a href=\"" << src << "\"><img src=\"" << src << "\" alt=\"" << escape(caption) << "\" width=\""
         << size.first << "\" height=\"" << size.second << "\"/></a>";
    if (!caption.empty()) body << "<figcaption>" << escape(caption) << "</figcaption>";
    body << "</figure>\n";
  }

  // The whole page; its markup is well-formed XML as well as HTML.
  std::string page() {
    endList();
    std::ostringstream out;
    out << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\"/>\n"
        << "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"/>\n"
        << "<title>" << escape(title) << "</title>\n<style>" << kStyle << "</style>\n</head>\n<body>\n";
    if (!title.empty()) out << "<h1 id=\"" << escape(titleId) << "\">" << escape(title) << "</h1>\n";
    const std::string text = body.str();
    const std::size_t split = std::min(contentsAt, text.size());
    out << text.substr(0, split);
    // The contents: each chapter, its sections beneath it, as the PDF's bookmarks.
    std::vector<std::pair<Entry, std::vector<Entry>>> chapters;
    for (const Entry& entry : contents) {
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

  const char* listClose = "";
};

void onError(HPDF_STATUS error, HPDF_STATUS detail, void*) {
  std::fprintf(stderr, "tesk-document-pdf: libharu error %04X (%u)\n", static_cast<unsigned>(error),
               static_cast<unsigned>(detail));
}

std::string trim(const std::string& s) {
  const std::size_t first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// The heading's words and its id: "Title {#id}", or the words made into one.
std::pair<std::string, std::string> headingAndId(const std::string& line) {
  std::string words = trim(line);
  if (const std::size_t open = words.rfind("{#"); open != std::string::npos && words.back() == '}') {
    std::string id = words.substr(open + 2, words.size() - open - 3);
    return {trim(words.substr(0, open)), id};
  }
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
  if (body.size() >= 2 && body.back() == '|') body.pop_back();
  std::istringstream parts(body.substr(1));
  for (std::string cell; std::getline(parts, cell, '|');) cells.push_back(trim(cell));
  return cells;
}

bool separatorRow(const std::vector<std::string>& cells) {
  for (const std::string& cell : cells)
    if (cell.empty() || cell.find_first_not_of("-: ") != std::string::npos) return false;
  return !cells.empty();
}

struct Arguments {
  std::filesystem::path source, schedule, pdf, pictures, html;
};

int write(const Arguments& arguments) {
  const std::filesystem::path &sourcePath = arguments.source, &outPath = arguments.pdf;
  const std::filesystem::path& pictures = arguments.pictures;
  std::ifstream source(sourcePath);
  if (!source) throw Failure{"cannot read " + sourcePath.string()};

  Writer w;
  w.doc = HPDF_New(onError, nullptr);
  HPDF_SetCompressionMode(w.doc, HPDF_COMP_ALL);
  w.regular = HPDF_GetFont(w.doc, "Helvetica", "WinAnsiEncoding");
  w.bold = HPDF_GetFont(w.doc, "Helvetica-Bold", "WinAnsiEncoding");
  w.italic = HPDF_GetFont(w.doc, "Helvetica-Oblique", "WinAnsiEncoding");
  w.encoder = HPDF_GetEncoder(w.doc, "WinAnsiEncoding");
  HPDF_SetInfoAttr(w.doc, HPDF_INFO_CREATOR, tesk::kProductName);
  HPDF_SetPageMode(w.doc, HPDF_PAGE_MODE_USE_OUTLINE);

  std::ostringstream sections;
  std::set<std::string> ids;
  HPDF_Outline chapter = nullptr;
  int lineNumber = 0;
  auto where = [&] { return sourcePath.filename().string() + ":" + std::to_string(lineNumber) + ": "; };
  // WinAnsi text for the core fonts; a character it cannot hold would print as "?".
  auto cp = [&](const std::string& utf8) {
    const std::wstring wide = pdf::fromUtf8(utf8);
    for (wchar_t c : wide)
      if (!pdf::cp1252Byte(c)) {
        char code[16];
        std::snprintf(code, sizeof code, "U+%04lX", static_cast<unsigned long>(c));
        throw Failure{where() + "the character " + code + " cannot be printed in the document's font"};
      }
    return pdf::toCp1252(wide);
  };
  Html html;
  auto heading = [&](const std::string& rest, int level) {
    const auto [words, id] = headingAndId(rest);
    html.heading(level, words, id);
    const float size = level == 1 ? 18.0f : level == 2 ? 13.0f : 11.5f;
    // A heading starts a new page rather than end one.
    w.need(size * 1.4f + 40);
    if (level > 1) w.y -= level == 2 ? 6 : 3;
    const float top = kPageHeight - (w.y + size);
    if (!ids.insert(id).second) throw Failure{where() + "the section id \"" + id + "\" is used twice"};
    sections << id << '\t' << w.pages.size() << '\t' << static_cast<int>(top) << '\t' << words << '\t' << level << '\n';
    const std::string title = cp(words);
    if (level > 1) {
      HPDF_Outline parent = level == 3 && chapter ? chapter : nullptr;  // null: the top level
      HPDF_Outline entry = HPDF_CreateOutline(w.doc, parent, title.c_str(), w.encoder);
      HPDF_Destination target = HPDF_Page_CreateDestination(w.page);
      HPDF_Destination_SetFitH(target, w.y + size + 4);
      HPDF_Outline_SetDestination(entry, target);
      HPDF_Outline_SetOpened(entry, HPDF_FALSE);
      if (level == 2) chapter = entry;
    }
    w.paragraph(title, w.bold, size, 0, level == 1 ? 10 : 4);
  };

  std::string paragraph;
  Rows table, htmlTable;  // the PDF's in WinAnsi, the page's in UTF-8
  auto endBlock = [&] {
    if (!paragraph.empty()) {
      w.paragraph(cp(paragraph), w.regular, 11, 0, 8);
      html.paragraph(paragraph);
    }
    paragraph.clear();
    if (!table.empty()) {
      w.table(table);
      html.table(htmlTable);
    }
    table.clear();
    htmlTable.clear();
  };
  for (std::string line; std::getline(source, line);) {
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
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
      w.paragraph(cp(line.substr(2)), w.regular, 11, 14, 3, "\x95");
      html.bullet(trim(line.substr(2)));
    } else if (digits > 0 && line.compare(digits, 2, ". ") == 0) {
      endBlock();
      w.paragraph(cp(line.substr(digits + 2)), w.regular, 11, 20, 4, line.substr(0, digits + 1));
      html.step(line.substr(0, digits), trim(line.substr(digits + 2)));
    } else if (line.rfind('|', 0) == 0) {
      if (!paragraph.empty()) endBlock();
      const std::vector<std::string> cells = tableCells(line);
      if (!separatorRow(cells)) {
        std::vector<std::string> row;
        for (const std::string& cell : cells) row.push_back(cp(cell));
        table.push_back(row);
        htmlTable.push_back(cells);
      }
    } else if (line.rfind("@image ", 0) == 0) {
      endBlock();
      const std::string rest = trim(line.substr(7));
      const std::string name = rest.substr(0, rest.find(' '));
      const std::string caption = name.size() < rest.size() ? trim(rest.substr(name.size())) : std::string();
      if (pictures.empty()) throw Failure{where() + "a picture, but no pictures folder was given"};
      if (!std::filesystem::exists(pictures / name))
        throw Failure{where() + "no picture " + (pictures / name).string()};
      w.image(pictures / name, cp(caption));
      html.image(name, caption, pngSize(pictures / name));
    } else if (line.rfind("@fieldhelp ", 0) == 0) {
      endBlock();
      const std::string section = trim(line.substr(11));
      bool any = false;
      for (const form::FieldHelp& help : form::fieldHelpTable()) {
        if (help.section != section) continue;
        any = true;
        w.paragraph(cp(std::string(help.label) + ": " + std::string(help.tip) + "."), w.regular, 10.5f, 14, 3, "\x95");
        html.fieldHelp(std::string(help.label), std::string(help.tip));
      }
      if (!any) throw Failure{where() + "no field help for the section \"" + section + "\""};
      w.y -= 5;
    } else if (line.rfind("@example ", 0) == 0) {
      endBlock();
      html.example = trim(line.substr(9));
    } else if (line == "@schedule") {
      endBlock();
      const Rows rows = readSchedule(arguments.schedule.string());
      w.schedule(rows);
      html.schedule(rows);
    } else if (line.rfind('@', 0) == 0) {
      throw Failure{where() + "unknown directive \"" + line.substr(0, line.find(' ')) + "\""};
    } else if (trim(line).empty()) {
      endBlock();
    } else {
      if (!table.empty()) endBlock();
      paragraph += (paragraph.empty() ? "" : " ") + trim(line);
    }
  }
  endBlock();
  w.footers();
  const HPDF_STATUS saved = HPDF_SaveToFile(w.doc, outPath.string().c_str());
  HPDF_Free(w.doc);
  if (saved != HPDF_OK) throw Failure{"cannot write " + outPath.string()};
  std::filesystem::path index = outPath;
  index.replace_extension(".sections");
  std::ofstream(index) << sections.str();
  if (!arguments.html.empty()) {
    std::ofstream page(arguments.html, std::ios::binary);
    page << html.page();
    if (!page.flush()) throw Failure{"cannot write " + arguments.html.string()};
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Arguments arguments;
  std::vector<std::filesystem::path> positional;
  bool usage = false;
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--html") {
      if (i + 1 == argc)
        usage = true;
      else
        arguments.html = argv[++i];
    } else {
      positional.emplace_back(argv[i]);
    }
  }
  if (usage || positional.size() < 3 || positional.size() > 4) {
    std::fputs("usage: tesk-document-pdf SOURCE.txt SCHEDULE.csv OUT.pdf [PICTURES] [--html OUT.html]\n", stderr);
    return 2;
  }
  arguments.source = positional[0];
  arguments.schedule = positional[1];
  arguments.pdf = positional[2];
  if (positional.size() == 4) arguments.pictures = positional[3];
  try {
    return write(arguments);
  } catch (const Failure& failure) {
    std::fprintf(stderr, "tesk-document-pdf: %s\n", failure.message.c_str());
    std::error_code ec;
    std::filesystem::remove(arguments.pdf, ec);
    if (!arguments.html.empty()) std::filesystem::remove(arguments.html, ec);
    return 1;
  }
}
