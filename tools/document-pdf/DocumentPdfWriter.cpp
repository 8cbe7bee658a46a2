/*
 * Lays blocks out on US Letter pages through libharu, keeping one cursor: the current page and the
 * baseline y that each drawing step lowers. need() starts a new page when the next piece would
 * cross the bottom margin, so each layout method asks for its height before drawing. Headings also
 * add bookmarks and append a line to the sections index. add() converts each block's text to
 * WinAnsi and sends it to the matching Pages method; save() then stamps page numbers over the
 * finished pages and writes the file.
 */
#include "DocumentPdfWriter.h"

#include <hpdf.h>

#include <algorithm>
#include <cstdio>
#include <type_traits>
#include <vector>

#include "base/Product.h"
#include "pdf/PageSize.h"
#include "pdf/TextCodec.h"
#include "pdf/WordWrap.h"

namespace document {
namespace {

// All sizes are in points; the text column is the page width less the two margins.
constexpr float kPageWidth = pdf::kLetterWidth, kPageHeight = pdf::kLetterHeight, kMargin = 60;
constexpr float kTextWidth = kPageWidth - 2 * kMargin;
// Pictures are screenshots: one pixel is 1/96 inch on the screen they show.
constexpr float kPointsPerPixel = 72.0f / 96.0f;

// Only reports the error and returns, so layout goes on; the failures the tool stops for are a
// picture that will not load and a failed save.
void onError(HPDF_STATUS error, HPDF_STATUS detail, void*) {
  std::fprintf(stderr, "tesk-document-pdf: libharu error %04X (%u)\n", static_cast<unsigned>(error),
               static_cast<unsigned>(detail));
}

// WinAnsi text for the core fonts.
std::string cp(const std::string& utf8) { return pdf::toCp1252(pdf::fromUtf8(utf8)); }

}  // namespace

// Holds the document, the fonts and the layout cursor that every layout method shares.
struct DocumentPdfWriter::Pages {
  HPDF_Doc doc = nullptr;
  HPDF_Page page = nullptr;
  HPDF_Font regular = nullptr, bold = nullptr, italic = nullptr;
  HPDF_Encoder encoder = nullptr;
  // Every page in order, so footers can revisit them after layout.
  std::vector<HPDF_Page> pages;
  float y = 0;  // baseline of the next line, from the bottom
  // The last chapter's bookmark: its sections' bookmarks go beneath it.
  HPDF_Outline chapter = nullptr;
  // The text sections() returns, one line per heading so far.
  std::string sections;

  void newPage() {
    page = HPDF_AddPage(doc);
    HPDF_Page_SetWidth(page, kPageWidth);
    HPDF_Page_SetHeight(page, kPageHeight);
    pages.push_back(page);
    y = kPageHeight - kMargin;
  }
  void need(float height) {
    // Also opens the first page, since page starts null.
    if (!page || y - height < kMargin) newPage();
  }
  void text(float x, const std::string& cp1252, HPDF_Font font, float size) {
    HPDF_Page_BeginText(page);
    HPDF_Page_SetFontAndSize(page, font, size);
    HPDF_Page_TextOut(page, x, y, cp1252.c_str());
    HPDF_Page_EndText(page);
  }
  // Measuring needs a page to set the font on, so it opens the first page if none exists yet.
  float width(const std::string& cp1252, HPDF_Font font, float size) {
    if (!page) newPage();
    HPDF_Page_SetFontAndSize(page, font, size);
    return HPDF_Page_TextWidth(page, cp1252.c_str());
  }
  // The words of `cp` in lines no wider than `limit`.
  std::vector<std::string> wrap(const std::string& cp, HPDF_Font font, float size, float limit) {
    return pdf::wrapWords(cp, limit, [&](const std::string& line) { return width(line, font, size); });
  }
  // Words wrapped to the text column, starting at `indent`; a `lead` (bullet,
  // step number) hangs to the left of the first line.
  void paragraph(const std::string& cp, HPDF_Font font, float size, float indent, float after,
                 const std::string& lead = {}) {
    // The line height is 1.4 times the size: 15.4 points for 11-point text.
    const float step = size * 1.4f;
    bool first = true;
    for (const std::string& line : wrap(cp, font, size, kTextWidth - indent)) {
      need(step);
      // The lead ends 4 points left of the indent: with an indent of 14 its right edge sits at
      // kMargin + 10.
      if (first && !lead.empty()) text(kMargin + indent - width(lead, font, size) - 4, lead, font, size);
      text(kMargin + indent, line, font, size);
      y -= step;
      first = false;
    }
    y -= after;
  }

