#include "StatementFormPdf.h"

#include <hpdf.h>
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <cstdio>
#include <map>

#include "base/Product.h"
#include "pdf/PageSize.h"
#include "pdf/TextCodec.h"
#include "pdf/WordWrap.h"

namespace statement {
namespace {

// US Letter in points; layout works in top-down coordinates and converts once, in Page.
constexpr float kPageWidth = pdf::kLetterWidth, kPageHeight = pdf::kLetterHeight;
constexpr float kLeft = 48, kRight = 564, kContentWidth = kRight - kLeft;
constexpr float kFirstTop = 44, kLaterTop = 34, kBottom = 742;
constexpr float kGap = 10;        // between fields of one row
constexpr float kBoxHeight = 17;  // a text field in a row of fields
constexpr float kAmountWidth = 96, kAmountHeight = 15;
constexpr float kCheckSize = 11;
constexpr float kTableRowNumberWidth = 18, kTableRowHeight = 19;
constexpr float kLineHeight = 11.5f;  // 9 pt body text

struct Rgb {
  float r, g, b;
};
constexpr Rgb kInk{0.1f, 0.1f, 0.1f}, kMuted{0.33f, 0.33f, 0.36f}, kBand{0.12f, 0.23f, 0.37f}, kWhite{1, 1, 1},
    kBoxFill{0.95f, 0.97f, 1.0f}, kBoxLine{0.55f, 0.58f, 0.64f}, kNoteFill{0.94f, 0.95f, 0.97f},
    kTotalFill{0.88f, 0.92f, 0.98f};

std::string cp1252(const std::string& utf8) { return pdf::toCp1252(pdf::fromUtf8(utf8)); }

// libharu is C: its errors are noted here (no exception may cross it) and checked once the pages are saved.
void onHaruError(HPDF_STATUS error, HPDF_STATUS detail, void* noted) {
  auto& first = *static_cast<std::string*>(noted);
  if (!first.empty()) return;
  char message[80];
  std::snprintf(message, sizeof message, "libharu error %04X (%u)", static_cast<unsigned>(error),
                static_cast<unsigned>(detail));
  first = message;
}

class Drawing {
 public:
  Drawing() {
    doc_ = HPDF_New(onHaruError, &error_);
    if (!doc_) throw StatementFormError("libharu could not start a document");
    HPDF_SetCompressionMode(doc_, HPDF_COMP_ALL);
    regular_ = HPDF_GetFont(doc_, "Helvetica", "WinAnsiEncoding");
    bold_ = HPDF_GetFont(doc_, "Helvetica-Bold", "WinAnsiEncoding");
  }
  ~Drawing() { HPDF_Free(doc_); }
  Drawing(const Drawing&) = delete;
  Drawing& operator=(const Drawing&) = delete;

  HPDF_Doc doc() const { return doc_; }
  HPDF_Font regular() const { return regular_; }
  HPDF_Font bold() const { return bold_; }
  int pageCount() const { return static_cast<int>(pages_.size()); }
  int pageIndex() const { return pageCount() - 1; }

  void addPage() {
    HPDF_Page page = HPDF_AddPage(doc_);
    HPDF_Page_SetWidth(page, kPageWidth);
    HPDF_Page_SetHeight(page, kPageHeight);
    pages_.push_back(page);
  }
  void onPage(int index) { current_ = pages_.at(index); }
  void onLastPage() { current_ = pages_.back(); }

  float width(const std::string& utf8, HPDF_Font font, float size) const {
    const std::string text = cp1252(utf8);
    const HPDF_TextWidth w =
        HPDF_Font_TextWidth(font, reinterpret_cast<const HPDF_BYTE*>(text.data()), static_cast<HPDF_UINT>(text.size()));
    return static_cast<float>(w.width) * size / 1000.0f;
  }

  // `baseline` from the top of the page.
  void text(float x, float baseline, const std::string& utf8, HPDF_Font font, float size, Rgb colour = kInk) {
    const std::string text = cp1252(utf8);
    HPDF_Page_SetRGBFill(current_, colour.r, colour.g, colour.b);
    HPDF_Page_BeginText(current_);
    HPDF_Page_SetFontAndSize(current_, font, size);
    HPDF_Page_TextOut(current_, x, kPageHeight - baseline, text.c_str());
    HPDF_Page_EndText(current_);
  }
  void textRight(float right, float baseline, const std::string& utf8, HPDF_Font font, float size, Rgb colour = kInk) {
    text(right - width(utf8, font, size), baseline, utf8, font, size, colour);
  }
  void textCentred(float centre, float baseline, const std::string& utf8, HPDF_Font font, float size,
                   Rgb colour = kInk) {
    text(centre - width(utf8, font, size) / 2, baseline, utf8, font, size, colour);
  }

