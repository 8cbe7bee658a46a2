#include "app/CalendarViewController.h"

#include <wx/button.h>
#include <wx/dcbuffer.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/stopwatch.h>
#include <wx/timer.h>

#include <algorithm>

namespace app {

namespace {

constexpr int kGridWidth = 320;
constexpr int kGridHeight = 325;
constexpr int kCellSize = 45;
constexpr int kCellPitch = 46;
// Five rows of 45 fill the lower part of the grid; the weekday names sit above them.
constexpr int kFirstRowTop = kGridHeight - 5 * kCellSize;

const wxColour kPurple(128, 0, 128);
const wxColour kRed(220, 30, 30);
const wxColour kGridGrey(200, 200, 200);

}  // namespace

// The two day grids side by side in one drawn area: the front grid in place,
// and during a slide the old one moving out as the new one moves in.
class CalendarView : public wxPanel {
 public:
  CalendarView(wxWindow* parent, const form::CalendarDate& today)
      : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxSize(kGridWidth + 2, kGridHeight + 2)),
        calendar_(today),
        timer_(this) {
    SetName("calendarView");
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetMinSize(wxSize(kGridWidth + 2, kGridHeight + 2));
    Bind(wxEVT_PAINT, &CalendarView::onPaint, this);
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { onTick(); });
  }

  form::CalendarModel& calendar() { return calendar_; }

  bool step(form::CalendarModel::Step direction) {
    const bool back = direction == form::CalendarModel::Step::Back;
    if (!(back ? calendar_.btnPrevMonth_OnTouchUpInside() : calendar_.btnNextMonth_OnTouchUpInside())) return false;
    slideFromRight_ = !back;
    slideMs_ = back ? CalendarViewController::kSlideBackMs : CalendarViewController::kSlideForwardMs;
    progress_ = 0.0;
    clock_.Start();
    timer_.Start(16);
    Refresh();
    return true;
  }

  void finishSlide() {
    timer_.Stop();
    progress_ = 1.0;
    calendar_.slideDidFinish();
    Refresh();
  }

 private:
  void onTick() {
    progress_ = std::min(1.0, static_cast<double>(clock_.Time()) / slideMs_);
    if (progress_ >= 1.0) {
      finishSlide();
      return;
    }
    Refresh();
  }

  void onPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    const wxPoint origin(1, 1);
    dc.SetClippingRegion(origin, wxSize(kGridWidth, kGridHeight));
    if (calendar_.isTransitioning()) {
      // Ease in and out, as the window system's own animations do.
      const double eased = progress_ * progress_ * (3.0 - 2.0 * progress_);
      const int shift = static_cast<int>(kGridWidth * (1.0 - eased) + 0.5);
      const int newX = slideFromRight_ ? shift : -shift;
      const int oldX = slideFromRight_ ? newX - kGridWidth : newX + kGridWidth;
      drawGrid(dc, calendar_.backCells(), !calendar_.frontIsView1(), origin + wxPoint(oldX, 0));
      drawGrid(dc, calendar_.frontCells(), calendar_.frontIsView1(), origin + wxPoint(newX, 0));
    } else {
      drawGrid(dc, calendar_.frontCells(), calendar_.frontIsView1(), origin);
    }
    dc.DestroyClippingRegion();
    dc.SetPen(wxPen(wxColour(128, 128, 128), 1));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(0, 0, kGridWidth + 2, kGridHeight + 2);
  }

  static void drawGrid(wxDC& dc, const form::CalendarModel::Grid& cells, bool firstGrid, wxPoint at) {
    // The first grid is see-through, the second grey.
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(firstGrid ? *wxWHITE_BRUSH : wxBrush(kGridGrey));
    dc.DrawRectangle(at, wxSize(kGridWidth, kGridHeight));

    static const char* const weekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    wxFont small = wxFont(wxFontInfo(11).Bold());
    dc.SetFont(small);
    dc.SetTextForeground(wxColour(60, 60, 60));
    for (int c = 0; c < 7; ++c) {
      const wxRect header(at.x + kCellPitch * c, at.y + kFirstRowTop - 26, kCellSize, 20);
      dc.DrawLabel(weekdays[c], header, wxALIGN_CENTER);
    }

    dc.SetFont(wxFont(wxFontInfo(18).Bold()));
    dc.SetTextForeground(*wxWHITE);
    for (int k = 0; k < form::CalendarModel::kDayCellCount; ++k) {
      const auto& cell = cells[static_cast<std::size_t>(k)];
      const wxRect box(at.x + kCellPitch * (k % 7), at.y + kFirstRowTop + kCellSize * (k / 7), kCellSize, kCellSize);
      dc.SetBrush(wxBrush(cell.colour == form::CalendarModel::CellColour::Purple ? kPurple : kRed));
      dc.DrawRectangle(wxRect(box).Deflate(1));
      if (!cell.title.empty()) dc.DrawLabel(wxString::FromUTF8(cell.title), box, wxALIGN_CENTER);
    }
  }

  form::CalendarModel calendar_;
  wxTimer timer_;
  wxStopWatch clock_;
  double progress_ = 1.0;
  int slideMs_ = CalendarViewController::kSlideForwardMs;
  bool slideFromRight_ = true;
};

