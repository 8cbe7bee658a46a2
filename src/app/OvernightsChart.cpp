#include "app/OvernightsChart.h"

#include <wx/dc.h>
#include <wx/dcgraph.h>
#include <wx/dcmemory.h>
#include <wx/dcsvg.h>
#include <wx/filename.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/mstream.h>

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <vector>

#include "io/FileIO.h"
#include "worksheet/Format.h"
#include "worksheet/ReadingRules.h"

namespace app {

namespace {

using worksheet::Parent;

// Apart in colour for every kind of colour vision and in grey print, and
// apart again by line style: the case's rules dark blue and solid, the other
// rules orange and dashed.
const wxColour kCaseColour(0x1F, 0x3A, 0x93);
const wxColour kOtherColour(0xE6, 0x9F, 0x00);
const wxColour kText(0x20, 0x20, 0x20);
const wxColour kSoftText(0x55, 0x55, 0x55);
const wxColour kGrid(0xE2, 0xE2, 0xE2);
const wxColour kAxis(0x80, 0x80, 0x80);
const wxColour kZero(0x40, 0x40, 0x40);
const wxColour kMark(0x60, 0x60, 0x60);
const wxColour kBandEdge(0xB8, 0xB8, 0xB8);
const wxColour kBand(0xEE, 0xEE, 0xEE);

wxString u8(const std::string& text) { return wxString::FromUTF8(text); }

// A step of 1, 2, 2.5 or 5 times a power of ten that cuts `range` into about `parts`.
double niceStep(double range, int parts) {
  const double raw = std::max(range / parts, 1.0);
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (double factor : {1.0, 2.0, 2.5, 5.0, 10.0})
    if (factor * power >= raw) return factor * power;
  return 10.0 * power;
}

form::Dollars signedOrder(const form::Payments& paid) { return paid.father - paid.mother; }

// "Father pays $289" or "no order".
std::string orderText(form::Dollars fatherMinusMother, const worksheet::ParentNames& names) {
  if (fatherMinusMother > 0)
    return names.label(Parent::Father) + " pays " + worksheet::formatDollars(fatherMinusMother);
  if (fatherMinusMother < 0)
    return names.label(Parent::Mother) + " pays " + worksheet::formatDollars(-fatherMinusMother);
  return "no order";
}

std::string pointOrder(const form::CurvePoint& point, const worksheet::ParentNames& names) {
  std::string text = orderText(point.fatherMinusMother(), names);
  if (point.worksheet)
    text += std::string(" (Worksheet ") + worksheet::guidelines2020::formLetter(*point.worksheet) + ")";
  return text;
}

// Draws text, or only measures it, so that labels never overlap: a label
// that would overlap one already placed is left out.
class LabelRow {
 public:
  bool fits(const wxRect& box) const {
    return std::none_of(placed_.begin(), placed_.end(), [&](const wxRect& r) { return r.Intersects(box); });
  }
  void place(const wxRect& box) { placed_.push_back(wxRect(box).Inflate(8, 0)); }

 private:
  std::vector<wxRect> placed_;
};

wxPoint at(double x, double y) { return {static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))}; }

}  // namespace

std::string rulesLabel(worksheet::Rules rules) { return std::string(worksheet::rulesShortTitle(rules)); }

worksheet::Rules comparisonRules(worksheet::Rules caseRules) {
  return worksheet::isGuidelines(caseRules) ? worksheet::Rules::Classic : worksheet::Rules::Guidelines2025;
}

ChartPicture chartPictureOf(const worksheet::CaseRecord& record, const worksheet::Schedule& schedule, bool compare) {
  ChartPicture picture;
  picture.curve = form::overnightsCurve(record, schedule, record.rules);
  if (compare) picture.comparison = form::overnightsCurve(record, schedule, comparisonRules(record.rules));
  picture.names = worksheet::ParentNames::forCustody(record.selectedIndexCustodyType);
  const std::string& father = record[worksheet::Field::tf_father_no_overnights];
  const std::int64_t nights = worksheet::integerValue(father);
  if (father.find_first_of("0123456789") != std::string::npos && nights >= 0 && nights <= worksheet::kNightsPerYear)
    picture.current = static_cast<int>(nights);
  return picture;
}

double ChartGeometry::xOf(double overnights) const {
  return plot.x + overnights / worksheet::kNightsPerYear * plot.width;
}

double ChartGeometry::yOf(double value) const { return plot.y + (top - value) / (top - bottom) * plot.height; }

