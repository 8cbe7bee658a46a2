#include "app/NoticeBar.h"

#include <wx/dcclient.h>
#include <wx/popupwin.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>

namespace app {

namespace {
const wxColour kWarningBackground(0xFF, 0xF1, 0xC7);
const wxColour kHintBackground(0xE4, 0xEE, 0xFA);
const wxColour kText(0x20, 0x20, 0x20);
const wxColour kLink(0x1A, 0x4F, 0x9C);

bool prominent(const form::Notice& notice) { return notice.kind != form::Notice::Kind::Hint; }

// Every message whole, under the bar's link; a click elsewhere closes it.
class AllNotices : public wxPopupTransientWindow {
 public:
  AllNotices(wxWindow* parent, const std::vector<form::Notice>& notices, int width)
      : wxPopupTransientWindow(parent, wxBORDER_SIMPLE) {
    SetName("allNotices");
    SetBackgroundColour(parent->GetBackgroundColour());
    auto* column = new wxBoxSizer(wxVERTICAL);
    for (const form::Notice& notice : notices) {
      auto* line = new wxStaticText(this, wxID_ANY, wxString::FromUTF8(notice.text));
      line->SetForegroundColour(kText);
      if (prominent(notice)) line->SetFont(line->GetFont().Bold());
      line->Wrap(width - 24);
      column->Add(line, 0, wxLEFT | wxRIGHT | wxTOP, 8);
    }
    column->AddSpacer(8);
    SetSizerAndFit(column);
  }
};
}  // namespace

NoticeBar::NoticeBar(wxWindow* parent) : wxPanel(parent, wxID_ANY) {
  SetName("noticeBar");
  auto* column = new wxBoxSizer(wxVERTICAL);
  for (std::size_t i = 0; i < kShownLines; ++i) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // One line each, cut with "…" where it is too long for the window.
    auto* line = new wxStaticText(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                  wxST_ELLIPSIZE_END | wxST_NO_AUTORESIZE);
    line->SetForegroundColour(kText);
    line->SetName(wxString::Format("noticeLine%zu", i + 1));
    // Bold is a little taller; the line keeps one height whatever it holds.
    line->SetMinSize(wxSize(50, line->GetCharHeight() + 4));
    row->Add(line, 1, wxALIGN_CENTER_VERTICAL);
    if (i + 1 == kShownLines) {
      more_ = new wxStaticText(this, wxID_ANY, wxEmptyString);
      more_->SetName("moreNotices");
      more_->SetForegroundColour(kLink);
      more_->SetFont(more_->GetFont().Underlined());
      more_->SetCursor(wxCursor(wxCURSOR_HAND));
      more_->SetToolTip("Show every message");
      more_->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent&) { showAll(); });
      row->Add(more_, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 12);
    }
    lines_.push_back(line);
    column->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 6);
  }
  column->AddSpacer(6);
  SetSizer(column);
  Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
    e.Skip();
    fitLines();
  });
  Hide();
}

void NoticeBar::setNotices(const std::vector<form::Notice>& notices) {
  if (notices == notices_) return;
  notices_ = notices;
  Freeze();
  const bool warning = std::any_of(notices_.begin(), notices_.end(), prominent);
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    wxStaticText* line = lines_[i];
    const bool used = i < notices_.size();
    line->Show(used);
    if (!used) continue;
    wxFont font = GetFont();
    if (prominent(notices_[i])) font.MakeBold();
    line->SetFont(font);
  }
  SetBackgroundColour(warning ? kWarningBackground : kHintBackground);
  Show(!notices_.empty());
  fitLines();
  Thaw();
  if (GetParent()) GetParent()->Layout();
}

void NoticeBar::fitLines() {
  bool cut = false;
  for (std::size_t i = 0; i < lines_.size() && i < notices_.size(); ++i) {
    wxStaticText* line = lines_[i];
    wxString text = wxString::FromUTF8(notices_[i].text);
    text.Replace("\n", " ");
    line->SetLabel(text);
    // A line cut short keeps its whole text in its tooltip.
    const int room = GetClientSize().x - 12 - (more_->IsShown() ? more_->GetBestSize().x + 12 : 0);
    const bool fits = wxClientDC(line).GetTextExtent(text).x <= room;
    cut = cut || !fits;
    line->SetToolTip(fits ? wxString() : text);
  }
  const wxString more = notices_.size() > kShownLines
                            ? wxString::FromUTF8(std::to_string(notices_.size() - kShownLines) + " more\u2026")
                        : cut ? wxString::FromUTF8("More\u2026")
                              : wxString();
  if (more_->GetLabel() != more) more_->SetLabel(more);
  more_->Show(!more.empty());
  Layout();
}

wxString NoticeBar::moreText() const { return more_->IsShown() ? more_->GetLabel() : wxString(); }

void NoticeBar::showAll() {
  if (notices_.empty()) return;
  if (all_) all_->Destroy();
  auto* popup = new AllNotices(this, notices_, std::max(300, GetClientSize().x));
  all_ = popup;
  // Above the bar, where the form is, across the bar's width.
  const wxPoint origin = ClientToScreen(wxPoint(0, 0));
  popup->Position(origin, wxSize(0, 0));
  popup->SetPosition(wxPoint(origin.x, origin.y - popup->GetSize().y));
  popup->Popup();
}

wxString NoticeBar::text() const {
  wxString all;
  for (const form::Notice& notice : notices_) all += wxString::FromUTF8(notice.text) + "\n";
  return all;
}

}  // namespace app