  // `top` from the top of the page; no fill or no line when not given.
  void box(float x, float top, float w, float h, const Rgb* fill, const Rgb* line, float lineWidth = 0.6f) {
    HPDF_Page_SetLineWidth(current_, lineWidth);
    if (fill) HPDF_Page_SetRGBFill(current_, fill->r, fill->g, fill->b);
    if (line) HPDF_Page_SetRGBStroke(current_, line->r, line->g, line->b);
    HPDF_Page_Rectangle(current_, x, kPageHeight - top - h, w, h);
    if (fill && line)
      HPDF_Page_FillStroke(current_);
    else if (fill)
      HPDF_Page_Fill(current_);
    else
      HPDF_Page_Stroke(current_);
  }
  // A circle inside the square at x, `top` (from the top of the page) of side `size`.
  void circle(float x, float top, float size, const Rgb& fill, const Rgb& line, float lineWidth) {
    HPDF_Page_SetLineWidth(current_, lineWidth);
    HPDF_Page_SetRGBFill(current_, fill.r, fill.g, fill.b);
    HPDF_Page_SetRGBStroke(current_, line.r, line.g, line.b);
    HPDF_Page_Circle(current_, x + size / 2, kPageHeight - top - size / 2, size / 2);
    HPDF_Page_FillStroke(current_);
  }
  void rule(float x1, float y, float x2, float lineWidth, Rgb colour, bool dotted = false) {
    HPDF_Page_SetLineWidth(current_, lineWidth);
    HPDF_Page_SetRGBStroke(current_, colour.r, colour.g, colour.b);
    if (dotted) {
      const HPDF_UINT16 pattern[] = {1, 2};
      HPDF_Page_SetDash(current_, pattern, 2, 0);
    }
    HPDF_Page_MoveTo(current_, x1, kPageHeight - y);
    HPDF_Page_LineTo(current_, x2, kPageHeight - y);
    HPDF_Page_Stroke(current_);
    if (dotted) HPDF_Page_SetDash(current_, nullptr, 0, 0);
  }

  // Words wrapped to `limit` points.
  std::vector<std::string> wrap(const std::string& utf8, HPDF_Font font, float size, float limit) const {
    return pdf::wrapWords(utf8, limit, [&](const std::string& line) { return width(line, font, size); });
  }

  std::string save() {
    HPDF_SaveToStream(doc_);
    HPDF_ResetStream(doc_);
    std::string bytes(HPDF_GetStreamSize(doc_), '\0');
    HPDF_UINT32 size = static_cast<HPDF_UINT32>(bytes.size());
    HPDF_ReadFromStream(doc_, reinterpret_cast<HPDF_BYTE*>(bytes.data()), &size);
    bytes.resize(size);
    if (!error_.empty()) throw StatementFormError(error_);
    return bytes;
  }

 private:
  std::string error_;
  HPDF_Doc doc_ = nullptr;
  HPDF_Font regular_ = nullptr, bold_ = nullptr;
  std::vector<HPDF_Page> pages_;
  HPDF_Page current_ = nullptr;
};

// Places the description's elements down the pages and draws them.
class Layout {
 public:
  Layout(Drawing& drawing, const Description& description) : d_(drawing), description_(description) {}

  PageLayout run() {
    firstPage();
    const auto& elements = description_.elements;
    for (std::size_t i = 0; i < elements.size(); ++i) {
      const Element& e = elements[i];
      // Headings and introductions stay with the first line they introduce.
      float needed = height(e);
      for (std::size_t next = i; introduces(elements[next]) && next + 1 < elements.size(); ++next)
        needed += height(elements[next + 1]);
      if (y_ + needed > kBottom) nextPage();
      place(e);
    }
    footers();
    result_.pageCount = d_.pageCount();
    return std::move(result_);
  }

 private:
  using Type = Element::Type;

  static bool introduces(const Element& e) {
    return e.type == Type::section || e.type == Type::heading || e.type == Type::paragraph;
  }