int ChartGeometry::splitAt(int x) const {
  if (plot.width <= 0) return 0;
  const double n = static_cast<double>(x - plot.x) / plot.width * worksheet::kNightsPerYear;
  return std::clamp(static_cast<int>(std::lround(n)), 0, worksheet::kNightsPerYear);
}

namespace {

// An entry of the legend: its swatch and its words.
struct LegendEntry {
  enum Kind { Case, Other, Sole, Now, Mark, Band } kind;
  std::string text;
};
// A row of the legend: its entries with the width each takes.
using LegendRow = std::vector<std::pair<LegendEntry, int>>;

// What the parts of the chart share: the picture, the area and scale it is
// drawn at, the fonts, the plot and its scales, and the legend's rows.
struct ChartLayout {
  ChartLayout(const ChartPicture& drawn, const wxRect& into, double atScale)
      : picture(drawn), other(drawn.comparison ? &*drawn.comparison : nullptr), area(into), scale(atScale) {}

  const ChartPicture& picture;
  const form::OvernightsCurve* other;  // the comparison curve, when drawn
  wxRect area;
  double scale = 1;
  wxFont font, bold, italic;
  int line = 0;  // a line of text
  int gap = 0;   // between the area's edge and what is drawn in it
  ChartGeometry g;
  double step = 100;  // between two lines of the amounts' grid
  std::vector<LegendRow> legendRows;
  int legendHeight = 0;