CalendarViewController::CalendarViewController(wxWindow* parent, const form::CalendarDate& today)
    : SmallDialog(parent, "Calendar", "CalendarViewController") {
  view_ = new CalendarView(this, today);

  lblMonth_ = new wxStaticText(this, wxID_ANY, "", wxDefaultPosition, wxSize(140, -1), wxALIGN_CENTER_HORIZONTAL);
  lblMonth_->SetName("lblMonth");
  lblMonth_->SetFont(wxFont(wxFontInfo(16).Bold()));
  lblMonth_->SetForegroundColour(*wxBLACK);

  auto* prev = new wxButton(this, wxID_BACKWARD, "<", wxDefaultPosition, wxSize(60, -1));
  prev->SetName("btnPrev");
  prev->SetToolTip("Previous month");
  auto* next = new wxButton(this, wxID_FORWARD, ">", wxDefaultPosition, wxSize(60, -1));
  next->SetName("btnNext");
  next->SetToolTip("Next month");
  lblTodayDate_ = new wxStaticText(this, wxID_ANY, "");
  lblTodayDate_->SetName("lblTodayDate");
  auto* dismiss = new wxButton(this, wxID_CLOSE, "Dismiss");
  dismiss->SetName("btnDismiss");
  // Enter and Escape dismiss the calendar, as its one button does.
  dismiss->SetDefault();
  mapKeys(wxID_CLOSE, wxID_CLOSE);

  auto* steps = new wxBoxSizer(wxHORIZONTAL);
  steps->Add(prev, 0, wxRIGHT, kGap);
  steps->Add(next);
  auto* side = new wxBoxSizer(wxVERTICAL);
  side->Add(lblMonth_, 0, wxEXPAND | wxTOP, 20);
  side->Add(steps, 0, wxALIGN_CENTER_HORIZONTAL | wxTOP, 14);
  side->AddStretchSpacer();
  side->Add(lblTodayDate_, 0, wxALIGN_CENTER_HORIZONTAL | wxBOTTOM, 14);
  side->Add(dismiss, 0, wxALIGN_CENTER_HORIZONTAL);
  auto* body = new wxBoxSizer(wxHORIZONTAL);
  body->Add(view_, 0, wxALL, kMargin);
  body->Add(side, 1, wxEXPAND | wxTOP | wxRIGHT | wxBOTTOM, kMargin);
  SetSizerAndFit(body);

  prev->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { btnPrevClicked(); });
  next->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { btnNextClicked(); });
  dismiss->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { btnDismissClicked(); });
  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { btnDismissClicked(); });

  SetTitle(wxString::FromUTF8(calendar().yearTitle()));
  lblMonth_->SetLabel(wxString::FromUTF8(calendar().monthTitle()));
  lblTodayDate_->SetLabel(wxString::FromUTF8(calendar().todayDateText()));
  Layout();
  place();
}

const form::CalendarModel& CalendarViewController::calendar() const { return view_->calendar(); }

void CalendarViewController::showMonth() {
  lblMonth_->SetLabel(wxString::FromUTF8(calendar().monthTitle()));
  SetTitle(wxString::FromUTF8(calendar().yearTitle()));
}

void CalendarViewController::btnPrevClicked() {
  if (view_->step(form::CalendarModel::Step::Back)) showMonth();
}

void CalendarViewController::btnNextClicked() {
  if (view_->step(form::CalendarModel::Step::Forward)) showMonth();
}

void CalendarViewController::finishSlide() { view_->finishSlide(); }

void CalendarViewController::btnDismissClicked() {
  finishSlide();
  if (IsModal()) {
    EndModal(wxID_CLOSE);
  } else {
    Hide();
  }
}

void runCalendarWindow(wxWindow* parent) {
  CalendarViewController controller(parent);
  controller.ShowModal();
}

}  // namespace app