  float height(const Element& e) const {
    switch (e.type) {
      case Type::section:
        return 32;
      case Type::heading:
        return 20;
      case Type::paragraph:
        return lines(e.text, kContentWidth) * kLineHeight + 5;
      case Type::note:
        return lines(e.text, kContentWidth - 16) * kLineHeight + 22;
      case Type::fields:
        return 33;
      case Type::amount:
      case Type::checks:
      case Type::choice:
        return 20;
      case Type::total:
        return 24;
      case Type::table:
        return 16 + e.rows * kTableRowHeight + 8;
      case Type::signature:
        return lines(e.text, kContentWidth) * kLineHeight + 8 + 40;
    }
    return 0;
  }
  float lines(const std::string& text, float limit) const {
    return static_cast<float>(d_.wrap(text, d_.regular(), 9, limit).size());
  }

  void firstPage() {
    d_.addPage();
    d_.onLastPage();
    d_.text(kLeft, kFirstTop + 15, description_.title, d_.bold(), 17, kBand);
    float y = kFirstTop + 15;
    if (!description_.subtitle.empty()) {
      y += 16;
      d_.text(kLeft, y, description_.subtitle, d_.regular(), 10.5f, kMuted);
    }
    y += 9;
    d_.rule(kLeft, y, kRight, 1.2f, kBand);
    y_ = y + 10;
  }
  void nextPage() {
    d_.addPage();
    d_.onLastPage();
    d_.text(kLeft, kLaterTop + 9, description_.title, d_.bold(), 9, kMuted);
    d_.rule(kLeft, kLaterTop + 14, kRight, 0.6f, kMuted);
    y_ = kLaterTop + 24;
  }
  void footers() {
    const int count = d_.pageCount();
    for (int i = 0; i < count; ++i) {
      d_.onPage(i);
      d_.rule(kLeft, 754, kRight, 0.5f, kBoxLine);
      if (!description_.footer.empty()) d_.text(kLeft, 765, description_.footer, d_.regular(), 7.5f, kMuted);
      d_.textRight(kRight, 765, "Page " + std::to_string(i + 1) + " of " + std::to_string(count), d_.regular(), 7.5f,
                   kMuted);
    }
    d_.onLastPage();
  }

  void place(const Element& e) {
    switch (e.type) {
      case Type::section:
        d_.box(kLeft, y_ + 8, kContentWidth, 18, &kBand, nullptr);
        d_.text(kLeft + 6, y_ + 8 + 12.5f, e.text, d_.bold(), 10.5f, kWhite);
        y_ += 32;
        break;
      case Type::heading:
        d_.text(kLeft, y_ + 15, e.text, d_.bold(), 9.5f, kBand);
        y_ += 20;
        break;
      case Type::paragraph:
        y_ = paragraph(e.text, kLeft, kContentWidth, y_) + 5;
        break;
      case Type::note: {
        const float h = lines(e.text, kContentWidth - 16) * kLineHeight + 12;
        d_.box(kLeft, y_ + 2, kContentWidth, h, &kNoteFill, &kBoxLine, 0.5f);
        paragraph(e.text, kLeft + 8, kContentWidth - 16, y_ + 8);
        y_ += h + 10;
        break;
      }
      case Type::fields:
        fieldRow(e.fields, y_);
        y_ += 33;
        break;
      case Type::amount:
      case Type::total:
        amountLine(e, y_);
        y_ += height(e);
        break;
      case Type::checks:
      case Type::choice:
        checkGroup(e, y_);
        y_ += 20;
        break;
      case Type::table:
        table(e, y_);
        y_ += height(e);
        break;
      case Type::signature: {
        const float top = paragraph(e.text, kLeft, kContentWidth, y_) + 8;
        signature(e, top);
        y_ = top + 40;
        break;
      }
    }
  }

  // Returns where the next line would start.
  float paragraph(const std::string& text, float x, float limit, float top) {
    float baseline = top + 9;
    for (const std::string& line : d_.wrap(text, d_.regular(), 9, limit)) {
      d_.text(x, baseline, line, d_.regular(), 9);
      baseline += kLineHeight;
    }
    return baseline - 9;
  }

  std::vector<float> columnWidths(const std::vector<FieldSpec>& fields, float total) const {
    int weights = 0;
    for (const FieldSpec& f : fields) weights += f.weight;
    const float usable = total - kGap * static_cast<float>(fields.size() - 1);
    std::vector<float> widths;
    for (const FieldSpec& f : fields)
      widths.push_back(usable * static_cast<float>(f.weight) / static_cast<float>(weights));
    return widths;
  }

