/*
 * Shows a case's overnights chart in its own window and keeps it in step with the form it was
 * opened from. `refresh` rebuilds the picture from the form's record and schedule. It runs at
 * construction, on every form-recomputed notification and when the comparison box is toggled. The
 * panel paints that picture and keeps the drawn geometry, so mouse positions map back to splits.
 * Mouse and keys both go through `moveCursorTo`, and `useCursorSplit` writes the cursor's split
 * back into the form. Exports and printing work on a copy without the cursor, and closing the form
 * destroys this window.
 */
#include "app/OvernightsChartWindow.h"

#include <wx/button.h>
#include <wx/dcbuffer.h>
#include <wx/dcgraph.h>
#include <wx/filedlg.h>
#include <wx/panel.h>
#include <wx/print.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/settings.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>

#include "app/Alerts.h"
#include "app/NotificationCenter.h"
#include "app/TeskCalFromWindow.h"
#include "app/WindowGeometry.h"

namespace app {

namespace {

// Every piece of text handed to wx passes through here, so UTF-8 names and case numbers show
// correctly.
wxString u8(const std::string& text) { return wxString::FromUTF8(text); }

// These ids start above wxID_HIGHEST so they never clash with the stock wxID_PRINT and wxID_CLOSE
// that are bound beside them.
enum : int { kUseSplit = wxID_HIGHEST + 400, kSavePng, kSaveSvg, kSavePdf };

}  // namespace

// The plot itself: it takes the keyboard (the arrow keys move the cursor,
// Enter uses the split) and follows the mouse.
class OvernightsChartPanel : public wxWindow {
 public:
  // The panel is created with the frame as its parent so that `owner_` is the frame, and the
  // constructor then reparents it onto the surface panel. wxWANTS_CHARS lets the arrows, Tab and
  // Enter reach `onKey`.
  explicit OvernightsChartPanel(OvernightsChartWindow* owner)
      : wxWindow(owner, wxID_ANY, wxDefaultPosition, wxSize(900, 480), wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE),
        owner_(owner) {
    SetName("OvernightsChart");
    // wxAutoBufferedPaintDC in `onPaint` needs the paint background style; without it the
    // background is erased first and flickers.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetMinSize(wxSize(560, 320));
    Bind(wxEVT_PAINT, &OvernightsChartPanel::onPaint, this);
    Bind(wxEVT_KEY_DOWN, &OvernightsChartPanel::onKey, this);
    // Outside the plot the cursor stays where it was.
    Bind(wxEVT_MOTION, [this](wxMouseEvent& e) {
      if (inPlot(e.GetPosition())) owner_->moveCursorTo(geometry_.splitAt(e.GetX()));
    });
    // The click takes focus even outside the plot, so the keyboard works afterwards; inside the
    // plot it moves the cursor and also uses that split.
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) {
      SetFocus();
      if (!inPlot(e.GetPosition())) return;
      owner_->moveCursorTo(geometry_.splitAt(e.GetX()));
      owner_->useCursorSplit();
    });
    // A focus change repaints so that the highlight frame drawn in `onPaint` appears or goes away.
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& e) {
      Refresh();
      e.Skip();
    });
    Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
      Refresh();
      e.Skip();
    });
  }

  bool AcceptsFocus() const override { return true; }
  const ChartGeometry& geometry() const { return geometry_; }

 private:
  // The 4-pixel margin left and right lets the mouse reach 0 and the year's end at the edges, and
  // `splitAt` clamps the overshoot. Before the first paint the plot rectangle is empty, so no
  // point is inside.
  bool inPlot(const wxPoint& p) const {
    const wxRect& plot = geometry_.plot;
    return p.x >= plot.x - 4 && p.x <= plot.GetRight() + 4 && p.y >= plot.y && p.y <= plot.GetBottom();
  }

  // `geometry_` is replaced on every paint, so the mouse always maps through the layout drawn
  // last.
  void onPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC paint(this);
    wxGCDC dc(paint);
    const wxRect area = GetClientRect();
    geometry_ = drawChart(dc, area, owner_->picture());
    // Where the keyboard is.
    if (HasFocus()) {
      dc.SetBrush(*wxTRANSPARENT_BRUSH);
      dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT), 2));
      // Deflating by one pixel keeps the 2-pixel pen inside the client area.
      dc.DrawRectangle(wxRect(area).Deflate(1));
    }
  }

  // Each key works from the current cursor, and `moveCursorTo` clamps the result; for example,
  // cursor 3 with Shift+Left asks for -7 and lands on 0. Up and Page Down add ten, while Down and
  // Page Up take ten away.
  void onKey(wxKeyEvent& e) {
    const int n = owner_->cursor();
    const int big = 10;
    switch (e.GetKeyCode()) {
      case WXK_LEFT:
      case WXK_NUMPAD_LEFT:
        owner_->moveCursorTo(n - (e.ShiftDown() ? big : 1));
        return;
      case WXK_RIGHT:
      case WXK_NUMPAD_RIGHT:
        owner_->moveCursorTo(n + (e.ShiftDown() ? big : 1));
        return;
      case WXK_PAGEUP:
      case WXK_DOWN:
        owner_->moveCursorTo(n - big);
        return;
      case WXK_PAGEDOWN:
      case WXK_UP:
        owner_->moveCursorTo(n + big);
        return;
      case WXK_HOME:
        owner_->moveCursorTo(0);
        return;
      case WXK_END:
        owner_->moveCursorTo(worksheet::kNightsPerYear);
        return;
      case WXK_RETURN:
      case WXK_NUMPAD_ENTER:
      case WXK_SPACE:
        owner_->useCursorSplit();
        return;
      // Because the panel wants every key, Tab arrives here and must move focus explicitly, or
      // focus would be stuck in the chart.
      case WXK_TAB:
        Navigate(e.ShiftDown() ? wxNavigationKeyEvent::IsBackward : wxNavigationKeyEvent::IsForward);
        return;
      default:
        e.Skip();
    }
  }

  OvernightsChartWindow* owner_;
  ChartGeometry geometry_;
};