  void heading(const Heading& heading) {
    const int level = heading.level;
    // Sizes 18, 13 and 11.5 points for levels 1 to 3; the room asked for next is the heading line
    // plus 40 points, so a heading near a page's foot moves to the next page with text under it.
    const float size = level == 1 ? 18.0f : level == 2 ? 13.0f : 11.5f;
    // A heading starts a new page rather than end one.
    need(size * 1.4f + 40);
    if (level > 1) y -= level == 2 ? 6 : 3;
    // Distance from the page's top to the top of the heading's text; the page number written is
    // pages.size(), the current page counted from 1, since layout only ever adds to the end.
    const float top = kPageHeight - (y + size);
    sections += heading.id + '\t' + std::to_string(pages.size()) + '\t' + std::to_string(static_cast<int>(top)) + '\t' +
                heading.words + '\t' + std::to_string(level) + '\n';
    const std::string title = cp(heading.words);
    if (level > 1) {
      // A level-3 heading before any level-2 one goes to the top level; level-1 headings get no
      // bookmark.
      HPDF_Outline parent = level == 3 && chapter ? chapter : nullptr;  // null: the top level
      HPDF_Outline entry = HPDF_CreateOutline(doc, parent, title.c_str(), encoder);
      HPDF_Destination target = HPDF_Page_CreateDestination(page);
      // The bookmark opens scrolled to 4 points above the heading's text.
      HPDF_Destination_SetFitH(target, y + size + 4);
      HPDF_Outline_SetDestination(entry, target);
      HPDF_Outline_SetOpened(entry, HPDF_FALSE);
      if (level == 2) chapter = entry;
    }
    paragraph(title, bold, size, 0, level == 1 ? 10 : 4);
  }

  void table(const Rows& rows) {
    if (rows.empty()) return;
    const float size = 9.5f, step = size * 1.3f, pad = 4;
    // right[c] chooses right alignment for column c, and its size sets the number of columns laid
    // out.
    const std::vector<bool> right = amountColumns(rows);
    const std::size_t columns = right.size();
    std::vector<float> natural(columns, 0);
    // Each column's natural width is its widest cell plus padding on both sides, measured in bold
    // for the heading row.
    for (std::size_t r = 0; r < rows.size(); ++r)
      for (std::size_t c = 0; c < rows[r].size(); ++c)
        natural[c] = std::max(natural[c], width(rows[r][c], r == 0 ? bold : regular, size) + 2 * pad);
    // Narrow columns keep their width; the wide ones share what is left, wrapping their words.
    std::vector<float> widths = natural;
    // Columns at or under a fair share keep their width; wider ones split the rest in proportion.
    // Were the text width 480, naturals 100, 300 and 300 give a fair share of 160, fixed 100,
    // flexible 600, and each wide column (480 - 100) x 300 / 600 = 190.
    float total = 0;
    for (float w : natural) total += w;
    if (total > kTextWidth) {
      float fixed = 0, flexible = 0;
      const float fair = kTextWidth / static_cast<float>(columns);
      for (float w : natural) (w <= fair ? fixed : flexible) += w;
      for (std::size_t c = 0; c < columns; ++c)
        if (natural[c] > fair) widths[c] = (kTextWidth - fixed) * natural[c] / flexible;
    }
    // Each cell is wrapped to its column; the row's height is its tallest cell in lines, at least
    // one, and need() gets all of it so a row never splits across pages.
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
          // y is moved for each line because text() draws on y; cells beside each other all start
          // from top.
          y = top - step * static_cast<float>(l);
          text(at, cells[c][l], font, size);
        }
        x += widths[c];
      }
      // Leaves y below the row's last line and rules a line across the row, heavier under the
      // heading row.
      y = top - step * static_cast<float>(height);
      HPDF_Page_SetLineWidth(page, font == bold ? 0.8f : 0.3f);
      HPDF_Page_MoveTo(page, kMargin, y + size * 0.8f);
      HPDF_Page_LineTo(page, x, y + size * 0.8f);
      HPDF_Page_Stroke(page);
      y -= 3;
    };
    // Room for the heading row and at least one more line before the table starts.
    need(step * 3);
    drawRow(rows.front(), bold);
    for (std::size_t r = 1; r < rows.size(); ++r) {
      // Before a row that would leave less than two lines of room, a new page starts and repeats
      // the heading row.
      if (y - step * 2 < kMargin) {
        newPage();
        drawRow(rows.front(), bold);
      }
      drawRow(rows[r], regular);
    }
    y -= 8;
  }

  void image(const std::filesystem::path& file, const std::string& captionCp) {
    // A file that does not load throws; onError has already printed libharu's code.
    HPDF_Image picture = HPDF_LoadPngImageFromFile(doc, file.string().c_str());
    if (!picture) throw DocumentError("cannot load the picture " + file.string());
    // A 1000 x 500 pixel picture is 750 x 375 points at screen scale, then narrowed to the text
    // width if wider, keeping its ratio.
    const float pixelsWide = static_cast<float>(HPDF_Image_GetWidth(picture));
    const float pixelsHigh = static_cast<float>(HPDF_Image_GetHeight(picture));
    // As on the screen, but never wider than the text nor taller than a page.
    float w = std::min(kTextWidth, pixelsWide * kPointsPerPixel);
    float h = w * pixelsHigh / pixelsWide;
    const float tallest = kPageHeight - 2 * kMargin - 30;
    // Both sides shrink by the same factor so the ratio holds.
    if (h > tallest) {
      w *= tallest / h;
      h = tallest;
    }
    // The picture plus the gap below it and room for a caption line, so a picture does not start
    // at a page's foot.
    need(h + 28);
    const float x = kMargin + (kTextWidth - w) / 2;
    // Drawn with its bottom at y - h, then framed in grey; the stroke colour goes back to black
    // for the rules drawn later.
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
    // Fixed right edges for the seven columns; every number is right-aligned to its edge, reading
    // cells 0 to 6 of each row, which readSchedule's seven-cell rows supply.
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
      // A row that would cross the bottom margin goes on a new page under a repeated header.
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
    // Runs after layout and moves page and y, which is why save calls it once the last block is
    // in; index 0 gets no number and page i shows i + 1.
    for (std::size_t i = 1; i < pages.size(); ++i) {
      page = pages[i];
      y = kMargin / 2;
      const std::string number = std::to_string(i + 1);
      text(kMargin + (kTextWidth - width(number, regular, 9)) / 2, number, regular, 9);
    }
  }
};