  void fieldRow(const std::vector<FieldSpec>& fields, float top) {
    const auto widths = columnWidths(fields, kContentWidth);
    float x = kLeft;
    for (std::size_t i = 0; i < fields.size(); ++i) {
      d_.text(x, top + 7, fields[i].label, d_.regular(), 7.5f, kMuted);
      textBox(fields[i], fields[i].label, x, top + 9, widths[i], kBoxHeight);
      x += widths[i] + kGap;
    }
  }

  void amountLine(const Element& e, float top) {
    const bool total = e.type == Type::total;
    const float boxTop = top + (total ? 5 : 2.5f);
    const float baseline = boxTop + 11;
    const float boxX = kRight - kAmountWidth;
    HPDF_Font font = total ? d_.bold() : d_.regular();
    if (total) d_.rule(boxX - 16, top + 2, kRight, 0.8f, kInk);
    d_.text(kLeft + 8, baseline, e.text, font, 9.5f);
    const float leaderStart = kLeft + 8 + d_.width(e.text, font, 9.5f) + 4;
    if (leaderStart < boxX - 16) d_.rule(leaderStart, baseline, boxX - 16, 0.6f, kBoxLine, true);
    d_.text(boxX - 9, baseline, "$", font, 9.5f);
    field(e.fields[0], e.text, boxX, boxTop, kAmountWidth, kAmountHeight, total ? &kTotalFill : &kBoxFill,
          total ? 1.0f : 0.6f);
  }

  // Check boxes, or a choice's round buttons.
  void checkGroup(const Element& e, float top) {
    const float baseline = top + 13;
    d_.text(kLeft + 8, baseline, e.text, d_.regular(), 9.5f);
    float x = kLeft + 8 + d_.width(e.text, d_.regular(), 9.5f) + 14;
    for (const FieldSpec& f : e.fields) {
      if (f.kind == FieldKind::choice) {
        d_.circle(x, top + 4, kCheckSize, kWhite, kBoxLine, 0.7f);
        place(f, e.text + ": " + f.label, x, top + 4, kCheckSize, kCheckSize).question = e.text;
      } else {
        field(f, e.text + ": " + f.label, x, top + 4, kCheckSize, kCheckSize, &kWhite, 0.7f);
      }
      d_.text(x + kCheckSize + 4, baseline, f.label, d_.regular(), 9.5f);
      x += kCheckSize + 4 + d_.width(f.label, d_.regular(), 9.5f) + 18;
    }
  }

  void table(const Element& e, float top) {
    const float left = kLeft + kTableRowNumberWidth;
    const auto widths = columnWidths(e.fields, kRight - left);
    float x = left;
    for (std::size_t c = 0; c < e.fields.size(); ++c) {
      const FieldSpec& column = e.fields[c];
      if (column.kind == FieldKind::check)
        d_.textCentred(x + widths[c] / 2, top + 10, column.label, d_.bold(), 7.5f, kMuted);
      else if (column.kind == FieldKind::amount)
        d_.textRight(x + widths[c], top + 10, column.label, d_.bold(), 7.5f, kMuted);
      else
        d_.text(x, top + 10, column.label, d_.bold(), 7.5f, kMuted);
      x += widths[c] + kGap;
    }
    d_.rule(kLeft, top + 13, kRight, 0.5f, kBoxLine);
    for (int row = 1; row <= e.rows; ++row) {
      const float rowTop = top + 16 + static_cast<float>(row - 1) * kTableRowHeight;
      d_.textRight(left - 5, rowTop + 11, std::to_string(row) + ".", d_.regular(), 8, kMuted);
      x = left;
      for (std::size_t c = 0; c < e.fields.size(); ++c) {
        FieldSpec cell = e.fields[c];
        cell.name = tableFieldName(e.tableName, row, cell.name);
        const std::string tooltip = e.text + ", row " + std::to_string(row) + ": " + e.fields[c].label;
        if (cell.kind == FieldKind::check)
          field(cell, tooltip, x + (widths[c] - kCheckSize) / 2, rowTop + 2, kCheckSize, kCheckSize, &kWhite, 0.7f);
        else
          field(cell, tooltip, x, rowTop + 1, widths[c], 15, &kBoxFill, 0.6f);
        x += widths[c] + kGap;
      }
    }
  }