OvernightsChartWindow::OvernightsChartWindow(TeskCalFromWindow* form, std::string printerName)
    : wxFrame(nullptr, wxID_ANY, "Overnights Chart"), form_(form), printerName_(std::move(printerName)) {
  SetName("OvernightsChartWindow");
  auto* surface = new wxPanel(this);
  panel_ = new OvernightsChartPanel(this);
  panel_->Reparent(surface);

  // A fixed size keeps the layout from shifting as the figures line changes with the cursor.
  figures_ = new wxStaticText(surface, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, wxST_NO_AUTORESIZE);
  figures_->SetName("ChartFigures");
  figures_->SetFont(figures_->GetFont().Bold());
  auto* hint = new wxStaticText(surface, wxID_ANY,
                                "Left and Right move one night (Shift: ten), Home and End go to the ends; Enter or a "
                                "click sets that split in the form.");
  hint->SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
  soleNote_ = new wxStaticText(surface, wxID_ANY,
                               "Under a sole custody type the overnights do not change the order. Choose a shared "
                               "custody type in the form to see the order change with them.");
  soleNote_->SetForegroundColour(wxColour(0x80, 0x40, 0x00));

  // The case's rules alone by default, so that a printed chart never shows a second law unasked.
  compare_ = new wxCheckBox(surface, wxID_ANY, "");
  // The label is written by `refresh`, once the case's rules are known.
  compare_->SetName("ChartCompare");
  // Toggling rebuilds the picture with or without the comparison curve.
  compare_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { refresh(); });

  auto* use = new wxButton(surface, kUseSplit, "&Use This Split");
  auto* png = new wxButton(surface, kSavePng, "Save P&NG...");
  auto* svg = new wxButton(surface, kSaveSvg, "Save S&VG...");
  auto* pdf = new wxButton(surface, kSavePdf, "Save P&DF...");
  auto* printButton = new wxButton(surface, wxID_PRINT, "&Print...");
  auto* close = new wxButton(surface, wxID_CLOSE, "&Close");
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->Add(use);
  buttons->AddStretchSpacer();
  for (wxButton* b : {png, svg, pdf, printButton}) buttons->Add(b, 0, wxLEFT, 6);
  buttons->Add(close, 0, wxLEFT, 18);

  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(panel_, 1, wxEXPAND | wxALL, 8);
  column->Add(figures_, 0, wxEXPAND | wxLEFT | wxRIGHT, 12);
  column->Add(hint, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 12);
  column->Add(soleNote_, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 12);
  column->Add(compare_, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 12);
  column->Add(buttons, 0, wxEXPAND | wxALL, 12);
  surface->SetSizer(column);
  auto* frameSizer = new wxBoxSizer(wxVERTICAL);
  frameSizer->Add(surface, 1, wxEXPAND);
  SetSizer(frameSizer);

  // Buttons and the accelerator's menu commands lead to the same actions.
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { useCursorSplit(); }, kUseSplit);
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { exportChart("png"); }, kSavePng);
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { exportChart("svg"); }, kSaveSvg);
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { exportChart("pdf"); }, kSavePdf);
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { print(); }, wxID_PRINT);
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { Close(); }, wxID_CLOSE);
  Bind(
      wxEVT_MENU, [this](wxCommandEvent&) { Close(); }, wxID_CLOSE);
  Bind(
      wxEVT_MENU, [this](wxCommandEvent&) { print(); }, wxID_PRINT);
  Bind(
      wxEVT_MENU, [this](wxCommandEvent&) { exportChart("pdf"); }, kSavePdf);
  // Escape and Ctrl+W close, Ctrl+P prints and Ctrl+S saves the PDF; each entry sends a menu
  // command with the id bound above.
  wxAcceleratorEntry keys[] = {{wxACCEL_NORMAL, WXK_ESCAPE, wxID_CLOSE},
                               {wxACCEL_CTRL, 'W', wxID_CLOSE},
                               {wxACCEL_CTRL, 'P', wxID_PRINT},
                               {wxACCEL_CTRL, 'S', kSavePdf}};
  SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(std::size(keys)), keys));

  // The form recomputes after every edit, New and Open: the chart follows.
  observer_ = NotificationCenter::defaultCenter().addObserver(kNotificationFormRecomputed, [this] { refresh(); });
  // The destructor unbinds this again if the form still exists.
  form_->Bind(wxEVT_DESTROY, &OvernightsChartWindow::onFormDestroyed, this);

  // `refresh` must come first, so that the case's split is known. The cursor then starts on that
  // split, or on 0 when the case has none, and the figures are shown again for that cursor.
  refresh();
  cursor_ = picture_.current.value_or(0);
  picture_.cursor = cursor_;
  showFigures();
  // Beside the form on a 1366x768 screen it still shows the whole year.
  placeInWorkArea(this, "overnights-chart", wxSize(1000, 660));
  panel_->SetFocus();
}

