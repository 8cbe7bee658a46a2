#pragma once
// The overnights chart's picture: one drawing routine on any wxDC, used for
// the window, PNG (wxMemoryDC), SVG (wxSVGFileDC), the printer (wxPrintout)
// and the one-page PDF (a cairo PDF surface behind a wxGCDC).

#include <wx/gdicmn.h>
#include <wx/print.h>

#include <optional>
#include <string>

#include "form/OvernightsCurve.h"
#include "worksheet/CaseRecord.h"
#include "worksheet/ParentNames.h"

class wxDC;

namespace app {

struct ChartPicture {
  form::OvernightsCurve curve;  // under the case's rules
  // Under other rules, drawn lightly; only when the user asks for it, so that
  // a handout shows the case's rules alone.
  std::optional<form::OvernightsCurve> comparison;
  worksheet::ParentNames names;
  std::optional<int> current;                      // the case's split (the father's overnights), when it is one
  std::optional<int> cursor;                       // the split the user is looking at
  std::string heading;                             // a line above the chart, when not empty (the exports)
  form::ChartGuides guides = form::chartGuides();  // the law's steps and bands, Maryland's
};

// The picture of a case: its curve (and with `compare` the curve of the
// comparison rules), its names and its split.
ChartPicture chartPictureOf(const worksheet::CaseRecord& record, const worksheet::Schedule& schedule,
                            bool compare = false);
// The rules a case's curve is compared with: the classic worksheet for a case
// under the guidelines, the current guidelines for a classic case.
worksheet::Rules comparisonRules(worksheet::Rules caseRules);

// The rules' names as the chart's legend gives them.
std::string rulesLabel(worksheet::Rules rules);

// Where the plot sits in the area the chart was drawn in, to map the mouse to a split.
struct ChartGeometry {
  wxRect plot;
  double top = 1;      // the father's amount at the plot's top edge
  double bottom = -1;  // the mother's amount (below zero) at its bottom edge
  double xOf(double overnights) const;
  double yOf(double fatherMinusMother) const;
  // The split nearest to x, held to 0..365.
  int splitAt(int x) const;
};

// Draws the chart into `area` and returns where its plot is. `scale`
// enlarges the text and lines (1 on the screen).
ChartGeometry drawChart(wxDC& dc, const wxRect& area, const ChartPicture& picture, double scale = 1.0);

// The case's caption for the page: court, county, parties and case number.
struct ChartCaption {
  std::string court;    // "Circuit Court for Howard County, Maryland"
  std::string parties;  // "Plaintiff v. Defendant"
  std::string caseNumber;
  std::string preparedOn;  // the form's date
};
ChartCaption chartCaptionOf(const worksheet::CaseRecord& record);

// The handout: a US Letter page at 96 units an inch (816 x 1056) with the
// caption, the chart, the figures at the marked splits and the line that it
// is an illustration, not a worksheet.
inline constexpr int kPageWidth = 816;
inline constexpr int kPageHeight = 1056;
void drawChartPage(wxDC& dc, const ChartPicture& picture, const ChartCaption& caption);

// The exports; each file is replaced whole. An empty string: written; else why not.
std::string saveChartPng(const std::string& path, const ChartPicture& picture, wxSize size);
std::string saveChartSvg(const std::string& path, const ChartPicture& picture, wxSize size);
std::string saveChartPdf(const std::string& path, const ChartPicture& picture, const ChartCaption& caption);

// The page on a printer.
class ChartPrintout : public wxPrintout {
 public:
  ChartPrintout(ChartPicture picture, ChartCaption caption);
  bool OnPrintPage(int page) override;
  bool HasPage(int page) override { return page == 1; }
  void GetPageInfo(int* minPage, int* maxPage, int* selFrom, int* selTo) override;

 private:
  ChartPicture picture_;
  ChartCaption caption_;
};

}  // namespace app