  void signature(const Element& e, float top) {
    // A line for the handwritten signature, then the printed name and the date.
    std::vector<FieldSpec> row = {{FieldKind::text, "", "Signature", 3, {}}};
    row.insert(row.end(), e.fields.begin(), e.fields.end());
    const auto widths = columnWidths(row, kContentWidth);
    float x = kLeft;
    for (std::size_t i = 0; i < row.size(); ++i) {
      if (i == 0) {
        d_.rule(x, top + 30, x + widths[i], 0.8f, kInk);
        d_.text(x, top + 39, row[i].label, d_.regular(), 7.5f, kMuted);
      } else {
        d_.text(x, top + 39, row[i].label, d_.regular(), 7.5f, kMuted);
        textBox(row[i], row[i].label, x, top + 13, widths[i], kBoxHeight);
      }
      x += widths[i] + kGap;
    }
  }

  void textBox(const FieldSpec& spec, const std::string& tooltip, float x, float top, float w, float h) {
    field(spec, tooltip, x, top, w, h, &kBoxFill, 0.6f);
  }

  void field(const FieldSpec& spec, const std::string& tooltip, float x, float top, float w, float h, const Rgb* fill,
             float lineWidth) {
    d_.box(x, top, w, h, fill, &kBoxLine, lineWidth);
    place(spec, tooltip, x, top, w, h);
  }

  PlacedField& place(const FieldSpec& spec, const std::string& tooltip, float x, float top, float w, float h) {
    PlacedField placed;
    placed.spec = spec;
    placed.tooltip = tooltip;
    placed.page = d_.pageIndex();
    placed.x = x;
    placed.y = kPageHeight - top - h;
    placed.width = w;
    placed.height = h;
    return result_.fields.emplace_back(std::move(placed));
  }

  Drawing& d_;
  const Description& description_;
  PageLayout result_;
  float y_ = 0;
};

// qpdf: the fields, their appearances and the form dictionary.
class FormBuilder {
  // An "off" look that draws nothing. Not an empty stream: qpdf writes that
  // as zero bytes marked as deflated, which is no valid deflate data.
  static constexpr const char* kNothing = "q Q\n";

 public:
  explicit FormBuilder(QPDF& pdf) : pdf_(pdf) {
    helvetica_ = pdf_.makeIndirectObject(
        QPDFObjectHandle::parse("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"));
    dingbats_ =
        pdf_.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /Font /Subtype /Type1 /BaseFont /ZapfDingbats >>"));
    auto fonts = QPDFObjectHandle::newDictionary();
    fonts.replaceKey("/Helv", helvetica_);
    fonts.replaceKey("/ZaDb", dingbats_);
    resources_ = QPDFObjectHandle::newDictionary();
    resources_.replaceKey("/Font", fonts);
  }

  void build(const PageLayout& layout) {
    auto pages = QPDFPageDocumentHelper(pdf_).getAllPages();
    std::vector<QPDFObjectHandle> annots(pages.size());
    for (auto& a : annots) a = QPDFObjectHandle::newArray();
    auto fields = QPDFObjectHandle::newArray();
    std::map<std::string, QPDFObjectHandle> choices;
    for (const PlacedField& f : layout.fields) {
      auto page = pages.at(static_cast<std::size_t>(f.page)).getObjectHandle();
      if (f.spec.kind == FieldKind::choice) {
        // The buttons are the widgets of one field, which holds the answer.
        auto [found, isNew] = choices.try_emplace(f.spec.name);
        if (isNew) {
          found->second = pdf_.makeIndirectObject(choiceField(f));
          fields.appendItem(found->second);
        }
        auto widget = pdf_.makeIndirectObject(choiceButton(f));
        widget.replaceKey("/P", page);
        widget.replaceKey("/Parent", found->second);
        found->second.getKey("/Kids").appendItem(widget);
        annots[static_cast<std::size_t>(f.page)].appendItem(widget);
        continue;
      }
      auto widget = pdf_.makeIndirectObject(f.spec.kind == FieldKind::check ? checkBox(f) : textField(f));
      widget.replaceKey("/P", page);
      fields.appendItem(widget);
      annots[static_cast<std::size_t>(f.page)].appendItem(widget);
    }
    for (std::size_t i = 0; i < pages.size(); ++i) {
      auto page = pages[i].getObjectHandle();
      page.replaceKey("/Annots", annots[i]);
      // Tab from field to field in rows, top to bottom, as the layout lists them.
      page.replaceKey("/Tabs", QPDFObjectHandle::newName("/R"));
    }
    auto form = QPDFObjectHandle::newDictionary();
    form.replaceKey("/Fields", fields);
    form.replaceKey("/DR", resources_);
    form.replaceKey("/DA", QPDFObjectHandle::newString("/Helv 0 Tf 0 g"));
    pdf_.getRoot().replaceKey("/AcroForm", pdf_.makeIndirectObject(form));
  }