// Removing the observer stops a later recomputation from calling `refresh` on a destroyed window.
OvernightsChartWindow::~OvernightsChartWindow() {
  NotificationCenter::defaultCenter().removeObserver(observer_);
  if (form_) form_->Unbind(wxEVT_DESTROY, &OvernightsChartWindow::onFormDestroyed, this);
}

wxWindow* OvernightsChartWindow::chartWindow() const { return panel_; }

const ChartGeometry& OvernightsChartWindow::plotGeometry() const { return panel_->geometry(); }

// Skip lets the form's other destroy handlers run. Destroy events whose object is not the form
// itself are ignored, and Destroy defers the deletion until pending events are done.
void OvernightsChartWindow::onFormDestroyed(wxWindowDestroyEvent& e) {
  e.Skip();
  if (e.GetEventObject() != form_) return;
  // Without its form the chart has nothing to show.
  form_->Unbind(wxEVT_DESTROY, &OvernightsChartWindow::onFormDestroyed, this);
  form_ = nullptr;
  Destroy();
}

// After the form is gone, nothing is rebuilt and the last picture stays.
void OvernightsChartWindow::refresh() {
  if (!form_) return;
  const form::TeskCalFormController& form = form_->form();
  picture_ = chartPictureOf(form.record(), form.schedule(), compare_->GetValue());
  std::string other = rulesLabel(comparisonRules(form.record().rules));
  // The first letter is lowered so that the rules' name reads inside the checkbox sentence.
  if (!other.empty()) other[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(other[0])));
  compare_->SetLabel(u8("Also dra&w the " + other + " for comparison"));
  // The new picture replaces the old, so the cursor has to be put back.
  picture_.cursor = cursor_;
  const bool sole = picture_.curve.soleCustody;
  // Layout runs only when the note's visibility really changes.
  if (soleNote_->IsShown() != sole) {
    soleNote_->Show(sole);
    Layout();
  }
  std::string title = "Overnights Chart";
  if (!form.record()[worksheet::Field::tf_case_number].empty())
    title += ", Case No. " + form.record()[worksheet::Field::tf_case_number];
  SetTitle(u8(title));
  showFigures();
  panel_->Refresh();
}

// Any request is held to 0..kNightsPerYear; with 365 nights, 370 becomes 365. An unchanged cursor
// skips the redraw only when the picture already carries it.
void OvernightsChartWindow::moveCursorTo(int split) {
  split = std::clamp(split, 0, worksheet::kNightsPerYear);
  if (split == cursor_ && picture_.cursor == split) return;
  cursor_ = split;
  picture_.cursor = split;
  showFigures();
  panel_->Refresh();
}

void OvernightsChartWindow::showFigures() {
  // Points are indexed by split, one per night count from 0; with an empty curve the line keeps
  // its old text.
  if (picture_.curve.points.empty()) return;
  const form::CurvePoint& p = picture_.curve.points[static_cast<std::size_t>(cursor_)];
  figures_->SetLabel(u8(form::describePoint(p, picture_.names)));
}