  // A length in pixels at the chart's scale, never below one.
  int px(double v) const { return std::max(1, static_cast<int>(std::lround(v * scale))); }
  int swatch() const { return px(28); }  // a legend entry's sample
  int square() const { return px(9); }   // the mark of a sole custody order
  const wxRect& plot() const { return g.plot; }
};

// The area white, and the fonts and text sizes of the chart.
ChartLayout startChart(wxDC& dc, const wxRect& area, const ChartPicture& picture, double scale) {
  ChartLayout c(picture, area, scale);
  dc.SetBrush(*wxWHITE_BRUSH);
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.DrawRectangle(area);

  c.font = wxFont(wxFontInfo(9.0 * scale).Family(wxFONTFAMILY_SWISS));
  c.bold = c.font.Bold();
  c.italic = c.font.Italic();
  dc.SetFont(c.font);
  dc.SetTextForeground(kText);
  c.line = dc.GetCharHeight();
  c.gap = c.px(6);
  return c;
}

// The caption above the chart, when the picture has one; returns the height it takes.
int drawCaption(wxDC& dc, const ChartLayout& c) {
  int height = 0;
  if (!c.picture.heading.empty()) {
    dc.SetFont(c.bold);
    const wxString heading = u8(c.picture.heading);
    const wxSize size = dc.GetTextExtent(heading);
    dc.DrawText(heading, c.area.x + (c.area.width - size.x) / 2, c.area.y + c.gap);
    height = size.y + c.px(6);
    dc.SetFont(c.font);
  }
  return height;
}

// The vertical range: the father's payments above zero, the mother's below,
// in whole steps of the amounts' grid.
void scaleAmounts(ChartLayout& c) {
  const form::OvernightsCurve& curve = c.picture.curve;
  form::Dollars fatherMost = 0, motherMost = 0;
  const auto take = [&](form::Dollars v) {
    fatherMost = std::max(fatherMost, v);
    motherMost = std::max(motherMost, -v);
  };
  for (const form::OvernightsCurve* each : {&curve, c.other}) {
    if (!each) continue;
    for (const form::CurvePoint& p : each->points) take(p.fatherMinusMother());
  }
  take(signedOrder(curve.soleMotherCustodial));
  take(signedOrder(curve.soleFatherCustodial));
  c.step = niceStep(static_cast<double>(fatherMost + motherMost), 7);
  if (fatherMost + motherMost == 0) c.step = 100;
  const double step = c.step;
  // A little room beyond the largest amount, so the line never runs along the frame.
  c.g.top = std::max(1.0, std::ceil((static_cast<double>(fatherMost) + 0.2 * step) / step)) * step;
  c.g.bottom = -std::max(1.0, std::ceil((static_cast<double>(motherMost) + 0.2 * step) / step)) * step;
  // A side nobody pays on keeps one step, so the zero line never sits on the frame.
  if (fatherMost == 0) c.g.top = step;
  if (motherMost == 0) c.g.bottom = -step;
}

// The legend's entries in rows as wide as the area allows.
void layOutLegend(wxDC& dc, ChartLayout& c) {
  const ChartPicture& picture = c.picture;
  std::vector<LegendEntry> legend = {{LegendEntry::Case, rulesLabel(picture.curve.rules) + " (the case's rules)"}};
  if (c.other) legend.push_back({LegendEntry::Other, rulesLabel(c.other->rules) + ", for comparison"});
  legend.push_back({LegendEntry::Sole, "Sole custody at the ends"});
  if (picture.current)
    legend.push_back({LegendEntry::Now, "The case now: " + picture.names.lowerLabel(Parent::Father) + " " +
                                            std::to_string(*picture.current) + " nights"});
  legend.push_back({LegendEntry::Mark, picture.guides.marksLegend});
  legend.push_back({LegendEntry::Band, picture.guides.bandsLegend});
  c.legendRows.assign(1, {});
  int used = 0;
  const int width = c.area.width - 2 * c.gap;
  for (const LegendEntry& entry : legend) {
    const int w = c.swatch() + c.px(5) + dc.GetTextExtent(u8(entry.text)).x + c.px(18);
    if (used > 0 && used + w > width) {
      c.legendRows.emplace_back();
      used = 0;
    }
    c.legendRows.back().push_back({entry, w});
    used += w;
  }
  c.legendHeight = static_cast<int>(c.legendRows.size()) * (c.line + c.px(4));
}

// Where the plot goes, below a caption `captionHeight` high. Margins: the
// widest amount on the left; two rows of the mother's axis on top; the
// father's axis, its title and the legend below. False when there is no room for it.
bool placePlot(wxDC& dc, ChartLayout& c, int captionHeight) {
  scaleAmounts(c);
  int labelWidth = 0;
  for (double v = c.g.bottom; v <= c.g.top + c.step / 2; v += c.step) {
    const form::Dollars amount = static_cast<form::Dollars>(std::llround(std::fabs(v)));
    labelWidth = std::max(labelWidth, dc.GetTextExtent(u8(worksheet::formatDollars(amount))).x);
  }
  layOutLegend(dc, c);
  wxRect& plot = c.g.plot;
  plot.x = c.area.x + c.gap + labelWidth + c.px(6);
  plot.width = c.area.GetRight() - c.px(14) - plot.x;
  plot.y = c.area.y + c.gap + captionHeight + 2 * c.line + c.px(8);
  plot.height = c.area.GetBottom() - c.gap - c.legendHeight - c.px(6) - 2 * c.line - c.px(10) - plot.y;
  return plot.width >= 50 && plot.height >= 50;
}

// The adjustment bands of each parent, shaded.
void drawBands(wxDC& dc, const ChartLayout& c) {
  const wxRect& plot = c.plot();
  dc.SetBrush(wxBrush(kBand));
  dc.SetPen(*wxTRANSPARENT_PEN);
  for (const form::ChartGuides::Band& band : c.picture.guides.bands) {
    const int x0 = static_cast<int>(std::lround(c.g.xOf(band.from)));
    const int x1 = static_cast<int>(std::lround(c.g.xOf(band.to)));
    dc.DrawRectangle(x0, plot.y, x1 - x0, plot.height);
  }
}

// The amounts' grid with its labels, and zero darker.
void drawAmountGrid(wxDC& dc, const ChartLayout& c) {
  const wxRect& plot = c.plot();
  dc.SetFont(c.font);
  for (double v = c.g.bottom; v <= c.g.top + c.step / 2; v += c.step) {
    const int y = static_cast<int>(std::lround(c.g.yOf(v)));
    const bool zero = std::fabs(v) < c.step / 2;
    dc.SetPen(wxPen(zero ? kZero : kGrid, zero ? c.px(1.2) : c.px(1)));
    dc.DrawLine(plot.x, y, plot.GetRight(), y);
    const form::Dollars amount = static_cast<form::Dollars>(std::llround(std::fabs(v)));
    const wxString label = u8(worksheet::formatDollars(amount));
    const wxSize size = dc.GetTextExtent(label);
    dc.SetTextForeground(kText);
    dc.DrawText(label, plot.x - c.px(6) - size.x, y - size.y / 2);
  }
}

// The law's marks: its steps dotted, the edges between bands dashed and lighter.
void drawMarks(wxDC& dc, const ChartLayout& c) {
  const wxRect& plot = c.plot();
  for (const form::ChartGuides::Line& mark : c.picture.guides.lines) {
    const int x = static_cast<int>(std::lround(c.g.xOf(mark.at)));
    dc.SetPen(mark.bandEdge ? wxPen(kBandEdge, c.px(1), wxPENSTYLE_SHORT_DASH) : wxPen(kMark, c.px(1), wxPENSTYLE_DOT));
    dc.DrawLine(x, plot.y, x, plot.GetBottom());
  }
}

// Who pays, on each side of zero.
void drawPayers(wxDC& dc, const ChartLayout& c) {
  const wxRect& plot = c.plot();
  dc.SetFont(c.italic);
  dc.SetTextForeground(kSoftText);
  dc.DrawText(u8(c.picture.names.label(Parent::Father) + " pays"), plot.x + c.px(6), plot.y + c.px(3));
  dc.DrawText(u8(c.picture.names.label(Parent::Mother) + " pays"), plot.x + c.px(6),
              plot.GetBottom() - c.line - c.px(3));
}

// The curves, the other rules' under the case's, and the case's split now.
void drawCurves(wxDC& dc, const ChartLayout& c) {
  const auto polyline = [&](const form::OvernightsCurve& curve) {
    std::vector<wxPoint> points;
    points.reserve(curve.points.size());
    for (const form::CurvePoint& p : curve.points)
      points.push_back(at(c.g.xOf(p.overnights), c.g.yOf(static_cast<double>(p.fatherMinusMother()))));
    return points;
  };
  if (c.other) {
    const std::vector<wxPoint> points = polyline(*c.other);
    dc.SetPen(wxPen(kOtherColour, c.px(2), wxPENSTYLE_LONG_DASH));
    dc.DrawLines(static_cast<int>(points.size()), points.data());
  }
  {
    const std::vector<wxPoint> points = polyline(c.picture.curve);
    dc.SetPen(wxPen(kCaseColour, c.px(2.5)));
    dc.DrawLines(static_cast<int>(points.size()), points.data());
  }
  if (c.picture.current) {
    const int x = static_cast<int>(std::lround(c.g.xOf(*c.picture.current)));
    dc.SetPen(wxPen(*wxBLACK, c.px(1.5), wxPENSTYLE_DOT_DASH));
    dc.DrawLine(x, c.plot().y, x, c.plot().GetBottom());
  }
}

// The sole-custody orders at the ends, with their amounts.
void drawSoleOrders(wxDC& dc, const ChartLayout& c) {
  const wxRect& plot = c.plot();
  const worksheet::ParentNames& names = c.picture.names;
  dc.SetFont(c.font);
  const int square = c.square();
  const auto soleMark = [&](const form::Payments& paid, int n, Parent custodial) {
    const form::Dollars v = signedOrder(paid);
    const wxPoint centre = at(c.g.xOf(n), c.g.yOf(static_cast<double>(v)));
    dc.SetPen(wxPen(*wxBLACK, c.px(1)));
    dc.SetBrush(wxBrush(kCaseColour));
    dc.DrawRectangle(centre.x - square / 2, centre.y - square / 2, square, square);
    const wxString text = u8("Sole custody with " + names.lowerLabel(custodial) + ": " + orderText(v, names));
    const wxSize size = dc.GetTextExtent(text);
    const int x = n == 0 ? centre.x + square : centre.x - square - size.x;
    // Beside the mark, away from zero, on white: the curve often runs level
    // with the sole order near the ends.
    int y = v >= 0 ? centre.y - c.px(8) - size.y : centre.y + c.px(8);
    y = std::clamp(y, plot.y + c.line + c.px(6), plot.GetBottom() - 2 * c.line - c.px(6));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(x - c.px(2), y, size.x + c.px(4), size.y);
    dc.SetTextForeground(kText);
    dc.DrawText(text, x, y);
  };
  soleMark(c.picture.curve.soleMotherCustodial, 0, Parent::Mother);
  soleMark(c.picture.curve.soleFatherCustodial, worksheet::kNightsPerYear, Parent::Father);
}

// One parent's axis of nights, the father's below the plot and the mother's
// above: the ticks that fit, and the axis's title.
void drawNightsAxis(wxDC& dc, const ChartLayout& c, bool fathers) {
  const wxRect& plot = c.plot();
  const worksheet::ParentNames& names = c.picture.names;
  LabelRow row;
  const int y = fathers ? plot.GetBottom() + c.px(4) : plot.y - c.px(4) - c.line;
  // Marks first, then the ends, then every 50 nights where there is room.
  for (const auto& [nights, strong] : c.picture.guides.ticks) {
    const int n = fathers ? nights : worksheet::kNightsPerYear - nights;
    const int x = static_cast<int>(std::lround(c.g.xOf(n)));
    dc.SetFont(strong ? c.bold : c.font);
    const wxString label = wxString::Format("%d", nights);
    const wxSize size = dc.GetTextExtent(label);
    const wxRect box(x - size.x / 2, y, size.x, size.y);
    if (!row.fits(box)) continue;
    row.place(box);
    dc.SetTextForeground(kText);
    dc.DrawText(label, box.x, box.y);
    dc.SetPen(wxPen(kAxis, c.px(1)));
    if (fathers)
      dc.DrawLine(x, plot.GetBottom(), x, plot.GetBottom() + c.px(3));
    else
      dc.DrawLine(x, plot.y - c.px(3), x, plot.y);
  }
  dc.SetFont(c.font);
  const wxString title =
      u8(fathers ? names.label(Parent::Father) + "'s overnights a year (" + names.lowerLabel(Parent::Mother) + ": " +
                       std::to_string(worksheet::kNightsPerYear) + " minus these)"
                 : names.label(Parent::Mother) + "'s overnights a year");
  const wxSize size = dc.GetTextExtent(title);
  const int ty = fathers ? y + c.line + c.px(2) : y - c.line - c.px(2);
  dc.SetTextForeground(kSoftText);
  dc.DrawText(title, plot.x + (plot.width - size.x) / 2, ty);
}

// The plot's frame and both axes of nights.
void drawFrameAndAxes(wxDC& dc, const ChartLayout& c) {
  dc.SetPen(wxPen(kAxis, c.px(1)));
  dc.SetBrush(*wxTRANSPARENT_BRUSH);
  dc.DrawRectangle(c.plot());
  drawNightsAxis(dc, c, true);
  drawNightsAxis(dc, c, false);
}

// Where the user is looking: a line, the points on both curves and a box
// with their figures, in the half of the plot the case's curve is not in.
void drawCursorBox(wxDC& dc, const ChartLayout& c, int split) {
  const wxRect& plot = c.plot();
  const worksheet::ParentNames& names = c.picture.names;
  const form::OvernightsCurve& curve = c.picture.curve;
  const int n = std::clamp(split, 0, worksheet::kNightsPerYear);
  const form::CurvePoint& p = curve.points[static_cast<std::size_t>(n)];
  const int x = static_cast<int>(std::lround(c.g.xOf(n)));
  dc.SetPen(wxPen(kZero, c.px(1)));
  dc.DrawLine(x, plot.y, x, plot.GetBottom());
  const int r = c.px(4.5);
  if (c.other) {
    const form::CurvePoint& q = c.other->points[static_cast<std::size_t>(n)];
    dc.SetPen(wxPen(kOtherColour, c.px(2)));
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawCircle(at(c.g.xOf(n), c.g.yOf(static_cast<double>(q.fatherMinusMother()))), r);
  }
  dc.SetPen(wxPen(*wxWHITE, c.px(1.5)));
  dc.SetBrush(wxBrush(kCaseColour));
  dc.DrawCircle(at(c.g.xOf(n), c.g.yOf(static_cast<double>(p.fatherMinusMother()))), r);

  std::vector<std::pair<wxString, const wxFont*>> lines = {
      {u8(names.label(Parent::Father) + " " + std::to_string(n) + " nights, " + names.lowerLabel(Parent::Mother) + " " +
          std::to_string(p.motherOvernights())),
       &c.bold},
      {u8(rulesLabel(curve.rules) + ": " + pointOrder(p, names)), &c.font},
  };
  if (c.other)
    lines.push_back(
        {u8(rulesLabel(c.other->rules) + ": " + pointOrder(c.other->points[static_cast<std::size_t>(n)], names)),
         &c.font});
  int w = 0;
  for (const auto& [text, f] : lines) {
    dc.SetFont(*f);
    w = std::max(w, dc.GetTextExtent(text).x);
  }
  const int pad = c.px(5);
  const wxSize box(w + 2 * pad, static_cast<int>(lines.size()) * c.line + 2 * pad);
  int bx = x + c.px(10);
  if (bx + box.x > plot.GetRight()) bx = x - c.px(10) - box.x;
  bx = std::max(bx, plot.x + 1);
  // Away from the curve: in the half of the plot it is not in.
  const double middle = (c.g.top + c.g.bottom) / 2;
  const int by = static_cast<double>(p.fatherMinusMother()) > middle ? plot.GetBottom() - box.y - c.line - c.px(8)
                                                                     : plot.y + c.line + c.px(8);
  dc.SetPen(wxPen(kAxis, c.px(1)));
  dc.SetBrush(wxBrush(wxColour(0xFF, 0xFF, 0xFF)));
  dc.DrawRectangle(bx, by, box.x, box.y);
  int ty = by + pad;
  for (const auto& [text, f] : lines) {
    dc.SetFont(*f);
    dc.SetTextForeground(kText);
    dc.DrawText(text, bx + pad, ty);
    ty += c.line;
  }
}

// The legend below the axes, each row centred.
void drawLegend(wxDC& dc, const ChartLayout& c) {
  const int line = c.line;
  const int swatch = c.swatch();
  const int square = c.square();
  dc.SetFont(c.font);
  int ly = c.area.GetBottom() - c.gap - c.legendHeight + c.px(4);
  for (const LegendRow& row : c.legendRows) {
    int width = 0;
    for (const auto& entry : row) width += entry.second;
    int lx = c.area.x + (c.area.width - width) / 2;
    const int mid = ly + line / 2;
    for (const auto& [entry, w] : row) {
      switch (entry.kind) {
        case LegendEntry::Case:
          dc.SetPen(wxPen(kCaseColour, c.px(2.5)));
          dc.DrawLine(lx, mid, lx + swatch, mid);
          break;
        case LegendEntry::Other:
          dc.SetPen(wxPen(kOtherColour, c.px(2), wxPENSTYLE_LONG_DASH));
          dc.DrawLine(lx, mid, lx + swatch, mid);
          break;
        case LegendEntry::Sole:
          dc.SetPen(wxPen(*wxBLACK, c.px(1)));
          dc.SetBrush(wxBrush(kCaseColour));
          dc.DrawRectangle(lx + swatch / 2 - square / 2, mid - square / 2, square, square);
          break;
        case LegendEntry::Now:
          dc.SetPen(wxPen(*wxBLACK, c.px(1.5), wxPENSTYLE_DOT_DASH));
          dc.DrawLine(lx + swatch / 2, mid - line / 2, lx + swatch / 2, mid + line / 2);
          break;
        case LegendEntry::Mark:
          dc.SetPen(wxPen(kMark, c.px(1), wxPENSTYLE_DOT));
          dc.DrawLine(lx + swatch / 2, mid - line / 2, lx + swatch / 2, mid + line / 2);
          break;
        case LegendEntry::Band:
          dc.SetPen(wxPen(kBandEdge, c.px(1)));
          dc.SetBrush(wxBrush(kBand));
          dc.DrawRectangle(lx + c.px(4), mid - line / 2, swatch - c.px(8), line);
          break;
      }
      dc.SetTextForeground(kText);
      dc.DrawText(u8(entry.text), lx + swatch + c.px(5), ly);
      lx += w;
    }
    ly += line + c.px(4);
  }
}

}  // namespace