 private:
  static QPDFObjectHandle widget(const PlacedField& f) {
    auto w = QPDFObjectHandle::newDictionary();
    w.replaceKey("/Type", QPDFObjectHandle::newName("/Annot"));
    w.replaceKey("/Subtype", QPDFObjectHandle::newName("/Widget"));
    w.replaceKey("/F", QPDFObjectHandle::newInteger(4));  // printed
    auto rect = QPDFObjectHandle::newArray();
    for (float v : {f.x, f.y, f.x + f.width, f.y + f.height}) rect.appendItem(QPDFObjectHandle::newReal(v, 2));
    w.replaceKey("/Rect", rect);
    return w;
  }
  static void name(QPDFObjectHandle& field, const PlacedField& f) {
    field.replaceKey("/T", QPDFObjectHandle::newUnicodeString(f.spec.name));
    field.replaceKey("/TU", QPDFObjectHandle::newUnicodeString(f.tooltip));
  }
  QPDFObjectHandle common(const PlacedField& f) {
    auto w = widget(f);
    name(w, f);
    return w;
  }

  QPDFObjectHandle appearance(const PlacedField& f, const std::string& content) {
    auto stream = QPDFObjectHandle::newStream(&pdf_, content);
    auto dict = stream.getDict();
    dict.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
    dict.replaceKey("/Subtype", QPDFObjectHandle::newName("/Form"));
    auto bbox = QPDFObjectHandle::newArray();
    for (float v : {0.0f, 0.0f, f.width, f.height}) bbox.appendItem(QPDFObjectHandle::newReal(v, 2));
    dict.replaceKey("/BBox", bbox);
    dict.replaceKey("/Resources", resources_);
    return stream;
  }

  QPDFObjectHandle textField(const PlacedField& f) {
    auto w = common(f);
    w.replaceKey("/FT", QPDFObjectHandle::newName("/Tx"));
    w.replaceKey("/DA", QPDFObjectHandle::newString("/Helv 9 Tf 0 g"));
    if (f.spec.kind == FieldKind::amount) w.replaceKey("/Q", QPDFObjectHandle::newInteger(2));
    auto ap = QPDFObjectHandle::newDictionary();
    ap.replaceKey("/N", appearance(f, "/Tx BMC EMC\n"));
    w.replaceKey("/AP", ap);
    return w;
  }

  // A radio button field: one answer at most, and a picked one stays picked
  // (flags Radio and NoToggleToOff).
  QPDFObjectHandle choiceField(const PlacedField& f) {
    auto field = QPDFObjectHandle::newDictionary();
    field.replaceKey("/T", QPDFObjectHandle::newUnicodeString(f.spec.name));
    field.replaceKey("/TU", QPDFObjectHandle::newUnicodeString(f.question));
    field.replaceKey("/FT", QPDFObjectHandle::newName("/Btn"));
    field.replaceKey("/Ff", QPDFObjectHandle::newInteger((1 << 15) | (1 << 14)));
    field.replaceKey("/V", QPDFObjectHandle::newName("/Off"));
    field.replaceKey("/DA", QPDFObjectHandle::newString("/ZaDb 0 Tf 0 g"));
    field.replaceKey("/Kids", QPDFObjectHandle::newArray());
    return field;
  }