// The father gets the cursor and the mother the rest; with 365 nights, cursor 100 writes 265 for
// her and 100 for him. Only the father's end of editing is sent, and that recomputes the form,
// which in turn refreshes this chart through the notification.
void OvernightsChartWindow::useCursorSplit() {
  if (!form_) return;
  // The edit in progress in the form ends first, as before any command.
  form_->commitEditing();
  form::TeskCalFormController& form = form_->form();
  const int n = cursor_;
  // Both parents' overnights as the form would take them typed, then the end
  // of the father's edit: the recomputation, marks, hints and unsaved state follow.
  form.writeField(worksheet::Field::tf_mother_no_overnights, std::to_string(worksheet::kNightsPerYear - n));
  form.writeField(worksheet::Field::tf_father_no_overnights, std::to_string(n));
  form.controlTextDidEndEditing(worksheet::Field::tf_father_no_overnights);
}

namespace {
// A picture handed on names its case and says what it is, without the cursor.
ChartPicture handout(ChartPicture picture, const worksheet::CaseRecord& record) {
  // Exported pictures carry a heading in place of a cursor, so the file stands on its own.
  picture.cursor.reset();
  picture.heading = "Recommended child support by overnights";
  if (!record[worksheet::Field::tf_case_number].empty())
    picture.heading += ", Case No. " + record[worksheet::Field::tf_case_number];
  picture.heading += " (an illustration, not a guidelines worksheet)";
  return picture;
}
}  // namespace

// PNG is rendered at a larger pixel size than SVG, whose units scale anyway.
std::string OvernightsChartWindow::savePng(const std::string& path) const {
  if (!form_) return "The form is closed.";
  return saveChartPng(path, handout(picture_, form_->form().record()), wxSize(1600, 1000));
}

std::string OvernightsChartWindow::saveSvg(const std::string& path) const {
  if (!form_) return "The form is closed.";
  return saveChartSvg(path, handout(picture_, form_->form().record()), wxSize(1000, 620));
}

// The PDF page carries the caption, so no heading is set; only the cursor is dropped.
std::string OvernightsChartWindow::savePdf(const std::string& path) const {
  if (!form_) return "The form is closed.";
  ChartPicture page = picture_;
  page.cursor.reset();
  return saveChartPdf(path, page, chartCaptionOf(form_->form().record()));
}

// The suggested name takes the case number with every character other than letters, digits, '-'
// and '_' turned into '-'; for example, "12/34 AB" gives "overnights-chart-12-34-AB".
void OvernightsChartWindow::exportChart(const char* kind) {
  const std::string extension = kind;
  std::string name = "overnights-chart";
  if (form_) {
    const std::string& number = form_->form().record()[worksheet::Field::tf_case_number];
    std::string safe;
    for (char c : number) safe += (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') ? c : '-';
    if (!safe.empty()) name += "-" + safe;
  }
  const wxString filter = extension == "png"   ? "PNG pictures (*.png)|*.png"
                          : extension == "svg" ? "SVG pictures (*.svg)|*.svg"
                                               : "PDF documents (*.pdf)|*.pdf";
  wxFileDialog panel(this, "Save Chart", wxEmptyString, u8(name + "." + extension), filter,
                     wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
  if (panel.ShowModal() != wxID_OK) return;
  std::string path = panel.GetPath().utf8_string();
  // The extension test is case-sensitive, so "chart" becomes "chart.png" and "chart.PNG" becomes
  // "chart.PNG.png".
  if (!path.ends_with("." + extension)) path += "." + extension;
  const std::string failed = extension == "png" ? savePng(path) : extension == "svg" ? saveSvg(path) : savePdf(path);
  if (!failed.empty()) showAlert(this, "Error", withReason("The chart could not be saved.", failed));
}

// The page goes on Letter paper with a page range of one. The print dialog is shown only when no
// printer name was given, and only wxPRINTER_ERROR raises an alert, so a cancelled print stays
// silent.
void OvernightsChartWindow::print() {
  if (!form_) return;
  ChartPicture page = picture_;
  page.cursor.reset();
  ChartPrintout printout(page, chartCaptionOf(form_->form().record()));
  wxPrintData settings;
  settings.SetPaperId(wxPAPER_LETTER);
  if (!printerName_.empty()) settings.SetPrinterName(u8(printerName_));
  wxPrintDialogData data(settings);
  data.SetMinPage(1);
  data.SetMaxPage(1);
  wxPrinter printer(&data);
  if (!printer.Print(this, &printout, printerName_.empty()) && wxPrinter::GetLastError() == wxPRINTER_ERROR)
    showAlert(this, "Error", "The chart could not be printed.");
}

}  // namespace app