ChartGeometry drawChart(wxDC& dc, const wxRect& area, const ChartPicture& picture, double scale) {
  ChartLayout chart = startChart(dc, area, picture, scale);
  const int captionHeight = drawCaption(dc, chart);
  if (!placePlot(dc, chart, captionHeight)) return chart.g;
  // Back to front: what lies behind the curves, the curves, then what is read over them.
  drawBands(dc, chart);
  drawAmountGrid(dc, chart);
  drawMarks(dc, chart);
  drawPayers(dc, chart);
  drawCurves(dc, chart);
  drawSoleOrders(dc, chart);
  drawFrameAndAxes(dc, chart);
  if (picture.cursor) drawCursorBox(dc, chart, *picture.cursor);
  drawLegend(dc, chart);
  return chart.g;
}

ChartCaption chartCaptionOf(const worksheet::CaseRecord& record) {
  using worksheet::Field;
  ChartCaption caption;
  std::string county = worksheet::countyDisplayTitle(record.county);
  if (record.circuitCourt) {
    caption.court = "In the Circuit Court for " + county;
  } else {
    for (std::string_view state : {", Maryland", " Maryland"})
      if (county.ends_with(state)) {
        county.resize(county.size() - state.size());
        break;
      }
    caption.court = "District Court of Maryland for " + county;
  }
  const std::string& plaintiff = record[Field::tf_plaintiff_name];
  const std::string& defendant = record[Field::tf_defendant_name];
  if (!plaintiff.empty() || !defendant.empty())
    caption.parties =
        (plaintiff.empty() ? "(plaintiff)" : plaintiff) + " v. " + (defendant.empty() ? "(defendant)" : defendant);
  caption.caseNumber = record[Field::tf_case_number];
  caption.preparedOn = record[Field::tf_date];
  return caption;
}