// Compression on, three Helvetica faces in WinAnsi and the matching encoder for bookmark titles;
// the viewer opens with its bookmarks shown.
DocumentPdfWriter::DocumentPdfWriter() : pages_(std::make_unique<Pages>()) {
  Pages& w = *pages_;
  w.doc = HPDF_New(onError, nullptr);
  HPDF_SetCompressionMode(w.doc, HPDF_COMP_ALL);
  w.regular = HPDF_GetFont(w.doc, "Helvetica", "WinAnsiEncoding");
  w.bold = HPDF_GetFont(w.doc, "Helvetica-Bold", "WinAnsiEncoding");
  w.italic = HPDF_GetFont(w.doc, "Helvetica-Oblique", "WinAnsiEncoding");
  w.encoder = HPDF_GetEncoder(w.doc, "WinAnsiEncoding");
  HPDF_SetInfoAttr(w.doc, HPDF_INFO_CREATOR, tesk::kProductName);
  HPDF_SetPageMode(w.doc, HPDF_PAGE_MODE_USE_OUTLINE);
}

// Freeing the document releases every page, font and image created through it.
DocumentPdfWriter::~DocumentPdfWriter() { HPDF_Free(pages_->doc); }

void DocumentPdfWriter::add(const Block& block) {
  Pages& w = *pages_;
  // The static_assert makes a new Block alternative fail to compile until a branch here handles
  // it.
  std::visit(
      [&](const auto& b) {
        using Kind = std::decay_t<decltype(b)>;
        if constexpr (std::is_same_v<Kind, Heading>) {
          w.heading(b);
        } else if constexpr (std::is_same_v<Kind, Paragraph>) {
          w.paragraph(cp(b.words), w.regular, 11, 0, 8);
        } else if constexpr (std::is_same_v<Kind, Bullet>) {
          w.paragraph(cp(b.words), w.regular, 11, 14, 3, "\x95");
        } else if constexpr (std::is_same_v<Kind, Step>) {
          // The step's own number with a ".", hung left of a 20-point indent.
          w.paragraph(cp(b.words), w.regular, 11, 20, 4, b.number + ".");
        } else if constexpr (std::is_same_v<Kind, Table>) {
          Rows rows;
          for (const auto& row : b.rows) {
            rows.emplace_back();
            for (const std::string& cell : row) rows.back().push_back(cp(cell));
          }
          w.table(rows);
        } else if constexpr (std::is_same_v<Kind, Picture>) {
          w.image(b.file, cp(b.caption));
        } else if constexpr (std::is_same_v<Kind, FieldHelpList>) {
          for (const FieldHelpLine& line : b.lines)
            w.paragraph(cp(line.label + ": " + line.tip + "."), w.regular, 10.5f, 14, 3, "\x95");
          // Extra space after the whole list, beyond the 3 points after each line.
          w.y -= 5;
        } else {
          static_assert(std::is_same_v<Kind, Schedule>);
          w.schedule(b.rows);
        }
      },
      block);
}

void DocumentPdfWriter::save(const std::filesystem::path& pdf) {
  Pages& w = *pages_;
  // Page numbers go on only now, once the page count is final.
  w.footers();
  if (HPDF_SaveToFile(w.doc, pdf.string().c_str()) != HPDF_OK) throw DocumentError("cannot write " + pdf.string());
}

const std::string& DocumentPdfWriter::sections() const { return pages_->sections; }

}  // namespace document
