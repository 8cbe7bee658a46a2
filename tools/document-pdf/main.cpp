// Build-time tool: turns a help document written in plain text into the PDF
// the document viewer shows.
//
//   tesk-document-pdf SOURCE.txt SCHEDULE.csv OUT.pdf
//
// Source lines: "# " title, "## " heading, "- " bullet, "@schedule" for the
// schedule of basic obligations as a table, a blank line between paragraphs;
// other lines join into the paragraph they belong to.

#include <hpdf.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "PageSize.h"
#include "TextCodec.h"

namespace {

constexpr float kPageWidth = pdf::kLetterWidth, kPageHeight = pdf::kLetterHeight, kMargin = 60;

struct Writer {
  HPDF_Doc doc = nullptr;
  HPDF_Page page = nullptr;
  HPDF_Font regular = nullptr, bold = nullptr;
  float y = 0;  // baseline of the next line, from the bottom

  void newPage() {
    page = HPDF_AddPage(doc);
    HPDF_Page_SetWidth(page, kPageWidth);
    HPDF_Page_SetHeight(page, kPageHeight);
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
    HPDF_Page_SetFontAndSize(page, font, size);
    return HPDF_Page_TextWidth(page, cp1252.c_str());
  }
  // Words wrapped to the text column, starting at `indent`.
  void paragraph(const std::string& utf8, HPDF_Font font, float size, float indent, float after) {
    const std::string cp = pdf::toCp1252(pdf::fromUtf8(utf8));
    std::istringstream words(cp);
    std::string word, line;
    const float limit = kPageWidth - kMargin - (kMargin + indent);
    need(size * 1.4f);
    auto flush = [&] {
      need(size * 1.4f);
      text(kMargin + indent, line, font, size);
      y -= size * 1.4f;
      line.clear();
    };
    while (words >> word) {
      const std::string candidate = line.empty() ? word : line + " " + word;
      if (!line.empty() && width(candidate, font, size) > limit) {
        flush();
        line = word;
      } else {
        line = candidate;
      }
    }
    if (!line.empty()) flush();
    y -= after;
  }
  void schedule(const std::string& csvPath) {
    std::ifstream in(csvPath);
    std::vector<std::vector<std::string>> rows;
    for (std::string row; std::getline(in, row);) {
      if (!row.empty() && row.back() == '\r') row.pop_back();
      std::vector<std::string> cells;
      std::istringstream fields(row);
      for (std::string cell; std::getline(fields, cell, ',');) cells.push_back(cell);
      if (cells.size() == 7) rows.push_back(cells);
    }
    const float size = 9, step = 12.5f;
    const float columns[7] = {kMargin + 70,  kMargin + 140, kMargin + 205, kMargin + 270,
                              kMargin + 335, kMargin + 400, kMargin + 465};
    const char* headings[7] = {"Income",     "1 child",    "2 children", "3 children",
                               "4 children", "5 children", "6 or more"};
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
};

void onError(HPDF_STATUS error, HPDF_STATUS detail, void*) {
  std::fprintf(stderr, "tesk-document-pdf: libharu error %04X (%u)\n", static_cast<unsigned>(error),
               static_cast<unsigned>(detail));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fputs("usage: tesk-document-pdf SOURCE.txt SCHEDULE.csv OUT.pdf\n", stderr);
    return 2;
  }
  std::ifstream source(argv[1]);
  if (!source) {
    std::fprintf(stderr, "tesk-document-pdf: cannot read %s\n", argv[1]);
    return 1;
  }
  Writer w;
  w.doc = HPDF_New(onError, nullptr);
  HPDF_SetCompressionMode(w.doc, HPDF_COMP_ALL);
  w.regular = HPDF_GetFont(w.doc, "Helvetica", "WinAnsiEncoding");
  w.bold = HPDF_GetFont(w.doc, "Helvetica-Bold", "WinAnsiEncoding");
  HPDF_SetInfoAttr(w.doc, HPDF_INFO_CREATOR, "Tesk-Zizo Professional");

  std::string paragraph;
  auto endParagraph = [&] {
    if (!paragraph.empty()) w.paragraph(paragraph, w.regular, 11, 0, 8);
    paragraph.clear();
  };
  for (std::string line; std::getline(source, line);) {
    if (line.rfind("# ", 0) == 0) {
      endParagraph();
      w.paragraph(line.substr(2), w.bold, 18, 0, 10);
    } else if (line.rfind("## ", 0) == 0) {
      endParagraph();
      w.y -= 6;
      w.paragraph(line.substr(3), w.bold, 13, 0, 4);
    } else if (line.rfind("- ", 0) == 0) {
      endParagraph();
      w.paragraph("\xE2\x80\xA2  " + line.substr(2), w.regular, 11, 12, 3);
    } else if (line == "@schedule") {
      endParagraph();
      w.schedule(argv[2]);
    } else if (line.empty()) {
      endParagraph();
    } else {
      paragraph += (paragraph.empty() ? "" : " ") + line;
    }
  }
  endParagraph();
  const HPDF_STATUS saved = HPDF_SaveToFile(w.doc, argv[3]);
  HPDF_Free(w.doc);
  if (saved != HPDF_OK) {
    std::fprintf(stderr, "tesk-document-pdf: cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}