void drawChartPage(wxDC& dc, const ChartPicture& picture, const ChartCaption& caption) {
  dc.SetBrush(*wxWHITE_BRUSH);
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.DrawRectangle(0, 0, kPageWidth, kPageHeight);
  const int margin = 56;
  const int width = kPageWidth - 2 * margin;
  int y = 48;
  const auto centred = [&](const std::string& text, const wxFont& font) {
    dc.SetFont(font);
    dc.SetTextForeground(kText);
    const wxSize size = dc.GetTextExtent(u8(text));
    dc.DrawText(u8(text), margin + (width - size.x) / 2, y);
    y += size.y + 4;
  };
  const wxFont body(wxFontInfo(10).Family(wxFONTFAMILY_SWISS));
  const wxFont strong = body.Bold();
  centred(caption.court, strong);
  if (!caption.parties.empty()) centred(caption.parties, body);
  if (!caption.caseNumber.empty()) centred("Case No. " + caption.caseNumber, body);
  y += 12;
  centred("Recommended monthly child support across the year's overnights",
          wxFont(wxFontInfo(14).Family(wxFONTFAMILY_SWISS).Bold()));
  centred("Each point is the order with that split of the " + std::to_string(worksheet::kNightsPerYear) +
              " nights and everything else as in the case.",
          body);
  y += 6;

  const int chartHeight = 540;
  drawChart(dc, wxRect(margin - 8, y, width + 16, chartHeight), picture);
  y += chartHeight + 14;

  // The figures at the splits the chart marks.
  std::set<int> splits = picture.guides.splits;
  if (picture.current) splits.insert(*picture.current);
  const worksheet::ParentNames& names = picture.names;
  const int columns[] = {margin, margin + 180, margin + 440};
  dc.SetFont(strong);
  dc.SetTextForeground(kText);
  dc.DrawText(u8(names.label(Parent::Father) + " / " + names.lowerLabel(Parent::Mother)), columns[0], y);
  dc.DrawText(u8(rulesLabel(picture.curve.rules)), columns[1], y);
  if (picture.comparison) dc.DrawText(u8(rulesLabel(picture.comparison->rules)), columns[2], y);
  y += 18;
  dc.SetPen(wxPen(kAxis, 1));
  dc.DrawLine(margin, y - 2, margin + width, y - 2);
  const wxFont small(wxFontInfo(9).Family(wxFONTFAMILY_SWISS));
  for (int n : splits) {
    const form::CurvePoint& p = picture.curve.points[static_cast<std::size_t>(n)];
    const bool now = picture.current && *picture.current == n;
    dc.SetFont(now ? small.Bold() : small);
    dc.DrawText(wxString::Format("%d / %d nights%s", n, p.motherOvernights(), now ? " (now)" : ""), columns[0], y);
    dc.DrawText(u8(pointOrder(p, names)), columns[1], y);
    if (picture.comparison)
      dc.DrawText(u8(pointOrder(picture.comparison->points[static_cast<std::size_t>(n)], names)), columns[2], y);
    y += 16;
  }
  y += 14;

  // It is never a worksheet: said on the page itself.
  const wxString notice =
      u8("Illustration only, not a child support guidelines worksheet. It is not filed with the court and does not "
         "replace the worksheet of the case.");
  dc.SetPen(wxPen(kText, 1));
  dc.SetBrush(*wxTRANSPARENT_BRUSH);
  dc.SetFont(strong);
  std::vector<wxString> lines;
  wxString current;
  for (const wxString& word : wxSplit(notice, ' ')) {
    const wxString next = current.empty() ? word : current + " " + word;
    if (dc.GetTextExtent(next).x > width - 20 && !current.empty()) {
      lines.push_back(current);
      current = word;
    } else {
      current = next;
    }
  }
  lines.push_back(current);
  const int lineHeight = dc.GetCharHeight() + 2;
  dc.DrawRectangle(margin, y, width, static_cast<int>(lines.size()) * lineHeight + 14);
  int ly = y + 7;
  for (const wxString& text : lines) {
    dc.DrawText(text, margin + 10, ly);
    ly += lineHeight;
  }
  y = ly + 14;
  dc.SetFont(small);
  dc.SetTextForeground(kSoftText);
  std::string footer = "Prepared with TESK Zizo";
  if (!caption.preparedOn.empty()) footer += " on " + caption.preparedOn;
  footer += ". " + rulesLabel(picture.curve.rules) + " are the case's rules.";
  dc.DrawText(u8(footer), margin, y);
}