  // One answer's button: a dot in the round box the page draws. Its own
  // tooltip names the answer too, for readers that look only at the button.
  QPDFObjectHandle choiceButton(const PlacedField& f) {
    auto w = widget(f);
    w.replaceKey("/TU", QPDFObjectHandle::newUnicodeString(f.tooltip));
    w.replaceKey("/AS", QPDFObjectHandle::newName("/Off"));
    auto mk = QPDFObjectHandle::newDictionary();
    mk.replaceKey("/CA", QPDFObjectHandle::newString("l"));  // ZapfDingbats' dot
    w.replaceKey("/MK", mk);
    // The dot, 0.45 of the box across, as four Bezier arcs (k = 0.5523 of the radius).
    const double r = static_cast<double>(f.width) * 0.225, k = r * 0.5523;
    const double cx = static_cast<double>(f.width) / 2, cy = static_cast<double>(f.height) / 2;
    char dot[400];
    std::snprintf(dot, sizeof dot,
                  "q 0 g %.3f %.3f m %.3f %.3f %.3f %.3f %.3f %.3f c %.3f %.3f %.3f %.3f %.3f %.3f c "
                  "%.3f %.3f %.3f %.3f %.3f %.3f c %.3f %.3f %.3f %.3f %.3f %.3f c f Q\n",
                  cx + r, cy, cx + r, cy + k, cx + k, cy + r, cx, cy + r, cx - k, cy + r, cx - r, cy + k, cx - r, cy,
                  cx - r, cy - k, cx - k, cy - r, cx, cy - r, cx + k, cy - r, cx + r, cy - k, cx + r, cy);
    auto normal = QPDFObjectHandle::newDictionary();
    normal.replaceKey("/" + f.spec.value, appearance(f, dot));
    normal.replaceKey("/Off", appearance(f, kNothing));
    auto ap = QPDFObjectHandle::newDictionary();
    ap.replaceKey("/N", normal);
    w.replaceKey("/AP", ap);
    return w;
  }

  QPDFObjectHandle checkBox(const PlacedField& f) {
    auto w = common(f);
    w.replaceKey("/FT", QPDFObjectHandle::newName("/Btn"));
    w.replaceKey("/V", QPDFObjectHandle::newName("/Off"));
    w.replaceKey("/AS", QPDFObjectHandle::newName("/Off"));
    w.replaceKey("/DA", QPDFObjectHandle::newString("/ZaDb 0 Tf 0 g"));
    auto mk = QPDFObjectHandle::newDictionary();
    mk.replaceKey("/CA", QPDFObjectHandle::newString("4"));  // ZapfDingbats' check mark
    w.replaceKey("/MK", mk);
    // The check mark (0.846 em wide in ZapfDingbats at 0.8 of the box) centred.
    const float size = f.height * 0.8f;
    char mark[160];
    std::snprintf(mark, sizeof mark, "q 0 g BT /ZaDb %.2f Tf %.2f %.2f Td (4) Tj ET Q\n", static_cast<double>(size),
                  static_cast<double>((f.width - 0.846f * size) / 2), static_cast<double>(f.height * 0.2f));
    auto normal = QPDFObjectHandle::newDictionary();
    normal.replaceKey("/Yes", appearance(f, mark));
    normal.replaceKey("/Off", appearance(f, kNothing));
    auto ap = QPDFObjectHandle::newDictionary();
    ap.replaceKey("/N", normal);
    w.replaceKey("/AP", ap);
    return w;
  }

  QPDF& pdf_;
  QPDFObjectHandle helvetica_, dingbats_, resources_;
};

}  // namespace

StatementPdf writeStatementPdf(const Description& description) {
  StatementPdf out;
  std::string drawn;
  {
    Drawing drawing;
    HPDF_SetInfoAttr(drawing.doc(), HPDF_INFO_TITLE, cp1252(description.title).c_str());
    HPDF_SetInfoAttr(drawing.doc(), HPDF_INFO_CREATOR, tesk::kProductName);
    out.layout = Layout(drawing, description).run();
    drawn = drawing.save();
  }
  try {
    QPDF pdf;
    pdf.processMemoryFile("statement form", drawn.data(), drawn.size());
    FormBuilder(pdf).build(out.layout);
    auto root = pdf.getRoot();
    root.replaceKey("/Lang", QPDFObjectHandle::newString("en-US"));
    root.replaceKey("/ViewerPreferences", QPDFObjectHandle::parse("<< /DisplayDocTitle true >>"));
    QPDFWriter writer(pdf);
    writer.setOutputMemory();
    writer.setStreamDataMode(qpdf_s_compress);
    // Hundreds of small field objects: packed into compressed object streams (PDF 1.5).
    writer.setObjectStreamMode(qpdf_o_generate);
    // Same description, same bytes: the ID comes from the content.
    writer.setDeterministicID(true);
    writer.write();
    auto buffer = writer.getBufferSharedPointer();
    out.bytes.assign(reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize());
  } catch (const std::exception& error) {
    throw StatementFormError(std::string("qpdf: ") + error.what());
  }
  return out;
}

}  // namespace statement