namespace {

std::string written(const std::string& path, const std::string& bytes) {
  if (bytes.empty()) return "The chart could not be drawn.";
  const io::Status status = io::writeFileAtomically(path, bytes);
  if (status.ok()) return {};
  // A failure is reported even when it gives no reason.
  return status.description().empty() ? "The file could not be written." : status.description();
}

cairo_status_t appendTo(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::string saveChartPng(const std::string& path, const ChartPicture& picture, wxSize size) {
  wxBitmap bitmap(size, 24);
  {
    wxMemoryDC memory(bitmap);
    wxGCDC dc(memory);
    drawChart(dc, wxRect(size), picture, size.x / 960.0 > 1.2 ? size.x / 960.0 : 1.0);
  }
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
  wxMemoryOutputStream stream;
  if (!bitmap.ConvertToImage().SaveFile(stream, wxBITMAP_TYPE_PNG)) return "The picture could not be made.";
  std::string bytes(static_cast<std::size_t>(stream.GetLength()), '\0');
  stream.CopyTo(bytes.data(), bytes.size());
  return written(path, bytes);
}

std::string saveChartSvg(const std::string& path, const ChartPicture& picture, wxSize size) {
  // wxSVGFileDC writes a named file; it goes to a scratch file first so the
  // target is replaced whole.
  const wxString scratch = wxFileName::CreateTempFileName("tesk-chart");
  if (scratch.empty()) return "No scratch file could be made.";
  {
    wxSVGFileDC dc(scratch, size.x, size.y, 96, "Recommended child support by overnights");
    drawChart(dc, wxRect(size), picture);
  }
  std::string bytes;
  if (const auto read = io::readWholeFile(scratch.utf8_string(), 64u << 20)) bytes = *read.contents;
  wxRemoveFile(scratch);
  return written(path, bytes);
}

std::string saveChartPdf(const std::string& path, const ChartPicture& picture, const ChartCaption& caption) {
  std::string bytes;
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(appendTo, &bytes, 612, 792);
  std::string title = "Child support by overnights (illustration)";
  if (!caption.caseNumber.empty()) title += ", Case No. " + caption.caseNumber;
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, title.c_str());
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "TESK Zizo");
  cairo_t* cr = cairo_create(surface);
  // The page is drawn at 96 units an inch, as on the screen; PDF has 72.
  cairo_scale(cr, 72.0 / 96.0, 72.0 / 96.0);
  {
    wxGraphicsContext* context = wxGraphicsRenderer::GetCairoRenderer()->CreateContextFromNativeContext(cr);
    wxGCDC dc(context);
    drawChartPage(dc, picture, caption);
  }
  cairo_show_page(cr);
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  const bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  if (!ok) return "The PDF could not be made.";
  return written(path, bytes);
}

ChartPrintout::ChartPrintout(ChartPicture picture, ChartCaption caption)
    : wxPrintout("Child support by overnights"), picture_(std::move(picture)), caption_(std::move(caption)) {}

bool ChartPrintout::OnPrintPage(int page) {
  wxDC* dc = GetDC();
  if (page != 1 || !dc) return false;
  int ppiX = 0, ppiY = 0;
  GetPPIPrinter(&ppiX, &ppiY);
  auto* cr = static_cast<cairo_t*>(dc->GetImpl()->GetCairoContext());
  if (!cr || ppiX <= 0 || ppiY <= 0) {
    FitThisSizeToPaper(wxSize(kPageWidth, kPageHeight));
    drawChartPage(*dc, picture_, caption_);
    return true;
  }
  // The printer's cairo context is in printer pixels from the printable
  // area's corner: drawn through a wxGCDC there, as for the PDF, the lines
  // and dashes keep the widths they have on the screen and in the PDF.
  const wxRect paper = GetPaperRectPixels();
  cairo_save(cr);
  cairo_translate(cr, paper.x, paper.y);
  cairo_scale(cr, ppiX / 96.0, ppiY / 96.0);
  {
    wxGCDC page(wxGraphicsRenderer::GetCairoRenderer()->CreateContextFromNativeContext(cr));
    drawChartPage(page, picture_, caption_);
  }
  cairo_restore(cr);
  return true;
}

void ChartPrintout::GetPageInfo(int* minPage, int* maxPage, int* selFrom, int* selTo) {
  *minPage = *maxPage = *selFrom = *selTo = 1;
}

}  // namespace app
